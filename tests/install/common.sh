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

# Both programs under PREFIX start from anywhere, here without a terminal, and say so as they should: status
# 2 and a line that begins with the program's name. WHAT names the copy in a failure.
expect_no_terminal() {
  local prefix=$1 what=$2
  for program in bin/omrix games/glumbert; do
    local name=${program#*/} status=0
    (cd "$scratch" && no_terminal "$prefix/$program") 2>"$scratch/err" || status=$?
    [ "$status" = 2 ] && grep -q "^$name: no terminal" "$scratch/err" ||
      fail "the $what $name without a terminal: status $status, $(cat "$scratch/err")"
  done
}

# The files an install puts under its prefix, relative to it, sorted.
expected_files() {
  local src=$1
  {
    echo bin/omrix
    echo games/glumbert
    echo share/bash-completion/completions/omrix
    echo share/doc/omrix/copyright
    echo share/doc/omrix/README.md
    echo share/doc/omrix/pictures/traffic.svg
    (cd "$src/doc" && for f in *.md; do echo "share/doc/omrix/doc/$f"; done)
    echo share/man/man1/omrix.1.gz
    echo share/man/man6/glumbert.6.gz
    (cd "$src/examples" && for f in *.awl *.test; do [ -e "$f" ] && echo "share/doc/omrix/examples/$f"; done)
  } | LC_ALL=C sort
}

# The package that the test install_package_build made with make package, in BUILD/package-test.
package_dir() { echo "$1/package-test"; }
find_package() {
  local debs=("$(package_dir "$1")"/out/*.deb)
  [ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "make package made no single .deb: ${debs[*]}"
  package_file=${debs[0]}
}

# make in the source tree as a user runs it, not as part of the make that runs these tests. A package build
# is run with NICENESS=10, so that the end-to-end tests beside it keep their pace.
user_make() {
  env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS ${NICENESS:+nice -n "$NICENESS"} make "$@"
}
