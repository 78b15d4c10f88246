#!/usr/bin/env bash
# The copyright file of the package in Debian's machine-readable format, made from LICENSE, so that the
# licence is written down once: its holder from the copyright line, its text from the line after it on,
# indented by one blank, an empty line as " .". A comment names the library linked in statically, the SAT
# solver, whose own copyright file its Debian package installs.
#   copyright.sh LICENSE "NAME <ADDRESS>" OUT
set -euo pipefail
license=$1 contact=$2 out=$3

holder=$(sed -n 's/^Copyright (c) //p' "$license")
[ -n "$holder" ] || { echo "$license: no line 'Copyright (c) YEAR HOLDER'" >&2; exit 1; }
{
  echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  echo "Upstream-Name: omrix"
  echo "Upstream-Contact: $contact"
  echo
  echo "Files: *"
  echo "Copyright: $holder"
  echo "License: Expat"
  sed '1,/^Copyright (c) /d' "$license" | sed '/./,$!d' | sed 's/^$/./; s/^/ /'
  echo "Comment: omrix links the SAT solver CaDiCaL (Debian's libcadical-dev) as a static library,"
  echo " under the MIT licence, as that package's copyright file gives its holders and its terms."
} >"$out.tmp"
mv "$out.tmp" "$out"
