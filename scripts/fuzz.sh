#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-behaviour checks) in
# build-fuzz/ and fuzzes LoadImageFile for a bounded time, starting from the small pictures in
# tests/fuzz/corpus. A crash, a sanitizer report or an allocation over 256 MB fails the run and
# leaves the input that caused it in build-fuzz/.
#   scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALLOWIN_FUZZ=ON -DTALLOWIN_BENCH=OFF > /dev/null
cmake --build "$build" -j "$(nproc)" --target image_load_fuzz

# New inputs go to a corpus in the build folder; the committed seeds stay as they are.
corpus="$build/corpus/image_load"
mkdir -p "$corpus"
cd "$build"
./tests/fuzz/image_load_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
  -malloc_limit_mb=256 -max_len=65536 -print_final_stats=1 "$corpus" "$root/tests/fuzz/corpus"
