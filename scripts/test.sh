#!/usr/bin/env bash
# Builds everything and runs every test: unit tests headless, end-to-end tests under Xvfb.
#   scripts/test.sh             release build in build/, all tests
#   scripts/test.sh --sanitize  address and undefined-behaviour sanitizers, unit tests only
#   scripts/test.sh --tsan      thread sanitizer, unit tests only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

case "${1:-}" in
  --sanitize) build="$root/build-asan"; flags=(-DTALLOWIN_SANITIZE=ON -DTALLOWIN_BENCH=OFF); label=(-L unit) ;;
  --tsan) build="$root/build-tsan"; flags=(-DTALLOWIN_TSAN=ON -DTALLOWIN_BENCH=OFF); label=(-L unit) ;;
  "") build="$root/build"; flags=(); label=() ;;
  *) echo "usage: $0 [--sanitize|--tsan]" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" > /dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" "${label[@]}"
