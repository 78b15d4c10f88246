#!/usr/bin/env bash
# CMAKE_FLAGS given to make on a tree configured before count: the tree is configured again when they
# differ, and then afresh, so that a flag left out is gone as well (a CI run on a used tree builds with
# -Werror, a later run without it does not). The same flags again configure nothing.
#   configure_flags.sh SOURCE_DIR
. "$(dirname "$0")/common.sh"
src=$1
tree=$scratch/tree

configure_with() {
  user_make -s -C "$src" configure BUILD="$tree" CMAKE_FLAGS="-DOMRIX_TESTS=OFF -DOMRIX_BENCH=OFF $1" \
    >"$scratch/configure.log" 2>&1 || fail "make configure CMAKE_FLAGS='$1' failed: $(cat "$scratch/configure.log")"
}
werror() { sed -n 's/^OMRIX_WERROR:BOOL=//p' "$tree/CMakeCache.txt"; }

# flags given | OMRIX_WERROR in the cache after
steps=(
  "|OFF"
  "-DOMRIX_WERROR=ON|ON"
  "|OFF"
)
for step in "${steps[@]}"; do
  IFS='|' read -r flags expected <<<"$step"
  configure_with "$flags"
  [ "$(werror)" = "$expected" ] || fail "after make CMAKE_FLAGS='$flags' on a configured tree, OMRIX_WERROR is $(werror)"
done

configure_with ""
[ ! -s "$scratch/configure.log" ] || fail "the same flags again configured the tree: $(cat "$scratch/configure.log")"
