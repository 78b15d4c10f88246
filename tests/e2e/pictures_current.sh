#!/usr/bin/env bash
# The pictures of the README and the guide are what omrix draws now: pictures/draw.sh of this build gives
# the committed pictures/traffic.txt and pictures/traffic.svg byte for byte, and the guide's chapter on
# pictures shows that text. When the
# charts change on purpose, make pictures draws them again.
#   pictures_current.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/omrix-pictures-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

BUILD=$build "$src/pictures/draw.sh" "$scratch"
for picture in traffic.txt traffic.svg; do
  cmp -s "$scratch/$picture" "$src/pictures/$picture" ||
    fail "pictures/$picture is not what omrix draws now (make pictures draws it again): $(diff "$scratch/$picture" "$src/pictures/$picture" | head -5)"
done
# The SVG as its consumers take it: well-formed, and rendered.
xmllint --noout --nonet "$scratch/traffic.svg" || fail "xmllint refuses pictures/traffic.svg"
rsvg-convert --format=png --output="$scratch/traffic.png" "$scratch/traffic.svg" ||
  fail "rsvg-convert cannot render pictures/traffic.svg"
# The text as one block of the guide, line for line.
picture=$(cat "$scratch/traffic.txt")
guide=$(cat "$src/doc/pictures.md")
[[ $guide == *"$picture"* ]] || fail "doc/pictures.md does not show pictures/traffic.txt as it is"
