#!/usr/bin/env bash
# Configures and builds one configuration:
#   plain     optimised build with debug info in build/plain (Release under CI)
#   sanitize  debug build with address and undefined-behaviour sanitizers in build/sanitize
#   clang     the plain build made with clang in build/clang
# Warnings are errors when CI or VANTOR_WERROR is set.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

config=${1:-plain}

if [[ -z "${VANTOR_SETUP_DONE:-}" ]]; then
  ./scripts/setup.sh
fi

werror=OFF
case "${VANTOR_WERROR:-}" in
  "" | 0 | OFF | off | false | no) ;;
  *) werror=ON ;;
esac
if [[ -n "${CI:-}" ]]; then
  werror=ON
fi

case "$config" in
  plain | clang)
    build_type=RelWithDebInfo
    if [[ -n "${CI:-}" ]]; then
      build_type=Release
    fi
    options=(-DCMAKE_BUILD_TYPE="$build_type" -DVANTOR_SANITIZE=OFF)
    if [[ $config == clang ]]; then
      # Read when the folder is first configured; CMake keeps the compiler
      # from then on.
      export CC=clang CXX=clang++
    fi
    ;;
  sanitize)
    options=(-DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON -DVANTOR_BUILD_BENCH=OFF)
    ;;
  *)
    echo "usage: $0 [plain|sanitize|clang]" >&2
    exit 2
    ;;
esac

cmake -S . -B "build/$config" "${options[@]}" -DVANTOR_WERROR="$werror"
cmake --build "build/$config" -j"$(nproc)"
