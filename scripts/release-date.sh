#!/usr/bin/env bash
# Prints the release date of VERSION in seconds since 1970: the date of its
# entry at the top of data/doc/changelog. The Windows packages date their
# files with it, so that every build of the same sources gives the same bytes.
# Aufruf: release-date.sh VERSION
set -euo pipefail
cd "$(dirname "$0")/.."
version=${1:?Aufruf: release-date.sh VERSION}
scripts/setup.sh dpkg-dev
. scripts/require.sh
require dpkg-parsechangelog
newest=$(dpkg-parsechangelog -l data/doc/changelog -S Version)
if [ "$newest" != "$version" ]; then
  echo "FEHLER: data/doc/changelog beginnt mit $newest, nicht mit einem Eintrag für $version" >&2
  exit 1
fi
dpkg-parsechangelog -l data/doc/changelog -S Timestamp
