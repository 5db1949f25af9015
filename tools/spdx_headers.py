#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Adds the SPDX licence line to every source file of Dorvane that lacks it.

    /usr/bin/python3 tools/spdx_headers.py          # add where missing
    /usr/bin/python3 tools/spdx_headers.py --check  # list the files that lack it, exit 1 if any

The files are those git tracks. Each kind gets the line as its own comment,
at the top or right after what must stay first (a "#!" line, an XML
declaration, an HTML doctype). A file that already carries an SPDX line in its
first lines is left as it is, so running the script again changes nothing.
Left out: the Qt Linguist files (lupdate rewrites them), the desktop entry and
the AppStream data (data under their own metadata licence), and binary assets.
"""

from __future__ import annotations

import argparse
import os
import subprocess
import sys

LICENSE = "GPL-3.0-or-later"
TAG = "SPDX-License-Identifier:"
LINE = TAG + " " + LICENSE

# How each kind of file writes a one-line comment.
BY_SUFFIX = {
    ".cpp": "// {}", ".h": "// {}",
    ".py": "# {}", ".sh": "# {}", ".cmake": "# {}",
    ".html": "<!-- {} -->", ".qhp": "<!-- {} -->", ".qhcp": "<!-- {} -->",
    ".css": "/* {} */",
    ".6": '.\\" {}',
}
BY_NAME = {"CMakeLists.txt": "# {}"}


def comment_for(path: str, first_line: str) -> str | None:
    name = os.path.basename(path)
    if name in BY_NAME:
        return BY_NAME[name]
    suffix = os.path.splitext(name)[1]
    if suffix in BY_SUFFIX:
        return BY_SUFFIX[suffix]
    if not suffix and first_line.startswith("#!"):  # scripts without a suffix
        return "# {}"
    return None


def with_header(text: str, comment: str) -> str:
    lines = text.splitlines(keepends=True)
    head = lines[:8]
    if any(TAG in line for line in head):
        return text
    at = 0
    if lines and (lines[0].startswith("#!") or lines[0].startswith("<?xml")
                  or lines[0].lower().startswith("<!doctype")):
        at = 1
    newline = "\r\n" if lines and lines[0].endswith("\r\n") else "\n"
    lines.insert(at, comment.format(LINE) + newline)
    return "".join(lines)


def tracked_files(root: str) -> list[str]:
    out = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True, capture_output=True).stdout
    return [p for p in out.decode().split("\0") if p]


def main(argv=None) -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="only list the files that lack the line")
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = ap.parse_args(argv)
    lacking = []
    for rel in tracked_files(args.root):
        path = os.path.join(args.root, rel)
        if not os.path.isfile(path) or os.path.islink(path):
            continue
        try:
            with open(path, encoding="utf-8", newline="") as f:
                text = f.read()
        except UnicodeDecodeError:
            continue  # binary
        comment = comment_for(rel, text.split("\n", 1)[0])
        if comment is None:
            continue
        new = with_header(text, comment)
        if new == text:
            continue
        lacking.append(rel)
        if not args.check:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(new)
    for rel in lacking:
        print(("lacks the SPDX line: " if args.check else "added the SPDX line: ") + rel)
    return 1 if (args.check and lacking) else 0


if __name__ == "__main__":
    sys.exit(main())
