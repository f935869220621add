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
program=build/demo/workbench
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display to show the workbench on. Start it on a virtual one with:"
  echo "    xvfb-run -a -s '-screen 0 1280x1024x24' $program"
  echo "or from a desktop session as $program."
  exit 0
fi
exec "$program" "$@"
