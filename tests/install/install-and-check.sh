#!/usr/bin/env bash
# Installs a build with cmake --install under a prefix of its own into a
# scratch DESTDIR, then checks the tree that lands under DESTDIR/PREFIX.
#   install-and-check.sh CMAKE BUILD_DIR SCRATCH_DIR
set -euo pipefail
cmake=${1:?} build=${2:?} scratch=${3:?}
prefix=/opt/fotoschlank
rm -rf "$scratch"
DESTDIR=$scratch "$cmake" --install "$build" --prefix "$prefix"
# Nothing may land outside DESTDIR/PREFIX.
stray=$(find "$scratch" -mindepth 1 -not -path "$scratch/opt" -not -path "$scratch$prefix" -not -path "$scratch$prefix/*")
[ -z "$stray" ] || { echo "FEHLER: außerhalb von $prefix installiert: $stray" >&2; exit 1; }
exec "$(dirname "$0")/check-installed-tree.sh" "$scratch$prefix"
