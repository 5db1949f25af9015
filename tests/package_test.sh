#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: built from the build folder with cpack, it holds the
# game's own folder under /usr/lib/dorvane behind the /usr/bin/dorvane link and
# the desktop files in their places, and its dependencies come from
# dpkg-shlibdeps (the Qt libraries the program links) plus the plug-ins it
# loads at run time.
#   tests/package_test.sh <build folder>
set -euo pipefail
build=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
  fail "cpack failed: $(cat "$tmp/cpack.log")"
debs=("$tmp"/out/dorvane_*_*.deb)
[ -f "${debs[0]}" ] || fail "no dorvane_<version>_<arch>.deb: $(ls "$tmp/out")"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libqt6help6 \
           libqt6sql6-sqlite qt6-qpa-plugins; do
  grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
done
grep -Eq 'libqt6core6 \(>= 6' <<<"$depends" || fail "no version on the Qt dependency (no dpkg-shlibdeps?): $depends"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"

contents=$(dpkg-deb -c "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }')
for f in './usr/bin/dorvane -> ../lib/dorvane/dorvane' ./usr/lib/dorvane/dorvane ./usr/lib/dorvane/Dorvane.avi \
         ./usr/lib/dorvane/Sonidos/applaus.Wav ./usr/lib/dorvane/dorvane.qhc ./usr/lib/dorvane/dorvane.qch \
         ./usr/lib/dorvane/dorvane_es.qhc ./usr/lib/dorvane/dorvane-sonido.so ./usr/lib/dorvane/dorvane-ayuda.so \
         ./usr/lib/dorvane/Dibujos.rcc ./usr/lib/dorvane/dorvane-expert-1.dvnn \
         ./usr/share/applications/org.dorvane.Dorvane.desktop ./usr/share/metainfo/org.dorvane.Dorvane.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/org.dorvane.Dorvane.svg ./usr/share/man/man6/dorvane.6 \
         ./usr/share/doc/dorvane/LICENSE; do
  grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
! grep -q '^\./usr/local\|^\./usr/bin/[^d]\|_test$\|dorvane-bench\|dorvane-selfplay' <<<"$contents" ||
  fail "the package holds files that are not the game's: $(grep '^\./usr/local\|_test$\|dorvane-bench\|dorvane-selfplay' <<<"$contents")"
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB; Depends: $depends"
