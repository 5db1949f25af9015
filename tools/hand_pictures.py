# SPDX-License-Identifier: GPL-3.0-or-later
"""The two 32 x 32 pointers: a hand pinching (over a chip that can be picked
up) and a hand holding a ring (the picture that follows a dragged chip).

The hand is a white glove seen from the side, coming in from the lower right
with thumb and index finger meeting at the upper left; a dark outline keeps
it readable on the dark wood.
"""

from __future__ import annotations

import numpy as np

import dvlib as d

SIZE = 32

# Hot spots, in 1x pixels (double them for the @2x pictures).
PINCH_HOTSPOT = (6, 8)
RING_HOTSPOT = (7, 7)

GLOVE = np.array([250, 250, 246])
OUTLINE = (28, 20, 16)


def curve(a, c, b, steps=8):
    """Points along the quadratic Bezier curve from a to b with control c."""
    pts = []
    for i in range(steps + 1):
        t = i / steps
        pts.append(((1 - t) ** 2 * a[0] + 2 * t * (1 - t) * c[0] + t * t * b[0],
                    (1 - t) ** 2 * a[1] + 2 * t * (1 - t) * c[1] + t * t * b[1]))
    return pts


def hand_parts(x, y, ox, oy, k=1.0):
    """Signed distance fields of the parts of the hand, scaled by k and
    shifted by (ox, oy)."""
    def P(px, py):
        return (k * px + ox, k * py + oy)

    parts = {
        "palm": d.sdf_segment(x, y, *P(17.5, 17.5), *P(22.0, 21.5), 6.2 * k),
        "cuff": d.sdf_segment(x, y, *P(24.4, 24.8), *P(25.9, 26.1), 4.5 * k),
        "index": d.sdf_polyline(x, y, curve(P(16.0, 13.0), P(10.4, 6.2), P(7.3, 6.5)), 2.4 * k, 1.9 * k),
        "thumb": d.sdf_polyline(x, y, curve(P(13.0, 22.5), P(6.4, 17.6), P(5.9, 9.7)), 2.6 * k, 2.0 * k),
        "middle": d.sdf_circle(x, y, *P(19.6, 11.6), 2.7 * k),
        "ring": d.sdf_circle(x, y, *P(23.2, 13.6), 2.6 * k),
        "little": d.sdf_circle(x, y, *P(25.6, 16.9), 2.4 * k),
    }
    return parts


def draw_hand(scale, ox=0.0, oy=0.0, k=1.0, base_rgb=None, base_a=None):
    x, y = d.grid(SIZE, SIZE, scale)
    parts = hand_parts(x, y, ox, oy, k)
    union = None
    for s in parts.values():
        union = s if union is None else np.minimum(union, s)
    if base_rgb is None:
        base_rgb = np.zeros(x.shape + (3,))
        base_a = np.zeros(x.shape)
    # Rounded body shading.
    height = np.sqrt(np.clip(-union, 0, 4.0)) * 1.4
    shade = d.lambert(height, scale, 1.0)
    rgb = GLOVE[None, None, :] * np.clip(0.35 + 0.65 * shade, 0.45, 1.1)[..., None]
    # The cuff is a little greyer, with a seam where it meets the hand.
    cuff = d.coverage(parts["cuff"], scale)
    rgb = d.paint(rgb, rgb * 0.86, cuff)
    # Inner contours: where one part's edge lies inside the hand.
    lines = np.zeros(x.shape)
    for name in ("index", "thumb", "middle", "ring", "little", "cuff"):
        s = parts[name]
        line = np.clip(1 - np.abs(s) * scale / (0.45 * scale + 0.35), 0, 1)
        others = None
        for other, so in parts.items():
            if other != name:
                others = so if others is None else np.minimum(others, so)
        # Only the bit of the edge that runs over another part.
        line *= d.smoothstep(0.3, -0.6, others)
        lines = np.maximum(lines, line)
    rgb = d.paint(rgb, (110, 100, 92), 0.85 * lines)
    body = d.coverage(union, scale)
    outline = d.coverage(union - 1.05, scale)
    hand_rgb = d.paint(np.broadcast_to(np.array(OUTLINE, float), rgb.shape).copy(), rgb, body)
    return d.over(base_rgb, base_a, hand_rgb, outline)


def draw_ring(scale, cx, cy):
    """A gold ring seen a little from above, with its outline."""
    x, y = d.grid(SIZE, SIZE, scale)
    rx, ry, band = 5.3, 4.6, 1.9
    outer = d.sdf_ellipse(x, y, cx, cy, rx, ry)
    inner = d.sdf_ellipse(x, y, cx, cy + 0.4, rx - band, ry - band)
    ring = np.maximum(outer, -inner)
    # Tube shading: height peaks in the middle of the band.
    height = np.sqrt(np.clip(-ring, 0, band / 2)) * 1.6
    shade = d.lambert(height, scale, 1.0)
    gold = np.array([232, 184, 58])[None, None, :] * np.clip(0.3 + 0.8 * shade, 0.3, 1.3)[..., None]
    gold += 110 * d.specular(height, scale, 1.0, power=10)[..., None]
    # A small stone on top of the ring.
    stone = d.sdf_circle(x, y, cx - 0.2, cy - ry + 0.6, 1.55)
    st_h = np.sqrt(np.clip(-stone, 0, 1.5)) * 1.8
    st_rgb = np.array([200, 30, 40])[None, None, :] * np.clip(0.4 + 0.7 * d.lambert(st_h, scale, 1.0), 0.3, 1.4)[..., None]
    st_rgb += 140 * d.specular(st_h, scale, 1.0, power=14)[..., None]
    gold = d.paint(gold, st_rgb, d.coverage(stone, scale))
    shape = np.minimum(ring, stone)
    body = d.coverage(shape, scale)
    outline = d.coverage(shape - 0.9, scale)
    rgb = d.paint(np.broadcast_to(np.array(OUTLINE, float), gold.shape).copy(), gold, body)
    return rgb, outline


def draw_pinch(scale):
    rgb, a = draw_hand(scale)
    return d.to_image(rgb, a)


def draw_ring_hand(scale):
    ring_rgb, ring_a = draw_ring(scale, RING_HOTSPOT[0], RING_HOTSPOT[1])
    # A slightly smaller hand sits lower right so that its fingertips close
    # on the ring's lower right side.
    k = 0.88
    tips = (9.6, 11.4)
    rgb, a = draw_hand(scale, tips[0] - k * PINCH_HOTSPOT[0], tips[1] - k * PINCH_HOTSPOT[1], k,
                       ring_rgb, ring_a)
    return d.to_image(rgb, a)


def generate(images_dir):
    return {
        "cursor_pinza": d.save_pair(draw_pinch, "cursor_pinza", images_dir),
        "cursor_anillo": d.save_pair(draw_ring_hand, "cursor_anillo", images_dir),
    }
