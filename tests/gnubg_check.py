# SPDX-License-Identifier: GPL-3.0-or-later
# Runs inside GNU Backgammon (gnubg -t -q -r -p gnubg_check.py), in one of two modes:
#   MODE=import FILES="a.mat b.mat ...": imports each file and prints
#       MOVES <file> <turns of game 1>,<turns of game 2>,...
#   MODE=play OUT=<dir> GAMES=<n>: gnubg plays n cubeless games against itself,
#       each exported as <dir>/gnubg-<k>.mat, and prints
#       FINAL <file> <one side's chips>|<the other side's chips>
#   (points 1..24 in that side's own numbering, then the bar).
import os
import gnubg

gnubg.command("set threads 1")
mode = os.environ["MODE"]

if mode == "import":
    for f in os.environ["FILES"].split():
        gnubg.command("import mat " + f)
        m = gnubg.match(0, 0, 0, 0)
        turns = [sum(1 for a in g['game'] if a['action'] == 'move') for g in m['games']]
        print("MOVES %s %s" % (f, ",".join(str(t) for t in turns)))
else:
    for p in (0, 1):
        gnubg.command("set player %d gnubg" % p)
        gnubg.command("set player %d chequerplay evaluation plies 0" % p)
    gnubg.command("set cube use off")
    gnubg.command("set automatic game off")
    for k in range(int(os.environ["GAMES"])):
        gnubg.command("set seed %d" % (100 + k))
        gnubg.command("new session")
        f = "%s/gnubg-%d.mat" % (os.environ["OUT"], k)
        gnubg.command("export match mat " + f)
        b = gnubg.board()
        print("FINAL %s %s|%s" % (f, ",".join(str(x) for x in b[0]), ",".join(str(x) for x in b[1])))
