#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then builds
# the tests again with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them once more.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# libjpeg-turbo's float DCT rounds differently with and without SIMD: the
# oracle tests compare with cjpeg/djpeg in this same environment, so no
# JSIMD_* override may leak in from outside.
while read -r v; do unset "$v"; done < <(compgen -v JSIMD_ || true)
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFOTOSCHLANK_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFOTOSCHLANK_WERROR=ON \
  -DFOTOSCHLANK_SANITIZE=ON -DFOTOSCHLANK_BENCH=OFF
cmake --build build/asan -j "$jobs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE gui
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build/asan --output-on-failure -j "$jobs" -L gui
