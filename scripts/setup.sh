#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed, installing the
# missing ones when we may (root, or sudo without a password prompt).
set -euo pipefail

# Everything the build, the tests and the benchmarks need; add new ones here.
PACKAGES=(
  build-essential
  clang
  cmake
  pkg-config
  git
  libgtest-dev
  libgmock-dev
  googletest
  libbenchmark-dev
  libsqlite3-dev
  nlohmann-json3-dev
  libcli11-dev
  libsdl2-dev
  libx11-dev
  libsdl2-ttf-dev
  libfontconfig1-dev
  libsdl2-mixer-dev
  libpng-dev
  libcurl4-openssl-dev
  libssl-dev
  libenet-dev
  fonts-dejavu-core
  xvfb
  xauth
  desktop-file-utils
  appstream
  man-db
  groff-base
  dpkg-dev
  file
)

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "setup: dpkg-query not found; this script expects Debian 12 or a close relative." >&2
  echo "setup: install these packages by hand: ${PACKAGES[*]}" >&2
  exit 1
fi

missing=()
for package in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "setup: these packages are missing: ${missing[*]}" >&2
  echo "setup: install them as root, for example:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
