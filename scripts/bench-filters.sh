#!/usr/bin/env bash
# Runs the stream filter benchmarks pinned to one core, with repetitions, and prints their ratio
# tables (medians, decoded bytes): scripts/bench-filters.sh [CORE] [REPETITIONS]
# Needs the mac build (bash scripts/build.sh mac).
set -euo pipefail
cd "$(dirname "$0")/.."

core=${1:-0}
repetitions=${2:-15}
for bench in FILT_StreamFilters_bench FILT_CCITT_bench FILT_DCT_bench; do
  echo "=== $bench (core $core, $repetitions repetitions)"
  taskset -c "$core" "build/mac/bench/$bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_color=false |
    sed -n '/^ours /,$p'
done
