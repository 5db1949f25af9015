#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the generated assets against what the game expects of them: picture
sizes (1x, an exact double at 2x, and for the board's pictures exact 3x and
5x multiples), the chips' colours (brown chips brown, white ones cream), transparency where the game shows the
board through a picture, the sound format and levels, and the animation's
format, length, size and seamless loop.  Prints one line per problem and
returns their number."""

from __future__ import annotations

import json
import os
import subprocess
import sys
import wave

import numpy as np
from PIL import Image

from dvlib import BOARD_STEPS

# name: (width, height, kind) -- kind: "opaque", "round" (transparent corners,
# opaque middle), "point_down" / "point_up" (triangle on transparency),
# "sprite" (transparent corners, something drawn).
PICTURES = {
    "estuche": (609, 405, "opaque"),
    "tablero": (263, 389, "opaque"),
    "punto_oscuro_abajo": (30, 169, "point_down"),
    "punto_claro_abajo": (30, 169, "point_down"),
    "punto_oscuro_arriba": (30, 169, "point_up"),
    "punto_claro_arriba": (30, 169, "point_up"),
    "blanca": (35, 35, "round"),
    "cafe": (30, 29, "round"),
    "bandeja": (42, 186, "opaque"),
    "dado1": (32, 32, "round"),
    "dado2": (32, 32, "round"),
    "dado3": (32, 32, "round"),
    "dado4": (32, 32, "round"),
    "dado5": (32, 32, "round"),
    "dado6": (32, 32, "round"),
    "cursor_pinza": (32, 32, "sprite"),
    "cursor_anillo": (32, 32, "sprite"),
    "icono": (32, 32, "sprite"),
    "ficha_quieta": (32, 32, "round"),
    "ficha_movil": (50, 30, "opaque"),
    "titulo": (179, 159, "opaque"),
    "creditos": (437, 180, "opaque"),
    "creditos_es": (437, 180, "opaque"),
}
# The pictures the board view scales with the window, drawn at BOARD_STEPS too.
BOARD_PICTURES = ("estuche", "tablero", "punto_oscuro_abajo", "punto_claro_abajo", "punto_oscuro_arriba",
                  "punto_claro_arriba", "blanca", "cafe", "bandeja", "dado1", "dado2", "dado3", "dado4", "dado5",
                  "dado6")
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SOUNDS = ("strike.Wav", "bounce.Wav", "cannon.Wav", "click1.Wav", "Pop2.Wav", "applaus.Wav")


def alpha_of(img):
    if img.mode != "RGBA":
        return np.full((img.height, img.width), 255)
    return np.asarray(img.getchannel("A"), int)


def check_picture(path, w, h, kind, problems):
    if not os.path.exists(path):
        problems.append("%s: missing" % path)
        return
    img = Image.open(path)
    if img.size != (w, h):
        problems.append("%s: %dx%d, expected %dx%d" % (path, img.width, img.height, w, h))
        return
    a = alpha_of(img)
    corners = [a[0, 0], a[0, -1], a[-1, 0], a[-1, -1]]
    if kind == "opaque" and a.min() < 255:
        problems.append("%s: should be opaque" % path)
    if kind in ("round", "sprite") and max(corners) > 0:
        problems.append("%s: corners should be transparent" % path)
    if kind == "round" and a[h // 2, w // 2] < 255:
        problems.append("%s: middle should be opaque" % path)
    if kind == "point_down" and (a[0, w // 2] < 255 or a[-1, 0] > 0 or a[-1, -1] > 0):
        problems.append("%s: should be a triangle with its base at the top" % path)
    if kind == "point_up" and (a[-1, w // 2] < 255 or a[0, 0] > 0 or a[0, -1] > 0):
        problems.append("%s: should be a triangle with its base at the bottom" % path)
    if kind == "sprite" and (a > 200).sum() < 0.15 * w * h:
        problems.append("%s: almost empty" % path)


def chip_colour(path, problems, name):
    """The middle of a chip: brown chips brown, white chips a light cream."""
    img = Image.open(path).convert("RGB")
    w, h = img.size
    px = np.asarray(img, float)[h * 3 // 10:h * 7 // 10, w * 3 // 10:w * 7 // 10].reshape(-1, 3).mean(axis=0)
    r, g, b = px
    hi, lo = max(px), min(px)
    sat = (hi - lo) / hi if hi > 0 else 0
    if name == "cafe" and not (r > g > b and sat > 0.3 and 70 < hi < 200):
        problems.append("%s: the middle is RGB %d, %d, %d, not brown" % (path, r, g, b))
    if name == "blanca" and not (lo > 170 and sat < 0.25):
        problems.append("%s: the middle is RGB %d, %d, %d, not a light cream" % (path, r, g, b))


def pip_count(path):
    """Dark, opaque blobs on a die face (4-connected components)."""
    img = Image.open(path).convert("RGBA")
    px = np.asarray(img, int)
    dark = (px[..., :3].mean(axis=2) < 80) & (px[..., 3] > 200)
    seen = np.zeros_like(dark)
    count = 0
    for y0, x0 in zip(*np.nonzero(dark)):
        if seen[y0, x0]:
            continue
        count += 1
        stack = [(y0, x0)]
        seen[y0, x0] = True
        while stack:
            y, x = stack.pop()
            for dy, dx in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                yy, xx = y + dy, x + dx
                if 0 <= yy < dark.shape[0] and 0 <= xx < dark.shape[1] and dark[yy, xx] and not seen[yy, xx]:
                    seen[yy, xx] = True
                    stack.append((yy, xx))
    return count


def check_sound(path, problems):
    if not os.path.exists(path):
        problems.append("%s: missing" % path)
        return
    with wave.open(path) as w:
        ch, width, rate, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        data = np.frombuffer(w.readframes(n), "<i2").astype(float) / 32768
    if (ch, width, rate) != (1, 2, 44100):
        problems.append("%s: %d channels, %d bytes, %d Hz; expected mono 16-bit 44100 Hz" % (path, ch, width, rate))
    seconds = n / rate
    name = os.path.basename(path)
    if name == "applaus.Wav":
        if not 3.0 <= seconds <= 4.0:
            problems.append("%s: %.2f s, expected 3..4 s" % (path, seconds))
    elif seconds >= 0.5:
        problems.append("%s: %.2f s, expected under 0.5 s" % (path, seconds))
    peak = np.max(np.abs(data))
    if peak >= 10 ** (-1 / 20):
        problems.append("%s: peak %.3f is not below -1 dBFS" % (path, peak))
    if peak < 0.1:
        problems.append("%s: almost silent (peak %.3f)" % (path, peak))
    tail = data[-int(0.005 * rate):]
    if np.max(np.abs(tail)) > 0.01:
        problems.append("%s: does not fade out (last 5 ms reach %.3f)" % (path, np.max(np.abs(tail))))


def check_animation(path, problems):
    if not os.path.exists(path):
        problems.append("%s: missing" % path)
        return
    size = os.path.getsize(path)
    if size > 1.5e6:
        problems.append("%s: %d bytes, more than 1.5 MB" % (path, size))
    probe = subprocess.run(
        ["ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames",
         "-show_entries", "stream=codec_name,width,height,r_frame_rate,nb_read_frames,pix_fmt",
         "-show_entries", "format=format_name,duration", "-of", "json", path],
        capture_output=True, text=True, check=True)
    info = json.loads(probe.stdout)
    st, fmt = info["streams"][0], info["format"]
    if fmt["format_name"] != "avi" or st["codec_name"] != "mjpeg":
        problems.append("%s: %s/%s, expected MJPEG in AVI" % (path, fmt["format_name"], st["codec_name"]))
    if (st["width"], st["height"]) != (200, 150):
        problems.append("%s: %dx%d, expected 200x150" % (path, st["width"], st["height"]))
    num, den = (int(v) for v in st["r_frame_rate"].split("/"))
    fps = num / den
    frames = int(st["nb_read_frames"])
    if not 15 <= fps <= 25 or not 3.0 <= frames / fps <= 4.0:
        problems.append("%s: %d frames at %.1f fps, expected 3..4 s at 15..25 fps" % (path, frames, fps))
    # The loop: the last frame leads into the first without a jump.
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                         capture_output=True, check=True).stdout
    video = np.frombuffer(raw, np.uint8).reshape(-1, 150, 200, 3).astype(float)
    jump = np.abs(video[-1] - video[0]).mean()
    typical = np.mean([np.abs(video[i + 1] - video[i]).mean() for i in range(len(video) - 1)])
    if jump > max(2.0, 3 * typical):
        problems.append("%s: the loop jumps (last to first frame differ by %.1f, frames by %.1f)" % (path, jump, typical))


def main(assets):
    problems = []
    images = os.path.join(assets, "images")
    for name, (w, h, kind) in PICTURES.items():
        check_picture(os.path.join(images, name + ".png"), w, h, kind, problems)
        check_picture(os.path.join(images, name + "@2x.png"), 2 * w, 2 * h, kind, problems)
        for k in BOARD_STEPS if name in BOARD_PICTURES else ():
            check_picture(os.path.join(images, "%s@%dx.png" % (name, k)), k * w, k * h, kind, problems)
    for name in ("blanca", "cafe"):
        for suffix in ("", "@2x") + tuple("@%dx" % k for k in BOARD_STEPS):
            path = os.path.join(images, name + suffix + ".png")
            if os.path.exists(path):
                chip_colour(path, problems, name)
    for v in range(1, 7):
        for suffix in ("", "@2x") + tuple("@%dx" % k for k in BOARD_STEPS):
            path = os.path.join(images, "dado%d%s.png" % (v, suffix))
            if os.path.exists(path) and pip_count(path) != v:
                problems.append("%s: shows %d pips" % (path, pip_count(path)))
    for n in ICON_SIZES:
        check_picture(os.path.join(assets, "icons", "hicolor", "%dx%d" % (n, n), "apps", "org.dorvane.Dorvane.png"),
                      n, n, "sprite", problems)
    for name in SOUNDS:
        check_sound(os.path.join(assets, "Sonidos", name), problems)
    check_animation(os.path.join(assets, "Dorvane.avi"), problems)
    for p in problems:
        print("PROBLEM:", p)
    if not problems:
        print("assets look right")
    return len(problems)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    sys.exit(1 if main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(here), "assets")) else 0)
