#!/usr/bin/env bash
# Checks the Windows packages under wine, in a fresh wine prefix:
#  - the zip unpacked into an empty folder holds a complete tree, its tool
#    shrinks photos to the very bytes the Linux tool writes, and its window
#    program opens its main window on a virtual display;
#  - the installer installs silently for all users and for the current user,
#    with Start-menu entry, Explorer command on folders and programs-list
#    entry, and its uninstaller removes all of it again.
# Aufruf: check-windows-package.sh SETUP.EXE ZIP LINUX-FOTOSCHLANK-BATCH
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
setup=$(realpath "${1:?Aufruf: check-windows-package.sh SETUP.EXE ZIP LINUX-TOOL}")
zip=$(realpath "${2:?}")
linux_tool=$(realpath "${3:?}")
scripts/setup.sh wine wine64 xvfb xauth xdotool unzip icoutils
. scripts/require.sh
require wine wineboot wineserver winepath xvfb-run xdotool unzip cmp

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

# The zip, unpacked where nothing else is.
mkdir "$work/portable"
unzip -q "$zip" -d "$work/portable"
tree=$(find "$work/portable" -mindepth 1 -maxdepth 1 -type d)
tests/install/check-windows-tree.sh "$tree" || fail "der Baum im Zip ist unvollständig"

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
version=$(basename "$tree" | sed 's/^Fotoschlank-//; s/-win64$//')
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
