// Segmenting translated text: segments and sentences per second and MB/s
// over a generated 10 MB text of sentences (words, commas, quotes, numbers,
// abbreviations, "..."), for the three splitter kinds: plain, tagged (the
// same sentences in markup with escapes) and extended (protected stretches
// between the sentences). The last benchmark reads texts full of start
// markers that no end marker closes, at two sizes, to show the time stays
// linear in the text. The segmenter reads the caller's text in place, so
// its memory does not grow with the text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "analysis/text/TextSegmenter.h"

namespace text_segmenter_bench {

constexpr size_t kTextBytes = 10u << 20;

const char* const kWords[] = {
    "the",     "house",   "was",       "quiet",  "when",    "she",       "came",    "home",
    "after",   "a",       "long",      "day",    "at",      "work",      "they",    "had",
    "never",   "seen",    "such",      "colour", "in",      "sky",       "of",      "autumn",
    "nobody",  "knows",   "why",       "river",  "turned",  "north",     "morning", "letters",
    "arrived", "from",    "abroad",    "don't",  "it's",    "children",  "played",  "garden",
    "beside",  "old",     "wall",      "train",  "station", "tickets",   "bought",  "yesterday",
    "we",      "could",   "hardly",    "believe", "news",   "well-known", "writer", "visited",
    "town",    "library", "during",    "summer", "and",     "spoke",     "about",   "books"};

// Sentences of 6 to 20 words; some open with a quotation, some hold a
// number, an abbreviation or a comma, and they end in ".", "?", "!" or
// "...". Tagged text wraps words in tags and escapes a few marks;
// extended text puts a protected stretch between sentences.
std::string MakeText(int type, size_t* sentences) {
  std::mt19937 random(20261215u);
  std::uniform_int_distribution<size_t> word(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> length(6, 20);
  std::uniform_int_distribution<int> percent(0, 99);
  std::string text;
  text.reserve(kTextBytes + 256);
  *sentences = 0;
  while (text.size() < kTextBytes) {
    const int count = length(random);
    const bool quoted = percent(random) < 15;
    if (type == kSplitterExtended && percent(random) < 20) text += "{{keep: 42 <b>}} ";
    if (quoted) text += type == kSplitterTagged ? "\\034" : "\"";
    for (int i = 0; i < count; ++i) {
      std::string w = kWords[word(random)];
      if (i == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
      const int roll = percent(random);
      if (type == kSplitterTagged && roll < 8) w = "<i>" + w + "</i>";
      if (roll >= 90 && roll < 93) w = std::to_string(random() % 10000);
      if (roll >= 93 && roll < 95) w = "3.5";
      if (roll == 95) w = "etc.";
      text += w;
      if (i + 1 < count) text += percent(random) < 8 ? ", " : " ";
    }
    if (quoted) text += type == kSplitterTagged ? "\\034" : "\"";
    const int end = percent(random);
    text += end < 70 ? ". " : end < 82 ? "? " : end < 94 ? "! " : "... ";
    ++*sentences;
  }
  return text;
}

void Segment(benchmark::State& state, int type) {
  size_t sentences = 0;
  const std::string bytes = MakeText(type, &sentences);
  const CRefString text = CRefString::FromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  const CRefString start("{{");
  const CRefString end("}}");
  CTextSegmenter segmenter(text, type, &start, &end);
  uint64_t segments = 0;
  CRefString gap;
  CRefString token;
  int kind = 0;
  for (auto _ : state) {
    segmenter.Restart();
    while (segmenter.NextSegment(gap, token, kind)) ++segments;
    benchmark::DoNotOptimize(token);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  state.counters["segments/s"] = benchmark::Counter(static_cast<double>(segments), benchmark::Counter::kIsRate);
  state.counters["sentences/s"] = benchmark::Counter(
      static_cast<double>(sentences) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SegmentPlainText(benchmark::State& state) { Segment(state, kSplitterPlain); }
void BM_SegmentTaggedText(benchmark::State& state) { Segment(state, kSplitterTagged); }
void BM_SegmentProtectedText(benchmark::State& state) { Segment(state, kSplitterExtended); }
BENCHMARK(BM_SegmentPlainText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentTaggedText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentProtectedText)->Unit(benchmark::kMillisecond);

// Start markers that no end marker follows: each one is tried at its own
// call, and the search for the end marker must not start over each time.
void BM_SegmentUnmatchedMarkers(benchmark::State& state) {
  std::string bytes;
  for (int64_t i = 0; i < state.range(0); ++i) bytes += "<P> word ";
  const CRefString text = CRefString::FromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  const CRefString start("<P>");
  const CRefString end("</P>");
  CTextSegmenter segmenter(text, kSplitterExtended, &start, &end);
  CRefString gap;
  CRefString token;
  int kind = 0;
  for (auto _ : state) {
    segmenter.Restart();
    while (segmenter.NextSegment(gap, token, kind)) {
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SegmentUnmatchedMarkers)->Arg(10000)->Arg(20000)->Arg(40000)->Complexity();

}  // namespace text_segmenter_bench
