# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that start the real program: a scratch folder ($work),
# removed at the end with every process listed in $pids (and its group); a
# private X server on a free display; a home and a runtime folder of their own;
# and, under the sanitizers, the options that work on a real X display (strict
# string checks abort inside the X keyboard library and full unwinding on every
# malloc deadlocks the main thread, so both are dropped).
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL -- "-$p" 2>/dev/null || kill -KILL "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
# -noreset: the server must not restart (and refuse connections) between two games.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM XDG_CONFIG_HOME XDG_STATE_HOME
export HOME="$work/home"
mkdir -p "$HOME"
: "${XDG_RUNTIME_DIR:=$work/runtime}"
export XDG_RUNTIME_DIR
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

if [ -n "${ASAN_OPTIONS:-}" ]; then
  ASAN_OPTIONS=$(echo "$ASAN_OPTIONS" | tr ':' '\n' | grep -vE '^(strict_string_checks|fast_unwind_on_malloc)=' | paste -sd: -)
  export ASAN_OPTIONS
fi
