#!/usr/bin/env bash
# Runs clang-tidy over the tree and fails on any finding: scripts/tidy.sh [-j JOBS] [PATH...]
# PATH is a folder or file below src/, tools/ or tests/; without one, all three. JOBS defaults to every core.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
if [[ ${1:-} == -j ]]; then
  jobs=$2
  shift 2
fi
(($#)) || set -- src tools tests

[[ -f build/release/build.ninja ]] || cmake --preset release >/dev/null
# The compile commands read the precompiled header, so it must be built first.
cmake --build --preset release --target precompiled >/dev/null

patterns=()
for path in "$@"; do
  path=$(realpath -m "$path")
  if [[ -d $path ]]; then
    patterns+=("^${path}/.*\\.cpp\$")
  else
    patterns+=("^${path}\$")
  fi
done

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy-19 -p build/release -j "$jobs" -quiet "${patterns[@]}" >"$log" 2>&1 || status=$?

# A finding in a header shows once for every file that includes it: list each place once.
findings=$(grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' "$log" | sort -u || true)
if [[ -n $findings ]]; then
  echo "$findings"
  echo "clang-tidy: $(wc -l <<<"$findings") findings"
  exit 1
fi
if ((status)); then
  cat "$log"
  echo "clang-tidy failed (status $status)"
  exit "$status"
fi
echo "clang-tidy: clean ($(grep -oE '[0-9]+ files out of' "$log" | cut -d' ' -f1) files)"
