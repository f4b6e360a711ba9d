#!/usr/bin/env bash
# Sets up, builds the plain and the sanitizer configurations with GCC and the
# plain one with clang as well, and runs every test in each. Exits non-zero if
# any build or test failed.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

./scripts/setup.sh
export VANTOR_SETUP_DONE=1

# Sanitizer reports should stop the test and say where.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
for config in plain sanitize clang; do
  echo "== $config: build"
  if ! ./scripts/build.sh "$config"; then
    failed+=("$config (build)")
    continue
  fi
  echo "== $config: test"
  if ! (cd "build/$config" && ctest --output-on-failure --no-tests=error -j"$(nproc)"); then
    failed+=("$config (tests)")
  fi
done

# The page in a browser: only where the web build is asked for (VANTOR_WEB=1,
# which builds it) or already made, so the desktop's run stays as it was.
if [[ "${VANTOR_WEB:-}" == "1" ]]; then
  echo "== web: build and browser test"
  if ! ./scripts/web.sh; then
    failed+=("web (build)")
  elif ! ./scripts/web.sh test; then
    failed+=("web (browser test)")
  fi
elif [[ -f build/web/index.html ]]; then
  echo "== web: browser test"
  ./scripts/web.sh test || failed+=("web (browser test)")
else
  echo "== web: skipped (no build/web; VANTOR_WEB=1 builds the page and runs its browser test)"
fi

if ((${#failed[@]} > 0)); then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "All builds and tests passed."
