#!/usr/bin/env bash
# The package that make package made, as Debian's tools see it: dpkg-deb's view (name, version, a Depends
# line with the ncursesw runtime, every file with its owner, mode and time), lintian without an error or a
# warning, hardening-check on both programs, a changelog that dpkg-parsechangelog reads; unpacked into a
# temporary root, programs that run and name no path of the build, and the manual pages of the source.
#   package.sh SOURCE_DIR BUILD_DIR VERSION
. "$(dirname "$0")/common.sh"
src=$1
build=$2
version=$3

find_package "$build"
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
# The completion works where bash-completion is installed, which a package recommends.
grep -qx " Recommends: bash-completion" <<<"$info" || fail "no Recommends line for bash-completion: $info"
grep -Eq "(: |, )libncursesw[0-9]+( |,|$)" <<<"$depends" || fail "Depends names no ncursesw runtime: $depends"

# Every file in the package under /usr, owned by root, with the modes a package wants, and every entry
# with the time of the last commit.
listing=$(dpkg-deb --contents "$deb")
files=$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing" | sed 's|^\./usr/||' | LC_ALL=C sort)
expected=$( (expected_files "$src"; echo share/doc/omrix/changelog.gz) | LC_ALL=C sort)
[ "$files" = "$expected" ] || fail "the package holds other files than expected:
$(diff <(echo "$files") <(echo "$expected"))"
odd=$(awk '$2 != "root/root" ||
           ($6 ~ /\/(bin|games)\/./ && $1 != "-rwxr-xr-x") ||
           ($6 ~ /\/share\/.*[^/]$/ && $1 != "-rw-r--r--") ||
           ($1 ~ /^d/ && $1 != "drwxr-xr-x")' <<<"$listing")
[ -z "$odd" ] || fail "entries with another owner or mode than expected:
$odd"
if commit=$(git -C "$src" log -1 --format=%ct 2>/dev/null); then
  when=$(date -d "@${SOURCE_DATE_EPOCH:-$commit}" '+%Y-%m-%d %H:%M')
  other=$(awk -v when="$when" '$4 " " $5 != when' <<<"$listing")
  [ -z "$other" ] || fail "entries with another time than $when, the last commit's:
$other"
fi

# lintian's own checks of a binary package, the pedantic ones shown too.
lintian --fail-on error,warning --pedantic --display-info "$deb" >"$scratch/lintian" 2>&1 ||
  fail "lintian: $(cat "$scratch/lintian")"

root=$scratch/root
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
expect_no_terminal "$root/usr" unpacked
# The C library's start files of Debian 12 carry no marks of control-flow protection, so that no program
# linked against them can have it (Debian's own programs of that release have none): hardening-check
# asks for it where the start files have it.
start_files=$(readelf -n "$("${CXX:-c++}" -print-file-name=Scrt1.o)" 2>/dev/null)
cf=--nocfprotection
grep -q "x86 feature: IBT, SHSTK" <<<"$start_files" && cf=
hardening-check $cf "$root/usr/bin/omrix" "$root/usr/games/glumbert" >"$scratch/hardening" 2>&1 ||
  fail "hardening-check: $(cat "$scratch/hardening")"

# A program that found its files by a path fixed at build time would carry that path.
for program in bin/omrix games/glumbert; do
  for place in "$src" "$build"; do
    if strings "$root/usr/$program" | grep -qF "$place"; then fail "$program names $place"; fi
  done
done
share=$root/usr/share
for page in man1/omrix.1 man6/glumbert.6; do
  gzip -dc "$share/man/$page.gz" | cmp -s - "$src/man/${page#*/}" || fail "$page.gz is not the page of the source"
done
grep -qx "License: Expat" "$share/doc/omrix/copyright" || fail "the copyright file names no licence"
# The README and the guide where a user of the package looks for them, as the source has them.
for doc in README.md doc/README.md doc/install.md; do
  cmp -s "$share/doc/omrix/$doc" "$src/$doc" || fail "share/doc/omrix/$doc is not the $doc of the source"
done
# Debian keeps glumbert in /usr/games, which root's PATH leaves out: its page says so.
MANWIDTH=80 man -l "$share/man/man6/glumbert.6.gz" 2>/dev/null | tr -s ' \n' ' ' |
  grep -q "/usr/games must be on PATH" || fail "man glumbert does not say that /usr/games must be on PATH"
gzip -dc "$share/doc/omrix/changelog.gz" >"$scratch/changelog"
dpkg-parsechangelog -l "$scratch/changelog" -S Version >"$scratch/changes" 2>&1 ||
  fail "dpkg-parsechangelog cannot read the changelog: $(cat "$scratch/changes")"
[ "$(cat "$scratch/changes")" = "$version" ] || fail "the changelog's latest version is $(cat "$scratch/changes")"
