# Shared by the install tests: a temporary directory removed at the end, failing with a reason, running an
# installed program without a terminal, and the files an install must hold.
set -euo pipefail

scratch=$(mktemp -d "${TMPDIR:-/tmp}/omrix-install-test.XXXXXX")
cleanups=()
cleanup() {
  local status=$?
  for c in "${cleanups[@]}"; do eval "$c" >/dev/null 2>&1 || true; done
  rm -rf "$scratch"
  exit "$status"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The program in a session of its own, so that it has no controlling terminal even when the tests run in
# one: a program that wanted a terminal must not take over the developer's.
no_terminal() {
  setsid -w timeout 20 "$@" </dev/null
}

# Both programs in BIN start from anywhere, here without a terminal, and say so as they should: status 2 and
# a line that begins with the program's name. WHAT names the copy in a failure.
expect_no_terminal() {
  local bin=$1 what=$2
  for program in omrix glumbert; do
    local status=0
    (cd "$scratch" && no_terminal "$bin/$program") 2>"$scratch/err" || status=$?
    [ "$status" = 2 ] && grep -q "^$program: no terminal" "$scratch/err" ||
      fail "the $what $program without a terminal: status $status, $(cat "$scratch/err")"
  done
}

# The files an install puts under its prefix, relative to it, sorted.
expected_files() {
  local src=$1
  {
    echo bin/glumbert
    echo bin/omrix
    echo share/man/man1/omrix.1
    echo share/man/man6/glumbert.6
    (cd "$src/examples" && for f in *.awl *.test; do [ -e "$f" ] && echo "share/doc/omrix/examples/$f"; done)
  } | LC_ALL=C sort
}

# What make package does, into DIR: package_file is then the one .deb made there.
build_package() {
  local build=$1 dir=$2
  (umask 022 && cpack --config "$build/CPackConfig.cmake" -B "$dir") >"$scratch/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$scratch/cpack.log")"
  local debs=("$dir"/*.deb)
  [ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
  package_file=${debs[0]}
}
