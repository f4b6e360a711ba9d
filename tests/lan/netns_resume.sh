#!/bin/bash
# Two network namespaces on one bridge, made here, play whole games while the
# joining device's link is taken away mid-game: "down" takes its veth down
# for 10 s and up again; "readdress" gives it a new address. Both sides must
# wait, the joining device must come back by itself (the host knowing it by
# its seat, not its address), and both must print the same final line with
# the coin check ok. "leave": the host leaves the first game on purpose while
# the link is down, so its forfeit is lost on the wire the first time; once
# the link is back it is sent again, and both settle it alike. Needs root;
# skipped (77) otherwise.
set -u
vantor=$1
mode=${2:-down}
source "$(dirname "${BASH_SOURCE[0]}")/netns_bridge.sh"
tag=vr$$
netns_bridge "$tag" 10.79.0 a b
dev=${tag}p2

leave=()
[ "$mode" = leave ] && leave=(--leave-after 0)
ip netns exec "${tag}a" "$vantor" --lan host --games 6 --seed 7 --data-dir "$dir/a" --timeout 40 --grace 30 \
    --broadcast 10.79.0.255 "${leave[@]}" >"$dir/a.out" 2>"$dir/a.err" &
pids+=($!); host=$!
ip netns exec "${tag}b" "$vantor" --lan join --games 6 --address 10.79.0.1 --data-dir "$dir/b" --timeout 40 \
    --grace 30 >"$dir/b.out" 2>"$dir/b.err" &
pids+=($!); join=$!

# Mid-game: the first game's first tricks on the joining device.
for _ in $(seq 1 300); do
    grep -q "lan: set-up reached" "$dir/b.out" && break
    kill -0 "$join" 2>/dev/null || break
    sleep 0.1
done
fail=0
case "$mode" in
leave)
    # Before the host's first game begins (its leave comes with it).
    ip -n "${tag}b" link set "$dev" down
    sleep 8
    ip -n "${tag}b" link set "$dev" up
    ;;
down)
    sleep 1.5
    ip -n "${tag}b" link set "$dev" down
    sleep 10
    ip -n "${tag}b" link set "$dev" up
    ;;
readdress)
    sleep 1.5
    ip -n "${tag}b" addr del 10.79.0.2/24 dev "$dev"
    ip -n "${tag}b" addr add 10.79.0.12/24 brd 10.79.0.255 dev "$dev"
    ;;
esac
wait "$join"; joinCode=$?
wait "$host"; hostCode=$?
pids=()

if [ "$mode" = leave ]; then
    # On a loaded machine the leave may cross before the link goes down (the
    # joining device has it before it ever falls silent): then nothing needs
    # sending again, but both must still settle it alike.
    potAt=$(grep -n "win the pot" "$dir/b.err" | head -1 | cut -d: -f1)
    silentAt=$(grep -n "the other machine is silent" "$dir/b.err" | head -1 | cut -d: -f1)
    early=0
    [ -n "$potAt" ] && { [ -z "$silentAt" ] || [ "$potAt" -lt "$silentAt" ]; } && early=1
    [ "$hostCode" = 0 ] || { echo "FAIL: host exited $hostCode"; fail=1; }
    [ "$joinCode" = 1 ] || { echo "FAIL: joining device exited $joinCode"; fail=1; }
    grep -q "leaving; waiting for the other machine to hear it" "$dir/a.err" || { echo "FAIL: no leave"; fail=1; }
    if [ "$early" = 1 ]; then
        echo "note: the leave crossed before the link went down; nothing to send again this time"
    else
        grep -q "network: back at 10.79.0.1:" "$dir/b.err" || { echo "FAIL: the joining device did not come back"; fail=1; }
        grep -Eq "took back the seat of .*; [1-9][0-9]* messages sent again" "$dir/a.err" ||
            { echo "FAIL: nothing was sent again"; fail=1; }
    fi
    grep -q "^lan: left the game on purpose: You left the game and lost your bet of 500; 9500 coins" "$dir/a.out" ||
        { echo "FAIL: the host did not settle the forfeit"; fail=1; }
    grep -q "left the game; you win the pot of 1000\"; back at the menu" "$dir/b.err" ||
        { echo "FAIL: the joining device did not settle the forfeit"; fail=1; }
    grep -q "is returned" "$dir/a.err" "$dir/b.err" && { echo "FAIL: a bet was refunded"; fail=1; }
    if [ "$fail" != 0 ]; then
        for f in a b; do echo "== $f"; cat "$dir/$f.out"; grep -v "^\[info\] lan" "$dir/$f.err" | tail -40; done
        exit 1
    fi
    echo "ok (leave): the forfeit lost with the link was sent again and settled alike on both devices"
    exit 0
fi
[ "$hostCode" = 0 ] || { echo "FAIL: host exited $hostCode"; fail=1; }
[ "$joinCode" = 0 ] || { echo "FAIL: joining device exited $joinCode"; fail=1; }
# With a new address the device may be back before the host noticed it had
# gone: the host then gives the seat over from the old connection.
[ "$mode" = down ] && ! grep -q "the other machine is silent" "$dir/a.err" && { echo "FAIL: the host never waited"; fail=1; }
grep -q "the other machine is silent" "$dir/b.err" || { echo "FAIL: the joining device never waited"; fail=1; }
grep -q "network: back at 10.79.0.1:" "$dir/b.err" || { echo "FAIL: the joining device did not come back"; fail=1; }
grep -q "took back the seat" "$dir/a.err" || { echo "FAIL: the host gave no seat back"; fail=1; }
if [ "$mode" = readdress ]; then
    grep -q "network: 10.79.0.12:[0-9]* took back the seat of 10.79.0.2:" "$dir/a.err" ||
        { echo "FAIL: the seat did not go back to the new address"; fail=1; }
fi
grep -q "is returned" "$dir/a.err" "$dir/b.err" && { echo "FAIL: a bet was refunded"; fail=1; }
hostLine=$(grep "^lan: 6 games, " "$dir/a.out")
joinLine=$(grep "^lan: 6 games, " "$dir/b.out")
case "$hostLine" in *"; coin check ok") ;; *) echo "FAIL: host's final line: '$hostLine'"; fail=1 ;; esac
case "$joinLine" in *"; coin check ok") ;; *) echo "FAIL: joining device's final line: '$joinLine'"; fail=1 ;; esac
[ "$hostLine" = "$joinLine" ] || { echo "FAIL: the final lines differ"; fail=1; }
if [ "$fail" != 0 ]; then
    for f in a b; do echo "== $f"; cat "$dir/$f.out"; grep -v "^\[info\] lan\|RpcShout" "$dir/$f.err" | tail -40; done
    exit 1
fi
echo "ok ($mode): $hostLine (on both devices, resumed across namespaces)"
