# Sourced by the scripts that check something with other programs, after
# scripts/setup.sh has installed their packages: `require PROGRAM...` ends
# the script with "PROGRAM fehlt" (status 127) when one of them is not on the
# PATH, so that a missing tool is its own error and never taken for a failed
# or a passed check. POSIX sh, for the scripts that run under /bin/sh too.
require() {
  require_missing=
  for require_program in "$@"; do
    command -v "$require_program" >/dev/null 2>&1 || require_missing="$require_missing $require_program"
  done
  if [ -n "$require_missing" ]; then
    for require_program in $require_missing; do
      echo "FEHLER: $require_program fehlt" >&2
    done
    exit 127
  fi
}
