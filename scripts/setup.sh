#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: installs the system packages when missing (as root or through
# sudo), then configures and builds. Source it; it defines lw_setup.
set -euo pipefail

LW_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libqcustomplot-dev libqcustomplot2.1-qt6
  xvfb xauth x11-utils openbox xdotool socat poppler-utils imagemagick fonts-dejavu-core locales)

lw_missing_packages() {
  local missing=()
  for p in "${LW_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

lw_as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else echo "Need root rights to install: $*" >&2; return 1
  fi
}

lw_install_packages() {
  local missing
  missing=$(lw_missing_packages)
  if [ -n "$missing" ]; then
    echo "==> Installing system packages: $missing"
    lw_as_root apt-get update -qq
    # shellcheck disable=SC2086
    lw_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
  fi
  # A locale with a decimal comma, so the tests can prove that numbers never follow the locale.
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    lw_as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || true
  fi
}

lw_build() {
  local preset=${1:-default}
  echo "==> Configuring and building ($preset)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
}

lw_setup() {
  cd "$(dirname "${BASH_SOURCE[0]}")/.."
  lw_install_packages
  lw_build "${1:-default}"
}
