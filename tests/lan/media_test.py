"""Fetches a master's kiosk films by byte range with Debian's curl, a client that shares no code with ours,
pinned to the master's key and carrying a kiosk's token. An assistant's token is refused in lan_tests, since
no assistant pairs through a device's code.

    media_test.py PATH_OF_TESSARON_HEADLESS
"""

import base64
import hashlib
import http.client
import json
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

from headless_host import expect, headless_host

PIECE = 3 << 20


def trusting():
    context = ssl.create_default_context()
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    return context


def post(port, path, body):
    connection = http.client.HTTPSConnection("127.0.0.1", port, context=trusting(), timeout=10)
    connection.request("POST", path, json.dumps(body), {"Content-Type": "application/json"})
    answer = connection.getresponse()
    return answer.status, json.loads(answer.read())


def pinned_key(port, cert_sha256):
    """The curl pin of the master's public key, once its certificate is the one that pairing named."""
    der = ssl.get_server_certificate(("127.0.0.1", port))
    expect("the certificate is the one the device pins",
           hashlib.sha256(ssl.PEM_cert_to_DER_cert(der)).hexdigest(), cert_sha256)
    key = subprocess.run(["openssl", "x509", "-pubkey", "-noout"], input=der.encode(), capture_output=True,
                         check=True).stdout
    spki = subprocess.run(["openssl", "pkey", "-pubin", "-outform", "der"], input=key, capture_output=True,
                          check=True).stdout
    return "sha256//" + base64.b64encode(hashlib.sha256(spki).digest()).decode()


class Curl:
    def __init__(self, port, pin, folder):
        self.base = f"https://127.0.0.1:{port}"
        self.pin = pin
        self.folder = folder

    def arguments(self, path, token, headers, extra=()):
        arguments = ["curl", "--silent", "--insecure", "--pinnedpubkey", self.pin, "--max-time", "60",
                     "--noproxy", "*", "--output", os.path.join(self.folder, "body"),
                     "--dump-header", os.path.join(self.folder, "head"), *extra]
        if token:
            arguments += ["--header", f"Authorization: Bearer {token}"]
        for header in headers:
            arguments += ["--header", header]
        return [*arguments, self.base + path]

    def get(self, path, token, *headers, extra=()):
        """The status, the content-range (or the error's code) and the body's length and first bytes."""
        subprocess.run(self.arguments(path, token, headers, extra), check=True)
        with open(os.path.join(self.folder, "head"), "rb") as head, \
                open(os.path.join(self.folder, "body"), "rb") as body:
            lines = head.read().decode().split("\r\n")
            payload = body.read()
        status = int(lines[0].split()[1])
        fields = dict(line.split(": ", 1) for line in lines[1:] if ": " in line)
        if status == 206:
            expect("a piece is not kept anywhere", (fields["content-type"], fields["cache-control"]),
                   ("application/octet-stream", "no-store"))
            return status, fields["content-range"], len(payload), payload[:10]
        return status, json.loads(payload)["error"]["code"]


def store_film(invoke, data, finish=True):
    sha = hashlib.sha256(data).hexdigest()
    invoke("kiosk_media_begin", sha=sha)
    for offset in range(0, len(data), PIECE):
        invoke("kiosk_media_append", sha=sha, offset=offset,
               base64=base64.b64encode(data[offset:offset + PIECE]).decode())
    if finish:
        expect("the film is kept", invoke("kiosk_media_finish", sha=sha), True)
    return sha


def check(program):
    with headless_host(program) as invoke, tempfile.TemporaryDirectory() as folder:
        invoke("setup_master")
        invoke("staff_create", name="Ana", role="owner")
        staff_id = invoke("get_staff")[0]["id"]
        port = free_port()
        status = invoke("set_lan_settings", enabled=True, advertise=False, port=port, actorStaffId=staff_id)

        def paired(role):
            code = invoke("generate_pairing_code", actorStaffId=staff_id)["code"]
            answer, device = post(port, "/v1/pair", {"code": code, "deviceName": role, "role": role,
                                                     "appVersion": invoke("app_version")})
            assert answer == 200, device
            return device["deviceToken"]

        kiosk = paired("kiosk")
        curl = Curl(port, pinned_key(port, status["certSha256"]), folder)

        small_data = b"0123456789abcdefghijklmno"
        small = store_film(invoke, small_data)
        large_data = os.urandom(20 << 20)
        large = store_film(invoke, large_data)
        unfinished = store_film(invoke, b"still arriving", finish=False)
        media = f"/v1/media/{small}"
        ranges = [
            ("0-9", (206, "bytes 0-9/25", 10, small_data[:10])),
            ("20-99", (206, "bytes 20-24/25", 5, small_data[20:])),
            ("25-30", (416, "RANGE")),
            ("+0-+9", (206, "bytes 0-9/25", 10, small_data[:10])),
            ("100-", (400, "RANGE_REQUIRED")),
            ("-100", (400, "RANGE_REQUIRED")),
            ("0-1,5-6", (400, "RANGE_REQUIRED")),
            ("9-3", (400, "RANGE_REQUIRED")),
            ("0-18446744073709551616", (400, "RANGE_REQUIRED")),
        ]
        for asked, wanted in ranges:
            expect(f"bytes={asked}", curl.get(media, kiosk, f"Range: bytes={asked}"), wanted)
        for header in ["Range: Bytes=0-1", "Range: bytes= 0-1"]:
            expect(header, curl.get(media, kiosk, header), (400, "RANGE_REQUIRED"))
        expect("no range at all", curl.get(media, kiosk), (400, "RANGE_REQUIRED"))
        expect("curl's own --range", curl.get(media, kiosk, extra=["--range", "5-9"]),
               (206, "bytes 5-9/25", 5, small_data[5:10]))

        whole = f"bytes=0-{(8 << 20) - 1}"
        expect("8 MiB exactly", curl.get(f"/v1/media/{large}", kiosk, f"Range: {whole}"),
               (206, f"bytes 0-{(8 << 20) - 1}/{20 << 20}", 8 << 20, large_data[:10]))
        expect("one byte more", curl.get(f"/v1/media/{large}", kiosk, f"Range: bytes=0-{8 << 20}"), (416, "RANGE"))
        expect("the last piece ends with the film",
               curl.get(f"/v1/media/{large}", kiosk, f"Range: bytes={(16 << 20) + 5}-{(24 << 20)}"),
               (206, f"bytes {(16 << 20) + 5}-{(20 << 20) - 1}/{20 << 20}", (4 << 20) - 5,
                large_data[(16 << 20) + 5:(16 << 20) + 15]))

        for name, wanted in [(small.upper(), (404, "NOT_FOUND")), (small[1:], (404, "NOT_FOUND")),
                             (unfinished, (404, "NOT_FOUND")), ("0" * 64, (404, "NOT_FOUND"))]:
            expect(f"/v1/media/{name[:8]}…", curl.get(f"/v1/media/{name}", kiosk, "Range: bytes=0-9"), wanted)
        expect("a bad range of a film that does not exist",
               curl.get(f"/v1/media/{'0' * 64}", kiosk, "Range: bytes=9-3"), (400, "RANGE_REQUIRED"))
        expect("no token", curl.get(media, None, "Range: bytes=0-9"), (401, "UNAUTHENTICATED"))

        check_nobody_waits(curl, port, kiosk, large, invoke, staff_id)
        check_a_kiosk_copies(program, invoke, staff_id, port, large, large_data)


def check_a_kiosk_copies(program, master, staff_id, port, sha, data):
    """A kiosk in a process of its own copies a film, and goes on where a copy cut off by the master stopped."""
    with headless_host(program) as kiosk:
        kiosk("setup_replica", masterUrl=f"https://127.0.0.1:{port}", deviceName="Door",
              code=master("generate_pairing_code", actorStaffId=staff_id)["code"], role="kiosk")
        expect("a kiosk copies the film", kiosk("kiosk_media_fetch", sha=sha), True)
        expect("and holds it whole", kiosk("kiosk_media_held", shas=[sha]), [[sha, len(data)]])
        played = b"".join(base64.b64decode(kiosk("kiosk_media_read", sha=sha, offset=offset, len=PIECE))
                          for offset in range(0, len(data), PIECE))
        expect("what it plays is the film", hashlib.sha256(played).hexdigest(), sha)
        expect("the venue no longer lists it", kiosk("kiosk_media_prune", keep=[]), 1)

        # Cut off when the master went away after five pieces of a mebibyte.
        partial = os.path.join(kiosk.data_dir, "kiosk-media", sha + ".part")
        with open(partial, "wb") as file:
            file.write(data[:5 << 20])
        master("set_lan_settings", enabled=False, advertise=False, port=port, actorStaffId=staff_id)
        expect("without its master the kiosk goes on without the film", kiosk("kiosk_media_fetch", sha=sha), False)
        expect("and keeps what it had", os.path.getsize(partial), 5 << 20)
        master("set_lan_settings", enabled=True, advertise=False, port=port, actorStaffId=staff_id)
        expect("with its master back it goes on where it stopped", kiosk("kiosk_media_fetch", sha=sha), True)
        expect("and holds the film", kiosk("kiosk_media_held", shas=[sha]), [[sha, len(data)]])
        expect("no partial file is left", os.path.exists(partial), False)


def check_nobody_waits(curl, port, kiosk, large, invoke, staff_id):
    """A reader that takes its piece a byte at a time, and one that asks and never reads, hold up nobody."""
    slow = subprocess.Popen(curl.arguments(f"/v1/media/{large}", kiosk, [f"Range: bytes=0-{(8 << 20) - 1}"],
                                           ["--limit-rate", "1k"]))
    stalled = []
    for _ in range(4):
        raw = socket.create_connection(("127.0.0.1", port))
        tls = trusting().wrap_socket(raw)
        tls.sendall(f"GET /v1/media/{large} HTTP/1.1\r\nHost: m\r\nAuthorization: Bearer {kiosk}\r\n"
                    f"Range: bytes=0-{(8 << 20) - 1}\r\n\r\n".encode())
        stalled.append(tls)
    time.sleep(1)
    started = time.monotonic()
    expect("a piece for another reader", curl.get(f"/v1/media/{large}", kiosk, "Range: bytes=0-9")[:2],
           (206, f"bytes 0-9/{20 << 20}"))
    invoke("get_staff")
    expect("comes at once", time.monotonic() - started < 5, True)
    slow.kill()
    slow.wait()
    for tls in stalled:
        tls.close()


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


if __name__ == "__main__":
    check(*sys.argv[1:])
