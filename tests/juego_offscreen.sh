# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the tests that start the game on the offscreen platform and end it
# with a termination signal: a scratch folder ($tmp), removed at the end with
# the game should it still run ($game_pid), fail, and the two steps of a run:
#   esperar_tablero LOG    waits (up to 30 s) until the game started as
#                          $game_pid has loaded its board (its help file is
#                          looked up then, with dorvane.files logging on), or
#                          has ended
#   terminar ETIQUETA LOG  ends it with a termination signal: it must still be
#                          running and must end with status 0
tmp=$(mktemp -d)
game_pid=
trap '[ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

esperar_tablero() {
  local log=$1
  for _ in $(seq 300); do
    grep -q '^dorvane.files help ' "$log" && return 0
    kill -0 "$game_pid" 2>/dev/null || return 0
    sleep 0.1
  done
}

terminar() {
  local etiqueta=$1 log=$2 rc=0
  kill -TERM "$game_pid" 2>/dev/null || fail "$etiqueta ended by itself: $(cat "$log")"
  wait "$game_pid" || rc=$?
  game_pid=
  [ "$rc" -eq 0 ] || fail "$etiqueta ended with status $rc after a termination signal: $(cat "$log")"
}
