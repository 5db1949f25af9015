#!/usr/bin/env bash
# Measures, over several runs of the built game under a virtual display, the time
# from the start of the process to its first window (the splash) and to the
# board's window being shown, and the game's peak memory once a game against
# the computer is under way. Needs Xvfb and xdotool (developer tools).
#   bench/startup.sh [build-folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
game="$build/bin/dorvane"
[ -x "$game" ] || { echo "no $game: build first" >&2; exit 1; }

display=:93
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 0.5
export DISPLAY=$display

now_ms() { date +%s%3N; }
wait_window() {  # name, pid: milliseconds until a visible window of that name exists
  local t0=$1 name=$2
  until xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do sleep 0.005; done
  echo $(( $(now_ms) - t0 ))
}

for run in $(seq "$runs"); do
  cfg=$(mktemp -d)
  t0=$(now_ms)
  XDG_CONFIG_HOME=$cfg "$game" >/dev/null 2>&1 &
  pid=$!
  splash=$(wait_window "$t0" "^Acerca de")
  # A click on the splash skips its three seconds: the board opens at once.
  xdotool mousemove 640 400 click 1
  t1=$(now_ms)
  board=$(wait_window "$t1" "^Dorvane$")
  # A game against the computer: menu Game, then "vs. Computer", then the
  # starting-player dialog's button twice (throw, close).
  sleep 0.5
  xdotool mousemove 27 9 click 1; sleep 0.3; xdotool mousemove 70 53 click 1; sleep 0.5
  xdotool mousemove 330 242 click 1; sleep 1; xdotool click 1; sleep 3
  peak=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  rm -rf "$cfg"
  echo "run $run: splash shown after ${splash} ms, board shown ${board} ms after the click, peak memory $((peak / 1024)) MiB"
done
