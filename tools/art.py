"""Shared drawing vocabulary for the pack's pictures: palette, text, buttons,
boards and plates. Every function returns SVG markup in its own local units.
"""

from xml.sax.saxutils import escape

FONT = "MotoyaLMaru"
# The face of the title: the label face sets every letter in the same width, which leaves
# uneven gaps in a large word; this one is proportional, and as round.
TITLE_FONT = "Comfortaa"

# One palette for the whole pack: warm cream paper, cocoa ink and soft pastels.
INK = "#5a3e36"
INK_SOFT = "#8a6a5c"
PAPER = "#fff6e6"
PAPER_DEEP = "#f6e3c6"
WHITE = "#ffffff"
CORAL = "#f28c7a"
CORAL_DARK = "#d86a5a"
MINT = "#7cc8a0"
MINT_DARK = "#56a57c"
BUTTER = "#ffd66b"
BUTTER_DARK = "#e9b23c"
SKY = "#9fd3ee"
SKY_DARK = "#6fb0d6"
LAVENDER = "#c3b0e6"
LAVENDER_DARK = "#9b86c8"
PEACH = "#f7b89a"
PINK = "#f6a8c0"
GOLD = "#f5c030"
GOLD_DARK = "#c98d12"
GRASS = "#9ccc78"
GRASS_DARK = "#7db45e"
LEAF = "#6aa84f"


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
        f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n'
    )


def text(x, y, s, size, fill=INK, anchor="middle", outline=None, ow=0, weight=1.2, family=FONT):
    """A label; `weight` thickens the thin face with a stroke of its own colour."""
    s = escape(s)
    # The face's capitals and digits sit about 0.36 em above the baseline.
    bold = ' font-weight="bold"' if family == TITLE_FONT else ""
    common = (
        f'x="{x}" y="{y + size * 0.36:.1f}" font-family="{family}"{bold} font-size="{size}" '
        f'text-anchor="{anchor}"'
    )
    out = ""
    if outline:
        out += (
            f'<text {common} fill="{outline}" stroke="{outline}" '
            f'stroke-width="{ow}" stroke-linejoin="round">{s}</text>'
        )
    out += (
        f'<text {common} fill="{fill}" stroke="{fill}" stroke-width="{weight}" '
        f'stroke-linejoin="round">{s}</text>'
    )
    return out


def lines(x, y, rows, size, lh, fill=INK, anchor="middle", weight=1.0):
    return "".join(text(x, y + i * lh, r, size, fill, anchor, weight=weight) for i, r in enumerate(rows))


def pill(x, y, w, h, fill, dark, r=None, border=INK, bw=3):
    """A soft raised shape: a darker base, the face, and a gloss on top."""
    r = h / 2.4 if r is None else r
    return (
        f'<rect x="{x}" y="{y + 5}" width="{w}" height="{h - 5}" rx="{r}" fill="{dark}" '
        f'stroke="{border}" stroke-width="{bw}"/>'
        f'<rect x="{x}" y="{y}" width="{w}" height="{h - 6}" rx="{r}" fill="{fill}" '
        f'stroke="{border}" stroke-width="{bw}"/>'
        f'<rect x="{x + r * 0.6}" y="{y + 5}" width="{w - r * 1.2}" height="{(h - 6) * 0.32}" '
        f'rx="{(h - 6) * 0.16}" fill="#ffffff" opacity="0.35"/>'
    )


def button(w, h, label, fill, dark, size=28, icon="", icon_w=0):
    """A labelled button filling a w x h picture, with margins for its outline."""
    body = pill(3, 3, w - 6, h - 6, fill, dark)
    cx = w / 2 + icon_w / 2
    body += text(cx, (h - 6) / 2 + 2, label, size, WHITE, outline=INK, ow=6)
    return body + icon


def board(w, h, fill=PAPER, edge=PAPER_DEEP, r=34):
    """A popup board: paper with a stitched inner border and a soft shadow."""
    return (
        f'<rect x="6" y="10" width="{w - 12}" height="{h - 14}" rx="{r}" fill="#000" opacity="0.12"/>'
        f'<rect x="4" y="4" width="{w - 12}" height="{h - 14}" rx="{r}" fill="{fill}" '
        f'stroke="{INK}" stroke-width="4"/>'
        f'<rect x="16" y="16" width="{w - 36}" height="{h - 38}" rx="{r - 12}" fill="none" '
        f'stroke="{edge}" stroke-width="4" stroke-dasharray="10 8" stroke-linecap="round"/>'
    )


def paw(x, y, s, fill, opacity=1.0):
    """A paw print centred at (x, y), s ~ its width."""
    k = s / 40
    toes = "".join(
        f'<ellipse cx="{x + dx * k}" cy="{y + dy * k}" rx="{5.5 * k}" ry="{7 * k}" fill="{fill}"/>'
        for dx, dy in ((-13, -8), (-5, -16), (5, -16), (13, -8))
    )
    pad = f'<ellipse cx="{x}" cy="{y + 5 * k}" rx="{11 * k}" ry="{9 * k}" fill="{fill}"/>'
    return f'<g opacity="{opacity}">{toes}{pad}</g>'


def bonito(x, y, s, golden):
    """The currency: a little dried-bonito flake shaped like a fish, centred at (x, y)."""
    fill, dark = (GOLD, GOLD_DARK) if golden else ("#d9a877", "#a8764a")
    k = s / 40
    body = (
        f'<g transform="translate({x},{y}) scale({k}) rotate(-20)">'
        f'<path d="M-18,0 C-10,-12 10,-12 16,-2 L24,-9 L22,0 L24,9 L16,2 C10,12 -10,12 -18,0 Z" '
        f'fill="{fill}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M-6,-5 Q-2,0 -6,5 M2,-6 Q6,0 2,6" fill="none" stroke="{dark}" stroke-width="2.4" '
        f'stroke-linecap="round"/>'
        f'<circle cx="-11" cy="-2" r="2.2" fill="{INK}"/>'
    )
    if golden:
        body += '<path d="M12,-14 l2,4 4,2 -4,2 -2,4 -2,-4 -4,-2 4,-2 z" fill="#fff" stroke="none"/>'
    return body + "</g>"


def star(cx, cy, r, fill, points=5, inner=0.5, stroke=INK, sw=2):
    import math

    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return (
        f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" '
        f'stroke-linejoin="round"/>'
    )


def ribbon_title(w, h, label, fill=CORAL, dark=CORAL_DARK, size=34):
    """A title banner: a ribbon with folded tails."""
    t = h * 0.18
    body = (
        f'<path d="M4,{t + 8} L40,{t + 8} L40,{h - 8} L4,{h - 8} L20,{(t + h) / 2} Z" fill="{dark}" '
        f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M{w - 4},{t + 8} L{w - 40},{t + 8} L{w - 40},{h - 8} L{w - 4},{h - 8} '
        f'L{w - 20},{(t + h) / 2} Z" fill="{dark}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        f'<rect x="26" y="{t - 4}" width="{w - 52}" height="{h - t - 10}" rx="14" fill="{fill}" '
        f'stroke="{INK}" stroke-width="3.5"/>'
        f'<rect x="38" y="{t + 2}" width="{w - 76}" height="{(h - t) * 0.22}" rx="6" fill="#fff" opacity="0.3"/>'
    )
    body += text(w / 2, (t - 4 + h - 14) / 2 + 2, label, size, WHITE, outline=INK, ow=6)
    return body


def wrap(s, width):
    """Greedy word wrap by character count (the face is monospaced)."""
    out, cur = [], ""
    for word in s.split():
        if cur and len(cur) + 1 + len(word) > width:
            out.append(cur)
            cur = word
        else:
            cur = f"{cur} {word}" if cur else word
    if cur:
        out.append(cur)
    return out
