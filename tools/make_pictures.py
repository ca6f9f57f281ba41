#!/usr/bin/env python3
"""Makes every picture of the asset pack from SVG drawn here, rendered with rsvg-convert.

usage: make_pictures.py CSV_DIR OUT_UI_DIR WORK_DIR

The numbered families (cats, toys, foods, areas, souvenirs, coin packs) follow
the masters in CSV_DIR, so a new row in a master gets its pictures on the
next build. Output is deterministic: no clock, no randomness.
"""

import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cats  # noqa: E402
import masters  # noqa: E402
import things  # noqa: E402
from art import (BUTTER, BUTTER_DARK, CORAL, CORAL_DARK, GOLD, GRASS, GRASS_DARK, INK, INK_SOFT,  # noqa: E402
                 LAVENDER, LAVENDER_DARK, LEAF, MINT, MINT_DARK, PAPER, PAPER_DEEP, PEACH, PINK, SKY,
                 SKY_DARK, TITLE_FONT, WHITE, board, bonito, button, lines, paw, pill, ribbon_title, star, svg,
                 text, wrap)

W, H = 640, 1136
S = f'stroke="{INK}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"'


def nest(markup, x, y, w, h, prefix):
    """Places a whole picture's SVG inside another at (x, y, w, h), keeping its ids apart."""
    m = re.match(r"<svg [^>]*viewBox=\"([^\"]+)\"[^>]*>", markup)
    inner = markup[m.end():].rstrip().removesuffix("</svg>")
    inner = re.sub(r'id="([^"]+)"', lambda g: f'id="{prefix}{g.group(1)}"', inner)
    inner = re.sub(r"url\(#([^)]+)\)", lambda g: f"url(#{prefix}{g.group(1)})", inner)
    return f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{m.group(1)}">{inner}</svg>'


def thing_svg(t):
    w, h, body = t
    return svg(w, h, body)


# --- small lookups into the masters -----------------------------------------------

class Content:
    def __init__(self, csv_dir):
        self.chara = masters.read(csv_dir, "chara")
        self.toy = masters.read(csv_dir, "toy")
        self.food = masters.read(csv_dir, "food")
        self.area = masters.read(csv_dir, "area")
        self.purchase = masters.read(csv_dir, "purchase")

    def souvenir_keys(self):
        return sorted({r[6] for r in self.chara if len(r) > 6}, key=lambda k: (len(k), k))

    def name(self, table, i, fallback):
        rows = getattr(self, table)
        return rows[i - 1][1] if len(rows) >= i and len(rows[i - 1]) > 1 else fallback


# --- header, footer and round buttons -------------------------------------------------

def round_button(size, fill, dark, icon, pressed=False):
    r = size / 2 - 4
    c = size / 2
    shift = 3 if pressed else 0
    f = dark if pressed else fill
    return svg(size, size, (
        f'<circle cx="{c}" cy="{c + 3}" r="{r}" fill="{dark}" {S}/>'
        f'<circle cx="{c}" cy="{c - 1 + shift}" r="{r - 1}" fill="{f}" {S}/>'
        f'<ellipse cx="{c}" cy="{c - r * 0.5 + shift}" rx="{r * 0.6}" ry="{r * 0.25}" fill="#fff" opacity="0.35"/>'
        f'<g transform="translate(0,{shift})">{icon(c, c - 1)}</g>'))


def icon_camera(cx, cy, k=1.0):
    return (f'<g transform="translate({cx},{cy}) scale({k})">'
            f'<rect x="-16" y="-9" width="32" height="22" rx="5" fill="{WHITE}" {S}/>'
            f'<rect x="-7" y="-14" width="12" height="6" rx="2" fill="{WHITE}" {S}/>'
            f'<circle cx="0" cy="2" r="7" fill="{SKY}" {S}/><circle cx="10" cy="-4" r="1.8" fill="{INK}"/></g>')


def icon_speaker(cx, cy, waves=True):
    s = (f'<path d="M{cx - 14},{cy - 6} L{cx - 7},{cy - 6} L{cx + 2},{cy - 14} L{cx + 2},{cy + 14} '
         f'L{cx - 7},{cy + 6} L{cx - 14},{cy + 6} Z" fill="{WHITE}" {S}/>')
    if waves:
        s += (f'<path d="M{cx + 8},{cy - 7} Q{cx + 13},{cy} {cx + 8},{cy + 7} M{cx + 12},{cy - 12} '
              f'Q{cx + 20},{cy} {cx + 12},{cy + 12}" fill="none" stroke="{WHITE}" stroke-width="4" '
              f'stroke-linecap="round"/>')
    return s


# The header's counters end at fixed screen places (the yard's 0.34 and 0.7 of its plate, the
# menus' 0.27 W and 0.54 W: the same x on a 640-wide screen) and grow leftwards, 28 units a
# digit. Each currency's icon therefore stands just right of its counter's last digit, where no
# balance the game reaches (6 normal digits, 5 golden) can cover it.
NORMAL_COINS_RIGHT = 0.27 * W
GOLDEN_COINS_RIGHT = 0.54 * W
COIN_PITCH = 28


def header_plate(w, h, left, with_plus_room):
    """A header plate w wide whose left edge stands at screen x = left."""
    body = (f'<rect x="4" y="8" width="{w - 8}" height="{h - 10}" rx="{(h - 10) / 2}" fill="#000" opacity="0.12"/>'
            f'<rect x="3" y="3" width="{w - 8}" height="{h - 10}" rx="{(h - 10) / 2}" fill="{PAPER}" {S}/>')
    cy = 3 + (h - 10) / 2
    normal_right = NORMAL_COINS_RIGHT - left
    golden_right = GOLDEN_COINS_RIGHT - left
    golden_left = golden_right - 5 * COIN_PITCH  # the left edge of a 5-digit golden balance
    # Two wells, one per currency, each from its longest balance's first digit to its icon.
    normal_end = golden_left - 3
    body += f'<rect x="9" y="{cy - 20}" width="{normal_end - 9}" height="40" rx="20" fill="{PAPER_DEEP}"/>'
    golden_end = golden_right + 40
    body += (f'<rect x="{golden_left}" y="{cy - 20}" width="{golden_end - golden_left}" height="40" rx="20" '
             f'fill="#fffaf0" stroke="{GOLD}" stroke-width="3"/>')
    body += bonito(normal_right + 16, cy, 28, False) + bonito(golden_right + 19, cy, 28, True)
    if with_plus_room:
        body += f'<circle cx="{0.86 * w}" cy="{cy}" r="26" fill="{PAPER_DEEP}"/>'
    return svg(w, h, body)


def footer_icon(kind, cx, cy):
    if kind == 1:  # toys: a yarn ball and a box
        return (f'<rect x="{cx - 26}" y="{cy - 6}" width="30" height="26" rx="3" fill="#d9a064" {S}/>'
                f'<circle cx="{cx + 14}" cy="{cy + 6}" r="14" fill="#f28cb1" {S}/>'
                f'<path d="M{cx + 4},{cy - 2} Q{cx + 16},{cy + 6} {cx + 10},{cy + 19}" fill="none" stroke="#d45d88" '
                f'stroke-width="2.5"/>')
    if kind == 2:  # shop: a striped awning
        return (f'<rect x="{cx - 24}" y="{cy}" width="48" height="22" fill="{WHITE}" {S}/>'
                f'<path d="M{cx - 30},{cy} L{cx - 24},{cy - 16} L{cx + 24},{cy - 16} L{cx + 30},{cy} Z" '
                f'fill="{CORAL}" {S}/>'
                + "".join(f'<path d="M{cx - 14 + k * 14},{cy - 16} L{cx - 18 + k * 16},{cy}" stroke="{WHITE}" '
                          f'stroke-width="5"/>' for k in range(3))
                + f'<rect x="{cx - 7}" y="{cy + 6}" width="14" height="16" fill="{SKY}" {S}/>')
    if kind == 3:  # book
        return (f'<path d="M{cx},{cy - 12} Q{cx - 14},{cy - 20} {cx - 28},{cy - 14} L{cx - 28},{cy + 18} '
                f'Q{cx - 14},{cy + 12} {cx},{cy + 20} Q{cx + 14},{cy + 12} {cx + 28},{cy + 18} L{cx + 28},'
                f'{cy - 14} Q{cx + 14},{cy - 20} {cx},{cy - 12} Z" fill="{WHITE}" {S}/>'
                f'<path d="M{cx},{cy - 12} L{cx},{cy + 20}" {S}/>' + paw(cx - 14, cy + 2, 16, INK_SOFT)
                + paw(cx + 14, cy + 2, 16, INK_SOFT))
    return (f'<rect x="{cx - 24}" y="{cy - 6}" width="48" height="28" rx="3" fill="{PINK}" {S}/>'
            f'<rect x="{cx - 28}" y="{cy - 16}" width="56" height="12" rx="3" fill="{CORAL}" {S}/>'
            f'<path d="M{cx},{cy - 16} L{cx},{cy + 22}" stroke="{BUTTER}" stroke-width="6"/>'
            f'<path d="M{cx},{cy - 16} q-14,-14 -18,-2 q8,4 18,2 q14,-14 18,-2 q-8,4 -18,2" fill="{BUTTER}" {S}/>')


def footer_button(kind, label, fill, dark):
    w, h = 150, 130
    body = pill(4, 4, w - 8, h - 8, fill, dark, r=30)
    body += f'<circle cx="{w / 2}" cy="50" r="34" fill="#fff" opacity="0.35"/>'
    body += footer_icon(kind, w / 2, 48)
    body += text(w / 2, 98, label, 26, WHITE, outline=INK, ow=6)
    return svg(w, h, body)


def wide_button(w, h, label, fill, dark, glyph=""):
    icon = ""
    shift = 0
    if glyph == "back":
        icon = (f'<path d="M40,{h / 2 - 3} l16,-14 l0,8 l16,0 l0,12 l-16,0 l0,8 Z" fill="{WHITE}" {S}/>')
        shift = 24
    if glyph == "close":
        icon = (f'<path d="M40,{h / 2 - 15} l24,24 M64,{h / 2 - 15} l-24,24" stroke="{INK}" stroke-width="11" '
                f'stroke-linecap="round"/><path d="M40,{h / 2 - 15} l24,24 M64,{h / 2 - 15} l-24,24" '
                f'stroke="{WHITE}" stroke-width="5" stroke-linecap="round"/>')
        shift = 24
    if glyph == "get":
        icon = bonito(54, h / 2 - 3, 40, False)
        shift = 24
    return svg(w, h, button(w, h, label, fill, dark, 30, icon, shift))


# --- pictures by name ------------------------------------------------------------------

def fixed_pictures(content):
    p = {}
    # Splash, time travel, ad frame.
    p["white.png"] = svg(W, H, f'<rect width="{W}" height="{H}" fill="#fff"/>')
    p["bg_ad.png"] = svg(W, 90, (f'<rect width="{W}" height="90" fill="{PAPER_DEEP}"/>'
                                 f'<rect x="6" y="8" width="{W - 12}" height="76" rx="10" fill="#fffaf0" '
                                 f'stroke="#e2c9a4" stroke-width="3" stroke-dasharray="10 6"/>'
                                 f'<rect y="0" width="{W}" height="5" fill="{INK}" opacity="0.5"/>'))
    p["bg_splash.png"] = splash()
    p["background.png"] = yard_background(max(1, len(content.area)))
    p["menu_background.png"] = menu_background()

    # Header and footer.
    # Centred at 0.39 W and 0.308 W: both plates start near the screen's left edge.
    p["header_main.png"] = header_plate(480, 74, 0.39 * W - 240, True)
    p["header_main_kakin.png"] = header_plate(392, 74, 0.308 * W - 196, False)
    p["btn_kakinplus.png"] = round_button(56, GOLD, BUTTER_DARK, lambda cx, cy: (
        f'<path d="M{cx - 11},{cy} L{cx + 11},{cy} M{cx},{cy - 11} L{cx},{cy + 11}" stroke="{INK}" '
        f'stroke-width="11" stroke-linecap="round"/><path d="M{cx - 11},{cy} L{cx + 11},{cy} M{cx},{cy - 11} '
        f'L{cx},{cy + 11}" stroke="#fff" stroke-width="5" stroke-linecap="round"/>'))
    p["btn_camera_off.png"] = round_button(64, SKY, SKY_DARK, lambda cx, cy: icon_camera(cx, cy))
    p["btn_camera_on.png"] = round_button(64, SKY, SKY_DARK, lambda cx, cy: icon_camera(cx, cy), pressed=True)
    p["btn_sound_on.png"] = round_button(64, MINT, MINT_DARK, lambda cx, cy: icon_speaker(cx, cy))
    p["btn_sound_off.png"] = round_button(64, MINT, MINT_DARK, lambda cx, cy: icon_speaker(cx, cy), pressed=True)
    for i, (label, fill, dark) in enumerate((("Toys", PEACH, "#e0916e"), ("Shop", CORAL, CORAL_DARK),
                                              ("Book", SKY, SKY_DARK), ("Gifts", LAVENDER, LAVENDER_DARK)), 1):
        p[f"btn_footer_{i}.png"] = footer_button(i, label, fill, dark)
    p["btn_footer_back.png"] = wide_button(260, 86, "Back", SKY, SKY_DARK, "back")
    p["btn_footer_closemini.png"] = wide_button(260, 86, "Close", "#cdb8a2", "#a88f78", "close")
    p["btn_footer_close.png"] = wide_button(300, 86, "Close", "#cdb8a2", "#a88f78", "close")
    p["btn_footer_get.png"] = wide_button(300, 86, "Collect", MINT, MINT_DARK, "get")
    badge = lambda w: svg(w, 44, f'<rect x="2" y="2" width="{w - 4}" height="40" rx="20" fill="#fff" '
                                 f'stroke="{CORAL}" stroke-width="4"/>')
    p["btn_footer_3_tsuti.png"] = badge(44)
    p["btn_footer_2keta.png"] = badge(89)

    # Food spot and placement.
    p["btn_food_setti.png"] = svg(130, 74, (
        f'<ellipse cx="65" cy="52" rx="60" ry="18" fill="#fff" opacity="0.55" stroke="{INK}" stroke-width="3" '
        f'stroke-dasharray="9 6"/>'
        f'<path d="M30,44 Q34,66 65,66 Q96,66 100,44 Z" fill="#fff" opacity="0.8" {S}/>'
        f'<ellipse cx="65" cy="44" rx="35" ry="8" fill="#e6eef2" {S}/>'))
    p["btn_food_setti_plus.png"] = svg(48, 48, (
        f'<circle cx="24" cy="24" r="20" fill="{CORAL}" {S}/>'
        f'<path d="M14,24 L34,24 M24,14 L24,34" stroke="#fff" stroke-width="6" stroke-linecap="round"/>'))
    p["btn_space.png"] = svg(130, 96, (
        f'<ellipse cx="65" cy="78" rx="58" ry="15" fill="{BUTTER}" opacity="0.7" stroke="{INK}" stroke-width="3" '
        f'stroke-dasharray="9 6"/>'
        f'<path d="M50,14 L80,14 L80,40 L94,40 L65,68 L36,40 L50,40 Z" fill="{CORAL}" {S}/>'))

    # Popups.
    p["bord1.png"] = svg(560, 350, board(560, 350))
    p["bord2.png"] = svg(560, 300, board(560, 300))
    p["btn_yes.png"] = svg(220, 80, button(220, 80, "Yes", MINT, MINT_DARK, 32))
    p["btn_no.png"] = svg(220, 80, button(220, 80, "No", CORAL, CORAL_DARK, 32))
    p["btn_close.png"] = svg(240, 80, button(240, 80, "Close", "#cdb8a2", "#a88f78", 32))
    for k, rot in ((1, 0), (2, 7.5)):
        p[f"bg_huntsuccess{k}.png"] = sunburst(rot)
    # Centred at 0.74 H over a cat at 1.5x whose feet are at 0.64 H: the ribbon rides on the
    # picture's top edge, above the cat's ears, and the rest stays clear.
    p["ttl_spget.png"] = svg(400, 270, ribbon_title(400, 84, "Souvenir!", GOLD, BUTTER_DARK, 34)
                             + star(18, 14, 12, BUTTER) + star(382, 12, 10, BUTTER))
    p["btn_capture_off.png"] = svg(78, 64, capture_button(False))
    p["btn_capture_on.png"] = svg(78, 64, capture_button(True))
    p["satsuei.png"] = svg(84, 84, (
        f'<circle cx="42" cy="42" r="36" fill="#fff" opacity="0.35" stroke="#fff" stroke-width="5"/>'
        f'<circle cx="42" cy="42" r="36" fill="none" stroke="{INK}" stroke-width="2"/>'
        + icon_camera(42, 44, 1.2)))
    p["camera_mono.png"] = svg(240, 180, viewfinder(240, 180, 34))
    p["camera_all.png"] = svg(600, 900, (
        f'<rect x="14" y="14" width="572" height="872" rx="18" fill="none" stroke="#fff" stroke-width="6" '
        f'opacity="0.7"/><circle cx="548" cy="52" r="12" fill="{CORAL}" stroke="#fff" stroke-width="3"/>')
        + viewfinder(600, 900, 80) + (
        f'<circle cx="300" cy="450" r="24" fill="none" stroke="#fff" stroke-width="4"/>'
        f'<path d="M300,414 L300,436 M300,464 L300,486 M264,450 L286,450 M314,450 L336,450" stroke="#fff" '
        f'stroke-width="4"/>'))
    # The photo is drawn over it at 0.95 of its height, so only a thin rim shows around it.
    p["bord_photo_big.png"] = svg(400, 300, photo_frame(400, 300, 8, "#fbe7c8", MAT))
    p["btn_tweet.png"] = svg(170, 70, button(170, 70, "Share", SKY, SKY_DARK, 26))
    p["effect_shougeki.png"] = svg(80, 80, star(40, 40, 36, BUTTER, 8, 0.45, CORAL, 3)
                                   + f'<circle cx="40" cy="40" r="10" fill="#fff"/>')

    # Menu screens.
    p["list_shop.png"] = svg(640, 159, (
        f'<rect x="14" y="6" width="612" height="148" rx="22" fill="#000" opacity="0.08"/>'
        f'<rect x="12" y="3" width="612" height="148" rx="22" fill="#fffaf0" {S}/>'
        f'<circle cx="96" cy="77" r="62" fill="{PAPER_DEEP}"/>'))
    p["list_zukan.png"] = svg(300, 290, (
        f'<rect x="6" y="8" width="288" height="278" rx="24" fill="#000" opacity="0.08"/>'
        f'<rect x="4" y="4" width="288" height="278" rx="24" fill="#fffaf0" {S}/>'
        + paw(260, 36, 26, PAPER_DEEP) + paw(36, 36, 26, PAPER_DEEP)))
    titles = {"ttl_food_setti.png": ("Food", PEACH, "#e0916e"), "ttl_orei.png": ("Gifts", LAVENDER, LAVENDER_DARK),
              "ttl_shop.png": ("Shop", CORAL, CORAL_DARK), "ttl_shop_1.png": ("Toys", PEACH, "#e0916e"),
              "ttl_shop_2.png": ("Yard Areas", MINT, MINT_DARK), "ttl_shop_3.png": ("Exchange", LAVENDER, LAVENDER_DARK),
              "ttl_kakin.png": ("Gold Bonito", GOLD, BUTTER_DARK)}
    for name, (label, fill, dark) in titles.items():
        p[name] = svg(360, 92, ribbon_title(360, 92, label, fill, dark, 34))
    p["ttl_zukan.png"] = book_title()
    p["food_shoji.png"] = svg(70, 36, (f'<rect x="2" y="2" width="66" height="32" rx="16" fill="{PAPER_DEEP}" {S}/>'
                                       + text(35, 18, "Stock", 17, INK, weight=0.8)))
    p["mugen.png"] = svg(60, 40, (f'<rect x="2" y="2" width="56" height="36" rx="18" fill="{MINT}" {S}/>'
                                  f'<path d="M30,20 C22,8 10,8 10,20 C10,32 22,32 30,20 C38,8 50,8 50,20 '
                                  f'C50,32 38,32 30,20 Z" fill="none" stroke="#fff" stroke-width="5"/>'))
    # Golden digits need a pale plate to stand out; the gold rim tells the currency apart. The
    # rows anchor the plate at its right end, where their prices end; the gift cells and the login
    # board centre it, with the amount ending 60 units right of the centre: 240 wide, the icon at
    # the left end stays clear of 5 digits there (4 at the board's larger pitch).
    for name, golden, fill in (("icon_buy_nomal.png", False, PAPER_DEEP), ("icon_buy_special.png", True, "#fffaf0")):
        rim = (f'<rect x="6" y="7" width="228" height="32" rx="16" fill="none" stroke="{GOLD}" stroke-width="3"/>'
               if golden else "")
        p[name] = svg(240, 46, (f'<rect x="2" y="3" width="236" height="40" rx="20" fill="{fill}" {S}/>' + rim
                                + bonito(21, 23, 28, golden)))
    p["btn_buy.png"] = svg(128, 66, button(128, 66, "Buy", BUTTER, BUTTER_DARK, 28))
    p["btn_setti.png"] = svg(128, 66, button(128, 66, "Place", MINT, MINT_DARK, 26))
    p["btn_kataduke.png"] = svg(128, 66, button(128, 66, "Put away", SKY, SKY_DARK, 19))
    p["btn_change.png"] = svg(128, 66, button(128, 66, "Exchange", LAVENDER, LAVENDER_DARK, 19))
    p["loginbord.png"] = svg(560, 440, board(560, 440) + ribbon_title(360, 80, "Daily Bonus", CORAL, CORAL_DARK, 30)
                             .join(['<g transform="translate(100,-6)">', "</g>"])
                             + paw(60, 380, 34, PAPER_DEEP) + paw(104, 400, 28, PAPER_DEEP)
                             + paw(500, 380, 34, PAPER_DEEP) + star(70, 110, 12, BUTTER) + star(492, 104, 10, BUTTER))
    rows = (("Toys", "Boxes, wands and more", PEACH, 1), ("Yard Areas", "Make your yard bigger", MINT, 2),
            ("Exchange", "Trade bonito", LAVENDER, 3))
    for i, (label, sub, fill, kind) in enumerate(rows, 1):
        p[f"btn_list_shop{i}.png"] = category_row(label, sub, fill, kind)
    p["recommend.png"] = svg(600, 90, (
        f'<rect x="3" y="3" width="594" height="84" rx="20" fill="{SKY}" {S}/>'
        + text(300, 44, "More fun from our friends", 28, WHITE, outline=INK, ow=6)
        + star(40, 44, 16, BUTTER) + star(560, 44, 16, BUTTER)))
    p["shop/shop_change_nomal.png"] = svg(140, 140, exchange_icon(True))
    p["shop/shop_change_sp.png"] = svg(140, 140, exchange_icon(False))
    p["kakin_en.png"] = svg(44, 40, (
        f'<rect x="3" y="6" width="38" height="28" rx="5" fill="#b9e3b0" {S}/>'
        f'<circle cx="22" cy="20" r="7" fill="none" stroke="{INK}" stroke-width="2.5"/>'
        f'<circle cx="9" cy="12" r="2" fill="{INK}"/><circle cx="35" cy="28" r="2" fill="{INK}"/>'))
    for i in range(10):
        p[f"number/number{i}.png"] = digit(str(i), INK, WHITE)
        p[f"number/spnumber{i}.png"] = digit(str(i), GOLD, INK)
    p["number/number10over.png"] = svg(44, 30, text(22, 15, "99+", 20, INK, weight=1.6))

    # Picture book and album.
    p["list_zukan_noimage.png"] = svg(240, 180, (
        f'<rect width="240" height="180" fill="#efe6da"/>'
        + paw(120, 86, 90, "#e0d3c2")))
    p["bord_photo2.png"] = svg(252, 192, photo_frame(252, 192, 6, "#f3c98b"))
    p["name_zukan.png"] = svg(250, 44, f'<rect x="3" y="3" width="244" height="38" rx="19" fill="{BUTTER}" {S}/>')
    p["bord_zukan.png"] = card_board(content)
    p["btn_album.png"] = svg(200, 80, button(200, 80, "Album", PEACH, "#e0916e", 30))
    p["bord_zukan_hatena.png"] = svg(110, 110, (
        f'<circle cx="55" cy="55" r="48" fill="{PAPER_DEEP}" stroke="{INK_SOFT}" stroke-width="4" '
        f'stroke-dasharray="10 7"/>' + text(55, 56, "?", 56, INK_SOFT, weight=2)))
    p["bord_photo.png"] = svg(268, 204, photo_frame(268, 204, 14, "#f6dcb4", MAT))
    p["icon_photomain.png"] = svg(110, 36, (f'<rect x="2" y="2" width="106" height="32" rx="16" fill="{CORAL}" {S}/>'
                                           + star(22, 18, 10, BUTTER, sw=1.5) + text(66, 18, "Main", 18, WHITE,
                                                                                     outline=INK, ow=4)))
    p["btn_photomain.png"] = svg(170, 70, button(170, 70, "Set main", BUTTER, BUTTER_DARK, 22))
    p["btn_delete.png"] = svg(170, 70, button(170, 70, "Delete", CORAL, CORAL_DARK, 26))

    # Tutorial.
    p["yajirushi_upper.png"] = svg(80, 100, arrow(True))
    p["yajirushi_lower.png"] = svg(80, 100, arrow(False))
    p["triangle.png"] = svg(26, 22, f'<path d="M3,3 L23,3 L13,19 Z" fill="{CORAL}" {S}/>')
    p.update(tutorial_boards(content))
    return p


def digit(ch, fill, outline):
    return svg(28, 40, text(14, 20, ch, 34, fill, outline=outline, ow=6, weight=1.4))


def capture_button(pressed):
    # 78 wide: centred at 0.17 W it clears the one-cat button at 0.06 W.
    s = 3 if pressed else 0
    icon = (f'<rect x="14" y="{14 + s}" width="50" height="32" rx="5" fill="#fff" {S}/>'
            f'<path d="M16,{44 + s} L30,{28 + s} L40,{36 + s} L50,{26 + s} L62,{44 + s} Z" fill="{GRASS}" {S}/>'
            f'<circle cx="52" cy="{22 + s}" r="4" fill="{BUTTER}"/>')
    face = SKY_DARK if pressed else SKY
    return (f'<rect x="3" y="6" width="72" height="55" rx="22" fill="{SKY_DARK}" {S}/>'
            f'<rect x="3" y="{3 + s}" width="72" height="52" rx="22" fill="{face}" {S}/>' + icon)


def viewfinder(w, h, L):
    c = ""
    for x, y, dx, dy in ((6, 6, 1, 1), (w - 6, 6, -1, 1), (6, h - 6, 1, -1), (w - 6, h - 6, -1, -1)):
        d = f"M{x},{y + dy * L} L{x},{y} L{x + dx * L},{y}"
        c += f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>'
        c += f'<path d="{d}" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round"/>'
    return c


def photo_frame(w, h, b, fill, mat=None):
    # A frame with a see-through window: the photo shows through whichever side it is drawn on.
    # With a mat the window is filled, so an empty frame hides what lies behind it and a photo
    # narrower than the frame sits on the mat.
    inner = ""
    if mat:
        inner = (f'<rect x="{b + 2}" y="{b + 2}" width="{w - 2 * b - 4}" height="{h - 2 * b - 4}" fill="{mat}"/>'
                 + paw(w / 2, h / 2, min(w, h) * 0.3, MAT_PAW))
    return inner + (f'<path fill-rule="evenodd" d="M2,2 H{w - 2} V{h - 2} H2 Z M{b + 2},{b + 2} V{h - b - 2} '
                    f'H{w - b - 2} V{b + 2} Z" fill="{fill}" stroke="{INK}" stroke-width="3"/>')


MAT = "#f4ede3"
MAT_PAW = "#e9dfd1"


def book_title():
    """The picture book's title, with the captions of its two rates, which stand at 0.11 W and
    0.89 W, 0.862 H: the picture is centred at 0.885 H, so its local y of a screen y is below."""
    w, h = W, 120
    top = 0.885 * H + h / 2

    def y(screen_y):
        return top - screen_y

    rate_y = 0.862 * H
    body = ""
    for cx, caption in ((0.11 * W, "Met"), (0.89 * W, "Souvenirs")):
        body += (f'<rect x="{cx - 62}" y="{y(rate_y + 58)}" width="124" height="84" rx="16" fill="#fffaf0" '
                 f'stroke="{SKY_DARK}" stroke-width="3"/>'
                 + f'<rect x="{cx - 62}" y="{y(rate_y + 58)}" width="124" height="30" rx="14" fill="{SKY}" '
                   f'stroke="{SKY_DARK}" stroke-width="3"/>'
                 + text(cx, y(rate_y + 43), caption, 19, WHITE, outline=INK, ow=4))
    body += f'<g transform="translate({(w - 360) / 2},{(h - 92) / 2})">' \
            + ribbon_title(360, 92, "Cat Book", SKY, SKY_DARK, 34) + "</g>"
    return svg(w, h, body)


def arrow(up):
    d = "M40,6 L74,46 L54,46 L54,94 L26,94 L26,46 L6,46 Z"
    g = "" if up else ' transform="rotate(180 40 50)"'
    return (f'<g{g}><path d="{d}" fill="{INK}" transform="translate(2,3)" opacity="0.25"/>'
            f'<path d="{d}" fill="{CORAL}" stroke="#fff" stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/></g>')


def sunburst(rot):
    rays = ""
    for k in range(24):
        a = k * 15 + rot
        rays += (f'<path d="M320,320 L320,-40 L{320 + 47},-40 Z" fill="{BUTTER if k % 2 else "#fff3c4"}" '
                 f'transform="rotate({a} 320 320)"/>')
    return svg(640, 640, (f'<defs><radialGradient id="f"><stop offset="0.55" stop-color="#fff" stop-opacity="0"/>'
                          f'<stop offset="1" stop-color="#fff" stop-opacity="1"/></radialGradient>'
                          f'<clipPath id="r"><circle cx="320" cy="320" r="316"/></clipPath></defs>'
                          f'<g clip-path="url(#r)" opacity="0.9">{rays}</g>'
                          f'<circle cx="320" cy="320" r="318" fill="url(#f)"/>'))


def exchange_icon(golden_to_normal):
    a, b = (True, False) if golden_to_normal else (False, True)
    return (f'<circle cx="70" cy="70" r="64" fill="{PAPER}" stroke="#f0d9b5" stroke-width="4"/>'
            + bonito(44, 48, 46, a) + bonito(96, 96, 46, b)
            + f'<path d="M86,36 Q112,44 108,72" fill="none" {S}/><path d="M100,68 l8,8 l6,-10" fill="none" {S}/>'
            f'<path d="M54,104 Q28,96 32,68" fill="none" {S}/><path d="M40,72 l-8,-8 l-6,10" fill="none" {S}/>')


def category_row(label, sub, fill, kind):
    body = (f'<rect x="14" y="7" width="612" height="148" rx="26" fill="#000" opacity="0.1"/>'
            f'<rect x="12" y="3" width="612" height="148" rx="26" fill="#fffaf0" {S}/>'
            f'<rect x="24" y="15" width="140" height="124" rx="20" fill="{fill}" {S}/>')
    if kind == 1:
        body += nest(thing_svg(things.toy(1)), 40, 40, 108, 60, "t")
    elif kind == 2:
        body += nest(thing_svg(things.area_icon(1)), 34, 26, 120, 88, "a")
    else:
        body += exchange_icon(True).replace("<circle", '<circle opacity="0"', 1).join(
            ['<g transform="translate(34,17) scale(0.86)">', "</g>"])
    body += text(190, 62, label, 38, INK, anchor="start", weight=1.8)
    body += text(190, 110, sub, 22, INK_SOFT, anchor="start", weight=0.8)
    body += (f'<path d="M580,56 L600,77 L580,98" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round" '
             f'stroke-linejoin="round"/>')
    return svg(640, 159, body)


def card_board(content):
    """The cat card, 600 x 800, centred at (320, 602) on the screen: captions sit by the card's values."""
    w, h = 600, 800
    top = 602 + h / 2  # screen y of the board's top edge

    def y(screen_y):
        return top - screen_y

    def x(screen_x):
        return screen_x - 20

    body = board(w, h, r=40)
    body += f'<rect x="24" y="24" width="552" height="{y(880) - 24}" rx="22" fill="{PAPER_DEEP}" opacity="0.7"/>'
    cap = lambda sx, sy, s: text(x(sx), y(sy), s, 18, INK_SOFT, anchor="start", weight=0.6)
    body += cap(422, 842, "Total stay")
    body += cap(422, 771, "Traits")
    body += cap(384, 600, "Favourite toys")
    body += cap(61, 440, "Souvenir")
    body += f'<path d="M{x(60)},{y(452)} L{x(580)},{y(452)}" stroke="{PAPER_DEEP}" stroke-width="4" ' \
            f'stroke-dasharray="8 8" stroke-linecap="round"/>'
    body += paw(x(560), y(250), 40, PAPER_DEEP)
    return svg(w, h, body)


def menu_background():
    body = f'<rect width="{W}" height="{H}" fill="{PAPER}"/>'
    for r in range(0, 15):
        for c in range(0, 6):
            x = c * 120 + (60 if r % 2 else 0) + 10
            yy = r * 84 + 20
            body += f'<g transform="rotate(-18 {x} {yy})">{paw(x, yy, 34, PAPER_DEEP)}</g>'
    body += f'<rect x="0" y="0" width="{W}" height="{H}" fill="none" stroke="{PAPER_DEEP}" stroke-width="24"/>'
    return svg(W, H, body)


def splash():
    body = (f'<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#bfe6f7"/>'
            f'<stop offset="1" stop-color="#fff6e6"/></linearGradient></defs>'
            f'<rect width="{W}" height="{H}" fill="url(#s)"/>'
            f'<ellipse cx="320" cy="1060" rx="560" ry="260" fill="{GRASS}"/>'
            f'<ellipse cx="320" cy="1110" rx="600" ry="220" fill="{GRASS_DARK}"/>')
    body += cloud(120, 170, 1.2) + cloud(500, 260, 0.9)
    body += text(320, 420, "Tasselfin", 86, WHITE, outline=INK, ow=12, weight=2, family=TITLE_FONT)
    body += text(320, 500, "cats in your yard", 34, INK, weight=0.6, family=TITLE_FONT)
    body += nest(cats.cat(cats.coat_for(2), "eat1"), 80, 640, 240, 210, "a")
    body += nest(cats.cat(cats.coat_for(1), "sleep"), 300, 700, 240, 210, "b")
    body += nest(thing_svg(things.toy(3)), 460, 820, 110, 72, "y")
    for k, (px, py) in enumerate(((140, 980), (230, 1020), (330, 990), (420, 1030), (510, 1000))):
        body += f'<g transform="rotate({-20 + k * 6} {px} {py})">{paw(px, py, 30, "#6aa84f", 0.6)}</g>'
    return svg(W, H, body)


def cloud(x, y, k):
    return (f'<g transform="translate({x},{y}) scale({k})" fill="#fff" opacity="0.9">'
            f'<ellipse cx="0" cy="0" rx="60" ry="24"/><circle cx="-22" cy="-14" r="24"/>'
            f'<circle cx="16" cy="-20" r="30"/></g>')


def _lcg(seed):
    state = seed
    while True:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        yield state / 0x7FFFFFFF


def yard_background(areas):
    """One picture for the whole yard, 640 per area: the porch lawn, the patio, the pond at dusk.

    The player scrolls across the area edges, so whatever spans the yard (sky, dusk, hedge, fence,
    lawn) runs on through them: colours change by gradients between the areas' middles, never
    at an edge, and the fence is one row of pickets at one pitch.
    """
    w = 640 * areas
    skies = ["#bfe6f7", "#ffe0c2", "#6f72b3"]
    stops = "".join(f'<stop offset="{(i + 0.5) / areas:.4f}" stop-color="{skies[i % 3]}"/>' for i in range(areas))
    dusk = "".join(f'<stop offset="{(i + 0.5) / areas:.4f}" stop-color="#2a2a60" '
                   f'stop-opacity="{0.12 if i % 3 == 2 else 0}"/>' for i in range(areas))
    defs = (f'<linearGradient id="sky" x1="0" y1="0" x2="1" y2="0">{stops}</linearGradient>'
            f'<linearGradient id="dusk" x1="0" y1="0" x2="1" y2="0">{dusk}</linearGradient>'
            f'<linearGradient id="fade" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff" '
            f'stop-opacity="0"/><stop offset="1" stop-color="#fff" stop-opacity="0.45"/></linearGradient>'
            f'<linearGradient id="lawn" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#a9d68a"/>'
            f'<stop offset="1" stop-color="#86c068"/></linearGradient>')
    horizon = 470
    body = (f'<rect width="{w}" height="{H}" fill="url(#sky)"/>'
            f'<rect width="{w}" height="{horizon}" fill="url(#fade)"/>')
    rnd = _lcg(7)
    for i in range(areas):
        x0 = 640 * i
        style = i % 3
        if style == 0:
            body += cloud(x0 + 160, 200, 1.1) + cloud(x0 + 470, 150, 0.8)
        elif style == 1:
            body += cloud(x0 + 220, 180, 0.9) + f'<circle cx="{x0 + 520}" cy="170" r="46" fill="#ffd98a" opacity="0.9"/>'
        else:
            body += f'<circle cx="{x0 + 470}" cy="190" r="40" fill="#fff3c4"/>'
            body += f'<circle cx="{x0 + 486}" cy="180" r="36" fill="{skies[2]}" opacity="0.55"/>'
            for _ in range(14):
                sx, sy = x0 + next(rnd) * 640, 90 + next(rnd) * 300
                body += f'<circle cx="{sx:.0f}" cy="{sy:.0f}" r="{1.5 + next(rnd) * 2:.1f}" fill="#fff" opacity="0.9"/>'
    # Far hedge along the whole yard, then the ground.
    hedge = "".join(f'<circle cx="{x}" cy="{horizon - 6 + (x * 37 % 23)}" r="{44 + (x * 13 % 17)}" fill="#6fae57"/>'
                    for x in range(-20, w + 60, 56))
    body += hedge
    body += f'<rect y="{horizon}" width="{w}" height="{H - horizon}" fill="url(#lawn)"/>'
    body += f'<path d="M0,{horizon} H{w}" stroke="#5f9a48" stroke-width="6"/>'
    # The fence starts beside the first house and runs to the yard's end; at this start no
    # picket's outline falls on an area edge.
    body += fence(272, w, horizon)
    for i in range(areas):
        x0 = 640 * i
        style = i % 3
        if style == 0:
            body += house(x0)
        elif style == 1:
            tiles = ""
            for r in range(9):
                yy = 520 + r * 44
                off = (r % 2) * 40
                for c in range(-1, 9):
                    xx = x0 + c * 80 + off
                    tiles += (f'<rect x="{xx + 3}" y="{yy + 3}" width="74" height="38" rx="8" fill="#efc9a5" '
                              f'stroke="#d6a987" stroke-width="3"/>')
            body += f'<g clip-path="url(#patio{i})">{tiles}</g>'
            defs += (f'<clipPath id="patio{i}"><path d="M{x0 + 40},{520} H{x0 + 600} Q{x0 + 660},{700} {x0 + 600},'
                     f'{900} H{x0 + 40} Q{x0 - 20},{700} {x0 + 40},{520} Z"/></clipPath>')
            for px, c in ((x0 + 60, PINK), (x0 + 330, BUTTER), (x0 + 590, LAVENDER)):
                body += pot(px, 505, c)
        else:
            body += (f'<ellipse cx="{x0 + 320}" cy="750" rx="130" ry="44" fill="#5d8fb8" stroke="#4d7a58" '
                     f'stroke-width="8"/><ellipse cx="{x0 + 300}" cy="742" rx="60" ry="10" fill="#fff" opacity="0.3"/>'
                     f'<ellipse cx="{x0 + 380}" cy="760" rx="22" ry="7" fill="{GRASS}" stroke="{LEAF}" stroke-width="2"/>')
            for k in range(6):
                rx = x0 + 440 + k * 9
                body += f'<path d="M{rx},760 q{-6 + k * 2},-40 {-2 + k},-70" fill="none" stroke="{LEAF}" stroke-width="4"/>'
            for _ in range(10):
                fx, fy = x0 + next(rnd) * 620, 480 + next(rnd) * 380
                body += f'<circle cx="{fx:.0f}" cy="{fy:.0f}" r="4" fill="#fff59a" opacity="0.85"/>'
                body += f'<circle cx="{fx:.0f}" cy="{fy:.0f}" r="9" fill="#fff59a" opacity="0.25"/>'
    body += f'<rect width="{w}" height="{H}" fill="url(#dusk)"/>'
    # Tufts and flowers scattered on the lawn.
    for _ in range(18 * areas):
        fx, fy = next(rnd) * w, horizon + 40 + next(rnd) * (H - horizon - 80)
        if next(rnd) < 0.55:
            body += (f'<path d="M{fx:.0f},{fy:.0f} l-5,-12 M{fx:.0f},{fy:.0f} l0,-15 M{fx:.0f},{fy:.0f} l5,-12" '
                     f'stroke="{GRASS_DARK}" stroke-width="3" stroke-linecap="round"/>')
        else:
            c = (PINK, BUTTER, "#fff", LAVENDER)[int(next(rnd) * 4) % 4]
            body += "".join(f'<circle cx="{fx + dx:.0f}" cy="{fy + dy:.0f}" r="4.5" fill="{c}"/>'
                            for dx, dy in ((-5, 0), (5, 0), (0, -5), (0, 5)))
            body += f'<circle cx="{fx:.0f}" cy="{fy:.0f}" r="3" fill="#f5b642"/>'
    return svg(w, H, body, defs)


def house(x0):
    return (f'<rect x="{x0 - 10}" y="170" width="250" height="330" fill="#f7e4c8" {S}/>'
            f'<path d="M{x0 - 30},180 L{x0 + 115},80 L{x0 + 260},180 Z" fill="#d97b5e" {S}/>'
            f'<rect x="{x0 + 40}" y="230" width="80" height="80" rx="6" fill="{SKY}" {S}/>'
            f'<path d="M{x0 + 80},230 V310 M{x0 + 40},270 H{x0 + 120}" {S}/>'
            f'<rect x="{x0 + 150}" y="330" width="64" height="150" rx="6" fill="#b07f44" {S}/>'
            f'<circle cx="{x0 + 202}" cy="410" r="5" fill="{GOLD}"/>'
            f'<rect x="{x0 - 10}" y="480" width="270" height="24" fill="#d9b28a" {S}/>'
            f'<rect x="{x0 + 10}" y="504" width="230" height="20" fill="#c99d72" {S}/>')


def fence(xa, xb, horizon):
    out = f'<rect x="{xa}" y="{horizon - 80}" width="{xb - xa}" height="12" fill="#fff" {S}/>'
    out += f'<rect x="{xa}" y="{horizon - 36}" width="{xb - xa}" height="12" fill="#fff" {S}/>'
    for x in range(xa + 10, xb, 34):
        out += (f'<path d="M{x},{horizon + 6} V{horizon - 96} L{x + 11},{horizon - 110} L{x + 22},{horizon - 96} '
                f'V{horizon + 6} Z" fill="#fff" {S}/>')
    return out


def pot(x, y, c):
    return (f'<path d="M{x - 26},{y - 30} L{x + 26},{y - 30} L{x + 18},{y + 10} L{x - 18},{y + 10} Z" '
            f'fill="#d9774e" {S}/>'
            + "".join(f'<circle cx="{x + dx}" cy="{y - 46 + dy}" r="13" fill="{c}" {S}/>'
                      for dx, dy in ((-14, 6), (14, 6), (0, -8)))
            + f'<circle cx="{x}" cy="{y - 44}" r="6" fill="#f5b642"/>')


def tutorial_boards(content):
    toy1 = content.name("toy", 1, "the first toy")
    food1 = content.name("food", 1, "this food")
    big = {
        1: ("Welcome to your yard!", ["Cats love to visit yards", "with toys to play with.", "",
                                      "Let's get one: tap Shop", "down below."]),
        4: ("Time for food", ["Cats only drop by while", "there is food out.", "",
                              "Tap the food spot to", "put some out."]),
        6: ("Now we wait...", ["While food is out, cats", "come to play with your", "toys, in real time.",
                               "", "Check back often!"]),
        7: ("Gifts and souvenirs", ["When a cat leaves, it", "leaves a gift of bonito.", "",
                                    "Cats who stay long enough", "bring a souvenir, too."]),
        8: ("A cat came to visit!", ["Look who is playing", f"with the {toy1}!", "",
                                     "Tap here to start", "your own yard."]),
    }
    small = {
        2: ("Buy a toy", [f"Tap Buy on the {toy1}."]),
        3: ("Place it", ["Tap Place to put the", f"{toy1} in your yard."]),
        5: ("Put out food", [f"Tap Place on {food1}.", "It never runs out!"]),
    }
    out = {}
    for n, (title, body) in big.items():
        s = board(600, 480) + ribbon_title(420, 86, title, CORAL, CORAL_DARK, 28).join(
            ['<g transform="translate(90,12)">', "</g>"])
        s += lines(300, 170, body, 30, 46, INK, weight=1.0)
        s += paw(64, 420, 34, PAPER_DEEP) + paw(110, 440, 28, PAPER_DEEP)
        out[f"tutorial{n}.png"] = svg(600, 480, s)
    for n, (title, body) in small.items():
        rows = [r for line in body for r in wrap(line, 32)]
        s = board(600, 250) + text(300, 62, title, 34, CORAL_DARK, weight=1.6)
        s += lines(300, 124, rows, 28, 44, INK, weight=1.0)
        out[f"tutorial{n}.png"] = svg(600, 250, s)
    return out


def family_pictures(content):
    p = {}
    for i in range(1, len(content.chara) + 1):
        coat = cats.coat_for(i)
        for pose in ("eat1", "eat2", "sleep", "move1", "move2"):
            name = f"anime/chara{i}_{pose}.png"
            p[name] = cats.cat(coat, pose)
    for pose in ("move1", "move2", "eat1", "eat2"):
        p[f"invader/{pose}.png"] = cats.cat(cats.STRAY, pose)
    for i in range(1, len(content.toy) + 1):
        p[f"toy/toy_{i}.png"] = thing_svg(things.toy(i))
        p[f"shop/shop_item_{i}.png"] = thing_svg(things.toy_icon(i))
    for i in range(1, len(content.food) + 1):
        # Shown at half size on the spot and in the list: drawn large so the bowl reads at a glance.
        w, h, body = things.food(i)
        p[f"food/food{i}.png"] = svg(int(w * 1.25), int(h * 1.25), f'<g transform="scale(1.25)">{body}</g>')
    for i in range(1, len(content.area) + 1):
        p[f"shop/shop_area_{i}.png"] = thing_svg(things.area_icon(i))
    for key in content.souvenir_keys():
        p[f"spitem/spitem_{key}.png"] = thing_svg(things.souvenir(key))
    for row in content.purchase:
        if row:
            p[f"kakin{row[0]}.png"] = thing_svg(things.coin_pack(row[0]))
    return p


def render(pictures, out_dir, work_dir):
    jobs = []
    for name, markup in sorted(pictures.items()):
        src = os.path.join(work_dir, name[:-4] + ".svg")
        dst = os.path.join(out_dir, name)
        os.makedirs(os.path.dirname(src), exist_ok=True)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        with open(src, "w", encoding="utf-8") as f:
            f.write(markup)
        jobs.append((src, dst))

    def run(job):
        src, dst = job
        r = subprocess.run(["rsvg-convert", "--format=png", "-o", dst, src], capture_output=True, text=True)
        return src, r.returncode, r.stderr

    failed = []
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for src, rc, err in pool.map(run, jobs):
            if rc != 0:
                failed.append(f"{src}: {err.strip()}")
    return failed


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    csv_dir, out_dir, work_dir = argv[1:]
    content = Content(csv_dir)
    pictures = fixed_pictures(content)
    pictures.update(family_pictures(content))
    failed = render(pictures, out_dir, work_dir)
    for f in failed:
        print(f"make_pictures: {f}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
