// Throughput of the pooled strings: creating, copying and releasing
// CRefStrings, and the three comparison modes over realistic headwords.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/strings/RefString.h"

namespace string_bench {

// Times string operations over one shared list of generated words. The list is built on first use
// and kept for the rest of the run, so each benchmark fetches it before its timing loop and leaves
// the generation out of the measurement. Creating and appending start from the raw words, while
// copying and comparing first build their own vector of CRefStrings, also outside the loop. Rates
// are reported in strings or, for comparisons, in pairs, not in characters.
constexpr size_t kWordCount = 100000;

// Headwords of 3 to 20 letters: mostly lower case, some capitalised or all
// upper case, with accented Windows-1252 letters sprinkled in.
std::vector<std::string> MakeHeadwords() {
  static const unsigned char kAccentedLower[] = {0xE0, 0xE1, 0xE2, 0xE4, 0xE7, 0xE8, 0xE9,
                                                 0xEA, 0xED, 0xF1, 0xF3, 0xF6, 0xFA, 0xFC};
  static const unsigned char kAccentedUpper[] = {0xC0, 0xC1, 0xC4, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC};
  // The fixed seed makes repeated runs with the same standard library use the same words, so their
  // timings can be compared.
  std::mt19937 random(20240601u);
  std::uniform_int_distribution<int> length(3, 20);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> letter(0, 25);
  std::vector<std::string> words;
  words.reserve(kWordCount);
  for (size_t i = 0; i < kWordCount; ++i) {
    const int count = length(random);
    const int style = percent(random);  // <70 lower, <90 capitalised, else upper
    std::string word;
    for (int j = 0; j < count; ++j) {
      // One style roll covers the whole word: 75 gives a capital at j == 0 only, 95 makes every
      // letter upper case.
      const bool upper = style >= 90 || (style >= 70 && j == 0);
      char c;
      if (percent(random) < 8) {
        // The tables hold single bytes, so sizeof is also their element count. No table or letter
        // range yields a zero byte, which matters because the words are later passed on through
        // c_str().
        c = upper ? static_cast<char>(kAccentedUpper[random() % sizeof kAccentedUpper])
                  : static_cast<char>(kAccentedLower[random() % sizeof kAccentedLower]);
      } else {
        c = static_cast<char>((upper ? 'A' : 'a') + letter(random));
      }
      word.push_back(c);
    }
    words.push_back(std::move(word));
  }
  return words;
}

const std::vector<std::string>& Headwords() {
  static const std::vector<std::string> words = MakeHeadwords();
  return words;
}

std::vector<CRefString> HeadwordStrings() {
  std::vector<CRefString> strings;
  strings.reserve(kWordCount);
  for (const std::string& word : Headwords()) strings.push_back(CRefString::FromText(word.c_str()));
  return strings;
}

void BM_CreateAndRelease(benchmark::State& state) {
  const std::vector<std::string>& words = Headwords();
  for (auto _ : state) {
    for (const std::string& word : words) {
      // The string is destroyed at the end of each pass, so the time covers its release as well as
      // its creation.
      CRefString text = CRefString::FromText(word.c_str());
      benchmark::DoNotOptimize(text.GetBody());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}
BENCHMARK(BM_CreateAndRelease);

void BM_CopyAndRelease(benchmark::State& state) {
  const std::vector<CRefString> strings = HeadwordStrings();
  for (auto _ : state) {
    for (const CRefString& original : strings) {
      CRefString copy(original);
      benchmark::DoNotOptimize(copy.GetBody());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * strings.size()));
}
BENCHMARK(BM_CopyAndRelease);

void BM_AppendCharacters(benchmark::State& state) {
  const std::vector<std::string>& words = Headwords();
  for (auto _ : state) {
    // Only the first 1000 words are used, so kWordCount must not fall below 1000, and the item
    // count below must change together with this limit.
    for (size_t i = 0; i < 1000; ++i) {
      CRefString text;
      for (char c : words[i]) text.AppendChar(c);
      benchmark::DoNotOptimize(text.GetBody());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1000));
}
BENCHMARK(BM_AppendCharacters);

// Each word against its neighbour: the mode is the benchmark's argument.
void BM_Compare(benchmark::State& state) {
  const std::vector<CRefString> strings = HeadwordStrings();
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    int sum = 0;
    // Starting at 1 keeps i - 1 in range: 100000 words give 99999 pairs, the number counted as
    // items below.
    for (size_t i = 1; i < strings.size(); ++i) sum += strings[i - 1].Compare(strings[i], mode);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (strings.size() - 1)));
}
BENCHMARK(BM_Compare)->Arg(0)->Arg(1)->Arg(2);

}  // namespace string_bench
