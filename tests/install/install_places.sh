#!/usr/bin/env bash
# make install and make uninstall into places whose names hold blanks, semicolons and quotes, given as a
# user gives them (a relative DESTDIR taken from the directory make runs in): every file lands under
# exactly that place and nowhere else, and the uninstall takes all of it away again.
#   install_places.sh SOURCE_DIR BUILD_DIR
. "$(dirname "$0")/common.sh"
src=$1
build=$2

# make as a user runs it in the source tree, the programs built already (-o programs: not built again here,
# with other flags than the tree was configured with).
make_in_source() {
  user_make -s -C "$src" -o programs BUILD="$build" "$@" >"$scratch/make.log" 2>&1
}
entries() { (cd "$1" && find . -mindepth 1 | LC_ALL=C sort); }

# DESTDIR, relative to the source tree where make runs | PREFIX | where the files are to land
base=$scratch/places
mkdir "$base"
here=$(realpath --relative-to="$src" "$base")
places=(
  "$here/st age|/opt/my tools|$base/st age/opt/my tools"
  "$base/de;st|/opt/semi;colon's|$base/de;st/opt/semi;colon's"
)
source_before=$(ls -A "$src")
for place in "${places[@]}"; do
  IFS='|' read -r destdir prefix target <<<"$place"
  cleanups+=("make_in_source uninstall DESTDIR=$(printf %q "$destdir") PREFIX=$(printf %q "$prefix")")
  make_in_source install DESTDIR="$destdir" PREFIX="$prefix" ||
    fail "make install DESTDIR='$destdir' PREFIX='$prefix' failed: $(cat "$scratch/make.log")"
  [ "$(cd "$target" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort)" = "$(expected_files "$src")" ] ||
    fail "make install DESTDIR='$destdir' PREFIX='$prefix' put elsewhere what belongs under '$target':
$(entries "$base")"
  top=${target#"$base"/}
  top=${top%%/*}
  [ "$(ls -A "$base")" = "$top" ] || fail "make install made more than '$top' in $base: $(ls -A "$base")"

  make_in_source uninstall DESTDIR="$destdir" PREFIX="$prefix" ||
    fail "make uninstall DESTDIR='$destdir' PREFIX='$prefix' failed: $(cat "$scratch/make.log")"
  [ -z "$(ls -A "$base")" ] || fail "make uninstall DESTDIR='$destdir' PREFIX='$prefix' left: $(entries "$base")"
done
[ "$(ls -A "$src")" = "$source_before" ] ||
  fail "make install changed the source tree: $(diff <(echo "$source_before") <(ls -A "$src"))"
