"""Reads the master tables the way the game does, for the generators.

The split rule mirrors the game's reader: a backslash right before a separator
keeps the separator inside the piece, empty pieces inside a text stay, and an
empty last piece is dropped.
"""

import os


def split(text, sep):
    pieces = []
    start = 0
    search = 0
    while True:
        p = text.find(sep, search)
        if p < 0:
            break
        if p > 0 and text[p - 1] == "\\":
            text = text[: p - 1] + text[p:]
            search = p
            continue
        pieces.append(text[start:p])
        start = search = p + 1
    if start < len(text):
        pieces.append(text[start:])
    return pieces


def read(csv_dir, name):
    """The data rows of master `name` (header dropped), each a list of fields."""
    path = os.path.join(csv_dir, name + ".csv")
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")
    lines = split(text, "\n")
    return [split(line, ",") for line in lines[1:]]
