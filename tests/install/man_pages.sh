#!/usr/bin/env bash
# The manual pages: groff reads them without a single warning, for the printer and for the terminal; the
# NAME line is one that man's index reads; man shows them.
#   man_pages.sh PAGE...
. "$(dirname "$0")/common.sh"

for page in "$@"; do
  name=$(basename "$page")
  for device in ps utf8; do
    out=$(groff -man -ww -z -T"$device" "$page" 2>&1) || fail "$name: groff -T$device failed: $out"
    [ -z "$out" ] || fail "$name: groff -man -ww -z -T$device says:
$out"
  done
  lexgrog "$page" >/dev/null || fail "$name: the NAME section cannot be read for man's index"

  shown=$(MANWIDTH=80 man -l "$page" 2>"$scratch/err") || fail "$name: man -l failed: $(cat "$scratch/err")"
  [ ! -s "$scratch/err" ] || fail "$name: man -l says: $(cat "$scratch/err")"
  title=${name%.*}
  grep -q "^${title^^}(${name##*.})" <<<"$shown" || fail "$name: man -l shows no title line ${title^^}(${name##*.})"
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" ENVIRONMENT "SEE ALSO"; do
    grep -q "^$section\$" <<<"$shown" || fail "$name: man -l shows no section $section"
  done
done
