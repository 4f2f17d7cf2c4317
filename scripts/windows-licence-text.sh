#!/usr/bin/env bash
# Prints the licence text of the Windows installer's licence page for the
# portable tree TREE: Fotoschlank's MIT licence first, then every library's
# licence texts from TREE/Lizenzen, Qt and the image libraries in the order
# they matter to the program, any other after them. UTF-8 with a byte order
# mark and CRLF line ends, as NSIS's licence page reads a text file.
# Aufruf: windows-licence-text.sh ORDNER VERSION
set -euo pipefail
tree=$(realpath "${1:?Aufruf: windows-licence-text.sh ORDNER VERSION}")
cd "$(dirname "$0")/.."
version=${2:?Aufruf: windows-licence-text.sh ORDNER VERSION}
licences=$tree/Lizenzen
[ -d "$licences" ] || { echo "FEHLER: $licences fehlt" >&2; exit 1; }
rule=========================================================================

# The Expat licence of data/doc/copyright (machine-readable format: the
# stand-alone paragraph, indented, "." for an empty line) as plain text.
mit_text() {
  awk '/^License: Expat$/ { body = 1; next }
       body && /^ / { line = substr($0, 2); print (line == ".") ? "" : line; next }
       { body = 0 }' data/doc/copyright
}

# The main text of a library's folder first (Debian's copyright, or the
# source's COPYING), then the texts it points to.
library_files() {
  local folder=$1
  find "$folder" -maxdepth 1 -type f \( -name copyright -o -name COPYING \) | LC_ALL=C sort
  find "$folder" -maxdepth 1 -type f ! -name copyright ! -name COPYING ! -name SOURCE | LC_ALL=C sort
}

page() {
  echo "Fotoschlank $version"
  echo
  sed -n 's/^Copyright: /Copyright /p' data/doc/copyright | head -n 1
  echo
  echo "Fotoschlank ist freie Software unter der MIT-Lizenz:"
  echo
  mit_text
  echo
  echo "$rule"
  echo "Fotoschlank bringt die folgenden Bibliotheken mit, jede unter ihrer eigenen"
  echo "Lizenz. Dieselben Texte liegen im Ordner \"Lizenzen\" der Installation; wo"
  echo "Debians Angaben auf /usr/share/common-licenses/NAME verweisen, steht der"
  echo "Text dort und hier unter Lizenzen\\BIBLIOTHEK\\NAME."
  local ordered=() name folder file
  for name in Qt libjpeg-turbo lcms2 libheif libde265; do
    [ -d "$licences/$name" ] && ordered+=("$name")
  done
  while IFS= read -r name; do
    [[ " ${ordered[*]} " == *" $name "* ]] || ordered+=("$name")
  done < <(find "$licences" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | LC_ALL=C sort)
  for name in "${ordered[@]}"; do
    folder=$licences/$name
    echo
    echo "$rule"
    if [ -f "$folder/SOURCE" ]; then cat "$folder/SOURCE"; else echo "$name"; fi
    echo "$rule"
    while IFS= read -r file; do
      echo
      echo "--- Lizenzen\\$name\\$(basename "$file") ---"
      echo
      cat "$file"
    done < <(library_files "$folder")
  done
}

printf '\xef\xbb\xbf'
page | sed 's/\r$//; s/$/\r/'
