"""Text scores.

    # comment                 (a "#" that starts a word; F#4 is a note)
    tempo 120                 beats a minute (default 120)
    loop                      the piece repeats: its length is exactly its written beats, and what rings on
                              past the end is folded back onto the start
    level -18                 loudness to aim for, in dB of full scale (default: effects -16, loops -20)
    track NAME [program=N] [vel=N] [pan=N] [drum] [chords] [style=S] [octave=N]
      notes ...               the lines below a track belong to it

A note is PITCH[:BEATS], e.g. C5, F#4:0.5, Bb3:1/3; "r" is a rest; "C4+E4+G4:2" is a chord. The beats carry
over to the next note until changed. A line ending in "xN" is played N times. A drum track takes drum names
(kick, snare, clap, hat, openhat, crash, ride, tom, hitom, lowtom, tamb, cowbell, shaker, triangle, wood,
lowwood, timpani) instead of pitches. A chords track takes chord names (C, Am, F#m7, Gsus4, Bdim, Cmaj7, G7)
and plays them in a style: block (held), arp (rising eighths), bass (root and fifth), pulse (eighths).
"""

import re
from dataclasses import dataclass, field
from fractions import Fraction


class ScoreError(Exception):
    """A bad line: the message starts with the score file and line."""


DRUMS = {
    "kick": 36, "snare": 38, "clap": 39, "hat": 42, "openhat": 46, "crash": 49, "ride": 51, "tom": 45,
    "hitom": 50, "lowtom": 41, "tamb": 54, "cowbell": 56, "shaker": 70, "triangle": 81, "wood": 76,
    "lowwood": 77, "cabasa": 69, "splash": 55, "bongo": 60, "conga": 63,
}
_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
_QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
    "sus4": (0, 5, 7), "sus2": (0, 2, 7), "dim": (0, 3, 6), "aug": (0, 4, 8), "6": (0, 4, 7, 9),
    "add9": (0, 4, 7, 14),
}
_PITCH = re.compile(r"([A-G])([#b]?)(-?\d)")
_CHORD = re.compile(r"([A-G])([#b]?)(maj7|m7|sus4|sus2|dim|aug|add9|m|7|6|)")


@dataclass
class Note:
    start: Fraction
    length: Fraction
    pitch: int
    velocity: int


@dataclass
class Track:
    name: str
    program: int = 0
    velocity: int = 90
    pan: int = 64
    drum: bool = False
    chords: bool = False
    style: str = "block"
    octave: int = 4
    notes: list = field(default_factory=list)
    cursor: Fraction = Fraction(0)
    beats: Fraction = Fraction(1)


@dataclass
class Score:
    tempo: float = 120.0
    loop: bool = False
    level: float = None
    tracks: list = field(default_factory=list)

    @property
    def beats(self):
        return max((t.cursor for t in self.tracks), default=Fraction(0))

    @property
    def seconds(self):
        return float(self.beats) * 60.0 / self.tempo


def pitch_of(text):
    match = _PITCH.fullmatch(text)
    if not match:
        raise ValueError(f"bad pitch {text!r}")
    step, accidental, octave = match.groups()
    value = 12 * (int(octave) + 1) + _STEPS[step] + (1 if accidental == "#" else -1 if accidental == "b" else 0)
    if not 0 <= value <= 127:
        raise ValueError(f"pitch {text!r} out of range")
    return value


def chord_of(text, octave):
    match = _CHORD.fullmatch(text)
    if not match:
        raise ValueError(f"bad chord {text!r}")
    step, accidental, quality = match.groups()
    root = 12 * (octave + 1) + _STEPS[step] + (1 if accidental == "#" else -1 if accidental == "b" else 0)
    return [root + k for k in _QUALITIES[quality]]


def _beats(text):
    value = Fraction(text)
    if value <= 0:
        raise ValueError(f"a length must be above 0, not {text!r}")
    return value


def _expand_chord(track, names, start, length):
    """The notes one chord symbol plays in its track's style."""
    pitches = chord_of(names, track.octave)
    v = track.velocity
    out = []
    if track.style == "block":
        out = [Note(start, length, p, v) for p in pitches]
    elif track.style in ("arp", "pulse"):
        step = Fraction(1, 2)
        order = pitches + [pitches[0] + 12] if track.style == "arp" else None
        k, at = 0, Fraction(0)
        while at < length:
            piece = min(step, length - at)
            if track.style == "arp":
                out.append(Note(start + at, piece, order[k % len(order)], v - (0 if k % 2 == 0 else 12)))
            else:
                out += [Note(start + at, piece * Fraction(3, 4), p, v - (0 if k % 2 == 0 else 15)) for p in pitches]
            k += 1
            at += step
    elif track.style == "bass":
        root = pitches[0] - 12
        at, k = Fraction(0), 0
        while at < length:
            piece = min(Fraction(1), length - at)
            out.append(Note(start + at, piece * Fraction(9, 10), root + (7 if k % 2 else 0), v))
            at += 1
            k += 1
    else:
        raise ValueError(f"unknown style {track.style!r}")
    return out


def parse(text, where):
    score = Score()
    track = None
    for number, raw in enumerate(text.splitlines(), 1):
        line = re.sub(r"(^|\s)#.*", "", raw).strip()
        if not line:
            continue
        try:
            words = line.split()
            head = words[0]
            if head == "tempo":
                score.tempo = float(words[1])
                if not 20 <= score.tempo <= 400:
                    raise ValueError("tempo must be 20 to 400")
            elif head == "loop":
                score.loop = True
            elif head == "level":
                score.level = float(words[1])
            elif head == "track":
                if len(words) < 2:
                    raise ValueError("a track needs a name")
                track = Track(words[1])
                for word in words[2:]:
                    key, _, value = word.partition("=")
                    if key == "drum":
                        track.drum = True
                    elif key == "chords":
                        track.chords = True
                    elif key in ("program", "vel", "pan", "octave"):
                        number_value = int(value)
                        limits = {"program": (0, 127), "vel": (1, 127), "pan": (0, 127), "octave": (0, 8)}[key]
                        if not limits[0] <= number_value <= limits[1]:
                            raise ValueError(f"{key} must be {limits[0]} to {limits[1]}")
                        setattr(track, {"vel": "velocity"}.get(key, key), number_value)
                    elif key == "style":
                        track.style = value
                    else:
                        raise ValueError(f"unknown track option {word!r}")
                score.tracks.append(track)
            else:
                if track is None:
                    raise ValueError("notes before the first track")
                repeat = 1
                if re.fullmatch(r"x\d+", words[-1]):
                    repeat = int(words[-1][1:])
                    words = words[:-1]
                for _ in range(repeat):
                    for word in words:
                        _play(track, word)
        except (ValueError, IndexError, ZeroDivisionError) as error:
            raise ScoreError(f"{where}:{number}: {error}") from None
    if not score.tracks or score.beats == 0:
        raise ScoreError(f"{where}: the score plays nothing")
    return score


def _play(track, word):
    name, _, length = word.partition(":")
    if length:
        track.beats = _beats(length)
    start, beats = track.cursor, track.beats
    track.cursor += beats
    if name == "r":
        return
    accent = 0
    while name.endswith(("!", "?")):
        accent += 15 if name.endswith("!") else -20
        name = name[:-1]
    velocity = max(1, min(127, track.velocity + accent))
    if track.chords:
        for note in _expand_chord(track, name, start, beats):
            track.notes.append(Note(note.start, note.length, note.pitch, max(1, min(127, note.velocity + accent))))
        return
    for part in name.split("+"):
        if track.drum:
            if part not in DRUMS:
                raise ValueError(f"unknown drum {part!r}")
            pitch = DRUMS[part]
        else:
            pitch = pitch_of(part)
        track.notes.append(Note(start, beats * Fraction(19, 20), pitch, velocity))
