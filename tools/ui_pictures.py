# SPDX-License-Identifier: GPL-3.0-or-later
"""Window icon, desktop icons, the speed dialog's chips and the about box's
title and credits pictures."""

from __future__ import annotations

import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

import dice3d as D
import dvlib as d
import icon_svg

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation2",
             "/usr/share/fonts/truetype/liberation"]


def font(name, size):
    for folder in FONT_DIRS:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    raise FileNotFoundError("font %s not found: install fonts-dejavu-core and fonts-liberation2" % name)


# ---------------------------------------------------------------------------
# The icon: a small open board with red and white chips


RED = np.array([196, 28, 30])
WHITE = np.array([242, 236, 220])


def draw_icon(n):
    """The icon drawn for n x n pixels.  Geometry lives in a 32-unit square;
    small sizes get fewer points and bigger chips so they stay legible."""
    scale = n / 32.0
    x, y = d.grid(32, 32, scale)
    fine = n >= 48
    # Case: a landscape board in the square, with a soft shadow under it.
    x0, y0, x1, y1 = 1.0, 4.0, 31.0, 28.0
    if n <= 16:
        x0, y0, x1, y1 = 0.5, 3.0, 31.5, 29.0
    case_sdf = d.sdf_box(x, y, x0, y0, x1, y1, r=2.2)
    wood_case = d.wood(32, 32, scale, 801, d.CASE_WOOD, along="x", ring=3.0, warp=0.4, fibre=0.3)
    height = 1.4 * d.smoothstep(0.0, 1.6, -case_sdf)
    rgb = wood_case * np.clip(d.lambert(height, scale, 1.0), 0.4, 1.5)[..., None]
    alpha = d.coverage(case_sdf, scale)
    # Two halves.
    rim = 2.2 if n > 16 else 2.0
    mid = (x0 + x1) / 2
    gap = 0.7 if n > 16 else 1.0
    halves = [(x0 + rim, y0 + rim, mid - gap, y1 - rim), (mid + gap, y0 + rim, x1 - rim, y1 - rim)]
    panel = d.wood(32, 32, scale, 802, d.PANEL_WOOD, along="y", ring=2.5, warp=0.3, fibre=0.3)
    for hx0, hy0, hx1, hy1 in halves:
        s = d.sdf_box(x, y, hx0, hy0, hx1, hy1, r=0.4)
        cov = d.coverage(s, scale)
        shade = np.clip(d.lambert(-1.0 * d.smoothstep(0, 1.2, -s), scale, 1.0), 0.4, 1.6)
        rgb = d.paint(rgb, panel * shade[..., None], cov)
        # Points.
        count = 6 if fine else (3 if n > 16 else 2)
        for tri, dark in icon_svg.points(hx0, hy0, hx1, hy1, count):
            tcov = d.coverage(d.sdf_convex_polygon(x, y, tri), scale) * cov
            col = (176, 88, 36) if dark else (230, 206, 160)
            rgb = d.paint(rgb, col, tcov)
    # Chips: (x, y, colour) in the 32-unit square.
    if n <= 16:
        r = 3.4
        chips = [(6.6, 21.8, WHITE), (13.2, 21.8, WHITE), (18.8, 10.2, RED), (25.4, 10.2, RED)]
    elif not fine:
        r = 2.9
        chips = [(6.8, 22.3, WHITE), (6.8, 16.6, WHITE), (12.5, 22.3, WHITE),
                 (25.2, 9.7, RED), (25.2, 15.4, RED), (19.6, 9.7, RED)]
    else:
        r = 2.05
        step = 4.15
        chips = ([(5.8, 25.0 - 2.05 - k * step, WHITE) for k in range(3)]
                 + [(14.2, 25.0 - 2.05 - k * step, WHITE) for k in range(2)]
                 + [(26.2, 7.0 + 2.05 + k * step, RED) for k in range(3)]
                 + [(17.8, 7.0 + 2.05 + k * step, RED) for k in range(2)])
    for cx, cy, col in chips:
        s = d.sdf_circle(x, y, cx, cy, r)
        rho = np.clip(np.hypot(x - cx, y - cy) / r, 0, 1)
        h = np.where(rho > 0.62, np.sqrt(np.clip(1 - ((rho - 0.81) / 0.19) ** 2, 0, 1)) * 0.9, 0.55) * r / 3
        shade = np.clip(0.3 + 0.75 * d.lambert(h, scale, 1.0), 0.3, 1.35)
        c = col[None, None, :] * shade[..., None]
        edge = (72, 8, 8) if col is RED else ((110, 96, 70) if n > 16 else (60, 44, 28))
        c = d.paint(c, edge, 0.8 * d.smoothstep(0.8 if n > 16 else 0.7, 1.0, rho))
        cov = d.coverage(s, scale)
        # A little shadow to the lower right.
        sh = d.coverage(d.sdf_circle(x, y, cx + 0.45, cy + 0.55, r), scale) * 0.5
        rgb = d.paint(rgb, (20, 6, 4), sh * (1 - cov))
        rgb = d.paint(rgb, c, cov)
    return d.to_image(rgb, alpha)


# ---------------------------------------------------------------------------
# The speed dialog's chips (flat, in the style of the dialog)


MAROON = np.array([128, 0, 0])


def maroon_chip(x, y, scale, cx, cy, R):
    """Colour and coverage of the speed dialog's chip: maroon with a white
    rim on the upper left and a grey and black shadow on the lower right."""
    dx, dy = x - cx, y - cy
    r = np.hypot(dx, dy)
    # How much a point on the rim faces the upper left (1) or lower right (-1).
    facing = (-(dx + dy) / math.sqrt(2)) / np.maximum(r, 1e-6)
    t = d.smoothstep(-0.25, 0.25, facing)
    k = R / 13.5
    rgb = np.broadcast_to(MAROON.astype(float), x.shape + (3,)).copy()
    # Lighter middle, as if slightly domed.
    rgb = rgb * (1.0 + 0.35 * np.clip(1 - r / (0.75 * R), 0, 1) * np.clip(0.5 + 0.5 * facing, 0, 1))[..., None]
    outer = d.coverage(r - R, scale) - d.coverage(r - (R - 1.6 * k), scale)
    inner = d.coverage(r - (R - 1.6 * k), scale) - d.coverage(r - (R - 3.0 * k), scale)
    rim_outer = d.paint(np.zeros_like(rgb), (255, 255, 255), t)  # black below, white above
    rim_inner = d.paint(np.broadcast_to(np.array([128.0, 128, 128]), rgb.shape).copy(), (255, 255, 255), t)
    rgb = d.paint(rgb, rim_outer, outer)
    rgb = d.paint(rgb, rim_inner, inner)
    # An engraved ring on the face: dark on the upper left, light below.
    ring_r = R * 0.52
    groove = d.coverage(np.abs(r - ring_r) - 0.55 * k, scale)
    rgb = d.paint(rgb, d.paint(np.broadcast_to(np.array([200.0, 70, 70]), rgb.shape).copy(),
                               (64, 0, 0), t), groove)
    return rgb, d.coverage(r - R, scale)


def draw_still_chip(scale):
    x, y = d.grid(32, 32, scale)
    rgb, a = maroon_chip(x, y, scale, 16.0, 16.0, 14.0)
    return d.to_image(rgb, a)


def draw_moving_chip(scale):
    w, h = 50, 30
    x, y = d.grid(w, h, scale)
    rgb = np.full(x.shape + (3,), 192.0)
    cx, cy, R = 14.5, 15.0, 13.5
    # Speed lines: dashes curving slightly away from the middle line.
    for off, colour in ((-7.5, (96, 96, 96)), (0.0, (48, 48, 48)), (7.5, (96, 96, 96))):
        x0 = cx + math.sqrt(max(R * R - off * off, 0)) - 1.0
        run = np.clip(x - x0, 0, None)
        curve = cy + off + np.sign(off) * 0.0065 * run ** 2 - 0.0 * run
        dist = np.abs(y - curve) / np.sqrt(1 + (2 * 0.0065 * run * (off != 0)) ** 2)
        line = d.coverage(dist - 0.55, scale) * (x > x0 + 2.0) * (x < w - 0.5)
        dash = ((x - x0) % 5.0) < 3.2
        rgb = d.paint(rgb, colour, line * dash)
    chip_rgb, chip_a = maroon_chip(x, y, scale, cx, cy, R)
    rgb = d.paint(rgb, chip_rgb, chip_a)
    return d.to_image(rgb)


# ---------------------------------------------------------------------------
# About box pictures


GOLD_STOPS = [(0.0, (255, 240, 170)), (0.35, (240, 200, 90)), (0.6, (200, 140, 40)),
              (0.85, (150, 92, 20)), (1.0, (220, 170, 70))]


def text_mask(size, text, fnt, xy, anchor="mm"):
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).text(xy, text, font=fnt, fill=255, anchor=anchor)
    return m


def gold_text(canvas, text, fnt, xy, anchor="mm", stops=GOLD_STOPS, outline=1.0, glow=True):
    """Gold lettering with a dark outline and a faint warm glow (canvas: RGBA)."""
    size = canvas.size
    m = text_mask(size, text, fnt, xy, anchor)
    box = m.getbbox()
    if not box:
        return
    mask = np.asarray(m, float) / 255
    ys = np.arange(size[1])[:, None] * np.ones((1, size[0]))
    v = (ys - box[1]) / max(1, box[3] - box[1])
    fill = d.ramp(v, stops)
    # Shine: a diagonal light band.
    xs = np.arange(size[0])[None, :] * np.ones((size[1], 1))
    band = np.exp(-(((xs - box[0]) * 0.25 - (ys - box[1]) * 1.0 - 0.25 * (box[3] - box[1])) / 6.0) ** 2)
    fill = fill + 30 * band[..., None]
    # Bevel from the letter shape.
    blur = np.asarray(m.filter(ImageFilter.GaussianBlur(max(1.0, fnt.size / 28))), float) / 255
    shade = np.clip(d.lambert(blur * fnt.size / 12, 1.0, 1.0), 0.55, 1.4)
    fill = fill * shade[..., None]
    layer = np.asarray(canvas, float).copy()
    if glow:
        g = np.asarray(m.filter(ImageFilter.GaussianBlur(fnt.size / 6)), float) / 255
        layer[..., :3] = d.paint(layer[..., :3], (150, 70, 10), np.clip(g * 0.55, 0, 1))
    if outline > 0:
        ol = np.asarray(m.filter(ImageFilter.MaxFilter(3 if outline < 1.5 else 5)), float) / 255
        layer[..., :3] = d.paint(layer[..., :3], (40, 18, 4), ol)
    layer[..., :3] = d.paint(layer[..., :3], fill, mask)
    layer[..., 3] = 255
    canvas.paste(Image.fromarray(np.clip(np.rint(layer), 0, 255).astype(np.uint8), "RGBA"))


def draw_title(scale):
    w, h = 179, 159
    s = scale
    img = Image.new("RGBA", (w * s, h * s), (0, 0, 0, 255))
    # A little board, lid open, above the name.
    bw, bh = 112, 62
    bx, by = (w - bw) / 2, 16
    x, y = d.grid(w, h, s)
    rgb = np.zeros(x.shape + (3,))
    a = np.zeros(x.shape)
    case_sdf = d.sdf_box(x, y, bx, by, bx + bw, by + bh, r=3.5)
    case = d.wood(w, h, s, 901, d.CASE_WOOD, along="x", ring=7, warp=0.5)
    hgt = 1.8 * d.smoothstep(0.0, 2.5, -case_sdf)
    rgb = d.paint(rgb, case * np.clip(d.lambert(hgt, s, 1.0), 0.4, 1.5)[..., None], d.coverage(case_sdf, s))
    panel = d.wood(w, h, s, 902, d.PANEL_WOOD, along="y", ring=5, warp=0.4)
    rim = 4.0
    mid = bx + bw / 2
    for hx0, hx1 in ((bx + rim, mid - 1.5), (mid + 1.5, bx + bw - rim)):
        hy0, hy1 = by + rim, by + bh - rim
        sd = d.sdf_box(x, y, hx0, hy0, hx1, hy1, r=0.8)
        cov = d.coverage(sd, s)
        shade = np.clip(d.lambert(-1.6 * d.smoothstep(0, 2.0, -sd), s, 1.0), 0.4, 1.7)
        rgb = d.paint(rgb, panel * shade[..., None], cov)
        wdt = (hx1 - hx0) / 6
        for k in range(6):
            left = hx0 + k * wdt
            for top in (True, False):
                dark = (k % 2 == 0) == top
                if top:
                    tri = [(left + 0.3, hy0), (left + wdt - 0.3, hy0), (left + wdt / 2, hy0 + 22)]
                else:
                    tri = [(left + wdt / 2, hy1 - 22), (left + wdt - 0.3, hy1), (left + 0.3, hy1)]
                sdf_t = d.sdf_convex_polygon(x, y, tri)
                tcov = d.coverage(sdf_t, s) * cov
                col = np.array((172, 84, 32) if dark else (228, 204, 158), float)
                tcol = col[None, None, :] * (1 - 0.25 * (1 - d.smoothstep(0, 1.0, -sdf_t)))[..., None]
                rgb = d.paint(rgb, tcol, tcov)
    # Chips on the little board.
    white, red = np.array([240, 232, 206.0]), np.array([190, 30, 30.0])
    pitch = (mid - 1.5 - bx - rim) / 6
    chip_r = pitch / 2 - 0.2
    placed = []
    for col_k, n, colour, top in ((0, 2, white, True), (5, 3, red, False), (7, 3, white, True),
                                  (11, 2, red, False), (3, 1, red, True)):
        if col_k < 6:
            cx = bx + rim + (col_k + 0.5) * pitch
        else:
            cx = mid + 1.5 + (col_k - 6 + 0.5) * pitch
        for k in range(n):
            cy = by + rim + chip_r + 0.3 + k * 2 * chip_r if top else by + bh - rim - chip_r - 0.3 - k * 2 * chip_r
            placed.append((cx, cy, colour))
    for cx, cy, colour in placed:
        sd = d.sdf_circle(x, y, cx, cy, chip_r)
        rho = np.clip(np.hypot(x - cx, y - cy) / chip_r, 0, 1)
        hh = np.where(rho > 0.6, 0.9, 0.55) * chip_r / 3
        shade = np.clip(0.35 + 0.7 * d.lambert(hh, s, 1.0), 0.35, 1.3)
        cc = colour[None, None, :] * shade[..., None]
        cc = d.paint(cc, (60, 30, 20), 0.7 * d.smoothstep(0.82, 1.0, rho))
        cc = d.paint(cc, colour * 0.8, 0.6 * (np.abs(rho - 0.62) < 0.08))
        rgb = d.paint(rgb, cc, d.coverage(sd, s))
    a = np.maximum(a, d.coverage(case_sdf, s))
    board = d.to_image(rgb)
    img.paste(board, (0, 0), d.to_image(np.zeros_like(rgb), a).getchannel("A"))
    # The name.
    fnt = font("LiberationSerif-BoldItalic.ttf", 40 * s)
    gold_text(img, "Dorvane", fnt, (w / 2 * s, 112 * s), outline=1.0 * s)
    # An ornament under it: a gold rule with a diamond.
    dr = ImageDraw.Draw(img)
    yy = 139 * s
    for x0, x1 in ((24, 80), (99, 155)):
        for k in range(3 * s):
            shade = (200 - 40 * k // s, 150 - 30 * k // s, 50)
            dr.line(((x0 * s, yy + k - s), (x1 * s, yy + k - s)), fill=shade + (255,))
    cx = w / 2 * s
    dr.polygon([(cx, yy - 5 * s), (cx + 6 * s, yy), (cx, yy + 5 * s), (cx - 6 * s, yy)], fill=(230, 180, 70, 255))
    dr.polygon([(cx, yy - 2.5 * s), (cx + 3 * s, yy), (cx, yy + 2.5 * s), (cx - 3 * s, yy)], fill=(150, 90, 20, 255))
    return img.convert("RGB")


# The credits' lettering in each language the game speaks; the picture for
# another language than English is saved as creditos_<language>.
CREDITS_LINES = {
    "": ("A backgammon game", "Made with Qt", "for two players, or one against the computer"),
    "es": ("Un juego de backgammon", "Hecho con Qt", "para dos jugadores, o uno contra la máquina"),
}


def draw_credits(scale, language=""):
    title, made_with, players = CREDITS_LINES[language]
    w, h = 437, 180
    s = scale
    ss = 3  # supersampling for the 3-D objects
    big = Image.new("RGBA", (w * s * ss, h * s * ss), (0, 0, 0, 255))
    cam = D.Camera(13.0 * s * ss, 94 * s * ss, 100 * s * ss, elevation=42)
    # Two chips stacked, one lying beside, the dice in front.
    D.draw_shadow(big, cam, (-3.4, 2.2), 1.7, 0.0, strength=0.5)
    for k in range(3):
        D.draw_chip3d(big, cam, (-3.4, 2.2, k * 0.42), 1.55, 0.42, (238, 228, 200), (214, 202, 172))
    D.draw_shadow(big, cam, (3.6, 2.6), 1.5, 0.0, strength=0.5)
    for k in range(2):
        D.draw_chip3d(big, cam, (3.6, 2.6, k * 0.42), 1.35, 0.42, (146, 88, 48), (100, 56, 28))
    for pos, rot in (((-1.6, -1.0, 1.0), D.rot_z(0.45) @ D.face_up(5)),
                     ((1.9, -0.5, 1.0), D.rot_z(-0.3) @ D.face_up(3))):
        D.draw_shadow(big, cam, pos[:2], 1.2, 0.0, strength=0.7)
        D.draw_die(big, cam, pos, rot, tex_size=64 * s * ss // 2)
    img = big.resize((w * s, h * s), Image.LANCZOS)
    # A faint reflection of the light under the objects.
    glow = Image.new("L", img.size, 0)
    ImageDraw.Draw(glow).ellipse((20 * s, 120 * s, 160 * s, 168 * s), fill=60)
    glow = glow.filter(ImageFilter.GaussianBlur(14 * s))
    warm = Image.new("RGBA", img.size, (120, 60, 20, 255))
    warm.putalpha(glow)
    base = Image.new("RGBA", img.size, (0, 0, 0, 255))
    base.alpha_composite(warm)
    base.alpha_composite(img.convert("RGBA"), (0, 0))
    img = Image.alpha_composite(Image.new("RGBA", img.size, (0, 0, 0, 255)), base)
    # Lettering.
    # The title is centred at x = 300 and must end inside the picture: a
    # longer one is set smaller.
    size = 27
    while size > 16 and font("LiberationSerif-BoldItalic.ttf", size * s).getlength(title) > 262 * s:
        size -= 1
    fnt = font("LiberationSerif-BoldItalic.ttf", size * s)
    gold_text(img, title, fnt, (300 * s, 64 * s), outline=1.0 * s)
    small = font("DejaVuSans.ttf", 17 * s)
    dr = ImageDraw.Draw(img)
    dr.text((300 * s + s, 112 * s + s), made_with, font=small, fill=(60, 60, 60, 255), anchor="mm")
    dr.text((300 * s, 112 * s), made_with, font=small, fill=(205, 205, 200, 255), anchor="mm")
    tiny = font("DejaVuSans.ttf", 11 * s)
    dr.text((300 * s, 138 * s), players, font=tiny,
            fill=(150, 140, 120, 255), anchor="mm")
    for k in range(s):
        dr.line(((205 * s, 92 * s + k), (395 * s, 92 * s + k)), fill=(150, 100, 30, 255))
    return img.convert("RGB")


# ---------------------------------------------------------------------------


ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def generate(images_dir, icons_dir):
    made = {}
    made["icono"] = d.save_pair(lambda s: draw_icon(32 * s), "icono", images_dir)
    for n in ICON_SIZES:
        d.save_png(draw_icon(n), os.path.join(icons_dir, "%dx%d" % (n, n), "apps", "org.dorvane.Dorvane.png"))
    made["ficha_quieta"] = d.save_pair(draw_still_chip, "ficha_quieta", images_dir)
    made["ficha_movil"] = d.save_pair(draw_moving_chip, "ficha_movil", images_dir)
    made["titulo"] = d.save_pair(draw_title, "titulo", images_dir)
    made["creditos"] = d.save_pair(draw_credits, "creditos", images_dir)
    for language in CREDITS_LINES:
        if language:
            name = "creditos_" + language
            made[name] = d.save_pair(lambda s, lang=language: draw_credits(s, lang), name, images_dir)
    return made
