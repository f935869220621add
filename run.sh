#!/usr/bin/env bash
# Builds the system and its demo installation, then starts the workbench.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
wb_install_missing
wb_install_freedict

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWB_WERROR=ON -DWB_TESTS=OFF -DWB_BENCHMARKS=OFF
# The first build imports the dictionaries of the 30 directions (a few
# minutes; one line per direction); later builds import only what changed.
cmake --build build -j "$(wb_jobs)"

echo "Demo installation: build/demo"
if [ -x build/src/workbench/workbench ]; then
  exec build/src/workbench/workbench "$@"
fi
echo "The workbench is not built yet: there is no program to start."
