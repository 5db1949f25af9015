#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program started from a copy of its folder with one file spoiled,
# on the offscreen platform at pixel ratio 3 (so the large drawings are
# needed): it must open its board, say what it left aside, and end cleanly
# on a termination signal.
#   tests/carpeta_real_test.sh <folder of the built program>
set -euo pipefail
origin=$1
# shellcheck source=tests/juego_offscreen.sh
. "$(dirname "$0")/juego_offscreen.sh"

# case name, file, how it is spoiled, what the log must say about it
run() {
  local name=$1 file=$2 how=$3 said=$4
  local dir=$tmp/$name log=$tmp/$name.log
  mkdir -p "$dir"
  for f in dorvane dorvane-sonido.so dorvane-ayuda.so Dibujos.rcc Dorvane.avi Sonidos dorvane-expert-2.dvnn \
           dorvane.qch dorvane.qhc dorvane_es.qch dorvane_es.qhc; do
    cp -a "$origin/$f" "$dir/"
  done
  local size=0
  [ "$file" = none ] || size=$(stat -c %s "$dir/$file")
  case $how in
    half) truncate -s $((size / 2)) "$dir/$file" ;;
    head) { head -c 64 "$origin/$file"; head -c $((size - 64)) /dev/urandom; } >"$dir/$file" ;;
    random) head -c "$size" /dev/urandom >"$dir/$file" ;;
    folder) rm -f "$dir/$file"; mkdir "$dir/$file" ;;
  esac
  # The loaded part of a module lies at its start: cut there, not in its debugging data.
  if [ "$how" = loaded ]; then
    local end=0 type off va pa fsz rest
    while read -r type off va pa fsz rest; do
      if [ "$type" = LOAD ] && [ $((off + fsz)) -gt "$end" ]; then end=$((off + fsz)); fi
    done < <(readelf -lW "$dir/$file")
    [ "$end" -gt 0 ] || fail "[$name] no loaded part found in $file"
    truncate -s $((end * 3 / 4)) "$dir/$file"
  fi
  QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=3 XDG_CONFIG_HOME=$tmp/config-$name \
  QT_LOGGING_RULES='dorvane.files.info=true' QT_MESSAGE_PATTERN='%{category} %{message}' \
    "$dir/dorvane" >"$log" 2>&1 &
  game_pid=$!
  esperar_tablero "$log"
  sleep 0.5  # the board drawn
  terminar "[$name] the game" "$log"
  grep -q '^dorvane.files help ' "$log" || fail "[$name] the board never loaded: $(cat "$log")"
  grep -qF "$said" "$log" || fail "[$name] nothing said of $file: $(cat "$log")"
  echo "$name: opened, said \"$said\", ended cleanly"
}

run sound-cut dorvane-sonido.so loaded "module $tmp/sound-cut/dorvane-sonido.so is damaged"
run sound-random dorvane-sonido.so random "module $tmp/sound-random/dorvane-sonido.so is damaged"
run sound-folder dorvane-sonido.so folder "module $tmp/sound-folder/dorvane-sonido.so is damaged"
run drawings-head Dibujos.rcc head "drawings $tmp/drawings-head/Dibujos.rcc is not the file"
run drawings-half Dibujos.rcc half "drawings $tmp/drawings-half/Dibujos.rcc is not the file"
# The good folder: the large drawings open and the sounds play through the module.
run good none none "dorvane.files sound $tmp/good/Sonidos/"
