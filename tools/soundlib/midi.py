"""A standard MIDI file (format 0) of a score."""

import struct

TICKS = 480


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def write(score):
    events = []  # (tick, order, bytes): note-offs sort before note-ons at the same tick
    tempo = round(60_000_000 / score.tempo)
    events.append((0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")))
    channels = iter([c for c in range(16) if c != 9])
    for track in score.tracks:
        channel = 9 if track.drum else next(channels, None)
        if channel is None:
            raise ValueError("more than 15 melodic tracks")
        if not track.drum:
            events.append((0, 1, bytes([0xC0 | channel, track.program])))
        events.append((0, 1, bytes([0xB0 | channel, 7, 110])))
        events.append((0, 1, bytes([0xB0 | channel, 10, track.pan])))
        for note in track.notes:
            on = round(note.start * TICKS)
            off = max(on + 1, round((note.start + note.length) * TICKS))
            events.append((on, 3, bytes([0x90 | channel, note.pitch, note.velocity])))
            events.append((off, 2, bytes([0x80 | channel, note.pitch, 0])))
    events.sort(key=lambda e: (e[0], e[1], e[2]))
    body, last = bytearray(), 0
    for tick, _, data in events:
        body += _varlen(tick - last) + data
        last = tick
    # The end of the file waits a while, so that what still rings after the last note is rendered too.
    body += _varlen(round(score.tempo / 60 * 2.5 * TICKS)) + b"\xff\x2f\x00"
    return (b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + b"MTrk" + struct.pack(">I", len(body)) + bytes(body))
