#!/usr/bin/env bash
# Checks the Windows packages under wine, in a fresh wine prefix:
#  - the zip unpacked into an empty folder holds a complete tree, its tool
#    shrinks photos to the very bytes the Linux tool writes, and its window
#    program opens its main window on a virtual display;
#  - the installer, clicked through as a user would on a virtual display,
#    shows on its licence page Fotoschlank's MIT licence and then every
#    licence text the tree carries in Lizenzen, and its component list shows
#    each entry's whole text (pictures of both pages go beside SETUP.EXE);
#  - the installer installs silently for all users and for the current user,
#    with Start-menu entry, Explorer command on folders and programs-list
#    entry with the size, every file dated on the release's day as in the zip,
#    and its uninstaller removes all of it again.
# Aufruf: check-windows-package.sh SETUP.EXE ZIP LINUX-FOTOSCHLANK-BATCH
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
setup=$(realpath "${1:?Aufruf: check-windows-package.sh SETUP.EXE ZIP LINUX-TOOL}")
zip=$(realpath "${2:?}")
linux_tool=$(realpath "${3:?}")
scripts/setup.sh wine wine64 xvfb xauth xdotool unzip icoutils imagemagick g++-mingw-w64-x86-64-posix
. scripts/require.sh
require wine wineboot wineserver winepath xvfb-run xdotool unzip cmp import x86_64-w64-mingw32-g++-posix

work=$(mktemp -d)
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
failures=0
fail() { echo "FEHLER: $*" >&2; failures=$((failures + 1)); }
echo "Neues wine-Präfix in $WINEPREFIX" >&2
wineboot -i >/dev/null 2>&1
wineserver -w

# FOLDER's files that are not dated on the release's day (the uninstaller is
# written at installation).
misdated() {
  find "$1" -type f ! -name Deinstallieren.exe -printf '%T@ %P\n' | awk -v day="$released" '$1 + 0 != day { print $2 }'
}

# The zip, unpacked where nothing else is (the zip's times are UTC).
mkdir "$work/portable"
TZ=UTC unzip -q "$zip" -d "$work/portable"
tree=$(find "$work/portable" -mindepth 1 -maxdepth 1 -type d)
tests/install/check-windows-tree.sh "$tree" || fail "der Baum im Zip ist unvollständig"
version=$(basename "$tree" | sed 's/^Fotoschlank-//; s/-win64$//')
released=$(scripts/release-date.sh "$version")
[ -z "$(misdated "$tree")" ] || fail "Dateien im Zip tragen nicht das Datum der Ausgabe: $(misdated "$tree" | head -n 3 | tr "\n" " ")"

# The same bytes as on Linux, for every photo, phone photo and odd file of the fixtures.
for side in linux windows; do
  mkdir -p "$work/$side"
  cp tests/data/photos/*.jpg tests/data/edge/*.jpg tests/data/heic/*.heic "$work/$side/"
done
"$linux_tool" "$work/linux" >/dev/null || true
wine "$tree/fotoschlank-batch.exe" "$(winepath -w "$work/windows")" >/dev/null || true
linux_outputs=$(cd "$work/linux/Komprimiert" && find . -type f | LC_ALL=C sort)
[ -n "$linux_outputs" ] || fail "das Linux-Werkzeug hat nichts geschrieben"
if [ "$linux_outputs" != "$(cd "$work/windows/Komprimiert" 2>/dev/null && find . -type f | LC_ALL=C sort)" ]; then
  fail "die Windows-Ausgaben heißen anders als die Linux-Ausgaben"
fi
different=0
while read -r output; do
  cmp -s "$work/linux/Komprimiert/$output" "$work/windows/Komprimiert/$output" ||
    { fail "$output: andere Bytes als unter Linux"; different=$((different + 1)); }
done <<<"$linux_outputs"
echo "Gleiche Bytes: $(wc -l <<<"$linux_outputs") Ausgaben verglichen, $different verschieden" >&2

# The window: "Fotoschlank Version 1.2" on a virtual display, a folder given.
cat >"$work/window.sh" <<SCRIPT
wine "$tree/Fotoschlank.exe" "\$(winepath -w "$work/windows")" >/dev/null 2>&1 &
for _ in \$(seq 120); do
  if xdotool search --name "^Fotoschlank Version $version\\\$" >/dev/null 2>&1; then exit 0; fi
  sleep 0.5
done
exit 1
SCRIPT
# The tool above ran without a display; a wineserver that still lingers from
# it keeps its display-less desktop, and the window would go nowhere.
wineserver -w
xvfb-run -a bash "$work/window.sh" || fail "Fotoschlank.exe öffnet sein Fenster nicht"
wineserver -k 2>/dev/null || true
wineserver -w

# The installer's pages as a user sees them: tests/wine/installer_pages.cpp
# clicks "Weiter" up to a page and writes down what the page shows.
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Werror -municode -static \
  -o "$work/installer-pages.exe" tests/wine/installer_pages.cpp
pictures=$(dirname "$setup")/installer-seiten
rm -rf "$pictures" && mkdir -p "$pictures"
cat >"$work/pages.sh" <<SCRIPT
wine "$setup" >/dev/null 2>&1 &
wine "$work/installer-pages.exe" "Lizenzabkommen" "\$(winepath -w "$work/licence-page")" &&
  import -window root "$pictures/lizenz.png" &&
  wine "$work/installer-pages.exe" "Komponenten" "\$(winepath -w "$work/components")" &&
  import -window root "$pictures/komponenten.png"
SCRIPT
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/pages.sh" || fail "der Installer zeigt seine Seiten nicht"
wineserver -k 2>/dev/null || true
wineserver -w

# Text as the licence box and the licence files hold it, whatever the line ends and wrapping.
flat() { sed '1s/^\xef\xbb\xbf//' "$@" | tr -d '\r' | tr -s '[:space:]' ' '; }
# offset TEXT-FILE: where that text starts on the licence page, or nothing.
offset() {
  flat "$1" >"$work/needle"
  if [ -s "$work/needle" ]; then grep -boF -f "$work/needle" "$work/page" | head -n 1 | cut -d: -f1 || true; fi
}
if [ -f "$work/licence-page" ]; then
  flat "$work/licence-page" >"$work/page"
  # The MIT licence, as data/doc/copyright's stand-alone paragraph holds it.
  awk '/^License: Expat$/ { body = 1; next }
       body && /^ / { line = substr($0, 2); print (line == ".") ? "" : line; next }
       { body = 0 }' "$tree/copyright" >"$work/mit"
  mit_at=$(offset "$work/mit")
  [ -n "$mit_at" ] || fail "die Lizenzseite zeigt Fotoschlanks MIT-Lizenz nicht"
  while IFS= read -r -d '' text; do
    at=$(offset "$text")
    if [ -z "$at" ]; then
      fail "die Lizenzseite zeigt ${text#"$tree"/} nicht"
    elif [ -n "$mit_at" ] && [ "$at" -lt "$mit_at" ]; then
      fail "die Lizenzseite zeigt ${text#"$tree"/} vor Fotoschlanks MIT-Lizenz"
    fi
  done < <(find "$tree/Lizenzen" -type f -print0 | sort -z)
fi
# Every entry of the component list: "TEXT<tab>right edge of the text<tab>width of the list".
if [ -f "$work/components" ]; then
  grep -q '^Verknüpfung auf dem Desktop	' "$work/components" ||
    fail "kein Eintrag \"Verknüpfung auf dem Desktop\" in der Komponentenliste"
  while IFS=$'\t' read -r entry right width; do
    [ "$right" -le "$width" ] || fail "die Komponentenliste schneidet \"$entry\" ab ($right von $width Pixeln)"
  done <"$work/components"
fi

# install MODE FOLDER ROOTKEY STARTMENU: silent install, check, silent uninstall, check.
install_and_remove() {
  local mode=$1 folder=$2 key=$3 start_menu=$4
  wine "$setup" /S "/$mode" || fail "$mode: der Installer scheitert"
  wineserver -w
  for file in Fotoschlank.exe fotoschlank-batch.exe platforms/qwindows.dll Deinstallieren.exe; do
    [ -f "$folder/$file" ] || fail "$mode: $file ist nicht installiert"
  done
  [ -f "$start_menu/Fotoschlank/Fotoschlank.lnk" ] || fail "$mode: kein Eintrag im Startmenü"
  wine reg query "$key\\Software\\Classes\\Directory\\shell\\Fotoschlank\\command" 2>/dev/null |
    grep -qF '\Fotoschlank.exe" "%1"' || fail "$mode: kein Explorer-Befehl für Ordner"
  wine reg query "$key\\Software\\Classes\\Directory\\shell\\Fotoschlank" 2>/dev/null |
    grep -q 'Mit Fotoschlank verkleinern' || fail "$mode: der Explorer-Befehl heißt anders"
  wine reg query "$key\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fotoschlank" 2>/dev/null |
    grep -q 'UninstallString' || fail "$mode: nicht in der Programmliste"
  # The size in the programs list (KB): what the files take, each rounded up
  # to whole KB, the uninstaller at most added.
  local size files_kb uninstaller_kb files
  size=$(wine reg query "$key\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fotoschlank" /v EstimatedSize 2>/dev/null |
    awk '$1 == "EstimatedSize" && $2 == "REG_DWORD" && $3 ~ /^0x[0-9a-fA-F]+/ { print $3 }' | tr -d '\r') || true
  [ -z "$size" ] || size=$((size))
  if [ -d "$folder" ]; then
    files_kb=$(find "$folder" -type f ! -name Deinstallieren.exe -printf '%s\n' | awk '{ kb += $1 / 1024 } END { printf "%d", kb }')
    uninstaller_kb=$((($(stat -c %s "$folder/Deinstallieren.exe" 2>/dev/null || echo 0) + 1023) / 1024))
    files=$(find "$folder" -type f | wc -l)
    if [ -z "$size" ]; then
      fail "$mode: die Programmliste nennt keine Größe (EstimatedSize)"
    elif [ "$size" -lt "$files_kb" ] || [ "$size" -gt $((files_kb + uninstaller_kb + files)) ]; then
      fail "$mode: die Programmliste nennt $size KB, die Dateien belegen $files_kb KB"
    fi
    [ -z "$(misdated "$folder")" ] ||
      fail "$mode: installierte Dateien tragen nicht das Datum der Ausgabe: $(misdated "$folder" | head -n 3 | tr "\n" " ")"
  fi

  wine "$folder/Deinstallieren.exe" /S "/$mode" || fail "$mode: der Deinstaller scheitert"
  # The uninstaller runs on from a copy of itself; wait for it.
  wineserver -w
  [ ! -e "$folder" ] || fail "$mode: $folder bleibt nach dem Deinstallieren"
  [ ! -e "$start_menu/Fotoschlank" ] || fail "$mode: der Startmenü-Eintrag bleibt"
  ! wine reg query "$key\\Software\\Classes\\Directory\\shell\\Fotoschlank" >/dev/null 2>&1 ||
    fail "$mode: der Explorer-Befehl bleibt"
  ! wine reg query "$key\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fotoschlank" >/dev/null 2>&1 ||
    fail "$mode: der Eintrag in der Programmliste bleibt"
}
drive_c=$WINEPREFIX/drive_c
user_dir=$drive_c/users/$(id -un)
install_and_remove AllUsers "$drive_c/Program Files/Fotoschlank" HKLM \
  "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
install_and_remove CurrentUser "$user_dir/AppData/Local/Programs/Fotoschlank" HKCU \
  "$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"

[ "$failures" -eq 0 ] || { echo "$failures Fehler in den Windows-Paketen" >&2; exit 1; }
echo "Windows-Pakete in Ordnung: $(basename "$zip") ($(stat -c %s "$zip") Bytes), $(basename "$setup") ($(stat -c %s "$setup") Bytes)" >&2
