# SPDX-License-Identifier: GPL-3.0-or-later
"""The pictures of the board: case, board halves, points, chips, tray, dice."""

from __future__ import annotations

import numpy as np

import dvlib as d

# ---------------------------------------------------------------------------
# The case


CASE_W, CASE_H = 609, 405
HINGE_X = 320.0  # the middle of the gap between the two board halves


def draw_case(scale):
    w, h = CASE_W, CASE_H
    x, y = d.grid(w, h, scale)
    # Two lids hinged in the middle, each its own plank.
    left = d.wood(w, h, scale, 11, d.CASE_WOOD, along="x", ring=15)
    right = d.wood(w, h, scale, 23, d.CASE_WOOD, along="x", ring=13)
    t = d.smoothstep(HINGE_X - 0.5, HINGE_X + 0.5, x)[..., None]
    rgb = left * (1 - t) + right * t

    # Warm light from the upper left and a soft varnish sheen.
    light = 1.08 - 0.16 * (x / w) - 0.10 * (y / h)
    sheen = 0.06 * np.exp(-(((x - 0.30 * w) / (0.35 * w)) ** 2 + ((y - 0.25 * h) / (0.5 * h)) ** 2))
    rgb = rgb * (light + sheen)[..., None]

    # Height field: a rounded bevel along the outer edge and the hinge groove.
    inside = -d.sdf_box(x, y, 0, 0, w, h, r=3.0)  # distance to the outer edge
    height = 2.2 * d.smoothstep(0.0, 4.5, inside)
    groove = np.abs(x - HINGE_X)
    height -= 1.6 * (1 - d.smoothstep(0.6, 2.6, groove))
    shade = d.lambert(height, scale, strength=1.0)
    rgb = rgb * np.clip(shade, 0.35, 1.6)[..., None]
    rgb = d.paint(rgb, (20, 6, 4), 0.55 * (1 - d.smoothstep(0.0, 1.2, groove)))
    # A dark line at the very edge so the case stands off the window colour.
    rgb = d.paint(rgb, (22, 7, 5), 0.8 * (1 - d.smoothstep(0.0, 1.0, inside)))

    # Brass corner caps.
    for cx, cy, sx, sy in ((0, 0, 1, 1), (w, 0, -1, 1), (0, h, 1, -1), (w, h, -1, -1)):
        rgb = brass_corner(rgb, x, y, scale, cx, cy, sx, sy)
    alpha = d.coverage(d.sdf_box(x, y, 0, 0, w, h, r=3.0), scale)
    # Keep the picture opaque (it is drawn on the maroon window): round the
    # corners onto the window colour instead of transparency.
    rgb = d.paint(rgb, (128, 0, 0), 1 - alpha)
    return d.to_image(rgb)


def brass_corner(rgb, x, y, scale, cx, cy, sx, sy):
    """An L-shaped brass cap over a corner of the case."""
    lx = (x - cx) * sx  # distance along each edge from the corner
    ly = (y - cy) * sy
    arm, thick = 11.0, 4.0
    a = d.sdf_box(lx, ly, 0, 0, arm, thick, r=1.2)
    b = d.sdf_box(lx, ly, 0, 0, thick, arm, r=1.2)
    shape = np.minimum(a, b)
    cov = d.coverage(shape, scale)
    if not cov.any():
        return rgb
    height = 1.4 * d.smoothstep(0.0, 1.5, -shape)
    shade = d.lambert(height, scale, 1.0)
    base = np.array([196, 150, 72])
    brass = base[None, None, :] * np.clip(shade, 0.45, 1.5)[..., None]
    brass += 120 * d.specular(height, scale, 1.0, power=12)[..., None]
    # Shadow on the wood around the cap.
    shadow = np.clip(0.5 - (shape - 0.9) * scale, 0, 1) * 0.45
    rgb = d.paint(rgb, (15, 5, 3), shadow * (1 - cov))
    # A screw head in the corner.
    screw = d.sdf_circle(lx, ly, 2.2, 2.2, 1.2)
    brass = d.paint(brass, (90, 62, 24), d.coverage(screw, scale) * 0.8)
    return d.paint(rgb, brass, cov)


# ---------------------------------------------------------------------------
# A board half


PANEL_W, PANEL_H = 263, 389


def draw_panel(scale):
    w, h = PANEL_W, PANEL_H
    x, y = d.grid(w, h, scale)
    rgb = d.wood(w, h, scale, 41, d.PANEL_WOOD, along="y", ring=12, rings_contrast=0.24)
    inside = -d.sdf_box(x, y, 0, 0, w, h, r=1.5)
    # Recessed: the rim slopes down into the panel.
    height = -2.6 * d.smoothstep(0.0, 5.0, inside)
    shade = d.lambert(height, scale, strength=1.0)
    rgb = rgb * np.clip(shade, 0.3, 1.7)[..., None]
    # The case throws a soft shadow onto the upper and left part of the floor.
    occl = np.exp(-np.maximum(inside - 4.0, 0) / 5.0)
    top_left = np.clip(1.15 - (x / w) * 0.6 - (y / h) * 0.6, 0, 1)
    rgb = rgb * (1 - 0.30 * occl * top_left)[..., None]
    # A gentle light falling from the upper left over the whole floor.
    rgb = rgb * (1.05 - 0.10 * (x / w) - 0.08 * (y / h))[..., None]
    rgb = d.paint(rgb, (18, 6, 4), 0.7 * (1 - d.smoothstep(0.0, 0.9, inside)))
    return d.to_image(rgb)


# ---------------------------------------------------------------------------
# Points


POINT_W, POINT_H = 30, 169


def draw_point(scale, dark, apex_down, seed):
    w, h = POINT_W, POINT_H
    x, y = d.grid(w, h, scale)
    stops = d.DARK_POINT if dark else d.LIGHT_POINT
    rgb = d.wood(w, h, scale, seed, stops, along="y", ring=6, warp=0.5,
                 fibre=0.45, rings_contrast=0.22)
    if apex_down:
        tri = [(0.0, 0.0), (w, 0.0), (w / 2, h - 0.5)]
        along = y / h  # 0 at the base, 1 at the apex
    else:
        tri = [(w / 2, 0.5), (w, h), (0.0, h)]
        along = 1 - y / h
    sdf = d.sdf_convex_polygon(x, y, tri)
    alpha = d.coverage(sdf, scale)
    # Inlaid look: the edge of the veneer is a little darker, the base end
    # a little lighter, and the slanted edges carry a fine light line.
    edge = 1 - d.smoothstep(0.0, 1.6, -sdf)
    rgb = rgb * (1 - 0.30 * edge)[..., None]
    rgb = rgb * (1.06 - 0.14 * along)[..., None]
    # Slight rounding across the width of the point.
    across = np.abs(x - w / 2) / (w / 2)
    rgb = rgb * (1.03 - 0.08 * across ** 2)[..., None]
    return d.to_image(rgb, alpha)


# ---------------------------------------------------------------------------
# Chips


def chip_height(rho):
    """Height profile of a chip across its radius (rho 0 centre, 1 edge)."""
    rim = np.sqrt(np.clip(1 - ((rho - 0.865) / 0.135) ** 2, 0, 1)) * 1.35
    inner = 0.75 + 0.22 * rho ** 2  # shallow dish in the middle
    groove = 0.35 * np.exp(-((rho - 0.70) / 0.035) ** 2)
    h = np.where(rho < 0.73, inner - groove, np.maximum(rim, inner - groove))
    return h


def draw_chip(scale, w, h, face, rim_colour, edge_colour, seed, rim_tint=0.0):
    x, y = d.grid(w, h, scale)
    cx, cy = w / 2, h / 2
    rx, ry = w / 2 - 0.35, h / 2 - 0.35
    rho = np.hypot((x - cx) / rx, (y - cy) / ry)
    sdf = d.sdf_ellipse(x, y, cx, cy, rx, ry)
    alpha = d.coverage(sdf, scale)
    height = chip_height(np.clip(rho, 0, 1)) * (min(rx, ry) / 17.0) * 1.6
    shade = d.lambert(height, scale, strength=1.0)
    shine = d.specular(height, scale, 1.0, power=18)
    grain = d.fbm(w, h, scale, 5, 5, seed, octaves=3)
    base = np.asarray(face, float)[None, None, :] * (0.96 + 0.08 * grain)[..., None]
    # The rim may be a different colour from the face.
    rim_amount = d.smoothstep(0.70, 0.78, rho) * rim_tint
    base = d.paint(base, rim_colour, rim_amount)
    rgb = base * np.clip(0.25 + 0.75 * shade, 0.2, 1.35)[..., None] + 70 * shine[..., None]
    # Thin darker outline all round.
    outline = d.smoothstep(0.92, 1.0, rho)
    rgb = d.paint(rgb, edge_colour, 0.75 * outline)
    return d.to_image(rgb, alpha)


def draw_white_chip(scale):
    return draw_chip(scale, 35, 35, (238, 228, 200), (226, 212, 178), (120, 100, 70), 61,
                     rim_tint=0.5)


def draw_brown_chip(scale):
    # A warm chestnut brown, lighter than the dark points and the case, with a
    # darker rim: brown on every part of the board.
    return draw_chip(scale, 30, 29, (146, 88, 48), (100, 56, 28), (50, 24, 8), 67,
                     rim_tint=1.0)


# ---------------------------------------------------------------------------
# Bear-off tray


TRAY_W, TRAY_H = 42, 186


def draw_tray(scale):
    w, h = TRAY_W, TRAY_H
    x, y = d.grid(w, h, scale)
    rgb = np.zeros(x.shape + (3,))
    dl, dt, dr, db = x, y, w - x, h - y
    nearest = np.minimum(np.minimum(dl, dt), np.minimum(dr, db))
    upper_left = np.minimum(dl, dt) <= np.minimum(dr, db)
    # From the outside in: black outline, raised grey frame, dark line,
    # recessed white slot.
    rgb[...] = (255, 255, 255)
    frame = nearest < 6
    rgb[frame & upper_left] = (224, 224, 224)
    rgb[frame & ~upper_left] = (128, 128, 128)
    mid = (nearest >= 2) & (nearest < 5)
    rgb[mid] = (192, 192, 192)
    inner_edge = (nearest >= 5) & (nearest < 6)
    rgb[inner_edge & upper_left] = (128, 128, 128)
    rgb[inner_edge & ~upper_left] = (240, 240, 240)
    shadow = (nearest >= 6) & (nearest < 7) & upper_left
    rgb[shadow] = (200, 200, 200)
    rgb[nearest < 1] = (0, 0, 0)
    return d.to_image(rgb)


# ---------------------------------------------------------------------------
# Dice


PIPS = {
    1: [(0, 0)],
    2: [(-1, -1), (1, 1)],
    3: [(-1, -1), (0, 0), (1, 1)],
    4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
    5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
    6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)],
}


def draw_die(scale, value, size=32):
    w = h = size
    k = size / 32.0
    x, y = d.grid(w, h, scale)
    sdf = d.sdf_box(x, y, 0.4, 0.4, w - 0.4, h - 0.4, r=5.5 * k)
    alpha = d.coverage(sdf, scale)
    inside = -sdf
    height = 2.2 * k * d.smoothstep(0.0, 3.5 * k, inside)
    pip_sdf = None
    step = 7.2 * k
    for px, py in PIPS[value]:
        s = d.sdf_circle(x, y, w / 2 + px * step, h / 2 + py * step, 2.9 * k)
        pip_sdf = s if pip_sdf is None else np.minimum(pip_sdf, s)
    # Pips are little dents.
    height -= 0.8 * k * d.smoothstep(0.6, -1.0, pip_sdf)
    shade = d.lambert(height, scale, 1.0)
    body = np.array([250, 249, 244])[None, None, :] * (1.02 - 0.06 * (x + y) / (w + h))[..., None]
    rgb = body * np.clip(0.3 + 0.7 * shade, 0.25, 1.2)[..., None]
    rgb += 40 * d.specular(height, scale, 1.0, power=20)[..., None]
    pip = d.coverage(pip_sdf, scale)
    pip_col = np.array([22, 22, 24])[None, None, :] * np.clip(shade, 0.6, 2.5)[..., None]
    rgb = d.paint(rgb, pip_col, pip)
    rgb = d.paint(rgb, (110, 108, 104), 0.7 * (1 - d.smoothstep(0.0, 0.9, inside)))
    return d.to_image(rgb, alpha)


# ---------------------------------------------------------------------------


def generate(images_dir, steps=d.BOARD_STEPS):
    made = {}
    made["estuche"] = d.save_pair(draw_case, "estuche", images_dir, steps)
    made["tablero"] = d.save_pair(draw_panel, "tablero", images_dir, steps)
    for name, dark, down, seed in (
            ("punto_oscuro_abajo", True, True, 301),
            ("punto_claro_abajo", False, True, 302),
            ("punto_oscuro_arriba", True, False, 303),
            ("punto_claro_arriba", False, False, 304)):
        made[name] = d.save_pair(lambda s, dk=dark, dn=down, sd=seed: draw_point(s, dk, dn, sd),
                                 name, images_dir, steps)
    made["blanca"] = d.save_pair(draw_white_chip, "blanca", images_dir, steps)
    made["cafe"] = d.save_pair(draw_brown_chip, "cafe", images_dir, steps)
    made["bandeja"] = d.save_pair(draw_tray, "bandeja", images_dir, steps)
    for v in range(1, 7):
        made["dado%d" % v] = d.save_pair(lambda s, vv=v: draw_die(s, vv), "dado%d" % v, images_dir, steps)
    return made
