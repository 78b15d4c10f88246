#!/usr/bin/env bash
# The figures of omrix prove, from start to exit as a user waits for them: the traffic light's "red and
# green never at once, at any step"; the lists the two engines are measured on (those of
# tests/prove/table_lists.h, written as files here), each on one thread and on all, with the peak memory of
# the whole process, by both engines side by side and, where it decides in seconds, by the search alone.
# Each time is the best of several runs, since other work on the machine only ever adds time.
#
#   bench/prove_figures.sh        (after make; BUILD=dir picks another build tree, RUNS=n the runs)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(cd "${BUILD:-build}" && pwd)
OMRIX=$BUILD/omrix
RUNS=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Counter n+1 counted up by En.0 to En.3 together and down by En.4 to En.7: every combination of counts
# 0 to 999 is reached (a million states for two counters, 999 passes deep). A0.0 shows all at 0.
counters() {
  local n
  for n in $(seq 0 $(($1 - 1))); do
    for bit in 0 1 2 3; do echo "UE$n.$bit"; done
    echo "ZVZ$((n + 1))"
    for bit in 4 5 6 7; do echo "UE$n.$bit"; done
    echo "ZRZ$((n + 1))"
  done
  for n in $(seq 1 "$1"); do echo "UZ$n"; done
  printf '%s\n' =A0.0 BE
}
marker() { echo "M$(($1 + $2 / 8)).$(($2 % 8))"; }
# Two shift registers of N markers (from M0.0 and M10.0) fed by E0.0; A0.0 and A0.1 show their last bits.
shift_registers() {
  local base i
  for base in 0 10; do
    for i in $(seq $(($1 - 1)) -1 1); do echo "U$(marker $base $((i - 1)))"; echo "=$(marker $base "$i")"; done
    printf '%s\n' UE0.0 "=$(marker $base 0)"
  done
  printf '%s\n' "U$(marker 0 $(($1 - 1)))" =A0.0 "U$(marker 10 $(($1 - 1)))" =A0.1 BE
}
# A binary counter of N markers from M0.0, one up every pass: one state a pass.
binary_counter() {
  local i m
  printf '%s\n' ONM5.0 =M5.0
  for i in $(seq 0 $(($1 - 1))); do
    m=$(marker 0 "$i")
    printf '%s\n' "U$m" UM5.0 =M6.0 "U$m" UNM5.0 O "UN$m" UM5.0 "=$m" UM6.0 =M5.0
  done
  echo BE
}
counters 2 > "$work/counters16.awl"
counters 4 > "$work/counters32.awl"
shift_registers 20 > "$work/shift20.awl"
shift_registers 40 > "$work/shift40.awl"
binary_counter 16 > "$work/binary16.awl"

. bench/best_of.sh

# A counterexample is an answer too: status 1 as well as 0.
answers() { "$@" || [ $? -eq 1 ]; }

traffic=$(best "$OMRIX" prove examples/traffic.awl --always "AB0!=5 AB0!=7" --each-step)
echo "omrix prove, traffic light, red and green never at once at any step: $(awk -v t="$traffic" 'BEGIN { printf "%.1f", t * 1000 }') ms ($(sed 's/.*(//; s/).*//' "$work/out"))"

cores=$(nproc)
# figure NAME LIST GOAL... : one line for each number of threads, with the answer and the statistics.
figure() {
  local name=$1 list=$2 threads took peak
  shift 2
  for threads in 1 "$cores"; do
    took=$(best answers "$OMRIX" prove "$work/$list" "$@" --stats -j "$threads")
    peak=$( { /usr/bin/time -f %M "$OMRIX" prove "$work/$list" "$@" -j "$threads" > /dev/null || true; } 2>&1 | tail -1)
    echo "omrix prove, $name, -j $threads: $took s, peak resident $(awk -v k="$peak" 'BEGIN { printf "%.0f", k / 1024 }') MiB"
    sed "s|^$work/||; s/^/    /" "$work/out"
  done
}
figure "two counters on 16 inputs, never A0.0=1 Z2>0" counters16.awl --never "A0.0=1 Z2>0"
figure "the same, the search alone (a million states)" counters16.awl --never "A0.0=1 Z2>0" --engine search
figure "two counters on 16 inputs, never Z1=250 Z2=250 (250 passes)" counters16.awl --never "Z1=250 Z2=250"
figure "two 20-bit shift registers, never A0.0=1 A0.1=0" shift20.awl --never "A0.0=1 A0.1=0"
figure "the same, the search alone" shift20.awl --never "A0.0=1 A0.1=0" --engine search
figure "two 40-bit shift registers, never A0.0=1 A0.1=0" shift40.awl --never "A0.0=1 A0.1=0"
figure "four counters on 32 inputs, never A0.0=1 Z4>0" counters32.awl --never "A0.0=1 Z4>0"
figure "a 16-bit binary counter, never MB0=255 MB1=255 (65535 passes)" binary16.awl --never "MB0=255 MB1=255" --within 70000
figure "the same, the search alone" binary16.awl --never "MB0=255 MB1=255" --within 70000 --engine search
