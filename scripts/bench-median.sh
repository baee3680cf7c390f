#!/usr/bin/env bash
# Folds the ratio tables of several runs of scripts/bench-filters.sh into one: for each pair of
# benchmarks, the median over the runs of its MB/s, its peer's MB/s and its ratio, and the lowest
# and highest ratio, so that a shared machine's swings between runs show beside the figure:
#   scripts/bench-median.sh RUN.log RUN.log RUN.log
set -euo pipefail
[[ $# -gt 0 ]] || { echo "usage: $0 RUN.log..." >&2; exit 2; }

awk -F '  +' '
  function median(list,    n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 2; i <= n; ++i) {
      for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  NF == 5 && $5 ~ /^[0-9.]+$/ {
    key = $1 "  " $2
    if (!(key in ours)) order[++rows] = key
    ours[key] = ours[key] " " $3
    peer[key] = peer[key] " " $4
    ratio[key] = ratio[key] " " $5
    runs[key]++
    if (!(key in low) || $5 + 0 < low[key]) low[key] = $5 + 0
    if (!(key in high) || $5 + 0 > high[key]) high[key] = $5 + 0
  }
  END {
    printf "%-62s %-62s %9s %9s %6s %13s %4s\n", "ours", "peer", "MB/s", "peer MB/s", "ratio",
           "lowest-highest", "runs"
    for (r = 1; r <= rows; ++r) {
      key = order[r]
      split(key, names, "  ")
      printf "%-62s %-62s %9.1f %9.1f %6.3f %6.3f-%6.3f %4d\n", names[1], names[2],
             median(ours[key]), median(peer[key]), median(ratio[key]), low[key], high[key],
             runs[key]
    }
  }
' "$@"
