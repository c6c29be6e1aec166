#!/usr/bin/env bash
# How the real program (and the input probe) end under Xvfb: a letter held while the path tool
# hides the window does not stay in the shortcut sum, so Ctrl+Q still ends the program; many
# exits in a row by Ctrl+Q, File > Exit and the probe's F12 all end with status 0 and no
# freeglut error; losing the X server ends the program with one line and status 1, never a
# crash. Counts: EXIT_RUNS (real program), PROBE_EXIT_RUNS, X_LOSS_RUNS.
#   program_exits.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
# shellcheck source=lib/e2e_lib.sh
source "$(dirname "$0")/lib/e2e_lib.sh"
e2e_begin exits "$1"
EXIT_RUNS=${EXIT_RUNS:-10}
PROBE_EXIT_RUNS=${PROBE_EXIT_RUNS:-20}
X_LOSS_RUNS=${X_LOSS_RUNS:-3}
e2e_make_demo "$2"
mv sharedir.exe sharedir.exe.quick
e2e_waiting_path_tool

window=
window_size_is() { e2e_size_is "$window" "$1" "$2"; }
picture_waits() { e2e_picture_waits "$window" "$@"; }
hidden() { ! tallowin_window; }
BAR="srgb(212,208,200)"
bar_shown() { e2e_shot "$1" && [ "$(e2e_wpixel "$1" 600 10)" = "$BAR" ]; }
ctrl_q() { xdotool keydown 37 key q keyup 37; }

# Starts the program and passes the welcome and the disclaimer with Return.
start_past_disclaimer() {
  : >program.out
  e2e_start_program
  program_pid=$E2E_PID
  window=$E2E_WINDOW
  wait_for 30 picture_waits 820 520 splash_WELCOME480.PNG || die "$1: no welcome"
  e2e_focus "$window" || die "$1: the window did not get the keyboard"
  xdotool key Return
  wait_for 30 picture_waits 800 480 splash_DISCLAIM480.PNG || die "$1: no disclaimer"
  xdotool key Return
}

# ended WHAT STATUS: the program ended with that status within 30 s.
ended() {
  if e2e_ended "$program_pid" 30; then
    [ "$E2E_STATUS" = "$2" ] || fail "$1: exit status $E2E_STATUS, not $2"
  else
    fail "$1: the program did not end"
    e2e_stop "$program_pid"
    e2e_untrack "$program_pid"
  fi
}

# --- The invalid-path notice answered with y, released while the path tool runs ---
mkdir -p elsewhere
printf '%s\r\n' "$E2E_DEMO/elsewhere/" >newtallow.ini
start_past_disclaimer notice
wait_for 30 window_size_is 805 423 || die "notice: window ${WW}x$WH, not 805x423"
# The path is printed just before the wait for a key begins.
path_shown() {
  e2e_shot 01-notice
  at_least "$(e2e_wshare 01-notice 392 128 304 16 'srgb(255,165,0)')" 0.1
}
wait_for 30 path_shown || fail "notice: no path shown"
xdotool keydown y
wait_for 30 test -e tool.running || fail "notice: y did not start the path tool"
wait_for 30 hidden || fail "notice: the window stayed on the screen while the path tool ran"
xdotool keyup y
touch tool.go
wait_for 30 tallowin_window || fail "the window is not shown again after the path tool"
wait_for 30 window_size_is 800 516 || fail "main screen: window ${WW}x$WH, not 800x516"
wait_for 30 bar_shown 02-main-screen || fail "main screen: no bar"
e2e_focus "$window" || fail "main screen: the window did not get the keyboard"
ctrl_q
ended "Ctrl+Q after y was released with the window hidden" 0
mv sharedir.exe.quick sharedir.exe
rm -f newtallow.ini

# --- Many exits in a row, each right as the main screen is built ---
: >tillhost.exe
for run in $(seq "$EXIT_RUNS"); do
  start_past_disclaimer "exit $run"
  wait_for 30 window_size_is 800 516 || die "exit $run: window ${WW}x$WH, not 800x516"
  if [ $((run % 2)) -eq 0 ]; then
    how="Ctrl+Q"
    ctrl_q
  else
    how="File > Exit"
    xdotool keydown 64 key f keyup 64 key x
  fi
  ended "exit $run by $how" 0
  grep -q freeglut program.out && fail "exit $run by $how: $(grep freeglut program.out)"
done

# The probe ends with a frame always due (F7 keeps changing its screen).
PROBE="$E2E_BUILD/tests/e2e/input_probe"
LOG="$E2E_WORK/probe.log"
e2e_show_on_failure "$E2E_WORK/probe.out"
for run in $(seq "$PROBE_EXIT_RUNS"); do
  : >"$LOG"
  e2e_start_probe '^input probe$' "$LOG" "$E2E_WORK/probe.out" "$E2E_WORK/probe.out" \
    "$PROBE" "$LOG" "$E2E_WORK/show"
  program_pid=$E2E_PID
  xdotool key F7
  wait_for 20 grep -q '^animating' "$LOG" || fail "probe exit $run: F7 not seen"
  xdotool key F12
  ended "probe exit $run" 0
  grep -q freeglut "$E2E_WORK/probe.out" &&
    fail "probe exit $run: $(grep freeglut "$E2E_WORK/probe.out")"
done

# --- The X server lost while the display draws its clock ---
python3 pos-standin.py set --file "$E2E_DEMO/pos/POLE.DAT" --text1 "TEA" --text2 "2.50" \
  --kind 1 --scale 1 --net 250 --tax 20 --total 270 --show 1 >/dev/null ||
  die "pos-standin.py could not write POLE.DAT"
clock_drawn() {
  e2e_shot "04-display"
  at_least "$(e2e_wshare 04-display 499 360 280 40 'srgb(255,255,255)')" 0.05
}
for run in $(seq "$X_LOSS_RUNS"); do
  start_past_disclaimer "X loss $run"
  wait_for 30 window_size_is 800 516 || die "X loss $run: no main screen"
  xdotool keydown 64 key f keyup 64 key w
  wait_for 30 window_size_is 800 600 || die "X loss $run: no display"
  wait_for 30 clock_drawn || fail "X loss $run: no clock on the display"
  kill -KILL "$E2E_XVFB_PID"
  wait "$E2E_XVFB_PID" 2>/dev/null
  ended "X loss $run" 1
  if [ "$(grep -c 'lost the connection' program.out)" != 1 ] ||
    ! tail -1 program.out | grep -q '^tallowin: lost the connection to the X server :[0-9]*$'; then
    fail "X loss $run: not ended by the one line: $(tr '\n' '|' <program.out)"
  fi
  rm -f "$E2E_WORK/display"
  e2e_start_xvfb
done

e2e_finish "program exits"
