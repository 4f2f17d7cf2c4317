#!/usr/bin/env bash
# Installs what building, running and testing Fotoschlank needs on Debian 12,
# only when something is missing. Runs as root (or through sudo when present).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libicu-dev libjpeg62-turbo-dev libjpeg-turbo-progs liblcms2-dev libheif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils fonts-dejavu-core fonts-liberation2 qt6-translations-l10n clang-format
  desktop-file-utils appstream man-db dpkg-dev lintian
  # oracles of the tests (jpgicc, exiftool, heif-convert) and the profiles behind tests/data/colour
  liblcms2-utils libimage-exiftool-perl colord-data libheif-examples
  # views of a folder through FUSE, for the output folder tests
  bindfs
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installiere: ${missing[*]}" >&2
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
# apt's report goes to standard error: callers read the last lines of the
# scripts that install on their way (a path, the libraries' prefixes).
"${as_root[@]}" apt-get update -q >&2
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
