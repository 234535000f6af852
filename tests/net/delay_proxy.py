#!/usr/bin/env python3
"""A TCP proxy on 127.0.0.1 that makes the loopback look like a long path.

This kernel has no netem, so the delay is added in user space: every chunk
read from one side is handed to the other side 75 ms +- 20 ms later (uniform,
from a seeded generator), and 2 % of the chunks arrive 200-400 ms later still,
as a retransmitted segment would. TCP keeps order, so a chunk is delivered at
the later of its own due time and the delivery of the chunk before it: a late
chunk holds back those behind it.

    delay_proxy.py --target-port 5000 [--port 0] [--seed 1] [--log FILE]

Prints the port it listens on (one line) once it listens, and ends by itself
after --max-seconds. Both sides use TCP_NODELAY, so a message is not held for
the next one.
"""
import argparse
import asyncio
import json
import random
import socket
import sys


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--target-port", type=int, required=True, help="forward to 127.0.0.1:PORT")
    parser.add_argument("--port", type=int, default=0, help="listen on 127.0.0.1:PORT (0: any free port)")
    parser.add_argument("--delay-ms", type=float, default=75.0)
    parser.add_argument("--jitter-ms", type=float, default=20.0, help="the delay varies by up to this either way")
    parser.add_argument("--late-rate", type=float, default=0.02, help="the share of chunks that arrive late")
    parser.add_argument("--late-min-ms", type=float, default=200.0)
    parser.add_argument("--late-max-ms", type=float, default=400.0)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-seconds", type=float, default=900.0, help="end after this long")
    parser.add_argument("--log", help="write one JSON line per chunk delivered")
    args = parser.parse_args(argv)
    if not 0 < args.target_port < 65536 or not 0 <= args.port < 65536:
        parser.error("ports are 1 to 65535 (0 to listen on any)")
    if args.jitter_ms > args.delay_ms or not 0 <= args.late_rate <= 1 or args.late_min_ms > args.late_max_ms:
        parser.error("the figures do not make sense together")
    return args


class Proxy:
    def __init__(self, args):
        self.args = args
        self.connections = 0
        self.log = open(args.log, "w", encoding="utf-8") if args.log else None
        self.start = None

    def now_ms(self):
        return (asyncio.get_running_loop().time() - self.start) * 1000.0

    def plan(self, rng):
        """The extra time, in ms, one chunk spends on the way, and whether it is late."""
        a = self.args
        delay = a.delay_ms + rng.uniform(-a.jitter_ms, a.jitter_ms)
        late = rng.random() < a.late_rate
        if late:
            delay += rng.uniform(a.late_min_ms, a.late_max_ms)
        return delay, late

    async def pump(self, conn, direction, reader, writer):
        # Each direction of each connection has its own generator, so a seed
        # gives the same delays whatever the other direction does.
        rng = random.Random(f"{self.args.seed}-{conn}-{direction}")
        queue = asyncio.Queue()

        async def read():
            while True:
                try:
                    data = await reader.read(65536)
                except (ConnectionError, OSError):
                    data = b""
                arrived = self.now_ms()
                if not data:
                    await queue.put((None, arrived, arrived, False))
                    return
                delay, late = self.plan(rng)
                await queue.put((data, arrived, arrived + delay, late))

        async def deliver():
            seq = 0
            while True:
                data, arrived, due, late = await queue.get()
                wait = due - self.now_ms()
                if wait > 0:
                    await asyncio.sleep(wait / 1000.0)
                if data is None:
                    if writer.can_write_eof():
                        writer.write_eof()
                    return
                writer.write(data)
                await writer.drain()
                if self.log:
                    self.log.write(json.dumps({
                        "conn": conn, "dir": direction, "seq": seq, "bytes": len(data), "arrived": arrived,
                        "due": due, "late": late, "delivered": self.now_ms()}) + "\n")
                    self.log.flush()
                seq += 1

        reading = asyncio.ensure_future(read())
        try:
            await deliver()
        finally:
            reading.cancel()

    async def serve(self, client_reader, client_writer):
        conn = self.connections
        self.connections += 1
        set_nodelay(client_writer)
        try:
            target_reader, target_writer = await asyncio.open_connection("127.0.0.1", self.args.target_port)
        except OSError:
            client_writer.close()
            return
        set_nodelay(target_writer)
        try:
            await asyncio.gather(self.pump(conn, "up", client_reader, target_writer),
                                 self.pump(conn, "down", target_reader, client_writer))
        except (ConnectionError, OSError):
            pass
        finally:
            client_writer.close()
            target_writer.close()

    async def run(self):
        self.start = asyncio.get_running_loop().time()
        server = await asyncio.start_server(self.serve, "127.0.0.1", self.args.port)
        print(server.sockets[0].getsockname()[1], flush=True)
        async with server:
            try:
                await asyncio.wait_for(server.serve_forever(), self.args.max_seconds)
            except asyncio.TimeoutError:
                pass


def set_nodelay(writer):
    sock = writer.get_extra_info("socket")
    if sock is not None:
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)


def main(argv):
    args = parse_args(argv)
    try:
        asyncio.run(Proxy(args).run())
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
