#!/usr/bin/env python3
"""Two players on one mirvo-server, each in a game of their own joined with --server, as friends play together.

    together_test.py BIN_DIR
"""

import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

BIN = None
# The drivers' graphics and sound libraries leave memory behind at exit, and no key store is touched.
ENVIRONMENT = {**os.environ, "ASAN_OPTIONS": "detect_leaks=0", "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent"}


class Player:
    """A game played through mirvo-drive, one command a line."""

    def __init__(self, server, data):
        self.process = subprocess.Popen([os.path.join(BIN, "mirvo-drive"), "--server", server, "--data-dir", data],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=ENVIRONMENT)

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline())
        if not answer["ok"]:
            raise AssertionError(f"{command}: {answer['error']}")
        return answer

    def find(self, text):
        """The box of the topmost shown node with this text, or None."""
        found = [node["box"] for node in self.send("dump")["nodes"] if node.get("text") == text]
        return found[-1] if found else None

    def wait_for(self, text, seconds=30):
        deadline = time.monotonic() + seconds
        while self.find(text) is None:
            if time.monotonic() > deadline:
                raise AssertionError(f"{text!r} did not show within {seconds} s")
            self.send("step 0.1")

    def tap(self, text):
        box = self.find(text)
        if box is None:
            raise AssertionError(f"nothing shown to tap reads {text!r}")
        self.send(f"tap {box[0] + box[2] / 2} {box[1] + box[3] / 2}")

    def wait_for_scene(self, scene, seconds=30):
        deadline = time.monotonic() + seconds
        while self.send("dump")["scene"] != scene:
            if time.monotonic() > deadline:
                raise AssertionError(f"{scene} did not open within {seconds} s")
            self.send("step 0.1")

    def start_as_new_visitor(self, name):
        """From the login screen into the game: the quick start, a name on the name form, and the story that a new
        player's first login tells."""
        self.wait_for("快速登录")
        self.tap("快速登录")
        self.wait_for("GO")
        self.send("step 0.3")
        self.tap("请输入昵称")
        self.send("type " + name)
        self.tap("GO")
        self.wait_for_scene("Newhandanimation")

    def close(self):
        self.process.stdin.close()
        self.process.stdout.close()
        return self.process.wait(timeout=60)


class Together(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.start_server(0)

    def start_server(self, port):
        """mirvo-server on the port and the three after it (free ones for 0), over the test's data."""
        self.server = subprocess.Popen([os.path.join(BIN, "mirvo-server"), "--port", str(port), "--data-dir",
                                        os.path.join(self.folder.name, "server")],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=ENVIRONMENT)
        ready = self.server.stdout.readline().split()
        self.assertEqual(ready[:2], ["listening", "on"], ready)
        self.address = ready[2].rstrip(",")

    def stop_server(self):
        self.server.terminate()
        try:
            self.assertEqual(self.server.wait(timeout=30), 0)
        finally:
            self.server.stdout.close()

    def tearDown(self):
        try:
            self.stop_server()
        finally:
            self.folder.cleanup()

    def test_two_players_join_one_server_each_with_an_account_of_their_own(self):
        first = Player(self.address, os.path.join(self.folder.name, "first"))
        second = Player(self.address, os.path.join(self.folder.name, "second"))
        try:
            first.start_as_new_visitor("小明")
            # The first stays in the game while the second comes in.
            second.start_as_new_visitor("小红")
        finally:
            self.assertEqual(first.close(), 0)
            self.assertEqual(second.close(), 0)

        database = sqlite3.connect(os.path.join(self.folder.name, "server", "mirvo-server.sqlite"))
        try:
            players = database.execute("SELECT accid, nickname FROM players").fetchall()
        finally:
            database.close()
        self.assertEqual(sorted(name for _, name in players), ["小明", "小红"])
        self.assertEqual(len({accid for accid, _ in players}), 2)
        # Each game keeps its profile for this server apart from those of other servers.
        host, port = self.address.rsplit(":", 1)
        for player in ("first", "second"):
            self.assertTrue(os.path.isdir(os.path.join(self.folder.name, player, "servers", f"{host}_{port}")))

    def test_a_player_whose_settings_were_damaged_logs_in_to_the_same_account_again(self):
        data = os.path.join(self.folder.name, "player")
        host, port = self.address.rsplit(":", 1)
        settings = os.path.join(data, "servers", f"{host}_{port}", "settings.plist")
        player = Player(self.address, data)
        try:
            player.start_as_new_visitor("小明")
        finally:
            self.assertEqual(player.close(), 0)
        with open(settings, "w", encoding="utf-8") as damaged:
            damaged.write('<?xml version="1.0"?><plist><dict><key>acc')

        player = Player(self.address, data)
        try:
            # The login screen offers to go on with the account, rather than to make a new one.
            player.wait_for("开始游戏")
            notes = [node["text"] for node in player.send("dump")["nodes"]
                     if node.get("text", "").startswith("设置文件已损坏")]
            self.assertEqual(len(notes), 1, "nothing says what became of the settings")
            self.assertIn("本机存档中的账号仍在", notes[0])
            player.tap("确  定")
            player.tap("开始游戏")
            # The same account goes on where it stood: the story that its first login began.
            player.wait_for_scene("Newhandanimation")
        finally:
            self.assertEqual(player.close(), 0)

        database = sqlite3.connect(os.path.join(self.folder.name, "server", "mirvo-server.sqlite"))
        try:
            accounts = database.execute("SELECT COUNT(*) FROM accounts").fetchone()[0]
        finally:
            database.close()
        self.assertEqual(accounts, 1, "a new visitor took the place of the account")


if __name__ == "__main__":
    BIN = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
