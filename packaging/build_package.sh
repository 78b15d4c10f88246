#!/usr/bin/env bash
# make package: the Debian package of the source tree SOURCE, built in the tree BUILD with Debian's build
# flags (every hardening feature on) and written to OUT/omrix_VERSION_ARCH.deb, its programs stripped.
#
# The same commit gives the same bytes wherever and whenever it is built: every time stamp in the package
# is SOURCE_DATE_EPOCH (the time of the last commit, unless the caller sets it), the compiler writes the
# source's path as ".", and nothing compressed keeps a name or a time.
#   build_package.sh SOURCE BUILD OUT [JOBS]
set -euo pipefail
fail() {
  echo "make package: $*" >&2
  exit 1
}
[ $# -ge 3 ] || fail "usage: build_package.sh SOURCE BUILD OUT [JOBS]"
src=$(cd "$1" && pwd)
mkdir -p "$2" "$3"
build=$(cd "$2" && pwd)
out=$(cd "$3" && pwd)
jobs=${4:-$(nproc)}

command -v dpkg-buildflags >/dev/null || fail "dpkg-buildflags is missing (Debian's package dpkg-dev)"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct 2>/dev/null) ||
    fail "$src is no git checkout: set SOURCE_DATE_EPOCH to the time the package is to carry"
fi
export SOURCE_DATE_EPOCH

# dpkg-buildflags maps the directory it is run in to "." in what the compiler writes down; the build tree
# is mapped to "build" after it, wherever it is, since the programs' build ids are made from all of that.
eval "$(cd "$src" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
CXXFLAGS+=" -ffile-prefix-map=$build=build"
# Later releases of dpkg add these to hardening=+all where the compiler has them (stack clash protection,
# and branch protection on amd64), and hardening-check asks for them already.
for flag in -fstack-clash-protection -fcf-protection; do
  if echo 'int main() {}' | "${CXX:-c++}" -x c++ -Werror "$flag" -o /dev/null - 2>/dev/null; then
    CXXFLAGS+=" $flag"
  fi
done

# The flags are given on every run, not only to a new tree, so that a change of them is never missed.
# CMake takes no CPPFLAGS of its own: they go in front of the compiler's flags, as Debian's helpers do.
cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMRIX_TESTS=OFF -DOMRIX_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >"$build/configure.log" ||
  fail "the configure step failed: $(cat "$build/configure.log")"
cmake --build "$build" -j "$jobs" --target all debian_changelog
# The directories in the package take their modes from the umask: the usual one for packages.
(umask 022 && cpack --config "$build/CPackConfig.cmake" -B "$out")
