#!/usr/bin/env bash
# Sets up, builds the plain configuration and starts the game; arguments go to
# the game (for example --data-dir DIR).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

./scripts/setup.sh
VANTOR_SETUP_DONE=1 ./scripts/build.sh plain

executable=build/plain/vantor
if [[ ! -x "$executable" ]]; then
  echo "run: $executable was not built; the game's executable (app/) does not exist yet." >&2
  exit 1
fi
exec "$executable" "$@"
