#!/bin/sh
# Runs a test program with a virtual display of the canvas's size. Exits 77
# (CTest's "skipped") where xvfb-run is not installed.
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed (Debian package xvfb); skipping the windowed tests"
    exit 77
fi
# In sanitizer builds the game's own leaks still count; the system
# libraries' are listed in lsan.supp.
LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
