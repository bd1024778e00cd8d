"""What every test camera is told when it starts: its folder, the one user it lets in, and its picture's size."""

import argparse


def camera_options():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--user", default="viewer")
    parser.add_argument("--password", default="camera")
    parser.add_argument("--width", type=int, default=640)
    parser.add_argument("--height", type=int, default=480)
    return parser
