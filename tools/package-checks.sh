#!/usr/bin/env bash
# Builds the Debian package and checks it as Debian would: lintian, the menu entry, install, upgrade and purge in
# a clean Debian 12 (piuparts), the README's install steps and a first start for a new user on a virtual screen.
# It takes minutes and the network to Debian's mirror, so test.sh runs it last and the rest runs without it.
#
# The clean Debian 12 is made once with mmdebstrap and kept outside the repository, in
# ${TESSARON_PACKAGE_CACHE:-~/.cache/tessaron-package}, with each package that passed, for the next upgrade test.
set -euo pipefail
source "$(dirname "$0")/steps.sh"

mirror=${TESSARON_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${TESSARON_PACKAGE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessaron-package}
base="$cache/bookworm.tar.gz"
kept="$cache/passed"
mkdir -p "$kept"

install_packages package
build release tessaron-pos tessaron-restreamer tessaron-launcher

say "Packing"
rm -f build/tessaron-pos_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(echo build/tessaron-pos_*_amd64.deb)
version=$(dpkg-deb -f "$deb" Version)

say "Checking the package with lintian"
lintian --fail-on error,warning "$deb"
desktop-file-validate build/package/com.tessaron.pos.desktop

# A month-old Debian 12 is made afresh, so that the security updates that its checks install stay few.
if [ ! -f "$base" ] || [ ! -s "$base" ] || [ -n "$(find "$base" -mtime +30)" ]; then
  say "Making a clean Debian 12 with mmdebstrap"
  # mmdebstrap takes the kind of what it makes from the name's ending, so the one being made ends as the kept one.
  mmdebstrap --variant=minbase --mode=root bookworm "$cache/new-bookworm.tar.gz" \
    "deb $mirror bookworm main" "deb $mirror bookworm-updates main" \
    "deb ${mirror%/debian}/debian-security bookworm-security main"
  rm -rf "$base"
  mv "$cache/new-bookworm.tar.gz" "$base"
fi

# Left by the services that the program's libraries pull in (systemd's private folders, ssh's), which their own
# purge keeps; none is a file of this package.
leftovers=(/root/.ssh/ /var/cache/private/ /var/lib/private/ /var/log/private/ /var/lib/systemd/coredump/
  /var/lib/systemd/pstore/)
piuparts=(piuparts --basetgz="$base" --distribution=bookworm --mirror="$mirror main")
for path in "${leftovers[@]}"; do piuparts+=(--ignore="$path"); done

say "Installing and purging it in Debian 12 (piuparts)"
"${piuparts[@]}" --no-upgrade-test "$deb"

older=$(find "$kept" -name 'tessaron-pos_*_amd64.deb' -printf '%f\n' | sort -V | while read -r file; do
  if dpkg --compare-versions "$(dpkg-deb -f "$kept/$file" Version)" lt "$version"; then echo "$kept/$file"; fi
done | tail -n 1)
if [ -n "$older" ]; then
  say "Upgrading to it from $(basename "$older") (piuparts)"
  repository=$(mktemp -d)
  cp "$older" "$repository/"
  (cd "$repository" && dpkg-scanpackages --multiversion . /dev/null >Packages 2>/dev/null)
  # Known to apt from this folder, the older build is installed first; then this one over it, and both purged.
  "${piuparts[@]}" --bindmount="$repository" --extra-repo="deb [trusted=yes] file://$repository ./" "$deb"
  rm -rf "$repository"
else
  say "No older build has passed here yet, so there is no upgrade to try: this one will be the next one's"
fi

# A release signed with the repository's test key, whose secret half anyone can read: a package built the README's way
# trusts no update key, so its launcher must refuse it and run the packaged build.
say "Making a release signed with the test key, for the package to refuse"
refused=$(mktemp -d)
trap 'rm -rf "$refused"' EXIT
mkdir -p "$refused/tree/lib/tessaron-pos" "$refused/99.0.0"
# shellcheck disable=SC2016 # the program written expands $HOME when it runs
printf '#!/bin/sh\n: >"$HOME/test-key-release-ran"\nexit 3\n' >"$refused/tree/lib/tessaron-pos/tessaron-pos"
chmod 755 "$refused/tree/lib/tessaron-pos/tessaron-pos"
tools/update-package.sh --tree "$refused/tree" --version 99.0.0 --key tests/support/update-feed/test-key.sec \
  --out "$refused/release.tar.zst" --level 1
zstd -q -dc "$refused/release.tar.zst" | tar -x -C "$refused/99.0.0"
releases=/home/till/.local/share/com.tessaron.pos/releases
refusal="release 99.0.0 is not run, as this build trusts no update key"

say "Following the README as a new user, and starting the program for them"
steps=$(awk '/^## Installing it on a till/ { on = 1 } on && /^```sh/ { block = 1; next } block && /^```/ { exit }
  block { print }' README.md)
[ -n "$steps" ] || { echo "README.md has no install steps" >&2; exit 1; }
# The new user may use sudo, and answers apt's question with yes as a person at the screen would.
# shellcheck disable=SC2016 # each hook is a script of its own, which mmdebstrap runs with the chroot as $1
mmdebstrap --variant=minbase --mode=root \
  --include=sudo,xvfb,xauth,webkit2gtk-driver,curl,ca-certificates bookworm /dev/null \
  "deb $mirror bookworm main" "deb $mirror bookworm-updates main" \
  "deb ${mirror%/debian}/debian-security bookworm-security main" \
  --customize-hook='chroot "$1" useradd --create-home --shell /bin/bash till' \
  --customize-hook='echo "till ALL=(ALL) NOPASSWD: ALL" > "$1/etc/sudoers.d/till"' \
  --customize-hook='echo "APT::Get::Assume-Yes \"true\";" > "$1/etc/apt/apt.conf.d/90answer-yes"' \
  --customize-hook='echo "debconf debconf/frontend select Noninteractive" | chroot "$1" debconf-set-selections' \
  --customize-hook="upload $deb /home/till/$(basename "$deb")" \
  --customize-hook="upload tools/package/first-start.sh /usr/local/bin/first-start" \
  --customize-hook="chroot \"\$1\" chmod 755 /usr/local/bin/first-start" \
  --customize-hook="chroot \"\$1\" runuser -l till -c $(printf '%q' "set -e; $steps")" \
  --customize-hook='chroot "$1" runuser -l till -c first-start' \
  --customize-hook="chroot \"\$1\" runuser -l till -c 'mkdir -p $releases'" \
  --customize-hook="copy-in $refused/99.0.0 $releases" \
  --customize-hook="chroot \"\$1\" chown -R till:till $releases" \
  --customize-hook="chroot \"\$1\" runuser -l till -c 'ln -s 99.0.0 $releases/current'" \
  --customize-hook='chroot "$1" runuser -l till -c first-start' \
  --customize-hook="test ! -e \"\$1/home/till/test-key-release-ran\" &&
    grep -qF '$refusal' \"\$1/home/till/.local/share/com.tessaron.pos/logs/launcher.log\" ||
    { echo 'the package ran a release signed with the test key' >&2; exit 1; }" \
  --customize-hook='chroot "$1" dpkg -L tessaron-pos > "$1/tmp/files"' \
  --customize-hook='chroot "$1" runuser -l till -c "sudo apt-get purge -y -q tessaron-pos"' \
  --customize-hook='while read -r path; do [ -d "$1$path" ] || [ ! -e "$1$path" ] ||
    { echo "purging left $path" >&2; exit 1; }; done < "$1/tmp/files"'

cp "$deb" "$kept/"
say "The package $(basename "$deb") passed"
