"""Turns one catalogue row (or one frame of it) into PNG bytes: template → SVG → rsvg-convert."""

import base64
import hashlib
import os
import re
import subprocess
import tempfile
from pathlib import Path
from xml.sax.saxutils import escape

from . import palette, template
from .catalogue import template_path

DISPLAY_FONT = "Smiley Sans"
BODY_FONT = "Noto Sans CJK SC"
EMOJI_FONT = "Noto Color Emoji"


_INCLUDE = re.compile(r"(?:include|drawn)\(\s*'([A-Za-z0-9_/-]+)'")


class RenderError(Exception):
    pass


def text_width(text, size, display=False):
    """A close guess at the drawn width of a text, to shrink captions that would not fit."""
    width = 0.0
    for ch in text:
        if ord(ch) >= 0x2E80:
            width += 0.92 if display else 1.0
        elif ch == " ":
            width += 0.28
        elif ch.isupper() or ch.isdigit():
            width += 0.58 if display else 0.62
        else:
            width += 0.48 if display else 0.55
    return width * size


class _Context:
    """What a template may call besides the pure functions: text and emoji drawing."""

    def __init__(self, cache_dir):
        self.cache_dir = Path(cache_dir)
        self.counter = 0

    def label(self, text, x, y, size, style="gold", anchor="middle", fit=0, weight="bold", opacity=1.0):
        """A line of text centred vertically on y. style "gold" (or "display:COLOUR") is the display lettering
        in a gradient with a dark outline; "white", "dark" or a colour code is body text with a soft shadow."""
        if not text:
            return ""
        display = style == "gold" or style.startswith("display")
        if fit and text_width(text, size, display) > fit:
            size = size * fit / text_width(text, size, display)
        self.counter += 1
        ident = f"lbl{self.counter}"
        font = DISPLAY_FONT if display else BODY_FONT
        base = y + size * (0.36 if display else 0.35)
        common = (f'x="{x:.1f}" y="{base:.1f}" font-family="{font}" font-size="{size:.1f}" '
                  f'text-anchor="{anchor}" font-weight="{"normal" if display else weight}"')
        body = escape(text)
        if display:
            name = style.split(":", 1)[1] if ":" in style else "gold"
            outline = max(2.0, size * 0.09)
            deep = palette.darker(palette.bottom(name), 0.62)
            edge = palette.darker(palette.bottom(name), 0.42)
            return (f'<g opacity="{opacity}"><defs><linearGradient id="{ident}" x1="0" y1="0" x2="0" y2="1">'
                    f'<stop offset="0.15" stop-color="{palette.top(name)}"/>'
                    f'<stop offset="0.85" stop-color="{palette.bottom(name)}"/></linearGradient></defs>'
                    f'<text {common} fill="{deep}" stroke="{deep}" stroke-width="{outline * 2:.1f}" '
                    f'stroke-linejoin="round" transform="translate(0 {size * 0.05:.1f})">{body}</text>'
                    f'<text {common} fill="url(#{ident})" stroke="{edge}" stroke-width="{outline:.1f}" '
                    f'stroke-linejoin="round" paint-order="stroke">{body}</text></g>')
        fill = {"white": "#ffffff", "dark": "#1a2560"}.get(style, style)
        shadow = "#0b1238" if style != "dark" else "#ffffff"
        return (f'<g opacity="{opacity}"><text {common} fill="{shadow}" fill-opacity="0.45" '
                f'transform="translate(0 {max(1.5, size * 0.05):.1f})">{body}</text>'
                f'<text {common} fill="{fill}">{body}</text></g>')

    def emoji(self, text, x, y, size, opacity=1.0):
        """An emoji drawn in colour, centred on (x, y), size high."""
        if not text:
            return ""
        data = self.emoji_png(text)
        uri = "data:image/png;base64," + base64.b64encode(data).decode()
        return (f'<image x="{x - size * 0.55:.1f}" y="{y - size / 2:.1f}" width="{size * 1.1:.1f}" '
                f'height="{size:.1f}" opacity="{opacity}" preserveAspectRatio="xMidYMid meet" '
                f'href="{uri}"/>')

    def emoji_png(self, text):
        """Colour emoji through pango (rsvg draws them black), cached by their code points."""
        key = "-".join(f"{ord(ch):x}" for ch in text)
        path = self.cache_dir / f"emoji-{key}.png"
        if not path.exists():
            self.cache_dir.mkdir(parents=True, exist_ok=True)
            handle, temp = tempfile.mkstemp(dir=self.cache_dir, suffix=".png")
            os.close(handle)
            try:
                subprocess.run(["pango-view", "--background=transparent", f"--font={EMOJI_FONT} 96",
                                "--margin=0", "-q", f"--text={text}", "-o", temp],
                               check=True, capture_output=True, timeout=60)
                os.replace(temp, path)
            except (OSError, subprocess.SubprocessError) as error:
                Path(temp).unlink(missing_ok=True)
                raise RenderError(f"pango-view could not draw {text!r}: {error}") from None
        return path.read_bytes()


def _bind(names, context):
    """Gives a set of names its own title() and picture(), which draw its caption and icon."""
    names["title"] = lambda x, y, size, style="gold", fit=0: context.label(names["caption"], x, y, size, style,
                                                                           fit=fit)
    names["picture"] = lambda x, y, size, opacity=1.0: context.emoji(names["icon"], x, y, size, opacity)
    return names


def names_for(row, art_dir, context, frame=1):
    """The template text and the names it sees for one frame of a row."""
    text = template_path(art_dir, row.template).read_text(encoding="utf-8")
    names = dict(template.defaults(text))

    def include(name, **params):
        """Another template drawn whole at this size, with its own defaults and the given parameters."""
        other = template_path(art_dir, name).read_text(encoding="utf-8")
        return template.expand(other, _bind({**names, **template.defaults(other), **params}, context))

    def drawn(name, x, y, width, height, **params):
        """Another template drawn on a picture of its own at the given size and placed at (x, y), its top-left
        corner: unlike include, its gradients and filters cannot meet those of another drawing."""
        other = template_path(art_dir, name).read_text(encoding="utf-8")
        size = (max(1, round(width)), max(1, round(height)))
        svg = template.expand(other, _bind({**names, **template.defaults(other), **params, "w": size[0],
                                            "h": size[1]}, context))
        data = rasterise(svg, size[0], size[1], f"{row.where}: {name}")
        uri = "data:image/png;base64," + base64.b64encode(data).decode()
        return f'<image x="{x:.1f}" y="{y:.1f}" width="{size[0]}" height="{size[1]}" href="{uri}"/>'

    names.update(row.params)
    n = row.frame_count
    names.update({
        "w": row.width, "h": row.height, "caption": row.caption, "icon": row.icon,
        "i": frame, "n": n, "t": (frame - 1) / (n - 1) if n > 1 else 1.0, "u": (frame - 1) / n,
        "label": context.label, "emoji": context.emoji, "include": include, "drawn": drawn,
    })
    return text, _bind(names, context)


def svg_for(row, art_dir, cache_dir, frame=1):
    context = _Context(cache_dir)
    text, names = names_for(row, art_dir, context, frame)
    try:
        return template.expand(text, names)
    except template.TemplateError as error:
        raise RenderError(f"{row.where}: {row.template}.svg {error}") from None


def rasterise(svg, width, height, where):
    try:
        result = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png"],
                                input=svg.encode(), capture_output=True, timeout=120)
    except (OSError, subprocess.SubprocessError) as error:
        raise RenderError(f"{where}: rsvg-convert failed: {error}") from None
    if result.returncode != 0 or not result.stdout.startswith(b"\x89PNG"):
        raise RenderError(f"{where}: rsvg-convert failed: {result.stderr.decode(errors='replace').strip()}")
    return result.stdout


def render(row, art_dir, cache_dir, frame=1):
    """PNG bytes of one frame of a row."""
    return rasterise(svg_for(row, art_dir, cache_dir, frame), row.width, row.height, row.where)


def fingerprint(row, art_dir, code_hash, frame=None):
    """A hash of everything a row's output depends on."""
    parts = [code_hash, row.path, f"{row.width}x{row.height}", row.template, row.caption, row.icon,
             repr(sorted(row.params.items())), str(frame),
             template_path(art_dir, row.template).read_text(encoding="utf-8")]
    for name in _INCLUDE.findall(parts[-1]):
        parts.append(template_path(art_dir, name).read_text(encoding="utf-8"))
    return hashlib.sha256("\x00".join(parts).encode()).hexdigest()
