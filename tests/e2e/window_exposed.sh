#!/usr/bin/env bash
# The real program's pole display in a window, at rest (a sale line written before it began,
# nothing since), partly covered by another client's window that then goes: within half a second
# the display's own pixels are back where the window was, and stay. A window going alone; one
# going while a second window stays over a corner, so that only the exposure tells the display of
# the pixels lost; and one going while its client holds the server across two turns of the
# clock, so that the display hears of the exposure in the same moment as of the clock's change.
# Count: EXPOSE_RUNS (rounds of the three).
#   window_exposed.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
# shellcheck source=lib/e2e_lib.sh
source "$(dirname "$0")/lib/e2e_lib.sh"
e2e_begin exposed "$1"
EXPOSE_RUNS=${EXPOSE_RUNS:-2}
e2e_make_demo "$2"
echo "$E2E_DEMO/pos/" >newtallow.ini
python3 pos-standin.py set --file "$E2E_DEMO/pos/POLE.DAT" --text1 "TEA" --text2 "2.50" \
  --kind 1 --scale 1 --net 250 --tax 20 --total 270 --show 1 >/dev/null ||
  die "pos-standin.py could not write POLE.DAT"

window=
window_size_is() { e2e_size_is "$window" "$1" "$2"; }
key() { e2e_key "$window" "$@"; }
COVER=ff00ff  # a colour the display never shows

e2e_start_to_main_screen
window=$E2E_WINDOW
key alt+f
key w
wait_for 30 window_size_is 800 600 || die "display: window ${WW}x$WH, not 800x600"

# The sale line in green in its band, and the clock in white: the display is drawn.
display_drawn() {
  e2e_shot display
  at_least "$(e2e_wshare display 0 70 350 35 'srgb(0,255,0)')" 0.005 &&
    at_least "$(e2e_wshare display 499 360 280 40 'srgb(255,255,255)' 12%)" 0.05
}
wait_for 30 display_drawn || die "the display was not drawn"

# cover_start NAME X Y W H [held]: another client's window over that part of the display (see
# programs/cover_window.cpp), shown there; cover_end NAME lets it go, and the part must be as
# before within half a second (cover_window's own limit) and have nothing of its colour after.
declare -A COVER_PID COVER_FD COVER_AREA
mapped_or_ended() { grep -q '^mapped' "$1" || ! kill -0 "$2"; }
cover_start() {
  local name=$1 out=$E2E_WORK/$1.out in=$E2E_WORK/$1.in pid fd share
  shift
  e2e_show_on_failure "$out"
  mkfifo "$in"
  "$E2E_BUILD/tests/e2e/cover_window" $((WX + $1)) $((WY + $2)) "$3" "$4" "$COVER" "${5:-}" \
    <"$in" >"$out" 2>&1 &
  pid=$!
  e2e_track "$pid"
  exec {fd}>"$in"
  COVER_PID[$name]=$pid COVER_FD[$name]=$fd COVER_AREA[$name]="$1 $2 $3 $4"
  wait_for 30 mapped_or_ended "$out" "$pid"
  grep -q '^mapped' "$out" || die "$name: the cover was not mapped: $(tr '\n' ' ' <"$out")"
  e2e_shot "$name-covered"
  share=$(e2e_wshare "$name-covered" "${@:1:4}" "#$COVER")
  [ "$share" = 1 ] || fail "$name: the cover does not show where it was placed (share $share)"
}
cover_left() {
  local left
  e2e_shot "$1"
  left=$(e2e_wshare "$1" "${@:2}" "#$COVER")
  [ "$left" = 0 ] || fail "$1: the cover's colour is left on the display (share $left)"
}
cover_end() {
  local name=$1 out=$E2E_WORK/$1.out fd=${COVER_FD[$1]} pid=${COVER_PID[$1]}
  echo go >&"$fd"
  exec {fd}>&-
  if e2e_ended "$pid" 30; then
    if [ "$E2E_STATUS" = 0 ]; then
      echo "$name: $(tail -1 "$out")"
      # shellcheck disable=SC2086  # the area's four numbers
      cover_left "$name-after" ${COVER_AREA[$name]}
    else
      fail "$name: $(tail -1 "$out")"
      e2e_shot "$name-after"
    fi
  else
    fail "$name: cover_window still runs 30 s after it was let go"
  fi
}

for run in $(seq "$EXPOSE_RUNS"); do
  cover_start "$run-sale-line" 40 40 320 110
  cover_end "$run-sale-line"
  # A window that stays over a corner keeps the display partly covered, so the next windows'
  # going changes nothing of its visibility: only the exposure tells of the pixels lost.
  cover_start "$run-corner" 690 550 110 50
  cover_start "$run-thanks" 100 440 580 110
  cover_end "$run-thanks"
  # Gone while the server is held across two turns of the clock: the exposure comes with the
  # clock's change, in one frame.
  cover_start "$run-held" 0 150 240 190 held
  cover_end "$run-held"
  cover_end "$run-corner"
done

e2e_finish "display exposed after another client's window went"
