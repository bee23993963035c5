#!/usr/bin/env bash
# The Windows build of the core and the command line, checked on Linux: cross-builds them and the core
# tests with mingw-w64 (the windows preset, cmake/mingw-w64.cmake), runs the core tests under Wine, then
# calculates every delivered example with launchwise.exe under Wine and with the Linux build, and compares
# the time slips and the --json output byte for byte (the Windows program writes LF as Linux does).
# Installs mingw-w64, Wine and the GoogleTest sources when missing, as root or through sudo.
# Usage: scripts/ci-windows.sh [LINUX_BUILD_DIR]   (default: build; built there when missing). Any
# failure or difference exits non-zero.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=scripts/setup.sh
source scripts/setup.sh
LW_PACKAGES=(cmake ninja-build g++ libcli11-dev nlohmann-json3-dev g++-mingw-w64-x86-64-posix wine wine64 googletest)
lw_install_packages

linux_build=${1:-build}
win_build=build-windows
# Wine in a prefix of its own beside the build, quiet, and without offering to install Mono or Gecko.
export WINEPREFIX="$PWD/$win_build/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
finish() {
  local status=$?
  wineserver -k >/dev/null 2>&1 || true # this prefix's server only
  rm -rf "$work"
  [ $status = 0 ] || echo "ci-windows: FAILED" >&2
  exit $status
}
trap finish EXIT

echo "==> Windows cross-build: lw_core, lw_cli, launchwise.exe and the core tests (windows preset)"
cmake --preset windows >/dev/null
cmake --build --preset windows

echo "==> Core tests under Wine"
wine "$win_build/tests/lw_core_tests.exe" --gtest_brief=1

echo "==> The Linux command line to compare with ($linux_build)"
if [ -f "$linux_build/CMakeCache.txt" ]; then
  cmake --build "$linux_build" --target launchwise
else
  cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLW_BUILD_GUI=OFF \
    -DLW_BUILD_TESTS=OFF -DLW_BUILD_BENCH=OFF >/dev/null
  cmake --build "$linux_build" --target launchwise
fi

echo "==> calc of every example: Windows under Wine against Linux, byte for byte"
mkdir -p "$work/linux" "$work/windows"
differ=0
count=0
for vehicle in data/LWPFiles/EXAMPLES/*; do
  name=$(basename "$vehicle")
  for form in slip json; do
    extra=()
    [ "$form" = json ] && extra=(--json)
    "$linux_build/launchwise" calc "$vehicle" "${extra[@]}" --home "$work/linux/home" \
      >"$work/linux/$name.$form" 2>"$work/linux/$name.$form.err"
    wine "$win_build/launchwise.exe" calc "$vehicle" "${extra[@]}" --home "$work/windows/home" \
      >"$work/windows/$name.$form" 2>"$work/windows/$name.$form.err"
    if ! cmp -s "$work/linux/$name.$form" "$work/windows/$name.$form" ||
       ! cmp -s "$work/linux/$name.$form.err" "$work/windows/$name.$form.err"; then
      echo "ci-windows: calc $name ($form) differs between Linux and Windows:" >&2
      diff <(od -c "$work/linux/$name.$form") <(od -c "$work/windows/$name.$form") | head -20 >&2 || true
      diff "$work/linux/$name.$form.err" "$work/windows/$name.$form.err" | head -10 >&2 || true
      differ=1
    fi
    if [ ! -s "$work/linux/$name.$form" ]; then
      echo "ci-windows: calc $name ($form) printed nothing" >&2
      differ=1
    fi
    count=$((count + 1))
  done
done
[ "$differ" = 0 ] || exit 1
echo "ci-windows: $count outputs of $(ls data/LWPFiles/EXAMPLES | wc -l) examples are the same bytes on Windows and Linux"
