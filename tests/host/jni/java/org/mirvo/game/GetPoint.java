package org.mirvo.game;

/** The host's class that reports the location, the shakes of the phone and the network. */
public class GetPoint {
    public static native void ReturnPoint(String first, String second, String city);

    public static native void getGiftResult();

    public static native void getNetState(String state);
}
