#!/usr/bin/env python3
"""The delaying proxy: bytes pass unchanged and in order, each chunk no sooner
than its planned delay, late chunks hold back the ones behind them, and a seed
gives the same plan again. Checks bounds that hold on any machine (nothing
arrives early); never that something is fast."""
import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PROXY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "delay_proxy.py")
PATIENCE = 30  # seconds: a wait this long is a failure, not a slow machine


class EchoServer:
    """Echoes every connection on 127.0.0.1, on a thread of its own."""

    def __init__(self):
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        try:
            conn, _ = self.listener.accept()
        except OSError:
            return
        with conn:
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            while data := conn.recv(65536):
                conn.sendall(data)

    def close(self):
        try:
            self.listener.shutdown(socket.SHUT_RDWR)  # wakes an accept that waits
        except OSError:
            pass
        self.listener.close()
        self.thread.join(PATIENCE)


class ProxyRun:
    """The proxy as a process, with its log; ends it when done."""

    def __init__(self, target_port, *options):
        self.dir = tempfile.TemporaryDirectory(prefix="smudgeclash-proxy-test-")
        self.log = os.path.join(self.dir.name, "chunks.jsonl")
        self.process = subprocess.Popen(
            [sys.executable, PROXY, "--target-port", str(target_port), "--log", self.log, "--max-seconds", "120",
             *options], stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline())

    def chunks(self, total_bytes=0):
        """The log, once it tells of total_bytes each way (the proxy writes a
        line just after it handed the chunk on)."""
        deadline = time.monotonic() + PATIENCE
        while True:
            with open(self.log, encoding="utf-8") as f:
                chunks = [json.loads(line) for line in f if line.endswith("\n")]
            if all(sum(c["bytes"] for c in chunks if c["dir"] == d) >= total_bytes for d in ("up", "down")):
                return chunks
            if time.monotonic() > deadline:
                raise AssertionError(f"the log never told of {total_bytes} bytes each way")
            time.sleep(0.01)

    def close(self):
        self.process.terminate()
        self.process.wait(PATIENCE)
        self.process.stdout.close()
        self.dir.cleanup()


def exchange(port, count, size=100, gap=0.005):
    """Sends numbered messages through the proxy, apart in time, and reads the
    echo; returns what was sent, what came back, and the shortest round trip."""
    sent = b"".join(bytes([i % 251]) * size for i in range(count))
    received = bytearray()
    shortest = float("inf")
    with socket.create_connection(("127.0.0.1", port), timeout=PATIENCE) as s:
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        first_sent = time.monotonic()
        s.sendall(sent[:size])
        received += s.recv(65536)
        shortest = time.monotonic() - first_sent
        for i in range(1, count):
            time.sleep(gap)
            s.sendall(sent[i * size:(i + 1) * size])
        while len(received) < len(sent):
            data = s.recv(65536)
            if not data:
                break
            received += data
    return sent, bytes(received), shortest


class DelayProxyTest(unittest.TestCase):
    def run_proxy(self, *options):
        echo = EchoServer()
        self.addCleanup(echo.close)
        proxy = ProxyRun(echo.port, *options)
        self.addCleanup(proxy.close)
        return proxy

    def test_delays_every_chunk_and_keeps_order(self):
        proxy = self.run_proxy("--late-rate", "0.3", "--seed", "7")
        sent, received, shortest = exchange(proxy.port, 120)
        self.assertEqual(received, sent)
        self.assertGreaterEqual(shortest, 2 * 0.055)  # there and back, each at least 75 - 20 ms

        chunks = proxy.chunks(len(sent))
        for direction in ("up", "down"):
            mine = [c for c in chunks if c["dir"] == direction]
            self.assertEqual(sum(c["bytes"] for c in mine), len(sent))
            late = [c for c in mine if c["late"]]
            self.assertTrue(late and len(late) < len(mine), "some chunks late, not all")
            previous = 0.0
            for c in mine:
                planned = c["due"] - c["arrived"]
                low, high = (255, 495) if c["late"] else (55, 95)
                self.assertTrue(low <= planned <= high, c)
                self.assertGreaterEqual(c["delivered"], c["due"])
                self.assertGreaterEqual(c["delivered"], previous)  # held back behind a late one
                previous = c["delivered"]
            # A chunk that was due before the late one ahead of it waited for it.
            held = [b for a, b in zip(mine, mine[1:]) if a["late"] and b["due"] < a["due"]]
            self.assertTrue(held, "a late chunk held back the next")

    def test_a_seed_gives_the_same_plan(self):
        def plan(seed):
            proxy = self.run_proxy("--seed", str(seed), "--late-rate", "0.2", "--delay-ms", "10",
                                   "--jitter-ms", "5", "--late-min-ms", "20", "--late-max-ms", "40")
            sent, _, _ = exchange(proxy.port, 30)
            chunks = [c for c in proxy.chunks(len(sent)) if c["dir"] == "up"]
            return [(round(c["due"] - c["arrived"], 6), c["late"]) for c in chunks][:10]

        first = plan(3)
        self.assertEqual(len(first), 10)
        self.assertEqual(plan(3), first)
        self.assertNotEqual(plan(4), first)

    def test_ends_by_itself(self):
        echo = EchoServer()
        self.addCleanup(echo.close)
        process = subprocess.run([sys.executable, PROXY, "--target-port", str(echo.port), "--max-seconds", "0.2"],
                                 capture_output=True, text=True, timeout=PATIENCE)
        self.assertEqual(process.returncode, 0, process.stderr)
        self.assertTrue(process.stdout.strip().isdigit())

    def test_refuses_figures_that_do_not_fit(self):
        for options in (["--target-port", "0"], ["--target-port", "1", "--jitter-ms", "90"],
                        ["--target-port", "1", "--late-rate", "2"]):
            process = subprocess.run([sys.executable, PROXY, *options], capture_output=True, timeout=PATIENCE)
            self.assertEqual(process.returncode, 2, options)


if __name__ == "__main__":
    unittest.main()
