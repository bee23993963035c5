#!/usr/bin/env bash
# The core tests, the fuzz smoke run and the fuzz findings under
# the address and undefined-behaviour sanitizers. The sanitizer build leaves out the screens and the
# benchmarks, which the default build already covers. Any failure or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."


echo "==> Sanitizer build: core, tests and fuzz harness (asan-core)"
cmake --preset asan-core >/dev/null
cmake --build --preset asan-core
echo "==> Core tests and fuzz smoke run under the sanitizers"
# A leak, an address error or undefined behaviour ends the test with a failure.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --preset asan-core
