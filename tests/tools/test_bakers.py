"""The art and sound bakers: their file formats, their errors, and that they are deterministic and
incremental; and that the baked atlases and sounds are whole."""

import contextlib
import io
import json
import os
import plistlib
import random
import shutil
import struct
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zlib
from pathlib import Path

TOOLS = Path(__file__).resolve().parents[2] / "tools"
sys.path.insert(0, str(TOOLS))

import bake_art  # noqa: E402
import bake_particles  # noqa: E402
import bake_sound  # noqa: E402
from artlib import catalogue, png  # noqa: E402

TEMPLATE = """<!--params colour=action-->
<svg xmlns="http://www.w3.org/2000/svg" width="{{w}}" height="{{h}}">
  <rect x="{{w * 0.1 * i}}" y="2" width="{{w / 2}}" height="{{h - 4}}" rx="6" fill="{{top(colour)}}"/>
  {{ title(w / 2, h / 2, h * 0.4, 'white') }}
  {{ picture(w * 0.8, h / 2, h * 0.5) }}
</svg>
"""

CATALOGUE = """# a test catalogue
Test/button.png              | 120x48 | box | 确定 | ⭐ | colour=second
Test/plain.png               | 40x40  | box |      |    |
Test/anim.plist:spin_%d.png  | 64x32  | box |      |    | frames=3
Test/anim.plist:still.png    | 30x30  | box |      |    |
"""

SCORE = """# a test score
tempo 200
track a program=9 vel=100
  C6:0.5 E6 G6:1
"""


def run_quietly(main, *args):
    out, err = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
        code = main(["baker", *map(str, args)])
    return code, out.getvalue(), err.getvalue()


def snapshot(folder):
    """{relative path: (bytes, mtime)} of every file, the bakers' own state left out."""
    return {str(p.relative_to(folder)): (p.read_bytes(), p.stat().st_mtime_ns)
            for p in sorted(Path(folder).rglob("*")) if p.is_file() and ".bake-" not in str(p)}


def read_plist(path):
    """The atlas description as {frame: (x, y, w, h)} and the texture's name."""
    root = ET.parse(path).getroot().find("dict")
    items = list(root)
    top = {items[k].text: items[k + 1] for k in range(0, len(items), 2)}
    frames = {}
    entries = list(top["frames"])
    for k in range(0, len(entries), 2):
        fields = list(entries[k + 1])
        values = {fields[j].text: int(fields[j + 1].text) for j in range(0, len(fields), 2)}
        frames[entries[k].text] = (values["x"], values["y"], values["width"], values["height"])
    return top["texture"].text, frames


class PngTest(unittest.TestCase):
    def test_reads_every_row_filter_and_writes_what_it_reads(self):
        def reference(kind, row, prev):
            out = bytearray()
            for k, x in enumerate(row):
                a = row[k - 4] if k >= 4 else 0
                b, c = prev[k], (prev[k - 4] if k >= 4 else 0)
                p = a + b - c
                guess = [0, a, b, (a + b) // 2,
                         a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else
                         (b if abs(p - b) <= abs(p - c) else c)][kind]
                out.append((x - guess) & 255)
            return out

        rng = random.Random(5)
        width, height = 29, 15
        pixels = bytes(rng.randrange(256) for _ in range(width * height * 4))
        raw, prev = bytearray(), bytes(width * 4)
        for y in range(height):
            row = pixels[y * width * 4:(y + 1) * width * 4]
            raw.append(y % 5)
            raw += reference(y % 5, row, prev)
            prev = row

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))
        image = png.decode(data)
        self.assertEqual(image.pixels, pixels)
        again = png.encode(image)
        self.assertEqual(png.decode(again).pixels, pixels)
        self.assertEqual(png.size_of(again), (width, height))


class BackingTest(unittest.TestCase):
    def test_a_picture_on_one_colour_is_opaque_where_it_shows_at_its_opacity_and_keeps_its_edges(self):
        from artlib import backing
        # Body pixels at the stated opacity (235 of 255 for 0.92), an antialiased edge, a clear corner, and one
        # pixel already opaque.
        pixels = [(200, 40, 90, 235), (0, 255, 30, 235), (95, 134, 231, 118), (0, 0, 0, 0), (10, 20, 30, 255)]
        image = png.Image(len(pixels), 1, bytes(channel for pixel in pixels for channel in pixel))
        backing.settle(image, "#20306f", 0.92)
        under = (0x20, 0x30, 0x6f)
        settled = [tuple(image.pixels[4 * k:4 * k + 4]) for k in range(len(pixels))]
        for before, after in zip(pixels[:2], settled[:2]):
            blended = [before[3] / 255 * c + (1 - before[3] / 255) * u for c, u in zip(before[:3], under)]
            self.assertEqual(after[3], 255)
            for channel, wanted in zip(after[:3], blended):
                self.assertLessEqual(abs(channel - wanted), 1, f"{before} over {under} gave {after}")
        self.assertEqual(settled[2:], pixels[2:])


class CatalogueTest(unittest.TestCase):
    def test_a_bad_line_is_reported_with_its_file_and_line(self):
        cases = {
            "Test/a.png | 12 | box": "bad size",
            "Test/a.png | 0x5 | box": "bad size",
            "Test/a.png | 10x10 | nothere": "no template",
            "Test/a.png | 10x10": "want 3 to 6 columns",
            "Test/../a.png | 10x10 | box": "bad path",
            "Test/a.gif | 10x10 | box": "ends in .png",
            "Test/a.plist:f.png | 10x10 | box | | | frames=3": "needs %d",
            "Test/a.plist:f%d.png | 10x10 | box | | | frames=0": "frames must be",
            "Test/a.png | 10x10 | box | | | colour": "bad parameter",
            "Test/a.png | 10x10 | box\nTest/a.png | 10x10 | box": "already made",
        }
        for text, message in cases.items():
            with self.subTest(text=text), tempfile.TemporaryDirectory() as root:
                art = Path(root) / "assets" / "art"
                (art / "templates").mkdir(parents=True)
                (art / "templates" / "box.svg").write_text(TEMPLATE)
                (art / "feature.txt").write_text("# header\n\n" + text + "\n")
                with self.assertRaises(catalogue.CatalogueError) as caught:
                    catalogue.load(art)
                self.assertRegex(str(caught.exception), r"^assets/art/feature\.txt:[34]: ")
                self.assertIn(message, str(caught.exception))


def luminance(code):
    """The relative luminance of a colour code, as contrast ratios reckon it."""
    channels = [int(code.lstrip("#")[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    linear = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


class RealCatalogueTest(unittest.TestCase):
    def test_the_answer_scenes_banners_letter_in_gold_on_a_plate_dark_enough_to_read_it(self):
        from artlib import palette
        gold = luminance(palette.colour("gold"))
        banners = [row for row in catalogue.load(TOOLS.parent / "assets" / "art") if row.template == "play/banner"]
        self.assertGreaterEqual(len(banners), 4)
        for row in banners:
            plate = luminance(palette.colour(row.params.get("colour", "second")))
            with self.subTest(row.path):
                self.assertGreaterEqual((gold + 0.05) / (plate + 0.05), 1.8)


class ParticleTest(unittest.TestCase):
    EMITTER = "texture spark.png\nmaxParticles 40\nlife 0.5\nstartColor 1 0.5 0 1\nadditive true\n"

    def bake(self, root, emitter):
        assets = Path(root) / "assets"
        (assets / "art" / "templates").mkdir(parents=True, exist_ok=True)
        (assets / "art" / "templates" / "box.svg").write_text(TEMPLATE)
        (assets / "art" / "feature.txt").write_text("Test/spark.png | 16x16 | box\n")
        (assets / "particles" / "Test").mkdir(parents=True, exist_ok=True)
        (assets / "particles" / "Test" / "trail.txt").write_text(emitter)
        return bake_particles.bake(assets, Path(root) / "out")

    def test_an_emitter_becomes_the_property_list_that_the_engine_reads_once(self):
        with tempfile.TemporaryDirectory() as root:
            self.assertEqual(self.bake(root, self.EMITTER), ["Test/trail.plist"])
            with open(Path(root) / "out" / "Test" / "trail.plist", "rb") as file:
                self.assertEqual(plistlib.load(file), {
                    "texture": "spark.png", "maxParticles": 40, "life": 0.5,
                    "startColor": {"r": 1, "g": 0.5, "b": 0, "a": 1}, "additive": True})
            self.assertEqual(self.bake(root, self.EMITTER), [], "unchanged bytes are not written again")

    def test_a_bad_line_is_reported_with_its_file_and_line(self):
        cases = {
            "lifetime 2": "no emitter has a setting",
            "life": "one number",
            "life soon": "not a number",
            "startColor 1 1 1": "four numbers",
            "endColor 1 1 2 1": "from 0 to 1",
            "additive yes": "true or false",
            "positionType fixed": "free or relative",
            "texture other.png": "no art catalogue makes the texture Test/other.png",
            "life 1\nlife 2": "set twice",
        }
        for text, message in cases.items():
            with self.subTest(text=text), tempfile.TemporaryDirectory() as root:
                with self.assertRaises(bake_particles.BakeError) as caught:
                    self.bake(root, "# header\n" + text + "\n")
                self.assertRegex(str(caught.exception), r"trail\.txt:[23]: ")
                self.assertIn(message, str(caught.exception))


class TemplateTest(unittest.TestCase):
    def test_every_template_draws_with_its_own_defaults(self):
        # Features pick templates up later; a template that no catalogue uses yet must still draw.
        art = Path(__file__).resolve().parents[2] / "assets" / "art"
        from artlib import render
        with tempfile.TemporaryDirectory() as cache:
            for path in sorted([*art.glob("templates/*.svg"), *art.glob("effects/*.svg"), *art.glob("figures/*.svg")]):
                name = path.stem if path.parent.name == "templates" else f"{path.parent.name}/{path.stem}"
                with self.subTest(template=name):
                    row = catalogue.Row("t.txt", 1, "T/x.png", 160, 120, name, "确定", "⭐", {"frames": 3})
                    for frame in (1, 3):
                        data = render.render(row, art, cache, frame)
                        self.assertEqual(png.size_of(data), (160, 120))


    def test_expressions_take_tables_and_membership_and_nothing_that_runs_code(self):
        from artlib import template
        names = {"k": 2, "look": "kalep"}
        for text, value in {"('a', 'b', 'c')[k]": "c", "[1, 2][k - 1]": 2, "k in (1, 2)": True,
                            "look not in ('model', 'mum')": True, "3 + (look == 'kalep')": 4}.items():
            with self.subTest(text=text):
                self.assertEqual(template.evaluate(text, names), value)
        for text in ("''.join(('a',))", "__import__('os')", "[x for x in (1,)]", "{'a': 1}['a']"):
            with self.subTest(text=text), self.assertRaises(template.TemplateError):
                template.evaluate(text, names)


class BakerTest(unittest.TestCase):
    def setUp(self):
        self.root = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.root)
        art = self.root / "assets" / "art"
        (art / "templates").mkdir(parents=True)
        (art / "templates" / "box.svg").write_text(TEMPLATE)
        (art / "test.txt").write_text(CATALOGUE)
        (self.root / "assets" / "sound" / "Sfx").mkdir(parents=True)
        (self.root / "assets" / "sound" / "Sfx" / "ding.ogg.score").write_text(SCORE)
        (self.root / "assets" / "sound" / "Sfx" / "dong.mp3.score").write_text(SCORE.replace("C6", "A5"))
        self.source = self.root / "assets"

    def bake_all(self, out):
        for main in (bake_art.main, bake_sound.main):
            code, _, err = run_quietly(main, self.source, out)
            self.assertEqual(code, 0, err)

    def test_the_same_sources_give_the_same_bytes(self):
        first, second = self.root / "one" / "assets", self.root / "two" / "assets"
        self.bake_all(first)
        self.bake_all(second)
        a, b = snapshot(first), snapshot(second)
        self.assertEqual({k: v[0] for k, v in a.items()}, {k: v[0] for k, v in b.items()})
        self.assertIn("Test/anim.png", a)
        self.assertIn("Sfx/dong.mp3", a)
        self.assertTrue(a["Sfx/dong.mp3"][0].startswith(b"OggS"))

    def test_only_what_changed_is_baked_again(self):
        out = self.root / "out" / "assets"
        self.bake_all(out)
        before = snapshot(out)
        for main in (bake_art.main, bake_sound.main):
            code, printed, _ = run_quietly(main, self.source, out)
            self.assertEqual((code, printed), (0, ""))
        self.assertEqual(snapshot(out), before)

        catalogue_file = self.source / "art" / "test.txt"
        catalogue_file.write_text(CATALOGUE.replace("120x48 | box | 确定", "120x48 | box | 取消")
                                  .replace("Test/plain.png               | 40x40  | box |      |    |\n", ""))
        (self.source / "sound" / "Sfx" / "ding.ogg.score").write_text(SCORE.replace("G6:1", "B6:1"))
        self.bake_all(out)
        after = snapshot(out)
        changed = {k for k in before if k in after and after[k] != before[k]}
        self.assertEqual(changed, {"Test/button.png", "Sfx/ding.ogg"})
        self.assertNotIn("Test/plain.png", after)

    def test_atlas_frames_lie_inside_their_texture(self):
        out = self.root / "out" / "assets"
        self.bake_all(out)
        texture, frames = read_plist(out / "Test" / "anim.plist")
        self.assertEqual(texture, "anim.png")
        self.assertEqual(set(frames), {"spin_1.png", "spin_2.png", "spin_3.png", "still.png"})
        width, height = png.size_of((out / "Test" / texture).read_bytes())
        for name, (x, y, w, h) in frames.items():
            self.assertTrue(0 <= x and 0 <= y and x + w <= width and y + h <= height, name)
        self.assertEqual(frames["spin_2.png"][2:], (64, 32))
        # The frames differ (the template moves with the frame number) and hold what was drawn.
        image = png.decode((out / "Test" / texture).read_bytes())
        crops = []
        for name in ("spin_1.png", "spin_3.png"):
            x, y, w, h = frames[name]
            crops.append(b"".join(image.pixels[((y + r) * width + x) * 4:((y + r) * width + x + w) * 4]
                                  for r in range(h)))
        self.assertNotEqual(crops[0], crops[1])

    def test_a_bad_score_line_stops_the_bake_with_its_file_and_line(self):
        (self.source / "sound" / "Sfx" / "bad.ogg.score").write_text("tempo 120\ntrack a\n  C4:1 H9:1\n")
        code, _, err = run_quietly(bake_sound.main, self.source, self.root / "out" / "assets")
        self.assertEqual(code, 1)
        self.assertIn("assets/sound/Sfx/bad.ogg.score:3: bad pitch 'H9'", err)


# What the game asks for by name: the effect frames, and every sound file.
ANIMATIONS = {
    "effect1_": 10, "effect2_": 6, "effect4_": 13, "effect6_": 6, "effect7_": 10, "effect8_": 10,
    "effect12_": 7, "effect16_": 3, "effect17_": 10, "effect18_": 7, "effect19_": 10, "effect20_": 8,
    "effect21_": 5, "effect23_": 11, "effect24_": 8, "effect25_": 13, "effect26_": 6, "effect27_": 9,
    "effect29_": 13, "chosedEffect_": 6, "VIPwenzi": 9, "VIPmenui": 10, "goldVIP": 7, "c_": 5,
}
SINGLE_FRAMES = {"effect3_1.png", "effect5_1.png", "effect22_1.png"}
SOUNDS = [
    "E_Button", "E_Rotation", "E_Cancel", "E_Selected", "E_Belko1", "E_Belko2", "E_Belko3", "E_Shake",
    "E_ShakeGift", "E_OpenGift", "E_PVE_Win", "E_PVE_Fail", "E_PVP_Fail", "E_PVP_Win", "E_PVP_Dogfall",
    "E_PVP_HisTurn", "E_Kalep", "E_Delvo", "E_GameStar", "E_TurnCube", "E_PVE_Star", "E_AnswerError",
    "E_OpenDoor", "E_PVP_XQuestion", "E_SlipQuestion", "E_GameStart", "E_DoubleRight", "E_AllRight",
    "E_Ansor1", "E_Ansor2", "E_OpenQuestion", "E_Warning", "E_IsMatching", "E_59scoreshow",
    "E_99scoreshow", "E_clock", "E_LookOtherChild", "E_motherheavySay", "E_twoPengPeng", "E_fireMother",
    "E_shennight", "ogg/zan", "ogg/bangbangda", "ogg/yes", "ogg/Bingo", "ogg/know",
]
TUNES = ["B_Outside", "B_Game", "B_Newhand"]


@unittest.skipUnless(os.environ.get("MIRVO_ASSETS_DIR"), "needs the baked assets (MIRVO_ASSETS_DIR)")
class BakedAssetsTest(unittest.TestCase):
    def setUp(self):
        self.out = Path(os.environ["MIRVO_ASSETS_DIR"])

    def test_the_effect_atlases_hold_every_frame_inside_their_textures(self):
        names = set()
        for k in range(1, 5):
            plist = self.out / "Effect" / f"compress{k}.plist"
            texture, frames = read_plist(plist)
            width, height = png.size_of((plist.parent / texture).read_bytes())
            boxes = sorted(frames.items(), key=lambda item: item[1])
            for name, (x, y, w, h) in boxes:
                self.assertTrue(0 <= x and 0 <= y and x + w <= width and y + h <= height, f"{plist}: {name}")
            for i, (a, (ax, ay, aw, ah)) in enumerate(boxes):
                for b, (bx, by, bw, bh) in boxes[i + 1:]:
                    overlap = ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah
                    self.assertFalse(overlap, f"{plist}: {a} and {b} overlap")
            self.assertFalse(names & set(frames), "a frame is in two atlases")
            names |= set(frames)
        wanted = {f"{prefix}{i}.png" for prefix, count in ANIMATIONS.items() for i in range(1, count + 1)}
        self.assertEqual((wanted | SINGLE_FRAMES) - names, set())

    def test_every_sound_is_there_and_effects_and_tunes_are_level_matched(self):
        levels = json.loads((self.out / ".bake-sound" / "levels.json").read_text())
        for name in SOUNDS + TUNES:
            path = f"Music/{name}.ogg"
            with self.subTest(sound=path):
                self.assertTrue((self.out / path).read_bytes().startswith(b"OggS"))
                level = levels[path]
                self.assertLessEqual(level["peak"], -0.9)
                if name in TUNES:
                    self.assertTrue(level["loop"])
                    self.assertGreater(level["seconds"], 20)
                    self.assertGreaterEqual(level["loudness"], -23)
                else:
                    self.assertGreaterEqual(level["loudness"], -22)
                    self.assertLessEqual(level["loudness"], -15)


if __name__ == "__main__":
    unittest.main()
