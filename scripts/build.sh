#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh CONFIG [TARGET...]
# CONFIG is mac, win, mac-asan, win-asan, fuzz or fuzz-win; the folder is build/CONFIG.
set -euo pipefail
cd "$(dirname "$0")/.."

config=$1
shift
options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
case "$config" in
  mac | win) options+=(-DGEOMETRY_FLAVOUR="$config") ;;
  mac-asan | win-asan)
    options+=(-DGEOMETRY_FLAVOUR="${config%-asan}" -DGEOMETRY_SANITIZE=ON -DGEOMETRY_BENCH=OFF) ;;
  fuzz | fuzz-win)
    flavour=mac
    [[ "$config" == fuzz-win ]] && flavour=win
    options+=(-DGEOMETRY_FLAVOUR="$flavour" -DGEOMETRY_FUZZ=ON -DGEOMETRY_BENCH=OFF
              -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "build.sh: unknown configuration '$config' (mac, win, mac-asan, win-asan, fuzz, fuzz-win)" >&2
     exit 2 ;;
esac

cmake -S . -B "build/$config" "${options[@]}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "build/$config" "${targets[@]}"
