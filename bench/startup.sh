#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How fast Dorvane opens and how light it stays, against GNU Backgammon
# (`gnubg -q`, when installed) started alternately in the same run, and a bare
# Qt window, all on a private virtual display without a window manager.
#
#   bench/startup.sh [build-folder] [rounds]      (defaults: build, 7)
#
# Each round starts every program once cold (a fresh HOME and fresh XDG
# folders: no caches, no settings, no sound server) and once warm (the same
# folders again), in an order that alternates from round to round. Measured:
#   - start -> first window drawn: the splash for Dorvane, the main window for
#     gnubg and the bare window (bench/xventana watches the program's own
#     top-level window by process id and exact title, and waits for its first
#     pixels on the black root);
#   - click on the splash -> board drawn: the click comes as soon as the
#     splash is drawn (the earliest a player can click), the board counts as
#     drawn once its picture stops changing;
#   - the About box from the Help menu, with the six sounds loaded and the
#     animation playing: share of one core over 3 s and threads;
#   - peak memory (VmHWM) once a game against the computer is under way, for
#     gnubg a few seconds into the game it starts by itself.
# Prints min/median/max of each figure and, with gnubg, its ratio to gnubg's.
#
# The display is the first free one of DORVANE_BENCH_DISPLAYS (default 40 to 49);
# with DORVANE_BENCH_SHOTS=folder the last game is left there as game.png.
# Needs Xvfb and xdotool, and the build's xventana (libx11-dev).
set -euo pipefail
build=${1:-build}
rounds=${2:-7}
game=$build/bin/dorvane
watch=$build/bin/xventana
bare=$build/bin/ventana-vacia
for f in "$game" "$watch" "$bare"; do [ -x "$f" ] || { echo "no $f: build first" >&2; exit 1; }; done
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool" >&2; exit 1; }
gnubg=$(command -v gnubg || { [ -x /usr/games/gnubg ] && echo /usr/games/gnubg; } || true)

work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display nobody uses: no lock file, no socket, and our Xvfb still alive once
# its socket appears (another one may have taken the number meanwhile).
display=""
for n in ${DORVANE_BENCH_DISPLAYS:-40 41 42 43 44 45 46 47 48 49}; do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -br -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  if [ -S "/tmp/.X11-unix/X$n" ] && kill -0 "$xvfb" 2>/dev/null; then display=":$n"; break; fi
  kill "$xvfb" 2>/dev/null || true
  xvfb=""
done
[ -n "$display" ] || { echo "no free display" >&2; exit 1; }
export DISPLAY=$display
screen_w=1280

now_ms() { date +%s%3N; }

# fresh_home NAME: a new HOME with its XDG folders, nothing in them.
fresh_home() {
  local h="$work/$1"
  rm -rf "$h"
  mkdir -p "$h/config" "$h/cache" "$h/data" "$h/state" "$h/runtime"
  chmod 700 "$h/runtime"
  echo "$h"
}

# start HOME PROGRAM ARGS...: runs the program in that home, with nothing of
# this shell's environment but the display; no sound server can be reached.
# Sets $pid and $t0 (start, ms).
start() {
  local h=$1
  shift
  t0=$(now_ms)
  env -i PATH=/usr/bin:/bin:/usr/games DISPLAY="$DISPLAY" LANG=C.UTF-8 HOME="$h" \
    XDG_CONFIG_HOME="$h/config" XDG_CACHE_HOME="$h/cache" XDG_DATA_HOME="$h/data" \
    XDG_STATE_HOME="$h/state" XDG_RUNTIME_DIR="$h/runtime" PULSE_SERVER=unix:/nonexistent \
    "$@" >/dev/null 2>&1 </dev/null &
  pid=$!
}

stop() {
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# drawn TITLE [settle] [click X Y]: "[clicked] mapped drawn settled window",
# times in ms of the real-time clock.
drawn() {
  local out
  local title=$1
  shift
  "$watch" "$pid" "$title" 15000 "$@" || { echo "window \"$title\" of pid $pid not drawn" >&2; return 1; }
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
threads() { awk '/^Threads:/ {print $2}' "/proc/$pid/status"; }
peak_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$pid/status"; }
hz=$(getconf CLK_TCK)

# Figures, one file per name, one value a line.
record() { echo "$2" >>"$work/fig.$1"; }

dorvane_run() {  # HOME cold|warm
  local h=$1 kind=$2 out splash t1 board wid c0 c1
  start "$h" "$game"
  out=$(drawn "Acerca de...") || { stop; return 1; }
  splash=$(( $(cut -d' ' -f2 <<<"$out") - t0 ))
  # A click on the title picture, at the top centre of the splash; timed from
  # the button's release, which closes the splash.
  out=$(drawn "Dorvane" settle click $((screen_w / 2)) 70) || { stop; return 1; }
  read -r t1 _ _ settled wid <<<"$out"
  board=$((settled - t1))
  record "dorvane_splash_$kind" "$splash"
  record "dorvane_board_$kind" "$board"
  if [ "$kind" = cold ]; then
    # The About box from the Help menu: the sounds are loaded, the animation plays.
    xdotool windowfocus --sync "$wid" key alt+h
    sleep 0.3
    xdotool key Up Return
    drawn "Acerca de..." >/dev/null || { stop; return 1; }
    sleep 0.5
    c0=$(cpu_ticks)
    sleep 3
    c1=$(cpu_ticks)
    record dorvane_about_cpu "$(awk -v t=$((c1 - c0)) -v hz="$hz" 'BEGIN {printf "%.1f", 100 * t / hz / 3}')"
    record dorvane_about_threads "$(threads)"
    xdotool mousemove $((screen_w / 2)) 70 click 1
    sleep 0.3
    # A game against the computer: Ctrl+C, then the starting-player dialog's
    # button (56, 120, 97 x 21 pixels) twice: throw, then close.
    xdotool windowfocus --sync "$wid" key ctrl+c
    local dlg
    dlg=$(drawn "Player to Start" | cut -d' ' -f4) || { stop; return 1; }
    xdotool mousemove --window "$dlg" 104 130 click 1
    sleep 1.2
    xdotool mousemove --window "$dlg" 104 130 click 1 2>/dev/null || true
    sleep 2
    [ -n "${DORVANE_BENCH_SHOTS:-}" ] && import -window root "$DORVANE_BENCH_SHOTS/game.png"
    record dorvane_threads "$(threads)"
    record dorvane_peak "$(( $(peak_kib) / 1024 ))"
  fi
  stop
}

gnubg_run() {  # HOME cold|warm
  local h=$1 kind=$2 out
  start "$h" "$gnubg" -q
  out=$(drawn "GNU Backgammon") || { stop; return 1; }
  record "gnubg_window_$kind" "$(( $(cut -d' ' -f2 <<<"$out") - t0 ))"
  if [ "$kind" = cold ]; then
    sleep 4  # it opens on a game already under way
    record gnubg_peak "$(( $(peak_kib) / 1024 ))"
    record gnubg_threads "$(threads)"
  fi
  stop
}

bare_run() {
  local h=$1 kind=$2 out
  start "$h" "$bare"
  out=$(drawn "Bare Qt window") || { stop; return 1; }
  record "bare_window_$kind" "$(( $(cut -d' ' -f2 <<<"$out") - t0 ))"
  [ "$kind" = cold ] && record bare_peak "$(( $(peak_kib) / 1024 ))"
  stop
}

programs=(dorvane bare)
[ -n "$gnubg" ] && programs=(dorvane gnubg bare)
echo "display $DISPLAY, $rounds rounds, programs: ${programs[*]}"
for r in $(seq "$rounds"); do
  order=("${programs[@]}")
  (( r % 2 == 0 )) && order=($(printf '%s\n' "${programs[@]}" | tac))
  for p in "${order[@]}"; do
    h=$(fresh_home "$p")
    "${p}_run" "$h" cold || echo "round $r: $p cold run failed" >&2
    "${p}_run" "$h" warm || echo "round $r: $p warm run failed" >&2
  done
  echo "round $r done"
done

# stats NAME: "min median max" of a figure.
stats() {
  [ -s "$work/fig.$1" ] || { echo "- - -"; return; }
  sort -n "$work/fig.$1" | awk '{v[NR] = $1} END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s %s %s", v[1], m, v[NR]}'
}
ratio() {  # A B: A / B with two decimals
  awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0 || a == "-") print "-"; else printf "%.2f", a / b }'
}

line() {  # label figure unit [reference-figure]
  local s ref=""
  s=$(stats "$2")
  read -r mn md mx <<<"$s"
  if [ -n "${4:-}" ] && [ -s "$work/fig.$4" ]; then
    read -r rmn rmd rmx <<<"$(stats "$4")"
    ref=$(printf "  ratio to gnubg: %s / %s / %s" "$(ratio "$mn" "$rmn")" "$(ratio "$md" "$rmd")" "$(ratio "$mx" "$rmx")")
  fi
  printf "%-44s %8s / %8s / %8s %s%s\n" "$1" "$mn" "$md" "$mx" "$3" "$ref"
}

echo
echo "min / median / max over $rounds rounds"
line "gnubg -q: start -> main window drawn, cold" gnubg_window_cold ms
line "gnubg -q: start -> main window drawn, warm" gnubg_window_warm ms
line "gnubg -q: peak memory during a game" gnubg_peak MiB
line "gnubg -q: threads during a game" gnubg_threads ""
line "bare Qt window: start -> drawn, cold" bare_window_cold ms gnubg_window_cold
line "bare Qt window: start -> drawn, warm" bare_window_warm ms gnubg_window_warm
line "bare Qt window: peak memory" bare_peak MiB gnubg_peak
line "Dorvane: start -> splash drawn, cold" dorvane_splash_cold ms gnubg_window_cold
line "Dorvane: start -> splash drawn, warm" dorvane_splash_warm ms gnubg_window_warm
line "Dorvane: click on splash -> board, cold" dorvane_board_cold ms
line "Dorvane: click on splash -> board, warm" dorvane_board_warm ms
line "Dorvane: About box playing, share of a core" dorvane_about_cpu %
line "Dorvane: About box playing, threads" dorvane_about_threads ""
line "Dorvane: threads during a game" dorvane_threads ""
line "Dorvane: peak memory, sounds, animation, game" dorvane_peak MiB gnubg_peak
