#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a private X server, as a player starts it:
#  1. started from a folder full of bait files named like what the game and its
#     libraries look for, it opens, reads or even looks at none of them (every
#     file call is traced with strace), and Exit -> Yes writes the settings and
#     ends the process;
#  2. with every sound file spoiled in a different way, Exit -> Yes and a
#     termination signal both still end the process.
# Usage: real_game_test.sh <folder holding the built program and its files>
set -euo pipefail

runtime=$(cd "$1" && pwd)
for tool in Xvfb strace xdotool; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool (scripts/install-deps installs it)"; exit 1; }
done

# A machine that refuses ptrace cannot run the trace: the test is reported as
# skipped there (ctest's SKIP_RETURN_CODE), never as passed.
strace -f -qq -o /dev/null true 2>/dev/null || { echo "strace cannot trace processes here (ptrace refused): skipped"; exit 77; }

. "$(dirname "$0")/x_privado.sh"

# An installation of its own: the program and the files it reads beside itself.
install_game() {
  local dir=$1
  mkdir -p "$dir"
  cp "$runtime/dorvane" "$dir/"
  cp "$runtime"/dorvane-*.so "$dir/" 2>/dev/null || true  # the modules it loads when first needed
  cp -r "$runtime/Sonidos" "$dir/"
  for f in Dorvane.avi Dibujos.rcc dorvane.qch dorvane.qhc; do
    [ -e "$runtime/$f" ] && cp "$runtime/$f" "$dir/"
  done
  return 0
}

# Waits for the board ("Dorvane" window) of process $1, leaving the splash with
# a key, then answers Exit -> Yes from the keyboard.
main_window() {
  local pid=$1 win=""
  for _ in $(seq 300); do
    win=$(xdotool search --onlyvisible --name '^Dorvane$' 2>/dev/null | head -1) && [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the game ended before its window showed"; return 1; }
    xdotool key Escape 2>/dev/null || true
    sleep 0.1
  done
  [ -n "$win" ] || { echo "no main window"; return 1; }
  echo "$win"
}

# Without a window manager nothing moves the keyboard focus for us, and a key
# that reaches a window while a box blocks it is dropped: each key goes to the
# window it is meant for, focused first, and is pressed again until its effect
# shows (a busy machine may take its time to show the box or to act on a key).
confirm_exit() {
  local win=$1 box=""
  for _ in $(seq 10); do
    # A click on the case's margin gives the board the focus.
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    xdotool mousemove --window "$win" 4 300 click 1
    sleep 0.2
    xdotool key alt+x
    for _ in $(seq 30); do
      box=$(xdotool search --onlyvisible --name 'Exit' 2>/dev/null | head -1) && [ -n "$box" ] && break
      sleep 0.1
    done
    [ -n "$box" ] && break
  done
  [ -n "$box" ] || { echo "no Exit box after Alt+X"; return 1; }
  for _ in $(seq 10); do
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return   # "Yes" is the box's default button
    for _ in $(seq 30); do
      xdotool search --onlyvisible --name 'Exit' >/dev/null 2>&1 || return 0
      sleep 0.1
    done
  done
  echo "the Exit box stayed open after Return"
  return 1
}

# Waits up to 30 s for process $1 to end: the game itself takes well under a
# second, and whatever may hold it up is cut short by its own watch, after one
# second (20 in a sanitizer build, which also looks for leaks at exit).
ends() {
  local pid=$1
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# ---- 1. The bait folder ---------------------------------------------------------
install_game "$work/game"
bait="$work/bait"
mkdir -p "$bait/Sonidos" "$bait/images" "$bait/.config/Dorvane" "$bait/platforms"
for f in libGL.so.1.la libGL.so.1 libGL.so libGL.la libEGL.so.1 libGLX.so.0 libxcb.so.1 libQt6Core.so.6 \
         libsoup-3.0.so.0 libsoup-3.0.so.0.la libpulse.so.0 libgstreamer-1.0.so.0 \
         Dorvane.avi Dibujos.rcc Dorvane.ini Dorvane.Ini dorvane.ini dorvane.qhc dorvane.qch dorvane.HLP \
         strike.Wav bounce.Wav cannon.Wav click1.Wav Pop2.Wav applaus.Wav \
         dorvane-sonido.so dorvane-ayuda.so blanca.png cafe.png estuche.png icono.png dado1.png qt.conf; do
  echo "bait" >"$bait/$f"
done
for f in strike.Wav bounce.Wav cannon.Wav click1.Wav Pop2.Wav applaus.Wav; do echo "bait" >"$bait/Sonidos/$f"; done
echo "bait" >"$bait/images/blanca.png"
echo "bait" >"$bait/.config/Dorvane/Dorvane.ini"
echo "bait" >"$bait/platforms/libqxcb.so"

# Each game runs in a process group of its own, so that a hung one (and its
# tracer) can be ended whole.
# (LeakSanitizer cannot run under a tracer: leaks are looked for in the other runs.)
(cd "$bait" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
   exec setsid strace -f -qq -e trace=%file -o "$work/trace" "$work/game/dorvane" >"$work/bait.log" 2>&1) &
game=$!
pids+=($game)
if win=$(main_window "$game"); then
  confirm_exit "$win" || fail "from the bait folder: Exit -> Yes could not be answered"
  ends "$game" || fail "from the bait folder: still running 30 s after Exit -> Yes"
  ls "$HOME/.config/Dorvane/"*.ini >/dev/null 2>&1 || fail "from the bait folder: no settings written on Exit"
else
  fail "from the bait folder: $win"
  tail -20 "$work/bait.log"
fi
kill -KILL -- "-$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true

# Any file call with a relative path (the working folder) or naming the bait
# folder. Relative paths against an open folder (dirfd other than AT_FDCWD) are
# the library's own business.
touched=$(grep -v "^[0-9]* *getcwd(" "$work/trace" | grep -E "AT_FDCWD, \"[^/]|^[0-9]+ +[a-z0-9_]+\(\"[^/]|\"$bait" || true)
if [ -n "$touched" ]; then
  fail "the game looked at files in the folder it was started from:"
  echo "$touched" | head -20
fi

# ---- 2. Spoiled sound files -----------------------------------------------------
spoil_sounds() {
  local s=$1/Sonidos
  head -c 44 "$s/strike.Wav" >"$s/x" && mv "$s/x" "$s/strike.Wav"                     # header only
  printf '\xf0\xff\xff\x7f' | dd of="$s/bounce.Wav" bs=1 seek=40 conv=notrunc 2>/dev/null  # 2 GB claimed
  printf '\x00\x00' | dd of="$s/cannon.Wav" bs=1 seek=22 conv=notrunc 2>/dev/null      # no channels
  head -c 20000 /dev/urandom >"$s/click1.Wav"                                          # random bytes
  local half=$(($(stat -c %s "$s/Pop2.Wav") / 2))
  head -c "$half" "$s/Pop2.Wav" >"$s/x" && mv "$s/x" "$s/Pop2.Wav"                     # cut in the middle
  : >"$s/applaus.Wav"                                                                  # empty
}

for how in exit signal; do
  rm -rf "$work/spoiled" "$HOME/.config"
  install_game "$work/spoiled"
  spoil_sounds "$work/spoiled"
  setsid "$work/spoiled/dorvane" >"$work/spoiled-$how.log" 2>&1 &
  game=$!
  pids+=($game)
  if win=$(main_window "$game"); then
    sleep 1  # let the sound files load (or fail to)
    if [ "$how" = exit ]; then
      confirm_exit "$win" || fail "spoiled sounds: Exit -> Yes could not be answered"
      ends "$game" || fail "spoiled sounds: still running 30 s after Exit -> Yes"
      ls "$HOME/.config/Dorvane/"*.ini >/dev/null 2>&1 || fail "spoiled sounds: no settings written on Exit"
    else
      kill -TERM "$game"
      ends "$game" || fail "spoiled sounds: still running 30 s after SIGTERM"
    fi
  else
    fail "spoiled sounds ($how): $win"
    tail -20 "$work/spoiled-$how.log"
  fi
  kill -KILL -- "-$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
done

# A memory error or undefined behaviour of a sanitizer build (a leak report is
# shown but does not fail: the graphics driver's unloaded module keeps a few
# allocations that no suppression can name).
for log in "$work"/*.log; do
  if grep -qE "ERROR: AddressSanitizer|runtime error:|Sanitizer has encountered a fatal error" "$log"; then
    fail "sanitizer report in $(basename "$log"):"
    head -40 "$log"
  elif grep -q "ERROR: LeakSanitizer" "$log"; then
    echo "note: leak report in $(basename "$log"):"
    grep -E "SUMMARY" "$log"
  fi
done

if [ "$failures" -gt 0 ]; then
  for log in "$work"/*.log; do echo "--- the end of $(basename "$log"):"; tail -15 "$log"; done
fi
[ "$failures" -eq 0 ] && echo "real game: bait folder untouched, spoiled sounds never keep the game alive"
exit $((failures > 0))
