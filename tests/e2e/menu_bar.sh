#!/bin/bash
# The menu bar on the real window: a probe program shows the system's bar with Full Screen
# disabled and logs every chosen item; xdotool works it with the Alt key and the arrows, Alt+F,
# clicks on titles and items and Ctrl+Q, and screenshots show an open drop-down and the screen
# after it closed. Args: build folder, source folder.
set -u
BUILD=${1:?build folder}
PROBE="$BUILD/tests/e2e/menu_probe"
SHOTS="$BUILD/tests/e2e/menu_bar_shots"
WORK=$(mktemp -d /tmp/tallowin-menu-XXXXXX)
LOG="$WORK/chosen.txt"
OUT="$WORK/probe.out"
FAILURES=0

fail() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}

for n in $(seq 92 140); do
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

"$PROBE" "$LOG" >"$OUT" 2>"$WORK/probe.err" &
PROBE_PID=$!
WID=$(timeout 15 xdotool search --sync --name '^menu probe$' | head -1)
[ -n "$WID" ] || { fail "no window"; exit 1; }
for _ in $(seq 50); do grep -q '^ready' "$OUT" && break; sleep 0.1; done
grep -q '^ready' "$OUT" || { fail "the probe never got ready"; exit 1; }
xdotool windowfocus --sync "$WID"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$WID")"  # X, Y: the window's place on the screen

# Geometry of the bar as the probe built it.
H=$(awk '$1 == "height" { print $2 }' "$OUT")
title_x() { awk -v m="$1" '$1 == "title" && $2 == m { print $3 + int($4 / 2) }' "$OUT"; }
title_left() { awk -v m="$1" '$1 == "title" && $2 == m { print $3 }' "$OUT"; }
panel_width() { awk -v m="$1" '$1 == "panel" && $2 == m { print $3 }' "$OUT"; }
item_y() { awk -v m="$1" -v i="$2" -v h="$H" '$1 == "item" && $2 == m && $3 == i { print h + $4 + int(h / 2) }' "$OUT"; }

settle() { sleep 0.4; }
chosen() { tr '\n' ' ' <"$LOG"; }
expect_chosen() {
  local what=$1 expected=$2 got
  for _ in $(seq 20); do [ "$(chosen)" = "$expected" ] && break; sleep 0.1; done
  got=$(chosen)
  [ "$got" = "$expected" ] || fail "$what: chosen '$got', expected '$expected'"
}
move() { xdotool mousemove --window "$WID" "$1" "$2"; settle; }
click() { move "$1" "$2"; xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; settle; }
shot() { import -window root "$WORK/$1.png"; mkdir -p "$SHOTS"; cp "$WORK/$1.png" "$SHOTS/"; }
# A pixel of a screenshot at a position of the window, as srgb(r,g,b).
pixel() { convert "$WORK/$1.png" -format "%[pixel:p{$((X + $2)),$((Y + $3))}]" info:; }
expect_pixel() {
  local what=$1 shot=$2 x=$3 y=$4 expected=$5 got
  got=$(pixel "$shot" "$x" "$y")
  [ "$got" = "$expected" ] || fail "$what: pixel ($x,$y) is $got, expected $expected"
}

BACKGROUND="srgb(0,96,160)"
HIGHLIGHT="srgb(10,36,106)"
ITEM_BACK="srgb(212,208,200)"
move 400 500

# Alt tap, Right to Tools, Down opens it, Down highlights Desktop Shortcut, Enter chooses it.
xdotool key 64; settle
xdotool key Right; settle
xdotool key Down; settle
xdotool key Down; settle
xdotool key Return; settle
expect_chosen "Alt and arrows" "201 "

# Alt+F opens File; Down skips the disabled Full Screen; Enter chooses Window Mode.
xdotool keydown 64 key f keyup 64; settle
xdotool key Down; settle
shot keyboard_open
X1=$(title_left 1)
RIGHT1=$((X1 + $(panel_width 1) - 5))
expect_pixel "File open, Window Mode highlighted" keyboard_open "$RIGHT1" "$(item_y 1 2)" "$HIGHLIGHT"
expect_pixel "File open, Exit normal" keyboard_open "$RIGHT1" "$(item_y 1 3)" "$ITEM_BACK"
xdotool key Return; settle
expect_chosen "Alt+F, Down, Enter" "201 102 "
shot keyboard_closed
expect_pixel "File closed" keyboard_closed "$RIGHT1" "$(item_y 1 2)" "$BACKGROUND"

# A click on Help opens it; a click on About chooses it.
click "$(title_x 4)" $((H / 2))
move $(($(title_left 4) + 10)) "$(item_y 4 1)"
shot mouse_open
click $(($(title_left 4) + 10)) "$(item_y 4 1)"
expect_chosen "click on Help, click on About" "201 102 401 "

# The disabled item highlighted and clicked: nothing is chosen; a click elsewhere closes.
click "$(title_x 1)" $((H / 2))
move $((X1 + 10)) "$(item_y 1 1)"
shot disabled_highlighted
click $((X1 + 10)) "$(item_y 1 1)"
expect_chosen "click on the disabled item" "201 102 401 "
click 400 500
shot mouse_closed
expect_pixel "File closed by a click elsewhere" mouse_closed "$RIGHT1" "$(item_y 1 2)" "$BACKGROUND"

# Ctrl+Q chooses Exit and the probe ends.
xdotool keydown 37 key q keyup 37
expect_chosen "Ctrl+Q" "201 102 401 103 "
for _ in $(seq 50); do kill -0 "$PROBE_PID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$PROBE_PID" 2>/dev/null; then
  fail "the probe did not end after Exit"
else
  wait "$PROBE_PID"
  STATUS=$?
  PROBE_PID=
  [ "$STATUS" -eq 0 ] || fail "probe exit status $STATUS"
fi

[ "$FAILURES" -eq 0 ] || exit 1
echo "menu bar: all checks passed"
