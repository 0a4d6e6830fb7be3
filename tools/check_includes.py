#!/usr/bin/env python3
"""Verifies that every folder of src/ includes only what lies below it."""

import re
import sys
from pathlib import Path

SOURCES = Path(__file__).resolve().parent.parent / "src"

# From the bottom up: a layer may include itself and those before it.
LAYERS = ["wire", "tables", "engine", "game/model", "game/net", "game/kit", "game/session", "game/board",
          "game/screens", "game/app", "host"]
SERVER_MAY_INCLUDE = ("wire", "tables", "server")
SCREENS_FOR_ALL = ("popups", "guide")
SDL_FOLDERS = ("engine/sdl/", "host/desktop/")

INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)')


def layer_of(path):
    return next((layer for layer in LAYERS + ["server"] if path.startswith(layer + "/")), None)


def objection(source, bracket, included):
    """Says why `source` may not include `included`, or gives None."""
    if bracket == "<":
        if included.startswith("SDL") and not source.startswith(SDL_FOLDERS):
            return "SDL stays in " + " and ".join(SDL_FOLDERS)
        return None
    if included.startswith("proto/"):
        return None
    own, other = layer_of(source), layer_of(included)
    if own is None or other is None:
        return "includes are spelt from src/, and every file belongs to a layer"
    if own == "server":
        return None if other in SERVER_MAY_INCLUDE else "the server shares only wire/ and tables/ with the game"
    if other == "server":
        return None if own == "host" else "only a host may start the server"
    if LAYERS.index(other) > LAYERS.index(own):
        return f"{own}/ lies below {other}/; go through a seam"
    if own == other == "game/screens" and included.split("/")[2] not in (source.split("/")[2], *SCREENS_FOR_ALL):
        return "another feature's screen is opened through Routes"
    return None


def main():
    faults = []
    for file in sorted(path for path in SOURCES.rglob("*") if path.suffix in (".h", ".cpp")):
        source = file.relative_to(SOURCES).as_posix()
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and (reason := objection(source, *match.groups())):
                faults.append(f"src/{source}:{number}: {match[2]}: {reason}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
