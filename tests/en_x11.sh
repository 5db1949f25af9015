#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program on a private X server of its own, with no window manager:
#   en_x11.sh PROGRAM [ARGS...]
set -euo pipefail
command -v Xvfb >/dev/null || { echo "missing tool: Xvfb (scripts/install-deps installs it)"; exit 1; }
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
# The sanitizers' options that the X libraries cannot live with (see real_game_test.sh).
if [ -n "${ASAN_OPTIONS:-}" ]; then
  ASAN_OPTIONS=$(echo "$ASAN_OPTIONS" | tr ':' '\n' | grep -vE '^(strict_string_checks|fast_unwind_on_malloc)=' | paste -sd: -)
  export ASAN_OPTIONS
fi
"$@"
