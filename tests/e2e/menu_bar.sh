#!/bin/bash
# The menu bar on the real window: a probe program shows the system's bar with Full Screen
# disabled and logs every chosen item; xdotool works it with the Alt key and the arrows, Alt+F,
# taps on titles and items (the move and the press in one command, as a touch screen sends them),
# Shift+S and Ctrl+Q, and screenshots show an open drop-down and the screen after it closed.
# Args: build folder, source folder.
set -u
# shellcheck source=lib/e2e_lib.sh
source "$(dirname "$0")/lib/e2e_lib.sh"
e2e_begin menu "${1:?build folder}"
PROBE="$E2E_BUILD/tests/e2e/menu_probe"
LOG="$E2E_WORK/chosen.txt"
OUT="$E2E_WORK/probe.out"
e2e_show_on_failure "$OUT" "$E2E_WORK/probe.err"

e2e_start_probe '^menu probe$' "$OUT" "$OUT" "$E2E_WORK/probe.err" "$PROBE" "$LOG"
PROBE_PID=$E2E_PID
WID=$E2E_WINDOW
e2e_geometry "$WID"  # WX, WY: the window's place on the screen

# Geometry of the bar as the probe built it.
H=$(awk '$1 == "height" { print $2 }' "$OUT")
title_x() { awk -v m="$1" '$1 == "title" && $2 == m { print $3 + int($4 / 2) }' "$OUT"; }
title_left() { awk -v m="$1" '$1 == "title" && $2 == m { print $3 }' "$OUT"; }
panel_width() { awk -v m="$1" '$1 == "panel" && $2 == m { print $3 }' "$OUT"; }
item_y() { awk -v m="$1" -v i="$2" -v h="$H" '$1 == "item" && $2 == m && $3 == i { print h + $4 + int(h / 2) }' "$OUT"; }

chosen() { tr '\n' ' ' <"$LOG"; }
expect_chosen() {
  local what=$1 expected=$2
  e2e_await 30 "$expected" chosen || fail "$what: chosen '$E2E_GOT', expected '$expected'"
}
# A pixel of a screenshot at a position of the window, as srgb(r,g,b).
expect_pixel() {
  local what=$1 shot=$2 x=$3 y=$4 expected=$5 got
  got=$(e2e_wpixel "$shot" "$x" "$y")
  [ "$got" = "$expected" ] || fail "$what: pixel ($x,$y) is $got, expected $expected"
}
# shows NAME X Y COLOUR...: e2e_shows at positions of the window. The bar acts on a press and
# then waits for the release, so a click holds the button until the screen shows the press.
shows() {
  local name=$1 args=()
  shift
  while [ $# -ge 3 ]; do
    args+=($((WX + $1)) $((WY + $2)) "$3")
    shift 3
  done
  e2e_shows "$name" "${args[@]}"
}

BACKGROUND="srgb(0,96,160)"
HIGHLIGHT="srgb(10,36,106)"
ITEM_BACK="srgb(212,208,200)"
X1=$(title_left 1)
RIGHT1=$((X1 + $(panel_width 1) - 5))
X4=$(title_left 4)
RIGHT4=$((X4 + $(panel_width 4) - 5))
e2e_wmove 400 500

# Alt tap, Right to Tools, Down opens it, Down highlights Desktop Shortcut, Enter chooses it.
# The bar takes keys from a queue, in order, so they need no pauses between them.
xdotool key 64 Right Down Down Return
expect_chosen "Alt and arrows" "201 "

# Alt+F opens File; Down skips the disabled Full Screen; Enter chooses Window Mode.
xdotool keydown 64 key f keyup 64 key Down
check_keyboard_open() {
  e2e_shot keyboard_open
  expect_pixel "File open, Window Mode highlighted" keyboard_open "$RIGHT1" "$(item_y 1 2)" \
    "$HIGHLIGHT"
  expect_pixel "File open, Exit normal" keyboard_open "$RIGHT1" "$(item_y 1 3)" "$ITEM_BACK"
}
eventually 30 check_keyboard_open
xdotool key Return
expect_chosen "Alt+F, Down, Enter" "201 102 "
check_keyboard_closed() {
  e2e_shot keyboard_closed
  expect_pixel "File closed" keyboard_closed "$RIGHT1" "$(item_y 1 2)" "$BACKGROUND"
}
eventually 30 check_keyboard_closed

# A tap on Help opens it, the press held until the drop-down shows; the pointer rests on About,
# and a tap there chooses it (the press closes the drop-down).
e2e_wclick "$(title_x 4)" $((H / 2)) 30 \
  shows help_opening "$RIGHT4" "$(item_y 4 1)" "$ITEM_BACK" || fail "tap on Help: no drop-down"
e2e_wmove $((X4 + 10)) "$(item_y 4 1)"
check_mouse_open() {
  e2e_shot mouse_open
  expect_pixel "Help open, About under the pointer" mouse_open "$RIGHT4" "$(item_y 4 1)" \
    "$HIGHLIGHT"
}
eventually 30 check_mouse_open
e2e_wclick $((X4 + 10)) "$(item_y 4 1)" 30 \
  shows help_closing "$RIGHT4" "$(item_y 4 1)" "$BACKGROUND" || fail "tap on About: still open"
expect_chosen "tap on Help, tap on About" "201 102 401 "

# Taps as a touch screen makes them: the move, the press and the release in one command, each
# onto a title or item the pointer was not on. Tools opens; Set Network Path is chosen at once.
X2=$(title_left 2)
RIGHT2=$((X2 + $(panel_width 2) - 5))
xdotool mousemove $((WX + $(title_x 2))) $((WY + H / 2)) mousedown 1 mouseup 1
check_tools_tapped() {
  e2e_shot tools_tapped
  expect_pixel "Tools opened by a tap" tools_tapped "$RIGHT2" "$(item_y 2 2)" "$ITEM_BACK"
}
eventually 30 check_tools_tapped
xdotool mousemove $((WX + X2 + 10)) $((WY + $(item_y 2 2))) mousedown 1 mouseup 1
expect_chosen "tap on Tools, tap on Set Network Path" "201 102 401 202 "
# Two taps queued behind each other: Links opens, ZELPA Chat is chosen.
X3=$(title_left 3)
xdotool mousemove $((WX + $(title_x 3))) $((WY + H / 2)) mousedown 1 mouseup 1 \
  mousemove $((WX + X3 + 10)) $((WY + $(item_y 3 1))) mousedown 1 mouseup 1
expect_chosen "two taps at once: Links, ZELPA Chat" "201 102 401 202 301 "

# The disabled item tapped: nothing is chosen; a tap elsewhere closes.
e2e_wclick "$(title_x 1)" $((H / 2)) 30 \
  shows file_opening "$RIGHT1" "$(item_y 1 3)" "$ITEM_BACK" || fail "tap on File: no drop-down"
e2e_wmove $((X1 + 10)) "$(item_y 1 1)"
check_disabled_highlighted() {
  e2e_shot disabled_highlighted
  expect_pixel "File open, Full Screen under the pointer" disabled_highlighted "$RIGHT1" \
    "$(item_y 1 1)" "$HIGHLIGHT"
}
eventually 30 check_disabled_highlighted
e2e_wclick $((X1 + 10)) "$(item_y 1 1)"
e2e_wclick 400 500 30 shows file_closing "$RIGHT1" "$(item_y 1 2)" "$BACKGROUND" ||
  fail "tap elsewhere: File still open"
check_mouse_closed() {
  e2e_shot mouse_closed
  expect_pixel "File closed by a tap elsewhere" mouse_closed "$RIGHT1" "$(item_y 1 2)" \
    "$BACKGROUND"
}
eventually 30 check_mouse_closed

# A capital S is Shift with S, whose codes add up to Ctrl+Q's: it chooses nothing, so the About
# chosen next by Alt+H, A is logged (Exit would have ended the probe first).
xdotool key shift+s
xdotool keydown 64 key h keyup 64 key a
expect_chosen "Shift+S, then Alt+H, A" "201 102 401 202 301 401 "

# Ctrl+Q chooses Exit and the probe ends.
xdotool keydown 37 key q keyup 37
expect_chosen "Ctrl+Q" "201 102 401 202 301 401 103 "
if e2e_ended "$PROBE_PID" 30; then
  [ "$E2E_STATUS" -eq 0 ] || fail "probe exit status $E2E_STATUS"
else
  fail "the probe did not end after Exit"
fi

e2e_finish "menu bar"
