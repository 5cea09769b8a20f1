#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
if [[ -x build/varsolo ]]; then
  if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found. Start the window under a virtual display with:"
    echo "  xvfb-run -a build/varsolo"
    exit 1
  fi
  exec build/varsolo
fi
exec build/varsolo-cli run samples/static-coin-flip.ini
