#!/usr/bin/env bash
# Plays every stage on many seeds and lets a monkey loose on the game from several starting points, each run in its
# own process, so that a crash, a hang, frozen input, a thrown exception or (in a sanitizer build) a leak fails it.
# Usage: soak.sh BIN_FOLDER PLAYS_PER_STAGE MONKEY_RUNS MONKEY_INPUTS_PER_RUN [JOBS]
set -euo pipefail
bin=$(readlink -f "$1") plays=$2 runs=$3 inputs=$4 jobs=${5:-$(nproc)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each stage's plays are one test, on the seeds from 1 up. The suite itself plays each stage once.
play_shard() {
  GTEST_SHARD_INDEX=$1 "$bin/puzzle_tests" --gtest_filter="EveryStage/AutoplayTest.*" >"$work/plays-$1.log" 2>&1 && return
  echo "plays, shard $1: failed"
  tail -n 40 "$work/plays-$1.log"
  return 1
}
# The monkey starts on the splash, on the map before a gate, with friends about, or in a stage.
monkey_run() {
  local seed=$1 starts=("state" "map 20 facebook" "map 41" "stage 25")
  local start=${starts[$((seed % 4))]} out=$work/monkey-$1
  mkdir -p "$out.home"
  if ! printf '%s\nmonkey %s\n' "$start" "$inputs" |
    "$bin/tumbleroo-drive" --seed "$seed" --home "$out.home" >"$out.out" 2>"$out.err" ||
    grep -q '"ok":false' "$out.out"; then
    echo "monkey, seed $seed from \"$start\": failed"
    tail -n 3 "$out.out"
    tail -n 30 "$out.err"
    return 1
  fi
}
export -f play_shard monkey_run
export bin work inputs TUMBLEROO_AUTOPLAYS=$plays GTEST_TOTAL_SHARDS=$((jobs < 60 ? jobs : 60))

failed=0
if ((plays > 0)); then
  seq 0 $((GTEST_TOTAL_SHARDS - 1)) | xargs -P "$jobs" -I{} bash -c 'play_shard {}' &&
    echo "plays: $((plays * 60)) on 60 stages, no failure" || failed=1
fi
seq 1 "$runs" | xargs -P "$jobs" -I{} bash -c 'monkey_run {}' &&
  echo "monkey: $((runs * inputs)) inputs in $runs runs, no failure" || failed=1
exit "$failed"
