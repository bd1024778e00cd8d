#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs the format checks, the linters and every test.
set -euo pipefail
source "$(dirname "$0")/tools/steps.sh"

install_packages build test
install_node_modules
build release all

say "Checking format, layers and types"
find src tests tools bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
npm run --silent lint
npm run --silent typecheck

say "The wire contract against the last release's"
if ! git diff --quiet -- web/src/native/contract.gen.json 2>/dev/null; then
  echo "web/src/native/contract.gen.json is not what this build writes: commit it with the change that moved it" >&2
  exit 1
fi
npm run --silent contract

say "Linting the native code"
tools/tidy.sh build

say "Native tests"
ctest --test-dir build --parallel "$(nproc)" --output-on-failure

say "An update package of the build, signed with the test key"
tools/update-package.sh --build build --version 0.0.0-ci --key tests/support/update-feed/test-key.sec \
  --out build/update-package.tar.zst
minisign -V -q -p tests/support/update-feed/test-key.pub -m build/update-package.tar.zst

say "Front-end tests"
npm run --silent test

say "Spelling of each language's texts"
npm run --silent spelling

say "End-to-end tests"
npm run --silent e2e -- --workers "$((($(nproc) + 2) / 3))"

# Slow, and it needs Debian's mirror: a developer may leave it out and run it alone.
tools/package-checks.sh
