#!/usr/bin/env bash
# Installs what is missing, builds, and opens Launchwise. Arguments go to the program
# (for example: ./run.sh --home /tmp/lw).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
lw_setup default

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: printing the time slip of the current vehicle instead of opening the program."
  echo "(Use 'xvfb-run -a ./build/launchwise' for a virtual display.)"
  if ./build/launchwise --help | grep -q ' calc '; then
    exec ./build/launchwise calc --current "$@"
  fi
  exec ./build/launchwise --help
fi
exec ./build/launchwise "$@"
