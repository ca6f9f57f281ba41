#!/usr/bin/env python3
"""Plays playthrough/yard.play on the headless desktop host and checks each step.

Each step is one launch of the host on the same data folder, with the clock set
where the step says and the seed fixed, so every run replays the same game. The
host's own script commands pass through; the lines that begin with "expect" are
the checks: what the player sees (the scene's name, the colour at a point of a
screenshot, a line the host prints) and what the game stored (a database query,
a key-value setting). The first step that fails is named, with what it saw.

usage: check.py --host build/test/desktop/tasselfin [--play FILE] [--keep DIR]
"""

import argparse
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DESIGN_HEIGHT = 1136
SEED = 7
# How far a colour may drift per channel before the place looks different.
TOLERANCE = 24
# How far around a point the colour is averaged (design units), so a line of
# anti-aliasing does not decide a check.
RADIUS = 3


class Step:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.clock = None
        self.commands = []  # host script lines
        self.looks = []  # (shot file, x, y, colour, what, line)
        self.scenes = []  # expected scene names in order
        self.printed = []  # (text, line)
        self.stored = []  # (kind, query or key, value, line)


def fail(step, why):
    raise SystemExit("playthrough: step \"%s\" failed: %s" % (step.name, why))


def parse(path):
    steps = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, raw in enumerate(lines, 1):
        text = raw.split(" # ", 1)[0].strip()
        if not text or text.startswith("#"):
            continue
        if text.startswith("step "):
            steps.append(Step(text[5:].strip(), number))
            continue
        if not steps:
            raise SystemExit("%s:%d: a command before the first step" % (path, number))
        step = steps[-1]
        words = text.split()
        if words[0] == "launch":
            step.clock = words[1]
        elif words[0] == "expect":
            expect(step, words[1:], text, path, number)
        else:
            step.commands.append(text)
    return steps


def expect(step, words, text, path, number):
    kind = words[0]
    if kind == "scene":
        step.commands.append("scene")
        step.scenes.append(words[1])
    elif kind == "look":
        # expect look X Y #RRGGBB what it is
        shot = "shot-%d.png" % number
        step.commands.append("shot " + shot)
        colour = tuple(int(words[3][i:i + 2], 16) for i in (1, 3, 5))
        step.looks.append((shot, float(words[1]), float(words[2]), colour, " ".join(words[4:]), number))
    elif kind == "printed":
        step.printed.append((text.split("printed", 1)[1].strip(), number))
    elif kind == "kv":
        step.stored.append(("kv", words[1], " ".join(words[2:]), number))
    elif kind == "sql":
        query, _, value = text.split("sql", 1)[1].partition("=>")
        step.stored.append(("sql", query.strip(), value.strip(), number))
    else:
        raise SystemExit("%s:%d: unknown check %r" % (path, number, kind))


def read_png(path):
    """The pixels of an 8-bit, non-interlaced RGB or RGBA PNG as rows of bytes."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("%s: not an 8-bit RGB(A) picture" % path)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + guess) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def colour_at(picture, x, y):
    width, height, channels, rows = picture
    column, row = int(round(x)), int(round(DESIGN_HEIGHT - y))
    total, count = [0, 0, 0], 0
    for py in range(max(0, row - RADIUS), min(height, row + RADIUS + 1)):
        for px in range(max(0, column - RADIUS), min(width, column + RADIUS + 1)):
            for c in range(3):
                total[c] += rows[py][px * channels + c]
            count += 1
    return tuple(t // max(count, 1) for t in total)


def stored_value(folder, kind, what):
    if kind == "kv":
        try:
            with open(os.path.join(folder, "settings.kv"), encoding="utf-8") as f:
                for line in f:
                    parts = line.rstrip("\n").split("\t")
                    if len(parts) == 3 and parts[1] == what:
                        return parts[2]
        except OSError:
            pass
        return "(not set)"
    db = sqlite3.connect("file:%s?mode=ro" % os.path.join(folder, "tasselfin.db"), uri=True)
    try:
        rows = db.execute(what).fetchall()
    finally:
        db.close()
    return " ".join("|".join(str(v) for v in row) for row in rows)


def play(step, host, folder, pack):
    script = os.path.join(folder, "step.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(step.commands + ["quit"]) + "\n")
    # The shop's house-ad icons come from a port where nothing listens, so no run waits on a
    # network and every run draws the same empty panel.
    args = [host, "--headless", "--data-dir", folder, "--seed", str(SEED), "--script", script,
            "--ad-host", "127.0.0.1:9"]
    if pack:
        args += ["--assets", pack]
    if step.clock:
        args += ["--clock", step.clock]
    env = dict(os.environ, TZ="UTC", SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    run = subprocess.run(args, cwd=folder, env=env, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        fail(step, "the host exited with %d:\n%s" % (run.returncode, run.stderr[-3000:]))
    return run.stdout


def check(step, out, folder, record):
    scenes = [line[len("scene: "):] for line in out.splitlines() if line.startswith("scene: ")]
    if scenes != step.scenes:
        fail(step, "the scenes were %s, not %s" % (scenes, step.scenes))
    for text, line in step.printed:
        if text not in out:
            fail(step, "line %d: the host did not print %r; it printed:\n%s" % (line, text, out))
    for shot, x, y, colour, what, line in step.looks:
        seen = colour_at(read_png(os.path.join(folder, shot)), x, y)
        if record:
            print("  line %d: (%g, %g) #%02x%02x%02x %s" % ((line, x, y) + seen + (what,)))
            continue
        if any(abs(a - b) > TOLERANCE for a, b in zip(seen, colour)):
            fail(step, "line %d: at (%g, %g) %s should look #%02x%02x%02x, the shot %s shows #%02x%02x%02x"
                 % ((line, x, y, what) + colour + (os.path.join(folder, shot),) + seen))
    for kind, what, value, line in step.stored:
        seen = stored_value(folder, kind, what)
        if seen != value:
            fail(step, "line %d: %s %s holds %r, not %r" % (line, kind, what, seen, value))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--host", required=True)
    parser.add_argument("--pack", help="the asset pack (default: the host's own)")
    parser.add_argument("--play", default=os.path.join(HERE, "yard.play"))
    parser.add_argument("--keep", help="play in this folder and keep it (it must not exist)")
    parser.add_argument("--record", action="store_true",
                        help="print the colour each look sees instead of comparing it")
    options = parser.parse_args()
    steps = parse(options.play)
    folder = os.path.abspath(options.keep or tempfile.mkdtemp(prefix="playthrough-"))
    os.makedirs(folder, exist_ok=bool(not options.keep))
    try:
        for number, step in enumerate(steps, 1):
            out = play(step, options.host, folder, options.pack)
            check(step, out, folder, options.record)
            print("playthrough: %d/%d %s: ok" % (number, len(steps), step.name), flush=True)
    except SystemExit:
        print("playthrough: the data folder is kept in %s" % folder, file=sys.stderr)
        raise
    if not options.keep:
        shutil.rmtree(folder)
        # The stand-in store keeps its transactions beside the data folder.
        shutil.rmtree(folder + ".store", ignore_errors=True)
    print("playthrough: all %d steps passed" % len(steps))


if __name__ == "__main__":
    main()
