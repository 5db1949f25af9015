# SPDX-License-Identifier: GPL-3.0-or-later
"""Drawing helpers shared by the Dorvane picture generators.

Every picture is computed with numpy on a pixel grid whose coordinates are
given in 1x units, so the same function draws the 1x and the 2x picture: at
scale 2 there are simply twice as many samples per unit.  Shapes are signed
distance fields (negative inside, in 1x units); coverage comes from the
distance measured in output pixels, which gives clean antialiased edges
without supersampling.

All randomness comes from numpy generators seeded with fixed numbers, so a
rerun produces byte-identical files.
"""

from __future__ import annotations

import os

import numpy as np
from PIL import Image

# ---------------------------------------------------------------------------
# Grids and noise


def grid(w, h, scale):
    """Pixel centre coordinates, in 1x units, of a w x h (1x) picture drawn at scale."""
    W, H = int(round(w * scale)), int(round(h * scale))
    x = (np.arange(W, dtype=np.float64) + 0.5) / scale
    y = (np.arange(H, dtype=np.float64) + 0.5) / scale
    return np.meshgrid(x, y)


def value_noise(w, h, scale, cells_x, cells_y, seed):
    """Smooth value noise in 0..1 covering a w x h (1x) area.

    The random lattice depends only on the seed and the cell counts, so the
    1x and 2x pictures show the same pattern.
    """
    rng = np.random.default_rng(seed)
    cx, cy = max(1, int(cells_x)), max(1, int(cells_y))
    lattice = rng.random((cy + 3, cx + 3)).astype(np.float32)
    W, H = int(round(w * scale)), int(round(h * scale))
    # Stretch the lattice (with one cell of margin on each side cut away
    # afterwards) so the edges are not clamped.
    big = Image.fromarray(lattice, mode="F").resize(
        (int(round(W * (cx + 3) / cx)), int(round(H * (cy + 3) / cy))), Image.BICUBIC)
    a = np.asarray(big, dtype=np.float64)
    ox = int(round(W * 1.5 / cx))
    oy = int(round(H * 1.5 / cy))
    a = a[oy:oy + H, ox:ox + W]
    if a.shape != (H, W):  # rounding at odd sizes
        a = np.pad(a, ((0, max(0, H - a.shape[0])), (0, max(0, W - a.shape[1]))), mode="edge")[:H, :W]
    return np.clip(a, 0.0, 1.0)


def fbm(w, h, scale, cells_x, cells_y, seed, octaves=4, gain=0.5):
    """Fractal sum of value noise, normalised to 0..1."""
    total = np.zeros((int(round(h * scale)), int(round(w * scale))))
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        total += amp * value_noise(w, h, scale, cells_x * 2 ** o, cells_y * 2 ** o, seed + 101 * o)
        norm += amp
        amp *= gain
    return total / norm


# ---------------------------------------------------------------------------
# Colour helpers


def ramp(v, stops):
    """Map v (0..1 array) through colour stops [(pos, (r,g,b)), ...] to an HxWx3 array."""
    v = np.clip(v, 0.0, 1.0)
    pos = np.array([p for p, _ in stops])
    cols = np.array([c for _, c in stops], dtype=np.float64)
    out = np.empty(v.shape + (3,))
    for ch in range(3):
        out[..., ch] = np.interp(v, pos, cols[:, ch])
    return out


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def coverage(sdf, scale):
    """Antialiased coverage of the inside (sdf < 0) of a shape; sdf in 1x units."""
    return np.clip(0.5 - sdf * scale, 0.0, 1.0)


# ---------------------------------------------------------------------------
# Signed distance fields (1x units, negative inside)


def sdf_circle(x, y, cx, cy, r):
    return np.hypot(x - cx, y - cy) - r


def sdf_ellipse(x, y, cx, cy, rx, ry):
    # Good approximation near the boundary, enough for antialiasing.
    k = np.hypot((x - cx) / rx, (y - cy) / ry)
    return (k - 1.0) * min(rx, ry)


def sdf_box(x, y, x0, y0, x1, y1, r=0.0):
    """Rounded rectangle from (x0,y0) to (x1,y1) with corner radius r."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx = np.abs(x - cx) - hx
    qy = np.abs(y - cy) - hy
    outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
    inside = np.minimum(np.maximum(qx, qy), 0)
    return outside + inside - r


def sdf_segment(x, y, ax, ay, bx, by, r):
    """Capsule: all points within r of the segment a-b."""
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    t = np.clip((px * dx + py * dy) / (dx * dx + dy * dy + 1e-12), 0, 1)
    return np.hypot(px - t * dx, py - t * dy) - r


def sdf_polyline(x, y, pts, r0, r1=None):
    """A chain of capsules whose radius goes from r0 to r1 along the chain."""
    if r1 is None:
        r1 = r0
    n = len(pts) - 1
    d = None
    for i in range(n):
        ra = r0 + (r1 - r0) * i / n
        rb = r0 + (r1 - r0) * (i + 1) / n
        s = sdf_segment(x, y, *pts[i], *pts[i + 1], (ra + rb) / 2)
        d = s if d is None else np.minimum(d, s)
    return d


def sdf_convex_polygon(x, y, pts):
    """Convex polygon, points in clockwise order on screen (y down)."""
    d = None
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        ln = np.hypot(ex, ey)
        # Outward normal for clockwise order with y pointing down.
        nx, ny = ey / ln, -ex / ln
        s = (x - ax) * nx + (y - ay) * ny
        d = s if d is None else np.maximum(d, s)
    return d


def smooth_union(a, b, k):
    h = np.clip(0.5 + 0.5 * (b - a) / k, 0, 1)
    return b * (1 - h) + a * h - k * h * (1 - h)


# ---------------------------------------------------------------------------
# Lighting


LIGHT = np.array([-0.55, -0.65, 0.9])  # from the upper left, in front
LIGHT = LIGHT / np.linalg.norm(LIGHT)


def normals_from_height(hmap, scale, strength=1.0):
    """Surface normals of a height field (height in 1x units)."""
    gy, gx = np.gradient(hmap * scale * strength)
    n = np.stack([-gx, -gy, np.ones_like(hmap)], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    return n


def lambert(hmap, scale, strength=1.0, light=LIGHT):
    """Diffuse light factor of a height field, 1.0 for a flat surface."""
    n = normals_from_height(hmap, scale, strength)
    flat = light[2]
    return (n @ light) / flat


def specular(hmap, scale, strength=1.0, power=30.0, light=LIGHT):
    n = normals_from_height(hmap, scale, strength)
    view = np.array([0.0, 0.0, 1.0])
    half = light + view
    half /= np.linalg.norm(half)
    return np.clip(n @ half, 0, 1) ** power


# ---------------------------------------------------------------------------
# Wood


def wood(w, h, scale, seed, stops, along="x", ring=14.0, warp=0.8, fibre=0.5,
         rings_contrast=0.28):
    """Wood texture in RGB (0..255 floats), grain running along x or y.

    ring: spacing of the growth rings across the grain (1x px);
    warp: how much the rings wander;
    fibre: strength of the fine fibres along the grain.
    """
    x, y = grid(w, h, scale)
    length, across = (w, h) if along == "x" else (h, w)
    v = y if along == "x" else x

    def noise(cells_along, cells_across, s, octaves=3):
        if along == "x":
            return fbm(w, h, scale, cells_along, cells_across, s, octaves=octaves)
        return fbm(w, h, scale, cells_across, cells_along, s, octaves=octaves)

    low = noise(max(1, length / 200), max(1, across / 80), seed + 1)
    mid = noise(max(1, length / 60), max(1, across / 20), seed + 2)
    t = v / ring + warp * 4.0 * (low - 0.5) + 0.5 * (mid - 0.5)
    phase = t - np.floor(t)
    # Early wood fades into a narrow band of dark late wood.
    rings = smoothstep(0.5, 0.9, phase) * (1 - smoothstep(0.9, 1.0, phase))
    fib = noise(max(2, length / 40), max(2, across / 1.5), seed + 3, octaves=2)
    pores = noise(max(2, length / 12), max(2, across / 0.8), seed + 5, octaves=1)
    value = (0.55 + 0.35 * (low - 0.5) - rings_contrast * rings
             + fibre * (fib - 0.5) + 0.15 * (pores - 0.5))
    return ramp(value, stops)


# Palettes (dark to light)
CASE_WOOD = [(0.0, (38, 12, 8)), (0.35, (70, 25, 16)), (0.7, (104, 42, 26)), (1.0, (140, 66, 40))]
PANEL_WOOD = [(0.0, (32, 11, 7)), (0.35, (60, 21, 13)), (0.7, (88, 34, 21)), (1.0, (120, 54, 33))]
DARK_POINT = [(0.0, (112, 46, 14)), (0.45, (160, 76, 28)), (0.8, (190, 100, 42)), (1.0, (212, 124, 60))]
LIGHT_POINT = [(0.0, (188, 158, 112)), (0.45, (218, 192, 146)), (0.8, (234, 212, 170)), (1.0, (244, 226, 190))]


# ---------------------------------------------------------------------------
# Output


def to_image(rgb, alpha=None):
    rgb8 = np.clip(np.rint(rgb), 0, 255).astype(np.uint8)
    if alpha is None:
        return Image.fromarray(rgb8, "RGB")
    a8 = np.clip(np.rint(alpha * 255), 0, 255).astype(np.uint8)
    return Image.fromarray(np.dstack([rgb8, a8]), "RGBA")


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG", optimize=True)


# The finer drawings of the pictures the board view scales with its window:
# 3x and 5x beside 1x and 2x. The view loads the smallest one at least as fine
# as the screen needs and scales it down, so these steps are enough for a
# maximised window on a 3840 x 2160 screen and for device pixel ratio 2 on a
# 2560 x 1600 one.
BOARD_STEPS = (3, 5)


def save_pair(draw, name, out_dir, steps=()):
    """Draw at 1x and 2x and save name.png and name@2x.png, and at each of the
    extra steps k name@<k>x.png; returns the 1x image."""
    one = draw(1)
    save_png(one, os.path.join(out_dir, name + ".png"))
    for k in (2,) + tuple(steps):
        img = draw(k)
        assert img.size == (one.size[0] * k, one.size[1] * k), (name, k, one.size, img.size)
        save_png(img, os.path.join(out_dir, "%s@%dx.png" % (name, k)))
    return one


def over(dst_rgb, dst_a, src_rgb, src_a):
    """Porter-Duff 'over' on float arrays (colours 0..255, alpha 0..1)."""
    out_a = src_a + dst_a * (1 - src_a)
    safe = np.where(out_a > 1e-6, out_a, 1.0)
    out_rgb = (src_rgb * src_a[..., None] + dst_rgb * (dst_a * (1 - src_a))[..., None]) / safe[..., None]
    return out_rgb, out_a


def paint(dst_rgb, colour, amount):
    """Blend a flat colour (or colour array) into dst by amount (HxW, 0..1)."""
    c = np.asarray(colour, dtype=np.float64)
    return dst_rgb * (1 - amount[..., None]) + c * amount[..., None]
