#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's test command on a pristine Debian 12: a minimal debootstrap
# (nothing installed beyond the essential packages and apt), a clean clone of
# the project's committed state, and ./scripts/test run inside as root, the way
# a new user starts. Not part of ctest: it fetches a few hundred MiB and takes a
# while. Needs root, debootstrap and git.
#   tests/fresh_debian.sh [--ci] [--keep] [folder]
# --ci runs the test command with CI=true (the sanitizer build as well); --keep
# leaves the chroot behind for a look; the folder defaults to a fresh one under
# /var/tmp. The mirror is the one this machine's apt uses. The time and the
# result go to standard output and to <folder>.log.
set -euo pipefail
ci=false keep=false root=""
for a in "$@"; do
  case $a in
    --ci) ci=true ;;
    --keep) keep=true ;;
    -*) echo "usage: $0 [--ci] [--keep] [folder]" >&2; exit 2 ;;
    *) root=$a ;;
  esac
done
[ "$(id -u)" -eq 0 ] || { echo "fresh_debian.sh needs root (debootstrap, chroot and mounts): run it with sudo." >&2; exit 1; }
for tool in debootstrap git; do
  command -v "$tool" >/dev/null || { echo "fresh_debian.sh needs $tool: apt-get install $tool" >&2; exit 1; }
done
project=$(cd "$(dirname "$0")/.." && pwd)
[ -n "$root" ] || root=$(mktemp -d /var/tmp/dorvane-deb12.XXXXXX)
mkdir -p "$root"
# The chroot's / must be open to every user (mktemp makes it private): the
# permission cases run as "nobody" inside.
chmod 755 "$root"
root=$(realpath "$root")
log="$root.log"

# The Debian mirror (and the security archive) this machine's apt reads, from
# either the one-line or the deb822 form of its sources.
uris=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
  sed -n 's/^deb \(\[[^]]*\] \)\?\(https\?:[^ ]*\).*/\2/p; s/^URIs: *\(https\?:[^ ]*\).*/\1/p' | sort -u || true)
mirror=$(grep -E '/debian/?$' <<<"$uris" | head -1 || true)
security=$(grep -E '/debian-security/?$' <<<"$uris" | head -1 || true)
mirror=${mirror:-http://deb.debian.org/debian}
security=${security:-http://deb.debian.org/debian-security}

mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  if [ "$keep" = false ]; then rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT
bind() { mkdir -p "$root$2"; mount "${@:3}" "$1" "$root$2"; mounted+=("$root$2"); }

say() { echo "fresh_debian: $*" | tee -a "$log"; }
: >"$log"
commit=$(git -C "$project" rev-parse HEAD)
say "commit $commit, mirror $mirror, CI=$ci, chroot $root"
start=$(date +%s)
debootstrap --variant=minbase bookworm "$root" "$mirror" >>"$log" 2>&1 ||
  { say "debootstrap failed (see $log)"; exit 1; }
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
boot=$(date +%s)
say "debootstrap: $((boot - start)) s"

# A clean clone of what is committed: nothing of this working copy's builds.
git clone -q --no-hardlinks "$project" "$root/root/dorvane"
git -C "$root/root/dorvane" checkout -q --detach "$commit"

# The chroot's own mounts stay inside it (a private mount of its folder): the
# device nodes are debootstrap's, the pseudo-terminals and shared memory new.
bind "$root" "" --bind
mount --make-private "$root"
bind proc /proc -t proc
bind sysfs /sys -t sysfs
bind devpts /dev/pts -t devpts -o newinstance,ptmxmode=0666
bind tmpfs /dev/shm -t tmpfs -o mode=1777
bind tmpfs /tmp -t tmpfs -o mode=1777

rc=0
chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  CI="$([ "$ci" = true ] && echo true)" \
  /bin/bash -c 'cd /root/dorvane && ./scripts/test' >>"$log" 2>&1 || rc=$?
end=$(date +%s)
summary=$(grep -E 'tests passed|tests failed' "$log" | tr '\n' ';' || true)
say "test command: exit $rc after $((end - boot)) s (all: $((end - start)) s); $summary"
exit "$rc"
