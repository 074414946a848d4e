#!/usr/bin/env bash
# Times a clean build in a new folder, without ccache and with a new content cache, on eight jobs: first what ./play
# builds, then the rest of what ./check builds. Then the rebuild after a change to one source file.
# Usage: scripts/build_times.sh [JOBS]. It takes the machine's cores for some minutes.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${1:-8}
folder=build/timing
changed=src/puzzle/board/game_stage_manager.cpp
game=(tumbleroo tumbleroo-server tumbleroo-drive content)
rm -rf "$folder" "$folder-content"
trap 'rm -rf "$folder" "$folder-content"' EXIT

cmake --preset release -B "$folder" -DCMAKE_CXX_COMPILER_LAUNCHER= -DTUMBLEROO_CONTENT_CACHE="$PWD/$folder-content" \
  >/dev/null

# timed TEXT TARGET...
timed() {
  local text=$1 start
  shift
  start=$(date +%s.%N)
  cmake --build "$folder" -j "$jobs" --target "$@" >"$folder.log" || { tail -n 20 "$folder.log" >&2; exit 1; }
  awk -v text="$text" -v start="$start" -v end="$(date +%s.%N)" 'BEGIN { printf "%-48s %7.1f s\n", text, end - start }'
}

echo "$(nproc) cores, $jobs jobs, load $(cut -d' ' -f1-3 /proc/loadavg)"
timed "clean build of the game (./play)" "${game[@]}"
timed "then the tests and benchmarks (./check)" all tumbleroo-bench
touch "$changed"
timed "one changed file, the game" "${game[@]}"
touch "$changed"
timed "one changed file, everything" all tumbleroo-bench
echo "load afterwards $(cut -d' ' -f1-3 /proc/loadavg)"
rm -f "$folder.log"
