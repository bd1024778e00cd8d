#!/usr/bin/python3
"""An update feed on loopback that stands in for the maker's, for tests.

    feed.py --dir DIR

It makes a test authority and a certificate for "localhost" and 127.0.0.1 in DIR (as the mail server's stand-in
does), prints one line, {"port": N}, once it listens over HTTPS, and serves the files of DIR/files until it is
ended: GET /files/NAME answers DIR/files/NAME with its length. GET /http-port answers the port of a plain HTTP
listener beside it, which serves the same files.

While DIR/fault holds one of these words, each package (a file whose name ends in .tar.zst) is answered so
instead:
  unannounced    the file without a Content-Length, the connection closed after it
  flip           one byte of the middle changed
  truncate       the full length announced, half of the file sent, the connection closed
  stall          the full length announced, half of the file sent, then nothing for a minute
  extra          the file and 1 MiB more, without a Content-Length
  announce-more  a Content-Length of one byte more than the file, and the file
  redirect-http  a redirect to the same file over plain HTTP
  slow           the file in pieces of 4 KiB, 20 ms apart
and while it holds
  error-500      every file, the manifest too, is answered with an HTTP 500 and a short page
Each request's path is appended to DIR/requests.log.
"""

import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mail-server"))
from mail_server import make_certificates  # noqa: E402


def handler_for(folder, ports):
    class Feed(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *arguments):
            pass

        def do_GET(self):
            with open(os.path.join(folder, "requests.log"), "a") as log:
                log.write(self.path + "\n")
            if self.path == "/http-port":
                return self.answer(str(ports["http"]).encode())
            fault = ""
            if os.path.exists(os.path.join(folder, "fault")):
                with open(os.path.join(folder, "fault")) as stream:
                    fault = stream.read().strip()
            if fault == "error-500":
                return self.answer(b"<h1>Internal Server Error</h1>", status=500)
            name = self.path.removeprefix("/files/")
            file = os.path.join(folder, "files", name)
            if name == self.path or "/" in name or not os.path.isfile(file):
                return self.answer(b"not here", status=404)
            with open(file, "rb") as stream:
                body = stream.read()
            self.serve(body, fault if self.server.secure and name.endswith(".tar.zst") else "")

        def serve(self, body, fault):
            half = len(body) // 2
            if fault == "redirect-http":
                self.send_response(302)
                self.send_header("Location", f"http://127.0.0.1:{ports['http']}{self.path}")
                self.send_header("Content-Length", "0")
                self.end_headers()
            elif fault in ("unannounced", "extra"):
                self.send_response(200)
                self.send_header("Connection", "close")
                self.end_headers()
                self.wfile.write(body + (b"\0" * (1 << 20) if fault == "extra" else b""))
                self.close_connection = True
            elif fault in ("truncate", "stall"):
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body[:half])
                self.wfile.flush()
                if fault == "stall":
                    time.sleep(60)
                self.close_connection = True
            elif fault == "slow":
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                for start in range(0, len(body), 4096):
                    self.wfile.write(body[start:start + 4096])
                    self.wfile.flush()
                    time.sleep(0.02)
            else:
                if fault == "flip":
                    body = body[:half] + bytes([body[half] ^ 1]) + body[half + 1:]
                extra = 1 if fault == "announce-more" else 0
                self.answer(body, length=len(body) + extra)
                if extra:
                    self.close_connection = True

        def answer(self, body, status=200, length=None):
            self.send_response(status)
            self.send_header("Content-Length", str(len(body) if length is None else length))
            self.end_headers()
            self.wfile.write(body)

    return Feed


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that gives up on a download is what several tests do


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    options = parser.parse_args()
    os.makedirs(os.path.join(options.dir, "files"), exist_ok=True)
    make_certificates(options.dir, options.dir)

    ports = {}
    handler = handler_for(options.dir, ports)
    plain = Server(("127.0.0.1", 0), handler)
    plain.secure = False
    secure = Server(("127.0.0.1", 0), handler)
    secure.secure = True
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(os.path.join(options.dir, "good.pem"), os.path.join(options.dir, "good-key.pem"))
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    ports["http"] = plain.server_address[1]
    threading.Thread(target=plain.serve_forever, daemon=True).start()
    print(json.dumps({"port": secure.server_address[1]}), flush=True)
    secure.serve_forever()


if __name__ == "__main__":
    main()
