#!/usr/bin/env python3
"""Installs the game into a fresh prefix and plays the installed copy from another folder, in a window of an X
server without a screen: it must find its libraries and assets from where it was installed.

Run under xvfb-run, with the path of cmake and the build folder as arguments.
"""

import os
import plistlib
import struct
import subprocess
import sys
import tempfile
import time
import unittest

CMAKE = None
BUILD = None

# As in the window test: SDL's libraries leave memory behind at exit, and no test touches the real key store.
ENVIRONMENT = {**os.environ, "ASAN_OPTIONS": "detect_leaks=0", "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent"}


def png_size(path):
    with open(path, "rb") as file:
        header = file.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", header[16:24])


def login_list_count(path):
    try:
        with open(path, "rb") as file:
            return plistlib.load(file).get("num", 0)
    except (OSError, plistlib.InvalidFileException):
        return 0


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.TemporaryDirectory()
        subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix.name], check=True, capture_output=True,
                       timeout=120)

    @classmethod
    def tearDownClass(cls):
        cls.prefix.cleanup()

    def path(self, *parts):
        return os.path.join(self.prefix.name, *parts)

    def test_the_desktop_finds_the_game_and_its_icon(self):
        with open(self.path("share", "applications", "mirvo.desktop"), encoding="utf-8") as file:
            entry = dict(line.strip().split("=", 1) for line in file if "=" in line)
        self.assertEqual(entry["Exec"], "mirvo")
        self.assertEqual(entry["Type"], "Application")
        self.assertTrue(os.access(self.path("bin", entry["Exec"]), os.X_OK))
        icon = self.path("share", "icons", "hicolor", "256x256", "apps", entry["Icon"] + ".png")
        self.assertEqual(png_size(icon), (256, 256))

    def test_the_server_starts_from_another_folder(self):
        with tempfile.TemporaryDirectory() as elsewhere:
            server = subprocess.Popen([self.path("bin", "mirvo-server"), "--port", "0", "--data-dir", elsewhere],
                                      cwd=elsewhere, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                      env=ENVIRONMENT)
            try:
                first = server.stdout.readline()
                self.assertIn("listening on", first)
            finally:
                server.terminate()
                server.wait(timeout=30)
                server.stdout.close()

    def test_the_game_plays_from_another_folder(self):
        with tempfile.TemporaryDirectory() as elsewhere:
            data = os.path.join(elsewhere, "profile")
            game = subprocess.Popen([self.path("bin", "mirvo"), "--data-dir", data], cwd=elsewhere,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=ENVIRONMENT)
            try:
                # The login list comes from the game's own servers, which read their tables from the assets.
                deadline = time.monotonic() + 90
                while login_list_count(os.path.join(data, "LoginInfo.plist")) == 0:
                    self.assertIsNone(game.poll(), "the installed game ended by itself")
                    self.assertLess(time.monotonic(), deadline, "the installed game never got its login list")
                    time.sleep(0.1)
                time.sleep(1)  # a few frames of the login screen
                self.assertIsNone(game.poll(), "the installed game ended by itself")
                game.terminate()
                self.assertEqual(game.wait(timeout=30), 0, game.stderr.read())
            finally:
                if game.poll() is None:
                    game.kill()
                    game.wait()
                game.stderr.close()
            with open(os.path.join(data, "mirvo.log"), encoding="utf-8") as file:
                log = file.read()
            self.assertIn("from " + self.path("share", "mirvo", "assets"), log)
            self.assertNotIn("missing ", log)


if __name__ == "__main__":
    CMAKE = sys.argv.pop(1)
    BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
