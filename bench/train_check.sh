#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The trainer is deterministic from its seed and thread count, and a run that
# stops and resumes ends with the same weights as one that never stopped.
set -euo pipefail
trainer="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
args=(--seed 11 --threads 2 --hidden 8 --round 5 --check 0)
# The trainer must refuse these arguments; the message says what it took up.
refused() {
    local why="$1"
    shift
    if "$trainer" "$@" 2>/dev/null; then
        echo "$why" >&2
        exit 1
    fi
}
# The two files must differ; the message says what learnt alike.
differ() {
    if cmp -s "$1" "$2"; then
        echo "$3" >&2
        exit 1
    fi
}
"$trainer" --out "$dir/whole.dvnn" --games 30 "${args[@]}" >/dev/null
"$trainer" --out "$dir/again.dvnn" --games 30 "${args[@]}" >/dev/null
"$trainer" --out "$dir/resumed.dvnn" --games 10 "${args[@]}" >/dev/null
"$trainer" --out "$dir/resumed.dvnn" --games 30 "${args[@]}" | grep -q "resuming at round 1"
cmp "$dir/whole.dvnn" "$dir/again.dvnn"
cmp "$dir/whole.dvnn" "$dir/resumed.dvnn"
# Stopped after the state was written and before its weights took their
# place: the resumed run takes them from beside the old ones.
"$trainer" --out "$dir/cut.dvnn" --games 10 "${args[@]}" >/dev/null
cp "$dir/cut.dvnn" "$dir/round1.dvnn"
"$trainer" --out "$dir/cut.dvnn" --games 20 "${args[@]}" >/dev/null
mv "$dir/cut.dvnn" "$dir/cut.dvnn.next"
cp "$dir/round1.dvnn" "$dir/cut.dvnn"
"$trainer" --out "$dir/cut.dvnn" --games 30 "${args[@]}" | grep -q "resuming at round 2"
cmp "$dir/whole.dvnn" "$dir/cut.dvnn"
# Weights that are not the ones the state names are refused.
cp "$dir/round1.dvnn" "$dir/cut.dvnn"
if "$trainer" --out "$dir/cut.dvnn" --games 40 "${args[@]}" 2>"$dir/err"; then
    echo "weights of another round were resumed" >&2
    exit 1
fi
grep -q "is not the network" "$dir/err"
# Other settings than the checkpoint's are refused, not mixed in.
refused "a checkpoint of another run was resumed" --out "$dir/resumed.dvnn" --games 40 --seed 12 --threads 2 --hidden 8 --round 5 --check 0
# Learning the look one roll further: the same holds, and a TD checkpoint is
# not taken up by it (nor the other way round).
# Few games: every turn of them looks one roll further.
look=(--seed 11 --threads 2 --hidden 8 --round 1 --check 0 --target look)
"$trainer" --out "$dir/look.dvnn" --games 4 "${look[@]}" >/dev/null
"$trainer" --out "$dir/look-resumed.dvnn" --games 2 "${look[@]}" >/dev/null
"$trainer" --out "$dir/look-resumed.dvnn" --games 4 "${look[@]}" | grep -q "resuming at round 1"
cmp "$dir/look.dvnn" "$dir/look-resumed.dvnn"
"$trainer" --out "$dir/td.dvnn" --games 4 "${look[@]:0:10}" >/dev/null
differ "$dir/look.dvnn" "$dir/td.dvnn" "--target look learnt as TD does"
refused "a TD checkpoint was resumed by --target look" --out "$dir/resumed.dvnn" --games 40 "${args[@]}" --target look
refused "a --target look checkpoint was resumed by TD" --out "$dir/look.dvnn" --games 8 --seed 11 --threads 2 --hidden 8 --round 1 --check 0
# Self-play by the Expert's look learns otherwise, and its checkpoint is its own.
"$trainer" --out "$dir/byexpert.dvnn" --games 4 "${look[@]:0:10}" --by expert >/dev/null
differ "$dir/byexpert.dvnn" "$dir/td.dvnn" "--by expert played as the network alone"
refused "a TD checkpoint was resumed by --by expert" --out "$dir/td.dvnn" --games 8 "${look[@]:0:10}" --by expert
# The standard rule learns otherwise, the free one is the default, and each
# rule's checkpoint is its own.
"$trainer" --out "$dir/free.dvnn" --games 30 "${args[@]}" --rule free >/dev/null
cmp "$dir/whole.dvnn" "$dir/free.dvnn"
"$trainer" --out "$dir/standard.dvnn" --games 30 "${args[@]}" --rule standard >/dev/null
differ "$dir/standard.dvnn" "$dir/whole.dvnn" "--rule standard played by the free rule"
refused "a free rule's checkpoint was resumed by --rule standard" --out "$dir/whole.dvnn" --games 40 "${args[@]}" --rule standard
refused "a standard rule's checkpoint was resumed by the free rule" --out "$dir/standard.dvnn" --games 40 "${args[@]}"
# Labels: the same whatever the threads, a stopped run goes on where it was,
# and another run's file is refused.
lab=(--init "$dir/whole.dvnn" --seed 3 --trials 4)
"$trainer" --label "$dir/a.lb" --positions 6 --threads 1 "${lab[@]}" >/dev/null
"$trainer" --label "$dir/b.lb" --positions 3 --threads 3 "${lab[@]}" >/dev/null
"$trainer" --label "$dir/b.lb" --positions 6 --threads 2 "${lab[@]}" | grep -q "resuming at position 3"
cmp "$dir/a.lb" "$dir/b.lb"
refused "labels of another seed were added" --label "$dir/a.lb" --positions 8 --init "$dir/whole.dvnn" --seed 4 --trials 4
# Labels by the look two rolls further (--trials 0): the same whatever the
# threads, and not the play-outs' labels.
two=(--init "$dir/whole.dvnn" --seed 3 --trials 0)
"$trainer" --label "$dir/two1.lb" --positions 6 --threads 1 "${two[@]}" >/dev/null
"$trainer" --label "$dir/two3.lb" --positions 6 --threads 3 "${two[@]}" >/dev/null
cmp "$dir/two1.lb" "$dir/two3.lb"
# The same positions (the header, which names the settings, left out).
tail -c +41 "$dir/two1.lb" >"$dir/two1.body"
tail -c +41 "$dir/a.lb" >"$dir/a.body"
differ "$dir/two1.body" "$dir/a.body" "--trials 0 labelled by play-outs"
refused "labels by play-outs were added to the look's" --label "$dir/two1.lb" --positions 8 "${lab[@]}"
# A roll further still (--trials 0 --by expert): the same whatever the
# threads, and not the look two rolls further's labels of the same positions.
"$trainer" --label "$dir/three1.lb" --positions 6 --threads 1 "${two[@]}" --by expert >/dev/null
"$trainer" --label "$dir/three3.lb" --positions 6 --threads 3 "${two[@]}" --by expert >/dev/null
cmp "$dir/three1.lb" "$dir/three3.lb"
tail -c +41 "$dir/three1.lb" >"$dir/three1.body"
differ "$dir/three1.body" "$dir/two1.body" "--trials 0 --by expert labelled as --trials 0"
# Learning from them brings the network nearer the labels it learns from.
"$trainer" --label "$dir/c.lb" --positions 60 --threads 2 "${lab[@]}" >/dev/null
"$trainer" --out "$dir/learnt.dvnn" --init "$dir/whole.dvnn" --learn "$dir/c.lb" --epochs 3 --alpha 0.5 \
    --seed 5 >"$dir/learn.log"
awk '{for (i = 1; i <= NF; ++i) if ($i ~ /^mse=/) d = substr($i, 5)}
     /epoch=0 /{first = d} /epoch=3 /{last = d}
     END {if (!(last < first)) {print "learning did not bring it nearer: " first " -> " last > "/dev/stderr"; exit 1}}' \
    "$dir/learn.log"
# Two files joined by a comma are learnt from together; a missing one is refused.
"$trainer" --out "$dir/both.dvnn" --init "$dir/whole.dvnn" --learn "$dir/c.lb,$dir/two1.lb" --epochs 1 --alpha 0.5 \
    --seed 5 >"$dir/both.log"
grep -q '^labels=66 ' "$dir/both.log" || { echo "two label files were not learnt from together" >&2; exit 1; }
refused "a missing labels file was learnt from" --out "$dir/both2.dvnn" --init "$dir/whole.dvnn" \
    --learn "$dir/c.lb,$dir/none.lb" --epochs 1
# A bear-off that the table answers is not learnt from: c.lb's header and one
# label of white's two chips on its 1-point against brown's two on its own.
{ head -c 40 "$dir/c.lb"
  printf '\376'; printf '\000%.0s' {1..22}; printf '\002\000\000\015\015\001\000\000\000\077'; } >"$dir/bearoff.lb"
"$trainer" --out "$dir/bearoff.dvnn" --init "$dir/whole.dvnn" --learn "$dir/c.lb,$dir/bearoff.lb" --epochs 1 \
    --alpha 0.5 --seed 5 >"$dir/bearoff.log"
learnt() { sed -n '1s/.* learnt=\([0-9]*\) .*/\1/p' "$1"; }
grep -q '^labels=61 ' "$dir/bearoff.log" && [ "$(learnt "$dir/bearoff.log")" = "$(learnt "$dir/learn.log")" ] ||
    { echo "a bear-off the table answers was learnt from" >&2; exit 1; }
# A first sight's network given to a network is written with it (version 3),
# kept when it learns on, and a file that is no network is refused.
"$trainer" --out "$dir/small.dvnn" --games 10 --seed 11 --threads 1 --hidden 4 --round 5 --check 0 >/dev/null
"$trainer" --out "$dir/glance.dvnn" --init "$dir/whole.dvnn" --glance "$dir/small.dvnn"
[ "$(od -An -tu1 -j4 -N1 "$dir/glance.dvnn" | tr -d ' ')" = 3 ] || { echo "--glance wrote no first sight" >&2; exit 1; }
"$trainer" --out "$dir/glance2.dvnn" --init "$dir/glance.dvnn" --learn "$dir/c.lb" --epochs 1 --alpha 0.5 --seed 5 >/dev/null
[ "$(od -An -tu1 -j4 -N1 "$dir/glance2.dvnn" | tr -d ' ')" = 3 ] || { echo "learning dropped the first sight" >&2; exit 1; }
refused "a first sight was taken from labels" --out "$dir/glance3.dvnn" --init "$dir/whole.dvnn" --glance "$dir/c.lb"
echo "1 passed, 0 failed"
