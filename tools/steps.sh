# shellcheck shell=bash
# The steps that run.sh, test.sh and the other scripts are made of. Source it; it moves to the project's root.

cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit

say() { printf '\n\033[1m== %s\033[0m\n' "$*"; }

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# packages_in <section>...: the packages under those headings of tools/packages.txt.
packages_in() {
  awk -v wanted=" $* " '/^\[/ { on = index(wanted, " " substr($0, 2, length($0) - 2) " "); next } on && /^[a-z0-9]/ { print $1 }' \
    tools/packages.txt
}

is_installed() {
  case $1 in
    # Node may come from anywhere: it only has to start npm, which fetches the version we use.
    nodejs | npm) command -v npm >/dev/null ;;
    *) [ "$(dpkg-query -W -f '${db:Status-Status}' "$1" 2>/dev/null)" = installed ] ;;
  esac
}

# install_packages <section>...
install_packages() {
  local package missing=()
  for package in $(packages_in "$@"); do
    is_installed "$package" || missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  say "Installing ${#missing[@]} Debian packages: ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

install_node_modules() {
  local stamp=node_modules/.installed-lock
  cmp -s package-lock.json $stamp && return 0
  say "Installing the front end's packages"
  # Its warnings are of packages that ask for a newer Node.js than the one that starts npm: the scripts run on
  # the Node.js that the packages bring, so they would only bury a real error under forty lines.
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json $stamp
}

# As many compilers as there are cores, and as there is memory for.
compile_jobs() {
  local by_memory
  by_memory=$(awk '/^MemTotal/ { print int($2 / 1500000) + 1 }' /proc/meminfo)
  echo $((by_memory < $(nproc) ? by_memory : $(nproc)))
}

# build <preset> <target>...
build() {
  local preset=$1 directory=build
  shift
  [ "$preset" = release ] || directory=build-$preset
  say "Building $* (the first time takes some minutes)"
  [ -f "$directory/build.ninja" ] || cmake --preset "$preset" --log-level=WARNING
  cmake --build "$directory" --parallel "$(compile_jobs)" --target "$@"
}
