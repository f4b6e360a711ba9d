#!/bin/bash
# Three network namespaces on one bridge, made here: a host, a device that
# finds it by directed broadcast (the namespaces have no default route, so
# the limited broadcast cannot even be sent), and a third device that is
# refused. Needs root; skipped (77) otherwise.
set -u
vantor=$1
source "$(dirname "${BASH_SOURCE[0]}")/netns_bridge.sh"
tag=vt$$
netns_bridge "$tag" 10.77.0 a b c

# Default ports and broadcast address: each namespace has its own.
ip netns exec "${tag}a" "$vantor" --lan host --data-dir "$dir/a" --timeout 30 --linger 8 >"$dir/a.out" 2>"$dir/a.err" &
pids+=($!); host=$!
ip netns exec "${tag}b" "$vantor" --lan join --data-dir "$dir/b" --timeout 30 --linger 8 >"$dir/b.out" 2>"$dir/b.err" &
pids+=($!); join=$!

# The third device tries once the two are set up.
for _ in $(seq 1 300); do
    grep -q "lan: set-up reached" "$dir/b.out" && break
    if ! kill -0 "$join" 2>/dev/null; then break; fi
    sleep 0.1
done
fail=0
grep -q "lan: set-up reached" "$dir/b.out" || { echo "FAIL: the joining device did not reach the set-up"; fail=1; }
ip netns exec "${tag}c" "$vantor" --lan join --data-dir "$dir/c" --address 10.77.0.1 --timeout 4 >"$dir/c.out" 2>"$dir/c.err"
third=$?
wait "$join"; joinCode=$?
wait "$host"; hostCode=$?
pids=()

[ "$hostCode" = 0 ] || { echo "FAIL: host exited $hostCode"; fail=1; }
[ "$joinCode" = 0 ] || { echo "FAIL: joining device exited $joinCode"; fail=1; }
grep -q "Received broadcast from: 10.77.0.1 with the data: VANTOR 1 7777" "$dir/b.err" ||
    { echo "FAIL: no broadcast heard from 10.77.0.1"; fail=1; }
grep -q "calling RpcSetup" "$dir/a.err" || { echo "FAIL: the host never called RpcSetup"; fail=1; }
[ "$third" = 1 ] || { echo "FAIL: the third device exited $third"; fail=1; }
grep -q "This game already has two players" "$dir/c.err" ||
    { echo "FAIL: the third device was not told the game is full"; fail=1; }
if [ "$fail" != 0 ]; then
    for f in a b c; do echo "== $f"; cat "$dir/$f.out" "$dir/$f.err"; done
    exit 1
fi
echo "ok: discovery by directed broadcast across namespaces, the third device refused"
