"""What the test cameras share: what each is told when it starts (its folder, the one user it lets in, its
picture's size), and the certificate it serves TLS under."""

import argparse
import os
import subprocess


def camera_options():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--user", default="viewer")
    parser.add_argument("--password", default="camera")
    parser.add_argument("--width", type=int, default=640)
    parser.add_argument("--height", type=int, default=480)
    return parser


def openssl(*arguments):
    subprocess.run(["openssl", *arguments], check=True, capture_output=True)


def make_certificate(folder):
    """A test authority and a certificate for loopback that it signs: the server's certificate and key."""
    authority, authority_key = os.path.join(folder, "authority.pem"), os.path.join(folder, "authority-key.pem")
    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days", "30",
            "-subj", "/CN=Tessaron test camera authority", "-keyout", authority_key, "-out", authority)
    key, request = os.path.join(folder, "camera-key.pem"), os.path.join(folder, "camera.csr")
    certificate, extensions = os.path.join(folder, "camera.pem"), os.path.join(folder, "camera.ext")
    with open(extensions, "w") as file:
        file.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n")
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj", "/CN=localhost",
            "-keyout", key, "-out", request)
    openssl("x509", "-req", "-in", request, "-CA", authority, "-CAkey", authority_key, "-CAcreateserial",
            "-days", "30", "-extfile", extensions, "-out", certificate)
    return authority, certificate, key
