#!/bin/bash
# Two network namespaces on one bridge, made here: a host and a joining
# device that finds it by directed broadcast play whole games to the end; both
# must print the same final line with the coin check ok. Needs root; skipped
# (77) otherwise.
set -u
vantor=$1
games=${2:-2}
source "$(dirname "${BASH_SOURCE[0]}")/netns_bridge.sh"
tag=vg$$
netns_bridge "$tag" 10.78.0 a b

# Default ports and broadcast address: each namespace has its own. Both end
# by themselves (final line or --timeout); the waits below are bounded by it.
ip netns exec "${tag}a" "$vantor" --lan host --games "$games" --seed 11 --data-dir "$dir/a" --timeout 40 \
    >"$dir/a.out" 2>"$dir/a.err" &
pids+=($!); host=$!
ip netns exec "${tag}b" "$vantor" --lan join --games "$games" --data-dir "$dir/b" --timeout 40 \
    >"$dir/b.out" 2>"$dir/b.err" &
pids+=($!); join=$!
wait "$join"; joinCode=$?
wait "$host"; hostCode=$?
pids=()

fail=0
[ "$hostCode" = 0 ] || { echo "FAIL: host exited $hostCode"; fail=1; }
[ "$joinCode" = 0 ] || { echo "FAIL: joining device exited $joinCode"; fail=1; }
grep -q "Received broadcast from: 10.78.0.1 with the data: VANTOR 1 7777" "$dir/b.err" ||
    { echo "FAIL: no broadcast heard from 10.78.0.1"; fail=1; }
hostLine=$(grep "^lan: $games games, " "$dir/a.out")
joinLine=$(grep "^lan: $games games, " "$dir/b.out")
case "$hostLine" in *"; coin check ok") ;; *) echo "FAIL: host's final line: '$hostLine'"; fail=1 ;; esac
case "$joinLine" in *"; coin check ok") ;; *) echo "FAIL: joining device's final line: '$joinLine'"; fail=1 ;; esac
[ "$hostLine" = "$joinLine" ] || { echo "FAIL: the final lines differ"; fail=1; }
if [ "$fail" != 0 ]; then
    for f in a b; do echo "== $f"; cat "$dir/$f.out"; tail -40 "$dir/$f.err"; done
    exit 1
fi
echo "ok: $hostLine (on both devices, across namespaces)"
