#!/usr/bin/env bash
# Cross-builds the libraries of the Windows programs from Debian's source
# packages of the versions installed here (libjpeg-turbo with its SIMD code,
# lcms2, libde265 and libheif for decoding HEIC, qtbase with Core, Gui,
# Widgets, Test, the windows platform plugin and the windowsvista style), each into its own folder of ~/.cache/fotoschlank/,
# keyed by version and options. A second run finds them there. Prints the
# prefixes, separated by ";", as CMAKE_PREFIX_PATH takes them. Sourced, it
# only defines its functions (build_lcms2 and the others can be run alone).
set -euo pipefail
# The builds run inside $(...): without this a failed build would go on to
# install and mark the half-built library as done in the cache.
shopt -s inherit_errexit
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
# apt-get source unpacks with dpkg-source (dpkg-dev); qtbase's cross-build
# runs the host's Qt tools (qt6-base-dev).
scripts/setup.sh g++-mingw-w64-x86-64-posix nasm dpkg-dev cmake ninja-build make qt6-base-dev

toolchain="$root/cmake/toolchains/mingw-w64-x86_64.cmake"
cache=${XDG_CACHE_HOME:-$HOME/.cache}/fotoschlank
mkdir -p "$cache"

source_version() { # the source package version behind an installed binary package
  dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || dpkg-query -W -f='${Version}' "$1"
}

# Fetches a source package into $2 with a private apt state, so that the
# machine's own sources and lists stay as they are; prints its folder.
fetch_source() {
  local package=$1 version=$2 work=$3
  local apt_dir="$work/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/src"
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "deb-src http://deb.debian.org/debian $codename main" >"$apt_dir/sources.list"
  local apt_opts=(-q -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Dir::Cache::pkgcache=
    -o Dir::Cache::srcpkgcache= -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
  apt-get "${apt_opts[@]}" update >&2
  (cd "$work/src" && { apt-get "${apt_opts[@]}" source "$package=$version" ||
    apt-get "${apt_opts[@]}" source "$package"; } >&2)
  find "$work/src" -mindepth 1 -maxdepth 1 -type d | head -1
}

# Debian's copyright file of the binary package PACKAGE, built from the same
# source as the library in PREFIX, as the library's licence for the zip and the
# installer: it covers the code the source bundles too (Qt's freetype,
# harfbuzz, pcre2, libpng and zlib). The common licence texts it points to in
# /usr/share/common-licenses, which Windows lacks, go beside it. Also for a
# prefix built before this was collected.
debian_licence() { # NAME PACKAGE SOURCE-PACKAGE VERSION PREFIX
  local name=$1 package=$2 source=$3 version=$4 prefix=$5
  local folder=$prefix/share/licenses/$name copyright=/usr/share/doc/$2/copyright text
  [ -f "$folder/SOURCE" ] && return
  [ -f "$copyright" ] || { echo "FEHLER: $copyright fehlt" >&2; exit 1; }
  install -D -m 644 "$copyright" "$folder/copyright"
  for text in $(grep -o 'common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' "$copyright" | sed 's|.*/||' | sort -u); do
    install -m 644 "/usr/share/common-licenses/$text" "$folder/$text"
  done
  echo "$name $version (Debian-Quellpaket $source)" >"$folder/SOURCE"
}

# The cross compiler and the MinGW runtime it builds against, by version.
toolchain_version() {
  x86_64-w64-mingw32-g++-posix -dumpfullversion
  dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
}

# prefix_for NAME VERSION OPTIONS, called by a build_* function: the prefix
# for that build, keyed by everything that can change its result: the
# version (Debian's patches come with it), the options, the toolchain file,
# the compiler's version and the commands of the calling build function.
prefix_for() {
  local hash
  hash=$(printf '%s|%s|%s|%s|%s' "$2" "$3" "$(sha256sum "$toolchain" | cut -c1-16)" "$(toolchain_version)" \
    "$(declare -f "${FUNCNAME[1]}")" | sha256sum | cut -c1-12)
  echo "$cache/win64-$1-${2//[:~+]/_}-$hash"
}

build_libjpeg() {
  local version opts prefix work src
  version=$(source_version libjpeg62-turbo-dev)
  opts="-DENABLE_SHARED=1 -DENABLE_STATIC=0 -DWITH_TURBOJPEG=0 -DWITH_SIMD=1 -DWITH_JAVA=0 -DCMAKE_BUILD_TYPE=Release"
  prefix=$(prefix_for libjpeg-turbo "$version" "$opts")
  if [ ! -f "$prefix/.done" ]; then
    work=$(mktemp -d)
    echo "libjpeg-turbo $version für Windows: Bau nach $prefix" >&2
    src=$(fetch_source libjpeg-turbo "$version" "$work")
    # shellcheck disable=SC2086
    cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib" $opts >&2
    nice cmake --build "$work/build" >&2
    cmake --install "$work/build" >&2
    touch "$prefix/.done"
    rm -rf "$work"
  fi
  debian_licence libjpeg-turbo libjpeg62-turbo libjpeg-turbo "$version" "$prefix"
  echo "$prefix"
}

build_lcms2() {
  local version opts prefix work src
  version=$(source_version liblcms2-dev)
  # Only the library: the tools (jpgicc, tificc, ...) and their image
  # libraries are not needed on Windows.
  opts="--host=x86_64-w64-mingw32 --enable-shared --disable-static --without-jpeg --without-tiff --without-zlib"
  prefix=$(prefix_for lcms2 "$version" "$opts")
  if [ ! -f "$prefix/.done" ]; then
    work=$(mktemp -d)
    echo "lcms2 $version für Windows: Bau nach $prefix" >&2
    src=$(fetch_source lcms2 "$version" "$work")
    # shellcheck disable=SC2086
    (cd "$src" && CC=x86_64-w64-mingw32-gcc-posix ./configure --prefix="$prefix" $opts >&2 &&
      nice make -C src -j2 >&2 && make -C src install >&2 && make -C include install >&2)
    touch "$prefix/.done"
    rm -rf "$work"
  fi
  debian_licence lcms2 liblcms2-2 lcms2 "$version" "$prefix"
  echo "$prefix"
}

build_qtbase() {
  local version opts prefix work src
  version=$(source_version qt6-base-dev)
  # Tablet events need src/3rdparty/wintab, which Debian's source leaves out;
  # INPUT_opengl=no (not FEATURE_opengl) also turns dynamic GL off; without
  # Direct2D, DirectWrite 3 must go too or qwindows.dll does not link.
  # Only what the two programs and their tests use: the widgets, text
  # formats and dialogs that nothing here shows are left out. FreeType and
  # HarfBuzz stay: the offscreen platform, which the window tests run on
  # under wine, draws with FreeType. -O1 instead of Qt's -O2/-O3: a window's
  # code needs no more, and the build takes far less of CI's time; no output
  # file depends on it.
  opts="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_USE_DEFAULT_CMAKE_OPTIMIZATION_FLAGS=ON -DCMAKE_C_FLAGS_RELEASE=-O1 -DCMAKE_CXX_FLAGS_RELEASE=-O1
    -DCMAKE_C_FLAGS=-DNDEBUG -DCMAKE_CXX_FLAGS=-DNDEBUG
    -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF
    -DFEATURE_dockwidget=OFF -DFEATURE_wizard=OFF -DFEATURE_undocommand=OFF -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF -DFEATURE_fontcombobox=OFF -DFEATURE_errormessage=OFF
    -DFEATURE_splashscreen=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_keysequenceedit=OFF
    -DFEATURE_columnview=OFF -DFEATURE_datawidgetmapper=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_toolbox=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_pdf=OFF -DFEATURE_movie=OFF
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
    -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON
    -DFEATURE_androiddeployqt=OFF -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_doubleconversion=OFF"
  prefix=$(prefix_for qtbase "$version" "$opts")
  if [ ! -f "$prefix/.done" ]; then
    work=$(mktemp -d)
    echo "qtbase $version für Windows: Bau nach $prefix (dauert beim ersten Mal etwa 30 Minuten)" >&2
    src=$(fetch_source qt6-base "$version" "$work")
    # shellcheck disable=SC2086
    cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_HOST_PATH=/usr \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake $opts >&2
    nice cmake --build "$work/build" >&2
    cmake --install "$work/build" >&2
    touch "$prefix/.done"
    rm -rf "$work"
  fi
  debian_licence Qt libqt6core6 qt6-base "$version" "$prefix"
  echo "$prefix"
}

# The HEVC decoder behind libheif: the library alone (no dec265, no encoder,
# no SDL). Its licence text goes with it, for the zip and the installer.
build_libde265() {
  local version opts prefix work src
  version=$(source_version libde265-0)
  opts="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DENABLE_DECODER=OFF -DENABLE_ENCODER=OFF -DENABLE_SDL=OFF"
  prefix=$(prefix_for libde265 "$version" "$opts")
  if [ ! -f "$prefix/.done" ]; then
    work=$(mktemp -d)
    echo "libde265 $version für Windows: Bau nach $prefix" >&2
    src=$(fetch_source libde265 "$version" "$work")
    # shellcheck disable=SC2086
    cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_INSTALL_PREFIX="$prefix" $opts >&2
    nice cmake --build "$work/build" >&2
    cmake --install "$work/build" >&2
    install -D -m 644 "$src/COPYING" "$prefix/share/licenses/libde265/COPYING"
    echo "libde265 $version (Debian-Quellpaket libde265)" >"$prefix/share/licenses/libde265/SOURCE"
    touch "$prefix/.done"
    rm -rf "$work"
  fi
  echo "$prefix"
}

# libheif with libde265 as its only codec: decoding HEIC, no encoders, no
# AV1, no plugins loaded at run time, no examples.
build_libheif() {
  local version opts prefix work src de265
  de265=$(build_libde265)
  version=$(source_version libheif-dev)
  opts="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF -DWITH_EXAMPLES=OFF
    -DWITH_LIBDE265=ON -DWITH_X265=OFF -DWITH_AOM_DECODER=OFF -DWITH_AOM_ENCODER=OFF -DWITH_DAV1D=OFF
    -DWITH_RAV1E=OFF -DWITH_SvtEnc=OFF -DWITH_LIBSHARPYUV=OFF -DWITH_FUZZERS=OFF -DWITH_GDK_PIXBUF=OFF
    -DENABLE_PLUGIN_LOADING=OFF -DWITH_JPEG_DECODER=OFF -DWITH_JPEG_ENCODER=OFF
    -DWITH_OpenJPEG_DECODER=OFF -DWITH_OpenJPEG_ENCODER=OFF|$de265"
  prefix=$(prefix_for libheif "$version" "$opts")
  if [ ! -f "$prefix/.done" ]; then
    work=$(mktemp -d)
    echo "libheif $version für Windows: Bau nach $prefix" >&2
    src=$(fetch_source libheif "$version" "$work")
    # shellcheck disable=SC2086
    cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$de265" \
      -DLIBDE265_INCLUDE_DIR="$de265/include" -DLIBDE265_LIBRARY="$de265/lib/libde265.dll.a" ${opts%|*} >&2
    nice cmake --build "$work/build" >&2
    cmake --install "$work/build" >&2
    install -D -m 644 "$src/COPYING" "$prefix/share/licenses/libheif/COPYING"
    echo "libheif $version (Debian-Quellpaket libheif)" >"$prefix/share/licenses/libheif/SOURCE"
    touch "$prefix/.done"
    rm -rf "$work"
  fi
  echo "$de265;$prefix"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  jpeg=$(build_libjpeg)
  lcms=$(build_lcms2)
  heif=$(build_libheif)
  qt=$(build_qtbase)
  echo "$jpeg;$lcms;$heif;$qt"
fi
