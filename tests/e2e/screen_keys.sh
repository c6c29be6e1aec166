#!/usr/bin/env bash
# Keys act only on the screen where they were pressed, in the real program under Xvfb: an Esc
# typed before the pole display began (at the disclaimer, on the main screen) does not end it;
# Ctrl+Q, Alt+T S and Alt+F S typed in the display do nothing on the main screen once Esc brings
# it back; Alt held while the window loses the keyboard is no Alt tap, and Alt let go while the
# path tool runs is no Alt held afterwards; Ctrl held around an open drop-down still makes Ctrl+Q
# once the drop-down is closed, by Esc or by a click elsewhere. Screenshots in BUILD/e2e-shots/.
#   screen_keys.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
# shellcheck source=lib/e2e_lib.sh
source "$(dirname "$0")/lib/e2e_lib.sh"
e2e_begin keys "$1"
e2e_make_demo "$2"
python3 pos-standin.py set --file "$E2E_DEMO/pos/POLE.DAT" --text1 "TEA" --text2 "2.50" \
  --kind 0 --scale 1 --net 250 --tax 20 --total 270 --show 1 >/dev/null ||
  die "pos-standin.py could not write POLE.DAT"
# A path tool that runs until the test lets it end (tool.go), so that keys can be let go while
# the window is hidden.
cat >sharedir.exe <<'EOF'
#!/bin/sh
echo "sharedir.exe ran" >>tools.log
printf '%s\n' "$PWD/pos/" >newtallow.ini
: >tool.running
n=0; while [ ! -e tool.go ] && [ $((n += 1)) -le 1200 ]; do sleep 0.05; done  # 60 s at most
rm -f tool.running tool.go
EOF
chmod +x sharedir.exe

window=
BAR="srgb(212,208,200)"
window_size_is() { e2e_size_is "$window" "$1" "$2"; }
picture_waits() { e2e_picture_waits "$window" "$@"; }
hidden() { ! tallowin_window; }
# The main screen's picture is looked for where the window shows it: its top row, found by the
# bar, is PY (the window's top when the frame fits the window). A frame drawn for the window's
# earlier size shows it lower; that is the presentation's concern (program_walkthrough.sh), and
# here it is only noted. Clicks go by the window's own place (WY): the program maps them so.
PY=0
bar_shown() {
  local top
  e2e_shot "$1" || return 1
  top=$(convert "$(e2e_shot_file "$1")" -crop "1x$WH+$((WX + 600))+$WY" +repage txt:- |
    awk -v bar="$BAR" -F'[,:]' 'index($0, bar) { print $2; exit }')
  [ -n "$top" ] || return 1
  [ "$top" = 0 ] ||
    echo "note: $1: the picture shows $top pixels below the window's top" >>"$E2E_WORK/notes"
  PY=$((WY + top))
}
pshare() { e2e_share "$1" $((WX + $2)) $((PY + $3)) "${@:4}"; }
file_menu_open() { e2e_shot "$1" && at_least "$(pshare "$1" 4 30 100 60 "$BAR")" 0.5; }
file_menu_closed() { e2e_shot "$1" && ! at_least "$(pshare "$1" 4 30 100 60 "$BAR")" 0.5; }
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

# Starts the program, passes the welcome with Return and the disclaimer with the given key, and
# waits for the main screen with its bar.
start_to_main_screen() {
  printf '%s\n' "$E2E_DEMO/pos/" >newtallow.ini
  rm -f tools.log tool.running tool.go
  : >program.out
  e2e_start_program
  program_pid=$E2E_PID
  window=$E2E_WINDOW
  wait_for 30 picture_waits 820 520 splash_WELCOME480.PNG || die "$1: no welcome"
  key Return
  wait_for 30 picture_waits 800 480 splash_DISCLAIM480.PNG || die "$1: no disclaimer"
  key "$2"
  wait_for 30 window_size_is 800 516 || die "$1: no main screen (window ${WW}x$WH)"
  wait_for 30 bar_shown "$1-main" || die "$1: no bar on the main screen"
  xdotool mousemove $((WX + 600)) $((WY + 400))
}

# The clock on the display, and its time as a signature of its pixels in a screenshot.
clock_drawn() {
  e2e_shot "$1" && at_least "$(e2e_wshare "$1" 499 360 280 40 'srgb(255,255,255)')" 0.05
}
clock_face() {
  convert "$(e2e_shot_file "$1")" -crop "280x40+$((WX + 499))+$((WY + 360))" +repage \
    -format '%#' info:
}
clock_moved_from() { e2e_shot "$1" && [ "$(clock_face "$1")" != "$2" ]; }

# The display came and stays: its clock turns twice (every key pending when it began has been
# read by then) and the window still has the display's size and hint.
display_stays() {
  local what=$1 face
  wait_for 30 window_size_is 800 600 || { fail "$what: no display (window ${WW}x$WH)"; return 1; }
  wait_for 30 clock_drawn "$what-1" || { fail "$what: the display's clock never showed"; return 1; }
  face=$(clock_face "$what-1")
  wait_for 30 clock_moved_from "$what-2" "$face" || { fail "$what: the clock stopped"; return 1; }
  face=$(clock_face "$what-2")
  wait_for 30 clock_moved_from "$what-3" "$face" || { fail "$what: the clock stopped"; return 1; }
  if ! window_size_is 800 600 ||
    ! at_least "$(e2e_wshare "$what-3" 296 0 256 16 'srgb(223,223,10)')" 0.05; then
    fail "$what: the display went away (window ${WW}x$WH)"
    return 1
  fi
}

back_on_main_screen() {
  wait_for 30 window_size_is 800 516 || { fail "$1: no main screen (window ${WW}x$WH)"; return 1; }
  wait_for 30 bar_shown "$1" || { fail "$1: no bar"; return 1; }
}

# --- The display, entered with keys pending from before it began and left with keys typed in it ---
run_display() {
  start_to_main_screen display Escape
  # The Esc that dismissed the disclaimer is still among the typed keys.
  key alt+f
  key w
  display_stays 01-first-entry || return
  # Typed in the display, for the display alone.
  key ctrl+q
  key alt+t
  key s
  key alt+f
  key s
  key Escape
  back_on_main_screen 02-back || return
  # Alt+F opens File once every key queued before it was handled: the program still runs, ran
  # no tool and stays on the main screen.
  key alt+f
  wait_for 30 file_menu_open 03-file-after-display || {
    fail "back from the display: Alt+F did not open File (window ${WW}x$WH)"
    return
  }
  if ! kill -0 "$program_pid" 2>/dev/null; then
    fail "the keys typed in the display ended the program"
    return
  fi
  [ -e tools.log ] && fail "the keys typed in the display ran the path tool"
  # Esc closes File; another Esc on the main screen; then Window Mode.
  key Escape
  key Escape
  key alt+f
  key w
  display_stays 04-second-entry || return
  key Escape
  back_on_main_screen 05-back || return
  # Ctrl held on the main screen, File opened, a letter typed in it, Esc: Ctrl+Q still ends.
  focus "ctrl around File"
  xdotool keydown 37
  e2e_wclick 20 10 30 file_menu_open 06-file-by-click || fail "a click on File did not open it"
  xdotool key z key Escape
  wait_for 30 file_menu_closed 07-file-closed-by-esc || fail "Esc did not close File"
  xdotool key q keyup 37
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
    e2e_shot 08-no-path-tool
    fail "after Alt was let go elsewhere: Alt+T, S did not run the path tool"
    return
  fi
  wait_for 30 hidden || fail "the window stayed on the screen while the path tool ran"
  xdotool keyup 64
  touch tool.go
  wait_for 30 tallowin_window || {
    fail "the window did not come back after the path tool"
    return
  }
  back_on_main_screen 09-after-path-tool || return
  # Alt was let go while the window was hidden: F is a plain key, and Ctrl+Q ends the program.
  focus "after the path tool"
  xdotool key f
  ctrl_q
  ended "Alt let go while the path tool ran, then F and Ctrl+Q"
}

# --- Ctrl held around a drop-down closed by a click elsewhere ---
run_ctrl_click() {
  start_to_main_screen ctrl Return
  focus "ctrl around File"
  xdotool keydown 37
  e2e_wclick 20 10 30 file_menu_open 10-file-by-click || fail "a click on File did not open it"
  xdotool key z
  e2e_wclick 600 400 30 file_menu_closed 11-file-closed-by-click ||
    fail "a click elsewhere did not close File"
  xdotool key q keyup 37
  ended "Ctrl held while File was opened, z typed, a click elsewhere, then Q"
}

# A run cut short by a failure leaves its program behind: the next run starts afresh.
for run in run_display run_alt run_ctrl_click; do
  "$run"
  if kill -0 "$program_pid" 2>/dev/null; then
    e2e_stop "$program_pid"
    e2e_untrack "$program_pid"
  fi
done
[ -s "$E2E_WORK/notes" ] && sort -u "$E2E_WORK/notes"
e2e_finish "keys on their own screen"
