#!/usr/bin/env bash
# make package: the Debian package as dpkg-deb shows it (name, version, a Depends line with the ncursesw
# runtime, every file with its owner and mode), unpacked into a temporary root whose programs run and name
# no path of the build.
#   package.sh SOURCE_DIR BUILD_DIR VERSION
. "$(dirname "$0")/common.sh"
src=$1
build=$2
version=$3

build_package "$build" "$scratch/package"
deb=$package_file
[ "$(basename "$deb")" = "omrix_${version}_$(dpkg --print-architecture).deb" ] || fail "the package is named $(basename "$deb")"

info=$(dpkg-deb --info "$deb")
for line in "Package: omrix" "Version: $version"; do
  grep -qx " $line" <<<"$info" || fail "dpkg-deb --info shows no line '$line':
$info"
done
grep -q "^ Maintainer: .*<.*@.*>$" <<<"$info" || fail "no maintainer with an address: $info"
grep -q "^ Section: ." <<<"$info" || fail "no section: $info"
grep -q "^ Description: ." <<<"$info" || fail "no description: $info"
depends=$(grep "^ Depends: " <<<"$info") || fail "no Depends line: $info"
grep -Eq "(: |, )libncursesw[0-9]+( |,|$)" <<<"$depends" || fail "Depends names no ncursesw runtime: $depends"

# Every file in the package under /usr, owned by root, with the modes a package wants.
listing=$(dpkg-deb --contents "$deb")
files=$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing" | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$files" = "$(expected_files "$src")" ] || fail "the package holds other files than expected:
$(diff <(echo "$files") <(expected_files "$src"))"
odd=$(awk '$2 != "root/root" ||
           ($6 ~ /\/bin\/./ && $1 != "-rwxr-xr-x") ||
           ($6 ~ /\/share\/.*[^/]$/ && $1 != "-rw-r--r--") ||
           ($1 ~ /^d/ && $1 != "drwxr-xr-x")' <<<"$listing")
[ -z "$odd" ] || fail "entries with another owner or mode than expected:
$odd"

root=$scratch/root
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
expect_no_terminal "$root/usr/bin" unpacked
# A program that found its files by a path fixed at build time would carry that path.
for program in omrix glumbert; do
  for place in "$src" "$build"; do
    if strings "$root/usr/bin/$program" | grep -qF "$place"; then fail "$program names $place"; fi
  done
done
cmp -s "$src/man/glumbert.6" "$root/usr/share/man/man6/glumbert.6" || fail "glumbert.6 is not the page of the source"
