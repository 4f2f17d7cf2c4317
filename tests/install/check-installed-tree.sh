#!/usr/bin/env bash
# Checks an installed Fotoschlank tree, given by its prefix (for example
# DESTDIR/usr): both programs there and executable, the desktop entry and the
# AppStream metadata valid and matching each other, the icon in every size the
# entry names, both manual pages rendering without a warning, and libheif
# linked by neither program (they load it for the first HEIC file; the
# package names it among its Depends).
set -euo pipefail
prefix=${1:?Aufruf: check-installed-tree.sh PREFIX}
here=$(dirname "$0")
"$here/../../scripts/setup.sh" desktop-file-utils appstream man-db groff-base gzip binutils
. "$here/../../scripts/require.sh"
require desktop-file-validate appstreamcli groff man zcat od readelf
id=de.fotoschlank.Fotoschlank
failures=0
fail() { echo "FEHLER: $*" >&2; failures=$((failures + 1)); }

for program in Fotoschlank fotoschlank-batch; do
  [ -f "$prefix/bin/$program" ] && [ -x "$prefix/bin/$program" ] || fail "bin/$program fehlt oder ist nicht ausführbar"
done
# The installed tool runs where it was installed.
"$prefix/bin/fotoschlank-batch" --help >/dev/null || fail "bin/fotoschlank-batch --help scheitert"
for program in Fotoschlank fotoschlank-batch; do
  [ -f "$prefix/bin/$program" ] || continue
  needed=$(readelf -d "$prefix/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  [ -n "$needed" ] || fail "readelf nennt keine Bibliothek von bin/$program"
  ! grep -q '^libheif' <<<"$needed" || fail "bin/$program ist mit libheif gebunden, statt es erst für HEIC zu laden"
done

desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
grep -qx 'Name=Fotoschlank' "$desktop" || fail "$desktop: Name=Fotoschlank fehlt"
grep -qx 'Categories=Graphics;Photography;' "$desktop" || fail "$desktop: Categories=Graphics;Photography; fehlt"
grep -qx 'Exec=Fotoschlank %f' "$desktop" || fail "$desktop: Exec=Fotoschlank %f fehlt"
grep -qx 'MimeType=inode/directory;' "$desktop" || fail "$desktop: MimeType=inode/directory; fehlt"
grep -qx "Icon=$id" "$desktop" || fail "$desktop: Icon=$id fehlt"
# The window's class, which Qt takes from the program's name.
grep -qx 'StartupWMClass=Fotoschlank' "$desktop" || fail "$desktop: StartupWMClass=Fotoschlank fehlt"

metainfo=$prefix/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >&2 || fail "appstreamcli validate: $metainfo"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "$metainfo: startet nicht $id.desktop"

icons=$prefix/share/icons/hicolor
[ -f "$icons/scalable/apps/$id.svg" ] || fail "Symbol scalable/apps/$id.svg fehlt"
for size in 16 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/$id.png
  # Width and height stand big-endian at bytes 16..23 of a PNG.
  if [ ! -f "$png" ]; then
    fail "Symbol ${size}x${size} fehlt"
  elif [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" != "$(printf '%08x%08x' "$size" "$size")" ]; then
    fail "$png ist nicht ${size}x${size} Pixel groß"
  fi
done

for page in fotoschlank-batch Fotoschlank; do
  file=$prefix/share/man/man1/$page.1.gz
  if [ ! -f "$file" ]; then
    fail "Handbuchseite $page.1.gz fehlt"
    continue
  fi
  warnings=$(zcat "$file" | LC_ALL=C.UTF-8 groff -man -ww -z -K utf8 2>&1) || fail "groff scheitert an $page.1"
  [ -z "$warnings" ] || fail "groff warnt bei $page.1: $warnings"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) || fail "man -l scheitert an $page.1"
  [ -z "$rendered" ] || fail "man -l warnt bei $page.1: $rendered"
  LC_ALL=C.UTF-8 man -l "$file" 2>/dev/null | grep -q "^NAME" || fail "man -l zeigt keinen Abschnitt NAME in $page.1"
done

[ "$failures" -eq 0 ] || { echo "$failures Fehler im installierten Baum $prefix" >&2; exit 1; }
echo "Installierter Baum in Ordnung: $prefix"
