"""Packs frames into one texture and describes them in a property list.

The texture is "NAME.png" beside "NAME.plist"; each frame is a rectangle in pixels from the texture's top-left
corner, neither trimmed nor rotated.
"""

from xml.sax.saxutils import escape

from . import png

PADDING = 2
MAX_WIDTH = 2048
MAX_HEIGHT = 4096


def pack(sizes):
    """Places (name, width, height) rectangles on shelves, tallest first, trying texture widths up to
    MAX_WIDTH and keeping the smallest texture no higher than MAX_HEIGHT. Returns the texture size and {name: (x, y, width, height)};
    the same input always gives the same layout."""
    order = sorted(sizes, key=lambda s: (-s[2], -s[1], s[0]))
    widest = max((w for _, w, _ in order), default=1)
    best = None
    for width in range(_round_up(widest, 64), MAX_WIDTH + 1, 64):
        size, places = _shelves(order, width)
        if size[1] > MAX_HEIGHT:
            continue
        if best is None or size[0] * size[1] < best[0][0] * best[0][1]:
            best = (size, places)
    return best if best else _shelves(order, widest)


def _shelves(order, width):
    x = y = shelf = used = 0
    places = {}
    for name, w, h in order:
        if x + w > width:
            x, y, shelf = 0, y + shelf + PADDING, 0
        places[name] = (x, y, w, h)
        used = max(used, x + w)
        x += w + PADDING
        shelf = max(shelf, h)
    return (used, y + shelf), places


def _round_up(value, step):
    return (value + step - 1) // step * step


def compose(frames):
    """frames: {name: Image}. Returns the texture Image and the frame rectangles."""
    (width, height), places = pack([(name, im.width, im.height) for name, im in frames.items()])
    texture = png.Image(width, height)
    for name, (x, y, _, _) in places.items():
        texture.paste(frames[name], x, y)
    return texture, places


def plist(texture_name, places):
    """The atlas description as an XML property list."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>",
             "  <key>texture</key>", f"  <string>{escape(texture_name)}</string>", "  <key>frames</key>",
             "  <dict>"]
    for name in sorted(places):
        x, y, w, h = places[name]
        lines.append(f"    <key>{escape(name)}</key>")
        lines.append("    <dict>")
        for key, value in (("x", x), ("y", y), ("width", w), ("height", h)):
            lines.append(f"      <key>{key}</key><integer>{value}</integer>")
        lines.append("    </dict>")
    lines += ["  </dict>", "</dict>", "</plist>", ""]
    return "\n".join(lines)
