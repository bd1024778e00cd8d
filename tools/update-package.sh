#!/usr/bin/env bash
# Makes a signed update package: the tree that the Debian package installs, as a ustar archive compressed with
# zstd, with the signed list of its files inside and the package's own signature beside it (FILE.minisig).
#
#   tools/update-package.sh (--build DIR | --tree DIR) --version X.Y.Z --key SECRET_KEY --out FILE.tar.zst
#                           [--level N]
#
# --build installs a build folder's program into the tree first; --tree takes a tree as it is. The key is a
# minisign secret key; a build trusts packages only from the key it was built with.
#
# A build configured with TESSARON_PUBLISHED=ON is a release. Its package is made only while its wire contract
# holds against the last release's (npm run contract), and once it is made, the build's contract becomes the
# release's copy, web/src/native/contract.release.json of the tree that the build was made from, to be
# committed with the release: the devices of the next release are held to what this one speaks.
set -euo pipefail

build='' tree='' version='' key='' out='' level=19
while [ $# -ge 2 ]; do
  case $1 in
    --build) build=$2 ;;
    --tree) tree=$2 ;;
    --version) version=$2 ;;
    --key) key=$2 ;;
    --out) out=$2 ;;
    --level) level=$2 ;;
    *) break ;;
  esac
  shift 2
done
if [ $# -ne 0 ] || [ -z "$version" ] || [ -z "$key" ] || [ -z "$out" ] || [ -z "$build$tree" ]; then
  sed -n '5,6p' "$0" >&2
  exit 2
fi
if ! [[ $version =~ ^[0-9A-Za-z][0-9A-Za-z.+_-]*$ ]]; then
  echo "the version \"$version\" cannot name a release" >&2
  exit 2
fi

key=$(realpath "$key")
out=$(realpath -m "$out")
source_tree=''
if [ -n "$build" ] && grep -Eiq '^TESSARON_PUBLISHED:BOOL=(ON|TRUE|YES|Y|1)$' "$build/CMakeCache.txt" 2>/dev/null; then
  source_tree=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
  if [ ! -f "$source_tree/web/src/native/contract.gen.json" ]; then
    echo "the build folder $build names no source tree with a wire contract" >&2
    exit 1
  fi
  if ! npm --prefix "$source_tree" run --silent contract; then
    echo "no release of a build that parts from the devices of the last release" >&2
    exit 1
  fi
fi
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
if [ -n "$build" ]; then
  cmake --install "$build" --prefix "$stage/tree" --strip >/dev/null
else
  mkdir "$stage/tree"
  cp -a "$tree/." "$stage/tree/"
fi
cd "$stage/tree"
rm -f files.sha256 files.sha256.minisig
if [ -n "$(find . ! -type f ! -type d)" ]; then
  echo "the tree holds links or special files, which a release may not" >&2
  exit 1
fi

comment="product:tessaron-pos version:$version platform:linux"
find . -type f -printf '%P\n' | LC_ALL=C sort | while IFS= read -r file; do sha256sum -- "$file"; done >../files.sha256
mv ../files.sha256 files.sha256
minisign -S -q -s "$key" -m files.sha256 -t "$comment"
cd - >/dev/null

tar --format=ustar --owner=0 --group=0 --numeric-owner --sort=name --mtime=@0 -C "$stage/tree" -cf - . |
  zstd -q -f "-$level" -T0 -o "$out"
minisign -S -q -s "$key" -m "$out" -t "$comment"

if [ -n "$source_tree" ]; then
  npm --prefix "$source_tree" run --silent contract:release
  echo "web/src/native/contract.release.json is now release $version's: commit it with the release" >&2
fi
