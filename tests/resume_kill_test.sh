#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a private X server: a game against the computer is
# killed with SIGKILL between two turns; started again, Ctrl+R brings the same
# game back (the program writes it again on resuming, byte for byte the file
# the killed one left), and nothing is set aside as spoiled.
# Usage: resume_kill_test.sh <folder holding the built program and its files>
set -euo pipefail

runtime=$(cd "$1" && pwd)
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/install-deps installs it)"; exit 1; }
done

. "$(dirname "$0")/x_privado.sh"

game="$work/game"
mkdir -p "$game"
cp "$runtime/dorvane" "$game/"
cp "$runtime"/dorvane-*.so "$game/" 2>/dev/null || true
cp -r "$runtime/Sonidos" "$game/"
for f in Dorvane.avi Dibujos.rcc dorvane.qch dorvane.qhc dorvane-expert-2.dvnn; do
  [ -e "$runtime/$f" ] && cp "$runtime/$f" "$game/"
done
state="$HOME/.local/state/Dorvane/partida.mat"

main_window() {
  local pid=$1 win=""
  for _ in $(seq 300); do
    win=$(xdotool search --onlyvisible --name '^Dorvane$' 2>/dev/null | head -1) && [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the game ended before its window showed" >&2; return 1; }
    xdotool key Escape 2>/dev/null || true
    sleep 0.1
  done
  [ -n "$win" ] || { echo "no main window" >&2; return 1; }
  echo "$win"
}
key() {  # key to the board: a click on the case's margin gives it the focus
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool mousemove --window "$1" 4 300 click 1
  sleep 0.2
  xdotool key "$2"
}
# The file stands still for 3 s: the turn under way waits for the person.
settled() {
  local last="" now same=0
  for _ in $(seq 600); do
    now=$(stat -c '%Y %s' "$state" 2>/dev/null || true)
    if [ -n "$now" ] && [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
    last=$now
    [ "$same" -ge 30 ] && return 0
    sleep 0.1
  done
  return 1
}

cd "$game"
./dorvane >"$work/log1" 2>&1 &
pid=$!
pids+=("$pid")
win=$(main_window "$pid")
# vs. Computer; the starting-player dialog takes Return until it closes.
key "$win" ctrl+c
for _ in $(seq 100); do
  [ -e "$state" ] && break
  xdotool key Return 2>/dev/null || true
  sleep 0.2
done
[ -e "$state" ] || { echo "FAIL: no game kept after the first roll"; cat "$work/log1"; exit 1; }
settled || { echo "FAIL: the game did not come to rest"; exit 1; }
cp "$state" "$work/before.mat"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
grep -q '^; \[Dorvane Saved Game "1"\]' "$work/before.mat" || { echo "FAIL: not a saved game"; exit 1; }
grep -q 'point match' "$work/before.mat" || { echo "FAIL: no match text"; exit 1; }

touch -d '2000-01-01' "$state"
./dorvane >"$work/log2" 2>&1 &
pid=$!
pids+=("$pid")
win=$(main_window "$pid")
ok=""
for _ in $(seq 20); do
  key "$win" ctrl+r
  for _ in $(seq 20); do
    [ "$(stat -c %Y "$state")" -gt 946684800 ] && { ok=1; break; }
    sleep 0.1
  done
  [ -n "$ok" ] && break
done
[ -n "$ok" ] || { echo "FAIL: Ctrl+R did not resume the game"; cat "$work/log2"; exit 1; }
# Written again the moment it is resumed (a computer's turn then goes on).
cp "$state" "$work/resumed.mat"
cmp "$work/before.mat" "$work/resumed.mat" || { echo "FAIL: the resumed game differs from the one killed"; diff "$work/before.mat" "$work/resumed.mat"; exit 1; }
[ ! -e "$state.damaged" ] || { echo "FAIL: the kept game was set aside as spoiled"; exit 1; }
settled || true
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { echo "FAIL: the termination signal did not end the game"; exit 1; }
grep -q '^; \[Dorvane Saved Game "1"\]' "$state" || { echo "FAIL: no game kept at the termination signal"; exit 1; }
echo "resumed after SIGKILL: $(grep -c ')' "$state") numbered lines"
