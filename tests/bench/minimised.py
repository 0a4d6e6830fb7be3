#!/usr/bin/env python3
"""How much of a core the game takes while it shows its menu, and while it is minimised.

Run under xvfb-run with the path of the release game program:

    xvfb-run -a python3 tests/bench/minimised.py build/bin/mirvo

An X server without a window manager minimises nothing, so the script marks the window hidden itself, as a window
manager does when it minimises one; the game takes that as minimising.
"""

import os
import subprocess
import sys
import tempfile
import time

SETTLE_SECONDS = 8
MEASURE_SECONDS = 10
REACH = 0.01


def xdotool(*arguments):
    return subprocess.run(["xdotool", *map(str, arguments)], check=True, capture_output=True, text=True,
                          timeout=60).stdout.split()


def cpu_seconds(pid):
    """User and system time of the process so far."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def share_of_a_core(pid, seconds):
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)


def main():
    game = sys.argv[1]
    with tempfile.TemporaryDirectory() as data:
        environment = {**os.environ, "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent"}
        process = subprocess.Popen([game, "--data-dir", data], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=environment)
        try:
            window = xdotool("search", "--sync", "--onlyvisible", "--name", r" \(Mirvo\)$")[0]
            time.sleep(SETTLE_SECONDS)
            shown = share_of_a_core(process.pid, MEASURE_SECONDS)
            subprocess.run(["xprop", "-id", window, "-f", "_NET_WM_STATE", "32a", "-set", "_NET_WM_STATE",
                            "_NET_WM_STATE_HIDDEN"], check=True, timeout=60)
            time.sleep(1)
            minimised = share_of_a_core(process.pid, MEASURE_SECONDS)
        finally:
            process.terminate()
            process.wait(timeout=30)
    print(f"shown: {100 * shown:.1f} % of a core; minimised: {100 * minimised:.2f} % of a core "
          f"({'met' if minimised < REACH else 'MISSED'}: under {100 * REACH:.0f} %)")


if __name__ == "__main__":
    main()
