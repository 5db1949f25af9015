# SPDX-License-Identifier: GPL-3.0-or-later
# Runs inside GNU Backgammon (gnubg -t -q -r -p review_vs_gnubg.py), FILES="a.mat
# b.mat ...": imports each match file, analyses it with gnubg's own evaluator
# at 0 ply (no cube, no luck), and prints for every turn of every game
#   GNUBG <file> <game> <move> <dice> <plays> <loss> <contact> <best>
# <game> and <move> count from 1 as dorvane-review does; <plays> is how many
# plays gnubg lists for the roll (1 for a forced move); <loss> the winning
# chance the move played lost against gnubg's best (a single game is a
# one-point match, where gnubg's equity is twice the winning chance less one),
# "-" when gnubg did not list the move played; <contact> 1 when the two sides'
# chips can still meet; <best> gnubg's best move in its notation, spaces as "_".
# Only a yardstick: nothing of it is kept or learned from.
import os
import gnubg

gnubg.command("set threads 1")
gnubg.command("set analysis chequerplay evaluation plies 0")
gnubg.command("set analysis cube off")
gnubg.command("set analysis luck off")


def contacto(board):
    # Each side's rearmost chip (24 its bar), in its own numbering from 0: they
    # can meet while the two together reach across the board.
    lejos = []
    for lado in board:
        k = max([i for i in range(25) if lado[i] > 0] or [-1])
        lejos.append(k)
    return 1 if lejos[0] >= 0 and lejos[1] >= 0 and lejos[0] + lejos[1] >= 23 else 0


def texto(move):
    return "_".join("%s/%s" % ("bar" if a == 25 else a, "off" if b <= 0 else b) for a, b in move) or "-"


for f in os.environ["FILES"].split():
    gnubg.command("import mat " + f)
    gnubg.command("analyse match")
    m = gnubg.match(1, 1, 0, 0)
    for g, juego in enumerate(m["games"], 1):
        k = 0
        for a in juego["game"]:
            if a.get("action") != "move":
                continue
            k += 1
            dice = "%d%d" % (max(a["dice"]), min(a["dice"]))
            an = a.get("analysis")
            c = contacto(gnubg.positionfromid(a["board"])) if "board" in a else 1
            if not an or len(an.get("moves", ())) <= 1:
                print("GNUBG %s %d %d %s 1 0 %d -" % (f, g, k, dice, c))
                continue
            moves = an["moves"]
            i = an.get("imove", -1)
            if i is None or i < 0 or i >= len(moves):
                print("GNUBG %s %d %d %s %d - %d %s" % (f, g, k, dice, len(moves), c, texto(moves[0]["move"])))
                continue
            loss = max(0.0, (moves[0]["score"] - moves[i]["score"]) / 2.0)
            print("GNUBG %s %d %d %s %d %.5f %d %s" % (f, g, k, dice, len(moves), loss, c, texto(moves[0]["move"])))
