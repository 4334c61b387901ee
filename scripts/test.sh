#!/usr/bin/env bash
# Builds and runs every test twice: optimised with warnings as errors, then debug under ASan+UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

run_suite() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DDG_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

echo "== optimised build (warnings as errors)"
run_suite build/release -DCMAKE_BUILD_TYPE=Release
echo "== debug build with AddressSanitizer and UndefinedBehaviorSanitizer"
run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DDG_SANITIZE=ON
