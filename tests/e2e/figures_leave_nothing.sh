#!/usr/bin/env bash
# make figures leaves nothing behind: after bench/terminal_figures.sh (runs of a second; its figures are
# not looked at) no process it started is left (every one of them inherits a mark in its environment,
# tmux servers and their panes too), and nothing of it in the temporary directory.
#   figures_leave_nothing.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/omrix-figures-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mark="OMRIX_FIGURES_TEST=$$-$RANDOM"
env "$mark" TMPDIR="$scratch" BUILD="$build" RUN_SECONDS=1 "$src/bench/terminal_figures.sh" >"$scratch.log" 2>&1 ||
  { cat "$scratch.log"; rm -f "$scratch.log"; fail "bench/terminal_figures.sh failed"; }
rm -f "$scratch.log"

marked() {
  local environ
  for environ in /proc/[0-9]*/environ; do
    if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "$mark"; then
      local pid=${environ#/proc/}
      pid=${pid%/environ}
      echo "$pid $({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null)"
    fi
  done
}
# A server that was told to end may take a moment to go.
for _ in $(seq 100); do
  left=$(marked)
  [ -z "$left" ] && break
  sleep 0.05
done
[ -z "$left" ] || fail "still running after make figures:
$left"
[ -z "$(ls -A "$scratch")" ] || fail "left in the temporary directory: $(find "$scratch")"
