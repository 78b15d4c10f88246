#!/usr/bin/env bash
# The figures of omrix test, from start to exit as a CI job waits for them: the scenario files of all the
# examples; a scenario that holds a condition at every pass end of a 15-line list for 1,000,000 passes,
# without and with its operands recorded for the chart of a failure (--chart), each also with its coverage;
# 64 such tests in one file on 1 thread, on 4 and on every core, with the steps a second of each against
# those of one thread; a file of 100,000 empty tests, read and run; one test of 200,000 timed sets; and a class of 1,000 lists of 40 lines
# against a scenario of 20 tests on 8 cores (8 threads pinned to 8 cores where the machine has them). Each
# is the best of several runs, since other work on the machine only ever adds time.
#
#   bench/scenario_figures.sh        (after make; BUILD=dir picks another build tree, RUNS=n the runs)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(cd "${BUILD:-build}" && pwd)
OMRIX=$BUILD/omrix
RUNS=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 15 lines: a pass is 14 steps, the block end and line 1 sharing one. With E0.0 on, A0.0 and M9.7 are 1
# at every pass end, so the hold holds throughout and the run is the whole million passes.
printf '%s\n' UE0.0 UNE0.1 OM3.4 =A0.0 UA0.0 ONE1.7 SM2.2 UM2.2 RA1.1 UNE0.2 =M9.7 UE0.3 ZVZ1 UM9.7 BE > "$work/l15.awl"
passes=1000000
printf 'list l15.awl\ntest "hold"\n  set E0.0=1\n  hold A0.0=1 M9.7=1 for %d passes\n' $passes > "$work/hold.test"
steps=$(( passes * 14 ))

. bench/best_of.sh

cores=$(nproc)
{
  echo "list l15.awl"
  for i in $(seq 1 64); do printf 'test "hold %d"\n  set E0.0=1\n  hold A0.0=1 M9.7=1 for %d passes\n' "$i" $passes; done
} > "$work/many.test"
{
  echo "list l15.awl"
  seq 1 100000 | sed 's/.*/test "&"/'
} > "$work/empty.test"

examples=$(best "$OMRIX" test examples/*.test)
echo "omrix test examples/*.test ($(tail -1 "$work/out")): $(awk -v t="$examples" 'BEGIN { printf "%.1f", t * 1000 }') ms"
covered=$(best quiet "$OMRIX" test examples/*.test --coverage "$work/examples.info")
echo "the same with --coverage: $(awk -v t="$covered" 'BEGIN { printf "%.1f", t * 1000 }') ms, $(times "$covered" "$examples") times the run without"
hold=$(best "$OMRIX" test "$work/hold.test")
echo "omrix test, hold at every pass end of a 15-line list, $passes passes ($steps steps): $hold s, $(awk -v s=$steps -v t="$hold" 'BEGIN { printf "%.0f", s / t / 1e6 }') million steps a second"
drawn=$(best "$OMRIX" test "$work/hold.test" --chart)
echo "the same with --chart, recorded for a failure's chart: $drawn s, $(awk -v s=$steps -v t="$drawn" 'BEGIN { printf "%.0f", s / t / 1e6 }') million steps a second"
covered=$(best quiet "$OMRIX" test "$work/hold.test" --coverage "$work/hold.info")
echo "the same with --coverage: $covered s, $(awk -v s=$steps -v t="$covered" 'BEGIN { printf "%.0f", s / t / 1e6 }') million steps a second, $(times "$covered" "$hold") times the run without"
single=
for jobs in 1 4 "$cores"; do
  took=$(best "$OMRIX" test "$work/many.test" -j "$jobs")
  rate=$(awk -v s=$(( steps * 64 )) -v t="$took" 'BEGIN { printf "%.0f", s / t / 1e6 }')
  [ -n "$single" ] || single=$rate
  echo "omrix test -j $jobs of $cores cores, 64 such tests ($(( steps * 64 )) steps): $took s, $rate million steps a second, $(awk -v r="$rate" -v one="$single" -v n="$jobs" 'BEGIN { printf "%.2f times those of -j 1, %.2f a thread", r / one, r / one / n }')"
done
empty=$(best "$OMRIX" test "$work/empty.test")
echo "omrix test of 100,000 empty tests, read and run ($(tail -1 "$work/out")): $empty s"
# One test of 200,000 timed sets, asked for the latest first, then a pass through all of them: each is
# waited for among the rest, which a search through them all would make quadratic.
awk 'BEGIN { print "list l15.awl"; print "test \"timed\""
  for (i = 200000; i >= 1; i--) printf "  set E0.0=%d at %dms\n", i % 2, i; print "  pass 201s" }' > "$work/timed.test"
timed=$(best "$OMRIX" test "$work/timed.test")
echo "omrix test of one test of 200,000 timed sets asked for the latest first ($(tail -1 "$work/out")): $timed s"

# A class: 1,000 lists of 40 lines, a latch and a timer among 30 lines of other networks; every tenth
# forgets its reset and fails half the tests, every fiftieth has a faulty line and does not load. The
# scenario's 20 tests each run a second or so of virtual time, as a teacher's do.
mkdir "$work/class"
for i in $(seq -w 1 1000); do
  {
    echo UE0.0; echo SA0.0; echo UE0.1
    if [ $(( 10#$i % 10 )) -eq 3 ]; then echo SA0.1; else echo RA0.0; fi
    echo UE0.2; echo LKT10.1; echo SIT1
    if [ $(( 10#$i % 50 )) -eq 7 ]; then echo UQ1; else echo UT1; fi
    echo =A0.2
    for n in $(seq 0 9); do echo "UE1.$(( n % 8 ))"; echo "ONM2.$(( n % 8 ))"; echo "=M$(( 3 + n / 8 )).$(( n % 8 ))"; done
    echo BE
  } > "$work/class/list$i.awl"
done
{
  echo "list none.awl"
  for t in $(seq 1 10); do
    printf 'test "sets %d"\n  pulse E0.0 for %dms\n  hold A0.0=1 for 1s\n' "$t" "$t"
    printf 'test "resets %d"\n  set E0.0=1\n  pass\n  set E0.0=0 E0.1=1\n  hold A0.0=0 for 1s\n' "$t"
  done
} > "$work/class.test"
pin=()
[ "$cores" -ge 8 ] && command -v taskset > /dev/null && pin=(taskset -c 0-7)
# Lists that fail and lists that do not load end it with status 1 or 3, as they should.
class_run() { "${pin[@]}" "$OMRIX" test "$work/class.test" --lists "$work/class" -j "$1" || [ $? -le 3 ]; }
class=$(best class_run 8)
echo "omrix test of a class, 1,000 lists of 40 lines against 20 tests, -j 8 on 8 of $cores cores ($(tail -1 "$work/out")): $class s"
alone=$(best class_run 1)
echo "the same with -j 1: $alone s, $(times "$alone" "$class") times the time of -j 8"
