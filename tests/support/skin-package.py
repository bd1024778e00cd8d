"""Writes a kiosk skin package as described on standard input, hostile ones too.

Input: {"out": path, "entries": [{"name", "text" | "base64" | "zeros" | "random", "head", "stored", "link",
        "encrypted"}],
        "claim": bytes to claim as every entry's unpacked size in the central directory}
"""
import base64
import json
import os
import struct
import sys
import warnings
import zipfile

plan = json.load(sys.stdin)
warnings.simplefilter("ignore")  # a repeated name is one of the faults written on purpose

with zipfile.ZipFile(plan["out"], "w") as archive:
    for entry in plan["entries"]:
        info = zipfile.ZipInfo(entry["name"], date_time=(2026, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_STORED if entry.get("stored") else zipfile.ZIP_DEFLATED
        info.create_system = 3
        info.external_attr = 0o100644 << 16
        if entry.get("link"):
            info.external_attr = 0o120777 << 16
        if "random" in entry:
            # Bytes that do not compress, behind the first bytes that give the file its kind.
            info.compress_type = zipfile.ZIP_STORED
            with archive.open(info, "w") as sink:
                sink.write(base64.b64decode(entry.get("head", "")))
                left = entry["random"]
                while left > 0:
                    piece = min(left, 1 << 20)
                    sink.write(os.urandom(piece))
                    left -= piece
            continue
        if "zeros" in entry:
            with archive.open(info, "w", force_zip64=False) as sink:
                chunk = bytes(1 << 20)
                for _ in range(entry["zeros"] >> 20):
                    sink.write(chunk)
            continue
        data = base64.b64decode(entry["base64"]) if "base64" in entry else entry.get("text", "").encode()
        archive.writestr(info, data)

claim = plan.get("claim")
encrypted = {e["name"] for e in plan["entries"] if e.get("encrypted")}
if claim is not None or encrypted:
    # Rewrite the headers after the fact: sizes that lie, or the flag of an encrypted entry.
    with open(plan["out"], "r+b") as handle:
        data = bytearray(handle.read())
        at = 0
        while True:
            at = data.find(b"PK\x01\x02", at)
            if at < 0:
                break
            name_len = struct.unpack_from("<H", data, at + 28)[0]
            name = data[at + 46 : at + 46 + name_len].decode()
            if claim is not None:
                struct.pack_into("<I", data, at + 24, claim)
            if name in encrypted:
                flags = struct.unpack_from("<H", data, at + 8)[0] | 1
                struct.pack_into("<H", data, at + 8, flags)
                local = struct.unpack_from("<I", data, at + 42)[0]
                struct.pack_into("<H", data, local + 6, flags)
            at += 4
        handle.seek(0)
        handle.write(data)
