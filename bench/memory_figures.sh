#!/usr/bin/env bash
# The memory omrix test takes for a scenario file, as peak resident memory per byte of the file: files of
# 60 MiB, just under the limit of 64 MiB, of several shapes, read and run, or read alone where running
# would only repeat the same test (their list is missing, so the reading is all they cost); and a file of
# 100 MB, which is refused by its size. Then the memory of results as they come: a million tests without
# a report and with --junit, a hundred thousand and two hundred thousand with a trace each (--vcd-dir),
# and a class of a hundred thousand lists, as peak memory per test or per list. Peak memory is GNU time's maximum resident set size.
#
#   bench/memory_figures.sh        (after make; BUILD=dir picks another build tree)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
OMRIX=$PWD/$BUILD/omrix
command -v /usr/bin/time >/dev/null || { echo "memory figures need GNU time (Debian package time)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/latch.awl "$work/"
size=$((60 * 1024 * 1024))

# FILE LIST: the file of `size` bytes, its first line naming LIST, then one line repeated (from stdin).
make_file() {
  local file=$1 list=$2 line
  IFS= read -r line
  { printf 'list %s\ntest "t"\n' "$list"; yes "$line" | head -c "$size" || true; } > "$work/$file"
}
# The same, the lines of a test (on stdin, @ standing for its number) repeated for test after test.
make_tests() {
  local file=$1
  { echo "list latch.awl"; awk -v size="$size" 'BEGIN { RS = "^$" } { n = split($0, part, "@")
      for (i = 0; total < size; i++) { for (p = 1; p < n; p++) { printf "%s%d", part[p], i; total += length(part[p]) + 6 }
        printf "%s\n", part[n]; total += length(part[n]) + 1 } }'; } > "$work/$file"
}

measure() {
  local what=$1 file=$2
  local bytes kib
  bytes=$(stat -c %s "$work/$file")
  kib=$( { /usr/bin/time -f %M "$OMRIX" test "$work/$file" 2>&1 >/dev/null || true; } | tail -1)
  awk -v w="$what" -v b="$bytes" -v k="$kib" 'BEGIN { printf "%-68s %5.1f MiB, peak %6.1f MiB, %.2f bytes a byte\n", w, b / 1048576, k / 1024, k * 1024 / b }'
}

printf 'test "latch @"\n  set E0.0=1\n  pass\n  expect A0.0=1\n  set E0.0=0 E0.1=1\n  hold A0.0=0 for 3 passes' | make_tests mixed.test
measure "tests of five commands each, read and run" mixed.test
echo "  pass" | make_file pass.test latch.awl
measure "one test of a pass a line, read and run" pass.test
printf 'test "latch @"\n  pulse E0.0 for 1ms\n  hold A0.0=1 for 0.5ms\n  set E0.1=1 at 2ms\n  until A0.0=0 within 3ms' \
  | make_tests timed.test
measure "tests of timed commands (pulse, hold, set at, until), read and run" timed.test
echo "  pass 2.5ms" | make_file seconds.test latch.awl
measure "one test of a pass of 2.5ms a line, read and run" seconds.test
echo "  pass 0.50ms" | make_file written.test missing.awl
measure "times written otherwise than plainly, kept as written, read" written.test
printf 'test "t@"' | make_tests tests.test
sed -i '1s/.*/list missing.awl/' "$work/tests.test"
measure "a test a line, read" tests.test
echo "  expect A00.0=01 T01<5" | make_file odd.test missing.awl
measure "checks written with leading zeros, kept as written, read" odd.test
{ printf 'list missing.awl\ntest "t"\nexpect'; { yes ' A0.0=0' || true; } | head -c "$size" | tr -d '\n'; echo; } > "$work/line.test"
measure "one line of 9 million conditions, read" line.test
{ printf 'list latch.awl\ntest "t"\nexpect'; { yes ' A0.0=0' || true; } | head -c "$size" | tr -d '\n'; echo; } > "$work/held.test"
measure "one line of 9 million conditions that hold, read and run" held.test
{ printf 'list latch.awl\ntest "t"\nexpect'; { yes ' A0.0=1' || true; } | head -c "$size" | tr -d '\n'; echo; } > "$work/failed.test"
measure "one line of 9 million conditions that fail, read and run" failed.test
echo "frob" | make_file mistakes.test missing.awl
measure "a mistake a line, read" mistakes.test
head -c 100000000 /dev/zero | tr '\0' '\n' > "$work/big.test"
measure "100 MB, refused by its size" big.test

# COUNT WHAT FILE ARGS...: the peak memory of omrix test FILE ARGS... over COUNT tests or lists.
per() {
  local count=$1 what=$2 file=$3 kib
  shift 3
  kib=$( { /usr/bin/time -f %M "$OMRIX" test "$work/$file" "$@" 2>&1 >/dev/null || true; } | tail -1)
  awk -v w="$what" -v n="$count" -v k="$kib" 'BEGIN { printf "%-68s peak %6.1f MiB, %.0f bytes each\n", w, k / 1024, k * 1024 / n }'
}
# A test of a set, a pass and an expect, a million times; every tenth fails, so that the report holds
# failures too. The report and the traces are written as the results come, in order.
awk 'BEGIN { print "list latch.awl"; for (i = 0; i < 1000000; i++) printf "test \"t%d\"\n  set E0.0=1\n  pass\n  expect A0.0=%d\n", i, i % 10 != 0 }' > "$work/million.test"
per 1000000 "1,000,000 tests, read and run, a test" million.test
per 1000000 "the same with --junit, a test" million.test --junit "$work/million.xml"
# With a trace each: what a test costs beyond a first 100,000, the traces' buffers on every thread apart.
head -n 400001 "$work/million.test" > "$work/hundred.test"
head -n 800001 "$work/million.test" > "$work/two.test"
kib() { { /usr/bin/time -f %M "$OMRIX" test "$@" 2>&1 >/dev/null || true; } | tail -1; }
hundred=$(kib "$work/hundred.test" --vcd-dir "$work/traces")
rm -rf "$work/traces"
two=$(kib "$work/two.test" --vcd-dir "$work/traces")
awk -v a="$hundred" -v b="$two" 'BEGIN { printf "%-68s peak %6.1f / %6.1f MiB, %.0f bytes a test more\n",
  "100,000 and 200,000 of them with --vcd-dir", a / 1024, b / 1024, (b - a) * 1024 / 100000 }'
rm -rf "$work/traces" "$work/million.xml"
# A class of 100,000 lists of 12 lines against one test: a list's store is made when its first test runs
# and freed when its last is done.
mkdir "$work/class"
awk -v dir="$work/class" 'BEGIN { for (i = 0; i < 100000; i++) { f = sprintf("%s/l%06d.awl", dir, i)
    printf "UE0.0\nSA0.0\nUE0.1\nRA0.0\nUE0.2\n=A0.1\nUE0.3\n=A0.2\nUE0.4\n=M0.%d\nUA0.0\nBE\n", i % 8 > f; close(f) } }'
printf 'list none.awl\ntest "latch"\n  set E0.0=1\n  pass\n  expect A0.0=1\n' > "$work/class.test"
per 100000 "a class of 100,000 lists of 12 lines against one test, a list" class.test --lists "$work/class"
