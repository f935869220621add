#!/usr/bin/env bash
# Builds the system and its demo installation, then starts the workbench.
#   ./run.sh [--core-only] [workbench arguments ...]
# The interface language is the locale's at the first start;
# WB_LANGUAGE=E|S|G|F|I|P (English, Spanish, German, French, Italian,
# Portuguese) chooses another.
# --core-only (or WB_CORE_ONLY=1) builds the demo with the small core
# dictionaries alone, without the FreeDict packages.
# The user's dictionaries live in WB_USER_DICTIONARIES, by default
# $XDG_DATA_HOME/tivorenza/dictionaries (~/.local/share/... without it),
# never in the build tree.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/language.sh

core_only="${WB_CORE_ONLY:-0}"
if [ "${1:-}" = "--core-only" ]; then
  core_only=1
  shift
fi

wb_install_missing
import=ON
if [ "$core_only" = 1 ]; then
  import=OFF
else
  wb_install_freedict || exit 1
fi

user_dictionaries="${WB_USER_DICTIONARIES:-${XDG_DATA_HOME:-$HOME/.local/share}/tivorenza/dictionaries}"
mkdir -p "$user_dictionaries"
user_dictionaries="$(cd "$user_dictionaries" && pwd)/"

# The installation's engine.cfg names the directory of the user
# dictionaries; the main dictionaries stay in the installation, so several
# installations can share it and each stands alone.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWB_WERROR=ON -DWB_TESTS=OFF \
  -DWB_BENCHMARKS=OFF -DWB_IMPORT_FREEDICT="$import" -DWB_USER_DICTIONARY_DIR="$user_dictionaries"
# The first build imports the dictionaries of the 30 directions (one line
# per direction); later builds import only what changed.
cmake --build build -j "$(wb_jobs)"

if [ "$import" = OFF ]; then
  echo "Demo installation: build/demo (core dictionaries only, as asked: about a hundred entries per direction)"
else
  echo "Demo installation: build/demo"
fi
wb_choose_language build/demo data/workbench/language.res || exit 1
echo "Your dictionaries (<S><T>USER): $user_dictionaries"
program=build/demo/workbench
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # In the interface language the installation speaks, as the workbench
  # itself would say it; the virtual screen large enough for its windows.
  wb_no_display_advice build/demo "-s '-screen 0 1280x1024x24' $program"
  exit 0
fi
exec "$program" "$@"
