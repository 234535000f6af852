#!/usr/bin/env bash
# The page's WebSocket link (built for node) against the native server:
#   web_socket_link.sh ECHO_SERVER TEST_JS
# Skipped (77) without the native server or a node that has WebSocket.
set -euo pipefail
server=$1 test=$2
[[ -x "$server" ]] || { echo "SKIP: no $server (build the native tests first)"; exit 77; }
node --experimental-websocket -e 'process.exit(typeof WebSocket === "function" ? 0 : 1)' 2>/dev/null ||
  { echo "SKIP: this node has no WebSocket"; exit 77; }

# The server ends when its standard input closes.
coproc SERVER { exec "$server"; }
trap 'exec {SERVER[1]}>&-; wait' EXIT
read -r -u "${SERVER[0]}" port
# A port on 127.0.0.1 where nobody listens: taken from the system, then let go.
closed=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
node --experimental-websocket "$test" "$port" "$closed"
