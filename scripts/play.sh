#!/usr/bin/env bash
# Builds the game and runs it; arguments go to dinogame (default: the window where a display is,
# else --headless, one run to its results).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if ! cmake --build build/play -j "$(nproc)" --target dinogame >build/play/build.log 2>&1; then
    cat build/play/build.log
    exit 1
fi
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    set -- --headless
fi
exec build/play/app/dinogame "$@"
