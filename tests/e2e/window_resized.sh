#!/usr/bin/env bash
# The real program's window resized from outside (as a user or a window manager does) right after
# a few quick changes of the main screen, when the last frame sent only the changed part: the
# window shows the whole main screen stretched to each new size, the bar at its top and the page
# down to its bottom, and keeps it. Count: RESIZE_RUNS.
#   window_resized.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
# shellcheck source=lib/e2e_lib.sh
source "$(dirname "$0")/lib/e2e_lib.sh"
e2e_begin resized "$1"
RESIZE_RUNS=${RESIZE_RUNS:-6}
e2e_make_demo "$2"
echo "$E2E_DEMO/pos/" >newtallow.ini

window=
window_size_is() { e2e_size_is "$window" "$1" "$2"; }
key() { e2e_key "$window" "$@"; }
BAR="srgb(212,208,200)"

e2e_start_to_main_screen
window=$E2E_WINDOW

# The File drop-down, below its title, in a window HEIGHT high (the picture is 516 high).
file_menu_open() {
  local name=$1 height=$2
  e2e_shot "$name"
  e2e_expect_share "$name" "File drop-down" 0.5 4 $((30 * height / 516)) 100 \
    $((40 * height / 516)) "$BAR" 12%
}
# The bar across the top and the page, not black, along the bottom row.
whole_screen_shown() {
  local name=$1 height=$2 bottom
  e2e_shot "$name"
  [ "$(e2e_wpixel "$name" 600 3)" = "$BAR" ] || fail "$name: no bar at the top"
  bottom=$(e2e_wshare "$name" 0 $((height - 2)) 800 2 'srgb(0,0,0)')
  at_least 0.5 "$bottom" || fail "$name: the bottom rows are black (share $bottom)"
}

heights=(400 516 640 560)
height=516
for run in $(seq "$RESIZE_RUNS"); do
  key alt+f
  eventually 30 file_menu_open "$(printf '%02d' "$run")-menu" "$height" || continue
  height=${heights[$(((run - 1) % ${#heights[@]}))]}
  name=$(printf '%02d-%d' "$run" "$height")
  # Quick changes of the drop-down's highlight, then the resize at once.
  xdotool key --delay 30 Down Down Down Up Up Up
  xdotool windowsize "$window" 800 "$height"
  wait_for 30 window_size_is 800 "$height" || die "$name: window ${WW}x$WH, not 800x$height"
  eventually 30 whole_screen_shown "$name" "$height"
  key Escape
done

e2e_finish "window resized from outside"
