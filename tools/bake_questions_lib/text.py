"""Rules for the texts of a question, shared by every kind of source."""

from __future__ import annotations

from dataclasses import dataclass
from pathlib import Path

MAX_ANSWER = 7  # the one-answer board and the crossword both hold seven cells a line
MAX_CLUE = 45  # the question plate shows three lines of fifteen characters
CANDIDATES = 16  # the candidate panel: two rows of eight
MAX_DISTRACTORS = 20


class SourceError(Exception):
    """A row or file that breaks a rule; the message names the file and the line."""

    def __init__(self, path: Path, line: int, message: str):
        super().__init__(f"{path}:{line}: {message}")
        self.path = path
        self.line = line


@dataclass
class Row:
    """One question as written in a source file."""

    path: Path
    line: int
    clue: str
    answer: str
    distractors: str  # as written; may be empty where the format allows it

    def fail(self, message: str) -> SourceError:
        return SourceError(self.path, self.line, message)


def is_cell_character(ch: str) -> bool:
    """The game cuts texts into one-byte (ASCII) and three-byte characters; nothing else fits a cell."""
    size = len(ch.encode("utf-8", "surrogatepass"))
    if size == 1:
        return ch.isprintable() and not ch.isspace()
    return size == 3 and not (0xD800 <= ord(ch) <= 0xDFFF) and ch.isprintable() and not ch.isspace()


def check_answer(row: Row) -> None:
    answer = row.answer
    if not answer:
        raise row.fail("the answer is empty")
    if len(answer) > MAX_ANSWER:
        raise row.fail(f"the answer {answer!r} has {len(answer)} characters; at most {MAX_ANSWER} fit")
    for ch in answer:
        if not is_cell_character(ch):
            raise row.fail(f"the answer {answer!r} holds {ch!r}, which is neither ASCII nor three bytes in UTF-8")


def check_clue(row: Row) -> None:
    clue = row.clue
    if not clue.strip():
        raise row.fail("the clue is empty")
    if clue != clue.strip():
        raise row.fail("the clue starts or ends with white space")
    if len(clue) > MAX_CLUE:
        raise row.fail(f"the clue has {len(clue)} characters; the plate shows at most {MAX_CLUE}")
    for ch in clue:
        if not ch.isprintable():
            raise row.fail(f"the clue holds the control character {ch!r}")
    if row.answer and row.answer in clue:
        raise row.fail(f"the clue contains its answer {row.answer!r}")
    held = [ch for ch in row.answer if ch in clue]
    if 2 * len(held) > len(row.answer):
        raise row.fail(
            f"the clue holds {''.join(held)!r}, more than half of the characters of its answer {row.answer!r}"
        )


def check_distractor_characters(row: Row) -> None:
    for ch in row.distractors:
        if not is_cell_character(ch):
            raise row.fail(f"the distractors hold {ch!r}, which is neither ASCII nor three bytes in UTF-8")
    if len(row.distractors) > MAX_DISTRACTORS:
        raise row.fail(f"{len(row.distractors)} distractors; at most {MAX_DISTRACTORS}")


def check_full_distractors(row: Row) -> None:
    """For rows whose distractors are written out in full: enough to fill the panel beside the answer."""
    check_distractor_characters(row)
    need = CANDIDATES - len(row.answer)
    if len(row.distractors) < need:
        raise row.fail(
            f"{len(row.distractors)} distractors; an answer of {len(row.answer)} characters needs at least {need}"
        )


def check_row(row: Row, full_distractors: bool) -> None:
    check_answer(row)
    check_clue(row)
    if full_distractors:
        check_full_distractors(row)
    else:
        check_distractor_characters(row)
