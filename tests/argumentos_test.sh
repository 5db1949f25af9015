#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line, with no display at all (no DISPLAY, no WAYLAND_DISPLAY, no
# QT_QPA_PLATFORM): --help and --version answer on standard output and end
# with status 0, an unknown option or a stray argument prints the usage on
# standard error and ends with status 2, and Qt's own options (-platform ...)
# still reach Qt: the game starts on the platform they name.
#   tests/argumentos_test.sh <program> <version>
set -euo pipefail
program=$1 version=$2
# shellcheck source=tests/juego_offscreen.sh
. "$(dirname "$0")/juego_offscreen.sh"
bare() { exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$tmp/config" "$program" "$@"; }

# arguments | status | what standard output holds | what standard error holds
while IFS='|' read -r args status out err; do
  rc=0
  # shellcheck disable=SC2086  # the arguments are words
  (bare $args) >"$tmp/out" 2>"$tmp/err" </dev/null || rc=$?
  [ "$rc" -eq "$status" ] || fail "dorvane $args: status $rc, not $status; $(cat "$tmp/out" "$tmp/err")"
  case $out in
    usage) grep -q '^Usage: .*dorvane \[options\]$' "$tmp/out" && grep -q -- '-h, --help' "$tmp/out" &&
             grep -q -- '-v, --version' "$tmp/out" || fail "dorvane $args: no usage on standard output: $(cat "$tmp/out")" ;;
    version) [ "$(cat "$tmp/out")" = "dorvane $version" ] || fail "dorvane $args: printed '$(cat "$tmp/out")', not 'dorvane $version'" ;;
    empty) [ ! -s "$tmp/out" ] || fail "dorvane $args: wrote to standard output: $(cat "$tmp/out")" ;;
  esac
  case $err in
    usage) grep -q '^Usage: .*dorvane \[options\]$' "$tmp/err" || fail "dorvane $args: no usage on standard error: $(cat "$tmp/err")" ;;
    empty) [ ! -s "$tmp/err" ] || fail "dorvane $args: wrote to standard error: $(cat "$tmp/err")" ;;
  esac
done <<'CASES'
--help|0|usage|empty
-h|0|usage|empty
--version|0|version|empty
-v|0|version|empty
-platform offscreen -style Fusion --version|0|version|empty
--bogus|2|empty|usage
-x|2|empty|usage
--version --bogus|2|empty|usage
game.mat|2|empty|usage
CASES
grep -q 'game.mat' "$tmp/err" || fail "the stray argument is not named: $(cat "$tmp/err")"

# Qt's option chooses the platform: the game starts without any display.
log=$tmp/game.log
(QT_LOGGING_RULES='dorvane.files.info=true' QT_MESSAGE_PATTERN='%{category} %{message}' bare -platform offscreen) >"$log" 2>&1 &
game_pid=$!
esperar_tablero "$log"
terminar "dorvane -platform offscreen" "$log"
grep -q '^dorvane.files help ' "$log" || fail "dorvane -platform offscreen did not start the game: $(cat "$log")"
echo "the command line answers without a display"
