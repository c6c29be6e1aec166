#!/usr/bin/env bash
# Figures of what the program costs at rest and how quickly it shows things, for the real
# program under a private Xvfb, beside a minimal freeglut program presenting the same way
# (bench/figures/glut_anchor.cpp). Prints, for each state, the whole process's CPU in percent
# of one core (several samples: their range and median), and the delays read on the X server:
# a POLE.DAT write to the changed pixel, and Alt+F to the File menu drawn.
#   bench/cpu_figures.sh [BUILD_DIR] [SAMPLES] [SECONDS] [SCREEN]
# (defaults: build 3 5 1024x768; SCREEN is the X screen's size, which full screen takes)
# Figures, not a test: other work on the machine moves them; compare within one run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=${1:-$source_dir/build}
samples=${2:-3}
seconds=${3:-5}
E2E_SCREEN=${4:-1024x768}
[[ $E2E_SCREEN =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "SCREEN is WIDTHxHEIGHT" >&2; exit 2; }
screen_width=${BASH_REMATCH[1]}
screen_height=${BASH_REMATCH[2]}
# shellcheck source=/dev/null
source "$source_dir/tests/e2e/lib/e2e_lib.sh"
e2e_begin figures "$build"
probe=$E2E_BUILD/bench/figures/x_probe
anchor=$E2E_BUILD/bench/figures/glut_anchor
if [ ! -x "$probe" ] || [ ! -x "$anchor" ]; then die "build x_probe and glut_anchor first"; fi

# cpu_of PID: SAMPLES samples of SECONDS each, as "low-high (median M)".
cpu_of() {
  local pid=$1 all=() _
  for _ in $(seq "$samples"); do all+=("$("$probe" cpu "$pid" "$seconds")"); done
  printf '%s\n' "${all[@]}" | sort -g | awk '{ v[NR] = $1 } END {
    printf "%5.1f-%-5.1f (median %5.1f)", v[1], v[NR], v[int((NR + 1) / 2)] }'
}
row() { printf '%-34s %-28s %s\n' "$1" "$2" "$3"; }

# --- the anchor, in the same X server ---
anchor_cpu() {
  "$anchor" "$@" >/dev/null 2>&1 &
  local pid=$!
  e2e_track "$pid"
  wait_for 30 e2e_window '^glut anchor$' || die "the anchor's window did not appear"
  sleep 1
  cpu_of "$pid"
  e2e_stop "$pid"
  e2e_untrack "$pid"
}
anchor_idle=$(anchor_cpu 0)
anchor_1hz=$(anchor_cpu 1)
anchor_10hz=$(anchor_cpu 10)
anchor_full=$(anchor_cpu 1 full)

# --- the program, in a demo folder with the path already set ---
e2e_make_demo "$source_dir"
echo "$E2E_DEMO/pos/" >newtallow.ini
python3 pos-standin.py set --file pos/POLE.DAT --text1 "COFFEE BEANS 1KG" --text2 "12.99" \
  --kind 0 --scale 1 --net 1299 --tax 104 --total 1403 --show 1 >/dev/null ||
  die "pos-standin.py could not write POLE.DAT"
e2e_start_program
pid=$E2E_PID
window=$E2E_WINDOW
key() { e2e_key "$window" "$@"; }
# Alt+F, until the File drop-down stands on the screen.
file_menu_shown() {
  e2e_geometry "$window"
  e2e_shot file-menu && [ "$(e2e_wpixel file-menu 40 50)" = "srgb(212,208,200)" ]
}
open_file_menu() {
  local _
  for _ in 1 2 3; do
    key alt+f
    wait_for 5 file_menu_shown && return 0
    key Escape
  done
  die "Alt+F did not open the File menu"
}
size_is() { e2e_size_is "$window" "$1" "$2"; }
picture_waits() { e2e_picture_waits "$window" "$@"; }
wait_for 30 picture_waits 820 520 splash_WELCOME480.PNG || die "no welcome picture"
key Return
wait_for 30 picture_waits 800 480 splash_DISCLAIM480.PNG || die "no disclaimer"
key Return
wait_for 30 size_is 800 516 || die "no main screen"
xdotool mousemove 1000 700
sleep 1
main_idle=$(cpu_of "$pid")

open_file_menu
key w
wait_for 30 size_is 800 600 || die "no display in window mode"
sleep 1
display_idle=$(cpu_of "$pid")
e2e_geometry "$window"
"$probe" writer pos/POLE.DAT 100 $((samples * seconds + 3)) &
writer=$!
e2e_track "$writer"
sleep 1
display_sales=$(cpu_of "$pid")
wait "$writer"
e2e_untrack "$writer"
pole_delay=$("$probe" pole pos/POLE.DAT $((WX + 200)) $((WY + 85)) 40)

key Escape
wait_for 30 size_is 800 516 || die "no main screen after Esc"
open_file_menu
key s
wait_for 30 size_is "$screen_width" "$screen_height" || die "no full screen display"
sleep 1
display_full=$(cpu_of "$pid")
key Escape
wait_for 30 size_is 800 516 || die "no main screen after Esc from full screen"
sleep 1
# Last: the probe's own key events may leave the bar's Alt state otherwise than a hand does.
e2e_geometry "$window"
menu_delay=$("$probe" menu $((WX + 40)) $((WY + 50)) 30)
e2e_stop "$pid"
e2e_untrack "$pid"

echo "CPU in percent of one core, whole process, ${samples} x ${seconds} s each, screen $E2E_SCREEN"
row "state" "tallowin" "glut anchor"
row "main screen, idle" "$main_idle" "$anchor_idle (no change)"
row "display, no sales" "$display_idle" "$anchor_1hz (1 change/s)"
row "display, a sale every 100 ms" "$display_sales" "$anchor_10hz (10 changes/s)"
row "display full screen, no sales" "$display_full" "$anchor_full (1 change/s)"
echo "Delays read on the X server, in ms (a frame is 16.7 ms)"
row "POLE.DAT write to changed pixel" "$pole_delay" ""
row "Alt+F to the File menu drawn" "$menu_delay" ""
e2e_finish "figures"
