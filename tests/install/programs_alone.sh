#!/usr/bin/env bash
# make run on a machine without the libraries of the tests and the benchmarks (CMake told not to find
# them, as if GoogleTest and Google Benchmark were not installed): it builds the two programs, and only
# them, and starts omrix, which here, without a terminal, says so; make install then installs from that
# tree. The tree is kept in BUILD_DIR/programs-alone, so that a second run builds only what changed; it is
# built unoptimised, since what is built, not how, is the question, and an optimised build of its own would
# cost CI a minute and a half on two cores.
#   programs_alone.sh SOURCE_DIR BUILD_DIR
. "$(dirname "$0")/common.sh"
src=$1
tree=$2/programs-alone

status=0
setsid -w env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS nice -n 10 make -C "$src" run BUILD="$tree" \
  CMAKE_FLAGS="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_BUILD_TYPE=Debug" \
  </dev/null >"$scratch/log" 2>&1 || status=$?
grep -q "^omrix: no terminal" "$scratch/log" || fail "make run did not start omrix (status $status): $(tail -30 "$scratch/log")"
for program in omrix glumbert; do [ -x "$tree/$program" ] || fail "make run built no $program"; done
[ ! -e "$tree/tests" ] || fail "make run configured the tests"
built=$(cd "$tree" && find . -type f -perm -u+x ! -name '*.so*' ! -path './CMakeFiles/*' | grep -v '/CMakeFiles/' | LC_ALL=C sort)
[ "$built" = "$(printf './glumbert\n./omrix')" ] || fail "make run built more than the two programs: $built"
env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -s -C "$src" -o programs install BUILD="$tree" DESTDIR="$scratch/stage" \
  PREFIX=/usr >"$scratch/log" 2>&1 || fail "make install from the tree of make run failed: $(tail -20 "$scratch/log")"
[ "$(cd "$scratch/stage/usr" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)" = "$(expected_files "$src")" ] ||
  fail "make install from the tree of make run put other files: $(cd "$scratch/stage/usr" && find . -type f)"
