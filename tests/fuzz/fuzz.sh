#!/bin/sh
# Fuzzes one target by hand: tests/fuzz/fuzz.sh <Reader> [minutes] [jobs]
# (<Reader> as in tests/fuzz/<Reader>Fuzz.cpp; "list" lists them). Builds
# the libraries and the target with clang, AddressSanitizer, UBSan and
# libFuzzer into build-fuzz/, writes the seed corpus with our own writers
# and fuzzes for the given minutes (default 3) with the given number of
# processes (default 1); 0 minutes only builds and writes the seeds. Findings are left in build-fuzz/findings/<Reader>/;
# the corpus grown stays in build-fuzz/corpus/<Reader>/. A finding worth
# keeping goes, as hex, into tests/fuzz/regressions/<Reader>/.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tests/fuzz"
if [ $# -lt 1 ]; then
  echo "usage: $0 <Reader>|list [minutes] [jobs]" >&2
  exit 2
fi
if [ "$1" = list ]; then
  for source in "$here"/*Fuzz.cpp; do basename "$source" Fuzz.cpp; done
  exit 0
fi
reader=$1
minutes=${2:-3}
jobs=${3:-1}
if [ ! -f "$here/${reader}Fuzz.cpp" ]; then
  echo "$0: no target $reader (try: $0 list)" >&2
  exit 2
fi
if ! command -v clang++ >/dev/null 2>&1; then
  echo "$0: clang++ is needed for libFuzzer (apt-get install clang)" >&2
  exit 1
fi

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DWB_SANITIZE=ON -DWB_WERROR=OFF -DWB_TESTS=ON -DWB_FUZZ=ON \
  -DWB_BENCHMARKS=OFF -DWB_IMPORT_FREEDICT=OFF >/dev/null
cmake --build "$build" -j3 --target fuzz_seeds "${reader}_fuzz"

# The seeds are written fresh into a corpus folder that keeps what fuzzing
# adds to it between runs.
seeds="$build/seeds"
rm -rf "$seeds"
"$build/tests/fuzz/fuzz_seeds" "$seeds"
if [ "$minutes" = 0 ]; then
  exit 0
fi
corpus="$build/corpus/$reader"
findings="$build/findings/$reader"
scratch="$build/scratch/$reader"
mkdir -p "$corpus" "$findings" "$scratch"

# -rss_limit_mb: a reader must not need more than this for any input.
cd "$findings"
WB_FUZZ_SCRATCH="$scratch" \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
QT_QPA_PLATFORM=offscreen \
  "$build/tests/fuzz/${reader}_fuzz" \
  -max_total_time=$((minutes * 60)) -jobs="$jobs" -workers="$jobs" \
  -max_len=65536 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  "$corpus" "$seeds/$reader"
