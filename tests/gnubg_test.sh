#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# GNU Backgammon, the reference reader of the match format, against our files:
# every game a short dorvane-match run records under the standard rule imports
# into gnubg with no invalid move and as many turns as the file holds; games
# gnubg plays itself and exports open in Dorvane's reader at the same final
# position.
#   gnubg_test.sh DORVANE_MATCH MAT_CHECK
set -u
MATCH=$1
CHECK=$2
GNUBG=${GNUBG:-/usr/games/gnubg}
HERE=$(cd "$(dirname "$0")" && pwd)
if [ ! -x "$GNUBG" ]; then
    echo "SKIP: $GNUBG is not installed (Debian package gnubg; scripts/install-deps installs it)"
    exit 77
fi
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export HOME=$T/home
mkdir -p "$HOME" "$T/gnubg"
fail() { echo "FAIL: $*"; exit 1; }

# ---- Our games into gnubg -------------------------------------------------------
for players in expert,pubeval advanced,beginner pubeval,advanced beginner,expert; do
    "$MATCH" --games 5 --seed 21 --players "$players" --standard --record "$T/rec/$players" >/dev/null ||
        fail "dorvane-match --players $players"
done
files=$(ls "$T"/rec/*/*.mat)
[ "$(echo "$files" | wc -l)" -eq 20 ] || fail "expected 20 recorded games"
# One more with the random stream's positions, as the game itself saves them.
first=$(echo "$files" | head -1)
turns=$("$CHECK" "$first" | sed 's/.* turns=\([0-9]*\) .*/\1/')
mkdir -p "$T/rec/stream"
{ head -2 "$first"; echo "; [Dorvane Stream 1 \"$(seq -s ' ' 1000 $((999 + turns)))\"]"; tail -n +3 "$first"; } \
    > "$T/rec/stream/game-00000.mat"
files="$files $T/rec/stream/game-00000.mat"
# And an unfinished game as the game keeps it for Resume Last Game: its own
# lines first, the match text cut after the sixth turn number.
mkdir -p "$T/rec/kept"
{ echo '; [Dorvane Saved Game "1"]'; echo '; [Dorvane Level "2"]'; echo '; [Dorvane Dice "52 31"]';
  awk '/^ *7\)/{exit} {print}' "$first"; } > "$T/rec/kept/partida.mat"
files="$files $T/rec/kept/partida.mat"
"$CHECK" $files > "$T/ours.txt" || fail "Dorvane's reader refuses its own files: $(grep error "$T/ours.txt")"
MODE=import FILES="$files" "$GNUBG" -t -q -r -p "$HERE/gnubg_check.py" > "$T/import.txt" 2>&1
if grep -i "invalid move" "$T/import.txt"; then fail "gnubg found an invalid move"; fi
for f in $files; do
    ours=$(grep "^$f " "$T/ours.txt" | sed 's/.* turns=\([0-9,]*\) .*/\1/')
    theirs=$(grep "^MOVES $f " "$T/import.txt" | awk '{print $3}')
    [ -n "$theirs" ] || fail "gnubg did not import $f"
    [ "$ours" = "$theirs" ] || fail "$f: $ours turns in the file, gnubg read $theirs"
done
echo "gnubg imported $(echo $files | wc -w) games, every turn"

# ---- gnubg's games into Dorvane ------------------------------------------------------
MODE=play OUT="$T/gnubg" GAMES=4 "$GNUBG" -t -q -r -p "$HERE/gnubg_check.py" > "$T/play.txt" 2>&1
played=$(grep -c "^FINAL " "$T/play.txt")
[ "$played" -eq 4 ] || fail "gnubg played $played games: $(tail -5 "$T/play.txt")"
while read -r _ f position; do
    line=$("$CHECK" "$f") || fail "Dorvane's reader refuses gnubg's $f: $line"
    final=${line##* final=}
    a=${position%|*} b=${position#*|} x=${final%|*} y=${final#*|}
    if ! { [ "$a|$b" = "$x|$y" ] || [ "$a|$b" = "$y|$x" ]; }; then
        fail "$f: gnubg ended at $position, Dorvane at $final"
    fi
done < <(grep "^FINAL " "$T/play.txt")
echo "Dorvane read $played games gnubg played, each to the same final position"
