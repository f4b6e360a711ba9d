# Sourced by the namespace tests: namespaces on one bridge of their own, with
# no default route, removed again when the test ends.
#   netns_bridge TAG SUBNET NAME...   makes TAGbr and namespaces TAG<NAME>,
#   numbered SUBNET.1, SUBNET.2, ... in order, each with a folder $dir/<NAME>.
# Sets dir (a temporary folder) and pids (ended at exit); exits 77 (skipped)
# when namespaces cannot be made here.
if [ "$(id -u)" != 0 ]; then echo "skipped: making network namespaces needs root"; exit 77; fi
if ! command -v ip >/dev/null; then echo "skipped: no ip tool"; exit 77; fi

dir=$(mktemp -d)
pids=()
bridge_tag=
bridge_names=()
netns_cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for ns in "${bridge_names[@]}"; do ip netns del "${bridge_tag}$ns" 2>/dev/null; done
    [ -n "$bridge_tag" ] && ip link del "${bridge_tag}br" 2>/dev/null
    rm -rf "$dir"
}
trap netns_cleanup EXIT

netns_bridge() {
    bridge_tag=$1
    local subnet=$2
    shift 2
    bridge_names=("$@")
    local br=${bridge_tag}br n=1 ns
    ip link add "$br" type bridge || { echo "skipped: can't make a bridge"; exit 77; }
    ip link set "$br" up
    for ns in "$@"; do
        ip netns add "${bridge_tag}$ns" || { echo "skipped: can't make a namespace"; exit 77; }
        ip link add "${bridge_tag}v$n" type veth peer name "${bridge_tag}p$n"
        ip link set "${bridge_tag}p$n" netns "${bridge_tag}$ns"
        ip link set "${bridge_tag}v$n" master "$br" up
        ip -n "${bridge_tag}$ns" addr add "$subnet.$n/24" brd "$subnet.255" dev "${bridge_tag}p$n"
        ip -n "${bridge_tag}$ns" link set "${bridge_tag}p$n" up
        ip -n "${bridge_tag}$ns" link set lo up
        mkdir -p "$dir/$ns"
        n=$((n + 1))
    done
}
