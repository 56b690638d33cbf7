#!/usr/bin/env bash
# Builds the fuzz targets (fuzz_import, fuzz_geometry, fuzz_api_sequence) with clang's libFuzzer and the
# address and undefined-behaviour sanitizers into build-fuzz/ of the checkout, or into the folder given as
# the first argument.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build-fuzz}"
cxx="$(command -v clang++-14 || command -v clang++)"
cmake -S "$root/fuzz" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$out" -j"${VK_FUZZ_JOBS:-4}"
