"""Reading the source tables under assets/questions/ into rows and blocks, with their file and line."""

from __future__ import annotations

import re
from dataclasses import dataclass, field
from pathlib import Path

from .text import Row, SourceError, check_row

BLOCK = re.compile(r"=\s*(\d+)\s*$")


@dataclass
class Header:
    line: int
    number: int
    name: str
    info: str


@dataclass
class Block:
    """A growth-road level or a competition puzzle: its number and its questions in order."""

    path: Path
    line: int
    number: int
    rows: list[Row] = field(default_factory=list)

    def fail(self, message: str) -> SourceError:
        return SourceError(self.path, self.line, message)


def lines_of(path: Path) -> list[tuple[int, str]]:
    try:
        text = path.read_bytes().decode("utf-8")
    except UnicodeDecodeError as error:
        line = path.read_bytes()[: error.start].count(b"\n") + 1
        raise SourceError(path, line, "the file is not UTF-8") from None
    text = text.removeprefix("\ufeff")
    return [(number, line.rstrip("\r")) for number, line in enumerate(text.split("\n"), start=1)]


def _header(path: Path, lines: list[tuple[int, str]], what: str) -> Header:
    if not lines or not lines[0][1].startswith("#"):
        raise SourceError(path, 1, f"the first line must be '# <{what}>\\t<name>\\t<description>'")
    number, text = lines[0]
    parts = text[1:].strip().split("\t")
    if len(parts) != 3 or not parts[0].strip().isdigit():
        raise SourceError(path, number, f"the first line must be '# <{what}>\\t<name>\\t<description>'")
    value, name, info = (part.strip() for part in parts)
    if not name or not info:
        raise SourceError(path, number, "the name and the description must not be empty")
    return Header(number, int(value), name, info)


def _row(path: Path, number: int, text: str, distractors_required: bool) -> Row:
    fields = text.split("\t")
    if len(fields) == 2 and not distractors_required:
        fields.append("")
    if len(fields) != 3:
        wanted = "clue, answer and distractors" if distractors_required else "clue, answer and optional distractors"
        raise SourceError(path, number, f"expected {wanted} separated by single tabs, found {len(fields)} fields")
    row = Row(path, number, fields[0], fields[1], fields[2])
    check_row(row, full_distractors=distractors_required)
    return row


def _content(lines: list[tuple[int, str]]):
    for number, text in lines:
        if text.strip() and not text.startswith("#"):
            yield number, text


def read_duel(path: Path) -> tuple[Header, list[Row]]:
    """A duel topic: a header line, then one question a line with its distractors in full."""
    lines = lines_of(path)
    header = _header(path, lines, "topic type")
    rows = [_row(path, number, text, True) for number, text in _content(lines[1:])]
    return header, rows


def read_rows(path: Path) -> list[Row]:
    """A plain list of questions with their distractors in full, such as the tutorial duel."""
    return [_row(path, number, text, True) for number, text in _content(lines_of(path))]


def read_blocks(path: Path, with_header: bool) -> tuple[Header | None, list[Block]]:
    """Levels or puzzles: '= N' opens block N (numbered 1, 2, 3 ...), each followed by its questions."""
    lines = lines_of(path)
    header = _header(path, lines, "school") if with_header else None
    blocks: list[Block] = []
    for number, text in _content(lines[1:] if with_header else lines):
        if text.startswith("="):
            match = BLOCK.fullmatch(text)
            if not match:
                raise SourceError(path, number, "a block line is '= <number>'")
            expected = len(blocks) + 1
            if int(match.group(1)) != expected:
                raise SourceError(path, number, f"block {match.group(1)} out of order; expected {expected}")
            blocks.append(Block(path, number, expected))
            continue
        if not blocks:
            raise SourceError(path, number, "a question before the first '= 1' line")
        blocks[-1].rows.append(_row(path, number, text, False))
    for block in blocks:
        if not block.rows:
            raise block.fail(f"block {block.number} has no questions")
    return header, blocks
