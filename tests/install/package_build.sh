#!/usr/bin/env bash
# make package as a user runs it, once for all the tests of the package (it is a whole optimised build of
# its own): the package of this source tree in BUILD_DIR/package-test/out, built in the tree
# BUILD_DIR/package-test/tree, which is kept, so that a second run builds only what changed. Not one
# compiler warning on the way.
#   package_build.sh SOURCE_DIR BUILD_DIR
. "$(dirname "$0")/common.sh"
src=$1
build=$2
dir=$(package_dir "$build")

rm -rf "$dir/out"
NICENESS=10 user_make -C "$src" package PACKAGE_BUILD="$dir/tree" PACKAGE_DIR="$dir/out" >"$scratch/log" 2>&1 ||
  fail "make package failed: $(tail -40 "$scratch/log")"
if grep -iE "warning:|CMake Warning" "$scratch/log"; then fail "make package warned (above)"; fi
find_package "$build"
