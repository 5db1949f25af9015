# SPDX-License-Identifier: GPL-3.0-or-later
"""A small renderer for dice and chips seen from above at an angle.

Orthographic camera: x to the right, y away from the viewer, z up; the camera
looks down at ELEVATION degrees.  Dice are cubes of half-size 1 whose faces
carry pip textures mapped with affine transforms (a square seen through an
orthographic camera is a parallelogram).  Used by the credits picture and the
animation.
"""

from __future__ import annotations

import math
from functools import lru_cache

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import dvlib as d
from board_pictures import PIPS

ELEVATION = 50.0  # degrees above the horizon

LIGHT3 = np.array([-0.45, -0.55, 0.75])
LIGHT3 = LIGHT3 / np.linalg.norm(LIGHT3)

# Face normal, texture right, texture up, pips.  Opposite faces add up to 7.
FACES = [
    ((0, 0, 1), (1, 0, 0), (0, 1, 0), 1),
    ((0, 0, -1), (1, 0, 0), (0, -1, 0), 6),
    ((1, 0, 0), (0, 1, 0), (0, 0, 1), 3),
    ((-1, 0, 0), (0, -1, 0), (0, 0, 1), 4),
    ((0, 1, 0), (-1, 0, 0), (0, 0, 1), 2),
    ((0, -1, 0), (1, 0, 0), (0, 0, 1), 5),
]


def rot_x(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[1, 0, 0], [0, c, -s], [0, s, c]])


def rot_y(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])


def rot_z(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


def face_up(value):
    """A rotation that turns the face with `value` pips to the top (+z)."""
    return {
        1: np.eye(3),
        6: rot_x(math.pi),
        3: rot_y(-math.pi / 2),
        4: rot_y(math.pi / 2),
        2: rot_x(math.pi / 2),
        5: rot_x(-math.pi / 2),
    }[value]


class Camera:
    def __init__(self, scale, cx, cy, elevation=ELEVATION):
        """scale: screen pixels per world unit; (cx, cy): screen position of the origin."""
        e = math.radians(elevation)
        self.scale, self.cx, self.cy = scale, cx, cy
        self.view = np.array([0.0, math.cos(e), -math.sin(e)])  # looking direction
        self.up = np.array([0.0, math.sin(e), math.cos(e)])

    def project(self, p):
        p = np.asarray(p, float)
        return (self.cx + self.scale * p[..., 0], self.cy - self.scale * (p @ self.up))

    def depth(self, p):
        return float(np.asarray(p, float) @ self.view)


@lru_cache(maxsize=None)
def face_texture(value, size):
    """A flat white face with black pips and rounded corners (RGBA, size x size)."""
    x, y = d.grid(size, size, 1)
    u = x / size * 2 - 1  # -1..1
    v = y / size * 2 - 1
    px = 1.0 / size * 2  # one pixel in face units
    sdf = d.sdf_box(u, v, -0.93, -0.93, 0.93, 0.93, r=0.28) / px
    alpha = d.coverage(sdf, 1)
    rgb = np.full(u.shape + (3,), 250.0)
    # A faint darkening towards the edge of the face (rounded cube edges).
    rgb *= (1 - 0.10 * d.smoothstep(0.55, 0.95, np.maximum(np.abs(u), np.abs(v))))[..., None]
    pip = None
    for qx, qy in PIPS[value]:
        s = d.sdf_circle(u, v, qx * 0.5, qy * 0.5, 0.19 if value != 1 else 0.24) / px
        pip = s if pip is None else np.minimum(pip, s)
    rgb = d.paint(rgb, (20, 20, 22), d.coverage(pip, 1))
    return d.to_image(rgb, alpha)


def draw_shadow(layer, cam, ground_xy, radius, height, strength=0.55):
    """A soft shadow on the ground below a body (layer: RGBA, drawn in place)."""
    gx, gy = ground_xy
    sx, sy = cam.project(np.array([gx + 0.25 * height, gy + 0.35 * height, 0.0]))
    grow = 1 + 0.25 * height
    rx = cam.scale * radius * grow
    ry = rx * cam.up[2] * 0.9 + cam.scale * 0.15
    shadow = Image.new("L", layer.size, 0)
    ImageDraw.Draw(shadow).ellipse((sx - rx, sy - ry, sx + rx, sy + ry),
                                   fill=int(255 * strength / (1 + 0.6 * height)))
    shadow = shadow.filter(ImageFilter.GaussianBlur(cam.scale * (0.35 + 0.25 * height)))
    black = Image.new("RGBA", layer.size, (8, 3, 2, 255))
    black.putalpha(shadow)
    layer.alpha_composite(black)


def draw_die(layer, cam, pos, rot, tex_size=96, fade=1.0):
    """Draw a die centred at world position pos with orientation rot (3x3)."""
    pos = np.asarray(pos, float)
    corners = np.array([[sx, sy, sz] for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)], float)
    world = corners @ rot.T + pos
    px, py = cam.project(world)
    # Body: the silhouette in the colour of the rounded edges.
    hull = convex_hull(list(zip(px, py)))
    body = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    ImageDraw.Draw(body).polygon(hull, fill=(196, 194, 186, 255))
    for normal, right, up, value in FACES:
        n = rot @ np.array(normal, float)
        facing = -(n @ cam.view)
        if facing <= 0.02:
            continue
        r = rot @ np.array(right, float)
        u = rot @ np.array(up, float)
        c = pos + n
        # Screen position of texture (0,0), and the screen vectors of one
        # texture pixel step along x and y.
        o = np.array(cam.project(c - r + u))
        ex = (np.array(cam.project(c + r + u)) - o) / tex_size
        ey = (np.array(cam.project(c - r - u)) - o) / tex_size
        m = np.array([[ex[0], ey[0]], [ex[1], ey[1]]])
        det = np.linalg.det(m)
        if abs(det) < 1e-6:
            continue
        inv = np.linalg.inv(m)
        # Inverse map: texture = inv @ (screen - o).
        coeffs = (inv[0, 0], inv[0, 1], -(inv[0, 0] * o[0] + inv[0, 1] * o[1]),
                  inv[1, 0], inv[1, 1], -(inv[1, 0] * o[0] + inv[1, 1] * o[1]))
        tex = face_texture(value, tex_size)
        light = 0.62 + 0.45 * max(0.0, float(n @ LIGHT3)) + 0.08 * facing
        rgb = np.asarray(tex, float)
        rgb[..., :3] = np.clip(rgb[..., :3] * light, 0, 255)
        tex = Image.fromarray(rgb.astype(np.uint8), "RGBA")
        warped = tex.transform(layer.size, Image.AFFINE, coeffs, resample=Image.BICUBIC)
        # Edge colour under the face follows the face's light.
        edge = Image.new("RGBA", layer.size, (0, 0, 0, 0))
        q = [cam.project(c + r * a + u * b) for a, b in ((-1, 1), (1, 1), (1, -1), (-1, -1))]
        g = int(np.clip(200 * (0.62 + 0.42 * max(0.0, float(n @ LIGHT3))), 0, 255))
        ImageDraw.Draw(edge).polygon([(float(a), float(b)) for a, b in q], fill=(g, g, g - 6, 255))
        body.alpha_composite(edge)
        body.alpha_composite(warped)
    if fade < 1.0:
        a = np.asarray(body.getchannel("A"), float) * fade
        body.putalpha(Image.fromarray(a.astype(np.uint8), "L"))
    layer.alpha_composite(body)


def convex_hull(points):
    pts = sorted(set((float(x), float(y)) for x, y in points))
    if len(pts) <= 2:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def draw_chip3d(layer, cam, pos, radius, thickness, face, rim, fade=1.0):
    """A chip lying flat: a short cylinder with a ridged top, at ground pos (x, y, z=bottom)."""
    gx, gy, gz = pos
    ss = 4  # local supersampling of the ellipses
    top_c = cam.project(np.array([gx, gy, gz + thickness]))
    bot_c = cam.project(np.array([gx, gy, gz]))
    rx = cam.scale * radius
    ry = rx * cam.up[2]
    w = int(2 * rx + 8)
    h = int(2 * ry + (bot_c[1] - top_c[1]) + 8)
    ox, oy = top_c[0] - w / 2, top_c[1] - ry - 4
    img = Image.new("RGBA", (w * ss, h * ss), (0, 0, 0, 0))
    dr = ImageDraw.Draw(img)

    def ell(cx, cy, sx, sy, fill):
        dr.ellipse(((cx - sx - ox) * ss, (cy - sy - oy) * ss, (cx + sx - ox) * ss, (cy + sy - oy) * ss), fill=fill)

    side = tuple(int(c * 0.62) for c in rim)
    ell(bot_c[0], bot_c[1], rx, ry, side + (255,))
    dr.rectangle(((top_c[0] - rx - ox) * ss, (top_c[1] - oy) * ss, (top_c[0] + rx - ox) * ss, (bot_c[1] - oy) * ss),
                 fill=side + (255,))
    # Side band lighter on the left.
    ell(top_c[0], top_c[1], rx, ry, tuple(int(c * 0.9) for c in rim) + (255,))
    ell(top_c[0], top_c[1], rx * 0.86, ry * 0.86, tuple(face) + (255,))
    ell(top_c[0] + rx * 0.02, top_c[1] + ry * 0.03, rx * 0.66, ry * 0.66, tuple(int(c * 0.88) for c in face) + (255,))
    ell(top_c[0], top_c[1], rx * 0.63, ry * 0.63, tuple(min(255, int(c * 1.04)) for c in face) + (255,))
    img = img.resize((w, h), Image.LANCZOS)
    if fade < 1.0:
        a = np.asarray(img.getchannel("A"), float) * fade
        img.putalpha(Image.fromarray(a.astype(np.uint8), "L"))
    tmp = Image.new("RGBA", layer.size, (0, 0, 0, 0))
    tmp.paste(img, (int(round(ox)), int(round(oy))))
    layer.alpha_composite(tmp)
