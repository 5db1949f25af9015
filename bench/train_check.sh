#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The trainer is deterministic from its seed and thread count, and a run that
# stops and resumes ends with the same weights as one that never stopped.
set -euo pipefail
trainer="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
args=(--seed 11 --threads 2 --hidden 8 --round 5 --check 0)
"$trainer" --out "$dir/whole.dvnn" --games 30 "${args[@]}" >/dev/null
"$trainer" --out "$dir/again.dvnn" --games 30 "${args[@]}" >/dev/null
"$trainer" --out "$dir/resumed.dvnn" --games 10 "${args[@]}" >/dev/null
"$trainer" --out "$dir/resumed.dvnn" --games 30 "${args[@]}" | grep -q "resuming at round 1"
cmp "$dir/whole.dvnn" "$dir/again.dvnn"
cmp "$dir/whole.dvnn" "$dir/resumed.dvnn"
# Other settings than the checkpoint's are refused, not mixed in.
if "$trainer" --out "$dir/resumed.dvnn" --games 40 --seed 12 --threads 2 --hidden 8 --round 5 --check 0 2>/dev/null; then
    echo "a checkpoint of another run was resumed" >&2
    exit 1
fi
# Learning the look one roll further: the same holds, and a TD checkpoint is
# not taken up by it (nor the other way round).
# Few games: every turn of them looks one roll further.
look=(--seed 11 --threads 2 --hidden 8 --round 1 --check 0 --target look)
"$trainer" --out "$dir/look.dvnn" --games 4 "${look[@]}" >/dev/null
"$trainer" --out "$dir/look-resumed.dvnn" --games 2 "${look[@]}" >/dev/null
"$trainer" --out "$dir/look-resumed.dvnn" --games 4 "${look[@]}" | grep -q "resuming at round 1"
cmp "$dir/look.dvnn" "$dir/look-resumed.dvnn"
"$trainer" --out "$dir/td.dvnn" --games 4 "${look[@]:0:10}" >/dev/null
if cmp -s "$dir/look.dvnn" "$dir/td.dvnn"; then
    echo "--target look learnt as TD does" >&2
    exit 1
fi
if "$trainer" --out "$dir/resumed.dvnn" --games 40 "${args[@]}" --target look 2>/dev/null; then
    echo "a TD checkpoint was resumed by --target look" >&2
    exit 1
fi
if "$trainer" --out "$dir/look.dvnn" --games 8 --seed 11 --threads 2 --hidden 8 --round 1 --check 0 2>/dev/null; then
    echo "a --target look checkpoint was resumed by TD" >&2
    exit 1
fi
echo "1 passed, 0 failed"
