// Reading MDF work files: the markup lexer and the segment reader over a
// generated 10 MB file, in bytes per second beside a plain copy of the same
// file; and the peak resident memory of segment-reading a 1 MB and then a
// 100 MB body (the smaller first, since the peak never goes down), which
// should be the same when memory is flat in document length.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "base/FileRoles.h"
#include "base/RefString.h"
#include "documents/file/MdfDocumentFile.h"
#include "documents/mdf/MdfLexer.h"
#include "documents/mdf/MdfSource.h"
#include "platform/Environment.h"
#include "platform/Path.h"
#include "support/ScratchDir.h"

namespace {

constexpr uint64_t kMegabyte = 1024 * 1024;

// A header and paragraphs of sentences with inline markup and escapes,
// written in pieces so that the generator's memory stays small.
void WriteMdf(const std::string& path, uint64_t bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return;
  const std::string header =
      "<dx0s\"MDF file\"><da0s\"Bench\"><dh0n0001s\"Arial\"s\"\"n0024s\"\">"
      "<de0n0003n0003n0000s\"Normal\"l1><cz1l1><df0>";
  std::fputs(header.c_str(), out);
  const std::string paragraph =
      "<pa1n0000>The quick brown fox jumps over the lazy dog. Dr. Smith paid 3.5 "
      "dollars for <cb1l1>bold<cb1l0> coffee\\058 twice! Was it worth it? Yes:\tno. "
      "Another sentence follows here, with a comma and more words to read. ";
  uint64_t written = header.size();
  while (written < bytes) {
    std::fputs(paragraph.c_str(), out);
    written += paragraph.size();
  }
  std::fclose(out);
}

class CBenchFiles {
 public:
  CBenchFiles() {
    (void)InitDirectories(CRefString(FromNativePath(scratch_.PathText()).c_str()));
  }
  std::string Make(const std::string& name, uint64_t bytes) {
    const std::string path = scratch_.FilePathText(name);
    WriteMdf(path, bytes);
    return path;
  }
  std::string Path(const std::string& name) const { return scratch_.FilePathText(name); }

 private:
  CScratchDir scratch_;
};

CBenchFiles& Files() {
  // Destroyed at exit, which removes the generated files with their directory.
  static CBenchFiles files;
  return files;
}

const std::string& TenMegabytes() {
  static const std::string path = Files().Make("ten.mdf", 10 * kMegabyte);
  return path;
}

int64_t FileBytes(const std::string& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return 0;
  std::fseek(in, 0, SEEK_END);
  const int64_t size = std::ftell(in);
  std::fclose(in);
  return size;
}

CRefString EngineName(const std::string& path) { return CRefString(FromNativePath(path).c_str()); }

void BM_MdfPlainCopy(benchmark::State& state) {
  const std::string& path = TenMegabytes();
  const std::string copy = Files().Path("copy.mdf");
  std::string buffer(64 * 1024, '\0');
  for (auto _ : state) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    std::FILE* out = std::fopen(copy.c_str(), "wb");
    size_t n;
    while (in && out && (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0) {
      std::fwrite(buffer.data(), 1, n, out);
    }
    if (in) std::fclose(in);
    if (out) std::fclose(out);
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
}
BENCHMARK(BM_MdfPlainCopy)->Unit(benchmark::kMillisecond);

void BM_MdfLex(benchmark::State& state) {
  const std::string& path = TenMegabytes();
  int64_t tokens = 0;
  for (auto _ : state) {
    CMdfFileSource source(EngineName(path));
    CMdfMarkupLexer lexer(&source);
    while (lexer.Next() >= 0) ++tokens;
    if (lexer.GetStatus() != 0) state.SkipWithError("lexer status");
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
  state.counters["tokens"] = static_cast<double>(tokens) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MdfLex)->Unit(benchmark::kMillisecond);

int64_t ReadSegments(const std::string& path) {
  CMdfDocumentFile file("bench.out");
  if (!file.Open(EngineName(path)) || !file.BeginRead() || !file.ReadDocumentHeader()) return -1;
  int64_t segments = 0;
  CRefString segment;
  while (file.ReadParagraphText(nullptr, 0, segment)) ++segments;
  return file.GetStatus() == 0 ? segments : -1;
}

void BM_MdfSegmentRead(benchmark::State& state) {
  const std::string& path = TenMegabytes();
  int64_t segments = 0;
  for (auto _ : state) {
    const int64_t n = ReadSegments(path);
    if (n < 0) state.SkipWithError("reader status");
    segments += n;
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
  state.counters["segments"] = static_cast<double>(segments) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MdfSegmentRead)->Unit(benchmark::kMillisecond);

// Arguments in megabytes, smallest first.
void BM_MdfSegmentPeakMemory(benchmark::State& state) {
  const uint64_t megabytes = static_cast<uint64_t>(state.range(0));
  const std::string path = Files().Make("body" + std::to_string(megabytes) + ".mdf", megabytes * kMegabyte);
  for (auto _ : state) {
    if (ReadSegments(path) < 0) state.SkipWithError("reader status");
  }
  state.counters["peak_rss_MB"] =
      static_cast<double>(PlatformPeakResidentBytes()) / static_cast<double>(kMegabyte);
  std::remove(path.c_str());
}
BENCHMARK(BM_MdfSegmentPeakMemory)->Arg(1)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
