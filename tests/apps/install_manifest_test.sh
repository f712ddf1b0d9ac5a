#!/usr/bin/env bash
# Installs the build into a throw-away prefix, checks that the program's link in bin reaches the
# program, then uninstalls it with the README's own removal command: no file may be left (a file
# or link the manifest misses would stay behind), and no path under the prefix that holds the
# programs' names (the program's own folders), while what else lies in the shared folders stays.
set -euo pipefail
build=$(cd "$1" && pwd)
readme="$(dirname "$0")/../../README.md"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
link="$prefix/bin/zabkolex"
[ -L "$link" ] || { echo "no link $link" >&2; exit 1; }
[ -x "$(readlink -f "$link")" ] || { echo "$link does not reach the program" >&2; exit 1; }

# The README gives the removal as one command in backquotes, over build/install_manifest.txt and
# the prefix P; it runs here with this build and this prefix.
removal=$(tr '\n' ' ' < "$readme" |
  awk -F'`' '{ for (i = 2; i <= NF; i += 2) if ($i ~ /install_manifest\.txt/ && $i ~ / rm /) print $i }' |
  tail -n 1)
[[ $removal == *" rm "* ]] || { echo "README.md gives no removal command" >&2; exit 1; }
removal=" $removal"
removal=${removal// build\// $build/}
removal=${removal// P\// $prefix/}
echo "removal: $removal"
[[ $removal != *"rm -r"* && $removal != *" -rf"* ]] || { echo "the removal sweeps folders" >&2; exit 1; }
# Another program's files beside the installed ones.
touch "$prefix/bin/other-program" "$prefix/lib/other-library.so"
(cd "$prefix" && bash -c "$removal")
for other in bin/other-program lib/other-library.so; do
  [ -e "$prefix/$other" ] || { echo "the removal took $other, which it did not install" >&2; exit 1; }
  rm -- "$prefix/$other"
done

left=$(find "$prefix" ! -type d)
if [ -n "$left" ]; then
  echo "left behind after removing what install_manifest.txt lists:" >&2
  echo "$left" >&2
  exit 1
fi
own=$(cd "$prefix" && find . \( -ipath '*zabkolex*' -o -ipath '*zabkoplay*' \) -print)
if [ -n "$own" ]; then
  echo "the program's folders are left behind after the README's removal:" >&2
  echo "$own" >&2
  exit 1
fi
echo "every installed file is in install_manifest.txt, and the removal leaves nothing of the program"
