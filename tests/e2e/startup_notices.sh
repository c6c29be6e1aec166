#!/usr/bin/env bash
# Start-up's other ways under Xvfb, driven with xdotool and checked on screenshots: a missing
# set-up tool (the message, then the end at a key), and a settings file that names a folder
# without the point-of-sale program (the invalid-path notice with the path in orange on grey, the
# path tool with the marker, then the main screen). Screenshots are kept in BUILD/e2e-shots/.
#   startup_notices.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
# shellcheck source=lib/e2e_lib.sh
source "$(dirname "$0")/lib/e2e_lib.sh"
e2e_begin startup "$1"
e2e_make_demo "$2"

window=
window_size_is() { e2e_size_is "$window" "$1" "$2"; }
picture_waits() { e2e_picture_waits "$window" "$@"; }
start_program() {
  e2e_start_program
  program_pid=$E2E_PID
  window=$E2E_WINDOW
}
# A key to the program's window: hiding it for the path tool takes the keyboard focus away.
key() {
  e2e_focus "$window" || fail "the window did not get the keyboard for $*"
  xdotool key --clearmodifiers "$@"
}

# --- A missing shortcut tool: the message at the top-left, then the end at a key ---
mv qlnk.exe qlnk.exe.away
start_program
wait_for 30 window_size_is 800 600 || fail "missing tool: window ${WW}x$WH, not 800x600"
shown_at=$SECONDS
check_missing_tool() {
  e2e_shot 01-missing-tool
  e2e_expect_share 01-missing-tool "missing tool: no white message at the top-left" 0.1 \
    0 0 232 16 'srgb(255,255,255)'
  e2e_expect_share 01-missing-tool "missing tool: more than the message drawn (black)" 0.999 \
    0 20 800 560 'srgb(0,0,0)'
}
eventually 30 check_missing_tool
key space
# Without a key the message ends by itself 10 s after it showed: the end must come well before.
limit=$((shown_at + 8 - SECONDS))
[ "$limit" -ge 2 ] || limit=2
if e2e_ended "$program_pid" "$limit"; then
  [ "$E2E_STATUS" = 0 ] || fail "missing tool: exit status $E2E_STATUS after the key"
else
  fail "missing tool: the program did not end at once on a key"
  e2e_ended "$program_pid" 30 || die "missing tool: the program did not end"
fi
ls splash_* >/dev/null 2>&1 && fail "missing tool: a picture file was written"
mv qlnk.exe.away qlnk.exe

# --- A settings file naming a folder without tillhost.exe: the invalid-path notice ---
mkdir -p elsewhere
printf '%s\r\n' "$E2E_DEMO/elsewhere/" >newtallow.ini
start_program
wait_for 30 picture_waits 820 520 splash_WELCOME480.PNG ||
  fail "welcome: window ${WW}x$WH, not 820x520, or its picture file still there"
key Return
wait_for 30 picture_waits 800 480 splash_DISCLAIM480.PNG ||
  fail "disclaimer: window ${WW}x$WH, not 800x480, or its picture file still there"
key Return
wait_for 30 window_size_is 805 423 || die "notice: window ${WW}x$WH, not 805x423"
# The path is printed just before the wait for a key begins.
check_notice() {
  e2e_shot 02-invalid-path
  e2e_expect_share 02-invalid-path "notice: no orange path at (392,128)" 0.1 \
    392 128 304 16 'srgb(255,165,0)'
  e2e_expect_share 02-invalid-path "notice: no grey cells behind the path" 0.4 \
    392 128 304 16 'srgb(88,88,88)'
}
eventually 30 check_notice
[ -e splash_Invalid.png ] || fail "notice: splash_Invalid.png is not there during the key wait"
[ -e test.txt ] && fail "notice: the marker stands before the key"
key Return
wait_for 30 grep -q "sharedir.exe ran in $E2E_DEMO, marker present" tools.log ||
  fail "notice: the path tool did not run with the marker"
wait_for 30 window_size_is 800 516 || fail "main screen: window ${WW}x$WH, not 800x516"
wait_for 30 tallowin_window || fail "the window is not shown again after the path tool"
check_main_screen() {
  e2e_shot 03-main-screen
  [ "$(e2e_wpixel 03-main-screen 600 10)" = "srgb(212,208,200)" ] ||
    fail "main screen: no bar at (600,10)"
}
eventually 30 check_main_screen
[ -e test.txt ] && fail "the marker is still there after the path tool"
[ -e splash_Invalid.png ] && fail "splash_Invalid.png is still there after the notice"
key ctrl+q
e2e_ended "$program_pid" 30 && [ "$E2E_STATUS" = 0 ] ||
  fail "Ctrl+Q did not end the program with status 0"

e2e_finish "start-up notices"
