#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The review against the field's reference: games dorvane-match records under
# the standard rule between Beginner, Advanced, pubeval and the Expert (every
# pairing, GAMES games each), reviewed by dorvane-review and analysed by GNU
# Backgammon at 0 ply; review_compare.py prints the players' mean losses by both
# judges, the rank correlation of the per-move losses and how often the two
# agree on which moves are errors. gnubg is only a yardstick: nothing of its
# output is kept or learned from.
#   review_vs_gnubg.sh BIN_DIR [GAMES] [OUT_DIR]
# BIN_DIR holds dorvane-match and dorvane-review (build/bin). The recorded
# games and both judges' lines stay in OUT_DIR (a temporary folder if none).
set -eu
BIN=$1
GAMES=${2:-50}
OUT=${3:-$(mktemp -d)}
mkdir -p "$OUT"
GNUBG=${GNUBG:-/usr/games/gnubg}
HERE=$(cd "$(dirname "$0")" && pwd)
[ -x "$GNUBG" ] || { echo "$GNUBG is not installed (Debian package gnubg)"; exit 77; }
seed=40
for players in beginner,expert advanced,expert pubeval,expert expert,expert beginner,advanced beginner,pubeval \
               advanced,pubeval; do
    seed=$((seed + 1))
    "$BIN/dorvane-match" --games "$GAMES" --seed $seed --players $players --threads 4 --standard \
        --record "$OUT/rec/$players" > "$OUT/match-$players.txt"
done
files=$(ls "$OUT"/rec/*/*.mat)
start=$(date +%s.%N)
"$BIN/dorvane-review" $files > "$OUT/review.txt"
end=$(date +%s.%N)
"$BIN/dorvane-review" --by-player $files > "$OUT/review-by-player.txt"
# gnubg in parallel, a share of the files each, with a scratch home of its own.
echo "$files" | split -n r/6 - "$OUT/part-"
for p in "$OUT"/part-??; do
    mkdir -p "$p.home"
    HOME=$p.home FILES="$(cat "$p")" "$GNUBG" -t -q -r -p "$HERE/review_vs_gnubg.py" > "$p.gnubg" 2>&1 &
done
wait
for p in "$OUT"/part-??; do
    want=$(wc -w < "$p")
    got=$(grep '^GNUBG ' "$p.gnubg" | awk '{ print $2 }' | sort -u | wc -l)
    [ "$want" -eq "$got" ] || { echo "gnubg analysed $got of the $want files of $p: $(tail -3 "$p.gnubg")"; exit 1; }
done
cat "$OUT"/part-??.gnubg | grep '^GNUBG ' > "$OUT/gnubg.txt"
moves=$(grep -c '^game=' "$OUT/review.txt")
echo "games: $(echo "$files" | wc -l), turns reviewed: $moves in $(echo "$end - $start" | bc) s"
tail -1 "$OUT/review.txt"
python3 "$HERE/review_compare.py" "$OUT/review.txt" "$OUT/gnubg.txt"
echo "files in $OUT"
