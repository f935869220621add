// fuzz_seeds <corpus directory>: writes the seed corpus of every fuzz
// target, for fuzzing by hand (tests/fuzz/fuzz.sh).
#include <cstdio>

#include "FuzzTarget.h"
#include "SeedCorpus.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <corpus directory>\n");
    return 2;
  }
  const bool written = WriteSeedCorpus(argv[1], WB_DATA_DIR);
  FuzzEnvironment().RemoveDirectory();
  if (!written) {
    std::fprintf(stderr, "fuzz_seeds: a writer refused a seed\n");
    return 1;
  }
  return 0;
}
