# SPDX-License-Identifier: GPL-3.0-or-later
"""Contact sheet: the board assembled as the main window lays it out, plus the
small pictures enlarged, to judge the assets by eye.  Writes tools/preview.png."""

from __future__ import annotations

import os

from PIL import Image, ImageDraw

# Point lefts in twips (points 0..11; points 12..23 mirror them).
POINT_LEFTS = [960, 1560, 2160, 2760, 3360, 3960, 5100, 5700, 6300, 6900, 7500, 8100]
TOP_SLOTS = [300, 825, 1350, 1875, 2400]
BOTTOM_SLOTS = [5355, 4830, 4305, 3780]
START = {1: {0: 2, 11: 5, 16: 3, 18: 5}, -1: {23: 2, 12: 5, 7: 3, 5: 5}}


def point_left(i):
    return POINT_LEFTS[i] if i < 12 else POINT_LEFTS[23 - i]


def load(images, name, scale=1):
    suffix = "" if scale == 1 else "@%dx" % scale
    return Image.open(os.path.join(images, name + suffix + ".png")).convert("RGBA")


def board(images, scale=1, dice=(6, 3), extra=True):
    """The case with everything on it, as in the window after start-up."""
    s = scale

    def px(twips):
        return int(round(twips / 15 * s))

    case = load(images, "estuche", s)
    canvas = case.copy()
    half = load(images, "tablero", s)
    # Tablero(0) is not stretched (its 3960 x 5820 control shows the 263 x 389
    # picture clipped), Tablero(1) is stretched to the control.
    left_half = half.crop((0, 0, half.width, px(5820)))
    canvas.alpha_composite(left_half, (px(780), px(180)))
    right_half = half.resize((px(3960), px(5820)), Image.LANCZOS)
    canvas.alpha_composite(right_half, (px(4860), px(180)))
    pics = {
        (True, True): load(images, "punto_oscuro_abajo", s),
        (False, True): load(images, "punto_claro_abajo", s),
        (True, False): load(images, "punto_oscuro_arriba", s),
        (False, False): load(images, "punto_claro_arriba", s),
    }
    for i in range(24):
        top_row = i < 12
        pic = pics[(i % 2 == 0, top_row)]
        wt, ht = (480, 2535) if i in (20, 22) else (450, 2550)
        pic = pic.resize((px(wt), px(ht)), Image.LANCZOS)
        canvas.alpha_composite(pic, (px(point_left(i)), px(240 if top_row else 3360)))
    die_pics = [load(images, "dado%d" % v, s) for v in range(1, 7)]
    if dice:
        canvas.alpha_composite(die_pics[dice[0] - 1], (px(4020), px(2880)))
        canvas.alpha_composite(die_pics[dice[1] - 1], (px(4860), px(2880)))
    tray = load(images, "bandeja", s)
    white = load(images, "blanca", s)
    grey = load(images, "cafe", s)
    if extra:
        canvas.alpha_composite(tray, (px(60), px(180)))
        canvas.alpha_composite(tray, (px(60), px(3240)))
    position = {c: dict(p) for c, p in START.items()}
    if extra:
        # A position in the middle of a game: a hit chip of each side, two
        # chips borne off each side.
        position = {1: {0: 1, 11: 4, 16: 3, 18: 4, 19: 1}, -1: {23: 2, 12: 4, 7: 2, 5: 5, 4: 1}}
    for colour, pic in ((1, white), (-1, grey)):
        for point, n in position[colour].items():
            slots = TOP_SLOTS if point < 12 else BOTTOM_SLOTS
            for k in range(n):
                canvas.alpha_composite(pic, (px(point_left(point)), px(slots[k % len(slots)])))
    if extra:
        canvas.alpha_composite(grey, (px(330), px(3360)))            # brown bar
        canvas.alpha_composite(white, (px(255), int(round(2257.5 / 15 * s))))  # white bar
        for k in range(2):  # borne off, centred in the trays
            canvas.alpha_composite(grey, (px(60 + (630 - 450) / 2), px(180 + 450 * k)))
            canvas.alpha_composite(white, (px(60 + (630 - 525) / 2), px(3240 + 540 * k)))
    return canvas


def window(images, scale=1, **kw):
    """The restored main window's client area: maroon, the case at (180, 120)."""
    w, h = int(10215 / 15 * scale), int(6495 / 15 * scale)
    win = Image.new("RGBA", (w, h), (128, 0, 0, 255))
    win.alpha_composite(board(images, scale, **kw), (12 * scale, 8 * scale))
    return win


def small_sheet(images, names, zoom, bg):
    pics = [load(images, n) for n in names if os.path.exists(os.path.join(images, n + ".png"))]
    if not pics:
        return None
    gap = 6
    width = sum(p.width * zoom + gap for p in pics) + gap
    height = max(p.height for p in pics) * zoom + 2 * gap
    sheet = Image.new("RGBA", (width, height), bg)
    xpos = gap
    for p in pics:
        big = p.resize((p.width * zoom, p.height * zoom), Image.NEAREST)
        sheet.alpha_composite(big, (xpos, gap))
        xpos += big.width + gap
    return sheet


def make_preview(images, out_path, icons_dir=None):
    parts = [window(images, 1, extra=False), window(images, 1, extra=True)]
    two = board(images, 2, extra=True).crop((0, 0, 700, 420))
    parts.append(two)
    for names, zoom, bg in (
            (["blanca", "cafe", "dado1", "dado2", "dado3", "dado4", "dado5", "dado6"], 4, (60, 24, 16, 255)),
            (["cursor_pinza", "cursor_anillo", "icono", "ficha_quieta", "ficha_movil"], 4, (96, 40, 24, 255)),
            (["titulo", "creditos"], 1, (0, 0, 0, 255))):
        sheet = small_sheet(images, names, zoom, bg)
        if sheet:
            parts.append(sheet)
    if icons_dir and os.path.isdir(icons_dir):
        icons = []
        for n in (16, 32, 48, 64, 128, 256):
            p = os.path.join(icons_dir, "%dx%d" % (n, n), "apps", "org.dorvane.Dorvane.png")
            if os.path.exists(p):
                icons.append(Image.open(p).convert("RGBA"))
        if icons:
            w = sum(i.width + 8 for i in icons) + 8
            h = max(i.height for i in icons) + 16
            sheet = Image.new("RGBA", (w, h), (200, 200, 200, 255))
            xpos = 8
            for i in icons:
                sheet.alpha_composite(i, (xpos, 8))
                xpos += i.width + 8
            parts.append(sheet)
    width = max(p.width for p in parts) + 20
    height = sum(p.height + 10 for p in parts) + 10
    out = Image.new("RGBA", (width, height), (40, 40, 40, 255))
    ypos = 10
    for p in parts:
        out.alpha_composite(p, (10, ypos))
        ypos += p.height + 10
    ImageDraw.Draw(out)
    out.convert("RGB").save(out_path)
    return out_path


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    make_preview(os.path.join(root, "assets", "images"), os.path.join(here, "preview.png"),
                 os.path.join(root, "assets", "icons", "hicolor"))
