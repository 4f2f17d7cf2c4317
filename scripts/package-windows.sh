#!/usr/bin/env bash
# Builds the Windows release of Fotoschlank, cross-built with mingw-w64
# against libjpeg-turbo and qtbase from Debian's sources (scripts/windows-deps.sh),
# and packs it twice: a portable zip that runs from any folder, and an NSIS
# installer. Prints the installer's path, then, as its last line, the zip's.
# With FOTOSCHLANK_WINDOWS_BUILD set to a release build of the preset
# "windows" (as the test script has made), its programs are packed instead of
# building them once more.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup.sh nsis zip
. scripts/require.sh
require makensis zip
prefixes=$(scripts/windows-deps.sh | tail -n 1)

if [ -n "${FOTOSCHLANK_WINDOWS_BUILD:-}" ]; then
  build=$FOTOSCHLANK_WINDOWS_BUILD
  cmake --build "$build" --target Fotoschlank fotoschlank-batch >&2
else
  build=build/windows-package
  # The programs alone, without any test library.
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$prefixes" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >&2
  cmake --build "$build" >&2
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=Fotoschlank-$version-win64
stage=$build/$name
rm -rf "$stage"
# strip writes the time into each program's and DLL's header: the release's.
released=$(scripts/release-date.sh "$version")
SOURCE_DATE_EPOCH=$released cmake --install "$build" --prefix "$root/$stage" --strip >&2
tests/install/check-windows-tree.sh "$stage" >&2

# The same tree gives the same zip: every file dated on the release's day
# (the zip and the installer keep that date), sorted names, no extra fields.
zip=$root/$build/$name.zip
rm -f "$zip"
find "$stage" -exec touch -h -d "@$released" {} +
(cd "$build" && find "$name" -print | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$zip")

# The uninstaller removes exactly what the installer put there.
filelist=$root/$build/installed-files.nsh
(cd "$stage" && {
  find . -type f | LC_ALL=C sort | sed 's|^\./||; s|/|\\|g; s|^|Delete "$INSTDIR\\|; s|$|"|'
  find . -mindepth 1 -type d | LC_ALL=C sort -r | sed 's|^\./||; s|/|\\|g; s|^|RMDir "$INSTDIR\\|; s|$|"|'
}) >"$filelist"
# The licence page: the program's licence, then the libraries'.
licence=$root/$build/licence-page.txt
scripts/windows-licence-text.sh "$stage" "$version" >"$licence"
setup=$root/$build/Fotoschlank-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$root/$stage" -DOUTFILE="$setup" \
  -DFILELIST="$filelist" -DLICENCE="$licence" data/windows/installer.nsi >&2

echo "$setup"
echo "$zip"
