#!/usr/bin/env bash
# Installs what is missing, builds Tessaron and starts it.
set -euo pipefail
source "$(dirname "$0")/tools/steps.sh"

install_packages build
install_node_modules
build release tessaron-pos tessaron-restreamer

say "Starting Tessaron"
exec build/bin/tessaron-pos "$@"
