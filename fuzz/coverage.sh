#!/usr/bin/env bash
# What the fuzz targets reach: each is built with clang's source-based coverage, run once over its corpus
# (the seeds and what the fuzzer found, in build-fuzz/), and the lines and branches of the files layer, the
# command line and the loader that it ran are reported.
#
#   fuzz/coverage.sh [TARGET...]        (after make fuzz and a fuzzing run; default: fuzz_command)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build-fuzz-coverage
targets=("${@:-fuzz_command}")
test -f $BUILD/CMakeCache.txt || CXX=clang++ cmake -S . -B $BUILD -DOMRIX_FUZZ=ON -DOMRIX_TESTS=OFF -DOMRIX_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
cmake --build $BUILD -j "${JOBS:-8}" --target "${targets[@]}" >/dev/null
for target in "${targets[@]}"; do
  case $target in
    fuzz_command) corpus=(build-fuzz/corpus-command fuzz/scenario_corpus examples) ;;
    fuzz_scenario) corpus=(build-fuzz/corpus-scenario fuzz/scenario_corpus examples) ;;
    fuzz_loader) corpus=(build-fuzz/corpus fuzz/corpus) ;;
  esac
  existing=()
  for c in "${corpus[@]}"; do [ -d "$c" ] && existing+=("$PWD/$c"); done
  LLVM_PROFILE_FILE="$PWD/$BUILD/$target.profraw" $BUILD/$target -runs=0 -close_fd_mask=3 "${existing[@]}" >/dev/null 2>&1
  llvm-profdata merge -sparse "$BUILD/$target.profraw" -o "$BUILD/$target.profdata"
  echo "== $target"
  llvm-cov report "$BUILD/$target" -instr-profile="$BUILD/$target.profdata" \
    files/*.cpp cli/command.cpp cli/command_files.cpp cli/command_line.cpp cli/run_command.cpp cli/test_command.cpp \
    scenario/scenario.cpp cli/options.cpp shell/loader.cpp 2>/dev/null
done
