#!/usr/bin/env bash
# install-into.sh FOLDER [PACKAGE]: unpacks the clean Debian 12 of the package checks into FOLDER/root, installs the
# package there with apt (the one in build/ unless named), adds the user till, and writes FOLDER/tessaron-pos,
# which starts the installed program as till, on the caller's screen and home. Point TESSARON_DESKTOP at it to
# walk the installed copy in the real window: `TESSARON_DESKTOP=FOLDER/tessaron-pos npx playwright test
# tests/e2e/new-venue-window.test.ts --workers 1`. Every mount is made in a mount namespace of its own, and
# nothing is installed on this machine. Run it as root; remove FOLDER when done.
set -euo pipefail
folder=$(realpath -m "$1")
cd "$(dirname "$0")/../.."
deb=$(realpath "${2:-$(echo build/tessaron-pos_*_amd64.deb)}")
cache=${TESSARON_PACKAGE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessaron-package}
if [ ! -f "$cache/bookworm.tar.gz" ]; then
  echo "no clean Debian 12 in $cache: run tools/package-checks.sh once" >&2
  exit 1
fi

mkdir -p "$folder/root"
tar -xzf "$cache/bookworm.tar.gz" -C "$folder/root"
cp /etc/resolv.conf "$folder/root/etc/resolv.conf"
cp "$deb" "$folder/root/tmp/tessaron-pos.deb"
# shellcheck disable=SC2016 # the script runs in the new namespace, with the folder as its $1
unshare -m --propagation private sh -c '
  mount -t proc proc "$1/proc" && mount --rbind /dev "$1/dev" && mount --rbind /sys "$1/sys" || exit 1
  exec chroot "$1" sh -c "apt-get update -q &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/tessaron-pos.deb && rm /tmp/tessaron-pos.deb &&
    useradd --create-home --shell /bin/bash till"' sh "$folder/root"

cat >"$folder/tessaron-pos" <<'PROGRAM'
#!/bin/sh
# The installed tessaron-pos, as the user till of this folder's Debian, with the caller's /tmp (its screen's socket
# and its home, which is given to till), network and environment.
root=$(dirname "$(readlink -f "$0")")/root
user=$(grep '^till:' "$root/etc/passwd" | cut -d: -f3,4)
chown -R "$user" "$HOME"
exec unshare -m --propagation private sh -c '
  mount -t proc proc "$1/proc" && mount --rbind /dev "$1/dev" && mount --rbind /sys "$1/sys" &&
    mount --rbind /tmp "$1/tmp" || exit 1
  root=$1
  shift
  exec chroot "$root" setpriv --reuid=till --regid=till --init-groups -- /usr/bin/tessaron-pos "$@"' \
  sh "$root" "$@"
PROGRAM
chmod 755 "$folder/tessaron-pos"
echo "installed into $folder; start it with $folder/tessaron-pos"
