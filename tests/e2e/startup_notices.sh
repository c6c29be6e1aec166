#!/usr/bin/env bash
# Start-up's other ways under Xvfb, driven with xdotool and checked on screenshots: a missing
# set-up tool (the message, then the end at a key), and a settings file that names a folder
# without the point-of-sale program (the invalid-path notice with the path in orange on grey, the
# path tool with the marker, then the main screen). Screenshots are kept in BUILD/e2e-shots/.
#   startup_notices.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shots=$build/e2e-shots
mkdir -p "$shots"
rm -f "$shots"/startup-*.png
demo=$(mktemp -d /tmp/tallowin-startup-XXXXXX)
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
  exit 1
}
wait_for() { # SECONDS COMMAND...
  local end=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
}

display=83
while [ -e /tmp/.X$display-lock ]; do display=$((display + 1)); done
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
wait_for 10 xdotool getdisplaygeometry || die "Xvfb did not start on $DISPLAY"

TALLOWIN_BIN=$build/app/tallowin bash "$source/scripts/make-demo.sh" "$demo" >/dev/null ||
  die "make-demo.sh failed"
cd "$demo" || die "no demo folder"

window=
window_shown() { xdotool search --onlyvisible --name '^Tallowin A Customer Pole Display'; }
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
}
window_size_is() {
  geometry
  [ "$ww" = "$1" ] && [ "$wh" = "$2" ]
}
shot() {
  sleep 0.4
  import -window root "$shots/startup-$1.png"
}
# share NAME X Y W H COLOUR: the fraction of a window rectangle's pixels that have the colour.
share() {
  convert "$shots/startup-$1.png" -crop "$4x$5+$((wx + $2))+$((wy + $3))" +repage \
    -fill black +opaque "$6" -fill white -opaque "$6" -format '%[fx:mean]' info:
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
start_program() {
  ./tallowin >>program.out 2>&1 &
  program_pid=$!
  wait_for 15 window_shown || die "the program window did not appear"
  window=$(window_shown | head -1)
}
ended_with_zero() { # SECONDS
  local end=$((SECONDS + $1))
  while kill -0 "$program_pid" 2>/dev/null; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
  wait "$program_pid"
  local status=$?
  program_pid=
  [ "$status" = 0 ]
}

# --- A missing shortcut tool: the message at the top-left, then the end at a key ---
mv qlnk.exe qlnk.exe.away
start_program
wait_for 10 window_size_is 800 600 || fail "missing tool: window ${ww}x$wh, not 800x600"
shot 01-missing-tool
got=$(share 01-missing-tool 0 0 232 16 'srgb(255,255,255)')
at_least "$got" 0.1 || fail "missing tool: no white message at the top-left (share $got)"
got=$(share 01-missing-tool 0 20 800 560 'srgb(0,0,0)')
at_least "$got" 0.999 || fail "missing tool: more than the message drawn (black share $got)"
xdotool key --clearmodifiers space
ended_with_zero 3 || fail "missing tool: the program did not end at once on a key"
ls splash_* >/dev/null 2>&1 && fail "missing tool: a picture file was written"
mv qlnk.exe.away qlnk.exe

# --- A settings file naming a folder without tillhost.exe: the invalid-path notice ---
mkdir -p elsewhere
printf '%s\r\n' "$demo/elsewhere/" >newtallow.ini
start_program
wait_for 10 window_size_is 820 520 || fail "welcome: window ${ww}x$wh, not 820x520"
xdotool key --clearmodifiers Return
wait_for 10 window_size_is 800 480 || fail "disclaimer: window ${ww}x$wh, not 800x480"
xdotool key --clearmodifiers Return
wait_for 10 window_size_is 805 423 || die "notice: window ${ww}x$wh, not 805x423"
shot 02-invalid-path
got=$(share 02-invalid-path 392 128 304 16 'srgb(255,165,0)')
at_least "$got" 0.1 || fail "notice: no orange path at (392,128) (share $got)"
got=$(share 02-invalid-path 392 128 304 16 'srgb(88,88,88)')
at_least "$got" 0.4 || fail "notice: no grey cells behind the path (share $got)"
[ -e splash_Invalid.png ] || fail "notice: splash_Invalid.png is not there during the key wait"
[ -e test.txt ] && fail "notice: the marker stands before the key"
xdotool key --clearmodifiers Return
wait_for 15 grep -q "sharedir.exe ran in $demo, marker present" tools.log ||
  fail "notice: the path tool did not run with the marker"
wait_for 15 window_size_is 800 516 || fail "main screen: window ${ww}x$wh, not 800x516"
wait_for 5 window_shown || fail "the window is not shown again after the path tool"
shot 03-main-screen
[ -e test.txt ] && fail "the marker is still there after the path tool"
[ -e splash_Invalid.png ] && fail "splash_Invalid.png is still there after the notice"
xdotool key --clearmodifiers ctrl+q
ended_with_zero 10 || fail "Ctrl+Q did not end the program with status 0"

if [ $failures -gt 0 ]; then
  echo "$failures check(s) failed; screenshots in $shots" >&2
  exit 1
fi
echo "start-up notices: all checks passed; screenshots in $shots"
