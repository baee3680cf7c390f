#!/usr/bin/env bash
# Installs what is needed, builds both flavours (plain and under the sanitizers) and runs every
# test, then runs the fuzz targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

for config in mac win mac-asan win-asan; do
  echo "=== $config"
  bash scripts/build.sh "$config"
  ctest --test-dir "build/$config" --output-on-failure -j "$jobs" -LE fuzz
done

echo "=== fuzz"
bash scripts/build.sh fuzz fuzzers
ctest --test-dir build/fuzz --output-on-failure -j "$jobs" -L fuzz --no-tests=ignore
