#!/usr/bin/env bash
# Checks the formatting, builds everything with warnings as errors and runs
# every test, then builds the tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them once more, and those of the
# program's threads with ThreadSanitizer; builds the Debian
# package and checks it with lintian; cross-builds the Windows programs, runs
# their tests under wine and checks their zip and installer; last, a short
# run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
# Every package that any step below needs, in one list at the start, so that
# the order of the steps cannot matter (each script installs its own as well):
# the Windows cross-build and wine, its resource and import checks, the
# installer and zip, the virtual display, the fuzzers' clang.
scripts/setup.sh \
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nasm make \
  wine wine64 icoutils nsis zip unzip xdotool x11-utils imagemagick groff-base gzip bsdutils perl-base \
  clang-14 libclang-rt-14-dev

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

# The threads of the engine, the run and the tool under ThreadSanitizer, the
# tests only (every report fails its test). Without the kernel's address
# randomisation (setarch -R, which the preset runs every test program under):
# with it, a TSan program can crash in the loader before main.
cmake --preset tsan
setarch -R cmake --build --preset tsan -j "$jobs"
setarch -R ctest --preset tsan -j "$jobs"

# The Debian package from a release build without tests, its installed tree
# checked on the way; lintian must find no error in it.
deb=$(scripts/package.sh | tail -n 1)
lintian --fail-on error "$deb"

# The Windows programs, cross-built against Debian's sources of their
# libraries (built once into ~/.cache/fotoschlank); their tests under wine,
# the same bytes as the Linux tool above among them; then the zip and the
# installer from the same build, checked in a fresh wine prefix.
FOTOSCHLANK_WINDOWS_PREFIX=$(scripts/windows-deps.sh | tail -n 1)
export FOTOSCHLANK_WINDOWS_PREFIX
cmake --preset windows
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"
windows_packages=$(FOTOSCHLANK_WINDOWS_BUILD=build/windows scripts/package-windows.sh)
windows_zip=$(tail -n 1 <<<"$windows_packages")
windows_setup=$(tail -n 2 <<<"$windows_packages" | head -n 1)
scripts/check-windows-package.sh "$windows_setup" "$windows_zip" build/test/cli/fotoschlank-batch

# A short run of each fuzz target; longer campaigns run by hand.
scripts/fuzz.sh "${FOTOSCHLANK_FUZZ_SECONDS:-60}"
