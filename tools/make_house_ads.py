#!/usr/bin/env python3
"""Makes the house-ad server's files: five icons and the five pages they open.

usage: make_house_ads.py OUT_DIR WORK_DIR

OUT_DIR gets the server's tree as the shop asks for it:
  us/pelomira_android/img/homeicon1.png .. homeicon5.png   (the panel's icons)
  us/pelomira_android/homeicon1.html .. homeicon5.html     (the page each icon opens)
The icons are SVG drawn here and rendered with rsvg-convert. Output is
deterministic: no clock, no randomness.
"""

import html
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import (BUTTER, BUTTER_DARK, CORAL, CORAL_DARK, INK, LAVENDER, LAVENDER_DARK, MINT,  # noqa: E402
                 MINT_DARK, PEACH, SKY, SKY_DARK, WHITE, bonito, paw, star, svg, text)

SIZE = 140
BASE = "us/pelomira_android"

# One made-up game a row: title, one line about it, face colour, rim colour, motif.
GAMES = (
    ("Paw Garden", "Grow a garden that cats love to nap in.", MINT, MINT_DARK, "paw"),
    ("Bonito Rush", "Catch the flakes before the gulls do.", BUTTER, BUTTER_DARK, "fish"),
    ("Star Whiskers", "Connect the stars into cat-shaped skies.", LAVENDER, LAVENDER_DARK, "star"),
    ("Yarn Tangle", "Untangle the yarn, one knot at a time.", CORAL, CORAL_DARK, "yarn"),
    ("Cloud Kitten", "Hop from cloud to cloud with a tiny kitten.", SKY, SKY_DARK, "cloud"),
)


def motif(kind, cx, cy):
    if kind == "paw":
        return paw(cx, cy + 4, 70, WHITE)
    if kind == "fish":
        return bonito(cx, cy, 70, True)
    if kind == "star":
        return star(cx, cy, 36, BUTTER, sw=3) + star(cx - 36, cy - 30, 10, WHITE, sw=2)
    if kind == "yarn":
        return (f'<circle cx="{cx}" cy="{cy}" r="32" fill="{PEACH}" stroke="{INK}" stroke-width="3"/>'
                f'<path d="M{cx - 26},{cy - 14} Q{cx},{cy + 4} {cx + 24},{cy - 18} M{cx - 30},{cy + 4} '
                f'Q{cx},{cy + 24} {cx + 30},{cy - 2} M{cx - 18},{cy + 24} Q{cx + 4},{cy + 30} {cx + 22},{cy + 20}" '
                f'fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>')
    return (f'<path d="M{cx - 40},{cy + 16} a18,18 0 0 1 10,-32 a24,24 0 0 1 44,-4 a18,18 0 0 1 26,36 Z" '
            f'fill="{WHITE}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')


def icon(number, game):
    title, _, fill, dark, kind = game
    body = (
        f'<rect x="6" y="10" width="{SIZE - 12}" height="{SIZE - 14}" rx="30" fill="#000" opacity="0.15"/>'
        f'<rect x="4" y="4" width="{SIZE - 12}" height="{SIZE - 12}" rx="30" fill="{dark}" '
        f'stroke="{INK}" stroke-width="4"/>'
        f'<rect x="12" y="10" width="{SIZE - 28}" height="{SIZE - 34}" rx="24" fill="{fill}"/>'
        + motif(kind, SIZE / 2 - 2, SIZE / 2 - 14)
        + text(SIZE / 2 - 2, SIZE - 26, title.split()[0], 20, WHITE, outline=INK, ow=5)
        + text(SIZE - 24, 22, str(number), 16, INK, weight=0.8))
    return svg(SIZE, SIZE, body)


def page(number, game):
    title, line, fill, dark, _ = game
    return (
        "<!DOCTYPE html>\n"
        '<html lang="en">\n<head>\n<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        f"<title>{html.escape(title)}</title>\n"
        "<style>\n"
        f"body {{ margin: 0; font-family: sans-serif; background: {fill}; color: {INK}; text-align: center; }}\n"
        f"main {{ max-width: 32em; margin: 3em auto; padding: 2em; background: #fff; border: 4px solid {dark};"
        " border-radius: 1.5em; }\n"
        "img { width: 140px; height: 140px; }\n"
        "</style>\n</head>\n<body>\n<main>\n"
        f'<img src="img/homeicon{number}.png" alt="">\n'
        f"<h1>{html.escape(title)}</h1>\n<p>{html.escape(line)}</p>\n"
        "<p>A game from the makers of tasselfin. Coming soon.</p>\n"
        "</main>\n</body>\n</html>\n")


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    out_dir, work_dir = argv[1:]
    os.makedirs(os.path.join(out_dir, BASE, "img"), exist_ok=True)
    os.makedirs(work_dir, exist_ok=True)
    for number, game in enumerate(GAMES, 1):
        src = os.path.join(work_dir, f"homeicon{number}.svg")
        with open(src, "w", encoding="utf-8") as f:
            f.write(icon(number, game))
        dst = os.path.join(out_dir, BASE, "img", f"homeicon{number}.png")
        r = subprocess.run(["rsvg-convert", "--format=png", "-o", dst, src], capture_output=True, text=True)
        if r.returncode != 0:
            print(f"make_house_ads: {src}: {r.stderr.strip()}", file=sys.stderr)
            return 1
        with open(os.path.join(out_dir, BASE, f"homeicon{number}.html"), "w", encoding="utf-8") as f:
            f.write(page(number, game))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
