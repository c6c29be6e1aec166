#!/usr/bin/env bash
# Keys act only on the screen where they were pressed, in the real program under Xvfb: an Esc
# typed before the pole display began (at the disclaimer, on the main screen) does not end it;
# Ctrl+Q, Alt+T S and Alt+F S typed in the display do nothing on the main screen once Esc brings
# it back; Alt held while the window loses the keyboard is no Alt tap, and Alt let go while the
# path tool runs is no Alt held afterwards; Ctrl held around an open drop-down still makes Ctrl+Q
# once the drop-down is closed, by Esc or by a click elsewhere; the error dialog is answered only
# by a key pressed or a click made once it shows (an Esc typed or No clicked just before it does
# not end the program).
# Screenshots in BUILD/e2e-shots/.
#   screen_keys.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
# shellcheck source=lib/e2e_lib.sh
source "$(dirname "$0")/lib/e2e_lib.sh"
e2e_begin keys "$1"
e2e_make_demo "$2"
python3 pos-standin.py set --file "$E2E_DEMO/pos/POLE.DAT" --text1 "TEA" --text2 "2.50" \
  --kind 0 --scale 1 --net 250 --tax 20 --total 270 --show 1 >/dev/null ||
  die "pos-standin.py could not write POLE.DAT"
e2e_waiting_path_tool log

window=
window_size_is() { e2e_size_is "$window" "$1" "$2"; }
picture_waits() { e2e_picture_waits "$window" "$@"; }
hidden() { ! tallowin_window; }
key() { e2e_key "$window" "$@"; }
focus() { e2e_focus "$window" || fail "$1: the window did not get the keyboard"; }
ctrl_q() { xdotool keydown 37 key q keyup 37; }

# ended WHAT: the program ended with status 0 within 30 s.
ended() {
  if e2e_ended "$program_pid" 30; then
    [ "$E2E_STATUS" = 0 ] || fail "$1: exit status $E2E_STATUS, not 0"
    return 0
  fi
  fail "$1: the program did not end"
  e2e_shot not-ended
  return 1
}

# What the program does is read from its window's size, the files it and the path tool leave and
# its end, not from the pixels of the main screen: where a frame shows the picture is the
# presentation's concern (program_walkthrough.sh), not the keys'. The main screen is 800 x 516,
# the display 800 x 600 in window mode, 1024 x 768 full screen.
main_screen() {
  wait_for 30 window_size_is 800 516 || { fail "$1: no main screen (window ${WW}x$WH)"; return 1; }
}

# Starts the program and passes the welcome with Return: the disclaimer waits for its key.
start_to_disclaimer() {
  rm -f tools.log tool.running tool.go
  : >program.out
  e2e_start_program
  program_pid=$E2E_PID
  window=$E2E_WINDOW
  wait_for 30 picture_waits 820 520 splash_WELCOME480.PNG || die "$1: no welcome"
  key Return
  wait_for 30 picture_waits 800 480 splash_DISCLAIM480.PNG || die "$1: no disclaimer"
}

# Starts the program, passes the welcome with Return and the disclaimer with the given key, and
# waits for the main screen. The first page makes the window 800 x 516 after the reset that
# drops older keys, so keys sent from then on are the main screen's.
start_to_main_screen() {
  printf '%s\n' "$E2E_DEMO/pos/" >newtallow.ini
  start_to_disclaimer "$1"
  key "$2"
  main_screen "$1" || die "$1: no main screen"
  xdotool mousemove $((WX + 600)) $((WY + 400))
}

# The window's picture as a signature of its pixels in a new screenshot.
window_face() {
  e2e_shot "$1" &&
    convert "$(e2e_shot_file "$1")" -crop "${WW}x$WH+$WX+$WY" +repage -format '%#' info:
}
face_moved_from() { [ "$(window_face "$1")" != "$2" ]; }

# The display came and stays: with nothing else changing, its picture changes three times (the
# backdrop, then its clock turning), so every key pending when it began has been read by then,
# and the window still has the display's size.
display_stays() {
  local what=$1 face turn
  wait_for 30 window_size_is 800 600 || { fail "$what: no display (window ${WW}x$WH)"; return 1; }
  face=$(window_face "$what-0")
  for turn in 1 2 3; do
    wait_for 30 face_moved_from "$what-$turn" "$face" || {
      fail "$what: the display's picture stopped changing"
      return 1
    }
    face=$(window_face "$what-$turn")
  done
  window_size_is 800 600 || { fail "$what: the display went away (window ${WW}x$WH)"; return 1; }
}

# --- The display, entered with keys pending from before it began and left with keys typed in it ---
run_display() {
  start_to_main_screen display Escape
  # The Esc that dismissed the disclaimer is still among the typed keys.
  key alt+f
  key w
  display_stays 01-first-entry || return
  # Typed in the display, for the display alone: Exit, the path tool, Full Screen.
  key ctrl+q
  key alt+t
  key s
  key alt+f
  key s
  key Escape
  main_screen "back from the display" || return
  # Window Mode once more: it is chosen after every key queued before it was handled, so the
  # program still runs, ran no tool and did not go full screen. An Esc alone and an Esc that
  # closed File stand among the typed keys.
  key Escape
  key alt+f
  key Escape
  key alt+f
  key w
  display_stays 02-second-entry || return
  kill -0 "$program_pid" 2>/dev/null || { fail "the keys typed in the display ended it"; return; }
  [ -e tools.log ] && fail "the keys typed in the display ran the path tool"
  key Escape
  main_screen "back from the second display" || return
  # Ctrl held on the main screen, File opened by a tap, a letter typed in the drop-down, Esc:
  # Ctrl+Q still ends the program. The tap's press reaches the bar before the keys after it.
  focus "Ctrl around File"
  xdotool keydown 37
  e2e_wclick 20 10
  xdotool key z key Escape key q keyup 37
  ended "Ctrl held while File was opened, z typed, Esc, then Q"
}

# --- Alt and the loss of the keyboard: the root window takes the focus, the path tool hides ---
run_alt() {
  start_to_main_screen alt Return
  local root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  # Alt held while the focus goes elsewhere, and let go there: no tap, so Down does nothing.
  xdotool mousemove 0 0
  focus "Alt and the focus"
  xdotool keydown 64
  xdotool windowfocus --sync "$root"
  xdotool keyup 64
  focus "Alt and the focus"
  xdotool mousemove $((WX + 600)) $((WY + 400))
  xdotool key Down
  # Alt held, T, S: Tools > Set Network Path runs the path tool (with File opened by the Down
  # instead, S would choose Full Screen).
  xdotool keydown 64 key t key s
  if ! wait_for 30 test -e tool.running; then
    xdotool keyup 64
    e2e_geometry "$window"
    fail "after Alt was let go elsewhere: Alt+T, S did not run the path tool (window ${WW}x$WH)"
    return
  fi
  wait_for 30 hidden || fail "the window stayed on the screen while the path tool ran"
  xdotool keyup 64
  touch tool.go
  wait_for 30 tallowin_window || {
    fail "the window did not come back after the path tool"
    return
  }
  main_screen "after the path tool" || return
  # Alt was let go while the window was hidden: F is a plain key, and Ctrl+Q ends the program.
  focus "after the path tool"
  xdotool key f
  ctrl_q
  ended "Alt let go while the path tool ran, then F and Ctrl+Q"
}

# --- Ctrl held around a drop-down closed by a tap elsewhere ---
run_ctrl_click() {
  start_to_main_screen ctrl Return
  focus "Ctrl around File"
  xdotool keydown 37
  e2e_wclick 20 10
  xdotool key z
  e2e_wclick 600 400
  xdotool key q keyup 37
  ended "Ctrl held while File was opened, z typed, a tap elsewhere, then Q"
}

# --- The error dialog, raised while keys are still being typed ---
# The dialog stands in the middle of the window, over a dark part of every picture.
dialog_shown() { e2e_shows dialog "$MX" "$MY" "srgb(240,240,240)"; }
program_gone() { ! kill -0 "$program_pid" 2>/dev/null; }
dialog_or_end() { dialog_shown || program_gone; }
# The invalid-path notice waits for its key while its file stands.
notice_waits() { e2e_size_is "$window" 805 423 && [ -e splash_Invalid.png ]; }

# race WHAT FIRST SECOND MS W H: FIRST raises the dialog over a window of W x H (its top-left
# stays where it is), SECOND follows MS ms later: a key, or "no-click", a click where the
# dialog's No will be. SECOND pressed before the dialog showed must leave it waiting; then Y
# goes on. Pressed once it had shown (100 ms before), an Esc or No ends the program. Fails, or
# returns 1 when the program ended.
race() {
  local what=$1 second=$3 state
  e2e_geometry "$window"
  MX=$((WX + $5 / 2))
  MY=$((WY + $6 / 2))
  [ "$second" = no-click ] && second="click@$((MX + 50)),$((WY + ($6 - 136) / 2 + 114))"
  state=$("$E2E_BUILD/tests/e2e/key_race" "$MX" "$MY" F0F0F0 "$2" "$second" "$4") ||
    die "$what: key_race could not type"
  wait_for 30 dialog_or_end || { fail "$what: neither a dialog nor the end"; return 1; }
  if [ "$state" = shown ]; then
    ended "$what: $3 once the dialog showed" || return 1
    return 1
  fi
  if program_gone; then
    [ "$state" = not-shown ] && fail "$what: $3 $4 ms after $2, before the dialog showed, answered it"
    ended "$what" || true
    return 1
  fi
  key y
}

run_dialog() {
  local ms second
  # An empty newtallow.ini: the second of two Esc at the disclaimer, or a click at No's place,
  # comes before the "#62" dialog.
  for second in Escape no-click; do
    for ms in 5 10 15 20; do
      : >newtallow.ini
      start_to_disclaimer "dialog $second $ms"
      focus "dialog $second $ms"
      if race "empty settings, $second $ms ms after Esc" Escape "$second" "$ms" 800 480; then
        wait_for 30 notice_waits ||
          fail "empty settings, $second $ms ms after Esc: Y did not go on to the invalid-path notice"
      fi
      kill -0 "$program_pid" 2>/dev/null && { e2e_stop "$program_pid"; e2e_untrack "$program_pid"; }
    done
  done
  # The till's folder gone as the display starts: Esc or a click at No's place comes 30 to 55
  # ms after W, before the "#76" dialog shows; Y goes on into the display, which Esc then leaves.
  start_to_main_screen "dialog in the display" Return
  for second in Escape no-click; do
    for ms in 30 40 55; do
      mv "$E2E_DEMO/pos" "$E2E_DEMO/pos.away"
      key alt+f
      race "folder gone, $second $ms ms after W" w "$second" "$ms" 800 600
      local went_on=$?
      mv "$E2E_DEMO/pos.away" "$E2E_DEMO/pos"
      [ "$went_on" = 0 ] || return
      display_stays "dialog-$second-$ms" || return
      key Escape
      main_screen "back from the display after the dialog" || return
    done
  done
}

# A key held down while the window was hidden for the path tool, which leaves an empty
# newtallow.ini: the window's first events of the key are repeats, yet it went down before the
# "#62" dialog showed and must not answer it, whether Esc or Enter. Y then goes on to the main
# screen.
dialog_away() { ! dialog_shown; }
run_held() {
  local held
  for held in Escape Return; do
    start_to_main_screen "held $held" Return
    e2e_waiting_path_tool empty
    focus "held $held"
    xdotool keydown 64 key t key s keyup 64
    wait_for 30 test -e tool.running || { fail "held $held: Alt+T, S ran no path tool"; return; }
    wait_for 30 hidden || { fail "held $held: the window stayed on the screen"; return; }
    xdotool keydown "$held"
    touch tool.go
    wait_for 30 tallowin_window || { xdotool keyup "$held"; fail "held $held: no window"; return; }
    e2e_geometry "$window"
    MX=$((WX + WW / 2))
    MY=$((WY + WH / 2))
    wait_for 30 dialog_or_end || { xdotool keyup "$held"; fail "held $held: no dialog"; return; }
    # Held on through a second of repeats on the screen with the dialog.
    sleep 1
    xdotool keyup "$held"
    if program_gone; then
      fail "held $held: the key held since the path tool ran ended the program at the dialog"
    elif ! dialog_shown; then
      fail "held $held: the key held since the path tool ran answered the dialog"
    else
      key y
      wait_for 30 dialog_away || fail "held $held: Y did not answer the dialog"
      program_gone && fail "held $held: the program ended at Y"
    fi
    e2e_stop "$program_pid"
    e2e_untrack "$program_pid"
  done
}

# A run cut short by a failure leaves its program behind: the next run starts afresh.
for run in run_display run_alt run_ctrl_click run_dialog run_held; do
  "$run"
  if kill -0 "$program_pid" 2>/dev/null; then
    e2e_stop "$program_pid"
    e2e_untrack "$program_pid"
  fi
done
e2e_finish "keys on their own screen"
