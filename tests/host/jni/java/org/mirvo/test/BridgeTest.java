package org.mirvo.test;

import java.util.Arrays;
import java.util.List;
import org.mirvo.game.AppActivity;
import org.mirvo.game.GetPoint;
import org.mirvo.game.SharedSdk;

/** The JNI bridge as a phone's host meets it: the entry points it calls and the calls it takes. */
public class BridgeTest {
    private static int failures = 0;

    private static void expect(boolean holds, String what) {
        if (!holds) {
            System.err.println("FAILED: " + what);
            ++failures;
        }
    }

    private static void expectEqual(Object actual, Object expected, String what) {
        expect(expected.equals(actual), what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    public static void main(String[] args) throws java.io.IOException {
        Probe.reset();

        AppActivity.getImei("a1b2c3");
        AppActivity.getImei(null);
        expectEqual(Probe.imei(), "a1b2c3", "a null device id keeps the one stored");

        for (String[] one : new String[][] {{"1", "true"}, {"2", "true"}, {"0", "false"}, {"abc", "false"}}) {
            GetPoint.getNetState(one[0]);
            expectEqual(Probe.networkOn(), Boolean.parseBoolean(one[1]), "network state " + one[0]);
        }

        GetPoint.ReturnPoint("115.9", "28.7", null);
        expectEqual(Probe.location(), "115.9|28.7|百慕大", "a location without a city");
        GetPoint.ReturnPoint("115.9", "28.7", "南昌");
        expectEqual(Probe.location(), "115.9|28.7|南昌", "a location with a city, taken as UTF-8");

        expect(Arrays.equals(Probe.converted("中1"), new byte[] {(byte) 0xD6, (byte) 0xD0, '1'}),
                "a host string is read in GB2312");
        expectEqual(Probe.converted(null).length, 0, "a null host string");
        expectEqual(Probe.converted("").length, 0, "an empty host string");

        Probe.call(3, 0, "奖码A1😀", "");
        expectEqual(AppActivity.calls, List.of("3|0|奖码A1😀|"), "the texts reach the host whole, emoji and all");

        AppActivity.calls.clear();
        Probe.share(7, "");
        expectEqual(AppActivity.calls.size(), 1, "one call per share");
        String[] share = AppActivity.calls.get(0).split("\\|", -1);
        expectEqual(share[0] + "|" + share[1], "40|40", "the share's codes");
        expectEqual(share[2], "跟别人PK每次都能轻松获胜，一起来玩吧~", "the share's text");
        expect(share[3].endsWith("/share_neediconan.png"), "the picture's full path, not " + share[3]);
        expectEqual(Probe.sent(), "304:0", "the player is away while the host shares");

        SharedSdk.SharedSuccseeIsOk("1");
        expectEqual(Probe.sent(), "304:0,304:1,d03", "a share that ended well is counted");
        SharedSdk.SharedSuccseeIsOk("0");
        SharedSdk.SharedSuccseeIsOk(null);
        expectEqual(Probe.sent(), "304:0,304:1,d03,304:1,304:1", "other ends only bring the player back");

        GetPoint.getGiftResult();
        expectEqual(Probe.shakes(), 1, "a shake of the phone");
        finish();
    }

    private static void finish() {
        if (failures > 0) {
            System.exit(1);
        }
        System.out.println("The JNI bridge works");
    }
}
