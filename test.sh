#!/usr/bin/env bash
# Builds and runs the suite in two builds. The first, compiled with clang,
# runs the unit tests (the subsystems' and the tools') with AddressSanitizer and
# UndefinedBehaviorSanitizer (optimised at -O1, so faults that appear only
# once the optimiser drops dead stores are caught with their stack); it
# writes no installation. The second is the optimised build that run.sh
# ships: it builds the programs and the benchmarks, makes the demo
# installation as run.sh makes it (the FreeDict import, engine.cfg naming a
# directory of user dictionaries of its own, here with a blank in its name)
# and checks it; the tests that expect the core dictionaries' output run on
# a core installation beside it. Each test is compiled and run in one of
# the two builds only.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
# The sanitizer build compiles with clang (below); its sanitizer runtimes
# are a package of their own.
WB_PACKAGES+=(clang libclang-rt-dev)
wb_install_missing
wb_install_freedict

jobs="$(wb_jobs)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The tests make, commit and sync many small keyed files; on a disk every
# sync waits for the device, and the storage tests spent two thirds of
# their time waiting. Their scratch files go to a private folder in memory
# where the system has one, open to every user as the system's own
# temporary folder is (tests run children as an ordinary user).
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch="$(mktemp -d /dev/shm/wb-tests.XXXXXX)"
  chmod 1777 "$scratch"
  trap 'rm -rf "$scratch"' EXIT
  export TMPDIR="$scratch" TEMP="$scratch" TMP="$scratch"
fi

# Both builds compile each library and program as one unit (a unity batch
# of a whole target): the suite compiles everything from scratch or finds
# it in the compiler cache, and never builds one edited file again, which
# smaller batches serve. A batch parses the headers and emits the inline
# functions and templates its files share once: under the sanitizers whole
# targets took over a third less compile time than batches of 8, optimised
# about an eighth less.
unity=-DWB_UNITY_BATCH_SIZE=0

# The data steps (dictionaries, rule bases, tables) keep their results in a
# folder of the compiler cache's own, under the hash of their commands and
# of every file they read, tools included (cmake/DataStep.cmake): a build
# from scratch copies what an earlier one wrote from the same inputs, as
# the compiler cache does for the programs. Results unused for two weeks go.
data_cache="$(ccache -k cache_dir 2> /dev/null || true)"
data_cache="${data_cache:+$data_cache/workbench-data}"
if [ -n "$data_cache" ]; then
  mkdir -p "$data_cache"
  find "$data_cache" -mindepth 1 -maxdepth 1 -mtime +14 -exec rm -rf {} + 2> /dev/null || true
fi
# A version manager's python3 (pyenv's) is a script that takes seconds a
# start; the configure steps and the tests take the interpreter it names.
python="$(python3 -c 'import sys; print(sys.executable)' 2> /dev/null || true)"
common=(-DWB_DATA_CACHE_DIR="$data_cache" "$unity")
if [ -n "$python" ]; then
  common+=(-DPython3_EXECUTABLE="$python")
fi

# Each phase's start, with the time since the suite's start.
suite_start=$SECONDS
phase() {
  echo "== $(date +%H:%M:%S) (+$((SECONDS - suite_start)) s) $*"
}

phase "Sanitizer build (build-test)"
# The sanitizer build is compiled with clang: instrumented code, the test
# programs' above all, took GCC three to four times as long to compile, and
# the build's compile time was most of the suite's. The optimised build,
# which run.sh ships, stays with GCC, so every file is compiled warning-free
# by both. A build folder a different compiler configured is made afresh.
sanitizer_cxx="$(command -v clang++)"
if [ -f build-test/CMakeCache.txt ] &&
   ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=$sanitizer_cxx\$" build-test/CMakeCache.txt; then
  rm -rf build-test
fi
# Line tables (-g1) are enough for the stacks of a failure and build faster.
cmake -S . -B build-test -G Ninja -DCMAKE_CXX_COMPILER="$sanitizer_cxx" \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
      -DWB_SANITIZE=ON -DWB_WERROR=ON -DWB_TESTS=ON -DWB_BENCHMARKS=OFF \
      -DWB_IMPORT_FREEDICT=OFF -DWB_DEMO_INSTALLATION=OFF "${common[@]}"
cmake --build build-test -j "$jobs"

# The sanitizer tests run beside the optimised build: their long tests (the
# workbench's, which wait for their windows) leave the processors idle for
# much of their time, and the build's single steps (a dictionary import)
# fill it. Their report follows the build's.
phase "Sanitizer tests (build-test), beside the optimised build"
(cd build-test && ctest --output-on-failure -j "$jobs") > build-test/ctest.log 2>&1 &
tests_pid=$!
build_status=0
{
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
        -DWB_SANITIZE=OFF -DWB_WERROR=ON -DWB_TESTS=ON -DWB_UNIT_TESTS=OFF -DWB_DEMO_INSTALLATION=ON \
        -DWB_BENCHMARKS=ON \
        -DWB_IMPORT_FREEDICT=ON -DWB_USER_DICTIONARY_DIR="$PWD/build-release/user dictionaries/" \
        "${common[@]}" &&
    cmake --build build-release -j "$jobs"
} || build_status=$?
phase "Optimised build done; waiting for the sanitizer tests"
tests_status=0
wait "$tests_pid" || tests_status=$?
cat build-test/ctest.log
[ "$tests_status" -eq 0 ] || exit "$tests_status"
[ "$build_status" -eq 0 ] || exit "$build_status"

phase "Optimised tests (build-release)"
(cd build-release && ctest --output-on-failure -j "$jobs")
phase "Done"
