#!/usr/bin/env bash
# Runs the stream filter benchmarks pinned to one core, with repetitions, and prints their ratio
# tables (medians of CPU time; decoders count decoded bytes, encoders input bytes). Many short
# repetitions of all benchmarks of a program run interleaved in random order, so that the load of
# a shared machine falls on a filter and its peers alike:
#   [BENCH_FILTER=REGEX] scripts/bench-filters.sh [CORE] [REPETITIONS] [BENCHMARK...]
# CORE "auto" (the default) takes the core that was least busy over the last second; BENCH_FILTER
# runs only the benchmarks whose names match (e.g. 'ASCIIHex'). The load average is printed
# before and after each program, since the ratios move with it. BENCH_BUILD names the build folder
# whose programs run (default build/mac).
# Needs the mac build (bash scripts/build.sh mac).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh bench

# The core with the most idle time over one second, from /proc/stat.
least_busy_core() {
  local before after
  before=$(grep '^cpu[0-9]' /proc/stat)
  sleep 1
  after=$(grep '^cpu[0-9]' /proc/stat)
  paste <(echo "$before") <(echo "$after") |
    awk '{ n = NF / 2; idle = ($(n + 5) + $(n + 6)) - ($5 + $6); print idle, substr($1, 4) }' |
    sort -rn | head -1 | cut -d' ' -f2
}

core=${1:-auto}
repetitions=${2:-21}
shift $(($# < 2 ? $# : 2))
benches=("$@")
[[ ${#benches[@]} -gt 0 ]] || benches=(FILT_StreamFilters_bench FILT_CCITT_bench FILT_DCT_bench)
for bench in "${benches[@]}"; do
  pinned=$core
  [[ "$pinned" != auto ]] || pinned=$(least_busy_core)
  echo "=== $bench (core $pinned, $repetitions repetitions, load $(cut -d' ' -f1-3 /proc/loadavg))"
  taskset -c "$pinned" "${BENCH_BUILD:-build/mac}/bench/$bench" \
    --benchmark_repetitions="$repetitions" --benchmark_filter="${BENCH_FILTER:-.}" \
    --benchmark_min_time=0.1 --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true \
    --benchmark_color=false |
    sed -n '/^JPEG \|^ours /,$p'
  echo "=== $bench done (load $(cut -d' ' -f1-3 /proc/loadavg))"
done
