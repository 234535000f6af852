#!/usr/bin/env bash
# The relay's Debian package on this machine: no lintian error (warnings are
# shown and counted in the verdict); its systemd unit keeps its sandbox;
# apt-get installs it; the installed program, started as the unit starts it
# (systemd need not be running here: directly, on 127.0.0.1, as an
# unprivileged user when we are root), serves the page and takes a player
# at /play/new, and exits on SIGTERM; dpkg -r removes every file it installed.
# It installs system-wide (as root, or through sudo), so the test command runs
# it (scripts/test.sh), never ctest.
#   usage: test_relay_package.sh <smudgeclash-relay_*.deb> <artifact dir>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/apt_lib.sh"
DEB=$(realpath "${1:?usage: $0 <deb> <artifact dir>}")
ART=${2:?usage: $0 <deb> <artifact dir>}
mkdir -p "$ART"
PKG=smudgeclash-relay
UNIT=/usr/lib/systemd/system/$PKG.service

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

installed=0
relay_pid=
cleanup() {
  [[ -n "$relay_pid" ]] && kill -KILL "$relay_pid" 2>/dev/null
  ((installed)) && as_root dpkg -r "$PKG" >"$ART/remove.log" 2>&1
}
trap cleanup EXIT

# Lint: errors fail the test; warnings are shown, and counted in the verdict.
lintian --fail-on error "$DEB" 2>&1 | grep -v 'running with root privileges' | tee "$ART/lintian.txt"
((PIPESTATUS[0] == 0)) || fail "lintian reports errors"
warnings=$(grep -c '^W: ' "$ART/lintian.txt")
if ((warnings == 0)); then
  lint="lintian finds no error and no warning"
else
  lint="lintian finds no error but $warnings warning(s) (above, and in $ART/lintian.txt)"
fi
echo "$lint"

[[ "$(dpkg-deb -f "$DEB" Package)" == "$PKG" ]] || fail "the package is not named $PKG"
as_root apt-get install -y -q --no-install-recommends "$DEB" >"$ART/install.log" 2>&1 ||
  fail "apt-get install failed: $(tail -n 20 "$ART/install.log")"
installed=1
dpkg-query -L "$PKG" >"$ART/files.txt" || fail "the package is not installed"
for f in /usr/sbin/smudgeclash-relay "$UNIT" /usr/share/man/man8/smudgeclash-relay.8.gz \
         /usr/share/doc/$PKG/copyright /usr/share/doc/$PKG/changelog.gz /usr/share/doc/$PKG/examples/haproxy.cfg; do
  grep -qx "$f" "$ART/files.txt" || fail "the package does not install $f"
done

# Every shared library the relay links names a package among its Depends.
depends=$(dpkg-deb -f "$DEB" Depends)
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g')
for lib in $(readelf -d /usr/sbin/smudgeclash-relay | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  owners=$(dpkg-query -S "*/$lib" 2>/dev/null | sed 's/: .*//; s/:[a-z0-9]*//g' | tr ',' '\n' | sed 's/[[:space:]]//g')
  [[ -n "$owners" ]] && grep -qxFf <(printf '%s\n' $owners) <<<"$depends_names" ||
    fail "$lib (from ${owners:-no package}) is not among the Depends: $depends"
done

# The unit: a dynamic user, nothing writable, no new privileges, and a stop
# that waits longer than the drain's grace.
unit_value() { sed -n "s/^$1=//p" "$UNIT" | tail -n 1; }
for want in DynamicUser=yes ProtectSystem=strict NoNewPrivileges=yes PrivateTmp=yes ProtectHome=yes \
            CapabilityBoundingSet= KillSignal=SIGTERM; do
  grep -qx "$want" "$UNIT" || fail "the unit lacks $want"
done
grep -q '^ReadWritePaths=\|^StateDirectory=\|^LogsDirectory=\|^CacheDirectory=' "$UNIT" &&
  fail "the unit makes a writable path"
exec_start=$(unit_value ExecStart)
grace=$(sed -n 's/.*--drain-seconds[= ]\([0-9]*\).*/\1/p' <<<"$exec_start")
stop=$(unit_value TimeoutStopSec)
[[ -n "$grace" && -n "$stop" ]] && ((stop > grace)) ||
  fail "TimeoutStopSec ($stop) must exceed the drain's grace ($grace)"
if command -v systemd-analyze >/dev/null; then
  exposure=$(systemd-analyze security --offline=true "$UNIT" 2>&1 | sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
  [[ -n "$exposure" ]] || fail "systemd-analyze security gave no exposure level"
  # 0 is locked down, 10 wide open; "OK" is below 2.
  awk -v e="$exposure" 'BEGIN { exit !(e < 2.0) }' || fail "the unit's exposure level is $exposure (want below 2.0)"
  sandbox="exposure $exposure"
else
  sandbox="exposure not measured (no systemd-analyze)"
fi

# Start the installed program the way the unit does, on a free port.
read -r -a command <<<"${exec_start//\$RELAY_OPTIONS/}"
[[ "${command[0]}" == /usr/sbin/smudgeclash-relay ]] || fail "unexpected ExecStart: $exec_start"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
args=()
for ((i = 1; i < ${#command[@]}; ++i)); do
  if [[ "${command[i]}" == --port ]]; then ((++i)); continue; fi
  [[ "${command[i]}" == --drain-seconds ]] && { args+=(--drain-seconds 5); ((++i)); continue; }
  args+=("${command[i]}")
done
as_user=()
if [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --no-new-privs)
fi
"${as_user[@]}" "${command[0]}" --port "$port" "${args[@]}" >"$ART/relay.log" 2>&1 &
relay_pid=$!

python3 - "$port" >"$ART/answers.txt" 2>&1 <<'EOF' || fail "the relay did not answer: $(cat "$ART/answers.txt"; cat "$ART/relay.log")"
import base64, os, socket, sys, time
port = int(sys.argv[1])
deadline = time.monotonic() + 20
while True:
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        break
    except OSError:
        if time.monotonic() > deadline:
            sys.exit("nothing listens on the port")
        time.sleep(0.1)

def ask(request):
    with socket.create_connection(("127.0.0.1", port), timeout=20) as s:
        s.sendall(request.encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = s.recv(4096)
            if not chunk:
                break
            answer += chunk
        return answer.split(b"\r\n", 1)[0].decode()

page = ask(f"GET / HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nConnection: close\r\n\r\n")
print("page:", page)
if " 200 " not in page + " ":
    sys.exit(f"GET / answered {page!r}")
key = base64.b64encode(os.urandom(16)).decode()
player = ask(f"GET /play/new HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
             f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
print("player:", player)
if " 101 " not in player + " ":
    sys.exit(f"a player at /play/new was answered {player!r}")
EOF

# SIGTERM: with no match running, the drain ends at once and it exits.
kill -TERM "$relay_pid"
for ((i = 0; i < 200; ++i)); do
  kill -0 "$relay_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$relay_pid" 2>/dev/null && fail "the relay was still running 20 s after SIGTERM: $(cat "$ART/relay.log")"
wait "$relay_pid"
status=$?
relay_pid=
((status == 0)) || fail "the relay exited with status $status after SIGTERM: $(cat "$ART/relay.log")"

as_root dpkg -r "$PKG" >"$ART/remove.log" 2>&1 || fail "dpkg -r failed: $(cat "$ART/remove.log")"
installed=0
grep -qi 'warning' "$ART/remove.log" && fail "dpkg -r warned: $(cat "$ART/remove.log")"
while read -r f; do
  [[ -d "$f" || ! -e "$f" ]] || fail "$f is left after removal"
done <"$ART/files.txt"
echo "PASS: $lint; unit sandboxed ($sandbox); the relay installs, answers HTTP and WebSocket, drains on SIGTERM and removes cleanly"
