#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every replacement of the settings file is durable: traced with strace, each
# rename of a temporary file over the file follows an fsync of that temporary
# file, and is followed by an fsync of the folder (a power cut then leaves the
# old file or the new one, never an empty one).
#   tests/fsync_test.sh <settings_test program>
set -euo pipefail
program=$1
command -v strace >/dev/null || { echo "strace is missing"; exit 77; }
strace -f -qq -o /dev/null true 2>/dev/null || { echo "strace cannot trace processes here (ptrace refused): skipped"; exit 77; }
# The leak checker does not run under a tracer.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
QT_QPA_PLATFORM=offscreen strace -f -y -qq -e trace=fsync,fdatasync,rename,renameat,renameat2 -o "$trace" \
  "$program" --gtest_filter='*WritesTheKeysAsText*:*TwoCopiesKeepBothChanges*' >/dev/null
python3 - "$trace" <<'PY'
import re, sys
renames = 0
synced = set()     # temporary files flushed
pending = None     # the folder whose flush a rename still awaits
for line in open(sys.argv[1]):
    m = re.search(r'f(?:data)?sync\(\d+<([^>]*)>\) = 0', line)
    if m:
        synced.add(m.group(1))
        if pending and m.group(1) == pending:
            pending = None
        continue
    m = re.search(r'rename(?:at2?)?\((?:[^,]*, )?"([^"]+)", (?:[^,]*, )?"([^"]+)"', line)
    if m and m.group(2).endswith('.ini'):
        if pending:
            sys.exit(f"FAIL: the folder {pending} was not flushed after a rename")
        renames += 1
        if m.group(1) not in synced:
            sys.exit(f"FAIL: {m.group(1)} renamed over {m.group(2)} without an fsync first")
        pending = m.group(2).rsplit('/', 1)[0]
if pending:
    sys.exit(f"FAIL: the folder {pending} was not flushed after the last rename")
if renames < 5:
    sys.exit(f"FAIL: only {renames} renames seen")
print(f"{renames} replacements of the settings file, each flushed before its rename and its folder after")
PY
