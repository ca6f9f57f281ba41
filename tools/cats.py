"""The cats (and the stray): one drawing per pose, coloured and patterned per coat.

Every pose shares one 160 x 140 canvas with the feet on the bottom edge, so
the frames of a loop line up when anchored at their bottom middle. Cats face
left; the game flips them when they walk right.
"""

import colorsys

from art import INK, svg, text

W, H = 160, 140
OUTLINE = "#4a3530"

# Coat per cat id: base colour, pattern and its colours, eye colour.
COATS = {
    1: dict(base="#fbf7f0", pattern="plain", eye="#6fb7e0"),
    2: dict(base="#f3a55b", pattern="tabby", stripe="#d0712f", eye="#8bc34a"),
    3: dict(base="#bdb9b3", pattern="tabby", stripe="#7a766f", eye="#e8c547"),
    4: dict(base="#3b3838", pattern="tuxedo", white="#fbf7f0", eye="#9bd36a"),
    5: dict(base="#fbf7f0", pattern="calico", patch1="#f0a050", patch2="#4a4040", eye="#e8b04a"),
    6: dict(base="#2f2b30", pattern="plain", eye="#f2c94c"),
    7: dict(base="#f6e7cf", pattern="points", point="#7f5240", eye="#5dadE2"),
    8: dict(base="#8e9aaf", pattern="plain", eye="#f4b942"),
    9: dict(base="#a0785a", pattern="tabby", stripe="#5e412e", socks="#fbf7f0", eye="#8bc34a"),
}

STRAY = dict(base="#8c7c8e", pattern="bandit", mask="#4b3f4f", stripe="#6d5e70", eye="#f2e14c")


def coat_for(cat_id):
    if cat_id in COATS:
        return COATS[cat_id]
    # Cats beyond the drawn set still differ: a hue walk over a tabby coat.
    h = (cat_id * 0.13) % 1.0
    r, g, b = colorsys.hls_to_rgb(h, 0.68, 0.45)
    rs, gs, bs = colorsys.hls_to_rgb(h, 0.45, 0.45)
    hexc = lambda r, g, b: "#%02x%02x%02x" % (int(r * 255), int(g * 255), int(b * 255))
    return dict(base=hexc(r, g, b), pattern="tabby", stripe=hexc(rs, gs, bs), eye="#8bc34a")


def _pose_sit(lowered):
    head = (58, 74, 30) if lowered else (64, 60, 31)
    legs = [
        ("leg", f'rect x="64" y="{100 if lowered else 104}" width="13" height="{30 if lowered else 33}" rx="6.5"'),
        ("leg", 'rect x="80" y="106" width="13" height="31" rx="6.5"'),
    ]
    return dict(
        tail="M116,134 C150,134 158,104 142,84",
        shapes=[("body", 'ellipse cx="108" cy="114" rx="30" ry="24"'),
                ("body", 'ellipse cx="90" cy="102" rx="30" ry="34"')] + legs,
        head=head,
        tilt=-14 if lowered else 0,
        eyes_closed=lowered,
        mouth_open=lowered,
        chest=(80, 100, 14, 20),
        ground=137,
    )


def _pose_sleep():
    return dict(
        tail="M130,126 C154,118 158,137 134,137 L92,137",
        shapes=[("body", 'ellipse cx="98" cy="112" rx="52" ry="26"'),
                ("leg", 'ellipse cx="58" cy="131" rx="15" ry="6.5"'),
                ("leg", 'ellipse cx="76" cy="133" rx="13" ry="5.5"')],
        head=(50, 106, 27),
        tilt=-8,
        eyes_closed=True,
        mouth_open=False,
        chest=(68, 120, 12, 12),
        ground=137,
        zzz=True,
    )


def _leg(hip_x, foot_x, hip_y=94, ground=137):
    return ("leg", f'path d="M{hip_x - 7},{hip_y} L{hip_x + 7},{hip_y} L{foot_x + 6.5},{ground - 2} '
                   f'Q{foot_x},{ground + 2} {foot_x - 6.5},{ground - 2} Z"')


def _pose_move(step):
    # Near legs swing opposite to far legs; the two steps swap them.
    nf, ff, nb, fb = (48, 80, 134, 106) if step == 1 else (76, 54, 106, 132)
    return dict(
        tail="M128,80 C152,70 156,42 142,30",
        far=[_leg(70, ff), _leg(122, fb)],
        shapes=[("body", 'ellipse cx="94" cy="86" rx="46" ry="25"'), _leg(62, nf), _leg(116, nb)],
        head=(46, 60, 27),
        tilt=-6 if step == 1 else 0,
        eyes_closed=False,
        mouth_open=False,
        chest=(60, 94, 13, 14),
        ground=137,
    )


POSES = {
    "eat1": lambda: _pose_sit(False),
    "eat2": lambda: _pose_sit(True),
    "sleep": _pose_sleep,
    "move1": lambda: _pose_move(1),
    "move2": lambda: _pose_move(2),
}


def _geom(el, attrs):
    name, rest = el.split(" ", 1)
    return f"<{name} {rest} {attrs}/>"


def _pattern(coat, part, pose):
    """Markings for one part, in canvas units; clipped to the part by the caller."""
    p = coat["pattern"]
    g = pose["ground"]
    out = []
    if p in ("tabby", "bandit") and part == "body":
        for x in range(58, 160, 13):
            out.append(f'<path d="M{x},40 q-7,22 0,44 t0,44" fill="none" stroke="{coat["stripe"]}" '
                       f'stroke-width="5.5" stroke-linecap="round"/>')
    if p in ("tabby",) and part == "leg":
        for y in range(g - 28, g, 9):
            out.append(f'<rect x="0" y="{y}" width="{W}" height="4" fill="{coat["stripe"]}"/>')
    if coat.get("socks") and part == "leg":
        out.append(f'<rect x="0" y="{g - 13}" width="{W}" height="20" fill="{coat["socks"]}"/>')
    if p == "tuxedo":
        if part == "body":
            cx, cy, rx, ry = pose["chest"]
            out.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{coat["white"]}"/>')
        if part == "leg":
            out.append(f'<rect x="0" y="{g - 11}" width="{W}" height="20" fill="{coat["white"]}"/>')
    if p == "calico" and part == "body":
        out.append(f'<circle cx="112" cy="92" r="22" fill="{coat["patch1"]}"/>')
        out.append(f'<circle cx="128" cy="118" r="14" fill="{coat["patch2"]}"/>')
        out.append(f'<circle cx="78" cy="76" r="11" fill="{coat["patch2"]}"/>')
    if p == "points" and part == "leg":
        out.append(f'<rect x="0" y="{g - 16}" width="{W}" height="24" fill="{coat["point"]}" opacity="0.9"/>')
    return "".join(out)


def _head_pattern(coat, hx, hy, r):
    p = coat["pattern"]
    out = []
    if p == "tabby":
        s = coat["stripe"]
        for dx in (-9, 0, 9):
            out.append(f'<path d="M{hx + dx},{hy - r + 1} l{dx * 0.15},{11 if dx else 14}" stroke="{s}" '
                       f'stroke-width="4" stroke-linecap="round"/>')
        for dy in (-2, 7):
            out.append(f'<path d="M{hx + r},{hy + dy} l-11,1" stroke="{s}" stroke-width="4" stroke-linecap="round"/>')
    if p == "tuxedo":
        w = coat["white"]
        nx, ny = hx - 0.23 * r, hy + 0.3 * r
        out.append(f'<ellipse cx="{nx + 1}" cy="{ny + 8}" rx="17" ry="13" fill="{w}"/>')
        out.append(f'<path d="M{nx - 4},{ny} L{nx + 1},{hy - r * 0.45} L{nx + 6},{ny} Z" fill="{w}"/>')
    if p == "calico":
        out.append(f'<circle cx="{hx + r * 0.62}" cy="{hy - r * 0.55}" r="{r * 0.55}" fill="{coat["patch1"]}"/>')
        out.append(f'<circle cx="{hx - r * 0.7}" cy="{hy - r * 0.75}" r="{r * 0.4}" fill="{coat["patch2"]}"/>')
    if p == "points":
        nx, ny = hx - 0.23 * r, hy + 0.3 * r
        out.append(f'<ellipse cx="{nx}" cy="{ny - 2}" rx="{r * 0.62}" ry="{r * 0.5}" fill="url(#mask)"/>')
    if p == "bandit":
        out.append(f'<rect x="{hx - r}" y="{hy - 0.32 * r}" width="{2 * r}" height="{0.5 * r}" '
                   f'fill="{coat["mask"]}"/>')
        out.append(f'<path d="M{hx + r * 0.35},{hy - r * 0.95} l6,8 M{hx + r * 0.55},{hy - r * 0.85} l4,8" '
                   f'stroke="{coat["stripe"]}" stroke-width="4" stroke-linecap="round"/>')
    return "".join(out)


def _ears(hx, hy, r):
    a = [(hx - r * 0.88, hy - r * 0.35), (hx - r * 0.86, hy - r * 1.3), (hx - r * 0.2, hy - r * 0.86)]
    b = [(hx + r * 0.15, hy - r * 0.95), (hx + r * 0.78, hy - r * 1.42), (hx + r * 0.92, hy - r * 0.45)]
    return a, b


def _tri(pts, shrink=0.0):
    if shrink:
        cx = sum(p[0] for p in pts) / 3
        cy = sum(p[1] for p in pts) / 3
        pts = [(cx + (x - cx) * (1 - shrink), cy + (y - cy) * (1 - shrink) + 2) for x, y in pts]
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)


def _face(coat, pose, hx, hy, r):
    eye = coat["eye"]
    nx, ny = hx - 0.23 * r, hy + 0.3 * r
    ex = [hx - 0.55 * r, hx + 0.12 * r]
    ey = hy - 0.02 * r
    out = []
    for x in ex:
        out.append(f'<ellipse cx="{x - 1}" cy="{ey + 9}" rx="6" ry="3.5" fill="#f49ca6" opacity="0.45"/>')
    for x in ex:
        if pose["eyes_closed"]:
            out.append(f'<path d="M{x - 5.5},{ey} Q{x},{ey + 5} {x + 5.5},{ey}" fill="none" stroke="{OUTLINE}" '
                       f'stroke-width="2.6" stroke-linecap="round"/>')
        else:
            out.append(f'<ellipse cx="{x}" cy="{ey}" rx="5.6" ry="6.6" fill="{eye}" stroke="{OUTLINE}" stroke-width="1.6"/>'
                       f'<ellipse cx="{x - 0.8}" cy="{ey + 0.5}" rx="2.6" ry="5" fill="#1f1a1a"/>'
                       f'<circle cx="{x - 2.2}" cy="{ey - 2.6}" r="1.8" fill="#fff"/>')
    out.append(f'<path d="M{nx - 4},{ny - 2} L{nx + 4},{ny - 2} L{nx},{ny + 2.5} Z" fill="#f08a9a" '
               f'stroke="{OUTLINE}" stroke-width="1.4" stroke-linejoin="round"/>')
    if pose["mouth_open"]:
        out.append(f'<ellipse cx="{nx}" cy="{ny + 7}" rx="3.6" ry="3.2" fill="#c4505f" stroke="{OUTLINE}" stroke-width="1.4"/>')
    else:
        out.append(f'<path d="M{nx},{ny + 2.5} q-2.5,4 -6,1.5 M{nx},{ny + 2.5} q2.5,4 6,1.5" fill="none" '
                   f'stroke="{OUTLINE}" stroke-width="1.8" stroke-linecap="round"/>')
    wh = "#ffffff" if coat["base"] in ("#2f2b30", "#3b3838") else OUTLINE
    for dy in (-1, 4):
        out.append(f'<path d="M{nx - 10},{ny + dy} l-16,{dy - 2}" stroke="{wh}" stroke-width="1.3" opacity="0.8"/>')
        out.append(f'<path d="M{hx + 0.55 * r},{ny + dy} l14,{dy - 2}" stroke="{wh}" stroke-width="1.3" opacity="0.8"/>')
    return "".join(out)


def cat(coat, pose_name):
    pose = POSES[pose_name]()
    g = pose["ground"]
    base = coat["base"]
    defs = ""
    if coat["pattern"] == "points":
        defs = (f'<radialGradient id="mask"><stop offset="0" stop-color="{coat["point"]}" stop-opacity="0.95"/>'
                f'<stop offset="0.7" stop-color="{coat["point"]}" stop-opacity="0.6"/>'
                f'<stop offset="1" stop-color="{coat["point"]}" stop-opacity="0"/></radialGradient>')
    out = [f'<ellipse cx="{W / 2 + 6}" cy="{g}" rx="{W * 0.4}" ry="5" fill="#000" opacity="0.12"/>']
    # Tail: outline stroke under the coat stroke; markings as dashes along it.
    tail_fill = coat.get("point") if coat["pattern"] == "points" else base
    out.append(f'<path d="{pose["tail"]}" fill="none" stroke="{OUTLINE}" stroke-width="18" stroke-linecap="round"/>')
    out.append(f'<path d="{pose["tail"]}" fill="none" stroke="{tail_fill}" stroke-width="12" stroke-linecap="round"/>')
    if coat["pattern"] in ("tabby", "bandit"):
        out.append(f'<path d="{pose["tail"]}" fill="none" stroke="{coat["stripe"]}" stroke-width="12" '
                   f'stroke-dasharray="5 8"/>')
    if coat["pattern"] == "calico":
        out.append(f'<path d="{pose["tail"]}" fill="none" stroke="{coat["patch1"]}" stroke-width="12" '
                   f'stroke-dasharray="16 60"/>')
    clip = 0

    def part(kind, el, shade=False):
        nonlocal clip, defs
        clip += 1
        cid = f"c{clip}"
        defs += f'<clipPath id="{cid}">{_geom(el, "")}</clipPath>'
        s = _geom(el, f'fill="{base}"')
        pat = _pattern(coat, kind, pose)
        if pat:
            s += f'<g clip-path="url(#{cid})">{pat}</g>'
        if shade:
            s += f'<g clip-path="url(#{cid})"><rect width="{W}" height="{H}" fill="#000" opacity="0.14"/></g>'
        s += _geom(el, f'fill="none" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"')
        return s

    for kind, el in pose.get("far", []):
        out.append(part(kind, el, shade=True))
    for kind, el in pose["shapes"]:
        out.append(part(kind, el))
    hx, hy, r = pose["head"]
    head = []
    ea, eb = _ears(hx, hy, r)
    ear_fill = coat.get("point", base) if coat["pattern"] == "points" else base
    inner = "#f4b5bd" if base not in ("#2f2b30", "#3b3838") else "#8c5a66"
    for e in (eb, ea):
        head.append(f'<polygon points="{_tri(e)}" fill="{ear_fill}" stroke="{OUTLINE}" stroke-width="3" '
                    f'stroke-linejoin="round"/>')
        head.append(f'<polygon points="{_tri(e, 0.45)}" fill="{inner}" stroke="none"/>')
    if coat["pattern"] == "calico":
        head.append(f'<polygon points="{_tri(eb)}" fill="{coat["patch1"]}" stroke="{OUTLINE}" stroke-width="3" '
                    f'stroke-linejoin="round"/>')
        head.append(f'<polygon points="{_tri(eb, 0.45)}" fill="{inner}"/>')
    clip += 1
    defs += f'<clipPath id="h{clip}"><circle cx="{hx}" cy="{hy}" r="{r}"/></clipPath>'
    head.append(f'<circle cx="{hx}" cy="{hy}" r="{r}" fill="{base}"/>')
    head.append(f'<g clip-path="url(#h{clip})">{_head_pattern(coat, hx, hy, r)}</g>')
    head.append(f'<circle cx="{hx}" cy="{hy}" r="{r}" fill="none" stroke="{OUTLINE}" stroke-width="3"/>')
    head.append(_face(coat, pose, hx, hy, r))
    if coat["pattern"] == "bandit":
        # A sticking plaster: the stray has been in a scrape or two.
        head.append(f'<g transform="rotate(-30 {hx + r * 0.45} {hy - r * 0.55})">'
                    f'<rect x="{hx + r * 0.45 - 10}" y="{hy - r * 0.55 - 4}" width="20" height="8" rx="3" '
                    f'fill="#f3d9b1" stroke="{OUTLINE}" stroke-width="1.5"/></g>')
    tilt = pose["tilt"]
    out.append(f'<g transform="rotate({tilt} {hx} {hy + r})">{"".join(head)}</g>')
    if pose.get("zzz"):
        out.append(text(118, 60, "z", 22, INK, weight=1.6))
        out.append(text(134, 40, "z", 28, INK, weight=1.8))
    if pose["mouth_open"]:
        # Two crumbs hop off the chin to sell the munching frame.
        out.append(f'<circle cx="{hx - 20}" cy="{hy + r + 6}" r="2.5" fill="#c8955f"/>'
                   f'<circle cx="{hx - 28}" cy="{hy + r - 2}" r="2" fill="#c8955f"/>')
    return svg(W, H, "".join(out), defs)
