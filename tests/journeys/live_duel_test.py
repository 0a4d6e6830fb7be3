#!/usr/bin/env python3
"""Two players in live duels on one mirvo-server, each in a game of their own joined with --server.

    live_duel_test.py BIN_DIR
"""

import os
import socket
import sqlite3
import sys
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "drive"))
import together_test  # noqa: E402
from together_test import Player  # noqa: E402

QUESTIONS = os.path.join(HERE, "..", "..", "assets", "questions", "duel")
DUEL_QUESTIONS = 7
# Candidates stand in two rows under the grid; the head-up display's panels at the top.
CANDIDATES_BELOW = 560
PANELS_ABOVE = 1500
MIDDLE = 540
BELKO_TAG = 100
SELKA_TAG = 400
# The tutorials of a first login: the main one, the growth road's, the guided duel and the tasks'.
GUIDES = (1, 2, 3, 4)
# The main menu's button that opens the feedback form.
FEEDBACK_TAG = 307
# The shut chest that a won duel finds, on the server's draw, one time in two; it covers the result until opened.
CHEST = "ShakeGift/baoxiang1.png"


def answer_table():
    """Every duel clue with its answer, as the question files hold them."""
    table = {}
    for name in os.listdir(QUESTIONS):
        with open(os.path.join(QUESTIONS, name), encoding="utf-8") as lines:
            for line in lines:
                if line.startswith("#") or not line.strip():
                    continue
                fields = line.rstrip("\n").split("\t")
                table[fields[0]] = fields[1]
    return table


ANSWERS = answer_table()


class Phone(Player):
    """A player whose failed wait leaves a picture of the screen next to the programs."""

    def __init__(self, server, data, name):
        super().__init__(server, data)
        self.name = name

    def wait_for(self, text, seconds=30):
        try:
            super().wait_for(text, seconds)
        except AssertionError as error:
            shot(self, "live-duel-" + self.name)
            raise AssertionError(f"{self.name}: {error}") from None


def free_ports(count):
    """The first of `count` ports in a row that nothing listens on, below the range that the system hands out for
    free ports, where other tests' servers and clients take theirs."""
    first = 20000 + os.getpid() % 2000 * 5
    while True:
        probes = [socket.socket() for _ in range(count)]
        try:
            for offset, each in enumerate(probes):
                each.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                each.bind(("127.0.0.1", first + offset))
            return first
        except OSError:
            first = first + count if first + 2 * count < 32000 else 20000
        finally:
            for each in probes:
                each.close()


def tap_shown(player, field, value):
    """Taps the topmost node whose dump has this value in this field: a button's tag or a picture."""
    boxes = [node["box"] for node in player.send("dump")["nodes"] if node.get(field) == value]
    if not boxes:
        raise AssertionError(f"no node with {field} {value} shown")
    x, y = centre(boxes[-1])
    player.send(f"tap {x} {y}")


def centre(box):
    return box[0] + box[2] / 2, box[1] + box[3] / 2


class Duellist:
    """One side of a duel, played on a thread of its own so that both games keep to real time."""

    def __init__(self, player, name):
        self.player = player
        self.name = name
        self.totals = None
        self.error = None
        self.clues = []

    def nodes(self):
        return self.player.send("dump")["nodes"]

    def wait(self, test, seconds, what):
        deadline = time.monotonic() + seconds
        while True:
            found = test(self.nodes())
            if found:
                return found
            if time.monotonic() > deadline:
                raise AssertionError(f"{self.name}: {what} did not come within {seconds} s")
            self.player.send("step 0.1")

    def clue(self, nodes):
        shown = [node["text"] for node in nodes if node.get("text") in ANSWERS]
        return shown[-1] if shown and (not self.clues or shown[-1] != self.clues[-1]) else None

    def free_candidates(self, nodes, answer, tapped):
        """The boxes to tap for the answer's characters, once every one of them shows on a candidate."""
        boxes = []
        for character in answer:
            found = [node["box"] for node in nodes
                     if node.get("text") == character and node["box"][1] < CANDIDATES_BELOW
                     and tuple(node["box"]) not in tapped and node["box"] not in boxes]
            if not found:
                return None
            boxes.append(found[0])
        return boxes

    def totals_shown(self, nodes):
        """The two scores of the head-up display: the player's on the left, the opponent's on the right."""
        own = [int(node["text"]) for node in nodes if node.get("text", "").isdigit() and node["class"] == "Label"
               and node["box"][1] > PANELS_ABOVE and centre(node["box"])[0] < MIDDLE]
        theirs = [int(node["text"]) for node in nodes if node.get("text", "").isdigit() and node["class"] == "Label"
                  and node["box"][1] > PANELS_ABOVE and centre(node["box"])[0] > MIDDLE]
        return (own[-1], theirs[-1]) if own and theirs else None

    def play(self, questions=DUEL_QUESTIONS, skills=(), leave_after=None):
        """Answers each question as soon as its candidates show; `skills` maps a question to a mentor's tag."""
        try:
            for number in range(1, questions + 1):
                clue = self.wait(self.clue, 60, f"question {number}")
                self.clues.append(clue)
                boxes = self.wait(lambda nodes: self.free_candidates(nodes, ANSWERS[clue], set()), 20,
                                  f"the candidates of question {number}")
                # The candidates take touches once the clock runs.
                self.player.send("step 0.8")
                if number in dict(skills):
                    tap_shown(self.player, "tag", dict(skills)[number])
                    self.player.send("step 1.5")
                if leave_after is not None and number > leave_after:
                    self.player.process.kill()
                    return
                for box in boxes:
                    x, y = centre(box)
                    self.player.send(f"tap {x} {y}")
                self.totals = self.wait(self.totals_shown, 5, "the scores")
            # The final scores stand until the result screen replaces the game.
            deadline = time.monotonic() + 90
            while self.player.find("再来一局") is None:
                if time.monotonic() > deadline:
                    raise AssertionError(f"{self.name}: the result screen did not come")
                self.totals = self.totals_shown(self.nodes()) or self.totals
                self.player.send("step 0.2")
        except Exception as error:  # noqa: BLE001 - reported by the test's thread
            self.error = error


def pass_notices(player):
    """Past the notices that greet a new player on the main menu."""
    player.send("step 1")
    if player.find("知道了") is not None:
        player.tap("知道了")
        player.send("step 0.5")
        if player.find("领取奖励") is not None:
            player.tap("领取奖励")
            player.wait_for("恭喜您获得")
            player.tap("确定")
            player.tap("关 闭")
            player.send("step 0.5")


def start_duel(player):
    """A quick match on the natural sciences, from the main menu."""
    player.tap("万人PK")
    player.wait_for("自然科学")
    player.tap("自然科学")
    player.wait_for("快速开始")
    player.tap("快速开始")


def shot(player, name):
    """A picture of the player's screen next to the programs."""
    player.send(f"shot {os.path.join(together_test.BIN, '..', name + '.png')}")


def open_any_chest(player):
    """Opens the chest of a won duel when there is one, and lets its reward fly off the result."""
    if any(node.get("picture") == CHEST for node in player.send("dump")["nodes"]):
        tap_shown(player, "picture", CHEST)
        player.send("step 3")


def go_back(player):
    """Leaves a screen by its back button, first opening a chest that may lie over it."""
    open_any_chest(player)
    tap_shown(player, "picture", "PublicUI/go_back.png")


class LiveDuel(together_test.Together):
    # The base class's own test runs with it.
    test_two_players_join_one_server_each_with_an_account_of_their_own = None

    def run_both(self, first, second, first_plan, second_plan):
        threads = [threading.Thread(target=side.play, kwargs=plan)
                   for side, plan in ((first, first_plan), (second, second_plan))]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join(timeout=400)
        for side in (first, second):
            if side.error:
                raise side.error

    def join(self, name, folder):
        """A new visitor with a name, on the main menu. The tutorials of a first login are another journey's
        story: while the name form shows, the server records them as played for the new account."""
        player = Phone(self.address, os.path.join(self.folder.name, folder), name)
        self.addCleanup(self.close_all, player)
        player.wait_for("快速登录", 60)
        player.tap("快速登录")
        player.wait_for("GO", 60)
        database = sqlite3.connect(os.path.join(self.folder.name, "server", "mirvo-server.sqlite"), timeout=10)
        try:
            with database:
                database.executemany(
                    "INSERT OR IGNORE INTO tutorials_done (accid, guide_type, done_at) "
                    "SELECT MAX(accid), ?, 0 FROM accounts", [(guide,) for guide in GUIDES])
        finally:
            database.close()
        player.send("step 0.3")
        player.tap("请输入昵称")
        player.send("type " + name)
        player.tap("GO")
        player.wait_for("成长之路", 60)
        pass_notices(player)
        return player

    def players(self):
        return self.join("小明", "first"), self.join("小红", "second")

    def close_all(self, *players):
        for player in players:
            if player.process.poll() is None:
                self.assertEqual(player.close(), 0)
            else:
                # A player who dropped out leaves its pipes behind.
                player.process.stdin.close()
                player.process.stdout.close()

    def assert_same_duel(self, one, two):
        self.assertEqual(one.clues, two.clues, "both play the same questions")
        self.assertEqual(len(set(one.clues)), DUEL_QUESTIONS)
        self.assertIsNotNone(one.totals)
        self.assertEqual(one.totals, tuple(reversed(two.totals)), "each sees the other's total as its own")

    def quick_match(self, first, second, first_plan=None, second_plan=None):
        """A quick match pairs the two on one topic and both play it to its result."""
        start_duel(first)
        start_duel(second)
        one, two = Duellist(first, "小明"), Duellist(second, "小红")
        self.run_both(one, two, first_plan or {}, second_plan or {})
        self.assert_same_duel(one, two)
        return one, two

    def test_a_quick_match_with_skills_and_a_rematch_accepted(self):
        first, second = self.players()
        # Each uses a mentor's skill on the other.
        one, _ = self.quick_match(first, second, {"skills": {2: BELKO_TAG}}, {"skills": {3: SELKA_TAG}})
        self.assertGreater(min(one.totals), 0)

        # Playing again challenges the same opponent, who accepts from the result screen: a live duel again.
        second.tap("再来一局")
        first.wait_for("邀请您再来一局", 30)
        first.tap("同意")
        one, two = Duellist(first, "小明"), Duellist(second, "小红")
        self.run_both(one, two, {}, {})
        self.assert_same_duel(one, two)

    def test_an_invitation_left_open_is_played_alone_and_then_from_the_inbox(self):
        first, second = self.players()
        self.quick_match(first, second)
        # An invitation left open counts its seconds down and closes when they run out; the challenger hears at
        # once that the friend did not answer and plays alone, and the challenge then waits in the inbox, where it
        # plays against that record.
        second.tap("再来一局")
        first.wait_for("邀请您再来一局", 30)
        shot(first, "live-duel-invitation")
        self.assertTrue(any(node.get("text", "").endswith("秒") for node in first.send("dump")["nodes"]))
        second.wait_for("好友未及时应战，先由你独自答题", 40)
        alone = Duellist(second, "小红")
        thread = threading.Thread(target=alone.play)
        thread.start()
        while thread.is_alive():
            first.send("step 0.2")
        thread.join()
        if alone.error:
            raise alone.error
        shot(second, "live-duel-alone")
        self.assertIsNone(first.find("邀请您再来一局"), "the invitation closed with its time")
        go_back(first)
        first.wait_for("成长之路")
        tap_shown(first, "tag", 309)  # the menu's button of the duels' inbox
        first.wait_for("您收到了挑战")
        first.tap("小红")
        first.tap("接收挑战")
        recorded = Duellist(first, "小明")
        recorded.play()
        if recorded.error:
            raise recorded.error
        self.assertEqual(recorded.clues, alone.clues, "the record's questions")
        self.assertEqual(recorded.totals[1], alone.totals[0], "the challenger's total stands against the player's")

    def test_a_refused_challenge_and_then_a_robot(self):
        first, second = self.players()
        self.quick_match(first, second)
        # The next challenge is refused; the challenger hears so on the matching screen.
        second.tap("再来一局")
        first.wait_for("邀请您再来一局", 30)
        first.tap("拒绝")
        # The refusal's wait overlay holds the screen until its answer comes.
        first.send("step 1")
        second.wait_for("对方拒绝了挑战", 30)
        shot(second, "live-duel-refused")
        go_back(second)

        # Alone, a quick match meets a robot after a while.
        go_back(first)
        first.wait_for("成长之路")
        start_duel(first)
        robot = Duellist(first, "小明")
        robot.play()
        if robot.error:
            raise robot.error
        self.assertEqual(len(robot.clues), DUEL_QUESTIONS)

    def test_an_opponent_who_drops_leaves_the_other_to_play_on_alone(self):
        first, second = self.players()
        start_duel(first)
        start_duel(second)
        one, two = Duellist(first, "小明"), Duellist(second, "小红")
        self.run_both(one, two, {}, {"leave_after": 2})
        self.assertEqual(len(one.clues), DUEL_QUESTIONS, "the duel went on to its end")
        own, theirs = one.totals
        self.assertGreater(own, theirs)

    def test_a_game_carries_on_when_the_server_is_started_again(self):
        # On fixed ports, as an operator runs it, so that they are the same after the restart. The server of
        # free ports has only just started and may not take a signal yet.
        self.server.kill()
        self.server.wait(timeout=30)
        self.server.stdout.close()
        self.start_server(free_ports(4))
        player = self.join("小明", "first")
        self.stop_server()
        player.send("step 1")
        self.start_server(int(self.address.rsplit(":", 1)[1]))
        # The game found no server while it was away and offers to reconnect, which finds it again where it was.
        player.wait_for("重  连")
        player.tap("重  连")
        deadline = time.monotonic() + 30
        while player.find("重  连"):
            self.assertLess(time.monotonic(), deadline, "the game did not reconnect")
            player.send("step 0.2")
        player.send("step 2")
        tap_shown(player, "tag", FEEDBACK_TAG)
        player.wait_for("提交反馈")
        player.tap("请输入您的个人意见,我们会认真对待!")
        player.send("type 重新启动以后还能提交")
        player.tap("提交反馈")
        player.wait_for("提交反馈成功")
        database = sqlite3.connect(os.path.join(self.folder.name, "server", "mirvo-server.sqlite"), timeout=10)
        try:
            kept = database.execute("SELECT COUNT(*) FROM feedback").fetchone()[0]
        finally:
            database.close()
        self.assertEqual(kept, 1)


if __name__ == "__main__":
    together_test.BIN = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
