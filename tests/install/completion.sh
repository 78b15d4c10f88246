#!/usr/bin/env bash
# The bash completion of omrix, sourced as bash-completion sources it and asked as bash asks it, against
# the omrix of the build (found on PATH, as the one being completed): it is registered for omrix, and
# offers the commands, each command's options as its help names them, and for each argument the files it
# takes, in a directory that holds a list, a scenario, another file and a directory.
#   completion.sh SOURCE_DIR BUILD_DIR
. "$(dirname "$0")/common.sh"
src=$1
build=$2
completion=$src/packaging/omrix.bash-completion

registered=$(bash -c "source '$completion' && complete -p omrix" 2>&1) || fail "sourcing the completion: $registered"
[ "$registered" = "complete -F _omrix omrix" ] || fail "complete -p omrix says: $registered"

cd "$scratch"
touch latch.awl "my list.awl" latch.test notes.txt
mkdir lists

# The words on the line, the last one being completed ("" for a new word; bash makes "--vcd=x" the
# three words "--vcd", "=", "x") | what is offered, sorted, joined by blanks.
cases=(
  "omrix ''|chart check latch.awl lists/ my\\ list.awl prove run test"
  "omrix te|test"
  "omrix --|--help --history --version"
  "omrix run latch.awl --s|--seed --set --speed --steps --svg"
  "omrix check ''|latch.awl lists/ my\\ list.awl"
  "omrix check latch.awl my|my\\ list.awl"
  "omrix test ''|latch.test lists/"
  "omrix test latch.test --list ''|latch.awl lists/ my\\ list.awl"
  "omrix test latch.test --vcd-dir ''|lists/"
  "omrix run latch.awl --vcd ''|latch.awl latch.test lists/ my\\ list.awl notes.txt"
  "omrix run latch.awl --vcd = n|notes.txt"
  "omrix run latch.awl --passes ''|"
  "omrix prove latch.awl --counterexample ''|latch.test lists/"
  # A value of a few words ("search|induction|both") is one of them.
  "omrix prove latch.awl --engine ''|both induction search"
  "omrix test latch.test --engine i|induction"
  # A value that may be left out ("--chart [OPERANDS]") is no value to complete: what follows is offered.
  "omrix run --chart ''|latch.awl lists/ my\\ list.awl"
  "omrix latch.awl ''|"
  "omrix run -- --|"
)
for case in "${cases[@]}"; do
  words=${case%%|*}
  expected=${case#*|}
  offered=$(PATH="$build:$PATH" bash -c '
    source "$1"
    eval "COMP_WORDS=($2)"
    COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
    _omrix
    # What bash shows: a directory with a slash, a blank quoted.
    for word in "${COMPREPLY[@]}"; do
      [ -d "$word" ] && word+=/
      printf "%q\n" "$word"
    done | LC_ALL=C sort | paste -sd " "' bash "$completion" "$words" 2>&1)
  [ "$offered" = "$expected" ] || fail "completing '$words': '$offered', expected '$expected'"
done
