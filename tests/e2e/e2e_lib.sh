# Shared by the end-to-end tests: a private Xvfb, the game under test, and
# bounded waits. Source it, then call e2e_start "$@".
# Every wait is bounded; the X server and the game are always stopped on exit.

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Debian's interpreter when there is one: a version manager's shim in front of
# it can take seconds to start on a busy machine, and the helpers poll.
E2E_PYTHON=/usr/bin/python3
[[ -x "$E2E_PYTHON" ]] || E2E_PYTHON=python3
X11_TOOL="$E2E_PYTHON $E2E_DIR/x11_tool.py"
XVFB_PID=""
WM_PID=""
GAME_PID=""
E2E_TMP=""

e2e_cleanup() {
  if [[ -n "$GAME_PID" ]] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill "$GAME_PID" 2>/dev/null
    sleep 0.2
    kill -9 "$GAME_PID" 2>/dev/null
  fi
  if [[ -n "$WM_PID" ]]; then
    kill "$WM_PID" 2>/dev/null
    wait "$WM_PID" 2>/dev/null
  fi
  if [[ -n "$XVFB_PID" ]]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  [[ -n "$E2E_TMP" ]] && rm -rf "$E2E_TMP"
}

fail() {
  echo "FAIL: $*" >&2
  if [[ -n "$E2E_TMP" && -s "$E2E_TMP/game.err" ]]; then
    echo "--- game stderr:" >&2
    cat "$E2E_TMP/game.err" >&2
  fi
  exit 1
}

now_ms() { date +%s%3N; }

# e2e_start BINARY ARTIFACT_DIR: checks the arguments, starts Xvfb on a free
# display (the server picks it, with a screen of E2E_SCREEN, 800x600x24 unless
# set) and exports DISPLAY. With E2E_WM set, that window manager runs too
# (the test skips, status 77, when it is not installed); without, there is
# none. The game's settings and replays go to a fresh folder, so no test
# reads or writes the user's own.
e2e_start() {
  BIN=${1:?usage: $0 <smudgeclash binary> <artifact dir>}
  ART=${2:?usage: $0 <smudgeclash binary> <artifact dir>}
  [[ -x "$BIN" ]] || fail "no executable at $BIN"
  mkdir -p "$ART"
  E2E_TMP=$(mktemp -d)
  # Settings and replays (every match played keeps one) stay in the scratch
  # folder, never among the user's own.
  export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/config" XDG_DATA_HOME="$E2E_TMP/data"
  mkdir -p "$HOME"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  # -noreset: the server would otherwise reset, refusing connections for a
  # moment, each time its last client (a probe, a tool) disconnects.
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-800x600x24}" -ardelay 250 -arinterval 33 -nolisten tcp -noreset \
    3>"$E2E_TMP/display" >"$E2E_TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local deadline=$(($(now_ms) + 10000))
  # The server writes its display number, then a newline, once it listens.
  until grep -q '^[0-9][0-9]*$' "$E2E_TMP/display" 2>/dev/null; do
    (($(now_ms) < deadline)) || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
  until timeout 5 xwininfo -root >/dev/null 2>&1; do
    (($(now_ms) < deadline)) || fail "Xvfb at $DISPLAY takes no connections: $(cat "$E2E_TMP/xvfb.log")"
    sleep 0.05
  done
  if [[ -n "${E2E_WM:-}" ]]; then
    command -v "$E2E_WM" >/dev/null || { echo "SKIP: no $E2E_WM installed"; exit 77; }
    # Whatever it keeps goes into the scratch folder.
    mkdir -p "$E2E_TMP/wm"
    env HOME="$E2E_TMP/wm" XDG_CACHE_HOME="$E2E_TMP/wm" XDG_CONFIG_HOME="$E2E_TMP/wm" "$E2E_WM" \
      >"$E2E_TMP/wm.log" 2>&1 &
    WM_PID=$!
    # Up once it names its check window on the root window.
    deadline=$(($(now_ms) + 10000))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
      (($(now_ms) < deadline)) || fail "$E2E_WM did not start: $(cat "$E2E_TMP/wm.log")"
      sleep 0.05
    done
  fi
  # In sanitizer builds: leaks of system libraries are not the game's.
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$E2E_DIR/lsan_suppressions.txt"
}

# start_game [ENV=VALUE...]: runs the game in the background, output kept;
# through the command in the array GAME_WRAPPER when one is set (GAME_PID is
# then the wrapper's), with the options in the array GAME_ARGS when set.
start_game() {
  GAME_START_MS=$(now_ms)
  env "$@" ${GAME_WRAPPER[@]+"${GAME_WRAPPER[@]}"} "$BIN" ${GAME_ARGS[@]+"${GAME_ARGS[@]}"} \
    >"$E2E_TMP/game.out" 2>"$E2E_TMP/game.err" &
  GAME_PID=$!
}

# wait_window: sets WID to the game's window once it is mapped (10 s at most).
wait_window() {
  local deadline=$(($(now_ms) + 10000))
  WID=""
  while :; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window appeared"
    WID=$(xdotool search --onlyvisible --name '^Smudgeclash' 2>/dev/null | head -n1)
    [[ -n "$WID" ]] && return 0
    (($(now_ms) < deadline)) || fail "no Smudgeclash window within 10 s; the game and its children:
$(ps -o pid,stat,wchan:24,args --pid "$GAME_PID" --ppid "$GAME_PID" 2>&1)"
    sleep 0.05
  done
}

# wait_focused_window: the game's window, given the keyboard focus, with the
# caption that says the game is active.
wait_focused_window() {
  wait_window
  xdotool windowfocus --sync "$WID"
  wait_caption "Smudgeclash"
}

# quit_with_escape: Escape on the menu ends the game with exit status 0.
quit_with_escape() {
  sleep 0.3
  xdotool key Escape
  wait_exit 5
  ((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS after Escape"
}

# wait_caption TEXT: the window's caption becomes exactly TEXT (5 s at most).
wait_caption() {
  local deadline=$(($(now_ms) + 5000)) name=""
  while :; do
    name=$(xdotool getwindowname "$WID" 2>/dev/null)
    [[ "$name" == "$1" ]] && return 0
    (($(now_ms) < deadline)) || fail "caption is \"$name\", expected \"$1\""
    sleep 0.05
  done
}

# wait_exit SECONDS: waits for the game to end; sets GAME_STATUS.
wait_exit() {
  local deadline=$(($(now_ms) + $1 * 1000))
  while kill -0 "$GAME_PID" 2>/dev/null; do
    (($(now_ms) < deadline)) || fail "the game did not end within $1 s"
    sleep 0.05
  done
  wait "$GAME_PID"
  GAME_STATUS=$?
  GAME_PID=""
}

# grab NAME: the window's frame as a 640x480 $E2E_TMP/NAME.ppm. A frame
# enlarged K times (--scale K, or centred on the whole screen) is taken at
# its place and made K times smaller, which fails unless every K x K block is
# of one colour. The place is asked afresh each time: F11 moves the frame,
# and a game started anew may get the window id of the last one.
grab() {
  local w h x y k at
  IFS='x+' read -r w h x y <<<"$(window_geometry)"
  k=$((w / 640 < h / 480 ? w / 640 : h / 480))
  at="$((640 * k))x$((480 * k))+$((x + (w - 640 * k) / 2))+$((y + (h - 480 * k) / 2))"
  if ((k == 1)); then
    timeout 10 import -window root -crop "$at" +repage -depth 8 "ppm:$E2E_TMP/$1.ppm" ||
      fail "screenshot failed"
  else
    grab_area "$1-whole" "$at"
    $X11_TOOL shrink "$E2E_TMP/$1-whole.ppm" "$k" "$E2E_TMP/$1.ppm" || fail "$1 is no enlarged frame"
  fi
}

# window_geometry: the game window's client area as WxH+X+Y.
window_geometry() {
  xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                             /Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h "+" x "+" y}'
}

# grab_area NAME WxH+X+Y: that area of the screen as $E2E_TMP/NAME.ppm.
grab_area() {
  timeout 10 import -window root -crop "$2" +repage -depth 8 "ppm:$E2E_TMP/$1.ppm" || fail "screenshot failed"
}

# screenshot NAME: grab NAME, kept as $ART/NAME.png too.
screenshot() {
  grab "$1"
  $X11_TOOL ppm2png "$E2E_TMP/$1.ppm" "$ART/$1.png" || fail "could not save $ART/$1.png"
}

# expect_no_sanitizer_report: the game's stderr holds no report of the
# address, undefined-behaviour or leak sanitizers.
expect_no_sanitizer_report() {
  if grep -qE 'Sanitizer|runtime error:' "$E2E_TMP/game.err"; then
    fail "sanitizer report on stderr"
  fi
}
