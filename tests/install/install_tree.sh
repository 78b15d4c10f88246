#!/usr/bin/env bash
# make install into a staging directory (DESTDIR) and make uninstall: exactly the files an install should
# hold, with the modes of programs and of data (the directories' are the umask's), programs that run from
# there; then nothing of them left, not even the directories the install made, while directories and files
# that were there before stay.
#   install_tree.sh SOURCE_DIR BUILD_DIR
. "$(dirname "$0")/common.sh"
src=$1
build=$2

install_into() {  # what make install DESTDIR=$1 does
  DESTDIR=$1 cmake --install "$build" --prefix /usr/local >"$scratch/install.log" 2>&1 ||
    fail "the install into $1 failed: $(cat "$scratch/install.log")"
}
uninstall_from() {
  user_make -s -C "$src" BUILD="$build" uninstall DESTDIR="$1" >"$scratch/uninstall.log" 2>&1
}
files_under() {
  (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort
}

# Into a place that does not exist yet.
stage=$scratch/stage
cleanups+=("uninstall_from '$stage'")
install_into "$stage"
prefix=$stage/usr/local

[ "$(files_under "$prefix")" = "$(expected_files "$src")" ] || fail "the install holds other files than expected:
$(diff <(files_under "$prefix") <(expected_files "$src"))"
for f in bin/omrix games/glumbert; do
  [ "$(stat -c %a "$prefix/$f")" = 755 ] || fail "$f has mode $(stat -c %a "$prefix/$f"), not 755"
done
odd=$(cd "$prefix" && find share -type f ! -perm 644)
[ -z "$odd" ] || fail "files not 644: $odd"
gzip -dc "$prefix/share/man/man1/omrix.1.gz" | cmp -s - "$src/man/omrix.1" || fail "omrix.1.gz is not the page of the source"
cmp -s "$src/examples/latch.awl" "$prefix/share/doc/omrix/examples/latch.awl" || fail "latch.awl differs"
cmp -s "$src/packaging/omrix.bash-completion" "$prefix/share/bash-completion/completions/omrix" ||
  fail "the completion is not the one of the source"
# man finds the compressed pages of an install under its prefix.
shown=$(MANPATH="$prefix/share/man" MANWIDTH=80 man 6 glumbert 2>&1) || fail "man 6 glumbert: $shown"
grep -q "^GLUMBERT(6)" <<<"$shown" || fail "man 6 glumbert shows: $shown"

# The installed programs start from anywhere, here without a terminal, which they report as they should.
expect_no_terminal "$prefix" installed

uninstall_from "$stage" || fail "make uninstall failed: $(cat "$scratch/uninstall.log")"
[ ! -e "$stage" ] || fail "make uninstall left behind: $(find "$stage")"
if uninstall_from "$stage"; then fail "a second make uninstall succeeded"; fi
grep -q "Nothing to uninstall" "$scratch/uninstall.log" || fail "a second uninstall says: $(cat "$scratch/uninstall.log")"

# Into a place that has a bin with a program of its own and an empty man1, installed twice: the uninstall
# removes what the installs put there and the directories they made, and leaves the rest as it was.
root=$scratch/root
mkdir -p "$root/usr/local/bin" "$root/usr/local/share/man/man1"
echo other >"$root/usr/local/bin/other"
before=$(cd "$root" && find . | LC_ALL=C sort)
cleanups+=("uninstall_from '$root'")
install_into "$root"
install_into "$root"
uninstall_from "$root" || fail "make uninstall failed: $(cat "$scratch/uninstall.log")"
after=$(cd "$root" && find . | LC_ALL=C sort)
[ "$after" = "$before" ] || fail "after install and uninstall the place is not as before:
$(diff <(echo "$before") <(echo "$after"))"
[ "$(cat "$root/usr/local/bin/other")" = other ] || fail "the other program was changed"

# The records of these installs are gone from the build tree with them.
if grep -rqs -e "$scratch" "$build/install-records"; then fail "a record of a test install is left in $build"; fi
