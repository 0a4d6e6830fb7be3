"""Other ways of writing an answer: the synonyms of the forms table and numbers written in digits or in
characters. A distractor that holds a character of one of them could spell a second right answer."""

from __future__ import annotations

import re
from pathlib import Path

from .sources import lines_of
from .text import Row, SourceError

DIGITS = "零一二三四五六七八九"
UNITS = {"十": 10, "百": 100, "千": 1000}
NUMERALS = DIGITS + "〇两十百千万亿"
DIGIT_RUN = re.compile(r"[0-9]+")
NUMERAL_RUN = re.compile(f"[{NUMERALS}]+")
MOST = 10**12  # beyond this a number is not read aloud; only its digits one by one


def _below_ten_thousand(n: int) -> str:
    out, gap = "", False
    for unit, name in ((1000, "千"), (100, "百"), (10, "十"), (1, "")):
        digit = n // unit % 10
        if digit:
            if gap and out:
                out += "零"
            out += DIGITS[digit] + name
            gap = False
        else:
            gap = True
    return out


def spoken(n: int) -> str:
    """The number as it is read: 11 is 十一, 2008 is 二千零八, 110 is 一百一十."""
    if n == 0:
        return "零"
    parts, rest = [], n
    for name in ("", "万", "亿"):
        parts.append((rest % 10_000, name))
        rest //= 10_000
    out, gap = "", False
    for value, name in reversed(parts):
        if value:
            if out and (gap or value < 1000):
                out += "零"
            out += _below_ten_thousand(value) + name
            gap = False
        elif out:
            gap = True
    return "十" + out.removeprefix("一十") if 10 <= n < 20 else out


def written_value(text: str) -> int | None:
    """The value of a run of numeral characters, read as a number or digit by digit; None if it is neither."""
    if all(ch in DIGITS + "〇" for ch in text) and len(text) > 1:
        return int("".join(str(DIGITS.index(ch) if ch != "〇" else 0) for ch in text))
    total, section, digit = 0, 0, None
    for ch in text:
        if ch in "零〇":  # a gap between units: 一万零五
            continue
        if ch in DIGITS or ch == "两":
            if digit is not None:
                return None
            digit = 2 if ch == "两" else DIGITS.index(ch)
        elif ch in UNITS:
            section += (1 if digit is None else digit) * UNITS[ch]
            digit = None
        else:  # 万 or 亿
            section += digit or 0
            if section == 0:
                section = 1
            total = (total + section) * (10_000 if ch == "万" else 100_000_000)
            section, digit = 0, None
    return total + section + (digit or 0)


def number_forms(answer: str) -> set[str]:
    """The answer with its numbers written the other way: digits as characters, characters as digits."""
    forms = set()
    for run in DIGIT_RUN.finditer(answer):
        value = int(run.group())
        one_by_one = "".join(DIGITS[int(d)] for d in run.group())
        spellings = {one_by_one, one_by_one.replace("零", "〇")}
        if value < MOST:
            spellings |= {spoken(value), spoken(value).replace("二千", "两千").replace("二万", "两万")}
        for spelling in spellings:
            forms.add(answer[: run.start()] + spelling + answer[run.end() :])
    for run in NUMERAL_RUN.finditer(answer):
        value = written_value(run.group())
        if value is not None:
            forms.add(answer[: run.start()] + str(value) + answer[run.end() :])
    forms.discard(answer)
    return forms


class Forms:
    """The forms table: one group of words that name the same thing a line, separated by tabs."""

    def __init__(self, groups: list[tuple[Path, int, list[str]]]):
        self.groups: dict[str, set[str]] = {}
        for _, _, words in groups:
            for word in words:
                self.groups.setdefault(word, set()).update(w for w in words if w != word)

    @classmethod
    def read(cls, path: Path) -> Forms:
        if not path.is_file():
            return cls([])
        groups = []
        for number, text in lines_of(path):
            if not text.strip() or text.startswith("#"):
                continue
            words = [word.strip() for word in text.split("\t")]
            if len(words) < 2 or not all(words) or len(set(words)) != len(words):
                raise SourceError(path, number, "a line of the forms table names two different words or more")
            groups.append((path, number, words))
        return cls(groups)

    def of(self, answer: str) -> set[str]:
        """Every other way of writing the answer."""
        return self.groups.get(answer, set()) | number_forms(answer)

    def forbidden(self, answer: str) -> set[str]:
        """The characters that the answer's other forms hold and the answer does not."""
        return {ch for form in self.of(answer) for ch in form if ch not in answer}

    def check_distractors(self, row: Row) -> None:
        def held(form: str) -> int:
            return sum(1 for ch in set(form) if ch in row.distractors and ch not in row.answer)

        spelled = [form for form in self.of(row.answer) if held(form)]
        spelled.sort(key=lambda form: (-held(form), len(form), form))
        if spelled:
            held = "".join(sorted({ch for ch in row.distractors if ch in self.forbidden(row.answer)}))
            raise row.fail(
                f"the distractors hold {held!r} of {spelled[0]!r}, another way of writing the answer {row.answer!r}"
            )

    def check_board(self, rows: list[Row]) -> None:
        """Two answers of one board name two things: neither holds the other, nor is another form of it."""
        for later, row in enumerate(rows):
            for other in rows[:later]:
                if other.answer in row.answer or row.answer in other.answer:
                    longer, shorter = sorted((row.answer, other.answer), key=len, reverse=True)
                    raise row.fail(f"the answer {longer!r} holds {shorter!r}, another answer of its board")
                if other.answer in self.of(row.answer):
                    raise row.fail(f"the answers {other.answer!r} and {row.answer!r} of one board name one thing")
