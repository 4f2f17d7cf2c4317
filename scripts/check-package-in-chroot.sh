#!/usr/bin/env bash
# A manual check, not run in CI (it needs root and Debian's mirror): installs
# the package into a minimal Debian 12 chroot, with nothing but what its
# Depends pull in (no Recommends), and there shrinks a folder with
# fotoschlank-batch and starts the window, once offscreen and once on the xcb
# platform against an Xvfb of the host, so that a missing library, plugin or
# translation shows.
#   scripts/check-package-in-chroot.sh [DEB] [CHROOT]
set -euo pipefail
deb=${1:+$(realpath "$1")}
cd "$(dirname "$0")/.."
deb=${deb:-$(scripts/package.sh | tail -n 1)}
root=${2:-/tmp/fotoschlank-chroot}
[ "$(id -u)" -eq 0 ] || { echo "Braucht root (chroot)." >&2; exit 1; }
scripts/setup.sh debootstrap xvfb
. scripts/require.sh
require debootstrap Xvfb chroot mount umount

if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
display=:97
cleanup() {
  umount "$root/tmp/.X11-unix" 2>/dev/null || true
  umount "$root/proc" 2>/dev/null || true
  [ -z "${xvfb:-}" ] || kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
Xvfb "$display" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
mount -t proc proc "$root/proc"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

cp "$deb" "$root/tmp/"
in_root apt-get update -q
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")"
in_root dpkg-query -W fotoschlank

echo "== fotoschlank-batch"
rm -rf "$root/tmp/photos"
mkdir -p "$root/tmp/photos"
cp tests/data/photos/*.jpg "$root/tmp/photos/"
# libheif is loaded for this one only: the Depends must bring it.
cp tests/data/heic/small.heic "$root/tmp/photos/"
in_root fotoschlank-batch /tmp/photos
ls -l "$root/tmp/photos/Komprimiert"
for photo in "$root"/tmp/photos/*.jpg; do
  [ -s "$root/tmp/photos/Komprimiert/klein_$(basename "$photo")" ] || { echo "Kein Ergebnis für $photo" >&2; exit 1; }
done
[ -s "$root/tmp/photos/Komprimiert/klein_small.heic.jpg" ] || { echo "Kein Ergebnis für small.heic" >&2; exit 1; }

# The window must still be running after some seconds, and say nothing about
# a library, plugin or translation it could not load.
start_window() {
  local log=$root/tmp/window.log status=0
  in_root env "$@" timeout 8 Fotoschlank /tmp/photos >"$log" 2>&1 || status=$?
  cat "$log"
  [ "$status" -eq 124 ] || { echo "Das Fenster endete vorzeitig (Status $status) mit $*" >&2; exit 1; }
  if grep -Eiq 'could not|cannot|failed|error|not found' "$log"; then
    echo "Das Fenster meldet ein Problem mit $*" >&2
    exit 1
  fi
}
echo "== Fotoschlank, offscreen"
start_window QT_QPA_PLATFORM=offscreen
echo "== Fotoschlank, xcb auf Xvfb"
start_window QT_QPA_PLATFORM=xcb DISPLAY="$display"
[ -f "$root/usr/share/qt6/translations/qtbase_de.qm" ] || { echo "qtbase_de.qm fehlt" >&2; exit 1; }
in_root fc-list | grep -i 'Liberation Sans' >/dev/null || { echo "Liberation Sans fehlt" >&2; exit 1; }
echo "Paket im frischen System in Ordnung: $(basename "$deb")"
