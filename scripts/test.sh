#!/usr/bin/env bash
# Installs what is needed, builds both flavours (plain and under the sanitizers) and runs every
# test, then runs the fuzz targets of both flavours for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

# ctest must run each registered test once, fail a run with a failing suite and count only
# all-skipped suites as skipped. Every ctest run below fails when it finds no test.
echo "=== test-run check"
bash scripts/check-test-run.sh

for config in mac win mac-asan win-asan; do
  echo "=== $config"
  bash scripts/build.sh "$config"
  ctest --test-dir "build/$config" --output-on-failure -j "$jobs" -LE fuzz --no-tests=error
done

echo "=== fuzz"
bash scripts/build.sh fuzz fuzzers
ctest --test-dir build/fuzz --output-on-failure -j "$jobs" -L fuzz --no-tests=error

# The Windows flavour adds only its path constructor; the rest is fuzzed above.
echo "=== fuzz-win"
bash scripts/build.sh fuzz-win GFIL_FileSystemWin32_fuzz
ctest --test-dir build/fuzz-win --output-on-failure -j "$jobs" -R '^GFIL_FileSystemWin32_fuzz$' \
  --no-tests=error

