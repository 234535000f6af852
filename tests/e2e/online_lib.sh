# Online play-throughs on top of e2e_lib.sh and playthrough_lib.sh: a host
# under the first X server, the delaying proxy in front of it, and players
# who join through the proxy, each under an X server of its own (so that
# keys and screenshots never mix) with its own settings and replay folders.
# Source after both, then call online_start; every process and X server is
# stopped on exit.

PROXY_SCRIPT="$E2E_DIR/../net/delay_proxy.py"
HOST_DISPLAY="" JOIN_DISPLAY="" JOIN_XVFB="" HOST_PID="" JOIN_PID="" PROXY_PID=""
HOST_WID="" JOIN_WID=""

online_cleanup() {
  local pid
  for pid in "$JOIN_PID" "$HOST_PID" "$PROXY_PID"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  done
  sleep 0.3
  for pid in "$JOIN_PID" "$HOST_PID" "$PROXY_PID"; do
    [[ -n "$pid" ]] && kill -9 "$pid" 2>/dev/null
    [[ -n "$pid" ]] && wait "$pid" 2>/dev/null
  done
  if [[ -n "$JOIN_XVFB" ]]; then
    kill "$JOIN_XVFB" 2>/dev/null
    wait "$JOIN_XVFB" 2>/dev/null
  fi
  GAME_PID=""
  e2e_cleanup
}

# online_start: the second X server, for the joined player.
online_start() {
  [[ -f "$PROXY_SCRIPT" ]] || fail "no delay proxy at $PROXY_SCRIPT"
  trap online_cleanup EXIT
  HOST_DISPLAY=$DISPLAY
  Xvfb -displayfd 3 -screen 0 800x600x24 -ardelay 250 -arinterval 33 -nolisten tcp -noreset \
    3>"$E2E_TMP/display2" >"$E2E_TMP/xvfb2.log" 2>&1 &
  JOIN_XVFB=$!
  local deadline=$(($(now_ms) + 10000))
  until grep -q '^[0-9][0-9]*$' "$E2E_TMP/display2" 2>/dev/null; do
    (($(now_ms) < deadline)) || fail "the second Xvfb did not start: $(cat "$E2E_TMP/xvfb2.log")"
    sleep 0.05
  done
  JOIN_DISPLAY=":$(head -n1 "$E2E_TMP/display2")"
  until DISPLAY=$JOIN_DISPLAY timeout 5 xwininfo -root >/dev/null 2>&1; do
    (($(now_ms) < deadline)) || fail "Xvfb at $JOIN_DISPLAY takes no connections"
    sleep 0.05
  done
}

# as host|joiner: the e2e helpers (grab, wait_ticks, mark, press...) act on
# that machine's display, window, tick log and process from now on.
as() {
  case $1 in
    host) DISPLAY=$HOST_DISPLAY WID=$HOST_WID TICKS="$E2E_TMP/host.ticks" GAME_PID=$HOST_PID ;;
    joiner) DISPLAY=$JOIN_DISPLAY WID=$JOIN_WID TICKS="$E2E_TMP/joiner.ticks" GAME_PID=$JOIN_PID ;;
  esac
  export DISPLAY
}

# start_machine NAME ARGS...: the game under the current display with its
# own settings and replay folders, its output in $E2E_TMP/NAME.out/.err.
start_machine() {
  local name=$1
  shift
  mkdir -p "$E2E_TMP/$name/config" "$E2E_TMP/$name/data"
  touch "$E2E_TMP/$name.ticks"
  env SDL_AUDIODRIVER=dummy SMUDGECLASH_TICK_LOG="$E2E_TMP/$name.ticks" \
    XDG_CONFIG_HOME="$E2E_TMP/$name/config" XDG_DATA_HOME="$E2E_TMP/$name/data" \
    "$BIN" "$@" >>"$E2E_TMP/$name.out" 2>>"$E2E_TMP/$name.err" &
}

# settle_window: the current machine's window, once the same one is found
# twice running, focused.
settle_window() {
  local seen="" i
  for i in $(seq 1 20); do
    wait_window
    [[ "$WID" == "$seen" ]] && break
    seen=$WID
    sleep 0.3
  done
  timeout 5 xdotool windowfocus --sync "$WID" || fail "could not focus the window on $DISPLAY"
}

# wait_caption_has TEXT: the window's caption contains TEXT (30 s at most).
wait_caption_has() {
  local deadline=$(($(now_ms) + 30000)) name=""
  while :; do
    name=$(xdotool getwindowname "$WID" 2>/dev/null)
    [[ "$name" == *"$1"* ]] && return 0
    (($(now_ms) < deadline)) || machine_failed "caption on $DISPLAY is \"$name\", without \"$1\""
    sleep 0.1
  done
}

machine_failed() {
  local name
  for name in host joiner; do
    [[ -s "$E2E_TMP/$name.err" ]] && { echo "--- $name stderr:" >&2; cat "$E2E_TMP/$name.err" >&2; }
  done
  fail "$@"
}

# online_host: the host on a free port of the loopback, showing its menu.
online_host() {
  local port deadline
  port=$($E2E_PYTHON -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  HOST_PORT=$port
  as host
  start_machine host --host "$port"
  HOST_PID=$!
  as host
  settle_window
  HOST_WID=$WID
  deadline=$(($(now_ms) + 30000))
  until grep -q "^Hosting a game at .*:$port" "$E2E_TMP/host.out"; do
    kill -0 "$HOST_PID" 2>/dev/null || machine_failed "the host ended: $(cat "$E2E_TMP/host.out")"
    (($(now_ms) < deadline)) || machine_failed "the host does not say where it is hosting"
    sleep 0.1
  done
  wait_caption_has "hosting at"
  wait_ticks 7
}

# online_proxy: the slow link in front of the host; sets PROXY_PORT.
online_proxy() {
  $E2E_PYTHON "$PROXY_SCRIPT" --target-port "$HOST_PORT" --seed 24 --max-seconds 1200 \
    --log "$E2E_TMP/proxy.log" >"$E2E_TMP/proxy.out" 2>"$E2E_TMP/proxy.err" &
  PROXY_PID=$!
  local deadline=$(($(now_ms) + 15000))
  until grep -q '^[0-9][0-9]*$' "$E2E_TMP/proxy.out" 2>/dev/null; do
    kill -0 "$PROXY_PID" 2>/dev/null || fail "the proxy ended: $(cat "$E2E_TMP/proxy.err")"
    (($(now_ms) < deadline)) || fail "the proxy did not say its port"
    sleep 0.05
  done
  PROXY_PORT=$(head -n1 "$E2E_TMP/proxy.out")
}

# online_join: a player joins through the proxy on the second display, and
# its waiting screen shows.
online_join() {
  as joiner
  start_machine joiner --join "127.0.0.1:$PROXY_PORT"
  JOIN_PID=$!
  as joiner
  settle_window
  JOIN_WID=$WID
  wait_caption_has "online at 127.0.0.1:$PROXY_PORT"
}

# wait_match_shown NAME: the current machine shows a match (no cursor
# mark), within 60 s; the screen is kept as NAME.
wait_match_shown() {
  local deadline=$(($(now_ms) + 60000))
  until grab "$1" && at_mark "$1" none; do
    kill -0 "$GAME_PID" 2>/dev/null || machine_failed "the game on $DISPLAY ended"
    (($(now_ms) < deadline)) || machine_failed "no match shown on $DISPLAY within 60 s"
    wait_ticks 3
  done
  screenshot "$1"
}

# on_both xdotool-command KEY: the same key action on both displays.
on_both() {
  DISPLAY=$HOST_DISPLAY xdotool "$1" "$2"
  DISPLAY=$JOIN_DISPLAY xdotool "$1" "$2"
}

# replay_of NAME: sets REPLAY to the one replay that machine keeps (30 s
# at most for it to appear).
replay_of() {
  local dir="$E2E_TMP/$1/data/smudgeclash/replays" deadline=$(($(now_ms) + 30000)) files=()
  while :; do
    mapfile -t files < <(find "$dir" -type f 2>/dev/null)
    ((${#files[@]} == 1)) && break
    (($(now_ms) < deadline)) || machine_failed "$1 keeps ${#files[@]} replays in $dir, not one"
    sleep 0.2
  done
  REPLAY=${files[0]}
}

# proxy_summary: what the link did, from the proxy's log: chunks, the late
# ones, the mean delay added, and bytes a second each way while it carried.
proxy_summary() {
  $E2E_PYTHON - "$E2E_TMP/proxy.log" <<'PY'
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1])]
if not rows:
    sys.exit("no chunks through the proxy")
span = max(1.0, (max(r["delivered"] for r in rows) - min(r["arrived"] for r in rows)) / 1000)
late = sum(1 for r in rows if r["late"])
mean = sum(r["delivered"] - r["arrived"] for r in rows) / len(rows)
ways = {}
for r in rows:
    ways[r["dir"]] = ways.get(r["dir"], 0) + r["bytes"]
each = ", ".join(f"{d} {b / span:.0f} B/s" for d, b in sorted(ways.items()))
print(f"link: {len(rows)} chunks in {span:.0f} s, {late} late, {mean:.0f} ms added on average; {each}")
PY
}
