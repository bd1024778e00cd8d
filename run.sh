#!/usr/bin/env bash
# Installs what is missing, builds Tessaron and starts it.
set -euo pipefail
source "$(dirname "$0")/tools/steps.sh"

install_packages build
install_node_modules
# The launcher too, which the package starts, so that `cd build && cpack` makes the package after this.
build release tessaron-pos tessaron-restreamer tessaron-launcher

say "Starting Tessaron"
exec build/bin/tessaron-pos "$@"
