#!/usr/bin/python3
"""A camera's still picture on loopback for tests: lighttpd over a JPEG, behind Digest and behind Basic.

    snapshot_camera.py --dir DIR [--user NAME] [--password TEXT] [--width 640] [--height 480]

It serves one JPEG of a test pattern (made with ffmpeg) at three paths, over HTTP and over HTTPS, each on a free
port of 127.0.0.1:
  /digest/snapshot.jpg   Digest, offering SHA-256 first and MD5 second, as newer cameras do,
  /basic/snapshot.jpg    Basic,
  /open/snapshot.jpg     no sign-in.
HTTPS is under a certificate for 127.0.0.1 and "localhost" signed by a test authority that openssl makes
(DIR/authority.pem). Whatever a test puts into DIR/site/open/ is served too. Once lighttpd listens it prints one
line, {"port": N, "tls": N, "authority": PATH}, and serves until it is ended; lighttpd ends with it.
"""

import ctypes
import json
import os
import signal
import socket
import subprocess
import sys
import time

from camera_setup import camera_options, make_certificate

MODULES = "/usr/lib/lighttpd"
PR_SET_PDEATHSIG = 1


def end_with_parent():
    """Makes lighttpd end when this script does, however it is ended."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def listening(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.2):
            return True
    except OSError:
        return False


def write_site(options):
    """The picture at its three paths and the one user: made once, whichever ports lighttpd is then given."""
    root = os.path.join(options.dir, "site")
    for area in ("digest", "basic", "open"):
        os.makedirs(os.path.join(root, area), exist_ok=True)
    picture = os.path.join(root, "open", "snapshot.jpg")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                    f"testsrc=size={options.width}x{options.height}", "-frames:v", "1", picture], check=True)
    for area in ("digest", "basic"):
        os.link(picture, os.path.join(root, area, "snapshot.jpg"))
    with open(os.path.join(options.dir, "users"), "w") as file:
        file.write(f"{options.user}:{options.password}\n")


def write_config(options, port, tls_port, certificate, key):
    root = os.path.join(options.dir, "site")
    users = os.path.join(options.dir, "users")
    realm = "Tessaron test camera"
    config = os.path.join(options.dir, "lighttpd.conf")
    with open(config, "w") as file:
        file.write(f"""server.modules = ("mod_auth", "mod_authn_file", "mod_openssl")
server.document-root = "{root}"
server.bind = "127.0.0.1"
server.port = {port}
server.errorlog = "{os.path.join(options.dir, 'error.log')}"
server.pid-file = "{os.path.join(options.dir, 'lighttpd.pid')}"
mimetype.assign = (".jpg" => "image/jpeg")
auth.backend = "plain"
auth.backend.plain.userfile = "{users}"
auth.require = (
  "/digest/" => ("method" => "digest", "algorithm" => "SHA-256|MD5", "realm" => "{realm}",
                 "require" => "valid-user"),
  "/basic/" => ("method" => "basic", "realm" => "{realm}", "require" => "valid-user"),
)
$SERVER["socket"] == "127.0.0.1:{tls_port}" {{
  ssl.engine = "enable"
  ssl.pemfile = "{certificate}"
  ssl.privkey = "{key}"
}}
""")
    return config


def start(options, certificate, key):
    """lighttpd on two free ports; None when another program took one of them between the probe and the bind."""
    port, tls_port = free_port(), free_port()
    config = write_config(options, port, tls_port, certificate, key)
    server = subprocess.Popen(["/usr/sbin/lighttpd", "-D", "-m", MODULES, "-f", config], stdin=subprocess.DEVNULL,
                              preexec_fn=end_with_parent)
    deadline = time.monotonic() + 10
    while not (listening(port) and listening(tls_port)):
        if server.poll() is not None or time.monotonic() > deadline:
            server.kill()
            return None
        time.sleep(0.05)
    return server, port, tls_port


def main():
    parser = camera_options()
    options = parser.parse_args()

    authority, certificate, key = make_certificate(options.dir)
    write_site(options)
    for _ in range(3):
        started = start(options, certificate, key)
        if started:
            break
    else:
        sys.exit("lighttpd did not start")
    server, port, tls_port = started
    signal.signal(signal.SIGTERM, lambda *_: (server.terminate(), sys.exit(0)))
    print(json.dumps({"port": port, "tls": tls_port, "authority": authority}), flush=True)
    try:
        server.wait()
    finally:
        server.kill()


if __name__ == "__main__":
    main()
