"""The game's colours: each named colour is a gradient from its top to its bottom."""

PALETTE = {
    "sky": ("#141a4d", "#43287f"),
    "panel": ("#26377f", "#1a2560"),
    "rim": ("#5f86e8", "#5f86e8"),
    "well": ("#121a4a", "#121a4a"),
    "tile": ("#4a63c9", "#33469e"),
    "action": ("#ffab3d", "#ee6f12"),
    "second": ("#43b0ff", "#1f6fe0"),
    "right": ("#4ccf7c", "#1a9a55"),
    "opponent": ("#ff7aa8", "#e03c78"),
    "gold": ("#fff3b0", "#ffb92e"),
    # Beyond the table: the light cell, a wrong answer, a locked button and a red dot.
    "light": ("#7489e6", "#5468d0"),
    "wrong": ("#ff6b6b", "#c8283a"),
    "grey": ("#9aa0b8", "#6b7088"),
    "red": ("#ff5a5a", "#d81e3a"),
    "white": ("#ffffff", "#e6ecff"),
    "silver": ("#eef3ff", "#8fa3d6"),
    "violet": ("#d7a8ff", "#7a3fe0"),
}


def rgb(code):
    """The red, green and blue of a colour code."""
    code = code.lstrip("#")
    return tuple(int(code[i:i + 2], 16) for i in (0, 2, 4))


def _code(rgb):
    return "#" + "".join(f"{max(0, min(255, round(c))):02x}" for c in rgb)


def _lookup(name):
    if name in PALETTE:
        return PALETTE[name]
    if isinstance(name, str) and name.startswith("#") and len(name) == 7:
        return name, name
    raise ValueError(f"unknown colour {name!r}")


def top(name):
    return _lookup(name)[0]


def bottom(name):
    return _lookup(name)[1]


def colour(name):
    """The middle of the named gradient, or the code itself."""
    return mix(top(name), bottom(name), 0.5)


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return _code(x + (y - x) * t for x, y in zip(ra, rb))


def lighter(code, t):
    return mix(code, "#ffffff", t)


def darker(code, t):
    return mix(code, "#000000", t)
