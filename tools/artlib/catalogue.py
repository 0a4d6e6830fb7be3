"""Catalogues: one text file per feature, one picture a line.

    path | size | template | caption | icon | parameters

path       where the picture goes under the baked assets ("PublicUI/pulic_btn1.png"); a frame of an atlas is
           "ATLAS.plist:FRAME" ("Effect/compress1.plist:effect1_%d.png"), where %d numbers the frames
size       WIDTHxHEIGHT in design points, which are pixels
template   a bare name is templates/NAME.svg; a name with a slash is that SVG file under the art folder
caption    text drawn by the template (may be empty)
icon       an emoji drawn by the template (may be empty)
parameters key=value words handed to the template; frames=N makes an animation of N frames
"""

import re
from dataclasses import dataclass, field
from pathlib import Path

from .template import TemplateError, parse_params


class CatalogueError(Exception):
    """A bad line: the message starts with the catalogue file and the line number."""


@dataclass
class Row:
    file: str
    line: int
    path: str
    width: int
    height: int
    template: str
    caption: str
    icon: str
    params: dict = field(default_factory=dict)

    @property
    def where(self):
        return f"{self.file}:{self.line}"

    @property
    def atlas(self):
        """The atlas's plist path, or None for a picture of its own."""
        return self.path.split(":", 1)[0] if ":" in self.path else None

    @property
    def frame_count(self):
        return int(self.params.get("frames", 1))

    def frame_names(self):
        name = self.path.split(":", 1)[1] if ":" in self.path else self.path
        if "%d" in name:
            return [name.replace("%d", str(i)) for i in range(1, self.frame_count + 1)]
        return [name]


_PATH = re.compile(r"[A-Za-z0-9_./%-]+")
_SIZE = re.compile(r"(\d+)x(\d+)")


def template_path(art_dir, name):
    return Path(art_dir) / (name + ".svg" if "/" in name else f"templates/{name}.svg")


def parse(art_dir, catalogue):
    """The rows of one catalogue file; raises CatalogueError naming the file and line of the first bad row."""
    art_dir = Path(art_dir)
    root = art_dir.parent.parent
    shown = catalogue.relative_to(root) if catalogue.is_relative_to(root) else catalogue
    rows = []
    for number, text in enumerate(catalogue.read_text(encoding="utf-8").splitlines(), 1):
        if not text.strip() or text.lstrip().startswith("#"):
            continue

        def fail(message):
            raise CatalogueError(f"{shown}:{number}: {message}")

        cells = [cell.strip() for cell in text.split("|")]
        if len(cells) < 3 or len(cells) > 6:
            fail(f"want 3 to 6 columns separated by '|' (path | size | template | caption | icon | parameters), got {len(cells)}")
        cells += [""] * (6 - len(cells))
        path, size, template, caption, icon, params_text = cells
        picture = path.split(":", 1)[-1]
        if not _PATH.fullmatch(path.replace(":", "/", 1)) or ".." in path or path.startswith("/"):
            fail(f"bad path {path!r}")
        if ":" in path and not path.split(":", 1)[0].endswith(".plist"):
            fail(f"an atlas frame is ATLAS.plist:FRAME, not {path!r}")
        if not picture.endswith(".png"):
            fail(f"a picture's name ends in .png: {path!r}")
        match = _SIZE.fullmatch(size)
        if not match or not (0 < int(match.group(1)) <= 4096 and 0 < int(match.group(2)) <= 4096):
            fail(f"bad size {size!r} (want WIDTHxHEIGHT, each 1 to 4096)")
        if not re.fullmatch(r"[A-Za-z0-9_/-]+", template) or ".." in template:
            fail(f"bad template name {template!r}")
        if not template_path(art_dir, template).is_file():
            fail(f"no template {template!r} (looked for {template_path(art_dir, template).relative_to(art_dir)})")
        try:
            params = parse_params(params_text)
        except TemplateError as error:
            fail(str(error))
        frames = params.get("frames", 1)
        if not isinstance(frames, int) or frames < 1:
            fail(f"frames must be a whole number from 1, not {frames!r}")
        if frames > 1 and "%d" not in picture:
            fail("an animation's frame name needs %d for the frame number")
        if "%d" in picture and ":" not in path:
            fail("only atlas frames are numbered with %d")
        rows.append(Row(str(shown), number, path, int(match.group(1)), int(match.group(2)), template, caption,
                        icon, params))
    return rows


def load(art_dir):
    """Every row of every catalogue (*.txt directly under the art folder), checked for clashing names."""
    rows, seen = [], {}
    for catalogue in sorted(Path(art_dir).glob("*.txt")):
        for row in parse(art_dir, catalogue):
            keys = ([f"{row.atlas}:{name}" for name in row.frame_names()] if row.atlas else [row.path])
            for key in keys:
                if key in seen:
                    raise CatalogueError(f"{row.where}: {key} is already made at {seen[key]}")
                seen[key] = row.where
            rows.append(row)
    atlases = {row.atlas[:-len(".plist")] + ".png" for row in rows if row.atlas}
    for row in rows:
        if not row.atlas and row.path in atlases:
            raise CatalogueError(f"{row.where}: {row.path} is an atlas's texture")
    return rows
