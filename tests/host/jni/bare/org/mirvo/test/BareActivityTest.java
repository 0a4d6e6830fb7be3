package org.mirvo.test;

/** An activity without JniCall: the game's calls go nowhere, and nothing else is lost. */
public class BareActivityTest {
    public static void main(String[] args) throws java.io.IOException {
        Probe.reset();
        Probe.call(3, 0, "K7Q2", "");
        Probe.share(7, "");
        if (!Probe.sent().equals("304:0")) {
            System.err.println("FAILED: a share still puts the player away first, but sent " + Probe.sent());
            System.exit(1);
        }
        System.out.println("Calls on an activity without JniCall go nowhere");
    }
}
