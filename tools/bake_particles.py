#!/usr/bin/env python3
"""Bakes the particle emitters of assets/particles/ into the property lists that the game's particle systems read.

    python3 tools/bake_particles.py SOURCE_ASSETS_DIR OUT_ASSETS_DIR

A source is assets/particles/PATH.txt and becomes PATH.plist under the output: one setting a line, its name and
then its value, separated by blanks; lines that begin with "#" and empty lines are comments. A value is a number,
"true" or "false", four numbers for a colour (red, green, blue, alpha, each from 0 to 1), or a word. A line that
breaks a rule stops the bake with its file and line. A file whose bytes would not change is not written again.
The "texture" lies beside the property list and must be a picture that an art catalogue makes: a missing one
would draw every particle as the placeholder's chequered square.
"""

import plistlib
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from artlib import catalogue  # noqa: E402
from bakelib import BakeError, run, write_if_changed  # noqa: E402

NUMBERS = {
    "maxParticles", "duration", "emissionRate", "life", "lifeVariance", "angle", "angleVariance", "speed",
    "speedVariance", "gravityX", "gravityY", "radialAcceleration", "radialAccelerationVariance",
    "tangentialAcceleration", "tangentialAccelerationVariance", "positionVarianceX", "positionVarianceY",
    "startSize", "startSizeVariance", "endSize", "endSizeVariance", "startSpin", "startSpinVariance", "endSpin",
    "endSpinVariance",
}
COLOURS = {"startColor", "endColor", "startColorVariance", "endColorVariance"}
FLAGS = {"additive"}
WORDS = {"texture", "positionType"}
POSITION_TYPES = {"free", "relative"}


def number(path, line, text):
    try:
        return float(text) if any(c in text for c in ".eE") else int(text)
    except ValueError:
        raise BakeError(path, line, f"{text!r} is not a number") from None


def read_emitter(path, pictures=None, plist_name=""):
    """The settings of one emitter. With `pictures`, the paths of the baked pictures, its texture must be one of
    them; `plist_name` is the path of its property list."""
    settings = {}
    for line, raw in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        if not raw.strip() or raw.startswith("#"):
            continue
        name, *values = raw.split()
        if name in settings:
            raise BakeError(path, line, f"{name} is set twice")
        if name in NUMBERS:
            if len(values) != 1:
                raise BakeError(path, line, f"{name} takes one number")
            settings[name] = number(path, line, values[0])
        elif name in COLOURS:
            if len(values) != 4:
                raise BakeError(path, line, f"{name} takes four numbers: red, green, blue, alpha")
            parts = [float(number(path, line, value)) for value in values]
            if not all(0 <= part <= 1 for part in parts):
                raise BakeError(path, line, f"{name}'s numbers lie from 0 to 1")
            settings[name] = dict(zip("rgba", parts))
        elif name in FLAGS:
            if values not in (["true"], ["false"]):
                raise BakeError(path, line, f"{name} is true or false")
            settings[name] = values == ["true"]
        elif name in WORDS:
            if len(values) != 1:
                raise BakeError(path, line, f"{name} takes one word")
            if name == "positionType" and values[0] not in POSITION_TYPES:
                raise BakeError(path, line, "positionType is free or relative")
            if name == "texture" and pictures is not None:
                picture = (Path(plist_name).parent / values[0]).as_posix()
                if picture not in pictures:
                    raise BakeError(path, line, f"no art catalogue makes the texture {picture}")
            settings[name] = values[0]
        else:
            raise BakeError(path, line, f"no emitter has a setting {name!r}")
    return settings


def bake(source_dir, out_dir):
    sources = source_dir / "particles"
    emitters = sorted(sources.rglob("*.txt"))
    pictures = {row.path for row in catalogue.load(source_dir / "art") if not row.atlas} if emitters else set()
    written = []
    for path in emitters:
        name = path.relative_to(sources).with_suffix(".plist")
        data = plistlib.dumps(read_emitter(path, pictures, name.as_posix()), fmt=plistlib.FMT_XML, sort_keys=True)
        if write_if_changed(out_dir / name, data):
            written.append(name.as_posix())
    return written


if __name__ == "__main__":
    sys.exit(run(bake, sys.argv[1:], (BakeError, catalogue.CatalogueError, OSError, UnicodeDecodeError)))
