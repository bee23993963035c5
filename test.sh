#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (core and offscreen screen tests).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
lw_setup default
echo "==> Running the tests"
export QT_QPA_PLATFORM=offscreen
ctest --preset default
