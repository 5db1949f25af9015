#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as an unprivileged user: the cases that need permissions
# to count (an unreadable file, a read-only folder or file) cannot be made as
# root, so under root (as CI runs) they run as "nobody" through setpriv.
# Fails if any selected case is skipped, so they cannot pass unseen.
# Usage: unprivileged.sh <test program> [its arguments]
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/out"
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "setpriv is missing (util-linux)"; exit 1; }
  chmod 755 "$work"
  mkdir -m 700 "$work/home" && chown 65534:65534 "$work/home"
  # A copy of the program, since the build folder may be closed to that user.
  program="$work/$(basename "$1")"
  cp "$1" "$program" && chmod 755 "$program"
  shift
  setpriv --reuid=65534 --regid=65534 --clear-groups \
    env HOME="$work/home" TMPDIR="$work/home" XDG_RUNTIME_DIR="$work/home" "$program" "$@" 2>&1 | tee "$out"
else
  "$@" 2>&1 | tee "$out"
fi
grep -q '^\[  SKIPPED \]' "$out" && { echo "cases were skipped: they must run as an unprivileged user"; exit 1; }
grep -q '^\[  PASSED  \] [1-9]' "$out" || { echo "no case ran"; exit 1; }
