#!/bin/bash
# The window backend in a real X server: keys and clicks sent with xdotool must arrive in the
# program thread's queues with the right key codes, typed text and image positions; the window
# must show the program's picture, centred and stretched full screen; the error dialog must
# answer, but only keys pressed once it shows; the end of the program must be clean. Args: build folder, source folder.
set -u
# shellcheck source=lib/e2e_lib.sh
source "$(dirname "$0")/lib/e2e_lib.sh"
e2e_begin input "${1:?build folder}"
PROBE="$E2E_BUILD/tests/e2e/input_probe"
LOG="$E2E_WORK/log.txt"
SHOW="$E2E_WORK/show"
e2e_show_on_failure "$LOG" "$E2E_WORK/probe.out"

# The 800x600 window centred on the 1024x768 screen, and the colours the probe draws.
LEFT=112
TOP=84
RED="srgb(255,0,0)"
GREEN="srgb(0,255,0)"
BACKGROUND="srgb(50,100,200)"
DIALOG="srgb(240,240,240)"

# A fresh probe with its window focused: PROBE_PID, WID.
start_probe() {
  : >"$LOG"
  e2e_start_probe '^input probe$' "$LOG" "$E2E_WORK/probe.out" "$E2E_WORK/probe.out" \
    "$PROBE" "$LOG" "$SHOW"
  PROBE_PID=$E2E_PID
  WID=$E2E_WINDOW
}

# Key codes, typed text and lines logged since a mark in the log.
mark() { MARK=$(wc -l <"$LOG"); }
since_mark() { tail -n +$((MARK + 1)) "$LOG"; }
keys_since_mark() { since_mark | awk '$1 == "key" { printf "%s ", $2 }'; }
typed_since_mark() { since_mark | awk '$1 == "typed" { $1 = ""; printf "[%s ]", $0 }'; }
logged_since_mark() { since_mark | grep -q "$1"; }
expect_keys() {
  local what=$1 expected=$2
  e2e_await 20 "$expected" keys_since_mark ||
    fail "$what: key codes '$E2E_GOT', expected '$expected'"
}
expect_typed() {
  local what=$1 expected=$2
  e2e_await 20 "$expected" typed_since_mark ||
    fail "$what: typed '$E2E_GOT', expected '$expected'"
}
# The error dialog on the screen (its face covers the screen's centre), or gone from it.
dialog_shown() { e2e_shows dialog 512 384 "$DIALOG"; }
dialog_gone() { e2e_shows no-dialog 512 384 "$BACKGROUND"; }

start_probe

# The window, centred, shows what the probe drew (red box at 0..99, green at 700..799).
check_window() {
  e2e_shot window
  [ "$(e2e_pixel window $((LEFT + 10)) $((TOP + 10)))" = "$RED" ] ||
    fail "window: red box not at the centred window's top-left"
  [ "$(e2e_pixel window $((LEFT + 750)) $((TOP + 550)))" = "$GREEN" ] ||
    fail "window: green box not at the bottom-right"
}
eventually 30 check_window

# Left Alt tapped alone (keycode 64; keycode 108 is right Alt).
mark; xdotool key 64
expect_keys "left Alt tap" "100308 -100308 "
mark; xdotool key 108
expect_keys "right Alt tap" "100307 -100307 "

# Ctrl+Q with the left Ctrl and with the right one (keycode 105): the letter, not 17.
mark; xdotool keydown 37 key q keyup 37
expect_keys "left Ctrl+Q" "100306 113 -113 -100306 "
expect_typed "left Ctrl+Q" "[ 11 ]"
mark; xdotool keydown 105 key q keyup 105
expect_keys "right Ctrl+Q" "100305 113 -113 -100305 "

# With Caps Lock on (keycode 66), Ctrl+Q gives the upper-case letter. freeglut reports nothing
# for the lock keys; their codes come from the X server's own events.
mark; xdotool key 66 keydown 37 key 24 keyup 37 key 66
expect_keys "Caps Lock, Ctrl+Q" "100301 -100301 100306 81 -81 -100306 100301 -100301 "
mark; xdotool key Scroll_Lock
expect_keys "Scroll Lock" "100302 -100302 "
expect_typed "Scroll Lock" ""

# Ctrl+H, I and M type the same control codes as Backspace, Tab and Enter, yet are letters;
# those three keys stay themselves with Ctrl held.
mark; xdotool keydown 37 key h i m keyup 37
expect_keys "Ctrl+H, I, M" "100306 104 -104 105 -105 109 -109 -100306 "
expect_typed "Ctrl+H, I, M" "[ 08 ][ 09 ][ 0D ]"
mark; xdotool key BackSpace Tab Return keydown 37 key BackSpace Tab Return keyup 37
expect_keys "Backspace, Tab, Enter" "8 -8 9 -9 13 -13 100306 8 -8 9 -9 13 -13 -100306 "

# Alt+F: the letter, and the Alt scan code typed as a PC types it.
mark; xdotool keydown 64 key f keyup 64
expect_keys "Alt+F" "100308 102 -102 -100308 "
expect_typed "Alt+F" "[ 00 21 ]"

# Shift+a released after the Shift: the release is still -65.
mark; xdotool keydown 50 keydown a keyup 50 keyup a
expect_keys "Shift+a" "100304 65 -100304 -65 "
expect_typed "Shift+a" "[ 41 ]"

# Arrows, function keys, navigation keys, Enter, Esc, letters.
mark; xdotool key Up Down Left Right
expect_keys "arrows" "18432 -18432 20480 -20480 19200 -19200 19712 -19712 "
expect_typed "arrows" "[ 00 48 ][ 00 50 ][ 00 4B ][ 00 4D ]"
mark; xdotool key F1 F10 F11 Home End Prior Next Insert Delete
expect_keys "extended keys" "15104 -15104 17408 -17408 34048 -34048 18176 -18176 20224 -20224 18688 -18688 20736 -20736 20992 -20992 21248 -21248 "
mark; xdotool key Return Escape a Z 1
expect_keys "character keys" "13 -13 27 -27 97 -97 100304 90 -100304 -90 49 -49 "
expect_typed "character keys" "[ 0D ][ 1B ][ 61 ][ 5A ][ 31 ]"
mark; xdotool key Num_Lock
expect_keys "Num Lock" "100300 -100300 "

# A held key repeats its press without releases between (X repeats no modifier keys). It is
# held until the repeats have arrived.
a_repeated() { [ "$(keys_since_mark | tr ' ' '\n' | grep -cx 97)" -ge 3 ]; }
a_released() { keys_since_mark | grep -q -- '-97 $'; }
mark; xdotool keydown a
wait_for 20 a_repeated
xdotool keyup a
wait_for 20 a_released
repeats=$(keys_since_mark)
case "$repeats" in
  "97 97 "*"97 -97 ") ;;
  *) fail "held a: '$repeats'" ;;
esac

# Keys held while the window loses the keyboard are forgotten then, and the loss is one code
# (100400) of its own: their own releases go to another window, and releases sent in their place
# would read as keystrokes (an Alt tap). The root window takes the focus while a and Ctrl are
# held (with the pointer off the window, which would otherwise get the keys of a focused root).
ROOT=$(xwininfo -root | awk '/Window id:/ { print $4 }')
xdotool mousemove 0 0
mark; xdotool keydown 37 keydown a
e2e_await 20 "100306 97 " keys_since_mark || fail "held Ctrl, a: key codes '$E2E_GOT'"
xdotool windowfocus --sync "$ROOT"
expect_keys "focus lost with Ctrl, a held" "100306 97 100400 "
xdotool keyup a keyup 37
e2e_focus "$WID" || fail "the window did not get the keyboard back"
mark; xdotool keydown 37 key q keyup 37
expect_keys "Ctrl+Q after the focus came back" "100306 113 -113 -100306 "
# The same when the program hides its window (at F8, until the file SHOW exists) while Ctrl
# and a are held; the probe reads its queue again once its window is back. F8 itself may be
# let go before the hide or still be held then.
rm -f "$SHOW"
mark; xdotool keydown 37 keydown a key F8
wait_for 20 grep -q '^hidden' "$LOG" || fail "F8 did not hide the window"
wait_for 20 sh -c '! xdotool search --onlyvisible --name "^input probe$"' ||
  fail "the window stayed on the screen"
xdotool keyup a keyup 37
touch "$SHOW"
wait_for 20 grep -q '^shown' "$LOG" || fail "the window was not shown again"
keys_without_f8_release() { keys_since_mark | sed 's/-16896 //'; }
e2e_await 20 "100306 97 16896 100400 " keys_without_f8_release ||
  fail "hidden with Ctrl, a held: key codes '$E2E_GOT', expected '100306 97 16896 100400 '"
e2e_await_window 20 '^input probe$' || fail "the window is not on the screen again"
e2e_focus "$WID" || fail "the window did not get the keyboard after it was shown"
mark; xdotool keydown 37 key q keyup 37
expect_keys "Ctrl+Q after the window came back" "100306 113 -113 -100306 "

# The wait for a key ends at a press made after it began.
mark; xdotool key F6
wait_for 20 grep -q '^waiting' "$LOG" || fail "the wait did not begin"
sleep 0.4  # time for a wait that wrongly ends at F6's release to end
grep -q '^waited' "$LOG" && fail "the wait ended without a key"
xdotool key x
wait_for 20 grep -q '^waited' "$LOG" || fail "a key did not end the wait"

# Full screen: the 800x600 image stretched over the 1024x768 screen; a click at the screen's
# centre is at the image's centre.
check_full_screen() {
  e2e_shot fullscreen
  [ "$(e2e_pixel fullscreen 10 10)" = "$RED" ] || fail "full screen: no red at 10,10"
  [ "$(e2e_pixel fullscreen 1020 760)" = "$GREEN" ] ||
    fail "full screen: no green at the bottom-right corner"
}
mark; xdotool key F2
eventually 30 check_full_screen
xdotool mousemove 512 384 click 1
wait_for 20 logged_since_mark '^mouse 400 300 -1$' || fail "full screen: click not at 400,300"
xdotool mousemove 1023 767
wait_for 20 logged_since_mark '^mouse 799 599 0$' || fail "full screen: corner not 799,599"

# Window mode: the window back at 800x600, centred, before a click in it.
check_window_mode() {
  e2e_geometry "$WID"
  [ "${WW}x$WH" = "800x600" ] || fail "window mode: geometry ${WW}x$WH"
  e2e_shot window-mode
  [ "$(e2e_pixel window-mode $((LEFT + 10)) $((TOP + 10)))" = "$RED" ] ||
    fail "window mode: red box not at the centred window's top-left"
}
mark; xdotool key F3
eventually 30 check_window_mode
xdotool mousemove $((LEFT + 20)) $((TOP + 30)) click 1
wait_for 20 logged_since_mark '^mouse 20 30 -1$' || fail "window mode: click not at 20,30"

# The error dialog: Enter goes on; N ends the program with status 0.
mark; xdotool key F5
wait_for 30 dialog_shown || fail "F5 showed no dialog"
grep -q '^continued' "$LOG" && fail "the program went on before the dialog was answered"
xdotool key Return
e2e_await 20 1 grep -c '^continued' "$LOG" || fail "Enter did not answer the dialog"
wait_for 30 dialog_gone || fail "the dialog stayed on the screen after Enter"
# The Yes button, clicked (the dialog is centred in the centred window).
xdotool key F5
wait_for 30 dialog_shown || fail "F5 showed no dialog the second time"
xdotool mousemove 461 430 click 1
e2e_await 20 2 grep -c '^continued' "$LOG" || fail "a click on Yes did not answer the dialog"
wait_for 30 dialog_gone || fail "the dialog stayed on the screen after Yes"
xdotool key F5
wait_for 30 dialog_shown || fail "F5 showed no dialog the third time"
xdotool key n
if e2e_ended "$PROBE_PID" 30; then
  [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS after No"
else
  fail "the program did not end after No"
  e2e_stop "$PROBE_PID"
  e2e_untrack "$PROBE_PID"
fi

# Closing the window (as a window manager's close button does) ends the program cleanly, even
# while its thread waits for a key or for the error dialog's answer.
for blocker in F6 F5; do
  start_probe
  xdotool key "$blocker"
  if [ "$blocker" = F6 ]; then
    wait_for 20 grep -q '^waiting' "$LOG" || fail "the wait did not begin before closing"
  else
    wait_for 30 dialog_shown || fail "no dialog before closing"
  fi
  "$E2E_BUILD/tests/e2e/close_window" "$WID"
  if e2e_ended "$PROBE_PID" 30; then
    [ "$E2E_STATUS" -eq 0 ] || fail "exit status $E2E_STATUS after closing the window ($blocker)"
    grep -q '^status 0' "$LOG" || fail "RunWithWindow did not return after closing ($blocker)"
  else
    fail "closing the window did not end the program (blocked in $blocker)"
    e2e_stop "$PROBE_PID"
    e2e_untrack "$PROBE_PID"
  fi
done

# The error dialog answers only a key pressed or a click made once it is on the screen. F5
# raises it, and Return, or a click on Yes, follows from 0 to 40 ms later (while the dialog is
# raised and drawn) or 150 ms later; key_race says whether the dialog showed when the key or the
# button went down. One pressed before it showed must not answer it, so a Y pressed once it shows
# is the dialog's, not the probe's.
YES_CLICK=click@461,430
race_dialog() {
  local ms=$1 second=$2 state answers
  local what="$second $ms ms after F5"
  answers=$(grep -c '^continued' "$LOG")
  answered() { [ "$(grep -c '^continued' "$LOG")" -gt "$answers" ]; }
  answered_or_shown() { answered || dialog_shown; }
  mark
  state=$("$E2E_BUILD/tests/e2e/key_race" 512 384 F0F0F0 F5 "$second" "$ms") ||
    die "key_race could not type"
  if [ "$state" = shown ]; then
    wait_for 20 answered || fail "$what, the dialog long shown: no answer"
  else
    wait_for 30 answered_or_shown || fail "$what: no dialog, no answer"
    if answered; then
      [ "$state" = not-shown ] && fail "$what answered the dialog before it showed"
    else
      xdotool key y
      wait_for 20 answered || fail "$what: Y did not answer the dialog"
      wait_for 20 logged_since_mark '^key -121$' || fail "$what: no Y release"
      logged_since_mark '^key 121$' && fail "$what: the dialog was gone at Y"
    fi
  fi
  wait_for 30 dialog_gone || fail "$what: the dialog stayed on the screen"
}
start_probe
for ms in $(seq 0 2 40) 150; do race_dialog "$ms" Return; done
for ms in $(seq 0 4 40) 150; do race_dialog "$ms" "$YES_CLICK"; done
e2e_stop "$PROBE_PID"
e2e_untrack "$PROBE_PID"

e2e_finish "platform input"
