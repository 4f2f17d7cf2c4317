#!/usr/bin/env bash
# Builds the Debian package of Fotoschlank with CPack (release build, without
# tests) and prints the path of the .deb as its last line. Before packing, it
# installs the build into a scratch folder and checks that tree as the tests
# do, so a package is only made from a tree that passes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

build=build/package
# Debian's hardening flags (stack protector, fortify, relro, bindnow); no -g,
# the binaries are stripped anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# The programs alone must build without any test library: none may be found.
cmake --preset release -B "$build" \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >&2
cmake --build "$build" >&2

stage=$build/stage
rm -rf "$stage"
DESTDIR="$PWD/$stage" cmake --install "$build" --prefix /usr >&2
tests/install/check-installed-tree.sh "$stage/usr" >&2

(cd "$build" && cpack -G DEB) >&2
deb="$PWD/$build/fotoschlank_$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "Kein Paket entstanden: $deb fehlt" >&2; exit 1; }
echo "$deb"
