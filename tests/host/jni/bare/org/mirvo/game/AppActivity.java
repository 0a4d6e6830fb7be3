package org.mirvo.game;

/** An activity that takes no calls from the game: it lacks JniCall. */
public class AppActivity {
    public static native void getImei(String deviceId);
}
