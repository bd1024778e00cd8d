"""Follows a master's event stream with python3-websockets, a client that shares no code with ours.

    stream_test.py PATH_OF_TESSARON_HEADLESS

It runs in a network namespace of its own where it can make one, so that nothing it opens is seen elsewhere;
elsewhere on a free port of this machine.
"""

import asyncio
import hashlib
import http.client
import json
import os
import socket
import ssl
import subprocess
import sys

import websockets

from headless_host import expect, headless_host

PORT = 7355
EVENT_KEYS = ["epoch", "seq", "eventId", "commandId", "type", "v", "businessDate", "orderId", "payload",
              "createdAt"]




def trusting(protocols=("http/1.1",)):
    """Trusts whatever certificate it is shown, as a device does before it pins one."""
    context = ssl.create_default_context()
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    context.set_alpn_protocols(list(protocols))
    return context


def handshake(protocols):
    """The protocol that the master chose and the fingerprint of its certificate; None when it hung up."""
    try:
        with socket.create_connection(("127.0.0.1", PORT), timeout=10) as raw, \
                trusting(protocols).wrap_socket(raw) as tls:
            return tls.selected_alpn_protocol(), hashlib.sha256(tls.getpeercert(binary_form=True)).hexdigest()
    except ssl.SSLError:
        return None


def post(path, body):
    connection = http.client.HTTPSConnection("127.0.0.1", PORT, context=trusting(), timeout=10)
    connection.request("POST", path, json.dumps(body), {"Content-Type": "application/json"})
    answer = connection.getresponse()
    return answer.status, json.loads(answer.read())


async def frames_until(socket_, wanted, limit=30):
    """Reads frames until one of type `wanted`; answers it with the types that came before."""
    before = []
    while True:
        frame = json.loads(await asyncio.wait_for(socket_.recv(), limit))
        if frame["type"] == wanted:
            return frame, before
        before.append(frame["type"])


async def follow(invoke, device, staff_id):
    address = f"wss://127.0.0.1:{PORT}/v1/stream"
    try:
        await websockets.connect(address, ssl=trusting(), extra_headers={"Authorization": "Bearer not-a-token"})
        expect("a wrong token is refused", "opened", 401)
    except websockets.exceptions.InvalidStatusCode as refusal:
        expect("a wrong token is refused before the upgrade", refusal.status_code, 401)

    authorization = {"Authorization": f"Bearer {device['deviceToken']}"}
    async with websockets.connect(address, ssl=trusting(), extra_headers=authorization) as stream:
        await stream.send(json.dumps({"appVersion": invoke("app_version"), "deviceId": device["deviceId"],
                                      "lastEpoch": 0, "lastSeq": 0, "model": None, "staffId": None,
                                      "type": "hello"}))
        hello = json.loads(await asyncio.wait_for(stream.recv(), 30))
        expect("the master answers with its hello", (hello["type"], hello["epoch"], hello["version"]),
               ("hello", 0, invoke("app_version")))
        expect("the hello lists the commands that the master accepts",
               {"order.open", "tender.apply"} <= set(hello["commands"]), True)
        backlog, _ = await frames_until(stream, "heartbeat")
        expect("the backlog ends with a heartbeat at the master's head", backlog["seq"], hello["seq"])

        command = {"commandId": "python-register-1", "type": "register.open", "deviceId": "master",
                   "staffId": staff_id, "issuedAt": "2026-01-01T00:00:00.000Z",
                   "payload": {"openingFloatMinor": 250}}
        invoke("submit_command", command=command)
        frame, _ = await frames_until(stream, "event")
        event = frame["event"]
        expect("a live event carries its keys in order, and no order id when it has none", list(event),
               [key for key in EVENT_KEYS if key != "orderId"])
        expect("it is the command's, next in the log",
               (event["type"], event["commandId"], event["seq"], event["payload"]["openingFloatMinor"]),
               ("register.opened", "python-register-1", hello["seq"] + 1, 250))

        invoke("revoke_device", deviceId=device["deviceId"], actorStaffId=staff_id)
        try:
            while True:
                await asyncio.wait_for(stream.recv(), 30)
        except websockets.exceptions.ConnectionClosed:
            expect("revoking the device ends its stream", True, True)


def check(program):
    with headless_host(program) as invoke:
        invoke("setup_master")
        invoke("set_venue_config", entries=[["venue.name", "Café Aurora"]])
        invoke("staff_create", name="Ana", role="owner")
        staff_id = invoke("get_staff")[0]["id"]
        status = invoke("set_lan_settings", enabled=True, advertise=False, port=PORT, actorStaffId=staff_id)
        expect("the master listens", (status["listeningOn"], status["error"]), (PORT, None))

        expect("ALPN settles on HTTP/1.1 when a client offers both",
               handshake(["h2", "http/1.1"]), ("http/1.1", status["certSha256"]))
        expect("a client that speaks only HTTP/2 is turned away", handshake(["h2"]), None)

        code = invoke("generate_pairing_code", actorStaffId=staff_id)["code"]
        answer, device = post("/v1/pair", {"code": code, "deviceName": "Python", "role": "terminal",
                                          "appVersion": invoke("app_version")})
        expect("a code pairs the client", (answer, device["certSha256"]), (200, status["certSha256"]))
        asyncio.run(follow(invoke, device, staff_id))


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main(argument, *rest):
    global PORT
    if argument == "--isolated":
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
        return check(*rest)
    os.environ["PATH"] += os.pathsep + "/usr/sbin"
    isolated = ["unshare", "--map-root-user", "--net"]
    if subprocess.run([*isolated, "true"], stderr=subprocess.DEVNULL).returncode != 0:
        PORT = free_port()
        return check(argument)
    return subprocess.run([*isolated, sys.executable, __file__, "--isolated", argument]).returncode


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
