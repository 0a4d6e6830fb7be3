#!/usr/bin/env python3
"""Starts the real game in a real window of an X server without a screen, and plays it with the mouse and the keys.

Run under xvfb-run, with the path of the game program and of the test program that prepares a returning player as
the arguments. A window manager runs on the server for the test, as on a desktop, for full screen.
"""

import ctypes
import ctypes.util
import fcntl
import os
import plistlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

GAME = None
TESTS = None
TITLE = "答题星球 (Mirvo)"
# xdotool's patterns do not match the Chinese of a title, so windows are found by the end of theirs.
TITLE_END = r" \(Mirvo\)$"
WINDOW_MANAGER = None

# The login screen's lower button, the quick start, as parts of the window's width and height from its top-left
# corner: where it is clicked, and the part of it that is watched, away from the floating figures above.
BUTTON_CENTRE = (0.5, 1 - 200 / 1920)
BUTTON_AREA = (0.40, 0.875, 0.60, 0.915)  # left, top, right, bottom
# Its upper button: the account login for a new player, the start for a returning one.
UPPER_BUTTON = (0.5, 1 - 370 / 1920)
# The account form: its two text boxes and its register button, which a popup over the form dims.
ACCOUNT_BOX = (0.42, 0.385, 0.80, 0.415)
PASSWORD_BOX = (0.42, 0.485, 0.80, 0.515)
REGISTER_BUTTON = (0.23, 0.605, 0.37, 0.635)
# The name form's GO.
GO_BUTTON = (0.38, 0.895, 0.45, 0.915)
# The main menu's growth road, the road's first school, and the part of a page of levels below its first row.
ROAD_PLATE = (0.26, 0.27, 0.50, 0.29)
ROAD_CENTRE = (0.40, 0.28)
FIRST_SCHOOL = (0.24, 0.265)
LOWER_LEVELS = (0.20, 0.40, 0.80, 0.75)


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
    # A query of a window fails now and then while the window manager is busy with it: ask again, a few times.
    for attempt in range(5):
        try:
            return subprocess.run(["xdotool", *map(str, arguments)], check=True, capture_output=True, text=True,
                                  timeout=30).stdout.split()
        except subprocess.CalledProcessError:
            if attempt == 4:
                raise
            time.sleep(0.2)


def shown_window(game):
    """The game's window (or its box) once it shows. Searching the windows fails now and then while another
    window comes or goes, so it looks again until the window shows, the game ends or a minute has passed."""
    deadline = time.monotonic() + 60
    while True:
        try:
            found = xdotool("search", "--onlyvisible", "--name", TITLE_END)
        except subprocess.CalledProcessError:
            found = []
        if found:
            return int(found[0])
        if game.poll() is not None:
            raise AssertionError(f"the game ended before its window showed: {game.stderr.read()}")
        if time.monotonic() > deadline:
            raise AssertionError("the game's window did not show within a minute")
        time.sleep(0.1)


def setUpModule():
    # Full screen is the window manager's to give, as on any desktop.
    global WINDOW_MANAGER
    WINDOW_MANAGER = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    if WINDOW_MANAGER.poll() is not None:
        raise RuntimeError("the window manager did not start")


def tearDownModule():
    WINDOW_MANAGER.terminate()
    WINDOW_MANAGER.wait(timeout=30)


# The graphics and sound libraries that SDL loads leave memory behind at exit; the game's own code is checked for
# leaks by the tests that drive it without a window.
# No session bus either, so that the game never touches the key store of whoever runs the tests.
GAME_ENVIRONMENT = {**os.environ, "ASAN_OPTIONS": "detect_leaks=0", "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent"}


# The dummy video driver opens no window, so the game shows no message box and only says why on the terminal.
NO_BOXES = {"SDL_VIDEODRIVER": "dummy"}


def run_game(*arguments, env=None, timeout=30):
    return subprocess.run([GAME, *arguments], capture_output=True, text=True, timeout=timeout,
                          env={**GAME_ENVIRONMENT, **NO_BOXES, **(env or {})})


def fontless(folder):
    """The environment of a desktop whose fonts have no Chinese: a fontconfig that knows only its own fonts."""
    config = os.path.join(folder, "fonts.conf")
    with open(config, "w", encoding="utf-8") as file:
        file.write('<?xml version="1.0"?><fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir></fontconfig>')
    return {"FONTCONFIG_FILE": config}


def unwritable(folder):
    """A profile folder that cannot be made: its parent is a file."""
    blocker = os.path.join(folder, "a-file")
    open(blocker, "w", encoding="utf-8").close()
    return os.path.join(blocker, "profile")


class Held:
    """Holds a profile's lock, as a game playing on it does."""

    def __init__(self, folder):
        os.makedirs(folder, exist_ok=True)
        self.file = open(os.path.join(folder, "lock"), "w", encoding="utf-8")
        fcntl.flock(self.file, fcntl.LOCK_EX | fcntl.LOCK_NB)

    def __enter__(self):
        return self

    def __exit__(self, *unused):
        self.file.close()


class OneLine(unittest.TestCase):
    """Every reason not to start is one clear line, in English and in Chinese, and a failing exit."""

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
            env = {name: "" for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
            self.assert_one_line(run_game("--data-dir", data, env=env), "display")

    def test_no_font(self):
        with tempfile.TemporaryDirectory() as data:
            self.assert_one_line(run_game("--data-dir", os.path.join(data, "profile"), env=fontless(data)),
                                 "fonts-noto-cjk")

    def test_a_profile_that_cannot_be_written_or_is_in_use(self):
        with tempfile.TemporaryDirectory() as data:
            self.assert_one_line(run_game("--data-dir", unwritable(data)), "--data-dir")
            with Held(data):
                self.assert_one_line(run_game("--data-dir", data), "已经在运行")


class MessageBoxes(unittest.TestCase):
    """A player who started the game from the desktop's menu sees no terminal: each reason not to start is also
    shown in a box of its own, in Chinese and English, until the player closes it."""

    def assert_shown_in_a_box(self, arguments, env, words):
        game = subprocess.Popen([GAME, *arguments], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                env={**GAME_ENVIRONMENT, **env})
        try:
            box = shown_window(game)
            values = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", box))
            width, height = int(values["WIDTH"]), int(values["HEIGHT"])
            self.assertLess(height, 600, "a box, not the game's window")
            screen = Screen()
            try:
                # The box is mapped before it is drawn: on a busy machine its text comes a moment later.
                deadline = time.monotonic() + 20
                while not shows_a_picture(screen.grab(box, width, height)) and time.monotonic() < deadline:
                    time.sleep(0.2)
                self.assertTrue(shows_a_picture(screen.grab(box, width, height)), "the box shows its text")
            finally:
                screen.close()
            self.assertIsNone(game.poll(), "the game waits for the player to read the box")
            xdotool("windowactivate", "--sync", box)
            xdotool("key", "Return")
            self.assertEqual(game.wait(timeout=30), 1)
            self.assertIn(words, game.stderr.read())
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
            game.stderr.close()

    def test_each_reason_not_to_start_is_shown_until_the_player_closes_it(self):
        with tempfile.TemporaryDirectory() as data:
            self.assert_shown_in_a_box(["--data-dir", os.path.join(data, "profile")], fontless(data), "字体")
            self.assert_shown_in_a_box(["--data-dir", unwritable(data)], {}, "可写")
            with Held(data):
                self.assert_shown_in_a_box(["--data-dir", data], {}, "已经在运行")


class Window(unittest.TestCase):
    """The game in its window, played with the mouse and the keys as a player on a desktop does."""

    def setUp(self):
        self.data = tempfile.TemporaryDirectory()
        self.game = None
        self.screen = Screen()

    def tearDown(self):
        self.screen.close()
        self.stop()
        self.data.cleanup()

    def start(self, *arguments, data=None):
        """Starts the game on the test's profile, or on another, and gives its window once it shows."""
        self.game = subprocess.Popen([GAME, "--data-dir", data or self.data.name, *arguments],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                     env=GAME_ENVIRONMENT)
        return shown_window(self.game)

    def stop(self):
        """Asks the game to end, as the desktop does when one logs out; it ends cleanly."""
        if self.game is None:
            return
        try:
            if self.game.poll() is None:
                self.game.terminate()
            self.assertEqual(self.game.wait(timeout=30), 0, self.game.stderr.read())
        finally:
            self.game.stderr.close()
            self.game = None

    def geometry(self, window):
        values = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window))
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def region(self, window, part):
        """The pixels of a part of the window (left, top, right, bottom as parts of its size), four bytes each."""
        width, height = self.geometry(window)
        pixels = self.screen.grab(window, width, height)
        left, top, right, bottom = (int(round(p * whole)) for p, whole in zip(part, (width, height) * 2))
        return b"".join(pixels[(row * width + left) * 4:(row * width + right) * 4] for row in range(top, bottom))

    def area(self, window, size=None):
        """The watched part of the login screen's lower button."""
        return self.region(window, BUTTON_AREA)

    @staticmethod
    def mostly_orange(area):
        """Whether most of the pixels are the orange of an action button (stored blue, green, red)."""
        pixels = [area[i:i + 3] for i in range(0, len(area), 4)]
        orange = sum(1 for blue, green, red in pixels if red > 180 and 70 < green < 200 and blue < 110)
        return orange > len(pixels) / 2

    @staticmethod
    def differs(first, second):
        """Whether two pictures of one part differ in more than a few pixels: text, a page, a popup."""
        changed = sum(1 for i in range(0, len(first), 4) if first[i:i + 3] != second[i:i + 3])
        return changed > len(first) / 4 / 50

    def button_at_rest(self, window):
        """Waits until the login screen's button stands still, and returns its picture.

        The figures of the login screen float for ever, so only the button is watched. A busy machine may hold the
        game back for a moment, so the button must stay the same over several looks, not two.
        """
        previous, same_since = None, None
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            current = self.area(window)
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

    def login_list_came(self):
        # The buttons act once the login list has come from the game's own configuration server.
        self.wait_until(lambda: read_plist(os.path.join(self.data.name, "LoginInfo.plist")).get("num", 0) > 0,
                        "the login list never came")

    def click(self, window, point):
        width, height = self.geometry(window)
        xdotool("mousemove", "--window", window, int(width * point[0]), int(height * point[1]))
        xdotool("click", 1)

    def key(self, window, *keys):
        """Keys as the keyboard sends them, to the window in front."""
        xdotool("windowactivate", "--sync", window)
        xdotool("key", "--delay", 100, *keys)

    def settled(self, window, part, seconds=10):
        """The picture of a part once it stays the same for half a second."""
        previous, same_since = None, time.monotonic()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            current = self.region(window, part)
            if current != previous:
                previous, same_since = current, time.monotonic()
            elif time.monotonic() - same_since >= 0.5:
                return current
            time.sleep(0.1)
        return previous

    def wait_for_change(self, window, part, before, failure, seconds=10):
        self.wait_until(lambda: self.differs(self.region(window, part), before), failure, seconds)

    def test_a_window_of_the_right_shape_that_answers_a_click(self):
        window = self.start()
        width, height = self.geometry(window)
        self.assertEqual(subprocess.run(["xdotool", "getwindowname", str(window)], capture_output=True,
                                        text=True).stdout.strip(), TITLE)
        self.wait_until(lambda: "Icon (64 x 64)" in subprocess.run(
            ["xprop", "-id", str(window), "-notype", "_NET_WM_ICON"], capture_output=True, text=True).stdout,
            "the window carries no icon", seconds=10)
        self.assertLessEqual(height, 960)
        self.assertAlmostEqual(width / height, 9 / 16, delta=0.01)

        # Another start on the same data is refused while this one runs.
        second = run_game("--data-dir", self.data.name)
        self.assertNotEqual(second.returncode, 0)
        self.assertIn("already running", second.stderr)

        # The quick start answers: pressed, and then the game's own servers take the new player to the name form.
        still = self.button_at_rest(window)
        self.assertTrue(shows_a_picture(self.screen.grab(window, width, height)),
                        "the window shows a picture, not one colour")
        self.login_list_came()
        self.click(window, BUTTON_CENTRE)
        changed = False
        deadline = time.monotonic() + 10
        while not changed and time.monotonic() < deadline:
            changed = self.area(window) != still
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

    def test_the_keys_of_the_forms(self):
        window = self.start()
        self.button_at_rest(window)
        self.login_list_came()

        # The login screen has no way back: Escape leaves the player where they are, in the game.
        self.key(window, "Escape")
        time.sleep(1)
        self.assertIsNone(self.game.poll())
        self.assertTrue(self.mostly_orange(self.area(window)), "still the login screen")

        # The account form: Tab goes into its first box and on to the second, Shift+Tab back.
        self.click(window, UPPER_BUTTON)
        self.wait_until(lambda: not self.mostly_orange(self.area(window)), "the account form never opened")
        account = self.settled(window, ACCOUNT_BOX)
        password = self.settled(window, PASSWORD_BOX)
        self.key(window, "Tab")
        xdotool("type", "--delay", 50, "abcd")
        self.wait_for_change(window, ACCOUNT_BOX, account, "Tab did not lead into the account box")
        typed = self.settled(window, ACCOUNT_BOX)
        self.key(window, "Tab")
        xdotool("type", "--delay", 50, "xyz")
        self.wait_for_change(window, PASSWORD_BOX, password, "Tab did not lead on to the password box")
        self.key(window, "shift+Tab")
        xdotool("type", "--delay", 50, "e")
        self.wait_for_change(window, ACCOUNT_BOX, typed, "Shift+Tab did not lead back to the account box")

        # Enter presses the form's main button, whose answer, a tip over the form, dims it; Escape closes the tip.
        self.assertTrue(self.mostly_orange(self.region(window, REGISTER_BUTTON)))
        self.key(window, "Return")
        self.wait_until(lambda: not self.mostly_orange(self.region(window, REGISTER_BUTTON)),
                        "Enter pressed nothing")
        self.key(window, "Escape")
        self.wait_until(lambda: self.mostly_orange(self.region(window, REGISTER_BUTTON)), "Escape left the tip open")
        self.assertFalse(self.mostly_orange(self.area(window)), "the tip closed, not the form")

        # Escape is the form's back button.
        self.key(window, "Escape")
        self.wait_until(lambda: self.mostly_orange(self.area(window)), "Escape did not lead back to the login screen")

        # The name form of a new player: Tab into the name, Enter for GO, and the story begins.
        self.click(window, BUTTON_CENTRE)
        self.wait_until(lambda: self.mostly_orange(self.region(window, GO_BUTTON)), "the name form never opened")
        time.sleep(1)  # the form slides in
        self.key(window, "Tab")
        xdotool("type", "--delay", 50, "Keys")
        self.key(window, "Return")
        self.wait_until(lambda: not self.mostly_orange(self.region(window, GO_BUTTON)), "Enter did not press GO")
        self.wait_until(lambda: read_plist(os.path.join(self.data.name, "settings.plist")).get("player_name") == "Keys",
                        "the name typed after Tab was not the one taken")

    def test_full_screen_keeps_the_shape_with_bars_and_is_remembered(self):
        window = self.start()
        self.button_at_rest(window)
        windowed = self.geometry(window)
        screen = tuple(int(side) for side in xdotool("getdisplaygeometry"))

        self.key(window, "F11")
        self.wait_until(lambda: self.geometry(window) == screen, "F11 gave no full screen")
        self.assertTrue(self.mostly_orange(self.settled(window, (0.48, 0.88, 0.52, 0.90))), "the picture in the middle")
        self.assertEqual(set(self.region(window, (0.0, 0.2, 0.05, 0.8))[i] for i in range(0, 400, 4)), {0},
                         "black bars at the sides")
        self.key(window, "F11")
        self.wait_until(lambda: self.geometry(window) == windowed, "F11 did not end full screen")
        self.key(window, "alt+Return")
        self.wait_until(lambda: self.geometry(window) == screen, "Alt+Enter gave no full screen")
        self.stop()

        # The next start is as the last one ended; --fullscreen starts so whatever the last.
        window = self.start()
        self.wait_until(lambda: self.geometry(window) == screen, "full screen was not remembered")
        self.key(window, "alt+Return")
        self.wait_until(lambda: self.geometry(window) == windowed, "Alt+Enter did not end full screen")
        self.stop()
        window = self.start()
        time.sleep(2)
        self.assertEqual(self.geometry(window), windowed, "the window was remembered too")
        self.stop()
        # The window first found may give way to another as it goes full screen before it is first shown: ask for
        # the one shown each time.
        self.start("--fullscreen")
        self.wait_until(lambda: self.geometry(shown_window(self.game)) == screen, "--fullscreen gave no full screen")

    def test_the_wheel_and_the_arrows_page_the_growth_road_and_escape_goes_back(self):
        # A returning player, prepared by the driver, opens on the notices and then the main menu.
        returning = os.path.join(self.data.name, "returning")
        prepared = subprocess.run([TESTS, "--gtest_filter=WindowProfile.*"], capture_output=True, text=True,
                                  timeout=600, env={**GAME_ENVIRONMENT, "MIRVO_WINDOW_PROFILE": returning})
        self.assertEqual(prepared.returncode, 0, prepared.stdout[-3000:])
        window = self.start(data=returning)
        self.wait_until(lambda: self.mostly_orange(self.region(window, (0.36, 0.80, 0.39, 0.83))),
                        "no start button")
        self.click(window, UPPER_BUTTON)

        # The notice over the main menu closes with Escape, as with its own button.
        time.sleep(4)
        self.assertFalse(self.mostly_orange(self.region(window, ROAD_PLATE)), "the notice covers the menu")
        self.key(window, "Escape")
        self.wait_until(lambda: self.mostly_orange(self.region(window, ROAD_PLATE)), "Escape left the notice open")

        # The growth road's first school, and its pages of levels.
        self.click(window, ROAD_CENTRE)
        time.sleep(3)
        self.click(window, FIRST_SCHOOL)
        time.sleep(3)
        first = self.settled(window, LOWER_LEVELS)
        width, height = self.geometry(window)
        xdotool("mousemove", "--window", window, width // 2, height // 2)
        for keys, pointer_wheel, failure in ((("Right",), None, "Right did not page on"),
                                             (("Left",), None, "Left did not page back"),
                                             ((), 5, "the wheel did not page on"),
                                             ((), 4, "the wheel did not page back")):
            before = self.settled(window, LOWER_LEVELS)
            if keys:
                self.key(window, *keys)
            else:
                xdotool("click", pointer_wheel)
            self.wait_for_change(window, LOWER_LEVELS, before, failure)
        self.assertFalse(self.differs(self.settled(window, LOWER_LEVELS), first), "back on the first page")

        # Escape goes back through the school map to the main menu, and no further.
        self.key(window, "Escape")
        time.sleep(2)
        self.key(window, "Escape")
        self.wait_until(lambda: self.mostly_orange(self.region(window, ROAD_PLATE)), "Escape did not reach the menu")
        self.key(window, "Escape")
        time.sleep(1)
        self.assertIsNone(self.game.poll(), "Escape never leaves the game")
        self.assertTrue(self.mostly_orange(self.region(window, ROAD_PLATE)))


if __name__ == "__main__":
    GAME = os.path.abspath(sys.argv.pop(1))
    TESTS = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
