#!/usr/bin/env python3
"""Makes the pack's sound effects and music: synthesised here, encoded to MP3 with lame.

usage: make_sounds.py OUT_SOUND_DIR WORK_DIR

Writes OUT/se/<name>.mp3 and OUT/bgm/<name>.mp3. Every sample comes from
fixed formulas (the noise from a seeded generator), so each build makes the
same bytes.
"""

import array
import functools
import math
import os
import subprocess
import sys
import wave
from concurrent.futures import ProcessPoolExecutor

RATE = 22050
TAU = 2 * math.pi


def hz(note):
    """Frequency of a note name such as 'A4' or 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = names[note[0]]
    rest = note[1:]
    if rest.startswith("#"):
        n += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        n -= 1
        rest = rest[1:]
    return 440.0 * 2 ** ((n + 12 * (int(rest) - 4)) / 12)


class Track:
    def __init__(self, seconds):
        self.buf = [0.0] * int(seconds * RATE)

    def add(self, start, samples, gain=1.0):
        i0 = int(start * RATE)
        buf = self.buf
        n = min(len(samples), len(buf) - i0)
        for i in range(n):
            buf[i0 + i] += samples[i] * gain

    def add_wrapped(self, start, samples, gain=1.0):
        """Adds with wrap-around, so a note ringing past the end sounds at the start of the loop."""
        i0 = int(start * RATE)
        buf = self.buf
        n = len(buf)
        for i, s in enumerate(samples):
            buf[(i0 + i) % n] += s * gain

    def write(self, path, peak, loop=False):
        """Writes the track as 16-bit PCM scaled to `peak` of full scale.

        The game mixes one effect at a time over the music at full volume, so the two peaks
        (MUSIC_PEAK + EFFECT_PEAK, with room for the MP3 round trip and the mixer's resampling)
        stay below full scale instead of clipping. A loop starts at a zero crossing of its
        wrapped signal, so its first sample follows its last; every track fades in and a loop
        also out over a few milliseconds, so neither the start nor the gap a decoder may leave at
        the loop point clicks.
        """
        buf = self.buf
        if loop:
            k = zero_crossing(buf, int(0.25 * RATE))
            buf = buf[k:] + buf[:k]
        m = max(1e-9, max(abs(s) for s in buf))
        k = peak / m
        n = len(buf)
        ramp = int(FADE_SECONDS * RATE)

        def shaped(i, s):
            g = min(1.0, i / ramp)
            if loop:
                g = min(g, (n - 1 - i) / ramp)
            return s * k * g

        pcm = array.array("h", (int(max(-1.0, min(1.0, shaped(i, s))) * 32767) for i, s in enumerate(buf)))
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())


# Peaks of the music and of each effect, as fractions of full scale: their sum leaves a tenth of
# headroom for the encoder's and the mixer's overshoot.
MUSIC_PEAK = 0.36
EFFECT_PEAK = 0.46
FADE_SECONDS = 0.005


def zero_crossing(buf, within):
    """The index in the first `within` samples where the wrapped signal crosses zero most quietly."""
    best, best_level = 0, abs(buf[0])
    for i in range(min(within, len(buf))):
        a, b = buf[i - 1], buf[i]
        if (a <= 0 <= b or b <= 0 <= a) and abs(b) < best_level:
            best, best_level = i, abs(b)
    return best


def tone(freq, dur, attack=0.005, decay=6.0, harmonics=((1, 1.0),), sweep_to=None, vibrato=0.0):
    """A note: summed harmonics under an attack and an exponential decay; optional pitch glide."""
    n = int(dur * RATE)
    out = [0.0] * n
    phase = 0.0
    f1 = sweep_to if sweep_to else freq
    for i in range(n):
        t = i / RATE
        f = freq * (f1 / freq) ** (i / n) if sweep_to else freq
        if vibrato:
            f *= 1 + 0.02 * math.sin(TAU * vibrato * t)
        phase += TAU * f / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        fade = min(1.0, (n - i) / (0.004 * RATE))
        out[i] = env * fade * sum(a * math.sin(phase * k) for k, a in harmonics)
    return out


def noise(dur, seed, decay=20.0, smooth=0.0):
    """Seeded noise under a decay; `smooth` (0..1) darkens it with a one-pole low-pass."""
    n = int(dur * RATE)
    out = [0.0] * n
    state = seed
    prev = 0.0
    for i in range(n):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        v = state / 0x3FFFFFFF - 1.0
        prev = prev * smooth + v * (1 - smooth)
        out[i] = prev * math.exp(-decay * i / RATE)
    return out


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.08))
PLUCK = ((1, 1.0), (2, 0.5), (3, 0.2))
SOFT = ((1, 1.0), (2, 0.15))


def se(seconds, parts):
    t = Track(seconds)
    for start, samples, gain in parts:
        t.add(start, samples, gain)
    return t


@functools.lru_cache(maxsize=None)
def effects():
    return {
        "se_kettei": se(0.32, [(0, tone(hz("E6"), 0.2, decay=18, harmonics=BELL), 0.8),
                               (0.07, tone(hz("B6"), 0.25, decay=14, harmonics=BELL), 0.8)]),
        "se_cancel": se(0.36, [(0, tone(hz("G5"), 0.2, decay=16, harmonics=SOFT), 0.8),
                               (0.09, tone(hz("D5"), 0.27, decay=12, harmonics=SOFT), 0.8)]),
        "se_kounyu": se(0.9, [(0.00, tone(hz("C6"), 0.3, decay=10, harmonics=BELL), 0.6),
                              (0.06, tone(hz("E6"), 0.3, decay=10, harmonics=BELL), 0.6),
                              (0.12, tone(hz("G6"), 0.3, decay=10, harmonics=BELL), 0.6),
                              (0.20, tone(hz("C7"), 0.7, decay=5, harmonics=BELL), 0.7),
                              (0.20, noise(0.05, 11, decay=60), 0.25)]),
        "se_setti": se(0.35, [(0, tone(180, 0.18, decay=20, sweep_to=70), 1.0),
                              (0.02, tone(hz("A5"), 0.3, decay=14, harmonics=PLUCK), 0.4)]),
        "se_tidy": se(0.45, [(0, noise(0.3, 23, decay=8, smooth=0.85), 0.7),
                             (0.0, tone(900, 0.28, decay=8, sweep_to=300, harmonics=SOFT), 0.35),
                             (0.3, tone(hz("C5"), 0.15, decay=25, harmonics=PLUCK), 0.5)]),
        "se_nakigoe": meow(),
        "se_camera": se(0.3, [(0, noise(0.04, 5, decay=70), 1.0), (0, tone(2400, 0.02, decay=200), 0.4),
                              (0.11, noise(0.07, 9, decay=45, smooth=0.3), 0.9),
                              (0.11, tone(1600, 0.03, decay=150), 0.3)]),
        "se_takaraget": se(1.3, [(0.09 * k, tone(hz(n), 0.9 - 0.05 * k, decay=5, harmonics=BELL), 0.5)
                                 for k, n in enumerate(("C5", "E5", "G5", "C6", "E6", "G6"))]
                           + [(0.55, tone(hz("C7"), 0.7, decay=6, harmonics=BELL, vibrato=6), 0.35)]),
        "se_noraneko": se(0.45, [(0, tone(160, 0.35, decay=9, sweep_to=480, harmonics=((1, 1), (3, 0.3)),
                                          vibrato=18), 0.9),
                                 (0, noise(0.03, 17, decay=80), 0.5)]),
        "se_touso": se(0.75, [(0, tone(1400, 0.55, decay=3, sweep_to=260, harmonics=SOFT), 0.6)]
                       + [(0.05 + 0.1 * k, noise(0.04, 31 + k, decay=90, smooth=0.6), 0.7) for k in range(6)]),
    }


def meow():
    t = Track(0.62)
    n = int(0.55 * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        x = i / n
        # Rises to a peak a third of the way in, then sinks: "mi-aow".
        f = 520 + 380 * math.sin(math.pi * min(1.0, x * 1.5)) if x < 0.34 else 900 - 420 * (x - 0.34) / 0.66
        phase += TAU * f / RATE
        env = math.sin(math.pi * x) ** 0.6
        out[i] = env * (math.sin(phase) + 0.45 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase)
                        + 0.12 * math.sin(4 * phase))
    t.add(0.02, out)
    return t


def song(bpm, bars, chords, melody, bass_pattern, arp_pattern, lead=BELL, arp=PLUCK, swing=0.0):
    beat = 60.0 / bpm
    seconds = bars * 4 * beat
    t = Track(seconds)
    for bar in range(bars):
        chord = chords[bar % len(chords)]
        b0 = bar * 4 * beat
        for pos, idx, octave_down in bass_pattern:
            f = hz(chord[idx]) / (2 ** octave_down)
            t.add_wrapped(b0 + pos * beat, tone(f, beat * 1.6, attack=0.01, decay=2.5, harmonics=SOFT), 0.55)
        for k, idx in enumerate(arp_pattern):
            if idx is None:
                continue
            start = b0 + k * beat / 2 + (swing * beat if k % 2 else 0)
            t.add_wrapped(start, tone(hz(chord[idx]), beat * 1.2, decay=4.5, harmonics=arp), 0.22)
    for start, note, length in melody:
        t.add_wrapped(start * beat, tone(hz(note), length * beat + 0.4, attack=0.01, decay=2.2,
                                         harmonics=lead, vibrato=5), 0.42)
    return t


def bgm_main():
    # A slow, cosy waltz-like walk around C major: 8 bars at 92 bpm (about 21 s).
    chords = [("C3", "E4", "G4", "C5"), ("A2", "E4", "A4", "C5"), ("F2", "F4", "A4", "C5"), ("G2", "D4", "G4", "B4"),
              ("C3", "E4", "G4", "C5"), ("A2", "E4", "A4", "C5"), ("D3", "D4", "F4", "A4"), ("G2", "D4", "G4", "B4")]
    tune = ["E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5", "E5", "C5", "A4", "C5", "D5", "B4", "G4", "A4",
            "C5", "E5", "G5", "E5", "A5", "G5", "E5", "C5", "D5", "F5", "A5", "F5", "D5", "B4", "G4", "D5"]
    melody = [(k * 1.0 if k % 4 != 3 else k + 0.5, n, 0.9 if k % 4 != 2 else 1.4) for k, n in enumerate(tune)]
    bass = [(0, 0, 0), (2, 0, 0)]
    arp = [1, 2, 3, 2, 1, 2, 3, 2]
    return song(92, 8, chords, melody, bass, arp)


def bgm_noraneko():
    # The stray's theme: a sneaky, bouncy A minor at 140 bpm, 16 bars (about 27 s).
    chords = [("A2", "A4", "C5", "E5"), ("E2", "G#4", "B4", "E5"), ("A2", "A4", "C5", "E5"), ("E2", "G#4", "B4", "D5"),
              ("F2", "A4", "C5", "F5"), ("G2", "B4", "D5", "G5"), ("A2", "A4", "C5", "E5"), ("E2", "G#4", "B4", "E5")]
    phrase = ["A4", None, "C5", "E5", "D5", "C5", "B4", None, "G#4", None, "B4", "E5", "D5", "B4", "G#4", None,
              "A4", "C5", "E5", "A5", "G5", "E5", "C5", None, "B4", "D5", "G#5", "E5", "B4", "G#4", "E4", None,
              "F5", None, "E5", "C5", "A4", "C5", "F5", None, "G5", None, "F5", "D5", "B4", "D5", "G5", None,
              "A5", "E5", "C5", "A4", "E5", "C5", "A4", None, "E5", None, "D5", "B4", "G#4", "B4", "E5", None]
    melody = []
    for rep in range(2):
        for k, n in enumerate(phrase):
            if n:
                melody.append((rep * 32 + k * 0.5, n, 0.35))
    bass = [(0, 0, 0), (1, 0, -1), (2, 0, 0), (3, 0, -1)]
    arp = [None, 1, None, 2, None, 1, None, 3]
    return song(140, 16, chords, melody, bass, arp, lead=PLUCK, arp=((1, 1.0), (3, 0.3)), swing=0.08)


def encode(wav, mp3, kbps):
    # -q 2 and no tag fields that vary: the same WAV always gives the same MP3.
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", str(kbps), "-q", "2",
                    wav, mp3], check=True)


def catalogue():
    """Name -> (folder, bitrate, factory); factories run in worker processes."""
    jobs = {name: ("se", 48, (lambda n=name: effects()[n])) for name in SE_NAMES}
    jobs["bgm_main"] = ("bgm", 56, bgm_main)
    jobs["bgm_noraneko"] = ("bgm", 56, bgm_noraneko)
    return jobs



SE_NAMES = ("se_kettei", "se_cancel", "se_kounyu", "se_setti", "se_tidy", "se_nakigoe", "se_camera",
            "se_takaraget", "se_noraneko", "se_touso")


def build(name, out_dir, work_dir):
    folder, kbps, make = catalogue()[name]
    wav = os.path.join(work_dir, name + ".wav")
    make().write(wav, MUSIC_PEAK if folder == "bgm" else EFFECT_PEAK, loop=folder == "bgm")
    encode(wav, os.path.join(out_dir, folder, name + ".mp3"), kbps)
    return name


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    out_dir, work_dir = argv[1:]
    for d in (os.path.join(out_dir, "se"), os.path.join(out_dir, "bgm"), work_dir):
        os.makedirs(d, exist_ok=True)
    with ProcessPoolExecutor(max_workers=3) as pool:
        futures = [pool.submit(build, n, out_dir, work_dir) for n in ("bgm_noraneko", "bgm_main")]
        for n in SE_NAMES:
            build(n, out_dir, work_dir)
        for f in futures:
            f.result()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
