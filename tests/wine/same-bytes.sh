#!/bin/sh
# The Windows tool writes the very bytes the Linux tool writes: both shrink
# the same copies of the JPEG and HEIC files of tests/data with the same settings,
# in the same run; every output file and every report line must be equal.
# Usage: same-bytes.sh LINUX_TOOL WINE_RUN WINDOWS_TOOL TESTDATA SCRATCH
set -eu
here=$(dirname "$0")
# wine runs the Windows tool (through WINE_RUN); the rest is Debian's base.
"$here/../../scripts/setup.sh" wine wine64
. "$here/../../scripts/require.sh"
require wine cmp diff sort find grep
linux=$1 wine_run=$2 windows=$3 data=$4 scratch=$5
if [ ! -x "$linux" ]; then
  echo "The Linux tool $linux is missing: build the preset \"test\" first." >&2
  exit 1
fi
rm -rf "$scratch"
mkdir -p "$scratch/fotos"
cp "$data"/photos/*.jpg "$data"/edge/*.jpg "$data"/colour/*.jpg "$data"/metadata/*.jpg "$data"/heic/*.heic \
  "$scratch/fotos/"
# Unset: libjpeg-turbo's SIMD choice changes the float DCT's rounding.
unset JSIMD_FORCENONE JSIMD_FORCESSE2 JSIMD_FORCEAVX2 JSIMD_FORCEMMX JSIMD_FORCESSE JSIMD_FORCE3DNOW || true

failed=0
# The defaults (most files copied), every file re-encoded down to low
# qualities, a small pixel limit with a middling target, and the metadata
# kept without the location.
for settings in "" "--kb 1" "--pixel 300 --kb 20" "--kb 30 --metadaten ohne-gps"; do
  for system in linux windows; do
    rm -rf "$scratch/$system"
    cp -r "$scratch/fotos" "$scratch/$system"
  done
  # shellcheck disable=SC2086
  "$linux" --jobs 2 $settings "$scratch/linux" >"$scratch/linux.report" || true
  # shellcheck disable=SC2086
  "$wine_run" "$windows" --jobs 2 $settings "Z:$scratch/windows" >"$scratch/windows.report" || true
  reencoded=$(grep -c "$(printf '\tneu kodiert\t')" "$scratch/linux.report" || true)
  # The same lines; their order is the folder view's, which follows each
  # system's own collation of names (punctuation weighs differently).
  LC_ALL=C sort "$scratch/linux.report" >"$scratch/linux.sorted"
  LC_ALL=C sort "$scratch/windows.report" >"$scratch/windows.sorted"
  if ! cmp -s "$scratch/linux.sorted" "$scratch/windows.sorted"; then
    echo "Settings \"$settings\": the reports differ" >&2
    diff "$scratch/linux.sorted" "$scratch/windows.sorted" >&2 || true
    failed=1
  fi
  if ! diff -r "$scratch/linux/Komprimiert" "$scratch/windows/Komprimiert" >&2; then
    echo "Settings \"$settings\": the outputs differ" >&2
    failed=1
  fi
  count=$(find "$scratch/linux/Komprimiert" -type f | wc -l)
  echo "Settings \"$settings\": $count outputs, $reencoded re-encoded, the same on both"
done
exit $failed
