#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs the tests.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
wb_install_missing

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DWB_SANITIZE=ON -DWB_WERROR=ON -DWB_TESTS=ON -DWB_BENCHMARKS=ON
cmake --build build-test -j "$(wb_jobs)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
cd build-test
ctest --output-on-failure -j "$(wb_jobs)"
