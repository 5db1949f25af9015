#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The translations are complete: lupdate reads the sources afresh into a copy
# of each .ts file, and lrelease must find every text translated (0 unfinished,
# nothing untranslated) and none vanished from the sources.
#   tests/translations_test.sh <lupdate> <lrelease> <source root> <list of sources> <ts>...
set -euo pipefail
lupdate=$1 lrelease=$2 root=$3 sources=$4
shift 4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
for ts in "$@"; do
  copy=$tmp/$(basename "$ts")
  cp "$ts" "$copy"
  "$lupdate" -I "$root" -no-obsolete -locations none "@$sources" -ts "$copy" >"$tmp/lupdate.log" 2>&1 ||
    { echo "FAIL: lupdate: $(cat "$tmp/lupdate.log")"; exit 1; }
  "$lrelease" "$copy" -qm "$tmp/out.qm" >"$tmp/lrelease.log" 2>&1
  summary=$(grep -E 'Generated [0-9]+ translation' "$tmp/lrelease.log" || true)
  echo "$(basename "$ts"): $summary"
  if ! grep -q ' 0 unfinished)' <<<"$summary" || grep -q 'untranslated' "$tmp/lrelease.log"; then
    echo "FAIL: $(basename "$ts") has texts left to translate:"
    grep -B2 'type="unfinished"' "$copy" | grep '<source>' || true
    echo "(cmake --build <build> --target update_translations, then translate them in Qt Linguist)"
    status=1
  fi
  # Texts that are gone from the sources stay in the tree's file as obsolete.
  if grep -q 'type="vanished"\|type="obsolete"' "$ts"; then
    echo "FAIL: $(basename "$ts") keeps texts the game no longer has"
    status=1
  fi
done
exit $status
