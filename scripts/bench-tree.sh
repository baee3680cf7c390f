#!/usr/bin/env bash
# Runs the object model's tree benchmark beside the same program built at an older commit (by
# default cd3c925, the commit before cycle collection): the commit's files are exported into
# build/tree-COMMIT, the benchmark's source and its CMake lines are added, and both programs run
# pinned to one core, taking turns, RUNS times each:
#   scripts/bench-tree.sh [CORE] [RUNS] [COMMIT]
# Each run prints the interleaved build, walk and clone medians of five repetitions, then the
# walks after a build (their shortest, mean and pause) and, for ours, two collections of each tree
# with back holds. The load average is printed with each run. BENCH_BUILD names the build folder
# of ours (default build/mac).
# Needs the mac build (bash scripts/build.sh mac).
set -euo pipefail
cd "$(dirname "$0")/.."

core=${1:-7}
runs=${2:-3}
commit=${3:-cd3c925}
old=build/tree-$commit

if [[ ! -x "$old/build/mac/bench/GLOB_Tree_bench" ]]; then
  rm -rf "$old"
  mkdir -p "$old"
  git archive "$commit" | tar -x -C "$old"
  cp bench/GLOB_Tree_bench.cpp "$old/bench/"
  cat >>"$old/bench/CMakeLists.txt" <<'EOF'
if(TARGET glob)
    geometry_add_benchmark(NAME GLOB_Tree_bench SOURCES GLOB_Tree_bench.cpp LIBS glob)
endif()
EOF
  (cd "$old" && bash scripts/build.sh mac GLOB_Tree_bench)
elif ! cmp -s bench/GLOB_Tree_bench.cpp "$old/bench/GLOB_Tree_bench.cpp"; then
  cp bench/GLOB_Tree_bench.cpp "$old/bench/"
  (cd "$old" && bash scripts/build.sh mac GLOB_Tree_bench)
fi

for run in $(seq "$runs"); do
  for program in "${BENCH_BUILD:-build/mac}/bench/GLOB_Tree_bench" \
    "$old/build/mac/bench/GLOB_Tree_bench"; do
    echo "=== run $run: $program (core $core, load $(cut -d' ' -f1-3 /proc/loadavg))"
    taskset -c "$core" "$program" --benchmark_filter='^(Build|Walk|Clone)/' \
      --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
      --benchmark_report_aggregates_only=true --benchmark_color=false 2>/dev/null |
      grep -E '_median|^Benchmark'
    taskset -c "$core" "$program" --benchmark_filter='^(WalksAfterBuild|Collect)/' \
      --benchmark_color=false 2>/dev/null | grep -E '^WalksAfterBuild|^Collect|^Benchmark'
  done
done
