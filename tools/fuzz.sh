#!/usr/bin/env bash
# tools/fuzz.sh <name> [seconds]: fuzzes tests/fuzz/<name>.cpp under the sanitizers.
set -euo pipefail
source "$(dirname "$0")/steps.sh"

name=${1:?name a file of tests/fuzz, such as json_reader}
corpus=build-fuzz/corpus/$name

install_packages build fuzz
build fuzz "fuzz_$name"
mkdir -p "$corpus"
"build-fuzz/bin/fuzz_$name" -max_total_time="${2:-180}" -artifact_prefix=build-fuzz/ "$corpus" "tests/fuzz/seeds/$name"
