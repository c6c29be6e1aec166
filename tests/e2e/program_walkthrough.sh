#!/usr/bin/env bash
# A new user's first session with the real program under Xvfb, driven only with xdotool and checked
# on screenshots: welcome, disclaimer, the first-run notice and the path tool, the main screen,
# File by Alt+F, Window Mode by the mouse, the sale on the display, Esc back, Full Screen and Esc,
# Tools > Set Network Path, and Ctrl+Q. Screenshots are kept in BUILD/e2e-shots/.
#   program_walkthrough.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=$build/e2e-shots
mkdir -p "$shots"
rm -f "$shots"/walk-*.png
demo=$(mktemp -d /tmp/tallowin-walk-XXXXXX)
xvfb_pid=
program_pid=

cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$demo"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
die() {
  echo "FAIL: $*" >&2
  [ -f "$demo/program.out" ] && cat "$demo/program.out" >&2
  exit 1
}

# wait_for SECONDS COMMAND...: polls the command every 0.1 s.
wait_for() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
}

# --- the X server ---
display=93
while [ -e /tmp/.X$display-lock ]; do display=$((display + 1)); done
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
wait_for 10 xdotool getdisplaygeometry || die "Xvfb did not start on $DISPLAY"

# --- the demo folder and the sale the till has written ---
TALLOWIN_BIN=$build/app/tallowin bash "$source/scripts/make-demo.sh" "$demo" >/dev/null ||
  die "make-demo.sh failed"
python3 "$demo/pos-standin.py" set --file "$demo/pos/POLE.DAT" --text1 "COFFEE BEANS 1KG" \
  --text2 "12.99" --kind 1 --scale 1 --net 1299 --tax 104 --total 1403 --show 1 >/dev/null ||
  die "pos-standin.py could not write POLE.DAT"

# --- the window ---
window=
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X
  wy=$Y
  ww=$WIDTH
  wh=$HEIGHT
}
window_size_is() {
  geometry
  [ "$ww" = "$1" ] && [ "$wh" = "$2" ]
}
window_shown() { xdotool search --onlyvisible --name '^Tallowin A Customer Pole Display' ; }

shot() {
  sleep 0.4  # a few frames, so that the last drawing is presented
  import -window root "$shots/walk-$1.png"
}
# pixel NAME X Y: the colour at a point of the window (window coordinates) on a screenshot.
pixel() {
  convert "$shots/walk-$1.png" -format "%[pixel:p{$((wx + $2)),$((wy + $3))}]" info:
}
# share NAME X Y W H COLOUR: the fraction of the window rectangle's pixels near the colour
# (near: the stretched full screen is smoothed).
share() {
  convert "$shots/walk-$1.png" -crop "$4x$5+$((wx + $2))+$((wy + $3))" +repage \
    -fuzz 12% -transparent "$6" -alpha extract -negate -format '%[fx:mean]' info:
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
expect_share() {
  local name=$1 what=$2 minimum=$3
  shift 3
  local got
  got=$(share "$name" "$@")
  at_least "$got" "$minimum" || fail "$name: $what: share $got below $minimum"
}
key() {
  xdotool windowfocus "$window" 2>/dev/null
  xdotool key --clearmodifiers "$@"
  sleep 0.3
}
click() {
  xdotool mousemove $((wx + $1)) $((wy + $2))
  sleep 0.3
  # A hand's click: the bar reads only the newest mouse message of each pass.
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.3
}

cd "$demo" || die "no demo folder"
./tallowin >"$demo/program.out" 2>&1 &
program_pid=$!

wait_for 15 window_shown || die "the program window did not appear"
window=$(window_shown | head -1)

# Welcome (820 x 520), passed by a key.
wait_for 10 window_size_is 820 520 || fail "welcome: window ${ww}x$wh, not 820x520"
xdotool mousemove $((wx + 400)) $((wy + 500))
shot 01-welcome
key Return

# Disclaimer (800 x 480), passed by a key.
wait_for 10 window_size_is 800 480 || fail "disclaimer: window ${ww}x$wh, not 800x480"
shot 02-disclaimer
key Return

# First run: the second notice (805 x 485) for 5 seconds, then the path tool with the window hidden.
wait_for 5 window_size_is 805 485 || fail "second notice: window ${ww}x$wh, not 805x485"
shot 03-second-notice
wait_for 15 grep -q "sharedir.exe ran in $demo, marker present" tools.log ||
  fail "the path tool did not run with the marker at first start"
grep -qx "$demo/pos/" newtallow.ini || fail "newtallow.ini does not name $demo/pos/"

# The main screen: the first page (800 x 516) with the bar, window mode, marker gone.
wait_for 15 window_size_is 800 516 || die "main screen: window ${ww}x$wh, not 800x516"
wait_for 5 window_shown || fail "the window is not shown again after the path tool"
[ -e test.txt ] && fail "the marker test.txt is still there after the path tool"
xdotool mousemove $((wx + 600)) $((wy + 400))
shot 04-main-screen
bar=$(pixel 04-main-screen 600 10)
[ "$bar" = "srgb(212,208,200)" ] || fail "main screen: bar colour $bar at (600,10)"
page=$(pixel 04-main-screen 600 300)
[ "$page" = "$bar" ] && fail "main screen: the page under the bar shows the bar's colour"
expect_share 04-main-screen "black title texts on the bar" 0.02 4 3 240 18 'srgb(0,0,0)'

# Alt+F opens File: its drop-down stands below the File title.
key alt+f
shot 05-file-menu
expect_share 05-file-menu "File drop-down" 0.5 4 30 100 60 'srgb(212,208,200)'

# Window Mode, the second item, chosen with the mouse.
click 40 60
wait_for 10 window_size_is 800 600 || die "display: window ${ww}x$wh, not 800x600"
sleep 1
shot 06-display
expect_share 06-display "green sale line in its band" 0.05 99 72 576 30 'srgb(0,255,0)'
expect_share 06-display "black band of the sale line" 0.3 99 72 576 30 'srgb(0,0,0)'
expect_share 06-display "hint in yellow" 0.05 296 0 256 16 'srgb(223,223,10)'
expect_share 06-display "label" 0.05 0 64 160 16 'srgb(223,223,10)'
expect_share 06-display "totals in purple" 0.02 40 160 88 16 'srgb(153,50,204)'
expect_share 06-display "amounts in green" 0.02 128 160 80 16 'srgb(0,255,0)'
expect_share 06-display "date in white" 0.05 24 360 250 40 'srgb(255,255,255)'
expect_share 06-display "time in white" 0.05 499 360 280 40 'srgb(255,255,255)'

# Esc: back to the main screen in window mode.
key Escape
wait_for 10 window_size_is 800 516 || fail "after Esc: window ${ww}x$wh, not 800x516"
shot 07-back-from-display
[ "$(pixel 07-back-from-display 600 10)" = "srgb(212,208,200)" ] ||
  fail "after Esc: no bar at (600,10)"

# File > Full Screen by keys: the display fills the X screen; Esc brings the window back.
key alt+f
key s
wait_for 10 window_size_is 1024 768 || fail "full screen: window ${ww}x$wh, not 1024x768"
sleep 1
shot 08-full-screen-display
# The 800 x 600 screen is stretched over the whole 1024 x 768 X screen (x and y times 1.28).
wx=0
wy=0
expect_share 08-full-screen-display "stretched green sale line" 0.05 127 92 737 38 'srgb(0,255,0)'
expect_share 08-full-screen-display "stretched hint in yellow" 0.05 379 0 328 20 'srgb(223,223,10)'
expect_share 08-full-screen-display "stretched time in white" 0.05 639 461 358 51 'srgb(255,255,255)'
key Escape
wait_for 10 window_size_is 800 516 || fail "after Esc from full screen: window ${ww}x$wh"
shot 09-back-from-full-screen
[ "$(pixel 09-back-from-full-screen 600 10)" = "srgb(212,208,200)" ] ||
  fail "after Esc from full screen: no bar at (600,10)"

# Tools > Set Network Path: the path tool runs again, then the main screen is built anew.
key alt+t
shot 10-tools-menu
key s
wait_for 15 sh -c "[ \$(grep -c 'sharedir.exe ran in $demo, marker present' tools.log) -ge 2 ]" ||
  fail "Tools > Set Network Path did not run the path tool with the marker"
wait_for 15 window_shown || fail "the window did not come back after the path tool"
wait_for 10 window_size_is 800 516 || fail "after the path tool: window ${ww}x$wh"
[ -e test.txt ] && fail "the marker is still there after Set Network Path"
shot 11-after-path-tool

# Ctrl+Q ends the program with status 0.
key ctrl+q
status=
for _ in $(seq 1 100); do
  if ! kill -0 "$program_pid" 2>/dev/null; then
    wait "$program_pid"
    status=$?
    break
  fi
  sleep 0.1
done
program_pid_ended=$program_pid
program_pid=
[ -n "$status" ] || {
  kill "$program_pid_ended" 2>/dev/null
  die "Ctrl+Q did not end the program"
}
[ "$status" = 0 ] || fail "the program ended with status $status"

if [ $failures -gt 0 ]; then
  echo "program output:" >&2
  cat "$demo/program.out" >&2
  exit 1
fi
echo "walkthrough passed; screenshots in $shots"
