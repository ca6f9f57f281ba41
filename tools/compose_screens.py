#!/usr/bin/env python3
"""Composes a few screens from the generated pack, for a look at the whole.

usage: compose_screens.py PACK_DIR OUT_DIR

Places the pack's pictures where the screens put them (design units, y up,
anchors as fractions) and writes one PNG per screen: the yard, the yard's
second area, a toy shop list, a confirmation popup, the souvenir popup, the
picture book, a cat card, the login bonus and the first tutorial step.
Labels are drawn with the pack's font, standing in for the game's own.
"""

import os
import struct
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import masters  # noqa: E402
from art import wrap as wrap_line  # noqa: E402

W, H = 640, 1136


class Screen:
    def __init__(self, pack):
        self.pack = pack
        self.parts = []

    def size(self, name):
        with open(os.path.join(self.pack, "ui", name), "rb") as f:
            return struct.unpack(">II", f.read(24)[16:24])

    def place(self, name, x, y, ax=0.5, ay=0.5, scale=1.0, flip=False, opacity=1.0):
        """Draws ui/name with its anchor (ax, ay) at design point (x, y); returns its box."""
        w, h = self.size(name)
        dw, dh = w * scale, h * scale
        left = x - ax * dw
        top = (H - y) - (1 - ay) * dh
        href = "file://" + os.path.abspath(os.path.join(self.pack, "ui", name))
        t = f' transform="translate({2 * left + dw},0) scale(-1,1)"' if flip else ""
        self.parts.append(f'<image x="{left}" y="{top}" width="{dw}" height="{dh}" href="{href}" '
                          f'opacity="{opacity}"{t}/>')
        return left, y - ay * dh, dw, dh  # x, bottom (y up), w, h

    def label(self, text, x, y, size, anchor="middle", ay=0.5, color="#000", width=None, lh=None):
        rows = [text] if width is None else wrap(text, max(1, int(width / (size * 0.55))))
        lh = lh or size * 1.2
        top = (H - y) - (1 - ay) * lh * len(rows)
        for i, r in enumerate(rows):
            self.parts.append(f'<text x="{x}" y="{top + (i + 0.78) * lh}" font-family="MotoyaLMaru" '
                              f'font-size="{size}" text-anchor="{anchor}" fill="{color}">{escape(r)}</text>')

    def digits(self, value, pattern, right, y, pitch=28, scale=1.0):
        s = str(value)
        for i, ch in enumerate(reversed(s)):
            self.place(pattern % ch, right - pitch * i, y, 1.0, 0.5, scale)

    def dim(self):
        self.parts.append(f'<rect width="{W}" height="{H}" fill="#000" opacity="0.5"/>')

    def write(self, path):
        doc = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}">'
               f'<rect width="{W}" height="{H}" fill="#000"/>{"".join(self.parts)}</svg>')
        # rsvg loads pictures only from below the document's own folder.
        with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, dir=self.pack) as t:
            t.write(doc)
        try:
            subprocess.run(["rsvg-convert", "-o", path, t.name], check=True)
        finally:
            os.unlink(t.name)


def wrap(s, n):
    """Word wrap of each line of s; an empty line stays as an empty row."""
    return [row for line in s.split("\n") for row in (wrap_line(line, n) or [""])]


def csv(pack, name):
    return masters.read(os.path.join(pack, "csv"), name)


def yard(pack, scroll=0, toys=(), food=1, badge=7, invader=False):
    s = Screen(pack)
    s.place("background.png", -scroll, H / 2, 0, 0.5)
    spots = csv(pack, "toy_spot")
    fx, fy = (int(v) for v in csv(pack, "food_spot")[0][:2])
    if food:
        s.place(f"food/food{food}.png", fx - scroll, H - fy, 0.5, 0, 0.5)
    else:
        x, b, w, h = s.place("btn_food_setti.png", fx - scroll, H - fy, 0.5, 0)
        s.place("btn_food_setti_plus.png", x + 0.5 * w, b + 0.75 * h)
    items = []
    for spot, toy, cat, pose in toys:
        row = spots[spot - 1]
        items.append((H - int(row[3]), int(row[2]) - scroll, toy, cat, pose))
    for y, x, toy, cat, pose in sorted(items, reverse=True):
        if cat:
            s.place(f"anime/chara{cat}_{pose}.png", x, y + 10, 0.5, 0)
        s.place(f"toy/toy_{toy}.png", x, y, 0.5, 0)
    if invader:
        s.place("invader/eat1.png", fx - scroll + 10, H - fy + 80, 0.5, 0)
    header(s, "header_main.png", 0.39 * W, 1234, 56, True)
    for i in range(4):
        s.place(f"btn_footer_{i + 1}.png", (0.125 + 0.25 * i) * W, 0.14 * H)
    if badge:
        s.place("btn_footer_3_tsuti.png", 0.955 * W, 0.17 * H)
        s.place(f"number/number{badge}.png", 0.955 * W, 0.17 * H)
    s.place("bg_ad.png", W / 2, 0, 0.5, 0)
    return s


def header(s, plate, cx, normal, golden, yard_buttons):
    x, b, w, h = s.place(plate, cx, 0.965 * H)
    if plate == "header_main.png":
        s.place("btn_kakinplus.png", x + 0.86 * w, b + 0.5 * h)
    if yard_buttons:
        s.place("btn_camera_off.png", x + 1.085 * w, b + 0.5 * h)
        s.place("btn_sound_on.png", x + 1.23 * w, b + 0.5 * h)
    s.digits(normal, "number/number%s.png", x + 0.34 * w, b + 0.5 * h)
    s.digits(golden, "number/spnumber%s.png", x + 0.7 * w, b + 0.5 * h)


def frame(pack, title, plate="header_main.png"):
    s = Screen(pack)
    s.place("menu_background.png", W / 2, H / 2)
    cx = 0.39 * W if plate == "header_main.png" else 0.308 * W
    s.place(plate, cx, 0.965 * H)
    if plate == "header_main.png":
        s.place("btn_kakinplus.png", 0.66 * W, 0.965 * H)
    s.place(title, W / 2, 0.885 * H)
    s.digits(1234, "number/number%s.png", 0.27 * W, 0.965 * H)
    s.digits(56, "number/spnumber%s.png", 0.54 * W, 0.965 * H)
    return s


def shop_toys(pack):
    s = frame(pack, "ttl_shop_1.png")
    top = 0.83 * H
    for i, row in enumerate(r for r in csv(pack, "toy") if r[3] != "0" or r[4] != "0"):
        rh = 0.14 * H
        y0 = top - rh - i * (rh + 10)
        if y0 < 0.16 * H - rh:
            break
        s.place("list_shop.png", W / 2, y0, 0.5, 0)
        s.place(f"shop/shop_item_{row[0]}.png", 0.15 * W, y0 + 0.5 * rh, scale=1.8)
        s.label(row[1], 0.28 * W, y0 + 0.79 * rh, 18, "start")
        s.label(row[2], 0.28 * W, y0 + 0.55 * rh, 18, "start", ay=1, width=300, lh=24)
        golden = row[3] == "0"
        s.place("icon_buy_special.png" if golden else "icon_buy_nomal.png", 0.965 * W, y0 + 0.78 * rh, 1, 0.5)
        s.digits(row[4] if golden else row[3], "number/spnumber%s.png" if golden else "number/number%s.png",
                 0.965 * W, y0 + 0.78 * rh)
        if i == 0:
            s.label("Purchased", 0.035 * W, y0 + 0.11 * rh, 24, "start", color="#fff")
            s.place("btn_kataduke.png", 0.965 * W, y0 + 0.31 * rh, 1, 0.5)
        else:
            s.place("btn_buy.png", 0.965 * W, y0 + 0.31 * rh, 1, 0.5)
    s.place("btn_footer_back.png", 0.25 * W, 0.12 * H)
    s.place("btn_footer_closemini.png", 0.75 * W, 0.12 * H)
    s.place("bg_ad.png", W / 2, 0, 0.5, 0)
    return s


def popup(s, message, yes_no=True, picture=None, scale=1.0):
    s.dim()
    s.place("bord1.png", W / 2, H / 2)
    if picture:
        s.place(picture, W / 2, 0.55 * H, 0.5, 0, scale)
    s.label(message, W / 2, 0.53 * H, 24, ay=1, width=480, lh=40)
    if yes_no:
        s.place("btn_yes.png", 0.3 * W, 0.37 * H)
        s.place("btn_no.png", 0.7 * W, 0.37 * H)
    else:
        s.place("btn_close.png", W / 2, 0.37 * H)
    return s


def souvenir(pack):
    s = yard(pack, toys=((1, 1, 1, "eat1"),))
    s.dim()
    s.place("bg_huntsuccess1.png", W / 2, H / 2)
    s.place("anime/chara2_eat1.png", W / 2, 0.64 * H, 0.5, 0, 1.5)
    s.place("ttl_spget.png", W / 2, 0.74 * H)
    s.place("bord1.png", W / 2, H / 2)
    s.place("spitem/spitem_2.png", W / 2, 0.61 * H)
    item = csv(pack, "souvenir")[1]
    s.label(item[1], W / 2, 0.53 * H, 24, ay=1)
    s.label(item[2], W / 2, 0.495 * H, 24, ay=1, width=480, lh=40)
    s.place("btn_close.png", W / 2, 0.37 * H)
    return s


def book(pack):
    s = frame(pack, "ttl_zukan.png")
    s.label("44%", 0.11 * W, 0.862 * H, 28)
    s.label("22%", 0.89 * W, 0.862 * H, 28)
    cats = csv(pack, "chara")
    rh = 0.27 * H
    for i, row in enumerate(cats[:6]):
        y0 = 0.83 * H - rh - (i // 2) * (rh + 10)
        x = 0.25 * W if i % 2 == 0 else 0.75 * W
        met = i in (0, 1, 3)
        s.place("list_zukan.png", x, y0 + 0.5 * rh)
        s.label("No." + row[0], x, y0 + 0.88 * rh, 24)
        if met:
            s.place("list_zukan_noimage.png", x, y0 + 0.5 * rh)
            s.label("NO IMAGE", x, y0 + 0.5 * rh, 24)
        else:
            s.label("？", x, y0 + 0.45 * rh, 60)
        s.place("bord_photo2.png", x, y0 + 0.5 * rh)
        s.place("name_zukan.png", x, y0 + 0.14 * rh)
        s.label(row[1] if met else "？？？", x, y0 + 0.14 * rh, 24)
    s.place("btn_footer_close.png", W / 2, 0.12 * H)
    s.place("bg_ad.png", W / 2, 0, 0.5, 0)
    return s


def card(pack):
    s = book(pack)
    s.dim()
    cat = csv(pack, "chara")[1]
    toys = csv(pack, "toy")
    s.place("bord_zukan.png", 0.5 * W, 0.53 * H)
    s.label("No." + cat[0], 0.096 * W, 0.817 * H, 20, "start")
    s.label(cat[1], 0.095 * W, 0.81 * H, 24, "start", ay=1, width=360, lh=24)
    s.place("btn_album.png", 0.795 * W, 0.8 * H, scale=0.7)
    s.place("anime/chara2_eat1.png", 0.305 * W, 0.655 * H, scale=1.0)
    s.place("bord_photo2.png", 0.305 * W, 0.655 * H)
    s.label(cat[2], 0.095 * W, 0.544 * H, 15, "start", ay=1, width=250, lh=40)
    s.label("95 min", 0.66 * W, 0.709 * H, 24, "start")
    s.label(cat[3], 0.66 * W, 0.648 * H, 24, "start")
    s.label(cat[4], 0.66 * W, 0.586 * H, 24, "start")
    for j, t in enumerate((1, 3)):
        s.label(toys[t - 1][1], 0.6 * W, 0.534 * H - 40 * (j + 1), 18, "start")
    s.label("？？？", 0.6 * W, 0.524 * H - 40 * 3, 18, "start")
    s.place("spitem/spitem_2.png", 0.23 * W, 0.309 * H)
    item = csv(pack, "souvenir")[1]
    s.label(item[1], 0.38 * W, 0.341 * H, 24, "start", ay=1, width=320, lh=40)
    s.label(item[2], 0.38 * W, 0.306 * H, 24, "start", ay=1, width=320, lh=40)
    s.place("btn_close.png", 0.5 * W, 0.16 * H)
    return s


def login(pack):
    s = Screen(pack)
    s.place("menu_background.png", W / 2, H / 2)
    s.place("header_main.png", 0.39 * W, 0.965 * H)
    s.place("btn_kakinplus.png", 0.66 * W, 0.965 * H)
    s.digits(1334, "number/number%s.png", 0.27 * W, 0.965 * H)
    s.digits(56, "number/spnumber%s.png", 0.54 * W, 0.965 * H)
    s.place("bg_ad.png", W / 2, 0, 0.5, 0)
    s.place("loginbord.png", 0.5 * W, 0.555 * H)
    s.place("icon_buy_nomal.png", 0.5 * W, 0.6 * H)
    s.digits(100, "number/number%s.png", 0.5 * W + 60, 0.605 * H, 34, 1.2)
    s.label('Log in bonus! You got "Normal dried bonito" x 100!', W / 2, 0.53 * H, 24, ay=1, width=480, lh=40)
    s.place("btn_close.png", W / 2, 0.37 * H)
    return s


def tutorial(pack):
    s = yard(pack, food=0, badge=0)
    s.place("tutorial1.png", 0.5 * W, 0.65 * H)
    s.place("triangle.png", 0.89 * W, 0.433 * H, scale=2.0)
    s.place("yajirushi_lower.png", 0.39 * W, 0.2 * H)
    return s


def row_frame(s, i, rh=0.14 * H):
    y0 = 0.83 * H - rh - i * (rh + 10)
    s.place("list_shop.png", W / 2, y0, 0.5, 0)
    return y0, rh


def food_screen(pack):
    s = frame(pack, "ttl_food_setti.png")
    for i, row in enumerate(csv(pack, "food")):
        y0, rh = row_frame(s, i)
        s.place(f"food/food{row[0]}.png", 0.15 * W, y0 + 0.5 * rh, scale=0.5)
        s.label(row[1], 0.27 * W, y0 + 0.7 * rh, 20, "start")
        s.label(row[2], 0.27 * W, y0 + 0.57 * rh, 18, "start", ay=1, width=300 if i == 0 else 170, lh=20)
        s.place("food_shoji.png", 0.08 * W, y0 + 0.18 * rh)
        unlimited = row[3] == "0" and row[4] == "0"
        if unlimited:
            s.place("mugen.png", 0.27 * W, y0 + 0.18 * rh, 1, 0.5)
        else:
            s.digits(2, "number/number%s.png", 0.27 * W, y0 + 0.18 * rh)
            golden = row[3] == "0"
            s.place("icon_buy_special.png" if golden else "icon_buy_nomal.png", 0.965 * W, y0 + 0.78 * rh, 1, 0.5)
            s.digits(row[4] if golden else row[3], "number/spnumber%s.png" if golden else "number/number%s.png",
                     0.965 * W, y0 + 0.78 * rh)
            _, _, bw, _ = s.place("btn_buy.png", -1000, 0)
            s.place("btn_buy.png", 0.965 * W - (bw + 8), y0 + 0.31 * rh, 1, 0.5)
        s.place("btn_setti.png", 0.965 * W, y0 + 0.31 * rh, 1, 0.5)
    s.place("btn_footer_close.png", W / 2, 0.12 * H)
    s.place("bg_ad.png", W / 2, 0, 0.5, 0)
    return s


def gift_screen(pack):
    s = frame(pack, "ttl_orei.png")
    cats = csv(pack, "chara")
    rh = 0.27 * H
    for j, (cat, kind, coins) in enumerate(((1, 1, 12), (2, 1, 48), (5, 2, 3))):
        y0 = 0.83 * H - rh - (j // 2) * (rh + 10)
        x = 0.25 * W if j % 2 == 0 else 0.75 * W
        s.place("list_zukan.png", x, y0 + 0.5 * rh)
        s.label(cats[cat - 1][1], x, y0 + 0.85 * rh, 24)
        s.place(f"anime/chara{cat}_eat1.png", x, y0 + 0.5 * rh, scale=0.8)
        s.place("icon_buy_special.png" if kind == 2 else "icon_buy_nomal.png", x, y0 + 0.1 * rh)
        s.digits(coins, "number/spnumber%s.png" if kind == 2 else "number/number%s.png", x + 60, y0 + 0.1 * rh)
    s.place("btn_footer_get.png", W / 2, 0.12 * H)
    s.place("bg_ad.png", W / 2, 0, 0.5, 0)
    return s


def toy_screen(pack):
    s = frame(pack, "ttl_shop_1.png")
    s.place("btn_footer_2.png", 0.88 * W, 0.97 * H, scale=0.6)
    toys = csv(pack, "toy")
    rh = 0.27 * H
    for j, (toy, placed) in enumerate(((1, True), (2, False), (3, True))):
        y0 = 0.83 * H - rh - (j // 2) * (rh + 10)
        x = 0.25 * W if j % 2 == 0 else 0.75 * W
        s.place("list_zukan.png", x, y0 + 0.5 * rh)
        s.label(toys[toy - 1][1], x, y0 + 0.85 * rh, 24)
        s.place(f"shop/shop_item_{toy}.png", x, y0 + 0.5 * rh, scale=1.8)
        s.place("btn_kataduke.png" if placed else "btn_setti.png", x, y0 + 0.15 * rh)
    s.place("btn_footer_close.png", W / 2, 0.12 * H)
    s.place("bg_ad.png", W / 2, 0, 0.5, 0)
    return s


def shop_categories(pack):
    s = frame(pack, "ttl_shop.png")
    for i, y in enumerate((0.76, 0.592, 0.424)):
        s.place(f"btn_list_shop{i + 1}.png", W / 2, y * H)
    s.place("btn_footer_close.png", W / 2, 0.12 * H)
    s.place("bg_ad.png", W / 2, 0, 0.5, 0)
    s.place("recommend.png", W / 2, 0.31 * H)
    return s


def purchase_screen(pack):
    s = frame(pack, "ttl_kakin.png", plate="header_main_kakin.png")
    for i, row in enumerate(csv(pack, "purchase")):
        y0, rh = row_frame(s, i)
        s.place(f"kakin{row[0]}.png", 0.15 * W, y0 + 0.5 * rh)
        s.label(row[1], 0.27 * W, y0 + 0.7 * rh, 20, "start")
        s.label(row[2], 0.27 * W, y0 + 0.55 * rh, 20, "start", ay=1, width=300, lh=24)
        s.digits(row[3], "number/spnumber%s.png", 0.965 * W, y0 + 0.78 * rh)
        first_right = 0.965 * W - 28 * (len(row[3]) - 1)
        s.place("kakin_en.png", first_right - 50, y0 + 0.78 * rh)
        s.place("btn_buy.png", 0.965 * W, y0 + 0.31 * rh, 1, 0.5)
    s.place("btn_footer_close.png", W / 2, 0.12 * H)
    s.place("bg_ad.png", W / 2, 0, 0.5, 0)
    return s


def camera(pack):
    s = yard(pack, toys=((1, 1, 1, "eat1"), (3, 2, 2, "eat2"), (4, 3, 5, "sleep")))
    s.parts = s.parts[:1 + 1 + 6]  # background, food and the three toys with their cats
    s.parts.append(f'<rect width="{W}" height="{H}" fill="#000" opacity="0.3"/>')
    spots = csv(pack, "toy_spot")
    for spot in (1, 3, 4):
        x, y = int(spots[spot - 1][2]), H - int(spots[spot - 1][3])
        s.place("satsuei.png", x, y + 70)
    x, y = int(spots[0][2]), H - int(spots[0][3])
    s.place("camera_mono.png", x, y + 70)
    s.place("btn_camera_off.png", 0.06 * W, 0.965 * H)
    s.place("btn_capture_off.png", 0.17 * W, 0.965 * H)
    s.place("btn_footer_close.png", W / 2, 0.12 * H)
    s.place("bg_ad.png", W / 2, 0, 0.5, 0)
    return s


def placement(pack):
    s = Screen(pack)
    s.place("background.png", 0, H / 2, 0, 0.5)
    spots = csv(pack, "toy_spot")
    fx, fy = (int(v) for v in csv(pack, "food_spot")[0][:2])
    s.place("food/food2.png", fx, H - fy, 0.5, 0, 0.5)
    s.place("toy/toy_1.png", int(spots[0][2]), H - int(spots[0][3]), 0.5, 0)
    s.place("btn_space.png", int(spots[1][2]), H - int(spots[1][3]), 0.5, 0)
    x, b, w, h = s.place("header_main.png", 0.39 * W, 0.965 * H)
    s.place("btn_kakinplus.png", x + 0.86 * w, b + 0.5 * h)
    s.digits(880, "number/number%s.png", x + 0.34 * w, b + 0.5 * h)
    s.digits(3, "number/spnumber%s.png", x + 0.7 * w, b + 0.5 * h)
    s.place("btn_footer_back.png", 0.25 * W, 0.12 * H)
    s.place("btn_footer_closemini.png", 0.75 * W, 0.12 * H)
    s.place("bg_ad.png", W / 2, 0, 0.5, 0)
    return s


def photo_view(pack):
    s = book(pack)
    s.dim()
    s.place("bord1.png", W / 2, H / 2)
    x, b, w, h = s.place("bord_photo_big.png", W / 2, 0.6 * H)
    k = h * 0.95 / 180
    s.place("list_zukan_noimage.png", W / 2, 0.6 * H, scale=k)
    s.place("anime/chara2_eat1.png", W / 2, 0.6 * H, scale=k * 0.9)
    s.place("btn_photomain.png", 0.22 * W, 0.37 * H)
    s.place("btn_tweet.png", 0.5 * W, 0.37 * H)
    s.place("btn_delete.png", 0.78 * W, 0.37 * H)
    s.place("btn_close.png", W / 2, 0.16 * H)
    return s


def album(pack):
    s = book(pack)
    s.dim()
    for n in range(5):
        r, k = n // 2, (1 if n % 2 == 0 else 3)
        cx, cy = 0.25 * W * k, 0.84 * H - 220 * r
        s.place("bord_photo.png", cx, cy)
        s.place("list_zukan_noimage.png", cx, cy, scale=0.95)
        s.place("anime/chara2_eat1.png", cx, cy, scale=0.95)
        if n == 1:
            s.place("icon_photomain.png", cx, cy - 90 + 10)
    s.place("btn_footer_close.png", W / 2, 0.12 * H)
    return s


def tutorial3(pack):
    s = frame(pack, "ttl_shop_1.png")
    for i, row in enumerate(r for r in csv(pack, "toy") if r[3] != "0" or r[4] != "0"):
        y0, rh = row_frame(s, i)
        if y0 < 0.16 * H - rh:
            break
        s.place(f"shop/shop_item_{row[0]}.png", 0.15 * W, y0 + 0.5 * rh, scale=1.8)
        s.label(row[1], 0.28 * W, y0 + 0.79 * rh, 18, "start")
        s.place("btn_buy.png", 0.965 * W, y0 + 0.31 * rh, 1, 0.5)
    s.place("tutorial2.png", 0.5 * W, 0.45 * H)
    s.place("yajirushi_upper.png", 0.88 * W, 0.66 * H)
    s.place("bg_ad.png", W / 2, 0, 0.5, 0)
    return s


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    pack, out = argv[1:]
    os.makedirs(out, exist_ok=True)
    screens = {
        "yard": yard(pack, toys=((1, 1, 1, "eat1"), (3, 2, 2, "eat2"), (4, 3, 5, "sleep")), invader=True),
        "yard_area2": yard(pack, scroll=640, toys=((5, 4, 7, "eat1"), (6, 6, 8, "move1"), (8, 5, 9, "sleep")),
                           badge=0),
        "yard_area3": yard(pack, scroll=1280, toys=((9, 7, 6, "eat1"), (10, 2, 3, "move2"), (11, 3, 4, "eat2")),
                           badge=0),
        "shop_toys": shop_toys(pack),
        "popup": popup(yard(pack), "Would you like to buy【Yarn Ball】for 5 Golden dried bonito?",
                       picture="shop/shop_item_3.png", scale=1.8),
        "souvenir": souvenir(pack),
        "book": book(pack),
        "card": card(pack),
        "login": login(pack),
        "tutorial1": tutorial(pack),
        "tutorial3": tutorial3(pack),
        "food": food_screen(pack),
        "gifts": gift_screen(pack),
        "toys": toy_screen(pack),
        "shop": shop_categories(pack),
        "purchase": purchase_screen(pack),
        "camera": camera(pack),
        "placement": placement(pack),
        "photo": photo_view(pack),
        "album": album(pack),
    }
    for name, screen in screens.items():
        screen.write(os.path.join(out, name + ".png"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
