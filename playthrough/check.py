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
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DESIGN_HEIGHT = 1136
SEED = 7
# How far a colour may drift per channel before the place looks different.
# The host's colour command averages 7 x 7 design units around the point, so a
# line of anti-aliasing does not decide a check.
TOLERANCE = 24
# Whether each look also writes its shot, for a person to look at (--keep, --record).
SHOTS = False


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
        # expect look X Y #RRGGBB what it is: the host prints the colour it sees there.
        shot = "shot-%d.png" % number
        if SHOTS:
            step.commands.append("shot " + shot)
        step.commands.append("colour %s %s" % (words[1], words[2]))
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
    seen_colours = [tuple(int(line[-6:][i:i + 2], 16) for i in (0, 2, 4))
                    for line in out.splitlines() if line.startswith("colour ")]
    if len(seen_colours) != len(step.looks):
        fail(step, "the host printed %d colours for %d looks:\n%s"
             % (len(seen_colours), len(step.looks), out))
    for (shot, x, y, colour, what, line), seen in zip(step.looks, seen_colours):
        if record:
            print("  line %d: (%g, %g) #%02x%02x%02x %s" % ((line, x, y) + seen + (what,)))
            continue
        if any(abs(a - b) > TOLERANCE for a, b in zip(seen, colour)):
            where = os.path.join(folder, shot) if SHOTS else "(--keep keeps the shots)"
            fail(step, "line %d: at (%g, %g) %s should look #%02x%02x%02x, the frame shows #%02x%02x%02x; %s"
                 % ((line, x, y, what) + colour + seen + (where,)))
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
    global SHOTS
    SHOTS = bool(options.keep or options.record)
    # Each step runs the host from the data folder: a path relative to here would lead nowhere.
    options.host = os.path.abspath(options.host)
    if options.pack:
        options.pack = os.path.abspath(options.pack)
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
