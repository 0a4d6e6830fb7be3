"""PNG reading and writing for 8-bit RGBA pictures, with the standard library only.

Row filters are undone on whole rows at once: a row is held as one big integer and the bytes are
added lane by lane (no carry crosses a byte), which is much faster in Python than a loop over
bytes. Only the Average and Paeth filters, which depend on the bytes just decoded, need a loop.
"""

import struct
import zlib

_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Image:
    """A picture of width × height pixels, 4 bytes (R, G, B, A) a pixel, rows from the top."""

    def __init__(self, width, height, pixels=None):
        self.width = width
        self.height = height
        self.pixels = bytearray(pixels) if pixels is not None else bytearray(width * height * 4)
        if len(self.pixels) != width * height * 4:
            raise ValueError("pixel data does not match the size")

    def row(self, y):
        stride = self.width * 4
        return self.pixels[y * stride:(y + 1) * stride]

    def paste(self, other, x, y):
        """Copies other into this picture with its top-left corner at (x, y); it must fit."""
        if x < 0 or y < 0 or x + other.width > self.width or y + other.height > self.height:
            raise ValueError("pasted picture does not fit")
        stride, src_stride = self.width * 4, other.width * 4
        for row in range(other.height):
            start = (y + row) * stride + x * 4
            self.pixels[start:start + src_stride] = other.pixels[row * src_stride:(row + 1) * src_stride]


def _lane_add(a, b, low, high):
    return ((a & low) + (b & low)) ^ ((a ^ b) & high)


class _Lanes:
    def __init__(self, length):
        self.length = length
        self.low = int.from_bytes(b"\x7f" * length, "little")
        self.high = int.from_bytes(b"\x80" * length, "little")
        self.full = (1 << (8 * length)) - 1


def _unfilter(kind, row, prev, bpp, lanes):
    if kind == 0:
        return row
    if kind == 2:
        a = int.from_bytes(row, "little")
        b = int.from_bytes(prev, "little")
        return _lane_add(a, b, lanes.low, lanes.high).to_bytes(lanes.length, "little")
    if kind == 1:
        total = int.from_bytes(row, "little")
        shift = bpp * 8
        while shift < lanes.length * 8:
            total = _lane_add(total, (total << shift) & lanes.full, lanes.low, lanes.high)
            shift *= 2
        return total.to_bytes(lanes.length, "little")
    out = bytearray(row)
    if kind == 3:
        for i in range(len(out)):
            left = out[i - bpp] if i >= bpp else 0
            out[i] = (out[i] + ((left + prev[i]) >> 1)) & 255
        return bytes(out)
    if kind == 4:
        for i in range(len(out)):
            if i >= bpp:
                a, c = out[i - bpp], prev[i - bpp]
            else:
                a = c = 0
            b = prev[i]
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            if pa <= pb and pa <= pc:
                out[i] = (out[i] + a) & 255
            elif pb <= pc:
                out[i] = (out[i] + b) & 255
            else:
                out[i] = (out[i] + c) & 255
        return bytes(out)
    raise ValueError(f"unknown PNG row filter {kind}")


def decode(data):
    """Reads a non-interlaced 8-bit RGB or RGBA PNG into an Image (RGB gains an opaque alpha)."""
    if not data.startswith(_SIGNATURE):
        raise ValueError("not a PNG file")
    pos, header, chunks = 8, None, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError("PNG without a header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"unsupported PNG (depth {depth}, colour type {colour}, interlace {interlace})")
    bpp = 4 if colour == 6 else 3
    raw = zlib.decompress(b"".join(chunks))
    stride = width * bpp
    lanes = _Lanes(stride)
    prev = bytes(stride)
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        prev = _unfilter(raw[start], raw[start + 1:start + 1 + stride], prev, bpp, lanes)
        rows.append(prev)
    pixels = b"".join(rows)
    if bpp == 3:
        rgba = bytearray(width * height * 4)
        rgba[0::4], rgba[1::4], rgba[2::4] = pixels[0::3], pixels[1::3], pixels[2::3]
        rgba[3::4] = b"\xff" * (width * height)
        pixels = rgba
    return Image(width, height, pixels)


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def encode(image):
    """Writes an Image as an RGBA PNG with unfiltered rows; the same picture gives the same bytes.

    The game decodes unfiltered rows about twice as fast as filtered ones, and our smooth art compresses as well
    without filters: opening a screen waits for its large pictures to be decoded."""
    stride = image.width * 4
    out = bytearray()
    for y in range(image.height):
        out.append(0)
        out += image.pixels[y * stride:(y + 1) * stride]
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0)
    return (_SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(bytes(out), 9))
            + _chunk(b"IEND", b""))


def size_of(data):
    """Width and height from a PNG's header, without decoding it."""
    if not data.startswith(_SIGNATURE) or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", data[16:24])
