#!/usr/bin/env bash
# Measures the game against its limits and prints one line a figure: scripts/benchmarks.sh [--held | BENCHMARK_FILTER]
# Takes some ten minutes. Without a display it runs under Xvfb, so that the minimised game can be measured.
# `--held` runs only the figures that are not times, which a busy machine cannot move, and fails when a memory figure
# misses its limit: CI runs it. scripts/build_times.sh measures the build.
set -euo pipefail
cd "$(dirname "$0")/.."

held=
if [[ ${1:-} == --held ]]; then
  held=1
  shift
fi

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
scripts/build.sh release tumbleroo tumbleroo-bench content >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
json=$work/figures.json

# Each memory figure is taken in a process of its own.
if [[ -n $held ]]; then
  filters=(TwoHundredStages/drawn:0 TwoHundredStages/drawn:1 ManyChapters)
else
  filters=("${1:--TwoHundredStages}")
  [[ -n ${1:-} ]] || filters+=(TwoHundredStages/drawn:0 TwoHundredStages/drawn:1)
fi
display=()
if [[ -z ${DISPLAY:-} ]] && command -v xvfb-run >/dev/null; then
  display=(xvfb-run --auto-servernum --server-args='-screen 0 1280x1400x24')
fi

echo "$(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores, $(free -g | awk '/^Mem:/ {print $2}') GB," \
  "Debian $(cat /etc/debian_version), Mesa $(dpkg-query -W -f '${Version}' libgl1-mesa-dri 2>/dev/null || echo '?')," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
for i in "${!filters[@]}"; do
  "${display[@]}" build/release/bin/tumbleroo-bench "--benchmark_filter=${filters[i]}" --benchmark_out="$work/$i.json" \
    --benchmark_out_format=json >"$work/table" 2>"$work/log" || { tail -n 30 "$work/log" >&2; exit 1; }
done
jq -s '{benchmarks: map(.benchmarks) | add}' "$work"/[0-9]*.json >"$json"
echo "load afterwards $(cut -d' ' -f1-3 /proc/loadavg)"

# figure [--held] BENCHMARK COUNTER most|least LIMIT UNIT TEXT; with --held a miss fails the run in --held mode, and
# in that mode only such figures and those of the benchmarks run are printed.
missed=
figure() {
  local value verdict hold=
  if [[ $1 == --held ]]; then
    hold=1
    shift
  fi
  value=$(jq -r --arg name "$1" --arg counter "$2" '
    [.benchmarks[] | select(.name == $name or (.name | startswith($name + "/")))][0] |
    if . == null then "-" elif .error_occurred then "skipped: " + .error_message else .[$counter] // "-" end' "$json")
  if [[ $value == - || $value == skipped* ]]; then
    verdict=$value value=
  else
    verdict=$(awk -v value="$value" -v limit="$4" -v kind="$3" \
      'BEGIN { ok = kind == "most" ? value <= limit : value >= limit; print ok ? "ok" : "MISSED" }')
    value=$(printf '%.4g' "$value")
  fi
  [[ -z $held || -n $hold || $verdict != - ]] || return 0
  [[ -z $hold || $verdict == ok ]] || missed+="$6; "
  printf '%-58s %10s %-3s (at %s %s %s)  %s\n' "$6" "$value" "$5" "$3" "$4" "$5" "$verdict"
}

figure FirstFrame p50_ms most 500 ms "first frame after launch, median of 5"
figure ReturningStart rest_s most 0.5 s "returning player's start to the map, beyond the fixed waits"
figure IdleMap map_against_bare most 1 x "idle map, processor time against a bare SDL2 loop"
figure IdleMap title_cpu_percent most 100 % "idle title, share of one core"
figure StageStart max_ms most 100 ms "start button to board, work beyond fixed waits, worst of 5"
figure MapScroll/drawn:0 p99_ms most 2 ms "map scrolling: update and draw list, p99"
figure DoubleRainbowCascade/drawn:0 p99_ms most 2 ms "heaviest cascade: update and draw list, p99"
figure MapScroll/drawn:1 p99_ms most 16.7 ms "map scrolling: whole frame 720x1280 on llvmpipe, p99"
figure DoubleRainbowCascade/drawn:1 p99_ms most 16.7 ms "heaviest cascade: whole frame 720x1280 on llvmpipe, p99"
figure MapScroll/drawn:1 bare_ratio most 1.5 x "map scrolling: whole frame against a bare SDL2 scene, p99"
figure DoubleRainbowCascade/drawn:1 bare_ratio most 1.5 x "heaviest cascade: whole frame against a bare SDL2 scene, p99"
figure PlayWithoutDrawing game_seconds least 200 x "play without drawing, times real time"
figure Minimised minimised_cpu_percent most 1 % "minimised, share of one core"
figure --held TwoHundredStages/drawn:0 rss_peak_mb most 300 MB "resident memory over 200 stages, peak"
figure --held TwoHundredStages/drawn:0 growth_percent most 5 % "resident growth from the 20th to the 200th stage"
figure --held TwoHundredStages/drawn:1 rss_peak_mb most 300 MB "the same, drawing on each board and map, peak"
figure --held TwoHundredStages/drawn:1 growth_percent most 5 % "the same, drawing, growth from the 20th to the 200th"
figure FirstFrames worst_ratio most 2 x "longest frame of an opening against the steady frame"
figure ManyChapters login_ratio most 1.5 x "login with 106 chapters against 3, returning player"
figure ManyChapters first_login_ratio most 1.5 x "the same, first login, every bundle to fetch"
figure ManyChapters scroll_ratio most 1.5 x "map scrolling with 106 chapters against 3"
figure ServerStageStartAndResult start_p99_ms most 10 ms "server: stage start, p99"
figure ServerStageStartAndResult result_p99_ms most 10 ms "server: stage result, p99"
figure ServerAmongIdleConnections login_p99_ms most 50 ms "server, 200 idle and 50 slow connections: login, p99"
figure ServerAmongIdleConnections start_p99_ms most 50 ms "the same: stage start, p99"
figure ServerAmongIdleConnections result_p99_ms most 50 ms "the same: stage result, p99"
figure ServerUnreadReplies/unread:1500/slow:0 send_queues_peak_mb most 100 MB "server, 1,500 unread bundle replies: its send queues, peak"
figure ServerUnreadReplies/unread:1500/slow:1100 server_alive least 1 "" "the same, 1,100 slow ones too, 1,024 descriptors: running"
figure ServerUnreadReplies/unread:1500/slow:1100 login_max_ms most 10000 ms "the same: the slowest login meanwhile"
figure ServerCrowd rate_ratio least 0.5 x "server, 50 players at once: requests a second against a fixed reply"
figure ServerCrowd p99_ratio most 3 x "the same: p99 against the fixed reply's"
figure ServerLetterFlood letters most 200 letters "letters from 500 made-up accounts in one mailbox"
figure ServerLetterFlood request_after_p50_ms most 10 ms "the flooded player's requests, median"
echo
echo "Every counter:"
jq -r '.benchmarks[] | [.name, (to_entries | map(select(.value | type == "number") |
  select(.key | test("^(family_index|per_family_instance_index|repetitions|repetition_index|threads|iterations)$") | not)) |
  map("\(.key)=\(.value * 1000 | round / 1000)") | join(" ")), (.label // "")] | join("  ")' "$json"

if [[ -n $held ]]; then
  ran=$(jq -r '[.benchmarks[] | select(.name | startswith("ManyChapters")) | select(.error_occurred | not)] | length' "$json")
  ((ran > 0)) || missed+="106 chapters did not run to its end; "
  if [[ -n $missed ]]; then
    echo "missed: $missed" >&2
    exit 1
  fi
fi
