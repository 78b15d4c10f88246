#!/usr/bin/env bash
# The changelog of the Debian package, made from CHANGELOG.md: the entry of the package's version and every
# older one, each item a "*" line with its continuation lines, the maintainer and the entry's date in the
# closing line. Backquotes and bold marks are dropped, the words stay. Written compressed with gzip -9n,
# which keeps no name and no time, so the same text always gives the same bytes.
#   debian_changelog.sh CHANGELOG.md PACKAGE VERSION "NAME <ADDRESS>" OUT.gz
set -euo pipefail
changelog=$1 package=$2 version=$3 maintainer=$4 out=$5

fail() {
  echo "$changelog: $*" >&2
  exit 1
}

text=""
found=false    # the package's version has been reached: it and every entry after it are taken
in_entry=false
end_entry() {
  if $in_entry; then text+=$'\n'" -- $maintainer  $released"$'\n'; fi
  in_entry=false
}
while IFS= read -r line || [ -n "$line" ]; do
  if [[ $line =~ ^##\ ([^ ]+)\ -\ (.*)$ ]]; then
    end_entry
    entry=${BASH_REMATCH[1]} date=${BASH_REMATCH[2]}
    [ "$entry" = "$version" ] && found=true
    $found || continue
    [[ $date =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || fail "version $entry is to be packaged but has no date: '$date'"
    released=$(LC_ALL=C date -u -R -d "$date 00:00:00") || fail "version $entry: '$date' is no date"
    [ -z "$text" ] || text+=$'\n'
    text+="$package ($entry) unstable; urgency=medium"$'\n\n'
    in_entry=true
  elif $in_entry; then
    line=${line//\`/}
    line=${line//\*\*/}
    case $line in
      "") ;;
      "- "*) text+="  * ${line#- }"$'\n' ;;
      "  "*) text+="    ${line#  }"$'\n' ;;
      *) fail "version $entry holds a line that is no item: $line" ;;
    esac
  fi
done <"$changelog"
end_entry
$found || fail "no entry '## $version - YYYY-MM-DD' for the version of the package"

printf '%s' "$text" | gzip -9n >"$out.tmp"
mv "$out.tmp" "$out"
