#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The trainer is deterministic from its seed and thread count, and a run that
# stops and resumes ends with the same weights as one that never stopped, and
# the same mean of them when it keeps one.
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
# The running mean of the weights resumes as exactly, and leaves the run itself
# as it would be without it.
avg=(--average "${args[@]}")
"$trainer" --out "$dir/mean.dvnn" --games 30 "${avg[@]}" >/dev/null
"$trainer" --out "$dir/mean-resumed.dvnn" --games 10 "${avg[@]}" >/dev/null
"$trainer" --out "$dir/mean-resumed.dvnn" --games 30 "${avg[@]}" | grep -q "resuming at round 1"
cmp "$dir/mean.dvnn.avg" "$dir/mean-resumed.dvnn.avg"
cmp "$dir/mean.dvnn" "$dir/whole.dvnn"
if cmp -s "$dir/mean.dvnn.avg" "$dir/mean.dvnn"; then
    echo "the mean of three rounds is the last round's weights" >&2
    exit 1
fi
# Other settings than the checkpoint's are refused, not mixed in.
if "$trainer" --out "$dir/resumed.dvnn" --games 40 --seed 12 --threads 2 --hidden 8 --round 5 --check 0 2>/dev/null; then
    echo "a checkpoint of another run was resumed" >&2
    exit 1
fi
echo "1 passed, 0 failed"
