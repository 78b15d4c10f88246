#!/usr/bin/env bash
# The figures of omrix from the command line, from start to exit as a user waits for them: a headless run
# of a 12-line logic list for 100,000,000 steps, the same with its coverage, with --until looking after every step and with a trace to a file, the
# chart of that trace, the same run drawn as it goes (over its passes and over its steps), the chart of one
# signal of another tool's trace of 1,000,000 signals, and the check of a 512-line list. Each is the best of several runs, since other work on the machine only ever adds time. The
# peak memory of the chart, of a trace a tenth as long and of the whole one, comes from GNU time (Debian's
# "time"), where it is installed.
#
#   bench/command_line_figures.sh        (after make; BUILD=dir picks another build tree, RUNS=n the runs)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(cd "${BUILD:-build}" && pwd)
OMRIX=$BUILD/omrix
RUNS=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%s\n' UE0.0 UNE0.1 OM3.4 =A0.0 UA0.0 ONE1.7 SM2.2 UM2.2 RA1.1 UNE0.2 =M9.7 BE > "$work/logic.awl"
for i in $(seq 1 511); do echo "UE0.$((i % 2))"; done > "$work/long.awl"
echo BE >> "$work/long.awl"

. bench/best_of.sh

steps=100000000
run=$(best "$OMRIX" run "$work/logic.awl" --steps $steps)
echo "omrix run, 12-line logic list, $steps steps: $run s, $(awk -v s=$steps -v t="$run" 'BEGIN { printf "%.0f", s / t / 1e6 }') million steps a second"
covered=$(best quiet "$OMRIX" run "$work/logic.awl" --steps $steps --coverage "$work/logic.info")
echo "omrix run --coverage, the same: $covered s, $(awk -v s=$steps -v t="$covered" 'BEGIN { printf "%.0f", s / t / 1e6 }') million steps a second, $(times "$covered" "$run") times the run without"
# A condition the list never makes true, looked at after every step to the end: status 1, which says so.
unmet() { "$@" 2>/dev/null || [ $? -eq 1 ]; }
until=$(best unmet "$OMRIX" run "$work/logic.awl" --steps $steps --until M0.0=1)
echo "omrix run --until a condition that never holds, the same: $until s, $(awk -v s=$steps -v t="$until" 'BEGIN { printf "%.0f", s / t / 1e6 }') million steps a second"
traced=10000000
vcd=$(best "$OMRIX" run "$work/logic.awl" --steps $traced --vcd "$work/logic.vcd")
echo "omrix run --vcd to a file, $traced steps: $vcd s, $(awk -v s=$traced -v t="$vcd" 'BEGIN { printf "%.0f", s / t / 1e6 }') million steps a second ($(stat -c %s "$work/logic.vcd") bytes)"
chart=$(best "$OMRIX" chart "$work/logic.vcd")
svg=$(best "$OMRIX" chart "$work/logic.vcd" --svg "$work/logic.svg")
echo "omrix chart of that trace: $chart s as text, $svg s as SVG"
if [ -x /usr/bin/time ]; then
  "$OMRIX" run "$work/logic.awl" --steps $(( traced / 10 )) --vcd "$work/tenth.vcd" > /dev/null
  peak() { /usr/bin/time -f %M "$OMRIX" chart "$1" 2>&1 > /dev/null; }
  echo "omrix chart, peak memory: $(peak "$work/tenth.vcd") KiB for a trace of $(stat -c %s "$work/tenth.vcd") bytes, $(peak "$work/logic.vcd") KiB for $(stat -c %s "$work/logic.vcd") bytes"
fi
# Its outputs and markers over 10,000,000 steps (833,333 passes), and over the steps themselves.
drawn=$(best "$OMRIX" run "$work/logic.awl" --steps $traced --chart)
by_steps=$(best "$OMRIX" run "$work/logic.awl" --steps $traced --chart --chart-steps)
echo "omrix run --chart, $traced steps: $drawn s ($(awk -v s=$traced -v t="$drawn" 'BEGIN { printf "%.0f", s / t / 1e6 }') million steps a second), with --chart-steps $by_steps s ($(awk -v s=$traced -v t="$by_steps" 'BEGIN { printf "%.0f", s / t / 1e6 }') million)"
# Another tool's trace of 1,000,000 signals with identifiers of seven characters, declared from the last in
# sort order to the first, one of them drawn: each identifier is found among the others by its hash.
awk 'BEGIN { print "$timescale 1 ns $end"
  for (i = 999999; i >= 0; i--) printf "$var wire 1 x%06d s%d $end\n", i, i
  print "$enddefinitions $end"; print "#0"; print "1x000000"; print "#10"; print "0x000000" }' > "$work/wide.vcd"
wide=$(best "$OMRIX" chart "$work/wide.vcd" s0)
echo "omrix chart of one signal of a trace of 1,000,000 signals ($(stat -c %s "$work/wide.vcd") bytes): $wide s"
check=$(best "$OMRIX" check "$work/long.awl")
echo "omrix check, 512-line list: $(awk -v t="$check" 'BEGIN { printf "%.1f", t * 1000 }') ms"
