#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks need:
#   scripts/setup.sh [bench]
# "bench" adds the real photographs and wallpapers that the DCT benchmark decodes.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libjpeg62-turbo-dev libqpdf-dev libtiff-dev libpoppler-cpp-dev libpng-dev libicu-dev
  libdeflate-dev
  binutils-mingw-w64-x86-64
  poppler-utils qpdf libtiff-tools libjpeg-turbo-progs ghostscript python3 perl
  clang clang-format
)
[[ "${1:-}" != bench ]] || packages+=(ukui-wallpapers lomiri-wallpapers-20.04)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
