#!/usr/bin/env bash
# Builds Fotoschlank (the window and fotoschlank-batch) and starts the window.
# Arguments go to the window (a folder to open). Configures only a new build
# folder, so that a start with nothing changed takes a moment.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
[ -f build/release/CMakeCache.txt ] || cmake --preset release
cmake --build --preset release --target Fotoschlank fotoschlank-batch
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Kein Bildschirm gefunden (DISPLAY ist leer): starte unter Xvfb." >&2
  exec xvfb-run -a build/release/ui/Fotoschlank "$@"
fi
exec build/release/ui/Fotoschlank "$@"
