#!/usr/bin/env bash
# Prints, as a Markdown table, what the native side measures against its targets. The venues that it builds stay in
# build/venues, or in the directory given.
set -euo pipefail
source "$(dirname "$0")/../tools/steps.sh"

venues=${1:-build/venues}

install_packages build test
install_node_modules
build release tessaron-bench tessaron-pos tessaron-restreamer
mkdir -p "$venues"
build/bin/tessaron-bench "$venues" build >/dev/null

say "Measuring: leave the machine alone"
echo "| what | measured | target | |"
echo "|---|---|---|---|"
for measurement in build till reports fill background snapshot replication applying terminals clients flood wire films cameras catalog assistant documents stock held outbox decade rebuild archive rest update; do
  build/bin/tessaron-bench "$venues" $measurement
done
npm run --silent bench:window -- "$venues/1000000"
/usr/bin/python3 bench/restreamer.py
