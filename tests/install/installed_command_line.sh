#!/usr/bin/env bash
# The installed programs answer on the command line: from make install into a staging directory and from
# the Debian package unpacked into a temporary root, "omrix --version" and "glumbert --version" print the
# version of the project and its licence, "omrix check" of the installed latch.awl ends with status 0, and
# so does "omrix test" of the installed scenario files, which find their lists beside them.
#   installed_command_line.sh SOURCE_DIR BUILD_DIR VERSION
. "$(dirname "$0")/common.sh"
src=$1
build=$2
version=$3

stage=$scratch/stage
cleanups+=("user_make -s -C '$src' BUILD='$build' uninstall DESTDIR='$stage'")
DESTDIR=$stage cmake --install "$build" --prefix /usr/local >"$scratch/install.log" 2>&1 ||
  fail "the install failed: $(cat "$scratch/install.log")"

find_package "$build"
root=$scratch/root
dpkg -x "$package_file" "$root" || fail "dpkg -x failed"

for prefix in "$stage/usr/local" "$root/usr"; do
  omrix=$prefix/bin/omrix
  for program in "$omrix" "$prefix/games/glumbert"; do
    status=0
    shown=$(cd "$scratch" && no_terminal "$program" --version 2>"$scratch/err") || status=$?
    expected="$(basename "$program") $version
Released under the MIT licence."
    [ "$status" = 0 ] && [ "$shown" = "$expected" ] ||
      fail "$program --version: status $status, '$shown' (expected '$expected'), $(cat "$scratch/err")"
  done

  latch=$prefix/share/doc/omrix/examples/latch.awl
  status=0
  shown=$(cd "$scratch" && no_terminal "$omrix" check "$latch" 2>&1) || status=$?
  [ "$status" = 0 ] || fail "$omrix check $latch: status $status, $shown"

  status=0
  shown=$(cd "$scratch" && no_terminal "$omrix" test "$prefix"/share/doc/omrix/examples/*.test 2>&1) || status=$?
  [ "$status" = 0 ] || fail "$omrix test of the installed scenario files: status $status, $shown"
done
