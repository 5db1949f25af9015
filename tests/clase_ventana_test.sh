#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A dock ties a window to its launcher by the window's class: the real game on
# a private X server (run through en_x11.sh) gives its splash and its board
# the WM_CLASS class that the desktop entry names in StartupWMClass.
#   en_x11.sh tests/clase_ventana_test.sh <program> <desktop entry>
set -euo pipefail
program=$1 entry=$2
for tool in xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/install-deps installs it)"; exit 1; }
done
tmp=$(mktemp -d)
game_pid=
trap '[ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wanted" ] || fail "$entry has no StartupWMClass"

clase() {  # the class, the second string of WM_CLASS, of a window
  xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p'
}
ventana() {  # the first visible window with this title, waiting for it
  local w
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.05
  done
  return 1
}

XDG_CONFIG_HOME=$tmp/config LANGUAGE=en LANG=C.UTF-8 LC_ALL=C.UTF-8 "$program" >"$tmp/log" 2>&1 &
game_pid=$!
splash=$(ventana '^Acerca de\.\.\.$') || fail "no splash: $(cat "$tmp/log")"
[ "$(clase "$splash")" = "$wanted" ] || fail "the splash's class is '$(clase "$splash")', not '$wanted'"
# The splash closes by itself after three seconds and opens the board.
board=$(ventana '^Dorvane$') || fail "no board window: $(cat "$tmp/log")"
[ "$(clase "$board")" = "$wanted" ] || fail "the board's class is '$(clase "$board")', not '$wanted'"
kill -TERM "$game_pid"
wait "$game_pid" || true
game_pid=
echo "WM_CLASS class $wanted, as the desktop entry says"
