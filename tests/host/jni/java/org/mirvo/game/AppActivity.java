package org.mirvo.game;

import java.util.ArrayList;
import java.util.List;

/** A stand-in for the phone's activity: it notes every call that the game makes on it. */
public class AppActivity {
    public static final List<String> calls = new ArrayList<>();

    public static void JniCall(int code, int second, String text, String extra) {
        calls.add(code + "|" + second + "|" + text + "|" + extra);
    }

    public static native void getImei(String deviceId);
}
