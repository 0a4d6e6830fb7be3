#!/usr/bin/env python3
"""Bakes the question sources under SOURCE_ASSETS_DIR/questions/ into the files the game and the server read.

    python3 tools/bake_questions.py SOURCE_ASSETS_DIR OUT_ASSETS_DIR

The baker is deterministic and writes only the files whose bytes changed (and removes the files it made
before and makes no longer), so it runs at every build. A row that breaks a rule stops it with
"FILE:LINE: what is wrong" and exit status 1.

Sources (plain UTF-8 text; '#' starts a comment line, empty lines are skipped, fields are separated by
one TAB):

  duel/<type>.tsv     a duel topic. Line 1: "# <type>\t<name>\t<description of at most 20 characters>";
                      then one question a line: "clue\tanswer\tdistractors". Rows are numbered in file order
                      into the ids <type><001><serial>, e.g. the third row of 14.tsv is 140010003.
  tutorial.tsv        the new player's first duel: exactly three rows "clue\tanswer\tdistractors", the ids
                      970010001 to 970010003. Answers of two characters or more, no character twice in an
                      answer, and distractors that share no character with their answer.
  road/<school>.tsv   a school of the growth road (1 to 10). Line 1: "# <school>\t<name>\t<theme>"; then
                      its levels in order, each opened by a line "= <level>" (1, 2, 3 ...) and followed by
                      its one to four questions, "clue\tanswer" or "clue\tanswer\tdistractors". A level of
                      one question is played on the one-answer board; a level of several becomes a
                      crossword whose layout the baker finds, so the answers of such a level must be able
                      to cross on shared characters. The questions of the whole road are numbered in
                      order of school, level and row from 980010001.
  competition.tsv     the competition's puzzles, each opened by "= <puzzle>" and followed by its questions
                      as in a level (two or more, all laid out as one crossword); numbered from 990010001.

  forms.tsv           words that name one thing, one group a line separated by tabs (钻石, 金刚石).

Rules for every question: the clue has at most 45 characters (three lines of fifteen on the question
plate), does not contain its answer and holds no more than half of its answer's characters; the answer has
1 to 7 characters, each ASCII or three bytes in
UTF-8, with no spaces. Written distractors follow the same character rule, at most 20. The panel deals
sixteen candidates from the answer and its distractors, so where the distractors are written in full they
number at least 16 minus the answer's length; where they are optional (levels, puzzles) the baker tops
them up to that number with characters of the other answers (then of the written distractors) of the same
file, chosen by a fixed hash, so that they come from the same theme. No distractor, written or dealt, holds
a character that another form of its answer holds and the answer does not: a word of its group in
forms.tsv, or its numbers written the other way (11 and 十一), so that the panel spells no second right
answer. On a board of several words no clue holds another word's answer, no answer holds another and no
two answers are forms of one word. No two questions of one topic, of the road or of the competition share a
clue or an answer; an answer belongs to one duel topic only, and the road, the duels and the competition
share none. Nor do two questions anywhere in the duels, the road and the competition ask one fact both ways
round: no clue holds the answer (of two characters or more) of a question whose clue holds its own answer, as
"被称为诗仙的唐代诗人" (李白) beside "李白的称号" (诗仙).

Crosswords are 7 x 7 and connected; words have two cells or more, run rightwards or downwards, cross on the
same character, touch only where they cross, and each keeps a cell of its own. The first level of the
road is pinned: its first answer must have five characters and lies across row 4, columns 2 to 6, where
the tutorial's swipe hint points. Each crossing cell names both of its words, first the one earlier in the
level; a cell's TopicID, whose deal the board uses for it, is the first of its words.

Stars: a level of n questions scores 300 for each right answer and 10 for each second left on its 80-second
clock once the board is solved, at best 300 n + 800. One star asks only for the board to be solved; two,
three and four ask for the seconds left in STAR_SECONDS.

Baked files (under OUT_ASSETS_DIR):
  data/data_<bank>.xml                             question banks (duel topics, 97, 98, 99 and 999)
  data/topicCategories<bank>/SmallGroups1.plist    the duel banks and 97 as property lists, by "id_<id>"
  Game/topicname.plist                             the duel topics in order of type
  gamedata/pvetimu.plist                           school -> level -> question_id_<n> -> question id
  gamedata/topicCategories98/Leveldata98.plist     layouts of the road's crosswords
  gamedata/topicCategories99/Leveldata99.plist     layouts of the competition's puzzles
  gamedata/pvepingfen.plist                        star thresholds by a level's question count
"""

from __future__ import annotations

import hashlib
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # the build runs this from the source tree; leave it clean
sys.path.insert(0, str(Path(__file__).resolve().parent))

from bake_questions_lib import crossword  # noqa: E402
from bake_questions_lib.forms import Forms  # noqa: E402
from bake_questions_lib.output import Output, plist, xml_bank  # noqa: E402
from bake_questions_lib.sources import Block, read_blocks, read_duel, read_rows  # noqa: E402
from bake_questions_lib.text import CANDIDATES, Row, SourceError  # noqa: E402

TUTORIAL_BANK = 97
ROAD_BANK = 98
COMPETITION_BANKS = (99, 999)
COMPETITION_ID_BANK = 99  # both competition banks hold the same rows, numbered in bank 99
SCHOOLS = range(1, 11)
MAX_LEVEL_QUESTIONS = 4
FIRST_LEVEL_PIN = (3, 1, True)  # row 4, column 2, across (counted from 0 here)
FIRST_LEVEL_LENGTH = 5

# The board's fixed geometry, written into every layout for readers that look at it.
BASE_DATA = {"Initial_Pos_X": 151.2, "Initial_Pos_Y": 1626.24, "GrideSize": 128, "Hang": 7, "Lie": 7}

# Seconds that must be left on the 80-second clock for two, three and four stars, by question count. One
# star only asks for the board to be solved (300 points an answer); the best score is 300 an answer plus
# 800 for a board solved at once, so four stars ask for a quick and sure hand.
STAR_SECONDS = {1: (20, 45, 65), 2: (20, 40, 60), 3: (15, 35, 55), 4: (10, 30, 50)}


def question_id(bank: int, serial: int) -> int:
    return bank * 10_000_000 + 10_000 + serial


def bank_row(qid: int, row: Row, distractors: str) -> dict[str, str]:
    return {"question_id": str(qid), "question": row.clue, "answer": row.answer, "answer_1": distractors}


def bank_plist(rows: list[dict[str, str]]) -> bytes:
    return plist({f"id_{r['question_id']}": {k: v for k, v in r.items() if k != "question_id"} for r in rows})


class Unique:
    """Refuses a second question with the same clue or answer within one collection."""

    def __init__(self, what: str):
        self.what = what
        self.seen: dict[tuple[str, str], Row] = {}

    def add(self, row: Row) -> None:
        for kind, text in (("clue", row.clue), ("answer", row.answer)):
            first = self.seen.setdefault((kind, text), row)
            if first is not row:
                raise row.fail(f"{self.what} already has the {kind} {text!r} at {first.path.name}:{first.line}")


def top_up(row: Row, qid: int, pool: list[str], forms: Forms) -> str:
    """The written distractors, followed by characters of the pool up to the panel's sixteen; none of them a
    character of another form of the answer."""
    chosen = list(row.distractors)
    need = CANDIDATES - len(row.answer) - len(chosen)
    if need <= 0:
        return row.distractors
    forbidden = forms.forbidden(row.answer)
    candidates = [ch for ch in pool if ch not in row.answer and ch not in chosen and ch not in forbidden]
    candidates.sort(key=lambda ch: hashlib.sha256(f"{qid}:{ch}".encode()).digest())
    if len(candidates) < need:
        raise row.fail("the file's answers hold too few characters to deal distractors from; write them out")
    return row.distractors + "".join(candidates[:need])


def answer_pool(blocks: list[Block]) -> list[str]:
    """The characters of a file's answers, then of its written distractors: its theme's characters."""
    pool: dict[str, None] = {}
    for block in blocks:
        for row in block.rows:
            pool.update(dict.fromkeys(row.answer))
    for block in blocks:
        for row in block.rows:
            pool.update(dict.fromkeys(row.distractors))
    return list(pool)


def check_giveaways(block: Block) -> None:
    """On one board every clue is read beside the others: none may hold another's answer."""
    for row in block.rows:
        for other in block.rows:
            if other is not row and len(other.answer) > 1 and other.answer in row.clue:
                raise row.fail(f"the clue gives away {other.answer!r}, another answer of the same board")


def layout_entry(block: Block, ids: list[int], forms: Forms, pin=None, transpose=False) -> tuple[str, dict]:
    check_giveaways(block)
    forms.check_board(block.rows)
    words = [row.answer for row in block.rows]
    for row in block.rows:
        if len(row.answer) < 2:
            raise row.fail("a crossword word needs two cells or more")
    placements = crossword.lay_out(words, pin=pin, transpose=transpose)
    if placements is None:
        raise block.fail(
            f"the answers {' '.join(words)} cannot be laid out as one 7 x 7 crossword; "
            "they must cross on shared characters"
        )
    crossword.check(words, placements)
    owners: dict[int, list[int]] = {}
    for index, (word, placement) in enumerate(zip(words, placements)):
        for cell in crossword.word_cells(word, placement):
            owners.setdefault(crossword.place_number(cell), []).append(index)
    level_data = {}
    for number, place in enumerate(sorted(owners), start=1):
        cell_ids = [ids[index] for index in sorted(owners[place])]
        level_data[str(number)] = {
            "Difficulty": 0,
            "Suit": 0,
            "TopicID": cell_ids[0],
            "AnswerType": ",".join(str(i) for i in cell_ids),
            "MarkNum": place,
        }
    entry = {
        "LevelData": level_data,
        "BaseData": dict(BASE_DATA),
        "WordDicData": {str(qid): row.answer for qid, row in zip(ids, block.rows)},
    }
    return "_".join(str(i) for i in ids), entry


def bake_duels(questions: Path, output: Output, forms: Forms) -> list[Row]:
    """Bakes the duel topics; returns their rows."""
    topics, everything = [], []
    folder = questions / "duel"
    files = sorted(folder.glob("*.tsv")) if folder.is_dir() else []
    for path in sorted(files, key=lambda p: (len(p.stem), p.stem)):
        if not path.stem.isdigit() or not 10 <= int(path.stem) <= 96:
            raise SourceError(path, 1, "a duel topic file is named by its topic type, 10 to 96")
        header, rows = read_duel(path)
        if header.number != int(path.stem):
            raise SourceError(path, header.line, f"the header names topic {header.number}, the file {path.stem}")
        if len(header.info) > 20:
            raise SourceError(path, header.line, "the description has more than 20 characters")
        if len(header.name) > 8:
            raise SourceError(path, header.line, "the topic name has more than 8 characters")
        if len(rows) > 9999:
            raise SourceError(path, rows[9999].line, "a topic holds at most 9999 questions")
        unique = Unique(f"topic {header.number}")
        bank = []
        for serial, row in enumerate(rows, start=1):
            unique.add(row)
            forms.check_distractors(row)
            bank.append(bank_row(question_id(header.number, serial), row, row.distractors))
        everything += rows
        output.add(f"data/data_{header.number}.xml", xml_bank(bank))
        output.add(f"data/topicCategories{header.number}/SmallGroups1.plist", bank_plist(bank))
        topics.append({"type": header.number, "name": header.name, "info": header.info})
    output.add("Game/topicname.plist", plist({str(i): topic for i, topic in enumerate(topics, start=1)}))
    return everything


def bake_tutorial(questions: Path, output: Output, forms: Forms) -> None:
    path = questions / "tutorial.tsv"
    rows = read_rows(path)
    if len(rows) != 3:
        raise SourceError(path, rows[-1].line if rows else 1, "the tutorial duel has exactly three questions")
    bank = []
    for serial, row in enumerate(rows, start=1):
        if len(row.answer) < 2:
            raise row.fail("a tutorial answer has two characters or more")
        if len(set(row.answer)) != len(row.answer):
            raise row.fail("a tutorial answer repeats a character, which confuses the tutorial's finger")
        if set(row.distractors) & set(row.answer):
            raise row.fail("a tutorial distractor repeats a character of the answer")
        forms.check_distractors(row)
        bank.append(bank_row(question_id(TUTORIAL_BANK, serial), row, row.distractors))
    output.add(f"data/data_{TUTORIAL_BANK}.xml", xml_bank(bank))
    output.add(f"data/topicCategories{TUTORIAL_BANK}/SmallGroups1.plist", bank_plist(bank))


def bake_road(questions: Path, output: Output, forms: Forms) -> list[Row]:
    """Bakes the growth road; returns its rows."""
    folder = questions / "road"
    schools: dict[int, tuple[Path, list[Block]]] = {}
    for path in sorted(folder.glob("*.tsv")) if folder.is_dir() else []:
        if not path.stem.isdigit() or int(path.stem) not in SCHOOLS:
            raise SourceError(path, 1, "a school file is named by its number, 1 to 10")
        header, blocks = read_blocks(path, with_header=True)
        if header.number != int(path.stem):
            raise SourceError(path, header.line, f"the header names school {header.number}, the file {path.stem}")
        if header.number in schools:
            raise SourceError(path, 1, f"school {header.number} has two files")
        schools[header.number] = (path, blocks)

    unique = Unique("the growth road")
    serial = 0
    bank, timu, layouts, everything = [], {}, {}, []
    for school in sorted(schools):
        path, blocks = schools[school]
        pool = answer_pool(blocks)
        levels = {}
        for block in blocks:
            if len(block.rows) > MAX_LEVEL_QUESTIONS:
                raise block.rows[MAX_LEVEL_QUESTIONS].fail(f"a level has at most {MAX_LEVEL_QUESTIONS} questions")
            ids = []
            for row in block.rows:
                unique.add(row)
                forms.check_distractors(row)
                serial += 1
                qid = question_id(ROAD_BANK, serial)
                ids.append(qid)
                bank.append(bank_row(qid, row, top_up(row, qid, pool, forms)))
            everything += block.rows
            first = school == min(schools) == 1 and block.number == 1
            if first and len(block.rows[0].answer) != FIRST_LEVEL_LENGTH:
                raise block.rows[0].fail(
                    f"the first level's first answer lies under the tutorial's swipe hint and must have "
                    f"{FIRST_LEVEL_LENGTH} characters"
                )
            if len(block.rows) > 1:
                pin = FIRST_LEVEL_PIN if first else None
                key, entry = layout_entry(block, ids, forms, pin=pin, transpose=block.number % 2 == 0)
                layouts[key] = entry
            levels[str(block.number)] = {f"question_id_{i}": qid for i, qid in enumerate(ids)}
        timu[str(school)] = levels
    if serial > 9999:
        raise SourceError(folder, 1, "the growth road holds at most 9999 questions")
    output.add(f"data/data_{ROAD_BANK}.xml", xml_bank(bank))
    output.add("gamedata/pvetimu.plist", plist(timu))
    output.add(f"gamedata/topicCategories{ROAD_BANK}/Leveldata{ROAD_BANK}.plist", plist(layouts))
    thresholds = {
        str(count): {str(stars): 300 * count + 10 * seconds for stars, seconds in enumerate((0, *left), start=1)}
        for count, left in STAR_SECONDS.items()
    }
    output.add("gamedata/pvepingfen.plist", plist(thresholds))
    return everything


def bake_competition(questions: Path, output: Output, forms: Forms) -> list[Row]:
    """Bakes the competition's puzzles; returns their rows."""
    path = questions / "competition.tsv"
    _, blocks = read_blocks(path, with_header=False)
    pool = answer_pool(blocks)
    unique = Unique("the competition")
    serial = 0
    bank, layouts = [], {}
    for block in blocks:
        if len(block.rows) < 2:
            raise block.fail("a puzzle has two questions or more")
        ids = []
        for row in block.rows:
            unique.add(row)
            forms.check_distractors(row)
            serial += 1
            qid = question_id(COMPETITION_ID_BANK, serial)
            ids.append(qid)
            bank.append(bank_row(qid, row, top_up(row, qid, pool, forms)))
        key, entry = layout_entry(block, ids, forms, transpose=block.number % 2 == 0)
        layouts[key] = entry
    data = xml_bank(bank)
    for number in COMPETITION_BANKS:
        output.add(f"data/data_{number}.xml", data)
    output.add(f"gamedata/topicCategories{COMPETITION_ID_BANK}/Leveldata{COMPETITION_ID_BANK}.plist", plist(layouts))
    return [row for block in blocks for row in block.rows]


def place_of(other: Row, row: Row) -> str:
    """The file of another row as named beside this row's own: its name, with its folder where they differ."""
    folder = other.path.parent
    same_folder = folder.name == "questions" or folder == row.path.parent
    return other.path.name if same_folder else f"{folder.name}/{other.path.name}"


def check_collisions(duels: list[Row], road: list[Row], competition: list[Row]) -> None:
    """An answer belongs to one duel topic, and the road, the duels and the competition share none: a player
    should not meet in one what another has already told them."""

    def refuse(row: Row, first: Row, what: str) -> SourceError:
        return row.fail(f"the answer {row.answer!r} is already {what} at {place_of(first, row)}:{first.line}")

    first_duel: dict[str, Row] = {}
    for row in duels:
        first = first_duel.setdefault(row.answer, row)
        if first.path != row.path:
            raise refuse(row, first, "a duel answer")
    road_answers = {row.answer: row for row in road}
    for rows, others in ((road, (first_duel,)), (competition, (first_duel, road_answers))):
        for row in rows:
            for answers in others:
                if row.answer in answers:
                    raise refuse(row, answers[row.answer], "an answer")


def check_reverse_pairs(rows: list[Row]) -> None:
    """No two questions ask one fact both ways round: a clue that holds another question's answer while that
    question's clue holds its own tells the player the answer of one in the other."""
    order = {id(row): index for index, row in enumerate(rows)}
    by_answer: dict[str, list[Row]] = {}
    for row in rows:
        if len(row.answer) > 1:
            by_answer.setdefault(row.answer, []).append(row)
    longest = max((len(answer) for answer in by_answer), default=0)
    for row in rows:
        if len(row.answer) < 2:
            continue
        held = {row.clue[i : i + n] for n in range(2, longest + 1) for i in range(len(row.clue) - n + 1)}
        for answer in sorted(held & by_answer.keys()):
            for other in by_answer[answer]:
                if order[id(other)] < order[id(row)] and row.answer in other.clue:
                    raise row.fail(
                        f"the clue holds {answer!r}, the answer of {place_of(other, row)}:{other.line}, whose clue "
                        f"holds this row's answer {row.answer!r}; ask one of them another fact"
                    )


def bake(source: Path, out: Path) -> list[str]:
    """Bakes everything; returns the files written or removed."""
    questions = source / "questions"
    output = Output(out)
    forms = Forms.read(questions / "forms.tsv")
    duels = bake_duels(questions, output, forms)
    bake_tutorial(questions, output, forms)
    road = bake_road(questions, output, forms)
    competition = bake_competition(questions, output, forms)
    check_collisions(duels, road, competition)
    check_reverse_pairs(duels + road + competition)
    return output.commit()


def main(argv: list[str]) -> int:
    if len(argv) != 3:
        print(f"usage: {argv[0]} SOURCE_ASSETS_DIR OUT_ASSETS_DIR", file=sys.stderr)
        return 2
    try:
        changed = bake(Path(argv[1]), Path(argv[2]))
    except SourceError as error:
        print(error, file=sys.stderr)
        return 1
    except OSError as error:
        print(f"{error.filename}: {error.strerror}", file=sys.stderr)
        return 1
    if changed:
        print(f"questions: {len(changed)} files updated")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
