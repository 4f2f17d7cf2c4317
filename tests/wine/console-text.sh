#!/bin/bash
# The Windows tool's report in a console, as a user sees it: wine gives the
# tool a console when it runs on a terminal (in-terminal.sh), and shows that
# console's text on the terminal. Every umlaut, "€" and Cyrillic letter of
# the names must arrive as itself, and no escape sequence of the tool's own
# may show as text ("[K" left over from the progress line).
# Usage: console-text.sh WINE_RUN WINDOWS_TOOL TESTDATA SCRATCH
set -eu
here=$(dirname "$0")
"$here/../../scripts/setup.sh" perl-base
. "$here/../../scripts/require.sh"
require perl
wine_run=$1 windows=$2 data=$3 scratch=$4
rm -rf "$scratch"
mkdir -p "$scratch/Fotos"
names=("Übung.jpg" "€uro.jpg" "Жук.jpg")
for name in "${names[@]}"; do
  cp "$data/edge/ljt_testorig.jpg" "$scratch/Fotos/$name"
done

# The terminal reads what the console shows as UTF-8.
status=0
LC_ALL=C.UTF-8 "$here/in-terminal.sh" "$wine_run" "$windows" "Z:$scratch/Fotos" >"$scratch/screen" || status=$?
failed=0
if [ "$status" != 0 ]; then
  echo "exit status $status" >&2
  failed=1
fi
for name in "${names[@]}"; do
  if ! grep -qF "$name" "$scratch/screen"; then
    echo "\"$name\" does not show in the console" >&2
    failed=1
  fi
done
# The console breaks lines at its width (80 columns): the closing line is
# looked for with the breaks taken out.
if ! tr -d '\r\n' <"$scratch/screen" | grep -qF "3 Dateien: 0 neu kodiert (0 über der Zielgröße), 3 kopiert, 0 Fehler"; then
  echo "the closing line does not show in the console" >&2
  failed=1
fi
# The console's own escape sequences begin with ESC; a "[K" without one is
# text the tool wrote.
if perl -ne 'exit 1 if /(?<!\x1b)\[K/' "$scratch/screen"; then :; else
  echo "an escape sequence shows as text" >&2
  failed=1
fi
if [ "$failed" != 0 ]; then
  echo "--- what the console showed:" >&2
  cat -v "$scratch/screen" >&2
fi
exit "$failed"
