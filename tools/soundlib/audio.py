"""The rendered sound's levels: trimming, folding a loop's tail onto its start, and level matching."""

import array
import io
import math
import wave

RATE = 44100
SILENCE = 33  # about -60 dB of full scale


def read_wav(data):
    with wave.open(io.BytesIO(data)) as w:
        if w.getsampwidth() != 2:
            raise ValueError("want 16-bit samples")
        channels = w.getnchannels()
        samples = array.array("h", w.readframes(w.getnframes()))
    if channels == 1:
        stereo = array.array("h", bytes(len(samples) * 4))
        stereo[0::2] = samples
        stereo[1::2] = samples
        samples = stereo
    elif channels != 2:
        raise ValueError("want one or two channels")
    return samples


def write_wav(samples):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())
    return out.getvalue()


def fold_loop(samples, frames):
    """Exactly `frames` frames; whatever rings on past them is mixed into the start, so the loop is seamless."""
    length = frames * 2
    if len(samples) < length:
        samples.extend([0] * (length - len(samples)))
    head = array.array("d", samples[:length])
    tail = samples[length:]
    for k in range(min(len(tail), length)):
        head[k] += tail[k]
    return head


def trim(samples):
    """Drops the silence at both ends and fades the last 20 ms out."""
    frames = len(samples) // 2
    first = next((k for k in range(frames) if abs(samples[2 * k]) > SILENCE or abs(samples[2 * k + 1]) > SILENCE), 0)
    last = next((k for k in range(frames - 1, -1, -1)
                 if abs(samples[2 * k]) > SILENCE or abs(samples[2 * k + 1]) > SILENCE), frames - 1)
    first = max(0, first - 44)
    out = array.array("d", samples[2 * first:2 * (last + 1)])
    fade = min(len(out) // 2, RATE // 50)
    for k in range(fade):
        g = k / fade
        idx = len(out) - 2 * (k + 1)
        out[idx] *= g
        out[idx + 1] *= g
    return out


def measure(samples):
    """(loudness, peak) in dB of full scale. Loudness is the mean power of the 50 ms blocks that sound,
    so that a short click and a long chime of the same strength measure alike."""
    block = RATE // 20 * 2
    powers = []
    for start in range(0, len(samples), block):
        chunk = samples[start:start + block]
        if chunk:
            power = sum(x * x for x in chunk) / len(chunk)
            powers.append(power)
    peak = max((abs(x) for x in samples), default=0)
    loud = [p for p in powers if p > (32768 * 10 ** (-50 / 20)) ** 2]
    mean = sum(loud) / len(loud) if loud else 0
    to_db = lambda v: 20 * math.log10(v / 32768) if v > 0 else -120.0
    return to_db(math.sqrt(mean)), to_db(peak)


def level(samples, target, ceiling=-1.0):
    """Scales to the target loudness, no further than keeps the peak under the ceiling. Returns the 16-bit
    samples and the loudness and peak reached."""
    loudness, peak = measure(samples)
    gain_db = min(target - loudness, ceiling - peak)
    gain = 10 ** (gain_db / 20)
    out = array.array("h", (max(-32767, min(32767, round(x * gain))) for x in samples))
    return out, loudness + gain_db, peak + gain_db
