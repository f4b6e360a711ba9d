#!/usr/bin/env bash
# Installs a build into a temporary DESTDIR and checks the tree as a desktop,
# a software centre and a packager read it: the binary runs from there, the
# desktop entry and the AppStream metadata validate, the icons are PNG
# pictures of their stated sizes, and the manual page renders without
# warnings.
#   check_install.sh BUILD_DIR APP_ID VERSION ICON_SIZE...
set -euo pipefail

build=$1
app_id=$2
version=$3
shift 3
sizes=("$@")

for tool in desktop-file-validate appstreamcli man; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "check_install: $tool is not installed; scripts/setup.sh installs it" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vantor-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
destdir=$work/root
prefix=/usr
root=$destdir$prefix
failures=0
fail() {
  echo "check_install: FAIL: $*" >&2
  failures=$((failures + 1))
}

DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  echo "check_install: cmake --install failed" >&2
  exit 1
}

# The binary, run from the installed tree.
if [[ -x $root/bin/vantor ]]; then
  got=$("$root/bin/vantor" --version 2>&1) || fail "installed vantor --version exited non-zero: $got"
  [[ $got == "vantor $version" ]] || fail "installed vantor --version printed '$got', expected 'vantor $version'"
else
  fail "$prefix/bin/vantor is missing"
fi

# The desktop entry: valid, starts the installed binary, names the icon.
desktop=$root/share/applications/$app_id.desktop
if [[ -f $desktop ]]; then
  if ! out=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $out ]]; then
    fail "desktop-file-validate: $out"
  fi
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [[ -x $root/bin/$exec_name ]] || fail "the desktop entry starts '$exec_name', which is not in $prefix/bin"
  grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry does not name the icon $app_id"
  grep -qx 'Categories=Game;CardGame;' "$desktop" || fail "the desktop entry's categories are not Game;CardGame;"
else
  fail "$desktop is missing"
fi

# The AppStream metadata: valid, about this id and this version.
metainfo=$root/share/metainfo/$app_id.metainfo.xml
if [[ -f $metainfo ]]; then
  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate --no-net: $out"
  grep -q "<id>$app_id</id>" "$metainfo" || fail "the metadata's id is not $app_id"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $app_id.desktop"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"
else
  fail "$metainfo is missing"
fi

# The icons: PNG files whose header gives the size of their folder.
png_size() {  # prints "WIDTH HEIGHT" of a PNG file, or nothing
  local signature
  signature=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
  [[ $signature == 89504e470d0a1a0a ]] || return 0
  # IHDR: width and height, big-endian 32-bit, at bytes 16 and 20.
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }')
  echo "$w $h"
}
for size in "${sizes[@]}"; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  if [[ -f $icon ]]; then
    got=$(png_size "$icon")
    [[ $got == "$size $size" ]] || fail "$icon is not a ${size}x${size} PNG (header says '${got:-not a PNG}')"
  else
    fail "$icon is missing"
  fi
done

# The manual page: section 6, renders without a warning, names the game.
manual=$root/share/man/man6/vantor.6.gz
if [[ -f $manual ]]; then
  if ! warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>&1 >"$work/manual.txt") ||
     [[ -n $warnings ]]; then
    fail "man -l warns: $warnings"
  fi
  grep -q '^NAME' "$work/manual.txt" || fail "the manual page has no NAME section"
  grep -q "vantor $version" "$work/manual.txt" || fail "the manual page does not say version $version"
else
  fail "$manual is missing"
fi

if ((failures > 0)); then
  echo "check_install: $failures check(s) failed; the installed tree:" >&2
  (cd "$destdir" && find . -type f | sort) >&2
  exit 1
fi
echo "check_install: the installed tree in $prefix is complete"
