#!/usr/bin/env bash
# Makes the default kiosk skin's screensaver film, in WebM and MP4, from nothing but ffmpeg's own sources:
# warm colours that drift slowly, 12 seconds, portrait. Run it again after changing it and commit both files.
set -euo pipefail
out="$(dirname "$0")/../web/src/domain/kiosk-skin/default"
seconds=12
size=540x960
picture="gradients=s=${size}:c0=0xF7F4EE:c1=0xD9A98C:c2=0x9A5E43:c3=0xB97B5A:n=4:speed=0.004:d=${seconds}:r=24,format=yuv420p"
ffmpeg -loglevel error -y -f lavfi -i "$picture" -c:v libvpx-vp9 -b:v 300k -row-mt 1 -an "$out/film.webm"
ffmpeg -loglevel error -y -f lavfi -i "$picture" -c:v libx264 -profile:v main -preset slow -crf 30 -movflags +faststart -an "$out/film.mp4"
ls -l "$out"/film.*
