package org.mirvo.game;

/** The host's class that reports the end of a share. */
public class SharedSdk {
    public static native void SharedSuccseeIsOk(String result);
}
