#!/usr/bin/env python3
"""Bakes the sounds under SOURCE/sound into OUT: every NAME.score becomes the file NAME at the same place.

    bake_sound.py SOURCE_ASSETS_DIR OUT_ASSETS_DIR

A score (the format is in soundlib/score.py) is written as MIDI, played through fluidsynth with the
TimGM6mb soundfont, trimmed (or, for a loop, folded to its exact length), brought to a common loudness and
encoded with oggenc. Files whose names end in .mp3 or .wav hold Ogg Vorbis too; the mixer goes by content.
Only changed scores are baked again (OUT/.bake-sound/stamps.json); the measured levels are kept in
OUT/.bake-sound/levels.json.
"""

import concurrent.futures
import hashlib
import json
import os
import subprocess
import sys
import tempfile
import time
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from soundlib import audio, midi, score  # noqa: E402

SOUNDFONT = Path("/usr/share/sounds/sf2/TimGM6mb.sf2")
STATE = ".bake-sound"
EFFECT_LEVEL = -16.0
LOOP_LEVEL = -20.0


class BakeError(Exception):
    pass


def code_hash():
    digest = hashlib.sha256()
    here = Path(__file__).resolve().parent
    for path in [Path(__file__).resolve(), *sorted((here / "soundlib").glob("*.py"))]:
        digest.update(path.read_bytes())
    digest.update(str(SOUNDFONT.stat().st_size if SOUNDFONT.exists() else 0).encode())
    return digest.hexdigest()


def bake(source, where, out_path):
    """Bakes one score; returns its loudness and peak in dB."""
    piece = score.parse(source.read_text(encoding="utf-8"), where)
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        (work / "score.mid").write_bytes(midi.write(piece))
        try:
            subprocess.run(["fluidsynth", "-n", "-i", "-q", "-r", str(audio.RATE), "-T", "wav", "-O", "s16",
                            "-F", str(work / "raw.wav"), str(SOUNDFONT), str(work / "score.mid")],
                           check=True, capture_output=True, timeout=300)
        except (OSError, subprocess.SubprocessError) as error:
            raise BakeError(f"{where}: fluidsynth failed: {error}") from None
        samples = audio.read_wav((work / "raw.wav").read_bytes())
        if piece.loop:
            samples = audio.fold_loop(samples, round(piece.seconds * audio.RATE))
        else:
            samples = audio.trim(samples)
        target = piece.level if piece.level is not None else (LOOP_LEVEL if piece.loop else EFFECT_LEVEL)
        levelled, loudness, peak = audio.level(samples, target)
        (work / "level.wav").write_bytes(audio.write_wav(levelled))
        serial = zlib.crc32(where.encode()) & 0x7FFFFFFF
        try:
            subprocess.run(["oggenc", "-Q", "-q", "5", "-s", str(serial), "-o", str(work / "out.ogg"),
                            str(work / "level.wav")], check=True, capture_output=True, timeout=300)
        except (OSError, subprocess.SubprocessError) as error:
            raise BakeError(f"{where}: oggenc failed: {error}") from None
        out_path.parent.mkdir(parents=True, exist_ok=True)
        temp = out_path.with_name(f".{out_path.name}.{os.getpid()}.tmp")
        temp.write_bytes((work / "out.ogg").read_bytes())
        os.replace(temp, out_path)
    return {"loudness": round(loudness, 2), "peak": round(peak, 2), "loop": piece.loop,
            "seconds": round(len(levelled) / 2 / audio.RATE, 3)}


def main(argv):
    if len(argv) != 3:
        print("usage: bake_sound.py SOURCE_ASSETS_DIR OUT_ASSETS_DIR", file=sys.stderr)
        return 2
    source, out_dir = Path(argv[1]).resolve(), Path(argv[2]).resolve()
    sound_dir = source / "sound"
    state = out_dir / STATE
    started = time.monotonic()
    scores = sorted(sound_dir.rglob("*.score"))
    code = code_hash()
    try:
        old = json.loads((state / "stamps.json").read_text())
        levels = json.loads((state / "levels.json").read_text())
    except (OSError, ValueError):
        old, levels = {}, {}
    new, jobs = {}, []
    root = source.parent
    for path in scores:
        name = str(path.relative_to(sound_dir).with_suffix(""))
        fp = hashlib.sha256(code.encode() + path.read_bytes()).hexdigest()
        new[name] = fp
        if old.get(name) != fp or not (out_dir / name).exists() or name not in levels:
            shown = path.relative_to(root) if path.is_relative_to(root) else path
            jobs.append((name, path, str(shown)))
    try:
        with concurrent.futures.ProcessPoolExecutor(max(1, min(6, os.cpu_count() or 1))) as pool:
            futures = {name: pool.submit(bake, path, shown, out_dir / name) for name, path, shown in jobs}
            for name, future in futures.items():
                levels[name] = future.result()
    except (score.ScoreError, BakeError, ValueError) as error:
        print(f"bake_sound: {error}", file=sys.stderr)
        return 1
    for name in set(old) - set(new):
        (out_dir / name).unlink(missing_ok=True)
        levels.pop(name, None)
    state.mkdir(parents=True, exist_ok=True)
    (state / "levels.json").write_text(json.dumps({k: levels[k] for k in sorted(new)}, indent=1))
    (state / "stamps.json").write_text(json.dumps(new, indent=1, sort_keys=True))
    if jobs:
        print(f"bake_sound: baked {len(jobs)} of {len(scores)} sounds in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
