#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: built from the build folder with cpack, it holds the
# game's own folder under /usr/lib/games/dorvane behind the /usr/games/dorvane
# link and the desktop files in their places, and its dependencies come from
# dpkg-shlibdeps (the Qt libraries the program links) plus the plug-ins it
# loads at run time. lintian finds no error and no warning in it.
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
app=./usr/lib/games/dorvane
for f in "./usr/games/dorvane -> ../lib/games/dorvane/dorvane" $app/dorvane $app/Dorvane.avi \
         $app/Sonidos/applaus.Wav $app/dorvane.qhc $app/dorvane.qch \
         $app/dorvane_es.qhc $app/dorvane-sonido.so $app/dorvane-ayuda.so \
         $app/Dibujos.rcc $app/dorvane-expert-2.dvnn \
         ./usr/share/applications/org.dorvane.Dorvane.desktop ./usr/share/metainfo/org.dorvane.Dorvane.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/org.dorvane.Dorvane.svg ./usr/share/man/man6/dorvane.6.gz \
         ./usr/share/doc/dorvane/copyright ./usr/share/doc/dorvane/changelog.gz; do
  grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
! grep -q '^\./usr/local\|^\./usr/bin/\|_test$\|dorvane-bench\|dorvane-selfplay' <<<"$contents" ||
  fail "the package holds files that are not the game's: $(grep '^\./usr/local\|^\./usr/bin/\|_test$\|dorvane-bench\|dorvane-selfplay' <<<"$contents")"

# The change log's latest entry is this version.
dpkg-deb -x "$deb" "$tmp/root"
top=$(gzip -dc "$tmp/root/usr/share/doc/dorvane/changelog.gz" | head -1)
[[ $top == "dorvane ($(dpkg-deb -f "$deb" Version)) "* ]] || fail "the change log starts with another version: $top"

# No error and no warning from lintian, pedantic and experimental checks
# included. What it still says below those levels is printed, not counted;
# on this package that is:
#   I: hardening-no-fortify-functions [dorvane-sonido.so]: the module is built
#      with -D_FORTIFY_SOURCE=2, but its one fortifiable call, read() into a
#      buffer sized at run time, has no size the compiler could check;
#   X: executable-in-usr-lib (experimental): the program stays in its own
#      folder with the files it finds beside itself, behind the /usr/games link.
command -v lintian >/dev/null || fail "lintian is missing (./scripts/install-deps installs it)"
lintian -EviIL +pedantic --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || true
if grep -E '^[EW]: ' "$tmp/lintian.log"; then fail "lintian finds errors or warnings (above)"; fi
grep -E '^[IPX]: ' "$tmp/lintian.log" || true
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB; Depends: $depends"
