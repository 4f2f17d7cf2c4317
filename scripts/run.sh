#!/usr/bin/env bash
# Builds Fotoschlank (the window and fotoschlank-batch) and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFOTOSCHLANK_BENCH=OFF
cmake --build build/release -j "$(nproc)" --target Fotoschlank fotoschlank-batch
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Kein Bildschirm gefunden (DISPLAY ist leer): starte unter Xvfb." >&2
  exec xvfb-run -a build/release/ui/Fotoschlank "$@"
fi
exec build/release/ui/Fotoschlank "$@"
