#!/usr/bin/env bash
# Checks the portable Windows tree of Fotoschlank (the zip's folder, or the
# installed one): both programs with icon and version information, the Qt
# plugins and German texts where Qt looks for them, and every DLL that any
# program or DLL of the tree imports either in the tree or one of the system's
# own (those that wine, standing in for Windows, provides).
set -euo pipefail
tree=${1:?Aufruf: check-windows-tree.sh ORDNER}
[ -d "$tree" ] || { echo "FEHLER: $tree ist kein Ordner" >&2; exit 1; }
here=$(dirname "$0")
# wrestool reads the resources, mingw's objdump the imports; wine's own DLLs
# stand for the system's.
"$here/../../scripts/setup.sh" icoutils binutils-mingw-w64-x86-64 wine64
. "$here/../../scripts/require.sh"
require wrestool x86_64-w64-mingw32-objdump
failures=0
fail() { echo "FEHLER: $*" >&2; failures=$((failures + 1)); }
objdump=x86_64-w64-mingw32-objdump
system_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
[ -d "$system_dlls" ] || { echo "FEHLER: die System-DLLs von wine fehlen ($system_dlls)" >&2; exit 127; }

# libheif.dll is loaded for the first HEIC file, not imported: only its
# presence shows it.
for file in Fotoschlank.exe fotoschlank-batch.exe platforms/qwindows.dll styles/qwindowsvistastyle.dll \
  translations/qtbase_de.qm qt.conf LIESMICH.txt copyright Fotoschlank.ico libheif.dll; do
  [ -f "$tree/$file" ] || fail "$file fehlt"
done

for program in Fotoschlank fotoschlank-batch; do
  exe=$tree/$program.exe
  [ -f "$exe" ] || continue
  # Resource types 14 (icon group) and 16 (version information).
  resources=$(wrestool -l "$exe") || { fail "wrestool kann $program.exe nicht lesen"; continue; }
  grep -q -- '--type=14' <<<"$resources" || fail "$program.exe hat kein Symbol"
  grep -q -- '--type=16' <<<"$resources" || fail "$program.exe hat keine Versionsinformation"
done
# The window program opens no console window; the tool is a console program.
subsystem() { "$objdump" -p "$1" | awk '/^Subsystem/ {print $2}'; }
[ "$(subsystem "$tree/Fotoschlank.exe")" = 00000002 ] || fail "Fotoschlank.exe ist kein GUI-Programm"
[ "$(subsystem "$tree/fotoschlank-batch.exe")" = 00000003 ] || fail "fotoschlank-batch.exe ist kein Konsolenprogramm"

# Every import resolved, case-insensitively as Windows does.
declare -A in_tree=()
while IFS= read -r -d '' dll; do
  name=$(basename "$dll")
  in_tree[${name,,}]=1
done < <(find "$tree" -maxdepth 1 -iname '*.dll' -print0)
while IFS= read -r -d '' binary; do
  while read -r import; do
    lower=${import,,}
    [ -n "${in_tree[$lower]:-}" ] && continue
    [ -f "$system_dlls/$lower" ] && continue
    # API sets: names that Windows itself maps onto its own DLLs.
    [[ $lower == api-ms-win-* || $lower == ext-ms-win-* ]] && continue
    fail "${binary#"$tree"/} braucht $import, das weder beiliegt noch zum System gehört"
  done < <("$objdump" -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$tree" \( -iname '*.exe' -o -iname '*.dll' \) -print0)

# Every library comes with its licence texts and the source package it was
# built from: libheif and libde265 with their source's COPYING, the others
# with Debian's copyright file.
for library in libheif:COPYING libde265:COPYING Qt:copyright libjpeg-turbo:copyright lcms2:copyright; do
  for file in "${library#*:}" SOURCE; do
    [ -f "$tree/Lizenzen/${library%:*}/$file" ] || fail "Lizenzen/${library%:*}/$file fehlt"
  done
done

# libstdc++ comes stripped (2 MB, not 23 MB).
stdcxx=$tree/libstdc++-6.dll
if [ -f "$stdcxx" ] && [ "$(stat -c %s "$stdcxx")" -gt 8000000 ]; then
  fail "libstdc++-6.dll ist nicht gestrippt"
fi

[ "$failures" -eq 0 ] || { echo "$failures Fehler im Windows-Baum $tree" >&2; exit 1; }
echo "Windows-Baum in Ordnung: $tree" >&2
