#!/usr/bin/env bash
# The window program as a shell or the desktop starts it:
#   program_test.sh FOTOSCHLANK DESKTOP_ENTRY
# --help and --version answer on standard output with status 0, and an
# unknown option or a second folder gives a German usage message on standard
# error with status 2; all of them without a display, which a window would
# need. Under Xvfb, after "--" an option's name is a folder (a window opens,
# nothing is printed), and the window's class is the one the desktop entry
# names as StartupWMClass.
set -euo pipefail
program=${1:?} entry=${2:?}
here=$(dirname "$0")
"$here/../../scripts/setup.sh" xvfb xauth x11-utils
. "$here/../../scripts/require.sh"
require xvfb-run xwininfo
failures=0
fail() { echo "FEHLER: $*" >&2; failures=$((failures + 1)); }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime

# Runs the program without any display; sets $status, $out and $err.
run() {
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}

run --help
[ "$status" -eq 0 ] || fail "--help: Status $status ($err)"
[[ $out == "Aufruf: Fotoschlank [ORDNER]"* ]] || fail "--help zeigt keine Hilfe: $out"
[ -z "$err" ] || fail "--help schreibt auf stderr: $err"

run --version
[ "$status" -eq 0 ] || fail "--version: Status $status ($err)"
[[ $out =~ ^Fotoschlank\ [0-9]+\.[0-9]+$ ]] || fail "--version zeigt: $out"
[ -z "$err" ] || fail "--version schreibt auf stderr: $err"

for args in "-x" "--hilfe" "-" "--style=fusion" "Ordner --verbose" "a b"; do
  # shellcheck disable=SC2086 # the words are the arguments
  run $args
  [ "$status" -eq 2 ] || fail "$args: Status $status statt 2 ($err)"
  [ -z "$out" ] || fail "$args: schreibt auf stdout: $out"
  [[ $err == "Fotoschlank: "*$'\n'"Aufruf: Fotoschlank "* ]] || fail "$args: keine Aufrufmeldung auf stderr: $err"
done

# The window under a display of its own.
expected_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$expected_class" ] || fail "$entry nennt keine StartupWMClass"
cat >"$scratch/window.sh" <<'SCRIPT'
set -u
"$1" -- --version >"$2/window.out" 2>"$2/window.err" &
pid=$!
for _ in $(seq 300); do
  tree=$(xwininfo -root -tree 2>/dev/null | grep '"Fotoschlank Version ' || true)
  [ -n "$tree" ] && break
  sleep 0.1
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
printf '%s\n' "$tree"
SCRIPT
windows=$(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY xvfb-run -a -s "-screen 0 1600x1200x24" \
  bash "$scratch/window.sh" "$program" "$scratch")
if [ -z "$windows" ]; then
  fail "kein Fenster unter Xvfb erschienen: $(cat "$scratch/window.err")"
else
  # xwininfo shows each window as: ID "caption": ("instance" "class") ...
  class=$(sed -n '1s/.*": ("[^"]*" "\([^"]*\)").*/\1/p' <<<"$windows")
  [ "$class" = "$expected_class" ] || fail "Fensterklasse \"$class\" statt \"$expected_class\": $windows"
fi
[ ! -s "$scratch/window.out" ] || fail "-- --version schreibt auf stdout: $(cat "$scratch/window.out")"

[ "$failures" -eq 0 ] || { echo "$failures Fehler" >&2; exit 1; }
echo "Aufruf und Fensterklasse in Ordnung"
