#!/usr/bin/env bash
# Installs the build into a throw-away prefix, checks that the program's link in bin reaches the
# program, then uninstalls it with the README's own removal command: no file may be left (a file
# or link the manifest misses would stay behind), and no path under the prefix that holds the
# programs' names (the program's own folders), while what else lies in the shared folders stays.
# Twice: into a bare prefix, where the folders of the icon and the desktop entry go and only
# bin, lib and share stay; and beside another program's icon, which keeps its folders while the
# command still ends with status 0.
set -euo pipefail
build=$(cd "$1" && pwd)
readme="$(dirname "$0")/../../README.md"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

# The README gives the removal as a shell block over build/install_manifest.txt and the prefix
# P; it runs here as written, with this build and this prefix.
block=$(awk '/^ *```/ { if (inside && text ~ /install_manifest\.txt/ && text ~ / rm /) found = text;
                        inside = !inside; text = ""; next }
             inside { text = text $0 "\n" }
             END { printf "%s", found }' "$readme")
[[ $block == *" rm "* ]] || { echo "README.md gives no removal command" >&2; exit 1; }
[[ $block != *"rm -r"* && $block != *" -rf"* ]] || { echo "the removal sweeps folders" >&2; exit 1; }
removal=$(sed -e "s# build/# $build/#g" -e "s# P/# $prefix/#g" <<< "$block")
echo "removal:"
echo "$removal"

foreign_icon=share/icons/hicolor/128x128/apps/other-program.png
for round in bare foreign-icon; do
  echo "round: $round"
  rm -rf "$prefix" && mkdir "$prefix"
  cmake --install "$build" --prefix "$prefix" > /dev/null
  link="$prefix/bin/zabkolex"
  [ -L "$link" ] || { echo "no link $link" >&2; exit 1; }
  [ -x "$(readlink -f "$link")" ] || { echo "$link does not reach the program" >&2; exit 1; }

  # Another program's files beside the installed ones.
  others="bin/other-program lib/other-library.so"
  [ "$round" = foreign-icon ] && others="$others $foreign_icon"
  for other in $others; do touch "$prefix/$other"; done
  (cd "$prefix" && bash -c "$removal") || {
    echo "the removal ended with status $? ($round)" >&2
    exit 1
  }
  for other in $others; do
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
  # The folders left: the shared ones, and those that held the foreign icon.
  want="./bin ./lib ./share"
  [ "$round" = foreign-icon ] && want="$want ./share/icons ./share/icons/hicolor
    ./share/icons/hicolor/128x128 ./share/icons/hicolor/128x128/apps"
  folders=$(cd "$prefix" && find . -mindepth 1 -type d | sort)
  want=$(tr -s ' \n' '\n' <<< "$want" | sed '/^$/d' | sort)
  if [ "$folders" != "$want" ]; then
    echo "the folders after the removal ($round):" >&2
    diff <(echo "$want") <(echo "$folders") >&2 || true
    exit 1
  fi
done
echo "every installed file is in install_manifest.txt, and the removal leaves nothing of the program"
