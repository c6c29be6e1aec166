#!/usr/bin/env bash
# Builds the program, lays out a demo program folder in build/demo (the program, stand-ins for
# the suite's set-up tools, a demo point-of-sale folder) and starts the program there, with the
# point-of-sale stand-in ringing up sales into build/demo/pos/POLE.DAT meanwhile.
# Without a display, the program runs in a virtual one (Xvfb) and a screenshot is saved.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j "$(nproc)" --target tallowin
bash "$root/scripts/make-demo.sh" "$build/demo"
cd "$build/demo"

python3 pos-standin.py demo --file pos/POLE.DAT --interval 3 > /dev/null 2>&1 & till=$!
cleanup() { kill "$till" 2>/dev/null || true; [ -z "${xvfb:-}" ] || kill "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT

if [ -n "${DISPLAY:-}" ]; then
  ./tallowin
  exit 0
fi
echo "No display: running in a virtual display for 20 seconds; see build/demo/screenshot.png"
Xvfb :97 -screen 0 1024x768x24 -nolisten tcp & xvfb=$!
sleep 1
DISPLAY=:97 ./tallowin & program=$!
sleep 5
DISPLAY=:97 import -window root "$build/demo/screenshot.png" || true
sleep 15
kill "$program" 2>/dev/null || true
