#!/usr/bin/env bash
# Builds the program, lays out a demo program folder in build/demo (the program, stand-ins for
# the suite's set-up tools, a demo point-of-sale folder) and starts the program there.
#   scripts/run.sh                 with the point-of-sale stand-in ringing up a sale every 3 s
#   scripts/run.sh --no-standin    without it: POLE.DAT changes only when you write it
# Without a display (no DISPLAY), the program runs in a private virtual display (Xvfb): the
# script presses through the start-up to File > Window Mode with xdotool, waits until the sale
# shows, saves build/demo/screenshot.png and ends the program. It fails, saying which step
# did not happen, when any step fails.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
standin=1
case "${1:-}" in
  --no-standin) standin= ;;
  "") ;;
  *) echo "usage: $0 [--no-standin]" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null &&
  cmake --build "$build" -j "$(nproc)" --target tallowin ||
  { echo "run.sh: the build failed" >&2; exit 1; }
bash "$root/scripts/make-demo.sh" "$build/demo" || { echo "run.sh: make-demo.sh failed" >&2; exit 1; }
cd "$build/demo" || exit 1
screenshot="$build/demo/screenshot.png"
rm -f "$screenshot"

# --- With a display: the program for you to use; Ctrl+Q or File > Exit ends it. ---
if [ -n "${DISPLAY:-}" ]; then
  till=
  if [ -n "$standin" ]; then
    python3 pos-standin.py demo --file pos/POLE.DAT --interval 3 > /dev/null 2>&1 & till=$!
    trap 'kill "$till" 2>/dev/null' EXIT
  fi
  ./tallowin
  exit $?
fi

# --- Without a display: a private Xvfb, the program driven to the pole display. ---
# shellcheck source=../tests/e2e/lib/e2e_lib.sh
source "$root/tests/e2e/lib/e2e_lib.sh"
e2e_begin run "$build"  # a private Xvfb on a free display number (-displayfd), clean-up on exit
E2E_SHOTS=$E2E_WORK
echo "No display: running the program in a virtual display ($DISPLAY)"
python3 pos-standin.py set --file pos/POLE.DAT --text1 "    COFFEE 250G" --text2 "4.99" \
  --kind 0 --scale 1 --net 499 --tax 35 --total 534 --show 1 > /dev/null ||
  die "pos-standin.py could not write pos/POLE.DAT"
if [ -n "$standin" ]; then
  python3 pos-standin.py demo --file pos/POLE.DAT --interval 3 > /dev/null 2>&1 &
  e2e_track $!
fi

: > program.out
e2e_start_program
window=$E2E_WINDOW
e2e_show_on_failure "$build/demo/program.out"
alive() { kill -0 "$E2E_PID" 2>/dev/null || die "the program ended early; its output follows"; }
key() { e2e_key "$window" "$@"; }
picture_waits() { e2e_picture_waits "$window" "$@"; }

# Welcome and disclaimer, each passed by a key once its wait has begun.
wait_for 60 picture_waits 820 520 splash_WELCOME480.PNG || { alive; die "no welcome picture"; }
key Return
wait_for 60 picture_waits 800 480 splash_DISCLAIM480.PNG || { alive; die "no disclaimer"; }
key Return
# A first run shows a notice and runs the path tool on its own; then the main screen.
wait_for 90 e2e_size_is "$window" 800 516 || { alive; die "no main screen (window ${WW}x$WH)"; }
wait_for 30 tallowin_window || die "the window did not come back after the path tool"
bar_shows() { e2e_shot main && [ "$(e2e_wpixel main 600 10)" = "srgb(212,208,200)" ]; }
wait_for 30 bar_shows || die "no menu bar on the main screen"

# File > Window Mode by keys: the drop-down, then the item's underlined letter.
file_menu_shows() {
  e2e_shot file-menu && at_least "$(e2e_wshare file-menu 4 30 100 60 'srgb(212,208,200)')" 0.5
}
key alt+f
wait_for 30 file_menu_shows || die "File did not open"
key w
wait_for 30 e2e_size_is "$window" 800 600 || { alive; die "no pole display (window ${WW}x$WH)"; }

# The sale: its line in green on black, the totals in purple, the clock in white.
sale_shows() {
  e2e_shot display &&
    at_least "$(e2e_wshare display 99 72 576 30 'srgb(0,255,0)')" 0.05 &&
    at_least "$(e2e_wshare display 40 160 88 16 'srgb(153,50,204)')" 0.02 &&
    at_least "$(e2e_wshare display 499 360 280 40 'srgb(255,255,255)')" 0.05
}
wait_for 30 sale_shows || die "the sale did not show on the pole display"
convert "$(e2e_shot_file display)" -crop "${WW}x$WH+$WX+$WY" +repage "$screenshot" ||
  die "could not save $screenshot"

# Esc back to the main screen, Ctrl+Q: the program ends with status 0.
key Escape
wait_for 30 e2e_size_is "$window" 800 516 || die "Esc did not return to the main screen"
key ctrl+q
e2e_ended "$E2E_PID" 30 || die "Ctrl+Q did not end the program"
[ "$E2E_STATUS" = 0 ] || die "the program ended with status $E2E_STATUS"
echo "Saved $screenshot: the pole display in window mode showing a sale"
