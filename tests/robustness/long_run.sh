#!/usr/bin/env bash
# The runs that are too long, or too much up to chance, for the suite.
# Usage: long_run.sh [BIN_FOLDER]
set -euo pipefail
exec "${1:-build/release/bin}/robustness_tests" --gtest_also_run_disabled_tests --gtest_filter='*.DISABLED_*'
