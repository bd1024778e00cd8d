#!/usr/bin/python3
"""Plays a stream of the restreamer as the web view's MSE player does, and keeps what arrives.

    play.py URL OUT_FILE [--fragments N] [--origin ORIGIN] [--codecs LIST] [--hold SECONDS] [--slow]

It sends {"type":"mse","value":LIST}, then writes the initialisation segment and N fragments to OUT_FILE, and
prints one line of JSON: {"mse": the answer's value, "fragments": N, "error": text or null, "status": the
refused upgrade's status or null}. --slow reads nothing more after the answer for --hold seconds, as a stalled
player would, and then reads on.
"""

import argparse
import asyncio
import json

import websockets

OFFERED = "avc1.640029,avc1.64002A,avc1.640033,avc1.42E01E,hvc1.1.6.L153.B0,mp4a.40.2,opus"


async def play(options):
    report = {"mse": None, "fragments": 0, "error": None, "status": None}
    headers = {"Origin": options.origin} if options.origin else {}
    try:
        async with websockets.connect(options.url, extra_headers=headers, max_size=None,
                                      max_queue=1 if options.slow else 32) as socket:
            await socket.send(json.dumps({"type": "mse", "value": options.codecs}))
            with open(options.out, "wb") as out:
                got_init = False
                while report["fragments"] < options.fragments:
                    message = await asyncio.wait_for(socket.recv(), 30)
                    if isinstance(message, str):
                        answer = json.loads(message)
                        if answer["type"] == "mse":
                            report["mse"] = answer["value"]
                            if options.slow:
                                await asyncio.sleep(options.hold)
                        else:
                            report["error"] = answer["value"]
                            break
                        continue
                    out.write(message)
                    out.flush()
                    if got_init:
                        report["fragments"] += 1
                    got_init = True
    except websockets.exceptions.InvalidStatusCode as refused:
        report["status"] = refused.status_code
    except websockets.exceptions.ConnectionClosed as closed:
        report["error"] = report["error"] or f"closed: {closed}"
    print(json.dumps(report), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("url")
    parser.add_argument("out")
    parser.add_argument("--fragments", type=int, default=3)
    parser.add_argument("--origin")
    parser.add_argument("--codecs", default=OFFERED)
    parser.add_argument("--hold", type=float, default=0)
    parser.add_argument("--slow", action="store_true")
    asyncio.run(play(parser.parse_args()))


if __name__ == "__main__":
    main()
