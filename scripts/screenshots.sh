#!/usr/bin/env bash
# Takes the README's screenshots again: the window's play-through test plays a first launch under
# Xvfb and keeps half-size frames of the menu, the garage, a run and the results, copied to docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DDG_WERROR=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target desktop_tests
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 DG_ARTEFACTS="$frames" \
    xvfb-run -a -s "-screen 0 1280x720x24" build/release/tests/desktop_tests \
    --gtest_filter='PlayThroughTest.*'
for screen in menu garage run results; do
    cp "$frames/readme-$screen.png" "docs/$screen.png"
done
ls -l docs/*.png
