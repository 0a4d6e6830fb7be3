#!/usr/bin/env python3
"""The question baker's rules: a row that breaks one fails with its file and line; baking is deterministic
and incremental; crosswords come out playable, the first level under the swipe hint."""

from __future__ import annotations

import contextlib
import io
import plistlib
import shutil
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

TOOLS = Path(__file__).resolve().parents[2] / "tools"
sys.path.insert(0, str(TOOLS))

import bake_questions  # noqa: E402
from bake_questions_lib import crossword  # noqa: E402
from bake_questions_lib.text import SourceError  # noqa: E402

DISTRACTORS = "甲乙丙丁戊己庚辛壬癸子丑寅卯"  # fourteen, enough beside any answer of two or more

TUTORIAL = "".join(
    f"{clue}\t{answer}\t{DISTRACTORS}\n"
    for clue, answer in (("我国的首都", "北京"), ("太阳升起的方向", "东方"), ("爱吃竹子的国宝", "熊猫"))
)

DUEL = (
    "# 14\t中外影视\t电影电视，台前幕后\n"
    "# a comment line\n"
    "\n"
    f"《泰坦尼克号》的男主角由谁扮演\t莱昂纳多\t{DISTRACTORS}\n"
    f"电影《英雄》的导演\t张艺谋\t{DISTRACTORS}\n"
)

SCHOOL = (
    "# 1\t启蒙学堂\t身边常识\n"
    "= 1\n"
    "救出落水同伴的古代故事\t司马光砸缸\n"  # its distractors come from the file's other answers
    f"身披黑白条纹的动物\t斑马\t{DISTRACTORS}\n"
    "= 2\n"
    f"夏天吃的红瓤大瓜\t西瓜\t{DISTRACTORS}\n"
    "= 3\n"
    f"美猴王\t孙悟空\t{DISTRACTORS}\n"
    f"能让飞机在海上起降的巨舰\t航空母舰\t{DISTRACTORS}\n"
    f"妈妈的书面说法\t母亲\t{DISTRACTORS}\n"
    f"海军作战用的船\t军舰\t{DISTRACTORS}\n"
)

COMPETITION = "= 1\n" + "".join(
    f"{clue}\t{answer}\t{DISTRACTORS}\n"
    for clue, answer in (
        ("1949年成立的国家", "中华人民共和国"),
        ("吃月饼的节日", "中秋节"),
        ("我国的货币", "人民币"),
        ("诸葛亮出场的名著", "三国演义"),
        ("立春、冬至都是", "节气"),
        ("大泽乡的农民反抗", "起义"),
    )
)


def write_sources(root: Path, files: dict[str, str]) -> Path:
    base = {
        "questions/tutorial.tsv": TUTORIAL,
        "questions/duel/14.tsv": DUEL,
        "questions/road/1.tsv": SCHOOL,
        "questions/competition.tsv": COMPETITION,
    }
    base.update(files)
    for relative, text in base.items():
        path = root / relative
        if text is None:
            path.unlink(missing_ok=True)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    return root


class Baking(unittest.TestCase):
    def setUp(self):
        self.temporary = tempfile.TemporaryDirectory()
        self.root = Path(self.temporary.name)

    def tearDown(self):
        self.temporary.cleanup()

    def bake(self, files=None, out="out"):
        source = write_sources(self.root / "src", files or {})
        return bake_questions.bake(source, self.root / out)

    def read(self, relative, out="out"):
        return (self.root / out / relative).read_bytes()

    def test_broken_rows_fail_with_file_and_line(self):
        long_clue = "很" * 46
        cases = [
            # (file, text, line, part of the message)
            ("questions/duel/14.tsv", DUEL + f"太长的答案\t一二三四五六七八\t{DISTRACTORS}\n", 6, "at most 7"),
            ("questions/duel/14.tsv", DUEL + f"带点的名字\t达·芬奇\t{DISTRACTORS}\n", 6, "three bytes"),
            ("questions/duel/14.tsv", DUEL + f"谁导演了《英雄》？张艺谋\t张艺谋\t{DISTRACTORS}\n", 6, "contains its answer"),
            ("questions/duel/14.tsv", DUEL + f"{long_clue}\t北京\t{DISTRACTORS}\n", 6, "at most 45"),
            ("questions/duel/14.tsv", DUEL + "干扰字太少\t北京\t上海\n", 6, "needs at least 14"),
            ("questions/duel/14.tsv", DUEL + "只有两列\t北京\n", 6, "separated by single tabs"),
            ("questions/duel/14.tsv", DUEL + f"另一个问法\t张艺谋\t{DISTRACTORS}\n", 6, "already has the answer"),
            ("questions/duel/14.tsv", DUEL.replace("# 14\t", "# 15\t"), 1, "names topic 15"),
            ("questions/tutorial.tsv", TUTORIAL.replace("北京", "猩猩"), 1, "repeats a character"),
            ("questions/road/1.tsv", SCHOOL.replace("司马光砸缸", "司马光"), 3, "must have 5"),
            ("questions/road/1.tsv", SCHOOL.replace("= 3\n", "= 4\n"), 7, "expected 3"),
            ("questions/road/1.tsv", SCHOOL + "铁扇公主的丈夫\t牛魔王\n", 12, "at most 4"),
            ("questions/road/1.tsv", SCHOOL + "= 4\n天上的\t太阳\n地上的\t河流\n", 12, "cannot be laid out"),
            ("questions/road/1.tsv", SCHOOL + "= 4\n又问美猴王\t孙悟空\n", 13, "already has the answer"),
            ("questions/road/1.tsv", SCHOOL.replace("妈妈的书面说法", "航空母舰上的母"), 10, "gives away"),
            ("questions/competition.tsv", COMPETITION + "= 2\n孤零零的一题\t太阳\n", 8, "two questions or more"),
            # A clue may share half of its answer's characters, not more: 军舰 beside 海军 is fair, 秦始皇
            # beside 始皇帝 is not, nor a one-character answer in its clue.
            ("questions/duel/14.tsv", DUEL + f"自称始皇帝的君主\t秦始皇\t{DISTRACTORS}\n", 6, "more than half"),
            ("questions/road/1.tsv", SCHOOL + "= 4\n天上的空中\t天空\n", 13, "more than half"),
            ("questions/competition.tsv", COMPETITION.replace("我国的货币", "人民使用的钱币"), 4, "more than half"),
            # Numbers are written in digits and in characters: neither may be spelled beside the other.
            ("questions/duel/14.tsv", DUEL + "乒乓球一局打到几分\t11\t十一二三四五六七八九零百千万\n", 6, "'十一'"),
            ("questions/duel/14.tsv", DUEL + "乒乓球一局打到几分\t十一\t1234567890ABCD\n", 6, "'11'"),
            ("questions/duel/14.tsv", DUEL + f"篮球场上一队几人\t五\t5{DISTRACTORS}\n", 6, "'5'"),
        ]
        for relative, text, line, message in cases:
            with self.subTest(file=relative, message=message):
                self.assert_refused({relative: text}, relative, line, message)

    def assert_refused(self, files, relative, line, message):
        shutil.rmtree(self.root / "src", ignore_errors=True)  # nothing left from the case before
        with self.assertRaises(SourceError) as caught:
            self.bake(files)
        self.assertEqual(caught.exception.path, self.root / "src" / relative)
        self.assertEqual(caught.exception.line, line)
        self.assertIn(f"{relative}:{line}: ", str(caught.exception))
        self.assertIn(message, str(caught.exception))

    def test_a_board_names_each_thing_once_and_its_candidates_spell_no_other_form_of_the_answer(self):
        forms = {"questions/forms.tsv": "# synonyms\n钻石\t金刚石\n重力\t引力\t地心引力\n"}
        cases = [
            # (files, failing file, line, part of the message)
            ({"questions/road/1.tsv": SCHOOL + "= 4\n能导电的材料\t导体\n硅是一种\t半导体\n"}, "questions/road/1.tsv",
             14, "holds '导体'"),
            ({"questions/competition.tsv": COMPETITION.replace("我国的法定货币", "长安街北侧的城楼")
              .replace("人民币", "天安门").replace("吃月饼的节日", "城楼前的广场").replace("中秋节", "天安门广场")},
             "questions/competition.tsv", 4, "holds '天安门'"),
            ({**forms, "questions/road/1.tsv": SCHOOL + "= 4\n最硬的天然矿物\t金刚石\n打磨后镶在戒指上的宝石\t钻石\n"},
             "questions/road/1.tsv", 14, "name one thing"),
            ({**forms, "questions/duel/14.tsv": DUEL + "苹果落地是因为什么\t重力\t引擎甲乙丙丁戊己庚辛壬癸子丑\n"},
             "questions/duel/14.tsv", 6, "'引' of '引力'"),
            ({"questions/forms.tsv": "重力\n"}, "questions/forms.tsv", 1, "two different words"),
        ]
        for files, relative, line, message in cases:
            with self.subTest(message=message):
                self.assert_refused(files, relative, line, message)

    def test_dealt_distractors_spell_no_other_form_of_the_answer(self):
        # 引 and 地心 come from the other answers of the file; dealing them beside 重力 would let 引力 fit.
        school = SCHOOL + "= 4\n拉着苹果落地的力\t重力\n= 5\n汽车的动力装置\t引擎\n= 6\n地球的中央\t地心\n"
        self.bake({"questions/forms.tsv": "重力\t引力\t地心引力\n", "questions/road/1.tsv": school})
        for line in ElementTree.fromstring(self.read("data/data_98.xml")):
            if line.findtext("answer") == "重力":
                dealt = line.findtext("answer_1")
                self.assertEqual(len(dealt), 14)
                self.assertFalse(set(dealt) & set("引地心"), dealt)
                break
        else:
            self.fail("重力 was not baked")

    def test_an_answer_belongs_to_one_topic_and_to_one_of_duels_road_and_competition(self):
        cases = [
            # (files, failing file, line, part of the message)
            ({"questions/duel/12.tsv": DUEL.replace("# 14", "# 12").replace("莱昂纳多", "陈凯歌")},
             "questions/duel/14.tsv", 5, "already a duel answer at 12.tsv:5"),
            ({"questions/road/1.tsv": SCHOOL.replace("西瓜", "张艺谋")}, "questions/road/1.tsv", 6,
             "already an answer at duel/14.tsv:5"),
            ({"questions/duel/14.tsv": DUEL + f"陈胜、吴广领导的是一场农民什么\t起义\t{DISTRACTORS}\n"},
             "questions/competition.tsv", 7, "already an answer at duel/14.tsv:6"),
            ({"questions/road/1.tsv": SCHOOL + "= 4\n陈胜、吴广领导的是一场农民什么\t起义\n"}, "questions/competition.tsv",
             7, "already an answer at road/1.tsv:13"),
        ]
        for files, relative, line, message in cases:
            with self.subTest(message=message):
                self.assert_refused(files, relative, line, message)

    def test_no_two_questions_ask_one_fact_both_ways_round(self):
        # The road's clue names the director whose duel clue names the film: each gives the other's answer away.
        # With a clue that names someone else the two ask different facts.
        both_ways = SCHOOL + "= 4\n张艺谋拍的武侠片\t英雄\n"
        cases = [
            # (files, failing file, line, part of the message)
            ({"questions/road/1.tsv": both_ways}, "questions/road/1.tsv", 13,
             "holds '张艺谋', the answer of duel/14.tsv:5, whose clue holds this row's answer '英雄'"),
            ({"questions/duel/14.tsv": DUEL + f"张艺谋拍的武侠片\t英雄\t{DISTRACTORS}\n"}, "questions/duel/14.tsv", 6,
             "the answer of 14.tsv:5"),
            ({"questions/competition.tsv": COMPETITION + "= 2\n张艺谋拍的武侠片\t英雄\n清晨打鸣的公鸡\t雄鸡\n"},
             "questions/competition.tsv", 9, "the answer of duel/14.tsv:5"),
        ]
        for files, relative, line, message in cases:
            with self.subTest(file=relative):
                self.assert_refused(files, relative, line, message)
        shutil.rmtree(self.root / "src", ignore_errors=True)
        self.bake({"questions/road/1.tsv": both_ways.replace("张艺谋拍的", "李连杰主演的")})

    def test_the_tool_reports_a_broken_row_and_fails(self):
        source = write_sources(self.root / "src", {"questions/duel/14.tsv": DUEL + "只有两列\t北京\n"})
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            status = bake_questions.main(["bake_questions.py", str(source), str(self.root / "out")])
        self.assertEqual(status, 1)
        self.assertIn("14.tsv:6: ", errors.getvalue())
        self.assertFalse((self.root / "out").exists())

    def test_baking_is_deterministic_and_writes_only_what_changed(self):
        first = self.bake()
        self.assertIn("data/data_98.xml", first)
        second_dir = self.bake(out="again")
        self.assertEqual(sorted(first), sorted(second_dir))
        for relative in first:
            self.assertEqual(self.read(relative), self.read(relative, "again"), relative)

        self.assertEqual(self.bake(), [])  # nothing changed, nothing written

        changed = self.bake({"questions/duel/14.tsv": DUEL.replace("张艺谋", "陈凯歌")})
        self.assertEqual(
            sorted(changed), ["data/data_14.xml", "data/topicCategories14/SmallGroups1.plist"]
        )
        removed = self.bake({"questions/duel/14.tsv": None, "questions/duel/12.tsv": DUEL.replace("14", "12")})
        self.assertIn("data/data_14.xml", removed)
        self.assertFalse((self.root / "out/data/data_14.xml").exists())
        topics = plistlib.loads(self.read("Game/topicname.plist"))
        self.assertEqual(topics["1"]["type"], 12)

    def test_banks_number_rows_and_fill_the_panel(self):
        self.bake()
        bank = self.read("data/data_98.xml").decode()
        self.assertIn("<question_id>980010001</question_id>", bank)
        self.assertIn("<question_id>980010007</question_id>", bank)
        self.assertEqual(self.read("data/data_99.xml"), self.read("data/data_999.xml"))
        duel = plistlib.loads(self.read("data/topicCategories14/SmallGroups1.plist"))
        self.assertEqual(duel["id_140010002"]["answer"], "张艺谋")
        road = plistlib.loads(self.read("gamedata/pvetimu.plist"))
        self.assertEqual(road["1"]["3"], {f"question_id_{i}": 980010004 + i for i in range(4)})
        for line in ElementTree.fromstring(bank):
            answer, distractors = line.findtext("answer"), line.findtext("answer_1")
            self.assertGreaterEqual(len(answer) + len(distractors), 16)
            self.assertFalse(set(answer) & set(distractors), answer)

    def test_crosswords_are_playable_and_the_first_level_sits_under_the_swipe_hint(self):
        self.bake()
        answers = {
            int(line.findtext("question_id")): line.findtext("answer")
            for name in ("data/data_98.xml", "data/data_99.xml")
            for line in ElementTree.fromstring(self.read(name))
        }
        layouts = plistlib.loads(self.read("gamedata/topicCategories98/Leveldata98.plist"))
        layouts.update(plistlib.loads(self.read("gamedata/topicCategories99/Leveldata99.plist")))
        self.assertEqual(len(layouts), 3)  # the road's two crossword levels and the puzzle
        for key, entry in layouts.items():
            with self.subTest(key=key):
                assert_playable(self, [int(i) for i in key.split("_")], entry["LevelData"], answers)
        first = layouts["980010001_980010002"]["LevelData"]
        row4 = sorted(cell["MarkNum"] for cell in first.values() if "980010001" in cell["AnswerType"])
        self.assertEqual(row4, [3 * 7 + column for column in range(2, 7)])


def assert_playable(test: unittest.TestCase, ids: list[int], cells: dict, answers: dict[int, str]) -> None:
    """Checks a baked layout against the board's rules, from the layout alone."""
    test.assertEqual(sorted(cells, key=int), [str(i) for i in range(1, len(cells) + 1)])
    places: dict[int, list[int]] = {}
    for cell in cells.values():
        owners = [int(i) for i in cell["AnswerType"].split(",")]
        test.assertLessEqual(len(owners), 2)
        test.assertEqual(cell["TopicID"], owners[0])
        test.assertNotIn(cell["MarkNum"], places)
        test.assertTrue(1 <= cell["MarkNum"] <= 49)
        places[cell["MarkNum"]] = owners
    letters: dict[int, str] = {}
    for qid in ids:
        word = answers[qid]
        own = sorted(place for place, owners in places.items() if qid in owners)
        test.assertEqual(len(own), len(word), word)
        step = own[1] - own[0]
        test.assertIn(step, (1, 7), word)
        test.assertEqual(own, list(range(own[0], own[0] + step * len(word), step)), word)
        if step == 1:
            test.assertEqual((own[0] - 1) // 7, (own[-1] - 1) // 7, f"{word} wraps a row")
        for place, ch in zip(own, word):
            test.assertEqual(letters.setdefault(place, ch), ch, f"{word} disagrees at {place}")
        test.assertTrue(any(len(places[place]) == 1 for place in own), f"{word} has no cell of its own")
        test.assertTrue(any(places[place][0] == qid for place in own), f"{word} is no cell's TopicID")
    for place, owners in places.items():
        row, column = divmod(place - 1, 7)
        for neighbour, apart in ((place + 1, column < 6), (place + 7, row < 6)):
            if apart and neighbour in places:
                test.assertTrue(set(owners) & set(places[neighbour]), f"words touch at {place}")
    reached, frontier = {ids[0]}, [ids[0]]
    while frontier:
        qid = frontier.pop()
        for owners in places.values():
            if qid in owners:
                for other in owners:
                    if other not in reached:
                        reached.add(other)
                        frontier.append(other)
    test.assertEqual(reached, set(ids), "the crossword is not connected")


class Layout(unittest.TestCase):
    def test_finds_a_layout_whenever_the_words_can_cross(self):
        cases = [
            (["孙悟空", "空气"], True),
            (["书包", "包子", "饺子"], False),  # every way of crossing them makes two words touch
            (["太阳", "月亮"], False),  # nothing shared
            (["中华人民共和国", "中秋节", "人民币", "三国演义", "节气", "起义"], True),
        ]
        for words, possible in cases:
            with self.subTest(words=words):
                placements = crossword.lay_out(words)
                self.assertEqual(placements is not None, possible)
                if placements:
                    crossword.check(words, placements)

    def test_check_refuses_what_the_board_cannot_play(self):
        cases = [
            (["天空", "空气"], [(0, 0, True), (0, 2, True)], "touch"),  # end to end on one row
            (["天空", "天地"], [(0, 0, True), (1, 0, True)], "touch"),  # side by side
            (["天空", "空气"], [(0, 6, True), (0, 7, False)], "off the"),
            (["天空", "地空"], [(0, 0, True), (0, 1, False)], "disagree"),
            (["天空", "地面"], [(0, 0, True), (3, 3, True)], "hang together"),
            (["天地", "天空", "地球"], [(0, 0, True), (0, 0, False), (0, 1, False)], "touch"),
        ]
        for words, placements, message in cases:
            with self.subTest(words=words, placements=placements):
                with self.assertRaises(ValueError) as caught:
                    crossword.check(words, placements)
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
