#!/usr/bin/env bash
# A new user's first session with the real program under Xvfb, driven only with xdotool and checked
# on screenshots: welcome, disclaimer, the first-run notice and the path tool, the main screen,
# File by Alt+F, Window Mode by the mouse, the sale on the display, Esc back, Full Screen and Esc,
# Tools > Set Network Path, and Ctrl+Q. Screenshots are kept in BUILD/e2e-shots/.
#   program_walkthrough.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
# shellcheck source=lib/e2e_lib.sh
source "$(dirname "$0")/lib/e2e_lib.sh"
e2e_begin walk "$1"
# --- the demo folder and the sale the till has written ---
e2e_make_demo "$2"
python3 pos-standin.py set --file "$E2E_DEMO/pos/POLE.DAT" --text1 "COFFEE BEANS 1KG" \
  --text2 "12.99" --kind 1 --scale 1 --net 1299 --tax 104 --total 1403 --show 1 >/dev/null ||
  die "pos-standin.py could not write POLE.DAT"
demo=$E2E_DEMO

# --- the window: its place and size in WX WY WW WH after window_size_is ---
window=
window_size_is() { e2e_size_is "$window" "$1" "$2"; }
picture_waits() { e2e_picture_waits "$window" "$@"; }
BAR="srgb(212,208,200)"

# Near the colour: the stretched full screen is smoothed.
expect_share() {
  local name=$1 what=$2
  shift 2
  e2e_expect_share "$name" "$name: $what" "$@" 12%
}
key() { e2e_key "$window" "$@"; }
# The bar at the top of the main screen.
check_bar() {
  e2e_shot "$1"
  [ "$(e2e_wpixel "$1" 600 10)" = "$BAR" ] || fail "$2: no bar at (600,10)"
}

e2e_start_program
program_pid=$E2E_PID
window=$E2E_WINDOW

# Welcome (820 x 520), passed by a key.
wait_for 30 picture_waits 820 520 splash_WELCOME480.PNG ||
  fail "welcome: window ${WW}x$WH, not 820x520, or its picture file still there"
xdotool mousemove $((WX + 400)) $((WY + 500))
e2e_shot_drawn 01-welcome
key Return

# Disclaimer (800 x 480), passed by a key.
wait_for 30 picture_waits 800 480 splash_DISCLAIM480.PNG ||
  fail "disclaimer: window ${WW}x$WH, not 800x480, or its picture file still there"
e2e_shot_drawn 02-disclaimer
key Return

# First run: the second notice (805 x 485) for 5 seconds, then the path tool with the window hidden.
wait_for 30 window_size_is 805 485 || fail "second notice: window ${WW}x$WH, not 805x485"
e2e_shot_drawn 03-second-notice
wait_for 30 grep -q "sharedir.exe ran in $demo, marker present" tools.log ||
  fail "the path tool did not run with the marker at first start"
grep -qx "$demo/pos/" newtallow.ini || fail "newtallow.ini does not name $demo/pos/"

# The main screen: the first page (800 x 516) with the bar, window mode, marker gone.
wait_for 30 window_size_is 800 516 || die "main screen: window ${WW}x$WH, not 800x516"
wait_for 30 tallowin_window || fail "the window is not shown again after the path tool"
[ -e test.txt ] && fail "the marker test.txt is still there after the path tool"
xdotool mousemove $((WX + 600)) $((WY + 400))
check_main_screen() {
  e2e_shot 04-main-screen
  local bar page
  bar=$(e2e_wpixel 04-main-screen 600 10)
  [ "$bar" = "$BAR" ] || fail "main screen: bar colour $bar at (600,10)"
  page=$(e2e_wpixel 04-main-screen 600 300)
  [ "$page" = "$bar" ] && fail "main screen: the page under the bar shows the bar's colour"
  expect_share 04-main-screen "black title texts on the bar" 0.02 4 3 240 18 'srgb(0,0,0)'
}
eventually 30 check_main_screen

# Alt+F opens File: its drop-down stands below the File title.
file_menu_open() {
  e2e_shot "$1"
  expect_share "$1" "File drop-down" 0.5 4 30 100 60 "$BAR"
}
key alt+f
eventually 30 file_menu_open 05-file-menu

# Window Mode, the second item, chosen by a tap: the press closes the drop-down.
file_menu_closed() {
  e2e_shot 05-file-menu-pressed
  ! at_least "$(e2e_wshare 05-file-menu-pressed 4 30 100 60 "$BAR" 12%)" 0.5
}
e2e_wclick 40 60 30 file_menu_closed || fail "tap on Window Mode: File still open"
wait_for 30 window_size_is 800 600 || die "display: window ${WW}x$WH, not 800x600"
check_display() {
  e2e_shot 06-display
  expect_share 06-display "green sale line in its band" 0.05 99 72 576 30 'srgb(0,255,0)'
  expect_share 06-display "black band of the sale line" 0.3 99 72 576 30 'srgb(0,0,0)'
  expect_share 06-display "hint in yellow" 0.05 296 0 256 16 'srgb(223,223,10)'
  expect_share 06-display "label" 0.05 0 64 160 16 'srgb(223,223,10)'
  expect_share 06-display "totals in purple" 0.02 40 160 88 16 'srgb(153,50,204)'
  expect_share 06-display "amounts in green" 0.02 128 160 80 16 'srgb(0,255,0)'
  expect_share 06-display "date in white" 0.05 24 360 250 40 'srgb(255,255,255)'
  expect_share 06-display "time in white" 0.05 499 360 280 40 'srgb(255,255,255)'
}
eventually 30 check_display

# Esc: back to the main screen in window mode.
key Escape
wait_for 30 window_size_is 800 516 || fail "after Esc: window ${WW}x$WH, not 800x516"
eventually 30 check_bar 07-back-from-display "after Esc"

# File > Full Screen by keys: the display fills the X screen; Esc brings the window back.
key alt+f
key s
wait_for 30 window_size_is 1024 768 || fail "full screen: window ${WW}x$WH, not 1024x768"
# The 800 x 600 screen is stretched over the whole 1024 x 768 X screen (x and y times 1.28).
check_full_screen() {
  WX=0
  WY=0
  e2e_shot 08-full-screen-display
  expect_share 08-full-screen-display "stretched green sale line" 0.05 127 92 737 38 'srgb(0,255,0)'
  expect_share 08-full-screen-display "stretched hint in yellow" 0.05 379 0 328 20 'srgb(223,223,10)'
  expect_share 08-full-screen-display "stretched time in white" 0.05 639 461 358 51 'srgb(255,255,255)'
}
eventually 30 check_full_screen
key Escape
wait_for 30 window_size_is 800 516 || fail "after Esc from full screen: window ${WW}x$WH"
eventually 30 check_bar 09-back-from-full-screen "after Esc from full screen"

# Tools > Set Network Path: the path tool runs again, then the main screen is built anew.
key alt+t
check_tools_menu() {
  e2e_shot 10-tools-menu
  expect_share 10-tools-menu "Tools drop-down" 0.5 56 30 140 60 "$BAR"
}
eventually 30 check_tools_menu
key s
wait_for 30 sh -c "[ \$(grep -c 'sharedir.exe ran in $demo, marker present' tools.log) -ge 2 ]" ||
  fail "Tools > Set Network Path did not run the path tool with the marker"
wait_for 30 tallowin_window || fail "the window did not come back after the path tool"
wait_for 30 window_size_is 800 516 || fail "after the path tool: window ${WW}x$WH"
[ -e test.txt ] && fail "the marker is still there after Set Network Path"
eventually 30 check_bar 11-after-path-tool "after the path tool"

# Ctrl+Q ends the program with status 0.
key ctrl+q
e2e_ended "$program_pid" 30 || die "Ctrl+Q did not end the program"
[ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS"

e2e_finish "walkthrough"
