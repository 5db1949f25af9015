# SPDX-License-Identifier: GPL-3.0-or-later
"""Dorvane.avi: two dice thrown onto the board, tumbling, bouncing and coming
to rest, then fading away; 200 x 150 pixels, 20 frames a second, 3.6 seconds,
MJPEG in AVI.  The first and the last frames show the empty board, so the
animation loops without a jump."""

from __future__ import annotations

import os
import shutil
import subprocess
import tempfile

import numpy as np
from PIL import Image

import dice3d as D
import dvlib as d

W, H = 200, 150
SS = 3  # frames are drawn at three times the size, then reduced
FPS = 20
FRAMES = 72
UNIT = 11.0  # screen pixels per world unit (a die is 2 units wide)


def background():
    """The board seen from above: the case rim, the floor and two rows of points."""
    s = SS
    x, y = d.grid(W, H, s)
    rgb = d.wood(W, H, s, 501, d.PANEL_WOOD, along="x", ring=12, rings_contrast=0.24)
    rim = 8.0
    case = d.wood(W, H, s, 502, d.CASE_WOOD, along="x", ring=14)
    in_rim = (y < rim) | (y > H - rim)
    # Case rim at the top and bottom with rounded edges.
    dist = np.minimum(np.abs(y - rim), np.abs(y - (H - rim)))
    dist_out = np.minimum(y, H - y)
    height = np.where(in_rim, 2.0 * d.smoothstep(0, 3, dist_out) * d.smoothstep(0, 2.5, dist) + 0.0, 0.0)
    floor_edge = np.where(~in_rim, -2.0 * (1 - d.smoothstep(0.0, 4.0, dist)), 0.0)
    shade = d.lambert(height + floor_edge, s, 1.0)
    base = np.where(in_rim[..., None], case, rgb)
    base = base * np.clip(shade, 0.35, 1.6)[..., None]
    # Points: apex down from the top rim, apex up from the bottom rim.
    step = 33.0
    offset = 100 - 3 * step  # point columns centred on the frame
    for k in range(-1, 7):
        left = offset + k * step + (step - 26) / 2
        for top_row in (True, False):
            dark = (k % 2 == 0) == top_row
            if top_row:
                tri = [(left, rim), (left + 26, rim), (left + 13, rim + 54)]
            else:
                tri = [(left + 13, H - rim - 54), (left + 26, H - rim), (left, H - rim)]
            sdf = d.sdf_convex_polygon(x, y, tri)
            cov = d.coverage(sdf, s)
            if not cov.any():
                continue
            stops = d.DARK_POINT if dark else d.LIGHT_POINT
            tex = d.wood(W, H, s, 510 + k * 2 + top_row, stops, along="y", ring=6, warp=0.5,
                         fibre=0.45, rings_contrast=0.22)
            tex = tex * (1 - 0.30 * (1 - d.smoothstep(0.0, 1.6, -sdf)))[..., None]
            # The floor's shadow near the rims also falls on the points.
            tex = tex * np.clip(shade, 0.35, 1.6)[..., None]
            base = d.paint(base, tex, cov * (~in_rim))
    # Soft light in the middle of the board.
    glow = 1.0 + 0.10 * np.exp(-(((x - W / 2) / 90) ** 2 + ((y - H / 2) / 50) ** 2)) - 0.06
    base = base * glow[..., None]
    return d.to_image(base).convert("RGBA")


class Throw:
    """The flight of one die: horizontal slide, bounces and tumbling."""

    def __init__(self, start, end, delay, impacts, peaks, drop, value, yaw, spin, roll, tumble):
        self.start, self.end = np.array(start, float), np.array(end, float)
        self.delay = delay
        self.impacts, self.peaks, self.drop = impacts, peaks, drop
        self.value, self.yaw, self.spin, self.roll, self.tumble = value, yaw, spin, roll, tumble
        self.land = impacts[-1]

    def state(self, t):
        t = t - self.delay
        s = min(max(t / self.land, 0.0), 1.0)
        ease = 1 - (1 - s) ** 2
        xy = self.start + (self.end - self.start) * ease
        rot = (D.rot_z(self.yaw + self.spin * (1 - s) ** 2)
               @ D.rot_y(-self.roll * (1 - s) ** 2)
               @ D.rot_x(self.tumble * (1 - s) ** 3)
               @ D.face_up(self.value))
        # Height of the lowest point above the board.
        if t <= 0:
            lift = self.drop
        elif t < self.impacts[0]:
            lift = self.drop * (1 - (t / self.impacts[0]) ** 2)
        else:
            lift = 0.0
            for i in range(len(self.impacts) - 1):
                a, b = self.impacts[i], self.impacts[i + 1]
                if a <= t < b:
                    q = (t - a) / (b - a)
                    lift = 4 * self.peaks[i] * q * (1 - q)
                    break
        corners = np.array([[sx, sy, sz] for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)], float)
        lowest = float(np.min((corners @ rot.T)[:, 2]))
        return np.array([xy[0], xy[1], lift - lowest]), rot, lift


THROWS = [
    Throw(start=(-12.5, 2.2), end=(-1.8, 1.2), delay=0.0,
          impacts=[0.42, 0.80, 1.08, 1.28, 1.42], peaks=[1.5, 0.75, 0.32, 0.10], drop=3.2,
          value=6, yaw=0.35, spin=2.6, roll=9.0, tumble=2.2),
    Throw(start=(-13.0, -2.4), end=(1.9, -1.1), delay=0.12,
          impacts=[0.45, 0.86, 1.16, 1.36, 1.50], peaks=[1.7, 0.8, 0.3, 0.09], drop=3.6,
          value=5, yaw=-0.25, spin=-3.1, roll=10.5, tumble=-1.7),
]

FADE_START, FADE_END = 2.85, 3.35


def frame(bg, t):
    img = bg.copy()
    cam = D.Camera(UNIT * SS, W / 2 * SS, 80 * SS)
    fade = 1.0 - min(max((t - FADE_START) / (FADE_END - FADE_START), 0.0), 1.0)
    if fade <= 0:
        return img.resize((W, H), Image.LANCZOS).convert("RGB")
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    states = [th.state(t) for th in THROWS]
    for pos, rot, lift in states:
        D.draw_shadow(layer, cam, (pos[0], pos[1]), 1.15, lift, strength=0.6)
    # The die further away is drawn first.
    for pos, rot, lift in sorted(states, key=lambda st: -cam.depth(st[0])):
        D.draw_die(layer, cam, pos, rot, tex_size=120)
    if fade < 1.0:
        a = np.asarray(layer.getchannel("A"), float) * fade
        layer.putalpha(Image.fromarray(np.rint(a).astype(np.uint8), "L"))
    img.alpha_composite(layer)
    return img.resize((W, H), Image.LANCZOS).convert("RGB")


def generate(out_path, keep_frames_dir=None):
    bg = background()
    tmp = tempfile.mkdtemp(prefix="dorvane-avi-")
    try:
        for f in range(FRAMES):
            frame(bg, f / FPS).save(os.path.join(tmp, "f%03d.png" % f))
        if keep_frames_dir:
            os.makedirs(keep_frames_dir, exist_ok=True)
            for name in sorted(os.listdir(tmp)):
                shutil.copy(os.path.join(tmp, name), keep_frames_dir)
        os.makedirs(os.path.dirname(out_path), exist_ok=True)
        subprocess.run(
            ["ffmpeg", "-v", "error", "-y", "-framerate", str(FPS), "-i", os.path.join(tmp, "f%03d.png"),
             "-c:v", "mjpeg", "-q:v", "3", "-pix_fmt", "yuvj420p",
             "-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata", "-1",
             out_path],
            check=True)
    finally:
        shutil.rmtree(tmp)
    return out_path


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    generate(os.path.join(os.path.dirname(here), "assets", "Dorvane.avi"))
