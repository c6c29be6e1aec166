#!/usr/bin/env bash
# The real program's window destroyed by another X client (XDestroyWindow, as `xdotool
# windowclose` does) at the welcome picture, on the main screen, and in the pole display in a
# window and full screen, while it is hidden for the path tool, and as it is being made: the
# program ends, with status 1 and one line saying its window was destroyed, instead of running
# on with no window, hanging, or ending with the X library's own message.
# Count: DESTROY_RUNS (rounds of the first four).
#   window_destroyed.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
# shellcheck source=lib/e2e_lib.sh
source "$(dirname "$0")/lib/e2e_lib.sh"
e2e_begin destroyed "$1"
DESTROY_RUNS=${DESTROY_RUNS:-2}
e2e_make_demo "$2"
echo "$E2E_DEMO/pos/" >newtallow.ini
python3 pos-standin.py set --file "$E2E_DEMO/pos/POLE.DAT" --text1 "TEA" --text2 "2.50" \
  --kind 1 --scale 1 --net 250 --tax 20 --total 270 --show 1 >/dev/null ||
  die "pos-standin.py could not write POLE.DAT"

window=
program_pid=
window_size_is() { e2e_size_is "$window" "$1" "$2"; }
picture_waits() { e2e_picture_waits "$window" "$@"; }
key() { e2e_key "$window" "$@"; }
hidden() { ! tallowin_window; }

# Starts the program and waits for the welcome picture.
start_at_welcome() {
  : >program.out
  e2e_start_program
  program_pid=$E2E_PID
  window=$E2E_WINDOW
  wait_for 30 picture_waits 820 520 splash_WELCOME480.PNG || die "$1: no welcome"
}

start_past_disclaimer() {
  start_at_welcome "$1"
  key Return
  wait_for 30 picture_waits 800 480 splash_DISCLAIM480.PNG || die "$1: no disclaimer"
  key Return
}

start_at_main_screen() {
  start_past_disclaimer "$1"
  wait_for 30 window_size_is 800 516 || die "$1: no main screen"
}

# The display's clock drawn in white, in a window (scale 1) or stretched over the X screen.
clock_drawn() {
  local name=$1 scale=$2
  e2e_shot "$name"
  at_least "$(e2e_wshare "$name" $((499 * scale / 100)) $((360 * scale / 100)) \
    $((280 * scale / 100)) $((40 * scale / 100)) 'srgb(255,255,255)' 12%)" 0.05
}

# destroy_ends WHAT: destroys the window from another client; the program must end with status
# 1 and nothing but the one line.
destroy_ends() {
  xdotool windowclose "$window" || die "$1: xdotool could not destroy the window"
  destroy_ended "$1"
}
destroy_ended() {
  if e2e_ended "$program_pid" 30; then
    [ "$E2E_STATUS" = 1 ] || fail "$1: exit status $E2E_STATUS, not 1"
  else
    fail "$1: the program still runs 30 s after its window was destroyed"
    e2e_stop "$program_pid"
    e2e_untrack "$program_pid"
  fi
  [ "$(cat program.out)" = "tallowin: its window was destroyed" ] ||
    fail "$1: not ended by the one line: $(tr '\n' '|' <program.out)"
}

for run in $(seq "$DESTROY_RUNS"); do
  start_at_welcome "welcome $run"
  destroy_ends "welcome $run"

  start_at_main_screen "main screen $run"
  destroy_ends "main screen $run"

  start_at_main_screen "display $run"
  key alt+f
  key w
  wait_for 30 window_size_is 800 600 || die "display $run: window ${WW}x$WH, not 800x600"
  wait_for 30 clock_drawn "$run-display" 100 || fail "display $run: no clock"
  destroy_ends "display $run"

  start_at_main_screen "full screen $run"
  key alt+f
  key s
  wait_for 30 window_size_is 1024 768 || die "full screen $run: window ${WW}x$WH, not 1024x768"
  wait_for 30 clock_drawn "$run-full-screen" 128 || fail "full screen $run: no clock"
  destroy_ends "full screen $run"
done

# Hidden while the path tool runs, the program thread waiting for the tool.
e2e_waiting_path_tool
mkdir -p elsewhere
printf '%s\r\n' "$E2E_DEMO/elsewhere/" >newtallow.ini
path_shown() {
  e2e_shot notice
  at_least "$(e2e_wshare notice 392 128 304 16 'srgb(255,165,0)')" 0.1
}
start_past_disclaimer "path tool"
wait_for 30 window_size_is 805 423 || die "path tool: window ${WW}x$WH, not the notice's 805x423"
wait_for 30 path_shown || die "path tool: no path shown"
key y
wait_for 30 test -e tool.running || die "path tool: y did not start it"
wait_for 30 hidden || die "path tool: the window stayed on the screen"
destroy_ends "path tool"
touch tool.go

# As it is made: another client destroys the window a moment after the server tells of its
# creation, or of its mapping, while the program is still setting the window up. Whichever of
# its requests meets the window gone, the program ends the same way.
destroy_as_made() {
  local when=$1 us=$2 what="destroyed $2 us after it was $1"
  : >program.out
  : >destroyer.out
  "$E2E_BUILD/tests/e2e/destroy_new_window" "$when" "$us" >destroyer.out 2>&1 &
  local destroyer=$!
  e2e_track "$destroyer"
  wait_for 30 grep -q '^ready' destroyer.out || die "$what: the destroyer did not start"
  ./tallowin >>program.out 2>&1 &
  program_pid=$!
  e2e_track "$program_pid"
  wait_for 30 grep -q '^destroyed' destroyer.out || fail "$what: the window was not destroyed"
  destroy_ended "$what"
  e2e_stop "$destroyer"
  e2e_untrack "$destroyer"
}
for us in 0 300 500 1000 1500 2000 3000 5000 10000; do destroy_as_made created "$us"; done
for us in 0 1000 2000 5000; do destroy_as_made mapped "$us"; done

e2e_finish "window destroyed by another client"
