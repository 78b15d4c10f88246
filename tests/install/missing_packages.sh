#!/usr/bin/env bash
# make on a machine where a package it needs is missing, as a newcomer meets it: the packages a target
# needs are installed with apt-get as root, with sudo -n where that works, and otherwise make stops at once
# with the one line to run, having built nothing; a target never asks for what it does not need. The
# machine is a PATH of its own: every command of this one but the hidden consumer, with a dpkg-query that
# says what is installed, and an apt-get, a sudo and an id that only write down what they were asked, so
# that nothing is ever installed for real.
#   missing_packages.sh SOURCE_DIR
. "$(dirname "$0")/common.sh"
src=$1
fake=$scratch/fake
bin=$scratch/bin
asked=$scratch/asked
mkdir -p "$fake" "$bin"

# Not installed, as dpkg says it: $MISSING; everything else is.
cat >"$fake/dpkg-query" <<'EOF'
#!/bin/sh
for package; do
  case "$package" in -*) continue ;; esac
  case " $MISSING " in *" $package "*) echo "not-installed $package" ;; *) echo "installed $package" ;; esac
done
EOF
cat >"$fake/id" <<'EOF'
#!/bin/sh
echo "$UID_IS"
EOF
# sudo -n works when $SUDO is "works"; either way it writes down what it was asked.
cat >"$fake/sudo" <<'EOF'
#!/bin/sh
if [ "$1" = -n ] && [ "$#" = 2 ] && [ "$2" = true ]; then [ "$SUDO" = works ]; exit; fi
echo "sudo $*" >>"$ASKED"
EOF
cat >"$fake/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$ASKED"
EOF
chmod +x "$fake"/*
# Every command of this one, the fakes in the place of theirs; machine NAME... hides the commands NAME
# (and brings back those hidden before).
cp "$fake"/* "$bin"
for dir in /usr/local/bin /usr/bin /bin /usr/sbin /sbin; do
  for name in "$dir"/*; do
    name=${name##*/}
    [ -e "$bin/$name" ] || ln -s "$dir/$name" "$bin/$name"
  done
done
mkdir "$scratch/hidden"
machine() {
  local name
  for name in "$scratch/hidden"/*; do [ -e "$name" ] && mv "$name" "$bin/"; done
  for name in "$@"; do mv "$bin/$name" "$scratch/hidden/"; done
}

# The command, on that machine: its status, what it said and what it asked apt-get and sudo for.
run() {
  : >"$asked"
  status=0
  (cd "$src" && env PATH="$bin" ASKED="$asked" MISSING="$missing" UID_IS="$uid" SUDO="$sudo" "$@") \
    >"$scratch/out" 2>&1 || status=$?
  said=$(cat "$scratch/out")
  asked_for=$(cat "$asked")
}
expect() {
  local what=$1 want_status=$2 want_said=$3 want_asked=$4
  [ "$status" = "$want_status" ] || fail "$what: status $status, not $want_status: $said"
  [ "$said" = "$want_said" ] || fail "$what: said
$said
and not
$want_said"
  [ "$asked_for" = "$want_asked" ] || fail "$what: asked for
$asked_for
and not
$want_asked"
}

line="  sudo apt-get install --no-install-recommends libxml2-utils"
stop="make test needs Debian packages that are not installed: libxml2-utils. Run this, then make test again:
$line"
install="apt-get install -y -qq --no-install-recommends libxml2-utils"
installing="make test: installing the Debian packages it needs: libxml2-utils"

# xmllint hidden and its package not installed.
machine xmllint
missing=libxml2-utils uid=1000 sudo=fails
run .ci/install-packages "make test" tests
expect "no root, no sudo" 1 "$stop" ""
sudo=works
run .ci/install-packages "make test" tests
expect "sudo -n" 0 "$installing" "sudo -n apt-get update -qq
sudo -n $install"
uid=0 sudo=fails
run .ci/install-packages "make test" tests
expect "as root" 0 "$installing" "apt-get update -qq
$install"
# What the programs alone need is there: make run asks for nothing.
uid=1000
run .ci/install-packages "make run"
expect "make run" 0 "" ""
# No sudo at all: the line for root.
machine xmllint sudo
run .ci/install-packages "make test" tests
expect "no sudo" 1 "make test needs Debian packages that are not installed: libxml2-utils. Run this, then make test again:
  su -c 'apt-get install --no-install-recommends libxml2-utils'" ""

# A library, which only dpkg can say is there; a command another package gives counts as its own.
machine
missing="libgtest-dev emacs-nox" uid=1000 sudo=fails
run .ci/install-packages "make test" tests
expect "a library" 1 "make test needs Debian packages that are not installed: libgtest-dev. Run this, then make test again:
  sudo apt-get install --no-install-recommends libgtest-dev" ""
run .ci/install-packages "make run"
expect "make run without GoogleTest" 0 "" ""
missing=""
run .ci/install-packages "make test" tests
expect "nothing missing" 0 "" ""

# make itself stops before it configures anything, with the line and its own word of the failed step, in
# a tree that is then still not there.
machine xmllint
missing=libxml2-utils uid=1000 sudo=fails
run env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -s test BUILD="$scratch/tree"
[ "$status" != 0 ] || fail "make test went on without libxml2-utils: $said"
[ "$(printf '%s\n' "$said" | head -2)" = "$stop" ] || fail "make test said: $said"
[ ! -e "$scratch/tree" ] || fail "make test began a build: $(ls -A "$scratch/tree")"
