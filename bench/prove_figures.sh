#!/usr/bin/env bash
# The figures of omrix prove, from start to exit as a user waits for them: the traffic light's "red and
# green never at once, at any step", and a list of 16 free inputs whose two counters reach a million
# states, on one thread and on all, with the peak memory of the whole process. Each time is the best of
# several runs, since other work on the machine only ever adds time.
#
#   bench/prove_figures.sh        (after make; BUILD=dir picks another build tree, RUNS=n the runs)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(cd "${BUILD:-build}" && pwd)
OMRIX=$BUILD/omrix
RUNS=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Z1 is counted up by E0.0 to E0.3 together and down by E0.4 to E0.7, Z2 by E1.0 to E1.7 alike: every
# pair of counts 0 to 999 is reached, a million states 999 passes deep. A0.0 shows both at 0.
{
  for segment in 0 1; do
    counter=$((segment + 1))
    for bit in 0 1 2 3; do echo "UE$segment.$bit"; done
    echo "ZVZ$counter"
    for bit in 4 5 6 7; do echo "UE$segment.$bit"; done
    echo "ZRZ$counter"
  done
  printf '%s\n' UZ1 UZ2 =A0.0 BE
} > "$work/counters16.awl"

. bench/best_of.sh

traffic=$(best "$OMRIX" prove examples/traffic.awl --always "AB0!=5 AB0!=7" --each-step)
echo "omrix prove, traffic light, red and green never at once at any step: $(awk -v t="$traffic" 'BEGIN { printf "%.1f", t * 1000 }') ms ($(sed 's/.*(//; s/).*//' "$work/out"))"
cores=$(nproc)
for threads in 1 "$cores"; do
  took=$(best "$OMRIX" prove "$work/counters16.awl" --never "A0.0=1 Z2>0" --stats -j "$threads")
  peak=$( { /usr/bin/time -f %M "$OMRIX" prove "$work/counters16.awl" --never "A0.0=1 Z2>0" -j "$threads" > /dev/null; } 2>&1 )
  echo "omrix prove, 16 free inputs, a million states, -j $threads: $took s, peak resident $(awk -v k="$peak" 'BEGIN { printf "%.0f", k / 1024 }') MiB ($(tail -1 "$work/out" | sed 's/.*statistics: //'))"
done
