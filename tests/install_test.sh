#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed game, moved: installs the build into a temporary prefix, moves
# the whole prefix elsewhere, starts the game there through games/dorvane on the
# offscreen platform, and checks that it found its sounds, its animation and
# its help in its own folder, that a termination signal ends it cleanly, and
# that it wrote nothing into the installation.
#   tests/install_test.sh <build folder> [language ...]
# With languages (es_ES.UTF-8 ...) the game runs once under each, and the help
# it finds must be the book in that language.
set -euo pipefail
build=$1
shift
# shellcheck source=tests/juego_offscreen.sh
. "$(dirname "$0")/juego_offscreen.sh"

cmake --install "$build" --prefix "$tmp/installed" >/dev/null
mv "$tmp/installed" "$tmp/moved"
prefix=$(realpath "$tmp/moved")
app=$prefix/lib/games/dorvane

link=$(readlink "$prefix/games/dorvane") || fail "games/dorvane is not a link"
[[ $link != /* ]] || fail "games/dorvane is an absolute link ($link): the prefix cannot move"
[ "$(realpath "$prefix/games/dorvane")" = "$app/dorvane" ] || fail "games/dorvane leads to $link, not to $app/dorvane"
for f in share/applications/org.dorvane.Dorvane.desktop share/metainfo/org.dorvane.Dorvane.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.dorvane.Dorvane.svg share/icons/hicolor/22x22/apps/org.dorvane.Dorvane.png \
         share/man/man6/dorvane.6.gz share/doc/dorvane/copyright share/doc/dorvane/changelog.gz; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
# The modules the game loads from its own folder (the sound player's is loaded
# at start: the sounds below are found through it).
for f in dorvane-sonido.so dorvane-ayuda.so dorvane_es.qch dorvane.qch Dibujos.rcc dorvane-expert-2.dvnn; do
  [ -f "$app/$f" ] || fail "$f is not installed beside the program"
done
[ -z "$(find "$prefix/games" -mindepth 1 ! -name dorvane)" ] || fail "games/ holds more than the link: $(ls "$prefix/games")"
[ ! -e "$prefix/bin" ] || fail "bin/ is installed: $(ls "$prefix/bin")"

before=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)

# One run: the game is started, left until the board's window has loaded (the
# help file is looked up then), and ended with a termination signal.
run() {  # locale, expected help file
  local locale=$1 help=$2 log=$tmp/log-$1
  LANG=$locale LC_ALL=$locale LANGUAGE='' QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$tmp/config \
  QT_LOGGING_RULES='dorvane.files.info=true' QT_MESSAGE_PATTERN='%{category} %{message}' \
    "$prefix/games/dorvane" >"$log" 2>&1 &
  game_pid=$!
  esperar_tablero "$log"
  terminar "[$locale] the game" "$log"
  for s in strike.Wav bounce.Wav cannon.Wav click1.Wav Pop2.Wav applaus.Wav; do
    grep -qxF "dorvane.files sound $app/Sonidos/$s" "$log" || fail "[$locale] the sound $s was not found in $app/Sonidos: $(cat "$log")"
  done
  grep -qxF "dorvane.files animation $app/Dorvane.avi" "$log" || fail "[$locale] the animation was not found in $app: $(cat "$log")"
  grep -qxF "dorvane.files help $app/$help" "$log" || fail "[$locale] the help $help was not found in $app: $(cat "$log")"
}

run C.UTF-8 dorvane.qhc
for locale in "$@"; do
  run "$locale" "dorvane_${locale%%_*}.qhc"
done

after=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the game changed its installation: $(diff <(echo "$before") <(echo "$after"))"
echo "installed game moved to $prefix: found its files, ended cleanly, wrote nothing there"
