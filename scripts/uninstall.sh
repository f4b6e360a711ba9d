#!/usr/bin/env bash
# Removes what `cmake --install` put into PREFIX (under $DESTDIR when that is
# set): the files listed, with their checksums, in the listing that install
# wrote to PREFIX/share/vantor/installed-files.sha256, and of those only the
# ones still as installed. A file changed or replaced since (by a package,
# by hand) stays, and is named; so does anything the listing does not name.
#   uninstall.sh PREFIX        (the `uninstall` target runs it for the build's prefix)
# The Debian package is removed with `apt-get remove vantor` instead.
set -euo pipefail

if (($# != 1)); then
  echo "usage: $0 PREFIX" >&2
  exit 2
fi
prefix=$1
root=${DESTDIR:-}$prefix
listing=$root/share/vantor/installed-files.sha256

if [[ ! -f $listing ]]; then
  echo "uninstall: $listing is missing: nothing was installed into $root by cmake --install" \
    "(the Debian package is removed with: sudo apt-get remove vantor)" >&2
  exit 1
fi

removed=0
kept=0
while IFS= read -r line; do
  sum=${line%%  *}
  path=${line#*  }
  # Only plain paths inside the prefix.
  if [[ ! $sum =~ ^[0-9a-f]{64}$ || -z $path || $path == /* || /$path/ == */../* ]]; then
    echo "uninstall: skipping the line '$line' of $listing" >&2
    kept=$((kept + 1))
    continue
  fi
  file=$root/$path
  if [[ ! -e $file && ! -L $file ]]; then
    continue
  fi
  if [[ -f $file && ! -L $file && $(sha256sum <"$file" | cut -d' ' -f1) == "$sum" ]]; then
    rm -f -- "$file"
    echo "uninstall: removed $file"
    removed=$((removed + 1))
  else
    echo "uninstall: kept $file: it is not the file installed there" >&2
    kept=$((kept + 1))
  fi
done <"$listing"

rm -f -- "$listing"
rmdir --ignore-fail-on-non-empty -- "$root/share/vantor" 2>/dev/null || true
echo "uninstall: removed $removed file(s) from $root, kept $kept"
