# SPDX-License-Identifier: GPL-3.0-or-later
"""The scalable desktop icon, assets/icons/hicolor/scalable/apps/org.dorvane.Dorvane.svg.

The same picture as the bitmap icons of ui_pictures.draw_icon at their finest
level of detail: a wooden case seen from above, two halves of six points each,
three and two white chips on the left, three and two red chips on the right.
Geometry is in the same 32-unit square; the wood is two gradients instead of
the bitmaps' grain, which would not scale.
"""

from __future__ import annotations

import os

CASE = (1.0, 4.0, 31.0, 28.0)
RIM = 2.2
GAP = 0.7
DARK_POINT = "#b05824"
LIGHT_POINT = "#e6cea0"
CHIP_R = 2.05
CHIP_STEP = 4.15


def _chips():
    white = ([(5.8, 25.0 - 2.05 - k * CHIP_STEP) for k in range(3)]
             + [(14.2, 25.0 - 2.05 - k * CHIP_STEP) for k in range(2)])
    red = ([(26.2, 7.0 + 2.05 + k * CHIP_STEP) for k in range(3)]
           + [(17.8, 7.0 + 2.05 + k * CHIP_STEP) for k in range(2)])
    return white, red


def points(hx0, hy0, hx1, hy1, count):
    """The icon's points on one board half: (triangle, dark) for each, top row and
    bottom row alternating their colours. The bitmap icons draw the same ones."""
    wdt = (hx1 - hx0) / count
    depth = (hy1 - hy0) * 0.42
    for k in range(count):
        left = hx0 + k * wdt
        for top in (True, False):
            dark = (k % 2 == 0) == top
            if top:
                tri = [(left + 0.1, hy0), (left + wdt - 0.1, hy0), (left + wdt / 2, hy0 + depth)]
            else:
                tri = [(left + wdt / 2, hy1 - depth), (left + wdt - 0.1, hy1), (left + 0.1, hy1)]
            yield tri, dark


def _num(v):
    return ("%.3f" % v).rstrip("0").rstrip(".")


def make_svg():
    x0, y0, x1, y1 = CASE
    mid = (x0 + x1) / 2
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!-- Drawn by tools/icon_svg.py; regenerate it rather than editing by hand. -->',
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">',
        '  <defs>',
        '    <linearGradient id="case" x1="0" y1="0" x2="0" y2="1">',
        '      <stop offset="0" stop-color="#8c4228"/><stop offset="0.45" stop-color="#682a1a"/>',
        '      <stop offset="1" stop-color="#3a140c"/>',
        '    </linearGradient>',
        '    <linearGradient id="panel" x1="0" y1="0" x2="1" y2="0">',
        '      <stop offset="0" stop-color="#3c150d"/><stop offset="0.5" stop-color="#582214"/>',
        '      <stop offset="1" stop-color="#3c150d"/>',
        '    </linearGradient>',
        '    <radialGradient id="white" cx="0.38" cy="0.35" r="0.7">',
        '      <stop offset="0" stop-color="#fffcf2"/><stop offset="0.6" stop-color="#f2ecdc"/>',
        '      <stop offset="1" stop-color="#b4a88c"/>',
        '    </radialGradient>',
        '    <radialGradient id="red" cx="0.38" cy="0.35" r="0.7">',
        '      <stop offset="0" stop-color="#f0524e"/><stop offset="0.6" stop-color="#c41c1e"/>',
        '      <stop offset="1" stop-color="#6e0c0c"/>',
        '    </radialGradient>',
        '  </defs>',
        '  <rect x="%s" y="%s" width="%s" height="%s" rx="2.2" fill="#140604" opacity="0.35"/>'
        % (_num(x0 + 0.4), _num(y0 + 0.6), _num(x1 - x0), _num(y1 - y0)),
        '  <rect x="%s" y="%s" width="%s" height="%s" rx="2.2" fill="url(#case)"/>'
        % (_num(x0), _num(y0), _num(x1 - x0), _num(y1 - y0)),
    ]
    halves = [(x0 + RIM, y0 + RIM, mid - GAP, y1 - RIM), (mid + GAP, y0 + RIM, x1 - RIM, y1 - RIM)]
    for hx0, hy0, hx1, hy1 in halves:
        out.append('  <rect x="%s" y="%s" width="%s" height="%s" rx="0.4" fill="url(#panel)"/>'
                   % (_num(hx0), _num(hy0), _num(hx1 - hx0), _num(hy1 - hy0)))
        for tri, dark in points(hx0, hy0, hx1, hy1, 6):
            pts = " ".join("%s,%s" % (_num(px), _num(py)) for px, py in tri)
            out.append('  <polygon points="%s" fill="%s"/>' % (pts, DARK_POINT if dark else LIGHT_POINT))
    white, red = _chips()
    for chips, fill, edge in ((white, "url(#white)", "#6e6046"), (red, "url(#red)", "#480808")):
        for cx, cy in chips:
            out.append('  <circle cx="%s" cy="%s" r="%s" fill="#140604" opacity="0.5"/>'
                       % (_num(cx + 0.45), _num(cy + 0.55), _num(CHIP_R)))
            out.append('  <circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="0.3"/>'
                       % (_num(cx), _num(cy), _num(CHIP_R - 0.15), fill, edge))
            out.append('  <circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="0.2" opacity="0.6"/>'
                       % (_num(cx), _num(cy), _num(CHIP_R * 0.62), edge))
    out.append('</svg>')
    return "\n".join(out) + "\n"


def generate(icons_dir):
    path = os.path.join(icons_dir, "scalable", "apps", "org.dorvane.Dorvane.svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(make_svg())
    return path
