#!/usr/bin/python3
"""An IP camera on loopback for tests: GStreamer's RTSP server over a moving test pattern.

    rtsp_camera.py --dir DIR [--user NAME] [--password TEXT] [--width 640] [--height 480] [--fps 15]
                   [--codec h264|h265] [--keyframe-frames 15] [--bitrate KBIT/S]

It serves the same picture three ways, each on a free port of 127.0.0.1 and at the path /stream:
  "digest"  RTSP behind Digest (MD5, as cameras offer it),
  "basic"   RTSP behind Basic,
  "tls"     RTSP over TLS behind Digest, under a certificate for 127.0.0.1 and "localhost" that a test authority
            made with openssl signs (DIR/authority.pem is the authority).
Once all three listen it prints one line, {"digest": N, "basic": N, "tls": N, "authority": PATH}, and serves until
it is ended. Every client of a mount shares one encoder, as a camera's clients do.
"""

import json
import os
import sys

import gi

from camera_setup import camera_options, make_certificate

gi.require_version("Gst", "1.0")
gi.require_version("GstRtsp", "1.0")
gi.require_version("GstRtspServer", "1.0")
from gi.repository import Gio, GLib, Gst, GstRtsp, GstRtspServer  # noqa: E402


def pipeline(options):
    size = f"width={options.width},height={options.height},framerate={options.fps}/1"
    if options.codec == "h265":
        encoder = (f"x265enc tune=zerolatency speed-preset=ultrafast key-int-max={options.keyframe_frames} "
                   f"bitrate={options.bitrate} ! video/x-h265,profile=main ! rtph265pay name=pay0 pt=96 config-interval=1")
    else:
        encoder = (f"x264enc tune=zerolatency speed-preset=ultrafast key-int-max={options.keyframe_frames} "
                   f"bitrate={options.bitrate} ! rtph264pay name=pay0 pt=96 config-interval=1")
    return f"( videotestsrc is-live=true pattern=ball ! video/x-raw,{size} ! videoconvert ! {encoder} )"


def serve(options, method, certificate=None):
    server = GstRtspServer.RTSPServer()
    server.set_address("127.0.0.1")
    server.set_service("0")
    auth = GstRtspServer.RTSPAuth()
    token = GstRtspServer.RTSPToken()
    token.set_string(GstRtspServer.RTSP_TOKEN_MEDIA_FACTORY_ROLE, "viewer")
    if method == "basic":
        auth.add_basic(GstRtspServer.RTSPAuth.make_basic(options.user, options.password), token)
        auth.set_supported_methods(GstRtsp.RTSPAuthMethod.BASIC)
    else:
        auth.add_digest(options.user, options.password, token)
        auth.set_supported_methods(GstRtsp.RTSPAuthMethod.DIGEST)
    if certificate:
        auth.set_tls_certificate(certificate)
    server.set_auth(auth)

    factory = GstRtspServer.RTSPMediaFactory()
    factory.set_launch(pipeline(options))
    factory.set_shared(True)
    factory.add_role_from_structure(Gst.Structure.from_string(
        "viewer, media.factory.access=(boolean)true, media.factory.construct=(boolean)true")[0])
    server.get_mount_points().add_factory("/stream", factory)
    if server.attach(None) == 0:
        sys.exit(f"the {method} camera could not listen")
    return server


def main():
    parser = camera_options()
    parser.add_argument("--fps", type=int, default=15)
    parser.add_argument("--codec", choices=["h264", "h265"], default="h264")
    parser.add_argument("--keyframe-frames", type=int, default=15)
    parser.add_argument("--bitrate", type=int, default=800, help="kbit/s")
    options = parser.parse_args()

    Gst.init(None)
    authority, certificate_file, key_file = make_certificate(options.dir)
    certificate = Gio.TlsCertificate.new_from_files(certificate_file, key_file)
    servers = {
        "digest": serve(options, "digest"),
        "basic": serve(options, "basic"),
        "tls": serve(options, "digest", certificate),
    }
    ports = {name: server.get_bound_port() for name, server in servers.items()}
    print(json.dumps({**ports, "authority": authority}), flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
