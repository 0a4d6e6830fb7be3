"""The story baker: the stories it bakes from the real source, the faults it stops at, and that it writes only
what changed."""

import plistlib
import sys
import tempfile
import unittest
from pathlib import Path

TOOLS = Path(__file__).resolve().parents[2] / "tools"
ASSETS = Path(__file__).resolve().parents[2] / "assets"
sys.path.insert(0, str(TOOLS))

import bake_stories  # noqa: E402
from bakelib import BakeError  # noqa: E402

ALL_STORIES = "".join(f"== {story}\nmum: 第{story}个故事。\n" for story in range(1, 18))


class StoryBakerTest(unittest.TestCase):
    def bake_text(self, text):
        with tempfile.TemporaryDirectory() as folder:
            source = Path(folder) / "in"
            (source / "stories").mkdir(parents=True)
            (source / bake_stories.SOURCE).write_text(text, encoding="utf-8")
            bake_stories.bake(source, Path(folder) / "out")
            return plistlib.loads((Path(folder) / "out" / bake_stories.OUTPUT).read_bytes())

    def test_the_real_stories_cover_every_id_with_known_speakers(self):
        with tempfile.TemporaryDirectory() as out:
            self.assertEqual(bake_stories.bake(ASSETS, Path(out)), [bake_stories.OUTPUT])
            self.assertEqual(bake_stories.bake(ASSETS, Path(out)), [], "nothing changed, nothing written")
            stories = plistlib.loads((Path(out) / bake_stories.OUTPUT).read_bytes())
        self.assertEqual(sorted(stories, key=int), [str(story) for story in range(1, 18)])
        for story, lines in stories.items():
            self.assertEqual(sorted(lines, key=int), [str(n) for n in range(1, len(lines) + 1)], story)
            for line in lines.values():
                self.assertIn(line["type"], (1, 2, 3))
                self.assertTrue(0 < len(line["word"]) <= bake_stories.MAX_LINE_CHARACTERS)

    def test_the_results_story_names_what_the_result_page_shows(self):
        # The page shows the player's own score and wisdom, each with its bonus; the opponent only by name.
        with tempfile.TemporaryDirectory() as out:
            bake_stories.bake(ASSETS, Path(out))
            stories = plistlib.loads((Path(out) / bake_stories.OUTPUT).read_bytes())
        told = "".join(line["word"] for line in stories["7"].values())
        self.assertIn("得分", told)
        self.assertIn("智慧值", told)
        self.assertNotIn("双方", told)

    def test_lines_keep_their_order_and_speakers(self):
        stories = self.bake_text(ALL_STORIES.replace("== 1\nmum: 第1个故事。\n",
                                                     "== 1 two lines\nme: 我先说。\nrival: 我后说。\n"))
        self.assertEqual(stories["1"], {"1": {"word": "我先说。", "type": 1}, "2": {"word": "我后说。", "type": 2}})

    def test_a_faulty_source_is_refused_with_its_line(self):
        cases = {
            "unknown speaker": (ALL_STORIES.replace("== 3\nmum:", "== 3\ndad:"), ":6: speaker 'dad'"),
            "missing story": (ALL_STORIES.replace("== 17\nmum: 第17个故事。\n", ""), "lacks the stories 17"),
            "story told twice": (ALL_STORIES + "== 2\nmum: 又一遍。\n", ":35: story 2 is told twice"),
            "story without lines": (ALL_STORIES.replace("mum: 第5个故事。\n", ""), ":9: story 5 has no lines"),
            "id no screen opens": (ALL_STORIES + "== 18\nmum: 多余。\n", ":35: story 18 is not one"),
            "line too long": (ALL_STORIES.replace("第4个故事。", "长" * 49), ":8: has 49 characters"),
            "line before any story": ("mum: 太早了。\n" + ALL_STORIES, ":1: comes before the first story"),
            "neither header nor line": (ALL_STORIES.replace("mum: 第9个故事。", "第9个故事。"), ":18: is neither"),
        }
        for name, (text, message) in cases.items():
            with self.subTest(name), self.assertRaises(BakeError) as raised:
                self.bake_text(text)
            self.assertIn(message, str(raised.exception), name)


if __name__ == "__main__":
    unittest.main()
