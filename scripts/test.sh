#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and assertions on, runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
cmake -S . -B build-ci -DCMAKE_BUILD_TYPE=Release -DVARSOLO_WERROR=ON -DVARSOLO_ASSERTS=ON
cmake --build build-ci -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd build-ci
ctest --output-on-failure -j"$(nproc)"
