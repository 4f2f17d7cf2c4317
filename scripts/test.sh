#!/usr/bin/env bash
# Checks the formatting, builds everything with warnings as errors and runs
# every test, then builds the tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them once more; last, builds the Debian
# package and checks it with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# libjpeg-turbo's float DCT rounds differently with and without SIMD: the
# oracle tests compare with cjpeg/djpeg in this same environment, so no
# JSIMD_* override may leak in from outside.
while read -r v; do unset "$v"; done < <(compgen -v JSIMD_ || true)
jobs=$(nproc)

scripts/check-format.sh

cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
ctest --preset asan-gui -j "$jobs"

# The Debian package from a release build without tests, its installed tree
# checked on the way; lintian must find no error in it.
deb=$(scripts/package.sh | tail -n 1)
lintian --fail-on error "$deb"

# A short run of each fuzz target; longer campaigns run by hand.
scripts/fuzz.sh "${FOTOSCHLANK_FUZZ_SECONDS:-60}"
