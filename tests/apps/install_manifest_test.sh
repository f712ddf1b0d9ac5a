#!/usr/bin/env bash
# Installs the build into a throw-away prefix, checks that the program's link in bin reaches the
# program, then removes every file that install_manifest.txt lists: nothing may be left but
# folders (a file or link the manifest misses would stay behind after an uninstall).
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
link="$prefix/bin/zabkolex"
[ -L "$link" ] || { echo "no link $link" >&2; exit 1; }
[ -x "$(readlink -f "$link")" ] || { echo "$link does not reach the program" >&2; exit 1; }
while IFS= read -r file || [ -n "$file" ]; do
  rm -f -- "$file"
done < "$build/install_manifest.txt"
left=$(find "$prefix" ! -type d)
if [ -n "$left" ]; then
  echo "left behind after removing what install_manifest.txt lists:" >&2
  echo "$left" >&2
  exit 1
fi
echo "every installed file is in install_manifest.txt"
