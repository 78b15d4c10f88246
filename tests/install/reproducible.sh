#!/usr/bin/env bash
# Two make package runs from the same source give the same bytes: the package of install_package_build is
# built again from a copy of the source, in other directories, from scratch, at another time, and the two
# are compared byte for byte. Both carry the time of the last commit.
#   reproducible.sh SOURCE_DIR BUILD_DIR
. "$(dirname "$0")/common.sh"
src=$1
build=$2

find_package "$build"
first=$package_file
commit=$(git -C "$src" log -1 --format=%ct) || fail "$src is no git checkout"

# The files of the source tree, those git ignores (the build trees) left out; the copy is no checkout, so
# it is given the time of the commit.
copy=$scratch/elsewhere/source
mkdir -p "$copy"
(cd "$src" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy") ||
  fail "the source could not be copied"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$commit} NICENESS=10 user_make -C "$copy" package PACKAGE_BUILD="$scratch/tree" \
  PACKAGE_DIR="$scratch/out" >"$scratch/log" 2>&1 || fail "make package failed: $(tail -40 "$scratch/log")"
second=$scratch/out/$(basename "$first")
[ -f "$second" ] || fail "the second make package made no $(basename "$first"): $(ls "$scratch/out")"

if ! cmp -s "$first" "$second"; then
  dpkg-deb -R "$first" "$scratch/a" && dpkg-deb -R "$second" "$scratch/b"
  fail "the packages differ:
$(diff -r "$scratch/a" "$scratch/b"; diff <(dpkg-deb --contents "$first") <(dpkg-deb --contents "$second"))"
fi
