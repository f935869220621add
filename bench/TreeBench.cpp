// Parse trees: nodes built, linked and freed in a 100,000-node tree (flat,
// and 50 levels deep), cursor pre-order steps, and the tree archive's
// writing and reading of 1,000- and 100,000-node trees.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "model/elements/ParseArchive.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/tree/GroupNode.h"
#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"
#include "model/tree/TreeArchive.h"
#include "model/tree/TreeCursor.h"
#include "model/tree/WordNode.h"

namespace tree_bench {

constexpr int32_t kLevels = 50;

// A root with `count` nodes below it: all its children (flat), or in
// chains of kLevels groups each (deep). Markers make the leaves, groups the
// inner nodes.
CObjectRef BuildTree(int64_t count, bool deep) {
  const CObjectRef root = MakeParseTree();
  if (!deep) {
    for (int64_t i = 0; i < count; ++i) root.PrependChild(MakeMarkerNode(static_cast<int32_t>(i & 1)));
    return root;
  }
  int64_t made = 0;
  while (made < count) {
    CObjectRef at = root;
    for (int32_t level = 0; level < kLevels && made < count; ++level, ++made) {
      const CObjectRef node = MakeGroupNode(100, CObjectRef());
      at.PrependChild(node);
      at = node;
    }
  }
  return root;
}

// A tree of words, groups, punctuation and markers, as a sentence has them,
// repeated to `count` nodes below the root.
CObjectRef BuildSentences(int64_t count) {
  const CObjectRef root = MakeParseTree();
  CTransWord word;
  word.SetSinglePair("house", kPosNoun, 0, "Haus", kLanguageEnglish, kLanguageGerman);
  int64_t made = 0;
  while (made < count) {
    const CObjectRef group = MakeGroupNode(100, CObjectRef());
    root.AppendChild(group);
    ++made;
    for (int i = 0; i < 6 && made < count; ++i, ++made) {
      const CObjectRef leaf = (i == 5) ? MakePunctNode(",") : MakeWordNode(word);
      group.AppendChild(leaf);
      if (i == 0) group.SetGroupLink(leaf);
    }
  }
  return root;
}

void BM_BuildAndFreeFlat(benchmark::State& state) {
  for (auto _ : state) {
    CObjectRef root = BuildTree(state.range(0), false);
    root.Release();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildAndFreeFlat)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BuildAndFreeDeep(benchmark::State& state) {
  for (auto _ : state) {
    CObjectRef root = BuildTree(state.range(0), true);
    root.Release();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildAndFreeDeep)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CursorPreorder(benchmark::State& state) {
  const CObjectRef root = BuildTree(state.range(0), true);
  int64_t steps = 0;
  for (auto _ : state) {
    CTreeCursor cursor(root, CObjectRef());
    cursor.Rewind();
    while (cursor.NextPreorder()) ++steps;
  }
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_CursorPreorder)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ArchiveWrite(benchmark::State& state) {
  const CObjectRef root = BuildSentences(state.range(0));
  int64_t bytes = 0;
  for (auto _ : state) {
    CParseArchive stream;
    CTreeArchive archive(stream);
    if (!archive.WriteRef(root)) state.SkipWithError("write failed");
    bytes += stream.GetSize();
  }
  state.SetBytesProcessed(bytes);
  state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}
BENCHMARK(BM_ArchiveWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Reads a tree written from `root`, freeing each tree read.
void ReadTree(benchmark::State& state, const CObjectRef& root) {
  CParseArchive written;
  {
    CTreeArchive archive(written);
    if (!archive.WriteRef(root)) state.SkipWithError("write failed");
  }
  for (auto _ : state) {
    // The stream's own copy of the bytes, and freeing the tree read, are
    // not reading: for 100,000 nodes the copy alone is 177 MB of page
    // faults, more than the reading itself.
    state.PauseTiming();
    auto stream = std::make_unique<CParseArchive>(written.GetBytes(), written.GetSize());
    CObjectRef read;
    state.ResumeTiming();
    {
      CTreeArchive archive(*stream);
      if (!archive.ReadRef(read)) state.SkipWithError("read failed");
    }
    state.PauseTiming();
    read.Release();
    stream.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(written.GetSize()));
  state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}

// Sentences: words with their readings, groups, punctuation.
void BM_ArchiveRead(benchmark::State& state) { ReadTree(state, BuildSentences(state.range(0))); }
BENCHMARK(BM_ArchiveRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Node records alone: a flat tree of markers.
void BM_ArchiveReadMarkers(benchmark::State& state) { ReadTree(state, BuildTree(state.range(0), false)); }
BENCHMARK(BM_ArchiveReadMarkers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace tree_bench
