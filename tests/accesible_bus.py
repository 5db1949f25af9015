#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the board of the running game through the accessibility bus, as a
screen reader does, and checks what it says against the starting position.
Prints one line per problem; exits 0 when the board reads right."""

import sys
import time

import pyatspi


def find_board(obj, depth=0):
    if obj is None or depth > 12:
        return None
    try:
        if obj.name == "Board" and obj.childCount == 31:
            return obj
        for i in range(obj.childCount):
            found = find_board(obj.getChildAtIndex(i), depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def focused(board):
    for i in range(board.childCount):
        c = board.getChildAtIndex(i)
        if c.getState().contains(pyatspi.STATE_FOCUSED):
            return c.name
    return None


def main():
    board = None
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            board = find_board(app)
            if board is not None:
                break
        if board is not None:
            break
        time.sleep(0.2)
    if board is None:
        print("PROBLEM: no accessible board with 31 children on the bus")
        return 1
    if len(sys.argv) > 1 and sys.argv[1] == "focus":
        # The place the keys are on, as the focused child.
        name = None
        for _ in range(50):
            name = focused(board)
            if name is not None and (len(sys.argv) < 3 or name == sys.argv[2]):
                break
            time.sleep(0.1)
        print("focused:", name)
        if len(sys.argv) > 2 and name != sys.argv[2]:
            print("PROBLEM: the focused child reads %r, expected %r" % (name, sys.argv[2]))
            return 1
        return 0 if name is not None else 1
    names = [board.getChildAtIndex(i).name for i in range(board.childCount)]
    for n in names:
        print("read:", n)
    problems = []
    # The start: white's 2, 5, 3, 5 on its 24, 13, 8, 6; brown's on white's 1, 12, 17, 19.
    start = {24: "2 white", 13: "5 white", 8: "3 white", 6: "5 white",
             1: "2 brown", 12: "5 brown", 17: "3 brown", 19: "5 brown"}
    for k in range(24):
        point = k + 1
        want = "Point %d: %s" % (point, start.get(point, "empty"))
        if names[k] != want:
            problems.append("child %d reads %r, expected %r" % (k, names[k], want))
    for k, want in ((24, "Bar: 0 white"), (25, "Bar: 0 brown"), (26, "Borne off: 0 white"),
                    (27, "Borne off: 0 brown")):
        if names[k] != want:
            problems.append("child %d reads %r, expected %r" % (k, names[k], want))
    for k in (28, 29):
        if not names[k].startswith("Die: ") or not names[k][5:6].isdigit():
            problems.append("die %d reads %r" % (k - 28, names[k]))
    if " to play: " not in names[30]:
        problems.append("the announcement reads %r, expected the side to move and its dice" % names[30])
    role = board.getChildAtIndex(0).getRoleName()
    if role != "list item":
        problems.append("a point's role is %r" % role)
    for p in problems:
        print("PROBLEM:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
