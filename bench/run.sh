#!/usr/bin/env bash
# Times fotoschlank-batch on real 5 to 20 megapixel photographs against
#   - djpeg's full float-DCT decode of the same file (the floor: the engine
#     must decode every pixel before it scales),
#   - ImageMagick: convert IN -resize '1024x1024>' -define jpeg:extent=200kb OUT,
#   - vipsthumbnail IN --size 1024 (shrinks while decoding, so below the floor).
# Each command runs BENCH_REPEATS times (default 3) per file; the table shows
# the median wall time, the median CPU time (user+system) and the highest peak
# resident memory, and for our tool the number of trial encodings of the
# quality search against the step-by-step walk of the same rule. Every tool runs on one thread, as fotoschlank-batch --jobs 1
# does. A last row times each tool's start and end on nothing to do: ours on
# an empty folder, the others on a 1x1 JPEG (hyperfine, in ms). Then the
# window's run over all the photos in one folder (bench/window_run.cpp, the
# real main window offscreen) on one core and on two (taskset), beside the
# same run without widgets with and without whole files shrunk ahead on a
# worker per core (without: every file at its turn, on one thread). This measures, it
# asserts nothing. The photos come from Debian's lomiri wallpaper packages, fetched into
# bench/data/ (not part of the repository).
#
# A HEIC row times our tool on a 12 MP phone photo (one wallpaper stored as
# phones store it, made once into bench/data/) against libheif's own decode of
# it, heif-convert to Y4M (the floor: the decoded samples written out as they
# are, without conversion to RGB), and ImageMagick's convert of it to a
# 1024-pixel JPEG at 200 kB. Our tool keeps its large blocks in one heap
# with huge pages (platform/posix/large_block_heap.cpp), which spares it most
# page faults; the floor is also timed with glibc's tunables set alike, which
# takes that difference out. In the table file the floor stands in the djpeg
# columns, the floor with our heap in the vips columns.
#
#   bench/run.sh [PHOTO.jpg ...]     (no arguments: every wallpaper of 5-20 MP)
#
# BENCH_ONLY=heic times the HEIC row alone. BENCH_REPEATS=N changes the number of runs; BENCH_GLIBC_TUNABLES=... runs
# every tool alike with these glibc tunables, for example
# glibc.malloc.hugetlb=1 (transparent huge pages for malloc), which saves most
# page faults of big decode buffers.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
data=$root/bench/data
results=$root/bench/results
repeats=${BENCH_REPEATS:-3}
only=${BENCH_ONLY:-}
case $only in
  "" | heic) ;;
  *) echo "BENCH_ONLY kennt nur heic, nicht \"$only\"" >&2; exit 2 ;;
esac

scripts/setup.sh imagemagick libvips-tools time libjpeg-turbo-progs hyperfine util-linux libheif-examples python3

# The float DCT's speed depends on SIMD: measure what users get.
while read -r v; do unset "$v"; done < <(compgen -v JSIMD_ || true)
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 VIPS_CONCURRENCY=1
unset GLIBC_TUNABLES
# The real ImageMagick, not a wrapper that may stand before it in PATH.
convert_bin=/usr/bin/convert
[ -x "$convert_bin" ] || convert_bin=$(command -v convert)

# "W H" from a JPEG file's header ("JPEG image is 4000w * 3000h, ...").
jpeg_size() {
  rdjpgcom -verbose "$1" 2>/dev/null | sed -n 's/^JPEG image is \([0-9]*\)w \* \([0-9]*\)h.*/\1 \2/p'
}
mb() { awk -v k="$1" 'BEGIN { if (k == "NA") print "NA"; else printf "%.0f", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "NA" }'; }
cell() { printf '%s/%s %sMB' "$1" "$2" "$(mb "$3")"; }

# --- photos ------------------------------------------------------------------
wallpapers() {
  mkdir -p "$data"
  if ! compgen -G "$data/*.deb" >/dev/null; then
    echo "Lade die Hintergrundbilder von Debian ..." >&2
    (cd "$data" && apt-get download lomiri-wallpapers-20.04 lomiri-wallpapers-16.04)
  fi
  for deb in "$data"/*.deb; do
    dir=$data/unpacked/$(basename "$deb" .deb)
    [ -d "$dir" ] || { mkdir -p "$dir" && dpkg -x "$deb" "$dir"; }
  done
}
photos=("$@")
if [ ${#photos[@]} -eq 0 ] && [ "$only" != heic ]; then
  wallpapers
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
if [ ${#photos[@]} -eq 0 ] && [ "$only" != heic ]; then
  echo "Keine Fotos mit 5 bis 20 Megapixeln gefunden." >&2
  exit 1
fi

# --- build -------------------------------------------------------------------
targets=(fotoschlank-batch quality_trials window_run)
[ "$only" = heic ] && targets=(fotoschlank-batch)
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DFOTOSCHLANK_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)" --target "${targets[@]}" >&2
batch=$root/build/bench/cli/fotoschlank-batch
quality_trials=$root/build/bench/bench/quality_trials
window_run=$root/build/bench/bench/window_run

# --- measuring -----------------------------------------------------------------
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The 12 MP phone photo: the 4:3 wallpaper Dragonfly_by_Bolly (4224 x 3168),
# its middle stored as phones store a photo, a grid of 8 x 6 HEVC tiles of
# 512 x 512 cropped to 4032 x 3024 (tests/data/heic/make-heif.py), at
# heif-enc's quality 75, which gives about 2 MB as a phone does. Made once.
heic_photo() {
  local heic=$data/Dragonfly_by_Bolly.heic source row column tile tiles=()
  if [ ! -f "$heic" ]; then
    wallpapers
    source=$(find "$data/unpacked" -name Dragonfly_by_Bolly.jpg | head -n 1)
    [ -n "$source" ] || { echo "Dragonfly_by_Bolly.jpg fehlt in $data/unpacked" >&2; return 1; }
    echo "Mache das HEIC-Foto $heic ..." >&2
    for row in 0 1 2 3 4 5; do
      for column in 0 1 2 3 4 5 6 7; do
        tile=$work/tile-$row-$column
        jpegtran -crop 512x512+$((column * 512 + 64))+$((row * 512 + 48)) -outfile "$tile.jpg" "$source"
        heif-enc -q 75 -o "$tile.heic" "$tile.jpg" >/dev/null
        tiles+=("$tile.heic")
      done
    done
    python3 tests/data/heic/make-heif.py grid "$heic.part" 8 6 4032 3024 "${tiles[@]}"
    mv "$heic.part" "$heic"
  fi
  echo "$heic"
}
heic=$(heic_photo)

# measure CMD...: runs CMD $repeats times; prints "wall_s cpu_s peak_kB": the
# medians of wall time and of user+system CPU time, and the highest peak RSS.
# On a shared machine the CPU time is the steadier figure of the two.
measure() {
  local walls=() cpus=() peak=0 e m u s
  for ((r = 0; r < repeats; r++)); do
    /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" || {
      echo "fehlgeschlagen: $* ($(head -c 300 "$work/stderr"))" >&2
      echo "NA NA NA"
      return
    }
    read -r e m u s < <(tail -n 1 "$work/time")
    walls+=("$e")
    cpus+=("$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')")
    [ "$m" -gt "$peak" ] && peak=$m
  done
  printf '%s %s\n' "$(median "${walls[@]}")" "$(median "${cpus[@]}")" | tr '\n' ' '
  echo "$peak"
}

median() {
  printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {
    printf "%.3f\n", (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

mkdir -p "$results"
table=$results/bench-$(date -u +%Y%m%dT%H%M%SZ).tsv
printf 'photo\tMP\tbytes' >"$table"
for tool in engine djpeg convert vips; do printf '\t%s_wall_s\t%s_cpu_s\t%s_MB' $tool $tool $tool >>"$table"; done
printf '\tengine_result\tengine_trials\twalk_trials\n' >>"$table"

# Set only now: the build above runs with the system's defaults.
if [ -n "${BENCH_GLIBC_TUNABLES:-}" ]; then
  export GLIBC_TUNABLES=$BENCH_GLIBC_TUNABLES
  echo "Alle Werkzeuge mit GLIBC_TUNABLES=$GLIBC_TUNABLES" >&2
fi

# --- HEIC ----------------------------------------------------------------------
one=$work/heic
mkdir -p "$one"
cp "$heic" "$one/IMG_0001.HEIC"
in=$one/IMG_0001.HEIC
read -r w h < <(heif-info "$in" | sed -n 's/^image: \([0-9]*\)x\([0-9]*\).*primary.*/\1 \2/p') || true
mp=$(awk -v w="$w" -v h="$h" 'BEGIN { printf "%.1f", w * h / 1e6 }')
read -r e_w e_c e_k < <(measure "$batch" --jobs 1 "$one")
engine_line=$("$batch" --jobs 1 "$one" | cut -f2- | tr '\t' ' ')
read -r f_w f_c f_k < <(measure heif-convert --quiet "$in" "$work/floor.y4m")
our_heap=glibc.malloc.arena_max=1:glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=2147483647:glibc.malloc.hugetlb=1
read -r h_w h_c h_k < <(measure env GLIBC_TUNABLES=$our_heap heif-convert --quiet "$in" "$work/floor.y4m")
read -r c_w c_c c_k < <(measure "$convert_bin" "$in" -resize '1024x1024>' -define jpeg:extent=200kb "$work/convert.jpg")
echo "HEIC, Median aus $repeats Läufen je Befehl: Wandzeit / CPU-Zeit (user+sys) in s, Spitzenspeicher in MB" >&2
heic_header='%-28s %5s | %-17s %-17s %-17s %-17s | %-11s %-11s %-11s\n'
# shellcheck disable=SC2059
printf "$heic_header" photo MP engine "heif-convert y4m" "y4m, our heap" convert "eng/floor" "eng/heap" "convert/eng"
# shellcheck disable=SC2059
printf "$heic_header" "$(basename "$heic")" "$mp" "$(cell "$e_w" "$e_c" "$e_k")" "$(cell "$f_w" "$f_c" "$f_k")" \
  "$(cell "$h_w" "$h_c" "$h_k")" "$(cell "$c_w" "$c_c" "$c_k")" "$(ratio "$e_w" "$f_w")/$(ratio "$e_c" "$f_c")" \
  "$(ratio "$e_w" "$h_w")/$(ratio "$e_c" "$h_c")" "$(ratio "$c_w" "$e_w")/$(ratio "$c_c" "$e_c")"
echo "engine/heif-convert (Ziel <= 1.3): Wandzeit $(ratio "$e_w" "$f_w"), CPU $(ratio "$e_c" "$f_c")" \
  "(mit gleichem Heap $(ratio "$e_w" "$h_w"), $(ratio "$e_c" "$h_c"));" \
  "convert/engine (Ziel > 1): Wandzeit $(ratio "$c_w" "$e_w"), CPU $(ratio "$c_c" "$e_c"); engine: $engine_line"
printf 'heic:%s\t%s\t%s' "$(basename "$heic")" "$mp" "$(stat -c %s "$in")" >>"$table"
for t in "$e_w $e_c $e_k" "$f_w $f_c $f_k" "$c_w $c_c $c_k" "$h_w $h_c $h_k"; do
  read -r tw tc tk <<<"$t"
  printf '\t%s\t%s\t%s' "$tw" "$tc" "$(mb "$tk")" >>"$table"
done
printf '\t%s\tNA\tNA\n' "$engine_line" >>"$table"
if [ "$only" = heic ]; then
  echo "Tabelle: $table"
  exit 0
fi
echo >&2

# --- JPEG ----------------------------------------------------------------------
# Trial encodings of the quality search per photo, at the tool's defaults,
# and of the step-by-step walk that it must agree with.
declare -A trials=() walked=()
"$quality_trials" "${photos[@]}" >"$work/trials" ||
  echo "WARNUNG: Qualitätssuche und schrittweiser Weg unterscheiden sich (siehe oben)" >&2
while IFS=$'\t' read -r path count walk _; do
  trials[$path]=$count
  walked[$path]=$walk
done <"$work/trials"

echo "Median aus $repeats Läufen je Befehl: Wandzeit / CPU-Zeit (user+sys) in s, Spitzenspeicher in MB" >&2
header='%-28s %5s | %-17s %-17s %-17s %-17s | %-11s %-11s | %s\n'
# shellcheck disable=SC2059
printf "$header" photo MP engine djpeg convert vips "eng/djpeg" "convert/eng" "trials/walk"
for photo in "${photos[@]}"; do
  name=$(basename "$photo")
  one=$work/one
  rm -rf "$one" && mkdir -p "$one"
  cp "$photo" "$one/photo.jpg"
  in=$one/photo.jpg
  read -r w h < <(jpeg_size "$in") || true
  mp=$(awk -v w="$w" -v h="$h" 'BEGIN { printf "%.1f", w * h / 1e6 }')
  bytes=$(stat -c %s "$in")

  read -r e_w e_c e_k < <(measure "$batch" --jobs 1 "$one")
  engine_line=$("$batch" --jobs 1 "$one" | cut -f2- | tr '\t' ' ')
  read -r d_w d_c d_k < <(measure djpeg -dct float -outfile /dev/null "$in")
  read -r c_w c_c c_k < <(measure "$convert_bin" "$in" -resize '1024x1024>' -define jpeg:extent=200kb "$work/convert.jpg")
  read -r v_w v_c v_k < <(measure vipsthumbnail "$in" --size 1024 -o "$work/vips.jpg")

  # shellcheck disable=SC2059
  printf "$header" "${name:0:28}" "$mp" "$(cell "$e_w" "$e_c" "$e_k")" "$(cell "$d_w" "$d_c" "$d_k")" \
    "$(cell "$c_w" "$c_c" "$c_k")" "$(cell "$v_w" "$v_c" "$v_k")" \
    "$(ratio "$e_w" "$d_w")/$(ratio "$e_c" "$d_c")" "$(ratio "$c_w" "$e_w")/$(ratio "$c_c" "$e_c")" \
    "${trials[$photo]:-NA}/${walked[$photo]:-NA}"
  printf '%s\t%s\t%s' "$name" "$mp" "$bytes" >>"$table"
  for t in "$e_w $e_c $e_k" "$d_w $d_c $d_k" "$c_w $c_c $c_k" "$v_w $v_c $v_k"; do
    read -r tw tc tk <<<"$t"
    printf '\t%s\t%s\t%s' "$tw" "$tc" "$(mb "$tk")" >>"$table"
  done
  printf '\t%s\t%s\t%s\n' "$engine_line" "${trials[$photo]:-NA}" "${walked[$photo]:-NA}" >>"$table"
done

# --- start-up ------------------------------------------------------------------
# startup CMD...: "wall_ms cpu_ms" of one start and end, the median wall time and
# the mean user+system time of many runs.
startup() {
  hyperfine -N --warmup 5 --runs "$((repeats * 20))" --export-csv "$work/startup.csv" \
    --prepare "rm -rf $work/empty/Komprimiert" "$*" >/dev/null 2>&1 || { echo "NA NA"; return; }
  awk -F, 'NR == 2 { printf "%.1f %.1f\n", $4 * 1000, ($5 + $6) * 1000 }' "$work/startup.csv"
}
mkdir -p "$work/empty"
printf 'P6\n1 1\n255\n\0\0\0' | cjpeg >"$work/tiny.jpg"
read -r s_e_w s_e_c < <(startup "$batch" --jobs 1 "$work/empty")
read -r s_d_w s_d_c < <(startup djpeg -dct float -outfile /dev/null "$work/tiny.jpg")
read -r s_c_w s_c_c < <(startup "$convert_bin" "$work/tiny.jpg" -resize '1024x1024>' -define jpeg:extent=200kb "$work/convert.jpg")
read -r s_v_w s_v_c < <(startup vipsthumbnail "$work/tiny.jpg" --size 1024 -o "$work/vips.jpg")
# shellcheck disable=SC2059
printf "$header" "Start (ms, nichts zu tun)" "" "$s_e_w/$s_e_c" "$s_d_w/$s_d_c" "$s_c_w/$s_c_c" "$s_v_w/$s_v_c" \
  "$(ratio "$s_e_w" "$s_d_w")/$(ratio "$s_e_c" "$s_d_c")" "$(ratio "$s_c_w" "$s_e_w")/$(ratio "$s_c_c" "$s_e_c")" ""
printf 'start-up_ms\t\t\t%s\t%s\t\t%s\t%s\t\t%s\t%s\t\t%s\t%s\t\t\t\t\n' "$s_e_w" "$s_e_c" "$s_d_w" "$s_d_c" \
  "$s_c_w" "$s_c_c" "$s_v_w" "$s_v_c" >>"$table"

# --- the window's run ------------------------------------------------------------
# All photos in one folder, in the order of their names.
window_dir=$work/window
mkdir -p "$window_dir" "$work/runtime"
chmod 700 "$work/runtime"
k=0
for photo in "${photos[@]}"; do
  k=$((k + 1))
  cp "$photo" "$window_dir/$(printf '%03d' "$k")_$(basename "$photo")"
done
# window_once CORES MODE: seconds of one window_run on these cores ("NA" when it fails).
window_once() {
  local cores=$1 mode=$2 args=()
  case $mode in
    ablauf) args=(--ablauf) ;;
    nacheinander) args=(--nacheinander) ;;
  esac
  rm -rf "$window_dir/Komprimiert"
  XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen taskset -c "$cores" "$window_run" "${args[@]}" "$window_dir" \
    2>"$work/stderr" || {
    echo "fehlgeschlagen: window_run ${args[*]} ($(head -c 300 "$work/stderr"))" >&2
    echo NA
  }
}
two_cores=0,1
[ "$(nproc)" -ge 2 ] || two_cores=0
modes=(fenster ablauf nacheinander)
# Taken in turns, so that a change of the machine's load meets every variant alike.
declare -A window_runs=()
for ((r = 0; r < repeats; r++)); do
  for mode in "${modes[@]}"; do
    window_runs[$mode,1]+="$(window_once 0 "$mode") "
    window_runs[$mode,2]+="$(window_once "$two_cores" "$mode") "
  done
done
echo >&2
echo "Fensterlauf über ${#photos[@]} Fotos, Median aus $repeats Läufen im Wechsel, Wandzeit in s:" >&2
window_header='%-36s %9s %9s %9s\n'
# shellcheck disable=SC2059
printf "$window_header" "" "1 Kern" "2 Kerne" "1/2"
declare -A window_time=()
for mode in "${modes[@]}"; do
  case $mode in
    fenster) label="Fenster (offscreen)" ;;
    ablauf) label="Lauf ohne Widgets" ;;
    nacheinander) label="Lauf ohne Widgets, ohne Arbeit voraus" ;;
  esac
  for cores in 1 2; do
    read -ra samples <<<"${window_runs[$mode,$cores]}"
    if printf '%s\n' "${samples[@]}" | grep -qx NA; then
      window_time[$mode,$cores]=NA
    else
      window_time[$mode,$cores]=$(median "${samples[@]}")
    fi
  done
  # shellcheck disable=SC2059
  printf "$window_header" "$label" "${window_time[$mode,1]}" "${window_time[$mode,2]}" \
    "$(ratio "${window_time[$mode,1]}" "${window_time[$mode,2]}")"
  printf 'window_%s\t\t\t%s\t%s\n' "$mode" "${window_time[$mode,1]}" "${window_time[$mode,2]}" >>"$table"
done
echo "Fenster, 1 Kern / 2 Kerne (Ziel >= 1.8): $(ratio "${window_time[fenster,1]}" "${window_time[fenster,2]}")"
echo "ohne / mit Arbeit voraus auf 2 Kernen: $(ratio "${window_time[nacheinander,2]}" "${window_time[fenster,2]}")"

# --- summary -------------------------------------------------------------------
awk -F'\t' '
  function median(arr, n,    i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && arr[j - 1] > arr[j]; j--) {
      t = arr[j]; arr[j] = arr[j - 1]; arr[j - 1] = t }
    return (n % 2) ? arr[(n + 1) / 2] : (arr[n / 2] + arr[n / 2 + 1]) / 2
  }
  NR > 1 && $1 != "start-up_ms" && $1 !~ /^window_/ && $1 !~ /^heic:/ && $4 != "NA" && $7 != "NA" && $10 != "NA" {
    n++
    ew[n] = $4; ec[n] = $5; dw[n] = $7; dc[n] = $8; cw[n] = $10; cc[n] = $11; vw[n] = $13; vc[n] = $14
    edw[n] = $4 / $7; edc[n] = $5 / $8; cew[n] = $10 / $4; cec[n] = $11 / $5
    if ($6 > em) em = $6; if ($9 > dm) dm = $9; if ($12 > cm) cm = $12; if ($15 > vm) vm = $15
    if ($17 != "NA") { tn++; ts += $17; tw += $18; if ($17 > tm) tm = $17; if ($18 > wm) wm = $18 }
  }
  END {
    if (n == 0) { print "keine vollständigen Messungen"; exit }
    printf "\n%d Fotos. Median je Datei, Wandzeit / CPU-Zeit in s:\n", n
    printf "  engine %.3f / %.3f   djpeg %.3f / %.3f   convert %.3f / %.3f   vips %.3f / %.3f\n",
      median(ew, n), median(ec, n), median(dw, n), median(dc, n), median(cw, n), median(cc, n), median(vw, n), median(vc, n)
    printf "engine/djpeg (Ziel <= 1.5): Wandzeit %.2f, CPU %.2f (Median der Quotienten je Datei %.2f / %.2f)\n",
      median(ew, n) / median(dw, n), median(ec, n) / median(dc, n), median(edw, n), median(edc, n)
    printf "convert/engine (Ziel >= 4): Wandzeit %.2f, CPU %.2f (Median der Quotienten je Datei %.2f / %.2f)\n",
      median(cw, n) / median(ew, n), median(cc, n) / median(ec, n), median(cew, n), median(cec, n)
    printf "höchster Spitzenspeicher (MB): engine %d  djpeg %d  convert %d  vips %d\n", em, dm, cm, vm
    if (tn > 0) printf "Probekodierungen der Qualitätssuche je Foto: im Mittel %.2f, höchstens %d (schrittweise %.2f, höchstens %d)\n", ts / tn, tm, tw / tn, wm
  }' "$table"
echo "Tabelle: $table"
