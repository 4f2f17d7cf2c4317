#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang, AddressSanitizer,
# UndefinedBehaviorSanitizer, an instrumented libjpeg-turbo) and runs each
# for SECONDS (default 60), as many at once as there are cores: the two fast
# targets over small frames, the slow one for large frames and the decode
# budget, and the HEIC decode
# (libheif as Debian ships it, not instrumented: our side of it is). Seeds are the files named
# in tests/data/fuzz-seeds/ and the regression inputs under
# tests/data/fuzz-regressions. The corpus grows in build/fuzz/corpus between
# runs; a crash stops the script with its input in build/fuzz/artifacts.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/setup.sh clang-14 libclang-rt-14-dev dpkg-dev

targets=(decode_fuzzer shrink_fuzzer large_frame_fuzzer heic_fuzzer)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"

out=build/fuzz
mkdir -p "$out/artifacts"

# The files a list names (one path below tests/data a line, "#" comments).
listed() {
  grep -v -e '^#' -e '^$' "tests/data/fuzz-seeds/$1" | sed 's|^|tests/data/|'
}

# Seeds: the whole path's inputs start with its two numbers (see
# shrink_fuzzer.cpp): here a pixel limit of 64 and a target of 1024 bytes,
# so that every seed is shrunk.
seed() {
  local target=$1 dir=$out/seeds/$target
  rm -rf "$dir" && mkdir -p "$dir"
  local files
  case $target in
    large_frame_fuzzer) files=$( (listed fast.txt; listed large-frames.txt)) ;;
    heic_fuzzer) files=$(listed heic.txt) ;;
    *) files=$(listed fast.txt) ;;
  esac
  while IFS= read -r f; do
    local name
    name=$(basename "$f")
    case $target in
      shrink_fuzzer) { printf '\x42\x00\x40\x00'; cat "$f"; } >"$dir/$name" ;;
      *) cp "$f" "$dir/$name" ;;
    esac
  done <<<"$files"
  if [ -d "tests/data/fuzz-regressions/$target" ]; then
    cp tests/data/fuzz-regressions/"$target"/* "$dir/" 2>/dev/null || true
  fi
  echo "$dir"
}

# One target per core at a time: a fuzzer runs on one thread.
fuzz_one() {
  local target=$1 seeds corpus max_len
  seeds=$(seed "$target")
  corpus=$out/corpus/$target
  mkdir -p "$corpus"
  # Small inputs keep the fast targets fast; the large frames need room.
  max_len=16384
  [ "$target" = large_frame_fuzzer ] && max_len=65536
  [ "$target" = heic_fuzzer ] && max_len=65536
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    nice "$out/tests/fuzz/$target" -max_total_time="$seconds" -max_len=$max_len -timeout=30 \
    -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$out/artifacts/$target-" \
    "$corpus" "$seeds" 2>"$out/$target.log"
}

# Each target's report once it has ended, in the order of the list.
report() {
  local target=$1 status=$2
  echo "== $target: $seconds s" >&2
  grep -E '^(stat::|#[0-9]+.*DONE|==[0-9]+==|SUMMARY)' "$out/$target.log" >&2 || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$out/$target.log" >&2
    echo "$target: Fund, Eingabe in $out/artifacts/" >&2
  fi
}

at_once=$(nproc)
failed=0
for ((first = 0; first < ${#targets[@]}; first += at_once)); do
  batch=("${targets[@]:first:at_once}")
  pids=()
  for target in "${batch[@]}"; do
    fuzz_one "$target" &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    report "${batch[$i]}" "$status"
    [ "$status" -eq 0 ] || failed=$status
  done
  [ "$failed" -eq 0 ] || exit "$failed"
done
