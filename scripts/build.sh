#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh CONFIG [TARGET...]
# CONFIG is mac, win, mac-asan, win-asan, fuzz or fuzz-win; the folder is build/CONFIG.
set -euo pipefail
cd "$(dirname "$0")/.."

config=$1
shift
# Line tables only (-g1): enough for backtraces and profiles, and far cheaper to compile and link.
# The sanitizer and fuzz builds run at -O1, the usual level for AddressSanitizer.
options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
release_flags="-O2 -g1 -DNDEBUG"
checked_flags="-O1 -g1 -DNDEBUG"
case "$config" in
  mac | win) options+=(-DGEOMETRY_FLAVOUR="$config"
                       -DCMAKE_C_FLAGS_RELWITHDEBINFO="$release_flags"
                       -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$release_flags") ;;
  mac-asan | win-asan)
    options+=(-DGEOMETRY_FLAVOUR="${config%-asan}" -DGEOMETRY_SANITIZE=ON -DGEOMETRY_BENCH=OFF
              -DCMAKE_C_FLAGS_RELWITHDEBINFO="$checked_flags"
              -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$checked_flags") ;;
  fuzz | fuzz-win)
    flavour=mac
    [[ "$config" == fuzz-win ]] && flavour=win
    options+=(-DGEOMETRY_FLAVOUR="$flavour" -DGEOMETRY_FUZZ=ON -DGEOMETRY_BENCH=OFF
              -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
              -DCMAKE_C_FLAGS_RELWITHDEBINFO="$checked_flags"
              -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$checked_flags") ;;
  *) echo "build.sh: unknown configuration '$config' (mac, win, mac-asan, win-asan, fuzz, fuzz-win)" >&2
     exit 2 ;;
esac

cmake -S . -B "build/$config" "${options[@]}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "build/$config" "${targets[@]}"
