#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Regenerates Dorvane's pictures, icons, sounds and animation into assets/,
then checks them and draws the contact sheet tools/preview.png.

    /usr/bin/python3 tools/make_assets.py            # everything
    /usr/bin/python3 tools/make_assets.py sounds     # only some parts

Parts: pictures, hands, ui, sounds, animation, check, preview.
Everything is drawn or synthesised here with fixed seeds, so a rerun gives the
same files.
"""

from __future__ import annotations

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import animation  # noqa: E402
import board_pictures  # noqa: E402
import check_assets  # noqa: E402
import hand_pictures  # noqa: E402
import icon_svg  # noqa: E402
import preview  # noqa: E402
import sounds  # noqa: E402
import ui_pictures  # noqa: E402

ROOT = os.path.dirname(HERE)
ASSETS = os.path.join(ROOT, "assets")
IMAGES = os.path.join(ASSETS, "images")
ICONS = os.path.join(ASSETS, "icons", "hicolor")
SONIDOS = os.path.join(ASSETS, "Sonidos")
AVI = os.path.join(ASSETS, "Dorvane.avi")

PARTS = {
    "pictures": lambda: board_pictures.generate(IMAGES),
    "hands": lambda: hand_pictures.generate(IMAGES),
    "ui": lambda: (ui_pictures.generate(IMAGES, ICONS), icon_svg.generate(ICONS)),
    "sounds": lambda: sounds.generate(SONIDOS),
    "animation": lambda: animation.generate(AVI),
    "check": lambda: check_assets.main(ASSETS),
    "preview": lambda: preview.make_preview(IMAGES, os.path.join(HERE, "preview.png"), ICONS),
}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("parts", nargs="*", metavar="part", help="parts to make (default: all)")
    args = ap.parse_args(argv)
    parts = args.parts or list(PARTS)
    unknown = [p for p in parts if p not in PARTS]
    if unknown:
        ap.error("unknown part(s) %s; choose from %s" % (", ".join(unknown), ", ".join(PARTS)))
    for name in parts:
        started = time.time()
        result = PARTS[name]()
        print("%-10s done in %.1f s" % (name, time.time() - started))
        if name == "check" and result:
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
