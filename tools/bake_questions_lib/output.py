"""The baked files: XML question banks, property lists, and writing only what changed."""

from __future__ import annotations

import plistlib
from pathlib import Path
from xml.sax.saxutils import escape

from bakelib import write_atomically, write_if_changed

MANIFEST = ".bake_questions.files"


def xml_bank(rows: list[dict[str, str]]) -> bytes:
    """A question bank: one Line element a row, one child element a column, in the order given."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<Bank>"]
    for row in rows:
        out.append("  <Line>")
        for column, value in row.items():
            out.append(f"    <{column}>{escape(value)}</{column}>")
        out.append("  </Line>")
    out.append("</Bank>")
    return ("\n".join(out) + "\n").encode("utf-8")


def plist(value) -> bytes:
    return plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=True)


class Output:
    """Collects the baked files, then writes those whose bytes changed and removes those no longer made."""

    def __init__(self, root: Path):
        self.root = root
        self.files: dict[str, bytes] = {}

    def add(self, relative: str, data: bytes) -> None:
        if relative in self.files:
            raise RuntimeError(f"{relative} is baked twice")
        self.files[relative] = data

    def commit(self) -> list[str]:
        """Returns the paths written or removed."""
        changed = []
        for relative, data in sorted(self.files.items()):
            if write_if_changed(self.root / relative, data):
                changed.append(relative)
        manifest = self.root / MANIFEST
        try:
            before = manifest.read_text(encoding="utf-8").split("\n")
        except OSError:
            before = []
        for relative in before:
            if relative and relative not in self.files and ".." not in Path(relative).parts:
                try:
                    (self.root / relative).unlink()
                    changed.append(relative)
                except FileNotFoundError:
                    pass
        listing = "\n".join(sorted(self.files)) + "\n"
        if before != listing.split("\n"):
            write_atomically(manifest, listing.encode("utf-8"))
        return changed
