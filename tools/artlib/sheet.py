"""A contact sheet of everything baked, to look at the art in one picture."""

import base64
from xml.sax.saxutils import escape

from . import palette, png, render

CELL = 250
COLUMNS = 8
THUMB = 200


def _image(data, x, y, box_w, box_h):
    w, h = png.size_of(data)
    scale = min(box_w / w, box_h / h, 1.0 if max(w, h) <= box_w else 10)
    scale = min(scale, box_w / w, box_h / h)
    dw, dh = w * scale, h * scale
    uri = "data:image/png;base64," + base64.b64encode(data).decode()
    return (f'<image x="{x + (box_w - dw) / 2:.1f}" y="{y + (box_h - dh) / 2:.1f}" width="{dw:.1f}" '
            f'height="{dh:.1f}" href="{uri}"/>')


def _caption(text, x, y):
    return (f'<text x="{x:.1f}" y="{y:.1f}" font-family="{render.BODY_FONT}" font-size="15" fill="#dfe6ff" '
            f'text-anchor="middle">{escape(text)}</text>')


def build(pictures, animations):
    """pictures: [(name, png bytes)]; animations: [(name, [png bytes of each frame])]. Returns SVG text and
    its size."""
    parts = []
    y = 20
    rows = (len(pictures) + COLUMNS - 1) // COLUMNS
    for index, (name, data) in enumerate(pictures):
        cx, cy = (index % COLUMNS) * CELL + 25, y + (index // COLUMNS) * (CELL + 10)
        parts.append(f'<rect x="{cx - 5}" y="{cy - 5}" width="{THUMB + 10}" height="{THUMB + 10}" rx="10" '
                     f'fill="#000" fill-opacity="0.18"/>')
        parts.append(_image(data, cx, cy, THUMB, THUMB))
        parts.append(_caption(name, cx + THUMB / 2, cy + THUMB + 26))
    y += rows * (CELL + 10) + 30
    width = COLUMNS * CELL + 20
    for name, frames in animations:
        per_row = max(1, (width - 220) // 150)
        parts.append(f'<text x="20" y="{y + 70}" font-family="{render.BODY_FONT}" font-size="17" '
                     f'fill="#dfe6ff">{escape(name)}</text>')
        for k, data in enumerate(frames):
            fx, fy = 210 + (k % per_row) * 150, y + (k // per_row) * 150
            parts.append(f'<rect x="{fx}" y="{fy}" width="140" height="140" rx="8" fill="#000" '
                         f'fill-opacity="0.18"/>')
            parts.append(_image(data, fx, fy, 140, 140))
        y += ((len(frames) + per_row - 1) // per_row) * 150 + 12
    height = y + 20
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
            f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{palette.top("sky")}"/>'
            f'<stop offset="1" stop-color="{palette.bottom("sky")}"/></linearGradient></defs>'
            f'<rect width="{width}" height="{height}" fill="url(#sky)"/>')
    return head + "".join(parts) + "</svg>", (width, height)
