#!/usr/bin/env bash
# Installs a build into a temporary DESTDIR and checks the tree as a desktop,
# a software centre and a packager read it: the binary runs from there, the
# desktop entry and the AppStream metadata validate, the icons are PNG
# pictures of their stated sizes, the manual page renders without warnings
# and the copyright file is machine-readable. Then scripts/uninstall.sh
# removes that install again, and nothing else. The build's own
# install_manifest.txt (what a person's `cmake --install` wrote) is left
# alone: the install rules are run from the packaging folder's script, which
# writes none.
#   check_install.sh BUILD_DIR APP_ID VERSION ICON_SIZE...
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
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

manifest=$build/install_manifest.txt
manifest_before=$(stat -c '%y %s %i' "$manifest" 2>/dev/null || echo none)
DESTDIR=$destdir cmake -DCMAKE_INSTALL_PREFIX="$prefix" -P "$build/packaging/cmake_install.cmake" \
  >"$work/install.log" 2>&1 || {
  cat "$work/install.log" >&2
  echo "check_install: installing failed" >&2
  exit 1
}
manifest_after=$(stat -c '%y %s %i' "$manifest" 2>/dev/null || echo none)
[[ $manifest_before == "$manifest_after" ]] || fail "the install wrote $manifest"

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

# The copyright file, as Debian's machine-readable format has it: a header
# naming the format, then paragraphs each with Files, Copyright and License,
# and every licence named there given its text (in the paragraph or in a
# License paragraph of its own).
copyright=$root/share/doc/vantor/copyright
if [[ -f $copyright ]]; then
  problems=$(awk '
    function close_paragraph() {
      if (n == 1 && !("Format" in f)) print "the header has no Format field"
      if (n > 1 && ("Files" in f)) {
        if (!("Copyright" in f)) print "paragraph " n " (Files: " f["Files"] ") has no Copyright"
        if (!("License" in f)) print "paragraph " n " (Files: " f["Files"] ") has no License"
        else if (!has_text) used[f["License"]] = 1
      }
      if (n > 1 && !("Files" in f)) {
        if (!("License" in f)) print "paragraph " n " is neither a Files nor a License paragraph"
        else if (has_text) texts[f["License"]] = 1
        else print "the License paragraph of " f["License"] " has no text"
      }
      if (n > 1 && ("Files" in f) && ("License" in f) && has_text) texts[f["License"]] = 1
      delete f; has_text = 0; field = ""
    }
    /^[ \t]*$/ { if (field != "") close_paragraph(); next }
    /^[ \t]/ { if (field == "") { print "line " NR " continues no field"; next }
               if (field == "License") has_text = 1; next }
    /^[A-Za-z-]+:/ { if (field == "") n++
                     field = substr($0, 1, index($0, ":") - 1)
                     value = substr($0, index($0, ":") + 1); sub(/^ +/, "", value); sub(/ +$/, "", value)
                     if (value == "" && field != "Comment") print "the field " field " of paragraph " n " is empty"
                     f[field] = value; next }
    { print "line " NR " is not a field: " $0 }
    END {
      if (field != "") close_paragraph()
      if (n < 2) print "no Files paragraph"
      for (l in used) if (!(l in texts)) print "the licence " l " has no text"
    }' "$copyright")
  [[ -z $problems ]] || fail "the copyright file is not machine-readable: $problems"
  head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file does not start with the format's Format line"
else
  fail "$prefix/share/doc/vantor/copyright is missing"
fi

if ((failures > 0)); then
  echo "check_install: $failures check(s) failed; the installed tree:" >&2
  (cd "$destdir" && find . -type f | sort) >&2
  exit 1
fi

# The uninstall: beside the install, files it did not put there (another
# program's, and one of its own replaced since, as by a package); after it,
# exactly those are left.
listing=$root/share/vantor/installed-files.sha256
[[ -f $listing ]] || fail "the install wrote no listing at $listing"
mkdir -p "$root/share/applications" "$root/share/games"
echo "another program's entry" >"$root/share/applications/other.desktop"
echo "another game" >"$root/share/games/other"
echo "replaced since" >"$root/share/man/man6/vantor.6.gz"
listed=$(wc -l <"$listing" 2>/dev/null || echo 0)
if ! DESTDIR=$destdir "$source_dir/scripts/uninstall.sh" "$prefix" >"$work/uninstall.log" 2>&1; then
  fail "scripts/uninstall.sh failed: $(cat "$work/uninstall.log")"
fi
(cd "$destdir" && find . \( -type f -o -type l \) | sort) >"$work/after.txt"
expected=$(printf '%s\n' ./usr/share/applications/other.desktop ./usr/share/games/other ./usr/share/man/man6/vantor.6.gz | sort)
[[ $(cat "$work/after.txt") == "$expected" ]] ||
  fail "after the uninstall the tree holds:\n$(cat "$work/after.txt")\nexpected only:\n$expected"
grep -q 'kept .*vantor.6.gz' "$work/uninstall.log" || fail "the uninstall did not say it kept the replaced manual page"
removed=$(grep -c '^uninstall: removed /' "$work/uninstall.log" || true)
[[ ! -e $listing ]] || fail "the listing is still there after the uninstall"
# Every listed file but the replaced one.
[[ $removed -eq $((listed - 1)) ]] || fail "the uninstall removed $removed of the $listed file(s) it listed"

if ((failures > 0)); then
  echo "check_install: $failures check(s) failed" >&2
  exit 1
fi
echo "check_install: the installed tree in $prefix is complete, and its uninstall removed $removed file(s) and nothing else"
