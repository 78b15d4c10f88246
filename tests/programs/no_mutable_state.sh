#!/usr/bin/env bash
# Fails when a program holds an object with static storage that can change (at namespace scope, a static
# member, a static or thread_local inside a function), other than those a signal handler has to reach.
# The state of a program lives in values that main owns and hands down; the linked programs are read
# rather than the sources, so that nothing hides behind a macro, a template or a function.
#
#   no_mutable_state.sh PROGRAM...
set -euo pipefail

# By name, each with the reason it may be there. A signal handler can reach nothing but objects of static
# storage, so its state is the one exception:
allowed=(
  # The stop signals (base/): the flag the handler sets and the pipe it writes to, so that a wait wakes up;
  # beside them the handlers the caller had and which signals it left caught, given back when the one
  # StopSignals of the process goes (the signals are the process's, not an object's).
  'base::(anonymous namespace)::g_signal'
  'base::(anonymous namespace)::g_wake'
  'base::(anonymous namespace)::g_old'
  'base::(anonymous namespace)::g_caught'
  # The console's suspend signals: the flags the handlers set and the pipe that wakes a wait for keys.
  'con::(anonymous namespace)::g_suspend_signal'
  'con::(anonymous namespace)::g_continued'
  'con::(anonymous namespace)::g_suspend_wake'
  # The console's crash reset: what a crash handler writes to the terminal and the modes it gives back.
  'con::(anonymous namespace)::g_tty'
  'con::(anonymous namespace)::g_saved_modes'
  'con::(anonymous namespace)::g_have_saved_modes'
  'con::(anonymous namespace)::g_reset'
  'con::(anonymous namespace)::g_reset_len'
)
# Constant tables that the compiler fills in as the program starts, so that they lie among what can change
# although nothing changes them: pointers to member functions.
constant=(
  'scenario::(anonymous namespace)::Reader::kVerbs'
)
# What the compiler and the C library put into every program.
toolchain='^(__TMC_END__|__data_start|data_start|__dso_handle|_edata|__bss_start|_end|completed\.[0-9]+|DW\.ref\..*)$'
# The SAT solver of proofs by induction, a library from outside linked in statically: its table of
# options, the names of its configurations and of compressed files, its terminals for messages, filled in
# as the program starts. Each solver is a value the induction owns, one to a thread; omrix sets it quiet
# and no solver writes these (only a solver asked to trace its calls by an environment variable would).
library='^CaDiCaL::'

faults=0
report() {
  [ $faults -gt 0 ] || echo "Objects of static storage that can change, outside main (state belongs in a value main owns):"
  echo "  $1"
  faults=$((faults + 1))
}
for program in "$@"; do
  # The sections that stay writable: .data and .bss, and their thread-local kin (not .data.rel.ro, which
  # is read-only once the program is loaded).
  sections=$(readelf -SW "$program" | sed -n 's/^ *\[ *\([0-9]*\)\] \(\.data\|\.bss\|\.tdata\|\.tbss\) .*/\1/p' | tr '\n' ' ')
  while IFS= read -r name; do
    [[ $name =~ $toolchain ]] && continue
    [[ $name =~ $library ]] && continue
    ok=0
    for a in "${allowed[@]}" "${constant[@]}"; do [ "$name" = "$a" ] && ok=1 && break; done
    [ $ok = 1 ] && continue
    report "$(basename "$program"): $name"
  done < <(readelf -sW "$program" |
           awk -v s="$sections" 'BEGIN { n = split(s, a, " "); for (i = 1; i <= n; i++) w[a[i]] = 1 }
                                 ($4 == "OBJECT" || $4 == "TLS") && ($7 in w) { print $8 }' |
           sed -E 's/\.(lto_priv|constprop|isra|part)\.[0-9]+//g' | c++filt | sort -u)
done
[ $faults -eq 0 ]
