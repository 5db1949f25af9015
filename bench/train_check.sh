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
echo "1 passed, 0 failed"
