#!/usr/bin/env bash
# Makes the game's screenshots with `vantor --screenshot` (no window is shown;
# SDL's offscreen driver draws when there is no display):
#   ./scripts/screenshots.sh [DIR]      (default build/screenshots)
# The file names are the ones the AppStream metadata names under
# VANTOR_SCREENSHOT_BASE_URL, so the folder can be published as it is.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

out=${1:-build/screenshots}
binary=build/plain/vantor
if [[ ! -x $binary ]]; then
  ./scripts/build.sh plain
fi
mkdir -p "$out"

# A fresh data folder, so the pictures show a new player and nothing of yours.
data=$(mktemp -d "${TMPDIR:-/tmp}/vantor-screenshots.XXXXXX")
trap 'rm -rf "$data"' EXIT

shoot() {  # FILE ARGS...
  local file=$1
  shift
  "$binary" --data-dir "$data" --seed 7 --screenshot "$out/$file" "$@" >/dev/null
  echo "$out/$file"
}

# The first menu asks a new player for a name: skipped, as a player may.
shoot vantor-menu.png --scene Menu --key Escape@1 --seconds 3
shoot vantor-table.png --scene CustomeTable --seconds 3
# A game against the computer some tricks in, both sides playing by themselves.
shoot vantor-game.png --scene SetupGame --autoplay --seconds 14
