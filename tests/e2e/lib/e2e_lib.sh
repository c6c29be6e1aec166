# Shared by the end-to-end scripts in tests/e2e/: a private Xvfb, failure counting with a clean-up
# on every way out, polling waits, screenshots and pixel reads, window lookup and focus, and clicks
# held as a hand holds them. Waits poll instead of sleeping a fixed time, with limits generous
# enough for a loaded machine, so that a fast run stays fast and a slow one does not flake.
#   source "$(dirname "$0")/lib/e2e_lib.sh"
#   e2e_begin NAME BUILD_DIR    # work folder, screenshot folder, traps, the X server
#   ... checks with fail, die, wait_for, eventually ...
#   e2e_finish "what passed"
# shellcheck shell=bash disable=SC2034  # the variables set here are read by the scripts

E2E_FAILURES=0
E2E_QUIET=
E2E_MISSES=0
E2E_PIDS=()
E2E_DUMPS=()
E2E_XVFB_PID=
E2E_STATUS=
E2E_GOT=

# fail MESSAGE: counts a failed check and goes on. Inside `eventually` it only notes a miss.
fail() {
  if [ -n "$E2E_QUIET" ]; then
    E2E_MISSES=$((E2E_MISSES + 1))
    return 0
  fi
  echo "FAIL: $*" >&2
  E2E_FAILURES=$((E2E_FAILURES + 1))
}

# die MESSAGE: a failure after which the rest cannot run.
die() {
  E2E_QUIET=
  fail "$@"
  exit 1
}

# e2e_show_on_failure FILE...: files printed when the script ends with a failure.
e2e_show_on_failure() { E2E_DUMPS+=("$@"); }

# e2e_track PID / e2e_untrack PID: processes stopped at the end if they still run.
e2e_track() { E2E_PIDS+=("$1"); }
e2e_untrack() {
  local kept=() pid
  for pid in "${E2E_PIDS[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
  E2E_PIDS=("${kept[@]}")
}

# e2e_stop PID: asks a process to end, then forces it after a few seconds, and reaps it.
e2e_stop() {
  local pid=$1
  kill "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}

e2e_cleanup() {
  local status=$? pid file
  exec 1>&8 2>&9  # an interrupt may come while a wait sends the output away
  trap - EXIT
  trap "" INT TERM HUP  # a second interrupt must not cut the clean-up short
  for pid in "${E2E_PIDS[@]}"; do e2e_stop "$pid"; done
  E2E_PIDS=()
  [ -n "$E2E_XVFB_PID" ] && e2e_stop "$E2E_XVFB_PID"
  if [ "$status" -ne 0 ] || [ "$E2E_FAILURES" -ne 0 ]; then
    for file in "${E2E_DUMPS[@]}"; do
      [ -s "$file" ] || continue
      echo "--- $file" >&2
      cat "$file" >&2
    done
    echo "kept $E2E_WORK" >&2
  else
    rm -rf "$E2E_WORK"
  fi
  exit "$status"
}

# e2e_begin NAME BUILD_DIR: sets E2E_BUILD, E2E_WORK (a fresh folder, kept on failure) and
# E2E_SHOTS (BUILD_DIR/e2e-shots, where NAME-*.png from an earlier run are removed), installs the
# clean-up for every way out, and starts the X server.
e2e_begin() {
  E2E_NAME=$1
  E2E_BUILD=$(cd "$2" && pwd) || { echo "FAIL: no build folder $2" >&2; exit 1; }
  E2E_SHOTS=$E2E_BUILD/e2e-shots
  mkdir -p "$E2E_SHOTS"
  rm -f "$E2E_SHOTS/$E2E_NAME"-*.png
  E2E_WORK=$(mktemp -d "/tmp/tallowin-$E2E_NAME-XXXXXX")
  exec 8>&1 9>&2
  trap e2e_cleanup EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  e2e_start_xvfb
}

# e2e_finish SUMMARY: exits 1 when a check failed, else says SUMMARY and that all passed.
e2e_finish() {
  if [ "$E2E_FAILURES" -ne 0 ]; then
    echo "$E2E_FAILURES check(s) failed; screenshots in $E2E_SHOTS" >&2
    exit 1
  fi
  echo "$1: all checks passed; screenshots in $E2E_SHOTS"
  exit 0
}

# wait_for SECONDS COMMAND...: polls the command every 0.1 s until it succeeds; 1 on time-out.
wait_for() {
  local end=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
}

# wait_quietly SECONDS COMMAND...: like wait_for, for commands that report through fail: their
# misses are not counted.
wait_quietly() {
  local end=$((SECONDS + $1)) misses
  shift
  while :; do
    E2E_QUIET=1
    E2E_MISSES=0
    "$@" >/dev/null 2>&1
    misses=$E2E_MISSES
    E2E_QUIET=
    [ "$misses" -eq 0 ] && return 0
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
}

# eventually SECONDS CHECK...: runs a check (a command that reports through fail) until it
# passes; past SECONDS it runs once more and its failures count. For checks of a state the
# program reaches in its own time.
eventually() {
  local limit=$1 before
  shift
  wait_quietly "$limit" "$@" && return 0
  before=$E2E_FAILURES
  "$@"
  [ "$E2E_FAILURES" -eq "$before" ]
}

# e2e_await SECONDS EXPECTED COMMAND...: polls until the command prints EXPECTED; E2E_GOT holds
# what it printed last.
e2e_await() {
  local end=$(($1 + SECONDS)) expected=$2
  shift 2
  while :; do
    E2E_GOT=$("$@" 2>/dev/null)
    [ "$E2E_GOT" = "$expected" ] && return 0
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
}

# e2e_start_xvfb: an Xvfb of E2E_SCREEN pixels (1024x768 unless set) on a display number the
# server picks itself (so that two servers never race for one number); exports DISPLAY once it
# answers.
e2e_start_xvfb() {
  local number_file=$E2E_WORK/display
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768}x24" -nolisten tcp -noreset 3>"$number_file" \
    >"$E2E_WORK/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  e2e_show_on_failure "$E2E_WORK/xvfb.log"
  wait_for 30 test -s "$number_file" || die "Xvfb did not start"
  DISPLAY=":$(head -1 "$number_file")"
  export DISPLAY
  wait_for 30 xdotool getdisplaygeometry || die "Xvfb does not answer on $DISPLAY"
}

# e2e_ended PID SECONDS: whether the process ended within SECONDS; its status is then in
# E2E_STATUS and it is no longer tracked.
e2e_ended() {
  local pid=$1 end=$((SECONDS + $2))
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
  wait "$pid"
  E2E_STATUS=$?
  e2e_untrack "$pid"
}

# e2e_window NAME_PATTERN: the id of the first shown window whose name matches.
e2e_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 | grep .; }

# e2e_await_window SECONDS NAME_PATTERN: waits for such a window; its id in E2E_WINDOW.
e2e_await_window() {
  wait_for "$1" e2e_window "$2" || return 1
  E2E_WINDOW=$(e2e_window "$2")
}

# e2e_start_probe NAME_PATTERN READY_FILE OUT ERR COMMAND...: starts a test program with its
# output in OUT and ERR (which may be the same file), waits for its window and for its "ready"
# line in READY_FILE, and gives it the keyboard: E2E_PID, E2E_WINDOW.
e2e_start_probe() {
  local pattern=$1 ready=$2 out=$3 err=$4
  shift 4
  if [ "$err" = "$out" ]; then
    "$@" >"$out" 2>&1 &
  else
    "$@" >"$out" 2>"$err" &
  fi
  E2E_PID=$!
  e2e_track "$E2E_PID"
  e2e_await_window 30 "$pattern" || die "no window"
  wait_for 30 grep -q '^ready' "$ready" || die "the probe never got ready"
  e2e_focus "$E2E_WINDOW" || die "the window did not get the keyboard"
}

# e2e_focus WINDOW: gives the window the keyboard and waits until it has it.
e2e_focus() { timeout 20 xdotool windowfocus --sync "$1" >/dev/null 2>&1; }

# e2e_key WINDOW KEYS...: the keys, typed into the window once it has the keyboard (hiding it for
# a set-up tool takes the focus away).
e2e_key() {
  local window=$1
  shift
  e2e_focus "$window"
  xdotool key --clearmodifiers "$@"
}

# e2e_geometry WINDOW: the window's place and size in WX WY WW WH.
e2e_geometry() {
  local X Y WIDTH HEIGHT SCREEN WINDOW  # what the eval sets
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"
  WX=${X:-} WY=${Y:-} WW=${WIDTH:-} WH=${HEIGHT:-}
}

# e2e_size_is WINDOW W H: whether the window has that size (its geometry stays in WX..WH).
e2e_size_is() {
  e2e_geometry "$1"
  [ "$WW" = "$2" ] && [ "$WH" = "$3" ]
}

# e2e_shot NAME: a screenshot of the whole screen in E2E_SHOTS/<script>-NAME.png.
e2e_shot_file() { echo "$E2E_SHOTS/$E2E_NAME-$1.png"; }
e2e_shot() { import -window root "$(e2e_shot_file "$1")"; }

# e2e_pixel NAME X Y: the colour at a screen point of a screenshot, as srgb(r,g,b).
e2e_pixel() { convert "$(e2e_shot_file "$1")" -format "%[pixel:p{$2,$3}]" info:; }

# e2e_share NAME X Y W H COLOUR [FUZZ]: the fraction of a screen rectangle's pixels of a
# screenshot that have the colour, or are within FUZZ (like 12%) of it.
e2e_share() {
  convert "$(e2e_shot_file "$1")" -crop "$4x$5+$2+$3" +repage -fuzz "${7:-0%}" \
    -transparent "$6" -alpha extract -negate -format '%[fx:mean]' info:
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

# The same at positions in a window placed at WX, WY (see e2e_geometry).
e2e_wpixel() { e2e_pixel "$1" $((WX + $2)) $((WY + $3)); }
e2e_wshare() { e2e_share "$1" $((WX + $2)) $((WY + $3)) "${@:4}"; }
e2e_wmove() { xdotool mousemove $((WX + $1)) $((WY + $2)); }
e2e_wclick() { e2e_click $((WX + $1)) $((WY + $2)) "${@:3}"; }

# e2e_shot_drawn NAME: the screenshot NAME once the window at WX, WY, WW x WH holds no black
# pixel (its picture presented), or after 10 s. For pictures without black.
e2e_drawn() {
  e2e_shot "$1" && [ "$(e2e_wshare "$1" 0 0 "$WW" "$WH" 'srgb(0,0,0)')" = 0 ]
}
e2e_shot_drawn() { wait_for 10 e2e_drawn "$1" || true; }

# e2e_expect_share NAME WHAT MINIMUM X Y W H COLOUR [FUZZ]: fails unless at least MINIMUM of
# the window rectangle of screenshot NAME has the colour.
e2e_expect_share() {
  local name=$1 what=$2 minimum=$3 got
  shift 3
  got=$(e2e_wshare "$name" "$@")
  at_least "$got" "$minimum" || fail "$what (share $got, below $minimum)"
}

# e2e_shows NAME X Y COLOUR...: takes the screenshot NAME and tells whether it has each colour at
# its screen point.
e2e_shows() {
  local name=$1
  shift
  e2e_shot "$name" || return 1
  while [ $# -ge 3 ]; do
    [ "$(e2e_pixel "$name" "$1" "$2")" = "$3" ] || return 1
    shift 3
  done
}

# e2e_click X Y [SECONDS CONDITION...]: a tap at a screen point, the move and the press in one
# command as a touch screen sends them. With a condition (what the program shows once it took the
# press) the button stays down until it holds, at most SECONDS, and the click fails without it;
# otherwise the button goes up at once: the program takes a press released before its next pass.
e2e_click() {
  local x=$1 y=$2 status=0
  shift 2
  if [ $# -ge 2 ]; then
    local limit=$1
    shift
    xdotool mousemove "$x" "$y" mousedown 1
    wait_for "$limit" "$@" || status=1
    xdotool mouseup 1
    return "$status"
  fi
  xdotool mousemove "$x" "$y" mousedown 1 mouseup 1
}

# --- The real program, in a demo folder laid out by scripts/make-demo.sh ---

# e2e_make_demo SOURCE_DIR: lays out E2E_DEMO (in the work folder) and goes there.
e2e_make_demo() {
  E2E_DEMO=$E2E_WORK/demo
  e2e_show_on_failure "$E2E_DEMO/program.out"
  TALLOWIN_BIN=$E2E_BUILD/app/tallowin bash "$1/scripts/make-demo.sh" "$E2E_DEMO" >/dev/null ||
    die "make-demo.sh failed"
  cd "$E2E_DEMO" || die "no demo folder"
}

# tallowin_window: the id of the program's window while it is shown.
tallowin_window() { e2e_window '^Tallowin A Customer Pole Display'; }

# e2e_start_program: starts the program in the demo folder and waits for its window: E2E_PID,
# E2E_WINDOW.
e2e_start_program() {
  ./tallowin >>program.out 2>&1 &
  E2E_PID=$!
  e2e_track "$E2E_PID"
  e2e_await_window 30 '^Tallowin A Customer Pole Display' ||
    die "the program window did not appear"
}

# e2e_picture_waits WINDOW W H FILE: whether the window has a picture's size and the picture's
# file is gone. A picture's wait for a key begins right after its file is deleted, and a key
# pressed before that is not one the wait sees.
e2e_picture_waits() { e2e_size_is "$1" "$2" "$3" && [ ! -e "$4" ]; }

# e2e_start_to_main_screen: starts the program (E2E_PID, E2E_WINDOW) and passes the welcome
# picture and the disclaimer with Return, on to the main screen.
e2e_start_to_main_screen() {
  e2e_start_program
  wait_for 30 e2e_picture_waits "$E2E_WINDOW" 820 520 splash_WELCOME480.PNG ||
    die "no welcome picture"
  e2e_key "$E2E_WINDOW" Return
  wait_for 30 e2e_picture_waits "$E2E_WINDOW" 800 480 splash_DISCLAIM480.PNG || die "no disclaimer"
  e2e_key "$E2E_WINDOW" Return
  wait_for 30 e2e_size_is "$E2E_WINDOW" 800 516 ||
    die "main screen: window ${WW}x$WH, not 800x516"
}

# A path tool in the current demo folder that sets the path and then runs until the test lets it
# end (touch tool.go), so that keys can be let go while the program's window is hidden; it marks
# its run with tool.running. With "log", it also notes in tools.log that it ran; with "empty", it
# leaves newtallow.ini empty instead of setting the path.
e2e_waiting_path_tool() {
  {
    echo '#!/bin/sh'
    [ "${1:-}" != log ] || echo 'echo "sharedir.exe ran" >>tools.log'
    if [ "${1:-}" = empty ]; then
      echo ': >newtallow.ini'
    else
      cat <<'EOF'
printf '%s\n' "$PWD/pos/" >newtallow.ini
EOF
    fi
    cat <<'EOF'
: >tool.running
n=0; while [ ! -e tool.go ] && [ $((n += 1)) -le 1200 ]; do sleep 0.05; done  # 60 s at most
rm -f tool.running tool.go
EOF
  } >sharedir.exe
  chmod +x sharedir.exe
}
