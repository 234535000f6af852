#!/usr/bin/env python3
"""Two relays behind one HAProxy, on 127.0.0.1 only, with the shipped
example configuration (dist/haproxy/smudgeclash.cfg) bent to local ports:

- games created through HAProxy spread over both relays, and every code
  names the relay that made it;
- a join by code, through HAProxy (plain or TLS, any case), reaches the game;
  a code that names no game gets a clear refusal;
- draining one relay (HAProxy first, then SIGTERM) sends new games to the
  other, and its running match plays on;
- killing it ends its games' connections, and the other relay's match plays
  on untouched.

usage: relay_fleet_test.py RELAY_PROGRAM|not-built SOURCE_DIR ARTIFACT_DIR
Exits 77 (skipped), saying why, when haproxy, openssl or the relay program
(or its --fleet option) is missing.
"""
import base64
import ctypes
import os
import re
import signal
import socket
import ssl
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SKIP = 77
TIMEOUT = 20.0  # seconds for any one thing to happen; never a measure of speed
VERSION_RE = re.compile(r"Smudgeclash (\S+) \(simulation ([0-9a-fA-F]+)\)")


def skip(why):
    print(f"SKIP: {why}")
    sys.exit(SKIP)


def fail(why):
    raise AssertionError(why)


def die_with_parent():
    """In a child before exec: killed when the test dies, however it dies."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def relay_of(code, size):
    return zlib.crc32(code.upper().encode()) % size


# --- A WebSocket client and the game's messages ----------------------------

class Closed(Exception):
    pass


class Player:
    """One machine's connection at PATH, speaking the game's binary messages."""

    def __init__(self, port, path, tls=False):
        sock = socket.create_connection(("127.0.0.1", port), timeout=TIMEOUT)
        if tls:
            context = ssl.create_default_context()
            context.check_hostname = False
            context.verify_mode = ssl.CERT_NONE
            sock = context.wrap_socket(sock)
        self.sock = sock
        self.buf = b""
        key = base64.b64encode(os.urandom(16)).decode()
        sock.sendall((f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\n"
                      f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        while b"\r\n\r\n" not in self.buf:
            self._fill()
        head, self.buf = self.buf.split(b"\r\n\r\n", 1)
        status = head.split(b"\r\n", 1)[0].decode()
        if " 101 " not in status + " ":
            fail(f"{path}: no WebSocket: {status}")

    def _fill(self):
        data = self.sock.recv(65536)
        if not data:
            raise Closed("connection closed")
        self.buf += data

    def send(self, payload):
        mask = os.urandom(4)
        n = len(payload)
        head = bytes([0x82]) + (bytes([0x80 | n]) if n < 126 else bytes([0x80 | 126]) + struct.pack(">H", n))
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def frame(self):
        """The next binary message; Closed (with the reason) on a close frame."""
        while True:
            while len(self.buf) < 2:
                self._fill()
            op, n = self.buf[0] & 0x0F, self.buf[1] & 0x7F
            at = 2
            if n == 126:
                while len(self.buf) < 4:
                    self._fill()
                n, at = struct.unpack(">H", self.buf[2:4])[0], 4
            elif n == 127:
                while len(self.buf) < 10:
                    self._fill()
                n, at = struct.unpack(">Q", self.buf[2:10])[0], 10
            while len(self.buf) < at + n:
                self._fill()
            payload, self.buf = self.buf[at:at + n], self.buf[at + n:]
            if op == 0x8:
                raise Closed(payload[2:].decode(errors="replace"))
            if op == 0x9:  # ping: pong, as a browser does
                self.sock.sendall(bytes([0x8A, 0x80 | len(payload)]) + b"\0\0\0\0" + payload)
                continue
            if op == 0x2:
                return payload

    def message(self, wanted=None):
        """The next message (type, body), skipping others than `wanted` types."""
        while True:
            m = self.frame()
            if m[0] == 21:  # Refused
                return 21, m[2:2 + m[1]].decode(errors="replace")
            if wanted is None or m[0] in wanted:
                return m[0], m[1:]

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Watch:
    """A match's host, read on a thread: the last tick confirmed, and the end."""

    def __init__(self, player, code):
        self.player, self.code = player, code
        self.tick = None
        self.why = None  # why it ended
        self.moved = threading.Condition()
        self.done = threading.Event()
        threading.Thread(target=self._run, daemon=True).start()

    def _run(self):
        try:
            while True:
                kind, body = self.player.message({24})
                if kind != 24:
                    raise Closed(f"refused: {body}")
                with self.moved:
                    self.tick = struct.unpack("<I", body[:4])[0] + body[4]
                    self.moved.notify_all()
        except (Closed, OSError) as e:
            self.why = str(e) or type(e).__name__
        self.done.set()
        with self.moved:
            self.moved.notify_all()

    def wait_for(self, ticks):
        with self.moved:
            self.moved.wait_for(lambda: self.done.is_set() or self.tick is not None, TIMEOUT)
            start = self.tick
            ok = start is not None and self.moved.wait_for(
                lambda: self.done.is_set() or self.tick - start >= ticks, TIMEOUT)
        if self.done.is_set():
            fail(f"the match in {self.code} ended: {self.why}")
        if not ok:
            fail(f"the match in {self.code} stopped at tick {self.tick}")


def text(s):
    b = s.encode()
    return bytes([len(b)]) + b


def hello(version, fingerprint, host):
    seats = b"".join(bytes([(1 if host and i == 0 else 0) | 0x80, 0]) for i in range(4))
    return bytes([1]) + struct.pack("<H", 1) + text(version) + struct.pack("<Q", fingerprint) + \
        bytes([1 if host else 0, 1]) + seats


def welcome_room(body):
    # four seats, a role, then the room code
    return body[6:6 + body[5]].decode()


# --- The fleet -------------------------------------------------------------

class Fleet:
    def __init__(self, relay, source, art):
        self.art = art
        self.procs = {}
        self.tmp = tempfile.mkdtemp(prefix="relay-fleet-")
        self.relay_ports = [free_port(), free_port()]
        self.logs = [os.path.join(art, f"relay{i}.log") for i in range(2)]
        self.relays = []
        for i in range(2):
            self.relays.append(self.start(f"relay{i}", [relay, "--port", str(self.relay_ports[i]),
                                                        "--fleet", f"{i}/2", "--drain-seconds", "120"], self.logs[i]))
        self.http = free_port()
        self.https = free_port()
        self.admin = os.path.join(self.tmp, "admin.sock")
        cert = os.path.join(self.tmp, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=localhost", "-keyout", cert + ".key", "-out", cert + ".crt"],
                       check=True, capture_output=True)
        with open(cert, "w") as out:
            out.write(open(cert + ".crt").read() + open(cert + ".key").read())
        config = open(os.path.join(source, "dist/haproxy/smudgeclash.cfg")).read()
        for old, new in [("log /dev/log local0", "log stderr local0"),
                         ("maxconn 50000", "maxconn 1000"),
                         ("/run/haproxy/admin.sock mode 660", self.admin + " mode 600"),
                         ("bind :80", f"bind 127.0.0.1:{self.http}"),
                         ("bind :443 ssl crt /etc/haproxy/certs/smudgeclash.pem", f"bind 127.0.0.1:{self.https} ssl crt {cert}"),
                         ("10.0.0.10:7777", f"127.0.0.1:{self.relay_ports[0]}"),
                         ("10.0.0.11:7777", f"127.0.0.1:{self.relay_ports[1]}"),
                         # The test's plain port stays plain.
                         ("http-request redirect scheme https", "# http-request redirect scheme https")]:
            if old not in config:
                fail(f"the example configuration has no '{old}' any more")
            config = config.replace(old, new)
        path = os.path.join(art, "haproxy.cfg")
        open(path, "w").write(config)
        self.start("haproxy", ["haproxy", "-db", "-f", path], os.path.join(art, "haproxy.log"))

    def start(self, name, argv, log):
        proc = subprocess.Popen(argv, stdout=open(log, "w"), stderr=subprocess.STDOUT, start_new_session=True,
                                preexec_fn=die_with_parent)
        self.procs[name] = proc
        return proc

    def admin_command(self, command):
        with socket.socket(socket.AF_UNIX) as s:
            s.settimeout(TIMEOUT)
            s.connect(self.admin)
            s.sendall(command.encode() + b"\n")
            out = b""
            while chunk := s.recv(65536):
                out += chunk
        return out.decode()

    def server_states(self):
        """{(backend, server): status} from HAProxy's statistics."""
        states = {}
        for line in self.admin_command("show stat").splitlines():
            f = line.split(",")
            if len(f) > 17 and f[1].startswith("relay"):
                states[(f[0], f[1])] = f[17]
        return states

    def wait_for(self, what, check):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            for name, proc in self.procs.items():
                if proc.poll() is not None and name not in self.stopped:
                    fail(f"{name} exited ({proc.returncode}) while waiting for {what}")
            if check():
                return
            time.sleep(0.1)
        fail(f"timed out waiting for {what}")

    stopped = set()

    def stop(self):
        for proc in self.procs.values():
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    relay, source, art = sys.argv[1:]
    if relay == "not-built":
        skip("the relay program is not built (no target smudgeclash-relay)")
    if not os.access(relay, os.X_OK):
        skip(f"no relay program at {relay}")
    for tool in ["haproxy", "openssl"]:
        if subprocess.run(["sh", "-c", f"command -v {tool}"], capture_output=True).returncode:
            skip(f"{tool} is not installed (bash scripts/setup-test.sh)")
    usage = subprocess.run([relay, "--help"], capture_output=True, text=True)
    if "--fleet" not in usage.stdout + usage.stderr:
        skip("the relay program has no --fleet option yet")
    os.makedirs(art, exist_ok=True)

    fleet = Fleet(relay, source, art)
    players = []
    try:
        fleet.wait_for("HAProxy to see both relays up",
                       lambda: os.path.exists(fleet.admin) and
                       [s for s in fleet.server_states().values() if s == "UP"].__len__() == 4)

        def connect(path, tls=False):
            p = Player(fleet.https if tls else fleet.http, path, tls)
            players.append(p)
            return p

        # The simulation's fingerprint, from a refusal that names it.
        probe = connect("/play/new")
        probe.send(hello("?", 0, True))
        kind, why = probe.message()
        m = VERSION_RE.search(why if kind == 21 else "")
        if not m:
            fail(f"a host with a wrong fingerprint was not refused in words: {kind} {why!r}")
        version, fingerprint = m.group(1), int(m.group(2), 16)

        def create(tls=False):
            host = connect("/play/new", tls)
            host.send(hello(version, fingerprint, True))
            kind, body = host.message({20})
            if kind != 20:
                fail(f"creating a game was refused: {body}")
            return host, welcome_room(body)

        def join(code, tls=False):
            p = connect("/play/" + code, tls)
            p.send(hello(version, fingerprint, False))
            return p, p.message({20})

        # Rooms spread over both relays; each code names the relay that made it.
        rooms = [create(tls=i % 3 == 2) for i in range(6)]
        on = [relay_of(code, 2) for _, code in rooms]
        if set(on) != {0, 1}:
            fail(f"six games all went to one relay: {[c for _, c in rooms]}")
        for (_, code), r in zip(rooms, on):
            logs = [open(fleet.logs[i]).read() for i in range(2)]
            if code not in logs[r] or code in logs[1 - r]:
                fail(f"room {code} should be on relay{r} alone (see {fleet.logs[0]}, {fleet.logs[1]})")
        print(f"rooms: {', '.join(f'{c}@relay{r}' for (_, c), r in zip(rooms, on))}")

        # Every room is joined by its code, whatever the case and the scheme.
        joiners = {}
        for i, (_, code) in enumerate(rooms):
            p, (kind, body) = join(code.lower() if i % 2 else code, tls=i % 3 == 0)
            if kind != 20 or welcome_room(body) != code:
                fail(f"joining {code} through HAProxy did not reach its game: {kind} {body!r}")
            joiners[code] = p
        unknown = next(c for c in ("ABCDEF", "ABCDEG", "ABCDEH") if c not in [c for _, c in rooms])
        kind, why = join(unknown)[1]
        if kind != 21 or not why:
            fail(f"a code that names no game was not refused in words: {kind} {why!r}")
        print(f"joins: all six reach their game; an unknown code: \"{why}\"")

        # A match on each relay.
        match = {}
        for r in (0, 1):
            host, code = rooms[on.index(r)]
            host.send(bytes([4, 2, 0]))  # StartMatch: two players
            for p in (host, joiners[code]):
                if p.message({23})[0] != 23:
                    fail(f"the match in {code} did not start")
            match[r] = (host, code)

        # From here on each match's host reads on a thread of its own, so
        # that a tick seen is a tick just sent.
        watches = {r: Watch(*match[r]) for r in (0, 1)}

        def plays_on(r, ticks=30):
            """The match on relay r confirms `ticks` more ticks from now."""
            watches[r].wait_for(ticks)

        plays_on(0)
        plays_on(1)

        # Drain relay0 as for an upgrade: HAProxy first, then SIGTERM.
        fleet.admin_command("set server relays_new/relay0 state drain")
        fleet.stopped.add("relay0")
        os.killpg(fleet.relays[0].pid, signal.SIGTERM)
        for _ in range(4):
            _, code = create()
            if relay_of(code, 2) != 1:
                fail(f"a game created during relay0's drain went to it: {code}")
        plays_on(0)
        plays_on(1)
        if fleet.relays[0].poll() is not None:
            fail("relay0 exited with a match still running in its grace")
        print("drain: new games go to relay1; relay0's match plays on")

        # Kill relay0: its players lose the connection; relay1's match goes on.
        os.killpg(fleet.relays[0].pid, signal.SIGKILL)
        fleet.relays[0].wait()
        code0 = match[0][1]
        if not watches[0].done.wait(TIMEOUT):
            fail(f"the players of {code0} were not told their relay went away")
        plays_on(1)
        fleet.wait_for("HAProxy to see relay0 down",
                       lambda: fleet.server_states().get(("relays_rooms", "relay0")) == "DOWN")
        kind, why = join(code0)[1]
        if kind != 21:
            fail(f"joining {code0} after its relay died was not refused: {kind}")
        plays_on(1)
        print(f"kill: relay0's players are cut off, a join to its room is told \"{why}\"; relay1 plays on")
        print("PASS: two relays behind HAProxy")
    finally:
        for p in players:
            p.close()
        fleet.stop()


if __name__ == "__main__":
    # A timeout's SIGTERM still cleans up (the finally blocks run).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: stopped by SIGTERM"))
    try:
        main()
    except AssertionError as e:
        print(f"FAIL: {e}")
        sys.exit(1)
