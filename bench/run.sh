#!/usr/bin/env bash
# Times fotoschlank-batch on real 5 to 20 megapixel photographs against
#   - djpeg's full float-DCT decode of the same file (the floor: the engine
#     must decode every pixel before it scales),
#   - ImageMagick: convert IN -resize '1024x1024>' -define jpeg:extent=200kb OUT,
#   - vipsthumbnail IN --size 1024 (shrinks while decoding, so below the floor).
# Each command runs BENCH_REPEATS times (default 3) per file; the table shows
# the median wall time and the highest peak resident memory. Every tool runs on
# one thread, as fotoschlank-batch --jobs 1 does. This measures, it asserts
# nothing. The photos come from Debian's lomiri wallpaper packages, fetched into
# bench/data/ (not part of the repository).
#
#   bench/run.sh [PHOTO.jpg ...]     (no arguments: every wallpaper of 5-20 MP)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
data=$root/bench/data
results=$root/bench/results
repeats=${BENCH_REPEATS:-3}

scripts/setup.sh imagemagick libvips-tools time libjpeg-turbo-progs

# The float DCT's speed depends on SIMD: measure what users get.
while read -r v; do unset "$v"; done < <(compgen -v JSIMD_ || true)
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1
# The real ImageMagick, not a wrapper that may stand before it in PATH.
convert_bin=/usr/bin/convert
[ -x "$convert_bin" ] || convert_bin=$(command -v convert)

# "W H" from a JPEG file's header ("JPEG image is 4000w * 3000h, ...").
jpeg_size() {
  rdjpgcom -verbose "$1" 2>/dev/null | sed -n 's/^JPEG image is \([0-9]*\)w \* \([0-9]*\)h.*/\1 \2/p'
}
mb() { awk -v k="$1" 'BEGIN { if (k == "NA") print "NA"; else printf "%.0f", k / 1024 }'; }

# --- photos ------------------------------------------------------------------
photos=("$@")
if [ ${#photos[@]} -eq 0 ]; then
  mkdir -p "$data"
  if ! compgen -G "$data/*.deb" >/dev/null; then
    echo "Lade die Hintergrundbilder von Debian ..." >&2
    (cd "$data" && apt-get download lomiri-wallpapers-20.04 lomiri-wallpapers-16.04)
  fi
  for deb in "$data"/*.deb; do
    dir=$data/unpacked/$(basename "$deb" .deb)
    [ -d "$dir" ] || dpkg -x "$deb" "$dir"
  done
  declare -A seen=()
  while IFS= read -r -d '' f; do
    sum=$(sha256sum "$f" | cut -d' ' -f1)
    [ -n "${seen[$sum]:-}" ] && continue
    seen[$sum]=1
    read -r w h < <(jpeg_size "$f") || true
    mp=$(( ${w:-0} * ${h:-0} ))
    if [ "$mp" -ge 5000000 ] && [ "$mp" -le 20000000 ]; then
      photos+=("$f")
    fi
  done < <(find "$data/unpacked" -type f \( -iname '*.jpg' -o -iname '*.jpeg' \) -print0 | sort -z)
fi
if [ ${#photos[@]} -eq 0 ]; then
  echo "Keine Fotos mit 5 bis 20 Megapixeln gefunden." >&2
  exit 1
fi

# --- build -------------------------------------------------------------------
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DFOTOSCHLANK_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)" --target fotoschlank-batch >&2
batch=$root/build/bench/cli/fotoschlank-batch

# --- measuring -----------------------------------------------------------------
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure LABEL CMD...: runs CMD $repeats times; prints "median_seconds peak_kB".
measure() {
  local times=() peak=0 t m
  for ((r = 0; r < repeats; r++)); do
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
      echo "fehlgeschlagen: $* ($(head -c 300 "$work/stderr"))" >&2
      echo "NA NA"
      return
    }
    read -r t m < <(tail -n 1 "$work/time")
    times+=("$t")
    [ "$m" -gt "$peak" ] && peak=$m
  done
  printf '%s\n' "${times[@]}" | sort -g | awk -v p="$peak" '{a[NR] = $1} END {
    med = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "%.3f %d\n", med, p }'
}

mkdir -p "$results"
table=$results/bench-$(date -u +%Y%m%dT%H%M%SZ).tsv
printf 'photo\tMP\tbytes\tengine_s\tdjpeg_s\tconvert_s\tvips_s\tengine_MB\tdjpeg_MB\tconvert_MB\tvips_MB\tengine_result\n' >"$table"

printf '%-34s %5s %8s %8s %8s %8s %7s %7s | %6s %6s %6s %6s\n' \
  photo MP engine djpeg convert vips eng/dj conv/eng engMB djMB convMB vipsMB
for photo in "${photos[@]}"; do
  name=$(basename "$photo")
  one=$work/one
  rm -rf "$one" && mkdir -p "$one"
  cp "$photo" "$one/photo.jpg"
  in=$one/photo.jpg
  read -r w h < <(jpeg_size "$in") || true
  mp=$(awk -v w="$w" -v h="$h" 'BEGIN { printf "%.1f", w * h / 1e6 }')
  bytes=$(stat -c %s "$in")

  read -r e_s e_k < <(measure "$batch" --jobs 1 "$one")
  engine_line=$("$batch" --jobs 1 "$one" | cut -f2- | tr '\t' ' ')
  read -r d_s d_k < <(measure djpeg -dct float -outfile /dev/null "$in")
  read -r c_s c_k < <(measure "$convert_bin" "$in" -resize '1024x1024>' -define jpeg:extent=200kb "$work/convert.jpg")
  read -r v_s v_k < <(measure vipsthumbnail "$in" --size 1024 -o "$work/vips.jpg")

  ratios=$(awk -v e="$e_s" -v d="$d_s" -v c="$c_s" 'BEGIN {
    printf "%.2f %.2f", (d > 0 ? e / d : 0), (e > 0 ? c / e : 0) }')
  read -r r_ed r_ce <<<"$ratios"
  printf '%-34.34s %5s %8s %8s %8s %8s %7s %7s | %6s %6s %6s %6s\n' \
    "$name" "$mp" "$e_s" "$d_s" "$c_s" "$v_s" "$r_ed" "$r_ce" \
    "$(mb "$e_k")" "$(mb "$d_k")" "$(mb "$c_k")" "$(mb "$v_k")"
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$mp" "$bytes" \
    "$e_s" "$d_s" "$c_s" "$v_s" "$(mb "$e_k")" "$(mb "$d_k")" "$(mb "$c_k")" "$(mb "$v_k")" \
    "$engine_line" >>"$table"
done

# --- summary -------------------------------------------------------------------
awk -F'\t' '
  function median(arr, n,    i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && arr[j - 1] > arr[j]; j--) {
      t = arr[j]; arr[j] = arr[j - 1]; arr[j - 1] = t }
    return (n % 2) ? arr[(n + 1) / 2] : (arr[n / 2] + arr[n / 2 + 1]) / 2
  }
  NR > 1 && $4 != "NA" && $5 != "NA" && $6 != "NA" {
    n++; e[n] = $4; d[n] = $5; c[n] = $6; v[n] = $7
    ed[n] = $4 / $5; ce[n] = $6 / $4
    if ($8 > em) em = $8; if ($9 > dm) dm = $9; if ($10 > cm) cm = $10; if ($11 > vm) vm = $11
  }
  END {
    if (n == 0) { print "keine vollständigen Messungen"; exit }
    me = median(e, n); md = median(d, n); mc = median(c, n); mv = median(v, n)
    printf "\n%d Fotos, Median je Datei (s): engine %.3f  djpeg %.3f  convert %.3f  vips %.3f\n", n, me, md, mc, mv
    printf "engine/djpeg: %.2f (Median der Quotienten je Datei %.2f; Ziel <= 1.5)\n", me / md, median(ed, n)
    printf "convert/engine: %.2f (Median der Quotienten je Datei %.2f; Ziel >= 4)\n", mc / me, median(ce, n)
    printf "höchster Spitzenspeicher (MB): engine %d  djpeg %d  convert %d  vips %d\n", em, dm, cm, vm
  }' "$table"
echo "Tabelle: $table"
