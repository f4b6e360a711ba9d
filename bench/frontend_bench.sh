#!/usr/bin/env bash
# Measures the real game in a real window and prints the figures against
# their goals:
#   - time from start to the first frame on screen      (goal: at most 80 ms),
#     also as a ratio to a bare SDL window's first frame timed in turn with
#     it (bench/baseline/FirstFrameBaseline.cpp), and optionally to another
#     build of the game (BENCH_COMPARE)
#   - peak memory while a game is played                 (goal: under 50 MB)
#   - CPU per frame while cards fly, and the share of a core they take
#     (goal: at most 15%) in windows of 1152x648 and 1920x1080; with
#     BENCH_COMPARE, the other build's figures and the ratio
#   - CPU over 10 s at a still screen                    (goal: none measurable)
#
# Usage: bench/frontend_bench.sh [path/to/vantor]   (default: build/plain/vantor)
# Without a display it runs itself under xvfb-run. Environment:
#   BENCH_STARTS=15         how many starts to time (each program in turn)
#   BENCH_BASELINE=path     the bare SDL window program (default: the
#                           first_frame_baseline built beside the game)
#   BENCH_STARTUP_ONLY=1    stop after the first-frame figures
#   BENCH_COMPARE=path      another vantor (the previous commit's, say) timed
#                           in turn with this one, for a before/after ratio
#   BENCH_GAME_SECONDS=50   real seconds of the autoplayed game (a whole round
#                           takes about 45)
#   BENCH_RENDERER=gpu      also measure --gpu (GL with vsync) for comparison
#   BENCH_LONG_SECONDS=360  real seconds of the long autoplayed session whose
#                           resident memory is sampled (goal: after the first
#                           game, no more than 2 MiB more in 1800 s); 0 skips it
#   BENCH_FIRST_GAME_SECONDS=120  when the first game of that session is over
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
binary=${1:-build/plain/vantor}
binary=$(readlink -f "$binary")
if [[ ! -x "$binary" ]]; then
  echo "frontend_bench: no executable at $binary; build it first (./scripts/build.sh plain)" >&2
  exit 1
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "frontend_bench: no display and no xvfb-run (Debian package xvfb)" >&2
    exit 1
  fi
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$binary"
fi

starts=${BENCH_STARTS:-15}
baseline=${BENCH_BASELINE:-$(dirname "$binary")/bench/first_frame_baseline}
compare=${BENCH_COMPARE:-}
game_seconds=${BENCH_GAME_SECONDS:-50}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)

# Starts a program, waits for its first frame, quits; prints the time from
# the exec to the first present (in microseconds), by the wall clock.
first_frame_us() {
  local program=$1 data=$2
  shift 2
  local before out at
  before=$(date +%s%N)
  if [[ "$program" == "$baseline" ]]; then
    out=$("$program" 2>/dev/null)
  else
    out=$("$program" --data-dir "$data" --benchmark-startup "$@" 2>/dev/null)
  fi
  at=$(sed -n 's/.*realtime \([0-9]*\) ns.*/\1/p' <<<"$out")
  if [[ -z "$at" ]]; then
    echo "frontend_bench: $program showed no first frame" >&2
    echo 0
    return
  fi
  echo $(((at - before) / 1000))
}

calc() { awk "BEGIN {print $1}"; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# The game's starts alternate with the baseline's (and the compared build's),
# so that both meet the same load on a shared machine.
report_startup() {
  local label=$1
  shift
  local times=() base=() other=() us
  local with_baseline=0
  [[ -x "$baseline" ]] && with_baseline=1
  # The first start also makes the settings database; it is timed like the rest.
  for ((i = 0; i < starts; i++)); do
    times+=("$(first_frame_us "$binary" "$work/start-$label" "$@")")
    if ((with_baseline)); then base+=("$(first_frame_us "$baseline" "")"); fi
    if [[ -n "$compare" ]]; then other+=("$(first_frame_us "$compare" "$work/compare-$label" "$@")"); fi
  done
  local med best
  med=$(printf '%s\n' "${times[@]}" | median)
  best=$(printf '%s\n' "${times[@]}" | sort -n | head -1)
  printf '%-34s median %6.1f ms, best %6.1f ms over %d starts (goal <= 80 ms), load %s\n' \
    "first frame on screen ($label):" "$(calc "$med/1000")" "$(calc "$best/1000")" "$starts" \
    "$(cut -d' ' -f1-3 /proc/loadavg)"
  if ((with_baseline)); then
    local bmed
    bmed=$(printf '%s\n' "${base[@]}" | median)
    printf '%-34s median %6.1f ms; the game takes %.2f x as long\n' "  a bare SDL window's first frame:" \
      "$(calc "$bmed/1000")" "$(calc "$med/$bmed")"
  else
    echo "  (no baseline program at $baseline: build the target first_frame_baseline)"
  fi
  if [[ -n "$compare" ]]; then
    local cmed
    cmed=$(printf '%s\n' "${other[@]}" | median)
    printf '%-34s median %6.1f ms; this build takes %.2f x as long\n' "  $(basename "$compare"):" \
      "$(calc "$cmed/1000")" "$(calc "$med/$cmed")"
  fi
}

# CPU seconds (user + system) a running process has used.
cpu_of() { awk -v t="$ticks" '{print ($14 + $15) / t}' "/proc/$1/stat"; }

echo "vantor front-end benchmark: $("$binary" --version), display ${DISPLAY:-$WAYLAND_DISPLAY}, $(nproc) cores"
echo

report_startup software
if [[ "${BENCH_RENDERER:-}" == gpu ]]; then report_startup gpu --gpu; fi
if [[ -n "${BENCH_STARTUP_ONLY:-}" ]]; then exit 0; fi

# A whole autoplayed game in real time: every card dealt, flown and turned.
game() {
  local label=$1
  shift
  local out
  out=$("$binary" --data-dir "$work/game-$label" --scene SetupGame --seed 4 --autoplay \
    --quit-after "$game_seconds" --stats "$@" 2>/dev/null | tail -1)
  local peak presents cpu perframe
  peak=$(sed -n 's/.*peak memory \([0-9]*\) kB.*/\1/p' <<<"$out")
  presents=$(sed -n 's/.*presented \([0-9]*\),.*/\1/p' <<<"$out")
  cpu=$(sed -n 's/.* \([0-9.]*\) s CPU after the first frame.*/\1/p' <<<"$out")
  perframe=$(sed -n 's/.*(\([0-9.]*\) ms a presented frame).*/\1/p' <<<"$out")
  printf '%-34s %6.1f MB (goal < 50 MB)\n' "peak memory in a game ($label):" "$(calc "$peak/1024")"
  printf '%-34s %6s ms CPU a drawn frame (%s frames drawn in %s s, %s s CPU)\n' \
    "a game's frames ($label):" "$perframe" "$presents" "$game_seconds" "$cpu"
}
game software
if [[ "${BENCH_RENDERER:-}" == gpu ]]; then game gpu --gpu; fi

# The deal alone: 30 cards fly to their places, the open rows turn. The
# share of a core is the CPU after the first frame over the time the loop
# ran frame after frame; a compared build that does not report that time is
# given this build's (the same deal, the same flights).
deal() {
  local program=$1 size=$2 out perframe presents cpu busy
  out=$("$program" --data-dir "$work/deal-$size" --scene SetupGame --seed 4 --quit-after 9 --size "$size" \
    --stats 2>/dev/null | tail -1)
  rm -rf "$work/deal-$size"
  perframe=$(sed -n 's/.*(\([0-9.]*\) ms a presented frame).*/\1/p' <<<"$out")
  presents=$(sed -n 's/.*presented \([0-9]*\),.*/\1/p' <<<"$out")
  cpu=$(sed -n 's/.* \([0-9.]*\) s CPU after the first frame.*/\1/p' <<<"$out")
  busy=$(sed -n 's/.* \([0-9.]*\) s of frames one after another.*/\1/p' <<<"$out")
  echo "$perframe $presents $cpu ${busy:--}"
}
for size in 1152x648 1920x1080; do
  read -r perframe presents cpu busy < <(deal "$binary" "$size")
  share=$(calc "100 * $cpu / $busy")
  printf '%-34s %6s ms CPU a drawn frame, %.0f frames a second, %.1f%% of a core while they fly (goal: at most 15%%)\n' \
    "cards flying ($size):" "$perframe" "$(calc "$presents / $busy")" "$share"
  if [[ -n "${BENCH_COMPARE:-}" ]]; then
    read -r operframe opresents ocpu obusy < <(deal "$(readlink -f "$BENCH_COMPARE")" "$size")
    [[ "$obusy" == - ]] && obusy=$busy
    oshare=$(calc "100 * $ocpu / $obusy")
    printf '%-34s %6s ms CPU a drawn frame, %.0f frames a second, %.1f%% of a core; this build: %.2f x the CPU a frame, %.2f x the share\n' \
      "  $(basename "$BENCH_COMPARE") ($size):" "$operframe" "$(calc "$opresents / $obusy")" "$oshare" \
      "$(calc "$perframe / $operframe")" "$(calc "$share / $oshare")"
  fi
done

# Still screens: the table waiting for the person to choose trump (seed 3:
# the person calls), and the menu. Measured from the outside over 10 s.
still() {
  local label=$1 settle=$2
  shift 2
  "$binary" --data-dir "$work/still-$label" "$@" --quit-after $((settle + 12)) >/dev/null 2>&1 &
  local pid=$!
  sleep "$settle"
  local a b
  a=$(cpu_of "$pid")
  sleep 10
  b=$(cpu_of "$pid")
  wait "$pid" || true
  local used
  used=$(calc "($b - $a) * 1000")
  printf '%-34s %6.0f ms CPU in 10 s = %.2f%% of a core (goal: none measurable; one tick is %d ms)\n' \
    "still screen ($label):" "$used" "$(calc "$used / 100")" $((1000 / ticks))
}
# A long session: autoplay round after round; the resident memory once the
# first game is over (with seed 4 its score card is up at about 95 s) and at
# the end, sampled from the outside every 5 s. Each is the median of two
# minutes of samples: what is alive at one moment (the score card, the menu's
# pictures just before they are let go) moves a single sample by a megabyte
# or more. The highest sample after the first game is printed too.
long_session() {
  local seconds=$1
  "$binary" --data-dir "$work/long" --scene SetupGame --seed 4 --autoplay --quit-after "$seconds" >/dev/null 2>&1 &
  local pid=$! first=${BENCH_FIRST_GAME_SECONDS:-120} t=0 rss
  local samples="$work/long-rss"
  : >"$samples"
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [[ -n "$rss" ]] && echo "$t $rss" >>"$samples"
    sleep 5
    t=$((t + 5))
  done
  wait "$pid" || true
  local at_first at_end high
  at_first=$(awk -v a="$first" -v b=$((first + 120)) '$1 >= a && $1 < b {print $2}' "$samples" | median)
  at_end=$(awk -v a=$((seconds - 120)) -v f=$((first + 120)) '$1 >= a && $1 >= f {print $2}' "$samples" | median)
  high=$(awk -v a="$first" '$1 >= a && $2 > h {h = $2} END {print h + 0}' "$samples")
  if [[ -z "$at_first" || -z "$at_end" ]]; then
    echo "long session: too short to sample (BENCH_LONG_SECONDS=$seconds; at least $((first + 240)))"
    return
  fi
  printf '%-34s %6.1f MiB after the first game, %6.1f MiB in the last two minutes of %d s: %+.1f MiB (goal: at most +2 MiB in 1800 s); highest sample %+.1f MiB\n' \
    "long autoplayed session:" "$(calc "$at_first/1024")" "$(calc "$at_end/1024")" "$seconds" \
    "$(calc "($at_end - $at_first)/1024")" "$(calc "($high - $at_first)/1024")"
}
long_seconds=${BENCH_LONG_SECONDS:-360}
if ((long_seconds > 0)); then long_session "$long_seconds"; fi

still "table, waiting" 14 --scene SetupGame --seed 3
still "menu, reward calendar open" 8
