#!/usr/bin/env python3
"""Starts the real game in a real window of an X server without a screen, and plays it with the mouse.

Run under xvfb-run, with the path of the game program as the only argument.
"""

import ctypes
import ctypes.util
import os
import plistlib
import subprocess
import sys
import tempfile
import time
import unittest

GAME = None

# The login screen's lower button, the quick start, as parts of the window's width and height from its top-left
# corner: where it is clicked, and the part of it that is watched, away from the floating figures above.
BUTTON_CENTRE = (0.5, 1 - 200 / 1920)
BUTTON_AREA = (0.40, 0.875, 0.60, 0.915)  # left, top, right, bottom


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Reads the pixels of a window through Xlib."""

    def __init__(self):
        self.xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XGetImage.restype = ctypes.POINTER(XImage)
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xlib.XFree.argtypes = [ctypes.c_void_p]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.xlib.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("no X display")

    def grab(self, window, width, height):
        all_planes = (1 << 64) - 1
        image = self.xlib.XGetImage(self.display, window, 0, 0, width, height, all_planes, 2)  # ZPixmap
        if not image:
            raise RuntimeError("cannot read the window")
        picture = image.contents
        size = picture.bytes_per_line * picture.height
        pixels = bytes(ctypes.cast(picture.data, ctypes.POINTER(ctypes.c_ubyte * size)).contents)
        self.xlib.XFree(picture.data)
        self.xlib.XFree(image)
        return pixels

    def close(self):
        self.xlib.XCloseDisplay(self.display)


def shows_a_picture(pixels):
    """Whether a window's pixels hold more than a few colours: a picture rather than an empty window."""
    return len(set(pixels[i:i + 3] for i in range(0, len(pixels), 4 * 97))) > 10


def read_plist(path):
    """The dictionary of a property list that the game wrote, or an empty one while there is none."""
    try:
        with open(path, "rb") as file:
            return plistlib.load(file)
    except (OSError, plistlib.InvalidFileException):
        return {}


def xdotool(*arguments):
    return subprocess.run(["xdotool", *map(str, arguments)], check=True, capture_output=True, text=True,
                          timeout=30).stdout.split()


# The graphics and sound libraries that SDL loads leave memory behind at exit; the game's own code is checked for
# leaks by the tests that drive it without a window.
# No session bus either, so that the game never touches the key store of whoever runs the tests.
GAME_ENVIRONMENT = {**os.environ, "ASAN_OPTIONS": "detect_leaks=0", "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent"}


def run_game(*arguments, env=None, timeout=30):
    return subprocess.run([GAME, *arguments], capture_output=True, text=True, timeout=timeout,
                          env={**GAME_ENVIRONMENT, **(env or {})})


class OneLine(unittest.TestCase):
    """Every reason not to start is one clear line and a failing exit."""

    def assert_one_line(self, result, words):
        self.assertNotEqual(result.returncode, 0, result.stderr)
        lines = result.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertIn(words, lines[0])

    def test_help_and_version(self):
        help_text = run_game("--help")
        self.assertEqual(help_text.returncode, 0)
        self.assertIn("--data-dir", help_text.stdout)
        version = run_game("--version")
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout, r"^mirvo \d+\.\d+")

    def test_bad_option(self):
        with tempfile.TemporaryDirectory() as data:
            self.assert_one_line(run_game("--data-dir", data, "--fast"), "--fast")

    def test_no_display(self):
        with tempfile.TemporaryDirectory() as data:
            env = {name: "" for name in ("DISPLAY", "WAYLAND_DISPLAY")}
            self.assert_one_line(run_game("--data-dir", data, env=env), "display")

    def test_no_font(self):
        with tempfile.TemporaryDirectory() as data:
            config = os.path.join(data, "fonts.conf")
            with open(config, "w", encoding="utf-8") as file:
                file.write('<?xml version="1.0"?><fontconfig><dir>/nonexistent</dir></fontconfig>')
            self.assert_one_line(run_game("--data-dir", os.path.join(data, "profile"),
                                          env={"FONTCONFIG_FILE": config}), "font")


class Window(unittest.TestCase):
    """The game in its window, played with the mouse."""

    def setUp(self):
        self.data = tempfile.TemporaryDirectory()
        self.game = subprocess.Popen([GAME, "--data-dir", self.data.name], stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, env=GAME_ENVIRONMENT)
        self.screen = Screen()

    def tearDown(self):
        self.screen.close()
        if self.game.poll() is None:
            self.game.terminate()
        try:
            self.game.wait(timeout=30)
        finally:
            self.game.stdout.close()
            self.game.stderr.close()
            self.data.cleanup()

    def window(self):
        found = xdotool("search", "--sync", "--onlyvisible", "--name", "^Mirvo$")
        return int(found[0])

    def geometry(self, window):
        values = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window))
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def area(self, window, size):
        """The pixels of the watched part of the button, row by row, four bytes a pixel."""
        width, height = size
        pixels = self.screen.grab(window, width, height)
        left, top, right, bottom = (int(round(part * whole)) for part, whole in zip(BUTTON_AREA, (width, height) * 2))
        return b"".join(pixels[(row * width + left) * 4:(row * width + right) * 4] for row in range(top, bottom))

    @staticmethod
    def mostly_orange(area):
        """Whether most of the pixels are the orange of an action button (stored blue, green, red)."""
        pixels = [area[i:i + 3] for i in range(0, len(area), 4)]
        orange = sum(1 for blue, green, red in pixels if red > 180 and 70 < green < 200 and blue < 110)
        return orange > len(pixels) / 2

    def button_at_rest(self, window, size):
        """Waits until the login screen's button stands still, and returns its picture.

        The figures of the login screen float for ever, so only the button is watched. A busy machine may hold the
        game back for a moment, so the button must stay the same over several looks, not two.
        """
        previous, same_since = None, None
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            current = self.area(window, size)
            if current != previous or not self.mostly_orange(current):
                previous, same_since = current, time.monotonic()
            elif time.monotonic() - same_since >= 1.0:
                return current
            time.sleep(0.2)
        self.fail("the login screen's button never came to rest")

    def wait_until(self, condition, failure, seconds=60):
        deadline = time.monotonic() + seconds
        while not condition():
            if time.monotonic() > deadline:
                self.fail(failure)
            time.sleep(0.05)

    def test_a_window_of_the_right_shape_that_answers_a_click(self):
        window = self.window()
        width, height = self.geometry(window)
        self.assertLessEqual(height, 960)
        self.assertAlmostEqual(width / height, 9 / 16, delta=0.01)

        # Another start on the same data is refused while this one runs.
        second = run_game("--data-dir", self.data.name)
        self.assertNotEqual(second.returncode, 0)
        self.assertIn("already running", second.stderr)

        # The quick start answers: pressed, and then the game's own servers take the new player to the name form.
        still = self.button_at_rest(window, (width, height))
        self.assertTrue(shows_a_picture(self.screen.grab(window, width, height)),
                        "the window shows a picture, not one colour")
        # The buttons act once the login list has come from the game's own configuration server.
        self.wait_until(lambda: read_plist(os.path.join(self.data.name, "LoginInfo.plist")).get("num", 0) > 0,
                        "the login list never came")
        xdotool("mousemove", "--window", window, int(width * BUTTON_CENTRE[0]), int(height * BUTTON_CENTRE[1]))
        xdotool("click", 1)
        changed = False
        deadline = time.monotonic() + 10
        while not changed and time.monotonic() < deadline:
            changed = self.area(window, (width, height)) != still
            time.sleep(0.02)
        self.assertTrue(changed, "nothing answered the click")
        self.wait_until(lambda: read_plist(os.path.join(self.data.name, "settings.plist")).get("account"),
                        "the game's own servers gave the new player no account")

        # Made narrower by the player, the window takes the 9:16 shape again at the new width.
        xdotool("windowsize", window, 450, height)
        deadline = time.monotonic() + 10
        while self.geometry(window) != (450, 800) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(self.geometry(window), (450, 800))

        # Asked to end, as by the desktop when one logs out, it ends cleanly.
        self.game.terminate()
        self.assertEqual(self.game.wait(timeout=30), 0, self.game.stderr.read())


if __name__ == "__main__":
    GAME = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
