"""Parameterised SVG: a template is an SVG file with {{expression}} holes and three kinds of blocks,

    <!--for NAME in COUNT--> ... <!--end-->     repeats its body for NAME = 0 .. COUNT-1
    <!--if CONDITION--> ... <!--end-->          keeps its body only when the condition holds
    <!--let NAME = EXPRESSION-->                 names a value for the rest of the enclosing block

Expressions are a safe subset of Python: numbers, texts, lists, names, arithmetic, comparisons (`in` too),
`a if c else b`, indexing (`['red', 'blue'][k]`) and calls of the functions in FUNCTIONS. Nothing else is evaluated, so a template cannot run code.
"""

import ast
import hashlib
import math
import re

from . import palette


class TemplateError(Exception):
    """A fault in a template; the message names the template line."""


def _clamp(x, lo=0.0, hi=1.0):
    return max(lo, min(hi, x))


def _ease_out(t):
    t = _clamp(t)
    return 1 - (1 - t) ** 3


def _ease_in(t):
    t = _clamp(t)
    return t ** 3


def _ease_in_out(t):
    t = _clamp(t)
    return 4 * t ** 3 if t < 0.5 else 1 - (-2 * t + 2) ** 3 / 2


def _back_out(t):
    t = _clamp(t)
    c = 1.70158
    return 1 + (c + 1) * (t - 1) ** 3 + c * (t - 1) ** 2


def _bump(t, start, peak, end):
    """0 before start, rising to 1 at peak, falling back to 0 at end."""
    if t <= start or t >= end:
        return 0.0
    if t <= peak:
        return (t - start) / (peak - start) if peak > start else 1.0
    return (end - t) / (end - peak) if end > peak else 1.0


def _rnd(*keys):
    """A repeatable number in [0, 1) for the given keys."""
    digest = hashlib.sha256(repr(keys).encode()).digest()
    return int.from_bytes(digest[:6], "big") / float(1 << 48)


def _star(cx, cy, outer, inner, points=5, turn=0.0):
    """Path data of a star."""
    parts = []
    for k in range(points * 2):
        radius = outer if k % 2 == 0 else inner
        angle = math.radians(turn - 90 + 180.0 * k / points)
        parts.append(f"{'M' if k == 0 else 'L'}{cx + radius * math.cos(angle):.2f},{cy + radius * math.sin(angle):.2f}")
    return " ".join(parts) + " Z"


def _sparkle(cx, cy, size, thin=0.18):
    """Path data of a four-pointed sparkle."""
    s, t = size, size * thin
    return (f"M{cx:.2f},{cy - s:.2f} Q{cx + t:.2f},{cy - t:.2f} {cx + s:.2f},{cy:.2f} "
            f"Q{cx + t:.2f},{cy + t:.2f} {cx:.2f},{cy + s:.2f} Q{cx - t:.2f},{cy + t:.2f} {cx - s:.2f},{cy:.2f} "
            f"Q{cx - t:.2f},{cy - t:.2f} {cx:.2f},{cy - s:.2f} Z")


def _arc(cx, cy, r, start, end):
    """Path data of a circular arc from angle start to end (degrees, clockwise from the top)."""
    a0, a1 = math.radians(start - 90), math.radians(end - 90)
    large = 1 if (end - start) % 360 > 180 else 0
    return (f"M{cx + r * math.cos(a0):.2f},{cy + r * math.sin(a0):.2f} "
            f"A{r:.2f},{r:.2f} 0 {large} 1 {cx + r * math.cos(a1):.2f},{cy + r * math.sin(a1):.2f}")


FUNCTIONS = {
    "sin": lambda deg: math.sin(math.radians(deg)),
    "cos": lambda deg: math.cos(math.radians(deg)),
    "sqrt": math.sqrt, "abs": abs, "min": min, "max": max, "round": round, "int": int, "floor": math.floor,
    "clamp": _clamp, "lerp": lambda a, b, t: a + (b - a) * t,
    "ease_out": _ease_out, "ease_in": _ease_in, "ease_in_out": _ease_in_out, "back_out": _back_out,
    "bump": _bump, "rnd": _rnd, "star": _star, "sparkle": _sparkle, "arc": _arc,
    "top": palette.top, "bottom": palette.bottom, "colour": palette.colour,
    "mix": palette.mix, "lighter": palette.lighter, "darker": palette.darker, "str": str, "len": len,
}

_BINARY = {
    ast.Add: lambda a, b: a + b, ast.Sub: lambda a, b: a - b, ast.Mult: lambda a, b: a * b,
    ast.Div: lambda a, b: a / b, ast.FloorDiv: lambda a, b: a // b, ast.Mod: lambda a, b: a % b,
    ast.Pow: lambda a, b: a ** b,
}
_COMPARE = {
    ast.Lt: lambda a, b: a < b, ast.LtE: lambda a, b: a <= b, ast.Gt: lambda a, b: a > b,
    ast.GtE: lambda a, b: a >= b, ast.Eq: lambda a, b: a == b, ast.NotEq: lambda a, b: a != b,
    ast.In: lambda a, b: a in b, ast.NotIn: lambda a, b: a not in b,
}


def evaluate(text, names):
    """Evaluates one expression with the given names; raises TemplateError on anything outside the subset."""
    try:
        tree = ast.parse(text.strip(), mode="eval")
    except SyntaxError as error:
        raise TemplateError(f"bad expression {text.strip()!r}: {error.msg}") from None
    return _eval(tree.body, names, text)


def _eval(node, names, text):
    if isinstance(node, ast.Constant) and isinstance(node.value, (int, float, str)):
        return node.value
    if isinstance(node, ast.Name):
        if node.id in names:
            return names[node.id]
        raise TemplateError(f"unknown name {node.id!r} in {text.strip()!r}")
    if isinstance(node, ast.BinOp) and type(node.op) in _BINARY:
        return _BINARY[type(node.op)](_eval(node.left, names, text), _eval(node.right, names, text))
    if isinstance(node, ast.UnaryOp) and isinstance(node.op, (ast.USub, ast.UAdd, ast.Not)):
        value = _eval(node.operand, names, text)
        return -value if isinstance(node.op, ast.USub) else (not value if isinstance(node.op, ast.Not) else value)
    if isinstance(node, ast.Compare):
        left = _eval(node.left, names, text)
        for op, right_node in zip(node.ops, node.comparators):
            right = _eval(right_node, names, text)
            if type(op) not in _COMPARE or not _COMPARE[type(op)](left, right):
                return False
            left = right
        return True
    if isinstance(node, ast.BoolOp):
        values = [_eval(v, names, text) for v in node.values]
        return all(values) if isinstance(node.op, ast.And) else any(values)
    if isinstance(node, (ast.List, ast.Tuple)):
        return tuple(_eval(item, names, text) for item in node.elts)
    if isinstance(node, ast.Subscript):
        return _eval(node.value, names, text)[_eval(node.slice, names, text)]
    if isinstance(node, ast.IfExp):
        return _eval(node.body if _eval(node.test, names, text) else node.orelse, names, text)
    if isinstance(node, ast.Call) and isinstance(node.func, ast.Name):
        function = names.get(node.func.id) if callable(names.get(node.func.id)) else FUNCTIONS.get(node.func.id)
        if function is None:
            raise TemplateError(f"unknown function {node.func.id!r} in {text.strip()!r}")
        args = [_eval(a, names, text) for a in node.args]
        kwargs = {k.arg: _eval(k.value, names, text) for k in node.keywords}
        return function(*args, **kwargs)
    raise TemplateError(f"unsupported expression {text.strip()!r}")


def _format(value):
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, float):
        text = f"{value:.3f}".rstrip("0").rstrip(".")
        return "0" if text in ("-0", "") else text
    return str(value)


_BLOCK = re.compile(r"<!--\s*(for|if|end|let)\b(.*?)-->", re.S)
_HOLE = re.compile(r"\{\{(.*?)\}\}", re.S)


def _parse(text):
    """Splits a template into a tree of ('text', s, line) and ('for'|'if'|'let', arg, line, children)."""
    root, stack, pos = [], [], 0
    current = root
    for match in _BLOCK.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        current.append(("text", text[pos:match.start()], text.count("\n", 0, pos) + 1))
        pos = match.end()
        kind, arg = match.group(1), match.group(2).strip()
        if kind == "end":
            if not stack:
                raise TemplateError(f"line {line}: <!--end--> without a block")
            current = stack.pop()
        elif kind == "let":
            current.append(("let", arg, line, None))
        else:
            block = (kind, arg, line, [])
            current.append(block)
            stack.append(current)
            current = block[3]
    if stack:
        raise TemplateError("a block has no <!--end-->")
    current.append(("text", text[pos:], text.count("\n", 0, pos) + 1))
    return root


def _render(nodes, names, out):
    names = dict(names)
    for node in nodes:
        kind, arg, line = node[0], node[1], node[2]
        try:
            if kind == "text":
                out.append(_HOLE.sub(lambda m: _format(evaluate(m.group(1), names)), arg))
            elif kind == "let":
                name, _, expression = arg.partition("=")
                if not name.strip().isidentifier() or not expression:
                    raise TemplateError(f"bad let {arg!r}")
                names[name.strip()] = evaluate(expression, names)
            elif kind == "if":
                if evaluate(arg, names):
                    _render(node[3], names, out)
            elif kind == "for":
                match = re.fullmatch(r"(\w+)\s+in\s+(.+)", arg, re.S)
                if not match:
                    raise TemplateError(f"bad for {arg!r}")
                for k in range(int(evaluate(match.group(2), names))):
                    _render(node[3], {**names, match.group(1): k}, out)
        except TemplateError as error:
            message = str(error)
            raise TemplateError(message if message.startswith("line ") else f"line {line}: {message}") from None
        except (ArithmeticError, TypeError, ValueError, IndexError, KeyError) as error:
            raise TemplateError(f"line {line}: {error}") from None


def expand(text, names):
    """The template text with its blocks expanded and its holes filled."""
    out = []
    _render(_parse(text), names, out)
    return "".join(out)


def defaults(text):
    """The parameters a template declares in a leading <!--params a=1 b=text--> comment."""
    match = re.search(r"<!--\s*params\b(.*?)-->", text, re.S)
    return parse_params(match.group(1)) if match else {}


def parse_params(text):
    """key=value words; a value is a number when it reads as one."""
    params = {}
    for word in text.split():
        key, sep, value = word.partition("=")
        if not sep or not key.isidentifier():
            raise TemplateError(f"bad parameter {word!r} (want key=value)")
        params[key] = to_value(value)
    return params


def to_value(text):
    """A number when the text is one as written ("007" and "0123456789" stay texts)."""
    try:
        if str(int(text)) == text:
            return int(text)
    except ValueError:
        pass
    try:
        if (text[:1] != "0" or text.startswith("0.")) and math.isfinite(float(text)):
            return float(text)
    except ValueError:
        pass
    return text
