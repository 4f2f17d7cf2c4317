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
# Each step prints one line with its name and how long it took when it ends
# ("Schritt NAME: N s"), also when it fails, so that every log shows where
# the time goes. A step of several commands stops at its first failure by
# itself (`set -e` does not reach into a command whose status is tested).
run_start=$SECONDS
step() {
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "Schritt $name: $((SECONDS - start)) s$([ "$status" -eq 0 ] || echo " (fehlgeschlagen, Status $status)")"
  [ "$status" -eq 0 ] || exit "$status"
}

# Every package that any step below needs, in one list at the start, so that
# the order of the steps cannot matter (each script installs its own as well):
# the Windows cross-build and wine, its resource and import checks, the
# installer and zip, the virtual display, the fuzzers' clang, the compiler cache.
step setup scripts/setup.sh \
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nasm make \
  wine wine64 icoutils nsis zip unzip xdotool x11-utils imagemagick groff-base gzip bsdutils perl-base \
  clang-14 libclang-rt-14-dev ccache

# libjpeg-turbo's float DCT rounds differently with and without SIMD: the
# oracle tests compare with cjpeg/djpeg in this same environment, so no
# JSIMD_* override may leak in from outside.
while read -r v; do unset "$v"; done < <(compgen -v JSIMD_ || true)
jobs=$(nproc)

step format scripts/check-format.sh

# The Windows programs' libraries are what a new machine builds longest
# (qtbase), and they need nothing of the Linux steps: their build starts
# now at the lowest priority, in a process group of its own, and takes the
# time the Linux steps leave idle. The step windows-deps waits for it and
# shows its log there; a run that stops early stops it too. A new session
# is a scheduling group of its own on Linux, which shares the cores evenly
# with the others whatever its nice value: the group's own is lowered too.
deps_out=$(mktemp) deps_log=$(mktemp)
setsid nice -n 19 bash -c 'echo 19 >/proc/self/autogroup 2>/dev/null || true
  start=$SECONDS; status=0; scripts/windows-deps.sh || status=$?
  echo "Bibliotheken für Windows: $((SECONDS - start)) s im Hintergrund" >&2; exit "$status"' >"$deps_out" 2>"$deps_log" &
deps_pid=$!
trap 'kill -- -"$deps_pid" 2>/dev/null || true; rm -f "$deps_out" "$deps_log"' EXIT

# The builds of this source tree compile through ccache, whose cache lies
# beside the cross-built libraries' (~/.cache/ccache): a file that no change
# reaches is compiled once, not in every run. Its key is the preprocessed
# source and the whole command line, so nothing stale is ever reused. Paths
# below the tree are taken relative to it, so that a clone in another folder
# finds the same entries (debug information then names the first clone's
# folders, which no test reads).
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
with_ccache() { CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"; }
build_preset() { with_ccache cmake --preset "$1" && cmake --build --preset "$1" -j "$jobs"; }
step test-build build_preset test
step test ctest --preset test -j "$jobs"

step asan-build build_preset asan
step asan ctest --preset asan -j "$jobs"
step asan-gui ctest --preset asan-gui -j "$jobs"

# The threads of the engine, the run and the tool under ThreadSanitizer, the
# tests only (every report fails its test). Without the kernel's address
# randomisation (setarch -R, which the preset runs every test program under):
# with it, a TSan program can crash in the loader before main.
tsan_build() { with_ccache cmake --preset tsan && setarch -R cmake --build --preset tsan -j "$jobs"; }
step tsan-build tsan_build
step tsan setarch -R ctest --preset tsan -j "$jobs"

# The Debian package from a release build without tests, its installed tree
# checked on the way; lintian must find no error in it.
debian_package() {
  local deb
  deb=$(with_ccache scripts/package.sh | tail -n 1) || return
  lintian --fail-on error "$deb"
}
step package debian_package

# The Windows programs, cross-built against Debian's sources of their
# libraries (built once into ~/.cache/fotoschlank); their tests under wine,
# the same bytes as the Linux tool above among them; then the zip and the
# installer from the same build, checked in a fresh wine prefix.
windows_deps() {
  local status=0
  wait "$deps_pid" || status=$?
  cat "$deps_log" >&2
  [ "$status" -eq 0 ] || return "$status"
  FOTOSCHLANK_WINDOWS_PREFIX=$(tail -n 1 "$deps_out")
  export FOTOSCHLANK_WINDOWS_PREFIX
}
step windows-deps windows_deps
step windows-build build_preset windows
step windows-tests ctest --preset windows -j "$jobs"
windows_package() {
  local packages zip setup
  packages=$(FOTOSCHLANK_WINDOWS_BUILD=build/windows scripts/package-windows.sh) || return
  zip=$(tail -n 1 <<<"$packages")
  setup=$(tail -n 2 <<<"$packages" | head -n 1)
  scripts/check-windows-package.sh "$setup" "$zip" build/test/cli/fotoschlank-batch
}
step windows-package windows_package

# A short run of each fuzz target; longer campaigns run by hand.
step fuzz scripts/fuzz.sh "${FOTOSCHLANK_FUZZ_SECONDS:-60}"

echo "Schritt gesamt: $((SECONDS - run_start)) s"
