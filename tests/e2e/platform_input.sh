#!/bin/bash
# The window backend in a real X server: keys and clicks sent with xdotool must arrive in the
# program thread's queues with the right key codes, typed text and image positions; the window
# must show the program's picture, centred and stretched full screen; the error dialog must
# answer; the end of the program must be clean. Args: build folder, source folder.
set -u
BUILD=${1:?build folder}
PROBE="$BUILD/tests/e2e/input_probe"
WORK=$(mktemp -d /tmp/tallowin-input-XXXXXX)
LOG="$WORK/log.txt"
FAILURES=0

fail() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}

# A free display number of our own.
for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    DISPLAY_NUMBER=$n
    break
  fi
done
export DISPLAY=":${DISPLAY_NUMBER:?no free display}"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
PROBE_PID=
cleanup() {
  [ -n "$PROBE_PID" ] && kill "$PROBE_PID" 2>/dev/null
  kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  if [ "$FAILURES" -eq 0 ]; then rm -rf "$WORK"; else echo "kept $WORK"; fi
}
trap cleanup EXIT

for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

"$PROBE" "$LOG" >"$WORK/probe.out" 2>&1 &
PROBE_PID=$!
WID=$(timeout 15 xdotool search --sync --name '^input probe$' | head -1)
[ -n "$WID" ] || { fail "no window"; exit 1; }
for _ in $(seq 50); do grep -q '^ready' "$LOG" && break; sleep 0.1; done
xdotool windowfocus --sync "$WID"
sleep 0.5

# Key codes and typed text since a mark in the log.
mark() { MARK=$(wc -l <"$LOG"); }
keys_since_mark() { tail -n +$((MARK + 1)) "$LOG" | awk '$1 == "key" { printf "%s ", $2 }'; }
typed_since_mark() { tail -n +$((MARK + 1)) "$LOG" | awk '$1 == "typed" { $1 = ""; printf "[%s ]", $0 }'; }
settle() { sleep 0.4; }
expect_keys() {
  local what=$1 expected=$2 got
  got=$(keys_since_mark)
  [ "$got" = "$expected" ] || fail "$what: key codes '$got', expected '$expected'"
}
expect_typed() {
  local what=$1 expected=$2 got
  got=$(typed_since_mark)
  [ "$got" = "$expected" ] || fail "$what: typed '$got', expected '$expected'"
}
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

# The window, centred, shows what the probe drew (red box at 0..99, green at 700..799).
import -window root "$WORK/window.png"
[ "$(pixel "$WORK/window.png" $((112 + 10)) $((84 + 10)))" = "srgb(255,0,0)" ] ||
  fail "window: red box not at the centred window's top-left"
[ "$(pixel "$WORK/window.png" $((112 + 750)) $((84 + 550)))" = "srgb(0,255,0)" ] ||
  fail "window: green box not at the bottom-right"

# Left Alt tapped alone (keycode 64; keycode 108 is right Alt).
mark; xdotool key 64; settle
expect_keys "left Alt tap" "100308 -100308 "
mark; xdotool key 108; settle
expect_keys "right Alt tap" "100307 -100307 "

# Ctrl+Q with the left Ctrl and with the right one (keycode 105): the letter, not 17.
mark; xdotool keydown 37 key q keyup 37; settle
expect_keys "left Ctrl+Q" "100306 113 -113 -100306 "
expect_typed "left Ctrl+Q" "[ 11 ]"
mark; xdotool keydown 105 key q keyup 105; settle
expect_keys "right Ctrl+Q" "100305 113 -113 -100305 "

# With Caps Lock on (keycode 66; freeglut reports no event for the key itself), Ctrl+Q gives
# the upper-case letter.
mark; xdotool key 66 keydown 37 key 24 keyup 37 key 66; settle
expect_keys "Caps Lock, Ctrl+Q" "100306 81 -81 -100306 "

# Alt+F: the letter, and the Alt scan code typed as a PC types it.
mark; xdotool keydown 64 key f keyup 64; settle
expect_keys "Alt+F" "100308 102 -102 -100308 "
expect_typed "Alt+F" "[ 00 21 ]"

# Shift+a released after the Shift: the release is still -65.
mark; xdotool keydown 50 keydown a keyup 50 keyup a; settle
expect_keys "Shift+a" "100304 65 -100304 -65 "
expect_typed "Shift+a" "[ 41 ]"

# Arrows, function keys, navigation keys, Enter, Esc, letters.
mark; xdotool key Up Down Left Right; settle
expect_keys "arrows" "18432 -18432 20480 -20480 19200 -19200 19712 -19712 "
expect_typed "arrows" "[ 00 48 ][ 00 50 ][ 00 4B ][ 00 4D ]"
mark; xdotool key F1 F10 F11 Home End Prior Next Insert Delete; settle
expect_keys "extended keys" "15104 -15104 17408 -17408 34048 -34048 18176 -18176 20224 -20224 18688 -18688 20736 -20736 20992 -20992 21248 -21248 "
mark; xdotool key Return Escape a Z 1; settle
expect_keys "character keys" "13 -13 27 -27 97 -97 100304 90 -100304 -90 49 -49 "
expect_typed "character keys" "[ 0D ][ 1B ][ 61 ][ 5A ][ 31 ]"
mark; xdotool key Num_Lock; settle
expect_keys "Num Lock" "100300 -100300 "

# A held key repeats its press without releases between (X repeats no modifier keys).
mark; xdotool keydown a; sleep 1.0; xdotool keyup a; settle
repeats=$(keys_since_mark)
case "$repeats" in
  "97 97 "*"97 -97 ") ;;
  *) fail "held a: '$repeats'" ;;
esac

# The wait for a key ends at a press made after it began.
mark; xdotool key F6; settle
grep -q '^waiting' "$LOG" || fail "the wait did not begin"
grep -q '^waited' "$LOG" && fail "the wait ended without a key"
xdotool key x; settle
grep -q '^waited' "$LOG" || fail "a key did not end the wait"

# Full screen: the 800x600 image stretched over the 1024x768 screen; a click at the screen's
# centre is at the image's centre.
mark; xdotool key F2; sleep 0.8
import -window root "$WORK/fullscreen.png"
[ "$(pixel "$WORK/fullscreen.png" 10 10)" = "srgb(255,0,0)" ] || fail "full screen: no red at 10,10"
[ "$(pixel "$WORK/fullscreen.png" 1020 760)" = "srgb(0,255,0)" ] ||
  fail "full screen: no green at the bottom-right corner"
xdotool mousemove 512 384 click 1; settle
tail -n +$((MARK + 1)) "$LOG" | grep -q '^mouse 400 300 -1$' || fail "full screen: click not at 400,300"
xdotool mousemove 1023 767; settle
tail -n +$((MARK + 1)) "$LOG" | grep -q '^mouse 799 599 0$' || fail "full screen: corner not 799,599"
mark; xdotool key F3; sleep 0.8
read -r _ geometry < <(xdotool getwindowgeometry "$WID" | grep Geometry)
[ "$geometry" = "800x600" ] || fail "window mode: geometry $geometry"
xdotool mousemove $((112 + 20)) $((84 + 30)) click 1; settle
tail -n +$((MARK + 1)) "$LOG" | grep -q '^mouse 20 30 -1$' || fail "window mode: click not at 20,30"

# The error dialog: Enter goes on; N ends the program with status 0.
mark; xdotool key F5; sleep 0.5
import -window root "$WORK/dialog.png"
grep -q '^continued' "$LOG" && fail "the program went on before the dialog was answered"
xdotool key Return; settle
[ "$(grep -c '^continued' "$LOG")" -eq 1 ] || fail "Enter did not answer the dialog"
# The Yes button, clicked (the dialog is centred in the centred window).
xdotool key F5; sleep 0.5
xdotool mousemove 461 430 click 1; settle
[ "$(grep -c '^continued' "$LOG")" -eq 2 ] || fail "a click on Yes did not answer the dialog"
xdotool key F5; sleep 0.5; xdotool key n
for _ in $(seq 50); do kill -0 "$PROBE_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$PROBE_PID" 2>/dev/null; then
  fail "the program did not end after No"
else
  wait "$PROBE_PID"
  status=$?
  PROBE_PID=
  [ "$status" -eq 0 ] || fail "exit status $status after No"
fi

# Closing the window (as a window manager's close button does) ends the program cleanly, even
# while its thread waits for a key or for the error dialog's answer.
for blocker in F6 F5; do
  : >"$LOG"
  "$PROBE" "$LOG" >"$WORK/probe.out" 2>&1 &
  PROBE_PID=$!
  for _ in $(seq 50); do grep -q '^ready' "$LOG" && break; sleep 0.1; done
  WID=$(xdotool search --name '^input probe$' | head -1)
  xdotool windowfocus --sync "$WID"
  xdotool key "$blocker"; sleep 0.5
  "$BUILD/tests/e2e/close_window" "$WID"
  for _ in $(seq 50); do kill -0 "$PROBE_PID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$PROBE_PID" 2>/dev/null; then
    fail "closing the window did not end the program (blocked in $blocker)"
  else
    wait "$PROBE_PID"
    status=$?
    PROBE_PID=
    [ "$status" -eq 0 ] || fail "exit status $status after closing the window ($blocker)"
    grep -q '^status 0' "$LOG" || fail "RunWithWindow did not return after closing ($blocker)"
  fi
done

if [ "$FAILURES" -ne 0 ]; then
  echo "--- log"
  cat "$LOG"
  exit 1
fi
echo "platform input: all checks passed"
