#!/usr/bin/env bash
# Builds the Debian package of the game into build/package:
#   ./scripts/package.sh          (VANTOR_JOBS=N builds with N jobs instead of one per core)
# then install it with `sudo apt-get install ./build/package/vantor_*.deb`
# and remove it with `sudo apt-get remove vantor`.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

./scripts/setup.sh

werror=OFF
case "${VANTOR_WERROR:-}" in
  "" | 0 | OFF | off | false | no) ;;
  *) werror=ON ;;
esac

# A release build of the game alone (the "release" preset, in
# build/package); the package's dependencies are worked out from the
# libraries it links (dpkg-shlibdeps).
cmake --preset release -DVANTOR_WERROR="$werror"
cmake --build build/package -j"${VANTOR_JOBS:-$(nproc)}"
rm -f build/package/vantor_*.deb
(cd build/package && cpack -G DEB)
ls build/package/vantor_*.deb
