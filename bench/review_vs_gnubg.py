# SPDX-License-Identifier: GPL-3.0-or-later
# Runs inside GNU Backgammon (gnubg -t -q -r -p review_vs_gnubg.py), FILES="a.mat
# b.mat ...": imports each match file, analyses it with gnubg's own evaluator
# at 0 ply (no cube, no luck), and prints for every turn of every game
#   GNUBG <file> <game> <move> <dice> <plays> <loss> <contact> <best> <before> <after> <gap>
# <game> and <move> count from 1 as dorvane-review does; <plays> is how many
# plays gnubg lists for the roll (1 for a forced move); <loss> the winning
# chance the move played lost against gnubg's best (a single game is a
# one-point match, where gnubg's equity is twice the winning chance less one),
# "-" when gnubg did not list the move played; <contact> 1 when the two sides'
# chips can still meet; <best> gnubg's best move in its notation, spaces as "_";
# <before> the position the move was played from (the mover's chips on its
# points 1..24 and bar, "|", the other side's, each in its own numbering) and
# <after> the same after gnubg's best move; <gap> how much winning chance
# gnubg's second best gives up against its best (0 where they tie, as in a
# race already decided).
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


def posicion(board):
    return ",".join(str(x) for x in board[1]) + "|" + ",".join(str(x) for x in board[0])


def despues(board, move):
    # The mover's steps (its own point numbers, 25 the bar, 0 or less off); a
    # lone chip of the other side where one lands goes to its bar.
    propio, otro = list(board[1]), list(board[0])
    for a, b in move:
        propio[a - 1] -= 1
        if b > 0:
            propio[b - 1] += 1
            if otro[24 - b] == 1:
                otro[24 - b] = 0
                otro[24] += 1
    return posicion((otro, propio))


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
            board = gnubg.positionfromid(a["board"])
            c = contacto(board)
            antes = posicion(board)
            if not an or len(an.get("moves", ())) <= 1:
                print("GNUBG %s %d %d %s 1 0 %d - %s %s 0" % (f, g, k, dice, c, antes, antes))
                continue
            moves = an["moves"]
            mejor = moves[0]["move"]
            i = an.get("imove", -1)
            if i is None or i < 0 or i >= len(moves):
                loss = "-"
            else:
                loss = "%.5f" % max(0.0, (moves[0]["score"] - moves[i]["score"]) / 2.0)
            hueco = (moves[0]["score"] - moves[1]["score"]) / 2.0
            print("GNUBG %s %d %d %s %d %s %d %s %s %s %.5f"
                  % (f, g, k, dice, len(moves), loss, c, texto(mejor), antes, despues(board, mejor), hueco))
