#!/usr/bin/env python3
"""Lays pictures of the pack out on one sheet for a look over the art.

usage: contact_sheet.py OUT.png CELL COLUMNS PICTURE.png...

Each picture is scaled to fit a CELL x CELL box on a checkerboard, so that
transparent edges show, with its file name below.
"""

import os
import struct
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def main(argv):
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    out, cell, cols, files = argv[1], int(argv[2]), int(argv[3]), argv[4:]
    label = 18
    rows = (len(files) + cols - 1) // cols
    w, h = cols * cell, rows * (cell + label)
    parts = [
        '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
        '<rect width="16" height="16" fill="#ddd"/><rect width="8" height="8" fill="#bbb"/>'
        '<rect x="8" y="8" width="8" height="8" fill="#bbb"/></pattern></defs>'
        f'<rect width="{w}" height="{h}" fill="url(#chk)"/>'
    ]
    for i, f in enumerate(files):
        x, y = (i % cols) * cell, (i // cols) * (cell + label)
        pw, ph = png_size(f)
        k = min((cell - 8) / pw, (cell - 8) / ph, 1.0)
        dw, dh = pw * k, ph * k
        parts.append(f'<image x="{x + (cell - dw) / 2}" y="{y + (cell - dh) / 2}" width="{dw}" height="{dh}" '
                     f'href="file://{os.path.abspath(f)}"/>')
        parts.append(f'<text x="{x + cell / 2}" y="{y + cell + 13}" font-size="11" font-family="DejaVu Sans" '
                     f'text-anchor="middle">{escape(os.path.basename(f))} {pw}x{ph}</text>')
    doc = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}">{"".join(parts)}</svg>'
    # rsvg loads pictures only from below the document's own folder.
    base = os.path.commonpath([os.path.dirname(os.path.abspath(f)) for f in files])
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, dir=base) as t:
        t.write(doc)
    try:
        subprocess.run(["rsvg-convert", "-o", out, t.name], check=True)
    finally:
        os.unlink(t.name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
