#!/usr/bin/env bash
# The Windows build of the core and the command line, checked on Linux: cross-builds them and the core
# tests with mingw-w64 (the windows preset, cmake/mingw-w64.cmake), runs the core tests under Wine, then
# calculates every delivered example with launchwise.exe under Wine and with the Linux build, and compares
# the time slips and the --json output byte for byte (the Windows program writes LF as Linux does); last,
# `station` reads the stand-in station through Wine's COM port on a socat pty pair (the COM port API side).
# Installs mingw-w64, Wine and the GoogleTest sources when missing, as root or through sudo.
# Usage: scripts/ci-windows.sh [LINUX_BUILD_DIR]   (default: build; built there when missing). Any
# failure or difference exits non-zero.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=scripts/setup.sh
source scripts/setup.sh
LW_PACKAGES=(cmake ninja-build g++ libcli11-dev nlohmann-json3-dev g++-mingw-w64-x86-64-posix wine wine64 googletest
  socat)
lw_install_packages

linux_build=${1:-build}
win_build=build-windows
# Wine in a prefix of its own beside the build, quiet, and without offering to install Mono or Gecko.
export WINEPREFIX="$PWD/$win_build/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
pids=()
finish() {
  local status=$?
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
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
if [ ! -f "$linux_build/CMakeCache.txt" ]; then
  cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLW_BUILD_GUI=OFF \
    -DLW_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$linux_build" --target launchwise fake_station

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

echo "==> station under Wine: COM 5 is a pty with the stand-in station, COM 6 one that stays silent"
for port in com5 com6; do
  socat pty,raw,echo=0,link="$work/$port" pty,raw,echo=0,link="$work/$port.peer" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 50); do [ -e "$work/$port" ] && [ -e "$work/$port.peer" ] && break; sleep 0.05; done
done
"$linux_build/tests/fake_station" "$work/com5.peer" &
pids+=($!)
"$linux_build/tests/fake_station" "$work/com6.peer" --silent &
pids+=($!)
for n in 5 6; do
  wine reg add 'HKLM\Software\Wine\Ports' /v "COM$n" /t REG_SZ /d "$work/com$n" /f >/dev/null 2>&1
done
# Wine maps its COM ports when its server starts again: let it end (it does once idle), or end it.
timeout 30 wineserver -w >/dev/null 2>&1 || wineserver -k >/dev/null 2>&1 || true
# The search starts at COM 4, which has no device, and finds the station on COM 5.
out=$(timeout 60 wine "$win_build/launchwise.exe" station --port 4 --once --wind --home "$work/station" \
  2>"$work/station.err") || { cat "$work/station.err" >&2; echo "ci-windows: station not found" >&2; exit 1; }
for want in "Com Port 5 (COM5)" "True Barometer     29.92 in." "Air Temp.          69.9 F" "Wind Vane          110"; do
  grep -qF "$want" <<<"$out" || { echo "ci-windows: station: no '$want' in: $out" >&2; exit 1; }
done
# A port that never answers gives up within its timeouts.
start=$(date +%s)
if timeout 60 wine "$win_build/launchwise.exe" station --port COM6 --once --timeout 100 --home "$work/station" \
  >/dev/null 2>"$work/silent.err"; then
  echo "ci-windows: a silent COM port reported success" >&2
  exit 1
fi
grep -q "Weather device not found" "$work/silent.err" || { cat "$work/silent.err" >&2; exit 1; }
[ $(($(date +%s) - start)) -lt 15 ] || { echo "ci-windows: the silent COM port took too long" >&2; exit 1; }
echo "ci-windows: the station read through Wine's COM port; a silent port gave up in time"

