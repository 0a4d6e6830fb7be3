#!/usr/bin/env python3
"""Starts the real game on a screen of 192 dots an inch, as a desktop that says so in its Xft.dpi, and checks that
the window opens at twice the size and is drawn over all of it.

Run under xvfb-run with a screen of at least 1080 x 1960 pixels and -noreset, with the path of the game program as
the only argument.
"""

import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile
import time
import unittest

GAME = None
ENVIRONMENT = {**os.environ, "ASAN_OPTIONS": "detect_leaks=0", "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent"}


class Display:
    """The X display, through Xlib: the desktop's resources and a window's pixels."""

    def __init__(self):
        self.xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XInternAtom.restype = ctypes.c_ulong
        self.xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                              ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.c_void_p
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xlib.XGetPixel.restype = ctypes.c_ulong
        self.xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.xlib.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")

    def set_resources(self, text):
        """What `xrdb` would write: the root window's RESOURCE_MANAGER, read by programs as they start."""
        atom = self.xlib.XInternAtom(self.display, b"RESOURCE_MANAGER", 0)
        string_type = 31  # XA_STRING
        data = text.encode()
        self.xlib.XChangeProperty(self.display, self.xlib.XDefaultRootWindow(self.display), atom, string_type, 8, 0,
                                  data, len(data))
        self.xlib.XFlush(self.display)

    def pixel(self, window, x, y):
        all_planes = (1 << 64) - 1
        image = self.xlib.XGetImage(self.display, window, x, y, 1, 1, all_planes, 2)  # ZPixmap
        if not image:
            raise RuntimeError("cannot read the window")
        return self.xlib.XGetPixel(image, 0, 0) & 0xffffff

    def close(self):
        self.xlib.XCloseDisplay(self.display)


def xdotool(*arguments):
    return subprocess.run(["xdotool", *map(str, arguments)], check=True, capture_output=True, text=True,
                          timeout=60).stdout.split()


class DenseScreen(unittest.TestCase):
    def test_the_window_is_twice_as_large_and_drawn_all_over(self):
        display = Display()
        self.addCleanup(display.close)
        display.set_resources("Xft.dpi:\t192\n")
        data = tempfile.TemporaryDirectory()
        self.addCleanup(data.cleanup)
        game = subprocess.Popen([GAME, "--data-dir", data.name], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, env=ENVIRONMENT)

        def stop():
            game.terminate()
            game.wait(timeout=30)
        self.addCleanup(stop)

        window = int(xdotool("search", "--sync", "--onlyvisible", "--name", r" \(Mirvo\)$")[0])
        size = None
        deadline = time.monotonic() + 30
        while size != ("1080", "1920") and time.monotonic() < deadline:
            values = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window))
            size = (values["WIDTH"], values["HEIGHT"])
            time.sleep(0.1)
        self.assertEqual(size, ("1080", "1920"))

        # The login screen's backdrop reaches every corner of the large window, not only the first 540 x 960.
        corners = [(20, 20), (1060, 20), (20, 1900), (1060, 1900), (800, 1500)]
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if all(display.pixel(window, x, y) != 0 for x, y in corners):
                break
            time.sleep(0.2)
        self.assertTrue(all(display.pixel(window, x, y) != 0 for x, y in corners),
                        [hex(display.pixel(window, x, y)) for x, y in corners])


if __name__ == "__main__":
    GAME = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
