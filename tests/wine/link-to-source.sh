#!/bin/sh
# A "Komprimiert" that is a link to the source folder ends the Windows tool's
# run before anything is written, with the folder message; a link to another
# folder is followed. Wine 8 cannot create junctions or symbolic links of
# its own, but shows a Linux symbolic link to a folder as that folder: the
# same-folder check (volume serial number and file index) sees through it.
# Usage: link-to-source.sh WINE_RUN WINDOWS_TOOL TESTDATA SCRATCH
set -eu
wine_run=$1 windows=$2 data=$3 scratch=$4
rm -rf "$scratch"
mkdir -p "$scratch/fotos" "$scratch/anderswo" "$scratch/umgeleitet"
cp "$data/photos/immich_craft-beer.jpg" "$scratch/fotos/bier.jpg"
cp "$data/edge/ljt_testorig.jpg" "$scratch/fotos/klein.jpg"
cp "$scratch/fotos/"*.jpg "$scratch/umgeleitet/"
ln -s . "$scratch/fotos/Komprimiert"
ln -s ../anderswo "$scratch/umgeleitet/Komprimiert"

status=0
"$wine_run" "$windows" "Z:$scratch/fotos" >"$scratch/out" 2>"$scratch/err" || status=$?
failed=0
if [ "$status" != 1 ] || ! grep -q "Es gab ein Problem beim Erstellen des Ordners für die neuen Bilddateien!" "$scratch/err"; then
  echo "A Komprimiert link to the source folder: exit status $status, message:" >&2
  cat "$scratch/err" >&2
  failed=1
fi
if [ -n "$(find "$scratch/fotos" -name 'klein_*' -o -name '.fotoschlank-*')" ] || [ -s "$scratch/out" ]; then
  echo "A Komprimiert link to the source folder: something was written" >&2
  ls -la "$scratch/fotos" >&2
  failed=1
fi

status=0
"$wine_run" "$windows" "Z:$scratch/umgeleitet" >"$scratch/out" 2>"$scratch/err" || status=$?
if [ "$status" != 0 ] || [ ! -f "$scratch/anderswo/klein_bier.jpg" ] || [ ! -f "$scratch/anderswo/klein_klein.jpg" ]; then
  echo "A Komprimiert link to another folder: exit status $status, not followed:" >&2
  cat "$scratch/err" >&2
  ls -la "$scratch/anderswo" >&2
  failed=1
fi
exit $failed
