"""Toys, foods, areas, souvenirs and coin packs: one drawing per content id.

Each function returns (width, height, markup). Ids past the drawn set get a
plain labelled stand-in so that any master content still has every picture.
"""

from art import (BUTTER, CORAL, GOLD, GOLD_DARK, GRASS, GRASS_DARK, INK, LAVENDER, LEAF, MINT, PAPER,
                 PEACH, PINK, SKY, SKY_DARK, WHITE, bonito, star, text)

S = f'stroke="{INK}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"'
S2 = f'stroke="{INK}" stroke-width="2" stroke-linejoin="round" stroke-linecap="round"'


# --- toys: drawn over their cat, so they stay low ---------------------------

def toy_box():
    # A shallow open box: the cat sits in it and stays in view.
    return 140, 54, (
        f'<rect x="10" y="16" width="120" height="8" fill="#8a5a34" {S}/>'
        f'<path d="M10,22 L0,8 L44,12 L54,22 Z" fill="#e7b97c" {S}/>'
        f'<path d="M130,22 L140,6 L96,10 L86,22 Z" fill="#e7b97c" {S}/>'
        f'<rect x="10" y="22" width="120" height="30" rx="4" fill="#d9a064" {S}/>'
        f'<rect x="62" y="22" width="16" height="30" fill="#efd7a6" opacity="0.8"/>'
        + "".join(f'<ellipse cx="{x}" cy="32" rx="2.6" ry="3" fill="#a8703e"/>' for x in (28, 35, 42))
        + f'<ellipse cx="35" cy="40" rx="5" ry="4" fill="#a8703e"/>'
    )


def toy_wand():
    return 150, 46, (
        f'<path d="M8,42 L104,26" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>'
        f'<path d="M8,42 L104,26" stroke="#c58b4f" stroke-width="5" stroke-linecap="round"/>'
        f'<path d="M104,26 Q118,8 128,20" fill="none" stroke="{INK}" stroke-width="2"/>'
        f'<ellipse cx="134" cy="26" rx="15" ry="6.5" transform="rotate(70 134 26)" fill="{PINK}" {S2}/>'
        f'<ellipse cx="126" cy="32" rx="15" ry="6.5" transform="rotate(30 126 32)" fill="{MINT}" {S2}/>'
        f'<ellipse cx="140" cy="34" rx="13" ry="5.5" transform="rotate(100 140 34)" fill="{BUTTER}" {S2}/>'
        f'<circle cx="129" cy="24" r="5" fill="{CORAL}" {S2}/>'
    )


def toy_yarn():
    return 104, 56, (
        f'<path d="M4,52 C18,44 28,56 42,50" fill="none" stroke="#e0709a" stroke-width="4" stroke-linecap="round"/>'
        f'<circle cx="70" cy="30" r="24" fill="#f28cb1" {S}/>'
        f'<path d="M52,18 Q70,32 64,53 M60,10 Q86,24 82,50 M50,32 Q70,24 93,30 M54,46 Q74,38 90,42" '
        f'fill="none" stroke="#d45d88" stroke-width="3" stroke-linecap="round"/>'
        f'<ellipse cx="60" cy="17" rx="6" ry="3" fill="#fff" opacity="0.45" transform="rotate(-30 60 17)"/>'
    )


def toy_cushion():
    return 150, 42, (
        f'<path d="M10,16 Q8,4 30,6 L120,6 Q142,4 140,16 L140,28 Q142,40 120,38 L30,38 Q8,40 10,28 Z" '
        f'fill="{LAVENDER}" {S}/>'
        f'<path d="M24,13 Q75,19 126,13 M24,31 Q75,25 126,31" fill="none" stroke="#9b86c8" stroke-width="2.5" '
        f'stroke-dasharray="5 5"/>'
        f'<circle cx="75" cy="22" r="4.5" fill="#9b86c8" {S2}/>'
        + "".join(f'<path d="M{x},{y} l{dx},{dy}" stroke="{BUTTER}" stroke-width="5" stroke-linecap="round"/>'
                  f'<path d="M{x},{y} l{dx},{dy}" stroke="{INK}" stroke-width="1.5"/>'
                  for x, y, dx, dy in ((12, 8, -8, -5), (138, 8, 8, -5), (12, 36, -8, 4), (138, 36, 8, 4)))
    )


def toy_bed():
    return 150, 48, (
        f'<ellipse cx="75" cy="16" rx="68" ry="12" fill="#8a5a34" {S}/>'
        f'<ellipse cx="75" cy="18" rx="58" ry="7" fill="{PINK}" opacity="0.9"/>'
        f'<path d="M7,16 Q10,46 75,46 Q140,46 143,16 Q110,30 75,30 Q40,30 7,16 Z" fill="#d9a866" {S}/>'
        + "".join(f'<path d="M{x},{26 - abs(x - 75) * 0.08:.1f} q5,9 0,17" fill="none" stroke="#b07f44" '
                  f'stroke-width="3"/>' for x in range(24, 130, 14))
        + f'<path d="M14,24 Q75,40 136,24" fill="none" stroke="#b07f44" stroke-width="3"/>'
    )


def toy_bag():
    # Lying on its side with the opening to the left, where the cat's head is.
    return 124, 52, (
        f'<path d="M30,6 L116,10 Q122,30 116,48 L30,48 Z" fill="#e3c08d" {S}/>'
        f'<ellipse cx="30" cy="27" rx="12" ry="21" fill="#8a6a44" {S}/>'
        f'<path d="M18,10 L14,4 M22,44 L16,50" {S2}/>'
        f'<path d="M56,14 L52,44 M88,14 L92,44" stroke="#c49c66" stroke-width="3" stroke-linecap="round"/>'
        f'<path d="M64,30 q10,6 20,0" fill="none" stroke="#c49c66" stroke-width="3" stroke-linecap="round"/>'
    )


def toy_bell():
    return 70, 56, (
        f'<path d="M6,8 Q35,22 64,8" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>'
        f'<path d="M6,8 Q35,22 64,8" fill="none" stroke="#e0506a" stroke-width="5" stroke-linecap="round"/>'
        f'<path d="M35,16 C19,18 15,34 13,44 L57,44 C55,34 51,18 35,16 Z" fill="{GOLD}" {S}/>'
        f'<rect x="9" y="41" width="52" height="7" rx="3.5" fill="{GOLD_DARK}" {S2}/>'
        f'<circle cx="35" cy="50" r="4.5" fill="{GOLD_DARK}" {S2}/>'
        f'<path d="M24,26 Q22,34 22,40" stroke="#fff" stroke-width="3" opacity="0.6" stroke-linecap="round"/>'
    )


TOYS = {1: toy_box, 2: toy_wand, 3: toy_yarn, 4: toy_cushion, 5: toy_bed, 6: toy_bag, 7: toy_bell}


def stand_in(w, h, n, fill):
    return w, h, (f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="14" fill="{fill}" {S}/>'
                  + text(w / 2, h / 2, str(n), min(w, h) * 0.5, WHITE, outline=INK, ow=5))


def toy(i):
    return TOYS[i]() if i in TOYS else stand_in(90, 60, i, LAVENDER)


def fit(w, h, inner, size, pad=4, backdrop=""):
    """A square icon of `size` that holds a drawing of w x h centred and scaled to fit."""
    k = min((size - 2 * pad) / w, (size - 2 * pad) / h)
    x = (size - w * k) / 2
    y = (size - h * k) / 2
    return backdrop + f'<g transform="translate({x:.2f},{y:.2f}) scale({k:.4f})">{inner}</g>'


def toy_icon(i):
    w, h, inner = toy(i)
    return 80, 80, fit(w, h, inner, 80, 3,
                       f'<circle cx="40" cy="40" r="38" fill="{PAPER}" stroke="#f0d9b5" stroke-width="3"/>')


# --- foods: drawn at twice their shown size ---------------------------------

def _bowl(fill, rim, heap):
    return (
        f'<ellipse cx="90" cy="112" rx="70" ry="6" fill="#000" opacity="0.12"/>'
        f'<ellipse cx="90" cy="52" rx="72" ry="16" fill="{rim}" {S}/>'
        + heap +
        f'<path d="M18,54 Q24,112 90,112 Q156,112 162,54 Q130,70 90,70 Q50,70 18,54 Z" fill="{fill}" {S}/>'
        f'<path d="M40,82 Q60,96 86,98" fill="none" stroke="#fff" stroke-width="4" opacity="0.45" '
        f'stroke-linecap="round"/>'
    )


def food_kibble():
    pellets = "".join(
        f'<ellipse cx="{x}" cy="{y}" rx="7" ry="5.5" transform="rotate({(x * 7) % 60 - 30} {x} {y})" '
        f'fill="{c}" {S2}/>'
        for x, y, c in ((52, 50, "#b9773f"), (70, 42, "#c98a4c"), (90, 38, "#a86834"), (110, 42, "#c98a4c"),
                        (128, 50, "#b9773f"), (62, 56, "#a86834"), (82, 50, "#b9773f"), (100, 52, "#c98a4c"),
                        (118, 58, "#a86834"), (92, 26, "#b9773f"), (76, 30, "#a86834"), (106, 30, "#c98a4c")))
    return 180, 120, _bowl(SKY, SKY_DARK, pellets)


def food_tuna():
    return 180, 120, (
        f'<ellipse cx="90" cy="112" rx="62" ry="6" fill="#000" opacity="0.12"/>'
        f'<path d="M34,46 L34,100 Q90,120 146,100 L146,46 Z" fill="#cfd8dc" {S}/>'
        f'<path d="M34,58 Q90,76 146,58 L146,90 Q90,108 34,90 Z" fill="{SKY}" {S2}/>'
        + bonito(90, 78, 34, False).replace("#d9a877", "#f4f4f4")
        + f'<ellipse cx="90" cy="46" rx="56" ry="16" fill="#aab6bb" {S}/>'
        + "".join(f'<path d="M{x},{y} q6,-10 14,-2 q-4,8 -14,2 Z" fill="#f6a0a0" {S2}/>'
                  for x, y in ((58, 46), (76, 38), (96, 44), (112, 36), (86, 30), (104, 52), (68, 54)))
    )


def food_pate():
    return 180, 120, (
        f'<ellipse cx="90" cy="112" rx="62" ry="6" fill="#000" opacity="0.12"/>'
        f'<path d="M30,56 L38,104 Q90,116 142,104 L150,56 Z" fill="{CORAL}" {S}/>'
        + "".join(f'<path d="M{x},62 L{x + 2},106" stroke="#d86a5a" stroke-width="3"/>' for x in range(46, 140, 14))
        + f'<ellipse cx="90" cy="56" rx="60" ry="14" fill="#f7c59a" {S}/>'
        f'<path d="M46,54 Q90,6 134,54 Z" fill="#f39a62" {S}/>'
        f'<path d="M70,40 q10,-6 20,0 M88,28 q10,-6 18,2" fill="none" stroke="#fff" stroke-width="3" opacity="0.6" '
        f'stroke-linecap="round"/>'
        f'<path d="M92,22 q10,-16 22,-10 q-6,14 -22,10 Z" fill="{LEAF}" {S2}/>'
    )


def food_feast():
    fish = (f'<path d="M44,40 C60,18 110,18 124,36 L146,22 L142,42 L148,60 L124,46 C110,62 60,62 44,40 Z" '
            f'fill="#f7a35c" {S}/>'
            f'<path d="M78,26 q8,14 0,30 M96,26 q8,14 0,30" fill="none" stroke="#d97b37" stroke-width="3"/>'
            f'<circle cx="56" cy="36" r="4" fill="{INK}"/><circle cx="55" cy="35" r="1.4" fill="#fff"/>')
    return 180, 120, (
        _bowl("#ffffff", GOLD, fish)
        + f'<path d="M18,54 Q24,112 90,112 Q156,112 162,54" fill="none" stroke="{GOLD_DARK}" stroke-width="5" '
        f'opacity="0.6"/>'
        + star(30, 24, 10, BUTTER) + star(160, 14, 8, BUTTER) + star(150, 90, 6, BUTTER)
    )


FOODS = {1: food_kibble, 2: food_tuna, 3: food_pate, 4: food_feast}


def food(i):
    return FOODS[i]() if i in FOODS else stand_in(180, 120, i, PEACH)


# --- yard areas --------------------------------------------------------------

def _scene(sky, ground, extra):
    return 150, 110, (
        f'<clipPath id="a"><rect x="4" y="4" width="142" height="102" rx="16"/></clipPath>'
        f'<g clip-path="url(#a)"><rect width="150" height="110" fill="{sky}"/>'
        f'<rect y="62" width="150" height="48" fill="{ground}"/>{extra}</g>'
        f'<rect x="4" y="4" width="142" height="102" rx="16" fill="none" {S}/>'
    )


def area_icon(i):
    if i == 1:
        return _scene("#bfe6f7", GRASS, (
            f'<path d="M10,62 L10,34 L40,14 L70,34 L70,62 Z" fill="{PAPER}" {S2}/>'
            f'<rect x="32" y="40" width="16" height="22" fill="#c98a4c" {S2}/>'
            + "".join(f'<rect x="{x}" y="46" width="8" height="20" rx="2" fill="#fff" {S2}/>' for x in range(80, 150, 14))
            + f'<circle cx="124" cy="22" r="10" fill="{BUTTER}"/>'))
    if i == 2:
        tiles = "".join(f'<rect x="{x}" y="{y}" width="24" height="14" fill="#e9b48f" stroke="#c98e6a" stroke-width="2"/>'
                        for y in (66, 82, 98) for x in range(-6 + (y % 32) // 2, 150, 26))
        pots = "".join(f'<path d="M{x - 12},48 L{x + 12},48 L{x + 8},66 L{x - 8},66 Z" fill="#d9774e" {S2}/>'
                       f'<circle cx="{x - 6}" cy="40" r="7" fill="{c}" {S2}/><circle cx="{x + 6}" cy="38" r="7" '
                       f'fill="{c}" {S2}/><circle cx="{x}" cy="32" r="7" fill="{c}" {S2}/>'
                       for x, c in ((36, PINK), (78, BUTTER), (118, LAVENDER)))
        return _scene("#ffe3c7", "#f0c8a6", tiles + pots)
    if i == 3:
        return _scene("#5b5f9e", "#5f8f58", (
            f'<circle cx="118" cy="26" r="12" fill="#fff3c4"/>'
            f'<ellipse cx="70" cy="84" rx="52" ry="16" fill="#7fb3d5" {S2}/>'
            f'<ellipse cx="60" cy="80" rx="18" ry="4" fill="#fff" opacity="0.4"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="2.5" fill="#fff59a"/>' for x, y in ((28, 40), (52, 28), (96, 48), (136, 58)))
            + f'<path d="M128,88 l0,-28 M134,90 l2,-22 M122,90 l-3,-20" stroke="{LEAF}" stroke-width="3"/>'))
    return _scene("#d8eef8", GRASS_DARK, text(75, 40, str(i), 36, WHITE, outline=INK, ow=5))


# --- souvenirs ----------------------------------------------------------------

def _glow(inner):
    return 110, 110, (f'<circle cx="55" cy="55" r="50" fill="#fff3c4" opacity="0.8"/>'
                      f'<circle cx="55" cy="55" r="42" fill="#fff9e6"/>' + inner
                      + star(92, 18, 8, BUTTER) + star(16, 88, 6, BUTTER))


SOUVENIRS = {
    1: lambda: _glow(f'<ellipse cx="55" cy="66" rx="20" ry="24" fill="#c98a4c" {S}/>'
                     f'<path d="M31,50 Q55,26 79,50 Q55,58 31,50 Z" fill="#8a5a34" {S}/>'
                     f'<path d="M55,34 l4,-12" {S}/><ellipse cx="48" cy="66" rx="4" ry="9" fill="#fff" opacity="0.4"/>'),
    2: lambda: _glow(f'<path d="M55,52 L28,34 L24,66 Z M55,52 L82,34 L86,66 Z" fill="#f39a3e" {S}/>'
                     f'<path d="M50,56 L36,90 L46,86 L52,94 Z M60,56 L74,90 L64,86 L58,94 Z" fill="#f39a3e" {S}/>'
                     f'<circle cx="55" cy="52" r="9" fill="#e07d20" {S}/>'),
    3: lambda: _glow(f'<path d="M40,88 L62,44" stroke="{INK}" stroke-width="11" stroke-linecap="round"/>'
                     f'<path d="M40,88 L62,44" stroke="#d5dde2" stroke-width="6" stroke-linecap="round"/>'
                     f'<ellipse cx="68" cy="32" rx="13" ry="18" transform="rotate(28 68 32)" fill="#d5dde2" {S}/>'
                     f'<ellipse cx="64" cy="28" rx="4" ry="8" transform="rotate(28 64 28)" fill="#fff"/>'),
    4: lambda: _glow(f'<path d="M55,55 L22,36 L22,74 Z M55,55 L88,36 L88,74 Z" fill="{CORAL}" {S}/>'
                     f'<rect x="46" y="44" width="18" height="22" rx="6" fill="#d86a5a" {S}/>'
                     f'<circle cx="32" cy="48" r="3" fill="#fff"/><circle cx="78" cy="62" r="3" fill="#fff"/>'),
    5: lambda: _glow(f'<circle cx="55" cy="56" r="30" fill="#f0a050" {S}/>'
                     f'<path d="M55,26 A30,30 0 0 1 85,56 L55,56 Z" fill="#4a4040"/>'
                     f'<circle cx="55" cy="56" r="30" fill="none" {S}/>'
                     + "".join(f'<circle cx="{55 + dx}" cy="{56 + dy}" r="4.5" fill="#fff" {S2}/>'
                               for dx, dy in ((-8, -8), (8, -8), (-8, 8), (8, 8)))),
    6: lambda: _glow(f'<ellipse cx="55" cy="60" rx="30" ry="22" fill="#3a3540" {S}/>'
                     f'<path d="M50,44 A12,12 0 1 0 64,60 A9,9 0 1 1 50,44 Z" fill="#fff3a0"/>'
                     f'<ellipse cx="44" cy="52" rx="8" ry="4" fill="#fff" opacity="0.25"/>'),
    7: lambda: _glow(f'<rect x="26" y="34" width="58" height="44" rx="8" fill="#e8b86a" {S}/>'
                     + "".join(f'<circle cx="{x}" cy="{y}" r="2.6" fill="#b07f44"/>'
                               for x in (38, 55, 72) for y in (46, 66))
                     + f'<path d="M26,56 L84,56" stroke="#fff" stroke-width="2" opacity="0.5"/>'),
    8: lambda: _glow(f'<path d="M30,88 C36,50 60,24 84,20 C82,48 62,76 30,88 Z" fill="#9aa6bb" {S}/>'
                     f'<path d="M30,88 L74,32" stroke="{INK}" stroke-width="2.5"/>'
                     + "".join(f'<path d="M{46 + k * 7},{70 - k * 9} l{8 - k},{-2 - k}" stroke="#6e7b90" stroke-width="2"/>'
                               for k in range(5))),
    9: lambda: _glow(f'<path d="M22,34 L46,28 L66,36 L88,30 L88,82 L66,88 L46,80 L22,86 Z" fill="#f3e2b8" {S}/>'
                     f'<path d="M46,28 L46,80 M66,36 L66,88" stroke="#c9ad74" stroke-width="2.5"/>'
                     f'<path d="M30,72 Q44,50 56,62 T80,44" fill="none" stroke="{CORAL}" stroke-width="3" '
                     f'stroke-dasharray="5 4"/>'
                     f'<path d="M74,40 l8,8 M82,40 l-8,8" stroke="{CORAL}" stroke-width="3.5" stroke-linecap="round"/>'
                     f'<circle cx="34" cy="46" r="5" fill="{GRASS}" {S2}/><circle cx="58" cy="44" r="5" fill="{GRASS}" {S2}/>'),
}


def souvenir(key):
    try:
        n = int(key)
    except ValueError:
        n = 0
    if n in SOUVENIRS:
        return SOUVENIRS[n]()
    return _glow(f'<rect x="30" y="40" width="50" height="42" rx="6" fill="{PINK}" {S}/>'
                 f'<rect x="26" y="32" width="58" height="14" rx="5" fill="{CORAL}" {S}/>'
                 f'<path d="M55,32 L55,82" stroke="{BUTTER}" stroke-width="6"/>')


# --- coin packs ---------------------------------------------------------------

def coin_pack(key):
    try:
        n = int(key)
    except ValueError:
        n = 1
    n = max(1, min(n, 6))
    body = f'<ellipse cx="60" cy="96" rx="50" ry="6" fill="#000" opacity="0.12"/>'
    if n == 1:
        body += (f'<path d="M34,50 Q20,94 60,94 Q100,94 86,50 Z" fill="#e9c98f" {S}/>'
                 f'<path d="M34,50 Q60,40 86,50 L80,38 Q60,30 40,38 Z" fill="#d9ae6a" {S}/>'
                 f'<path d="M38,48 Q60,54 82,48" fill="none" stroke="{CORAL}" stroke-width="5"/>')
    elif n == 2:
        body += (f'<path d="M26,40 Q14,96 60,96 Q106,96 94,40 Z" fill="#d8b27a" {S}/>'
                 f'<path d="M26,40 L40,24 L60,32 L80,22 L94,40 Z" fill="#c89a5c" {S}/>'
                 + text(60, 70, "G", 30, GOLD, outline=INK, ow=5))
    elif n == 3:
        body += (f'<rect x="16" y="42" width="88" height="52" rx="4" fill="#c98a4c" {S}/>'
                 f'<path d="M16,60 L104,60 M16,78 L104,78" stroke="#a06a34" stroke-width="3"/>'
                 f'<path d="M30,42 L30,94 M90,42 L90,94" {S2}/>')
    else:
        body += (f'<rect x="12" y="50" width="96" height="44" rx="6" fill="#b0693a" {S}/>'
                 f'<path d="M12,50 Q12,20 60,20 Q108,20 108,50 Z" fill="#c97b45" {S}/>'
                 f'<rect x="12" y="46" width="96" height="10" fill="{GOLD}" {S2}/>'
                 f'<rect x="52" y="50" width="16" height="18" rx="3" fill="{GOLD}" {S2}/>')
    coins = [(44, 40), (60, 34), (76, 40), (52, 26), (68, 26), (60, 18)][: 2 + n]
    for x, y in coins:
        body += bonito(x, y if n < 3 else y - 2, 30, True)
    body += star(100, 16, 7, BUTTER)
    return 120, 104, body
