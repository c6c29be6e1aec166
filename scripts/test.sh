#!/usr/bin/env bash
# Builds everything and runs every test: unit tests headless, end-to-end tests under Xvfb.
# Warnings are errors here (TALLOWIN_WERROR), though not in a plain cmake build.
#   scripts/test.sh             optimised build with debug information in build/, all tests
#   scripts/test.sh --release   the packagers' Release build (-O3) in build-release/, unit tests
#   scripts/test.sh --sanitize  address and undefined-behaviour sanitizers, unit tests only
#   scripts/test.sh --tsan      thread sanitizer, unit tests only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
type=RelWithDebInfo

case "${1:-}" in
  --release) build="$root/build-release"; type=Release; flags=(); label=(-L unit) ;;
  --sanitize) build="$root/build-asan"; flags=(-DTALLOWIN_SANITIZE=ON -DTALLOWIN_BENCH=OFF); label=(-L unit) ;;
  --tsan) build="$root/build-tsan"; flags=(-DTALLOWIN_TSAN=ON -DTALLOWIN_BENCH=OFF); label=(-L unit) ;;
  "") build="$root/build"; flags=(); label=() ;;
  *) echo "usage: $0 [--release|--sanitize|--tsan]" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DTALLOWIN_WERROR=ON \
  "${flags[@]}" > /dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" "${label[@]}"
