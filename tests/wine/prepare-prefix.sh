#!/bin/sh
# A fresh wine prefix for one ctest run of the Windows build: created anew
# (wineboot -i), with the fonts the window tests lay out their texts in, and
# its wineserver kept running until the run's clean-up stops it (a server
# started for each test program would cost seconds each time).
# Usage: prepare-prefix.sh PREFIX
set -eu
prefix=$1
here=$(dirname "$0")
"$here/../../scripts/setup.sh" wine wine64 fonts-liberation2 fonts-dejavu-core
. "$here/../../scripts/require.sh"
require wine wineboot wineserver
# Wine's Recycle Bin and menu entries go to the freedesktop.org folders of
# XDG_DATA_HOME: the build's own, never the user's; no menu entries at all.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
export WINEARCH=win64 XDG_DATA_HOME="$prefix-data"
wineserver -k 2>/dev/null || true
rm -rf "$prefix" "$prefix-data"
mkdir -p "$prefix" "$prefix-data"
# 64-bit wine only: wineboot complains about the missing 32-bit half and
# fails; the prefix is ready when its registry is. Wine's own processes must
# not hold ctest's output pipes open, or the test never ends.
wineboot -i </dev/null >"$prefix.log" 2>&1 || true
wineserver -w
if [ ! -f "$prefix/system.reg" ]; then
  echo "wineboot did not create the prefix $prefix" >&2
  exit 1
fi
# The caption-fit layout asks for Liberation Sans / DejaVu Sans where Windows
# would have Arial: the same files the Linux build lays out with.
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
for font in /usr/share/fonts/truetype/liberation2/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf; do
  [ -f "$font" ] && cp "$font" "$fonts/"
done
wineserver -p </dev/null >/dev/null 2>&1
# Qt's offscreen platform reads its fonts from QT_QPA_FONTDIR, which wine
# does not take over from Linux (it drops QT_* variables): the prefix's own
# environment names the fonts folder.
wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ /d 'C:\windows\Fonts' /f </dev/null >>"$prefix.log" 2>&1
# Windows hides no file for a leading "."; wine does unless told not to.
wine reg add 'HKCU\Software\Wine' /v ShowDotFiles /t REG_SZ /d Y /f </dev/null >>"$prefix.log" 2>&1
