#!/usr/bin/env bash
# The memory of the debugger's history on the panel, for a run of an hour at speed 100 and one of three
# hours, on the console's virtual time: what the history keeps, its bytes against its bound of 64 MiB,
# and the peak resident memory of the program (build/bench/history_hour).
#
#   bench/history_figures.sh        (after make; BUILD=dir picks another build tree)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
for seconds in 3600 10800; do
  "$BUILD/bench/history_hour" examples/traffic.awl "$seconds"
done
