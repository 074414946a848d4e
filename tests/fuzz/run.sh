#!/usr/bin/env bash
# Builds the fuzz targets of tools/fuzz and runs each for a while, one after the other.
# Usage: tests/fuzz/run.sh [SECONDS_PER_TARGET]
# The seeds are made from content/ and from build/release/data, so the release build comes first. The corpus grows in
# build/fuzz/corpus from run to run; an input that fails is kept in build/fuzz/findings. A target may have a dictionary
# of tokens beside it, tools/fuzz/NAME.dict.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-20}
if [[ ! -d build/release/data/AssetBundle ]]; then
  echo "build/release/data is missing: build the release preset first" >&2
  exit 2
fi
scripts/build.sh fuzz

status=0
for target in build/fuzz/bin/fuzz_*; do
  name=$(basename "$target")
  corpus=build/fuzz/corpus/$name findings=build/fuzz/findings/$name log=build/fuzz/$name.log
  mkdir -p "$corpus" "$findings"
  "$target" --seeds content build/release/data "$corpus"
  dictionary=()
  [[ -f tools/fuzz/$name.dict ]] && dictionary=(-dict="tools/fuzz/$name.dict")
  if "$target" "${dictionary[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    echo "$name: $runs runs, $coverage"
  else
    tail -n 60 "$log"
    echo "$name: FAILED, the input is in $findings" >&2
    status=1
  fi
done
exit $status
