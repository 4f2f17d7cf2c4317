#!/usr/bin/env bash
# Builds libjpeg-turbo from Debian's source package of the installed version
# with the fuzz build's instrumentation (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer, libFuzzer's coverage), static, and prints the
# folder it is installed in. The build is cached by version and flags, so only
# the first run pays for it.
#
# The system library carries no instrumentation: linked against it, the
# fuzzers would see neither its memory errors nor its branches.
set -euo pipefail
"$(dirname "$0")/setup.sh" clang-14 cmake ninja-build dpkg-dev

cc=${CC:-clang-14}
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
# The C code only: the SIMD assembly would go uninstrumented (and needs nasm).
cmake_flags="-DENABLE_SHARED=0 -DENABLE_STATIC=1 -DWITH_TURBOJPEG=0 -DWITH_SIMD=0 -DWITH_JAVA=0"

version=$(dpkg-query -W -f='${source:Version}' libjpeg62-turbo-dev 2>/dev/null || true)
[ -n "$version" ] || version=$(dpkg-query -W -f='${Version}' libjpeg62-turbo-dev)
hash=$(printf '%s|%s|%s' "$cc" "$flags" "$cmake_flags" | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/fotoschlank
prefix="$cache/libjpeg-turbo-${version//[:~]/_}-$hash"
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A private apt state with one deb-src line, so that the machine's own
# sources and lists stay as they are.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/src"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src http://deb.debian.org/debian $codename main" >"$apt_dir/sources.list"
apt_opts=(-q -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o Dir::Cache::pkgcache=
  -o Dir::Cache::srcpkgcache= -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
echo "libjpeg-turbo $version: Quellpaket wird geladen" >&2
apt-get "${apt_opts[@]}" update >&2
(cd "$work/src" && { apt-get "${apt_opts[@]}" source "libjpeg-turbo=$version" ||
  apt-get "${apt_opts[@]}" source libjpeg-turbo; } >&2)
src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -1)

echo "libjpeg-turbo $version: Bau mit Sanitizern nach $prefix" >&2
# shellcheck disable=SC2086
CC=$cc CFLAGS="$flags" cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib $cmake_flags >&2
nice cmake --build "$work/build" --target jpeg-static >&2
mkdir -p "$prefix/lib" "$prefix/include"
cp "$work/build/libjpeg.a" "$prefix/lib/"
cp "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$work/build/jconfig.h" "$prefix/include/"
touch "$prefix/.done"
echo "$prefix"
