#!/usr/bin/env bash
# tools/long-run.sh [seeds] [kills]: the simulation's long run on the release build. The random trade, the
# trading day, the film copied to a kiosk and the interrupted update take seeds 1 to `seeds` (1000 unless
# given); the master is killed `kills` times (10000 unless given), and a tenth as often in a rebuild. Each
# failure names the seed to repeat it with. What ./test.sh runs of the same tests is a short count.
set -euo pipefail
source "$(dirname "$0")/steps.sh"

seeds=${1:-1000}
kills=${2:-10000}

install_packages build test
build release simulation_tests tessaron-headless tessaron-launcher

say "Master killed $kills times"
TESSARON_KILLS=$kills build/bin/simulation_tests --gtest_brief=1 --gtest_filter='*MasterKill*'

say "Master killed $((kills / 10)) times in a rebuild of its read tables"
TESSARON_KILLS=$((kills / 10)) build/bin/simulation_tests --gtest_brief=1 --gtest_filter='*RebuildKill*'

say "Random trade and the trading day, seeds 1-$seeds"
TESSARON_SEEDS=1-$seeds build/bin/simulation_tests --gtest_brief=1 --gtest_filter='*RandomTrade*:*TradingDay*'

say "A film copied to a kiosk through kills and cut links, seeds 1-$seeds"
TESSARON_SEEDS=1-$seeds build/bin/simulation_tests --gtest_brief=1 --gtest_filter='*FilmResume*'

say "An update killed at each of its steps, seeds 1-$seeds"
TESSARON_SEEDS=1-$seeds build/bin/simulation_tests --gtest_brief=1 --gtest_filter='*UpdateInterrupted*'
