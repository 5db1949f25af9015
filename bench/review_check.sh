#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# dorvane-review on games dorvane-match records under the standard rule: a line
# for every turn of every game, closing lines that sum those lines, the Expert's
# own moves losing nothing and the Beginner's losing, and a spoiled file named
# with its line while the others are still reviewed.
#   review_check.sh DORVANE_MATCH DORVANE_REVIEW
set -u
MATCH=$1
REVIEW=$2
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$MATCH" --games 3 --seed 31 --players beginner,expert --standard --record "$T/be" >/dev/null || fail "dorvane-match beginner,expert"
"$MATCH" --games 2 --seed 32 --players pubeval,advanced --standard --record "$T/pa" >/dev/null || fail "dorvane-match pubeval,advanced"
files=$(ls "$T"/be/*.mat "$T"/pa/*.mat)
[ "$(echo "$files" | wc -l)" -eq 5 ] || fail "expected 5 recorded games"

"$REVIEW" $files > "$T/out.txt" 2> "$T/err.txt" || fail "dorvane-review failed: $(cat "$T/err.txt")"
[ -s "$T/err.txt" ] && fail "dorvane-review complained: $(cat "$T/err.txt")"
# One line per recorded turn: each numbered line of a match file holds one or two.
for f in $files; do
    theirs=$(awk -v f="$f" '$1 == "#" { on = ($2 == f) } on && /^game=/' "$T/out.txt" | wc -l)
    ours=$(grep -E '^ *[0-9]+\)' "$f" | grep -oE '[1-6][1-6]:' | wc -l)
    [ "$theirs" = "$ours" ] || fail "$f: $ours turns in the file, $theirs lines reviewed"
done
bad=$(grep -E '^game=' "$T/out.txt" | grep -vcE '^game=[0-9]+ move=[0-9]+ side=(white|brown) player="(beginner|expert|pubeval|advanced)" dice=[1-6]{2} played="[^"]*" best="[^"]*" loss=[0-9]\.[0-9]{4} mark=(forced|good|doubtful|error|blunder)$')
[ "$bad" -eq 0 ] || fail "$bad move lines out of format"
# Each closing line is the sum of the lines above it.
awk '
    $1 == "#" { moves = err = blun = 0; n[0] = n[1] = s[0] = s[1] = 0; next }
    /^game=/ {
        split($0, f, " "); side = f[3] ~ /white/ ? 0 : 1
        loss = $0; sub(/.* loss=/, "", loss); sub(/ .*/, "", loss)
        mark = $0; sub(/.* mark=/, "", mark)
        if (mark == "forced") { if (loss + 0 != 0) bad = bad "forced move with a loss; "; next }
        moves++; n[side]++; s[side] += loss
        if (mark == "error") err++
        if (mark == "blunder") blun++
        if ((mark == "blunder") != (loss >= 0.08) || (mark == "error") != (loss >= 0.04 && loss < 0.08)) bad = bad "mark " mark " for " loss "; "
        next
    }
    /^moves=/ {
        want = sprintf("moves=%d errors=%d blunders=%d white_loss=%.4f brown_loss=%.4f", moves, err, blun,
                       n[0] ? s[0] / n[0] : 0, n[1] ? s[1] / n[1] : 0)
        # The means from rounded losses may differ from the exact ones in the last digit.
        split($0, g, /[= ]/); split(want, h, /[= ]/)
        if (g[2] != h[2] || g[4] != h[4] || g[6] != h[6] || (g[8] - h[8])^2 > 1e-8 || (g[10] - h[10])^2 > 1e-8)
            bad = bad "closing line " $0 " against " want "; "
        files++
    }
    END { if (bad != "") { print bad; exit 1 } ; if (files != 5) { print "closing lines: " files; exit 1 } }
' <(head -n -2 "$T/out.txt") || fail "closing lines do not add up"
tail -1 "$T/out.txt" | grep -qE '^moves=[0-9]+ errors=[0-9]+ blunders=[0-9]+ white_loss=[0-9.]+ brown_loss=[0-9.]+$' ||
    fail "no closing line over all files"
[ "$(tail -2 "$T/out.txt" | head -1)" = "# all 5 files" ] || fail "the total's heading"
sums=$(grep '^moves=' "$T/out.txt" | head -n -1 | tr '=' ' ' |
       awk '{ m += $2; e += $4; b += $6 } END { printf "moves=%d errors=%d blunders=%d", m, e, b }')
tail -1 "$T/out.txt" | grep -q "^$sums " || fail "the total $(tail -1 "$T/out.txt") is not the files' $sums"

# By player: the Expert's moves lose next to nothing (the judge's own choice,
# but for the close calls, where the Expert looks a roll further than the
# judge and may lose under 0.02), the Beginner's do.
"$REVIEW" --by-player "$T"/be/*.mat > "$T/by.txt" || fail "dorvane-review --by-player"
grep -q "^# .* a=beginner b=expert$" "$T/by.txt" || fail "the players' names: $(grep '^#' "$T/by.txt" | head -1)"
last=$(tail -1 "$T/by.txt")
echo "$last" | grep -qE '^a_loss=0\.[0-9]{4} b_loss=0\.[0-9]{4}$' || fail "by player: $last"
a=${last#a_loss=}; a=${a%% *}
b=${last#*b_loss=}
awk -v a="$a" 'BEGIN { exit !(a > 0.005) }' || fail "the Beginner lost only $a a move"
awk -v b="$b" 'BEGIN { exit !(b < 0.0005) }' || fail "the Expert lost $b a move"

# A spoiled file among sound ones: named with its line, the others reviewed, status 1.
sed '10s/.*/  2) 61: 24\/10/' "$(echo "$files" | head -1)" > "$T/spoiled.mat"
printf 'not a match file\n' > "$T/text.mat"
"$REVIEW" "$T/spoiled.mat" "$(echo "$files" | tail -1)" "$T/missing.mat" "$T/text.mat" > "$T/out2.txt" 2> "$T/err2.txt"
status=$?
[ $status -eq 1 ] || fail "exit status $status for bad files"
grep -q "spoiled.mat: line 10: a move" "$T/err2.txt" || fail "the spoiled file's line is not named: $(cat "$T/err2.txt")"
grep -q "missing.mat: the file: " "$T/err2.txt" || fail "the missing file: $(cat "$T/err2.txt")"
grep -q "text.mat: line 1: " "$T/err2.txt" || fail "the text file: $(cat "$T/err2.txt")"
[ "$(grep -c '^moves=' "$T/out2.txt")" -eq 2 ] || fail "the sound file was not reviewed: $(cat "$T/out2.txt")"
[ "$(tail -2 "$T/out2.txt" | head -1)" = "# all 1 files" ] || fail "the total over the file read"
echo "reviewed $(grep -c '^game=' "$T/out.txt") moves of 5 games"
