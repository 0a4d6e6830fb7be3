"""Laying out the answers of a level or puzzle as a crossword on the board's 7 x 7 grid.

A placement is (row, column, across), counted from 0 at the top left; a word runs rightwards when across
and downwards otherwise, so its cells come in increasing place order, which is the order the game joins
them in. The search tries every order in which the words can be attached to the ones already placed, so it
finds a layout whenever one exists within its budget, and then keeps the best of the layouts it found.
"""

from __future__ import annotations

SIZE = 7
Placement = tuple[int, int, bool]


def word_cells(word: str, placement: Placement) -> list[tuple[int, int]]:
    row, column, across = placement
    return [(row, column + i) if across else (row + i, column) for i in range(len(word))]


def place_number(cell: tuple[int, int]) -> int:
    """The board numbers its places from 1, row by row from the top left."""
    return cell[0] * SIZE + cell[1] + 1


def check(words: list[str], placements: list[Placement]) -> None:
    """Raises ValueError unless the placed words form a playable crossword (checked from scratch)."""
    owners: dict[tuple[int, int], list[int]] = {}
    for index, (word, placement) in enumerate(zip(words, placements)):
        if len(word) < 2:
            raise ValueError(f"{word!r} has fewer than two cells")
        for i, cell in enumerate(word_cells(word, placement)):
            if not (0 <= cell[0] < SIZE and 0 <= cell[1] < SIZE):
                raise ValueError(f"{word!r} runs off the {SIZE} x {SIZE} grid")
            owners.setdefault(cell, []).append(index)
    letters: dict[tuple[int, int], str] = {}
    for index, (word, placement) in enumerate(zip(words, placements)):
        for ch, cell in zip(word, word_cells(word, placement)):
            if letters.setdefault(cell, ch) != ch:
                raise ValueError(f"{word!r} and another word disagree at row {cell[0] + 1}, column {cell[1] + 1}")
    for cell, ids in owners.items():
        if len(ids) > 2:
            raise ValueError(f"three words share row {cell[0] + 1}, column {cell[1] + 1}")
        if len(ids) == 2 and placements[ids[0]][2] == placements[ids[1]][2]:
            raise ValueError(f"{words[ids[0]]!r} and {words[ids[1]]!r} overlap along one line")
    for (row, column), ids in owners.items():
        for neighbour in ((row + 1, column), (row, column + 1)):
            if neighbour in owners and not set(ids) & set(owners[neighbour]):
                raise ValueError(f"words touch at row {row + 1}, column {column + 1} without crossing there")
    for index, (word, placement) in enumerate(zip(words, placements)):
        if all(len(owners[cell]) == 2 for cell in word_cells(word, placement)):
            raise ValueError(f"{word!r} has no cell of its own")
    reached = {0}
    frontier = [0]
    while frontier:
        index = frontier.pop()
        for cell in word_cells(words[index], placements[index]):
            for other in owners[cell]:
                if other not in reached:
                    reached.add(other)
                    frontier.append(other)
    if len(reached) != len(words):
        raise ValueError("the words do not all hang together")


class _Board:
    """The words placed so far, in coordinates relative to the first word, kept within a 7 x 7 box."""

    def __init__(self, words: list[str], bounds: tuple[int, int, int, int] | None):
        self.words = words
        self.bounds = bounds  # fixed (top, left, bottom, right) when the first word is pinned
        self.cells: dict[tuple[int, int], list] = {}  # cell -> [letter, across word, down word]
        self.own: list[int] = [0] * len(words)  # cells of each word that no other word shares
        self.placements: list[Placement | None] = [None] * len(words)

    def fits(self, cells: list[tuple[int, int]]) -> bool:
        rows = [cell[0] for cell in cells] + [cell[0] for cell in self.cells]
        columns = [cell[1] for cell in cells] + [cell[1] for cell in self.cells]
        if self.bounds:
            top, left, bottom, right = self.bounds
            return top <= min(rows) and max(rows) <= bottom and left <= min(columns) and max(columns) <= right
        return max(rows) - min(rows) < SIZE and max(columns) - min(columns) < SIZE

    def try_place(self, index: int, placement: Placement) -> bool:
        word = self.words[index]
        row, column, across = placement
        step = (0, 1) if across else (1, 0)
        side = (1, 0) if across else (0, 1)
        before = (row - step[0], column - step[1])
        after = (row + step[0] * len(word), column + step[1] * len(word))
        if before in self.cells or after in self.cells:
            return False
        cells = word_cells(word, placement)
        crossed = []
        for ch, cell in zip(word, cells):
            entry = self.cells.get(cell)
            if entry is None:
                for sign in (1, -1):
                    if (cell[0] + sign * side[0], cell[1] + sign * side[1]) in self.cells:
                        return False
                continue
            if entry[0] != ch or entry[1 if across else 2] is not None:
                return False
            crossed.append(entry[2 if across else 1])
        if any(self.placements) and not crossed:
            return False
        if len(crossed) == len(word):
            return False
        if any(self.own[other] <= crossed.count(other) for other in set(crossed)):
            return False
        if not self.fits(cells):
            return False
        for ch, cell in zip(word, cells):
            entry = self.cells.setdefault(cell, [ch, None, None])
            entry[1 if across else 2] = index
        for other in crossed:
            self.own[other] -= 1
        self.own[index] = len(word) - len(crossed)
        self.placements[index] = placement
        return True

    def remove(self, index: int) -> None:
        word = self.words[index]
        placement = self.placements[index]
        across = placement[2]
        for cell in word_cells(word, placement):
            entry = self.cells[cell]
            entry[1 if across else 2] = None
            other = entry[2 if across else 1]
            if other is None:
                del self.cells[cell]
            else:
                self.own[other] += 1
        self.own[index] = 0
        self.placements[index] = None

    def attachments(self, index: int) -> list[Placement]:
        """Every placement of the word that crosses a placed word on a shared letter."""
        word = self.words[index]
        found = set()
        for cell, (letter, across_word, down_word) in self.cells.items():
            for i, ch in enumerate(word):
                if ch != letter:
                    continue
                if across_word is not None and down_word is None:
                    found.add((cell[0] - i, cell[1], False))
                if down_word is not None and across_word is None:
                    found.add((cell[0], cell[1] - i, True))
        return sorted(found)


def _score(words: list[str], placements: list[Placement]):
    """Smaller is better: more crossings, a squarer box, crossings nearer the middle of their words."""
    rows = [cell[0] for word, p in zip(words, placements) for cell in word_cells(word, p)]
    columns = [cell[1] for word, p in zip(words, placements) for cell in word_cells(word, p)]
    height = max(rows) - min(rows) + 1
    width = max(columns) - min(columns) + 1
    positions: dict[tuple[int, int], list[tuple[int, int]]] = {}
    for index, (word, p) in enumerate(zip(words, placements)):
        for i, cell in enumerate(word_cells(word, p)):
            positions.setdefault(cell, []).append((index, i))
    crossings = [entry for entry in positions.values() if len(entry) == 2]
    off_centre = sum(abs(2 * i - (len(words[index]) - 1)) for entry in crossings for index, i in entry)
    return (-len(crossings), abs(height - width), off_centre)


def lay_out(
    words: list[str],
    pin: Placement | None = None,
    transpose: bool = False,
    keep: int = 400,
    budget: int = 300_000,
) -> list[Placement] | None:
    """A layout of the words on the 7 x 7 grid, or None when none was found within the budget.

    With a pin the first word stands exactly there; otherwise the layout is centred, and turned about the
    diagonal when asked (for variety between levels)."""
    if pin is not None and not pin[2]:
        raise ValueError("only an across word can be pinned")
    bounds = None
    if pin is not None:
        bounds = (-pin[0], -pin[1], SIZE - 1 - pin[0], SIZE - 1 - pin[1])
    board = _Board(words, bounds)
    if not board.try_place(0, (0, 0, True)):
        return None
    seen: set[tuple] = set()
    found: dict[tuple, list[Placement]] = {}
    nodes = 0

    def normalised() -> tuple:
        top = min(cell[0] for cell in board.cells)
        left = min(cell[1] for cell in board.cells)
        if bounds:
            top, left = bounds[0], bounds[1]
        return tuple((r - top, c - left, a) for r, c, a in board.placements)

    def search() -> bool:
        nonlocal nodes
        if all(p is not None for p in board.placements):
            layout = normalised()
            found.setdefault(layout, list(layout))
            return len(found) >= keep
        state = tuple(board.placements)
        if state in seen:
            return False
        seen.add(state)
        for index, placement in enumerate(board.placements):
            if placement is not None:
                continue
            for candidate in board.attachments(index):
                nodes += 1
                if nodes > budget:
                    return True
                if board.try_place(index, candidate):
                    done = search()
                    board.remove(index)
                    if done:
                        return True
        return False

    search()
    if not found:
        return None
    best = min(found.values(), key=lambda layout: _score(words, layout))
    if pin is not None:
        return best
    height = max(cell[0] for word, p in zip(words, best) for cell in word_cells(word, p)) + 1
    width = max(cell[1] for word, p in zip(words, best) for cell in word_cells(word, p)) + 1
    if transpose:
        best = [(c, r, not a) for r, c, a in best]
        height, width = width, height
    top = (SIZE - height) // 2
    left = (SIZE - width) // 2
    return [(r + top, c + left, a) for r, c, a in best]
