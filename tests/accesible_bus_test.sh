#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The board as a screen reader reads it: the real program on a private X server
# and a private accessibility bus (AT-SPI over D-Bus), a two-player game started
# from the keyboard, and the points' names and the focused place read with
# pyatspi.
# Usage: accesible_bus_test.sh <folder holding the built program and its files>
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
runtime=$(cd "$1" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb xdotool dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/install-deps installs it)"; exit 1; }
done
[ -x "$launcher" ] || { echo "missing $launcher (at-spi2-core; scripts/install-deps installs it)"; exit 1; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "missing pyatspi (python3-pyatspi; scripts/install-deps installs it)"; exit 1; }

# A session bus of our own, for this test alone.
if [ -z "${DORVANE_BUS_PRIVADO:-}" ]; then
  export DORVANE_BUS_PRIVADO=1
  exec dbus-run-session -- "$0" "$@"
fi

. "$here/x_privado.sh"
# The bus's runtime folder is always this test's own.
export XDG_RUNTIME_DIR="$work/runtime-bus"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# The accessibility bus, then the game speaking on it.
"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
sleep 0.5
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$runtime/dorvane" >"$work/game.log" 2>&1 &
game=$!
pids+=($game)

# The splash goes with a key; the board's window comes.
win=""
for _ in $(seq 300); do
  win=$(xdotool search --onlyvisible --name '^Dorvane$' 2>/dev/null | head -1) && [ -n "$win" ] && break
  kill -0 "$game" 2>/dev/null || { echo "FAIL: the game ended before its window showed"; tail -20 "$work/game.log"; exit 1; }
  xdotool key Return 2>/dev/null || true
  sleep 0.1
done
[ -n "$win" ] || { echo "FAIL: no main window"; exit 1; }

# Ctrl+J, then Enter in the starting-player dialog until it has gone.
started=""
for _ in $(seq 20); do
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key ctrl+j
  for _ in $(seq 30); do
    box=$(xdotool search --onlyvisible --name 'Player to Start' 2>/dev/null | head -1) && [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "${box:-}" ] && { started=1; break; }
done
[ -n "$started" ] || { echo "FAIL: Ctrl+J brought no starting-player dialog"; exit 1; }
for _ in $(seq 100); do
  box=$(xdotool search --onlyvisible --name 'Player to Start' 2>/dev/null | head -1) || box=""
  [ -z "$box" ] && break
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  sleep 0.2
done
[ -z "$box" ] || { echo "FAIL: the starting-player dialog stayed open"; exit 1; }
sleep 1.5  # the first roll

status=0
/usr/bin/python3 "$here/accesible_bus.py" || status=1
# The keys' place is the focused child, and follows the arrows: from point 1
# (where the focus starts) Right goes to point 2, Up to the point across, 23.
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key Tab
/usr/bin/python3 "$here/accesible_bus.py" focus "Point 1: 2 brown" || status=1
xdotool key Right
/usr/bin/python3 "$here/accesible_bus.py" focus "Point 2: empty" || status=1
xdotool key Up
/usr/bin/python3 "$here/accesible_bus.py" focus "Point 23: empty" || status=1
kill -TERM "$game" 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
[ $status -eq 0 ] && echo "the board reads right on the accessibility bus"
exit $status
