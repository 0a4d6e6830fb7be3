package org.mirvo.test;

/** Reads the game back for the test; its natives live in a library of the test's own. */
public class Probe {
    static {
        // The probe goes first, so that the bridge and the game, which it brings in, are bound together with it
        // and all three share one game; loading the bridge by name then runs its start as the host's loading would.
        System.loadLibrary("mirvo_jni_probe");
        System.loadLibrary("mirvo_jni");
    }

    /** Starts afresh, with the game writing into a folder of its own that goes when the test ends. */
    public static void reset() throws java.io.IOException {
        java.nio.file.Path folder = java.nio.file.Files.createTempDirectory("mirvo-jni");
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            try (java.util.stream.Stream<java.nio.file.Path> paths = java.nio.file.Files.walk(folder)) {
                paths.sorted(java.util.Comparator.reverseOrder()).map(java.nio.file.Path::toFile)
                        .forEach(java.io.File::delete);
            } catch (java.io.IOException ignored) {
                // a folder left in the temporary directory harms nothing
            }
        }));
        reset(folder.toString());
    }

    private static native void reset(String writable);

    public static native String imei();

    public static native boolean networkOn();

    /** The two location texts and the city, joined by "|". */
    public static native String location();

    public static native void share(int kind, String text);

    public static native void call(int code, int second, String text, String extra);

    /** The messages sent, in hex, a heartbeat action with its suspend flag: "304:0,d03". */
    public static native String sent();

    public static native int shakes();

    /** What the bridge makes of a host string. */
    public static native byte[] converted(String text);
}
