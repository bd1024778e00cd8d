#!/usr/bin/python3
"""What the restreamer costs: its CPU and memory for each stream it pulls and each viewer it serves.

    bench/restreamer.py [--restreamer build/bin/tessaron-restreamer] [--seconds 15]

For a camera of 640×480 at 1 Mbit/s and one of 1080p at 4 Mbit/s (the test camera of tests/support/camera, 15
pictures a second), it measures the restreamer idle, pulling four streams with one viewer each, and pulling one
stream to sixteen viewers, and prints Markdown rows: a stream's share is what four streams add over idle, divided by four; a
viewer's is what fifteen more viewers add over one, divided by fifteen. CPU is the restreamer's user and system
time over the window, as a share of one core; memory its resident set at the window's end.
"""

import argparse
import asyncio
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

import websockets

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OFFERED = "avc1.640029,avc1.64002A,avc1.640033,avc1.42E01E,hvc1.1.6.L153.B0"
TICKS = os.sysconf("SC_CLK_TCK")

TARGETS = {"stream_cpu": 5.0, "stream_mib": 16.0, "viewer_cpu": 1.0, "viewer_mib": 2.0}


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as file:
        fields = file.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as file:
        for line in file:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


class Restreamer:
    def __init__(self, program, folder):
        self.port = free_port()
        config = os.path.join(folder, "restreamer.yaml")
        with open(config, "w") as file:
            file.write(f'api:\n  listen: "127.0.0.1:{self.port}"\n  origin: "tessaron://bench"\n')
        self.log = open(os.path.join(folder, "restreamer.log"), "a")
        self.process = subprocess.Popen([program, "-config", config], stdin=subprocess.PIPE, stderr=self.log)
        for _ in range(200):
            try:
                urllib.request.urlopen(f"http://127.0.0.1:{self.port}/api", timeout=1).read()
                return
            except OSError:
                time.sleep(0.025)
        sys.exit("the restreamer did not listen")

    def put(self, name, source):
        query = urllib.parse.urlencode({"name": name, "src": source})
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/api/streams?{query}", method="PUT")
        urllib.request.urlopen(request, timeout=5).read()

    def stop(self):
        self.process.stdin.close()
        self.process.wait(10)
        self.log.close()


async def view(port, name, stop):
    async with websockets.connect(f"ws://127.0.0.1:{port}/api/ws?src={name}", max_size=None) as socket:
        await socket.send(json.dumps({"type": "mse", "value": OFFERED}))
        while not stop.is_set():
            try:
                await asyncio.wait_for(socket.recv(), 1)
            except asyncio.TimeoutError:
                pass


async def measure(restreamer, viewers, seconds):
    """The restreamer's CPU share of one core and its memory while the viewers play, after they have begun."""
    stop = asyncio.Event()
    tasks = [asyncio.create_task(view(restreamer.port, name, stop)) for name in viewers]
    await asyncio.sleep(5)  # the pulls connect, analyse and send their first fragments
    pid = restreamer.process.pid
    began, cpu = time.monotonic(), cpu_seconds(pid)
    await asyncio.sleep(seconds)
    share = (cpu_seconds(pid) - cpu) / (time.monotonic() - began) * 100
    memory = resident_mib(pid)
    stop.set()
    await asyncio.gather(*tasks, return_exceptions=True)
    return share, memory


def row(what, measured, target, unit):
    verdict = "met" if measured <= target else "missed"
    print(f"| {what} | {measured:.2f} {unit} | {target:g} {unit} | {verdict} |", flush=True)


def bench(program, width, height, bitrate, seconds):
    with tempfile.TemporaryDirectory(prefix="tessaron-bench-camera-") as folder:
        camera = subprocess.Popen([sys.executable, os.path.join(ROOT, "tests/support/camera/rtsp_camera.py"),
                                   "--dir", folder, "--width", str(width), "--height", str(height),
                                   "--bitrate", str(bitrate)],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            ports = json.loads(camera.stdout.readline())
            source = f"rtsp://viewer:camera@127.0.0.1:{ports['digest']}/stream"
            figures = {}
            for case, names in (("idle", []), ("four", [f"s{n}" for n in range(4)]), ("one", ["s0"]),
                                ("sixteen", ["s0"] * 16)):
                restreamer = Restreamer(program, folder)
                for name in set(names):
                    restreamer.put(name, source)
                figures[case] = asyncio.run(measure(restreamer, names, seconds))
                restreamer.stop()
        finally:
            camera.kill()
            camera.wait()
    size = f"{width}×{height}"
    row(f"restreamer, CPU per stream at {size}", (figures["four"][0] - figures["idle"][0]) / 4,
        TARGETS["stream_cpu"], "% of a core")
    row(f"restreamer, memory per stream at {size}", (figures["four"][1] - figures["idle"][1]) / 4,
        TARGETS["stream_mib"], "MiB")
    row(f"restreamer, CPU per viewer at {size}", (figures["sixteen"][0] - figures["one"][0]) / 15,
        TARGETS["viewer_cpu"], "% of a core")
    row(f"restreamer, memory per viewer at {size}", (figures["sixteen"][1] - figures["one"][1]) / 15,
        TARGETS["viewer_mib"], "MiB")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--restreamer", default=os.path.join(ROOT, "build/bin/tessaron-restreamer"))
    parser.add_argument("--seconds", type=float, default=15)
    options = parser.parse_args()
    # At what cameras of those sizes commonly send.
    for width, height, bitrate in ((640, 480, 1000), (1920, 1080, 4000)):
        bench(options.restreamer, width, height, bitrate, options.seconds)


if __name__ == "__main__":
    main()
