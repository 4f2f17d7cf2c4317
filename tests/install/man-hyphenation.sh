#!/usr/bin/env bash
# German words in the manual pages break where German splits them; groff's
# own patterns are English ("gespe-icherte", "Prozessork-erne").
#   man-hyphenation.sh PAGE...
# Renders each page as man does, at every width from 30 to 100 columns, and
# checks each word that a line end hyphenates: no split inside a letter group
# that German keeps together (ch, ck, sch, ei, ie, eu, au, äu, ai, qu), and no
# single consonant moved away from the vowel that follows it ("verklein-ert"),
# except at the joints of the compound words below. groff takes an umlaut
# for the end of a word, so a word that begins with one may need "\%" in the
# page ("\%übergangen"; it would break as "überg-angen").
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(dirname "$0")
# groff-base brings groff and its German patterns (hyphen.den).
"$here/../../scripts/setup.sh" groff-base
. "$here/../../scripts/require.sh"
require groff awk
joints=" Standard|ausgabe Standardfehler|ausgabe Ordner|ansicht Unter|ordner dar|auf "
vowels=aeiouäöüy
failures=0
checked=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

check() {  # page width left right
  local left=${3,,} right=${4,,}
  left=${left//[^[:alpha:]]/} right=${right//[^[:alpha:]]/}
  local pair=${left: -1}${right:0:1} word="$3|$4"
  checked=$((checked + 1))
  case $pair in
    ch | ck | sc | ei | ie | eu | au | äu | ai | qu)
      echo "FEHLER: $1 bei $2 Spalten: \"$word\" trennt \"$pair\"" >&2
      failures=$((failures + 1))
      return ;;
  esac
  if [[ $vowels == *"${right:0:1}"* && $vowels != *"${left: -1}"* ]]; then
    word=${word//[^[:alpha:]|]/}
    if [[ $joints != *" $word "* ]]; then
      echo "FEHLER: $1 bei $2 Spalten: \"$3|$4\" trennt den Mitlaut vom folgenden Selbstlaut" >&2
      failures=$((failures + 1))
    fi
  fi
}

for page in "$@"; do
  # At man's usual width the page renders without a warning (a missing
  # pattern file would be one).
  warnings=$(groff -K utf8 -Tutf8 -mandoc -ww -z "$page" 2>&1) || { echo "FEHLER: groff scheitert an $page" >&2; exit 1; }
  [ -z "$warnings" ] || { echo "FEHLER: groff warnt bei $page: $warnings" >&2; exit 1; }
  # Each break as "WIDTH LEFT RIGHT": groff marks its own hyphenation with
  # U+2010, while a hyphen of the text stays "-".
  for width in $(seq 30 100); do
    groff -K utf8 -Tutf8 -mandoc -rLL="${width}n" -P-c -P-b -P-u "$page" 2>/dev/null |
      awk -v width="$width" '
        left != "" { print width, left, $1; left = "" }
        /\xe2\x80\x90$/ { left = $NF; sub(/\xe2\x80\x90$/, "", left) }'
  done >"$scratch/breaks"
  # One check for each different break, at the first width that shows it.
  while read -r width left right; do
    check "$(basename "$page")" "$width" "$left" "$right"
  done < <(sort -k2,3 -u "$scratch/breaks")
done

[ "$checked" -gt 0 ] || { echo "FEHLER: keine einzige Trennung geprüft" >&2; exit 1; }
[ "$failures" -eq 0 ] || { echo "$failures falsche Trennungen" >&2; exit 1; }
echo "$checked verschiedene Trennungen in Ordnung"
