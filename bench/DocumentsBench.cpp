// Reading MDF work files: the markup lexer and the segment reader over a
// generated 10 MB file, in bytes per second beside a plain copy of the same
// file; and the peak resident memory of segment-reading a 1 MB and then a
// 100 MB body (the smaller first, since the peak never goes down), which
// should be the same when memory is flat in document length.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <filesystem>
#include <vector>

#include "base/files/FileRoles.h"
#include "converter/Convert.h"
#include "converter/DocumentEvents.h"
#include "converter/ZipXml.h"
#include "documents/ConverterRun.h"
#include "documents/DocumentTranslation.h"
#include "documents/MdfDocument.h"
#include "base/strings/RefString.h"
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

// ---- The converter and the document's records ---------------------------

// An archive member of `bytes` bytes of paragraphs between a head and a
// tail, made while the archive is written so that the generator's memory
// does not show in the peak of what it measures.
class CGeneratedMember final : public mdfconv::IByteProducer {
 public:
  CGeneratedMember(const std::string& head, const std::vector<std::string>& paragraphs, const std::string& tail,
                   uint64_t bytes)
      : paragraphs_(paragraphs), tail_(tail), bytes_(bytes), pending_(head) {}

  int64_t Produce(char* buffer, size_t capacity) override {
    while (pending_.size() - taken_ < capacity && !done_) {
      if (written_ >= bytes_) {
        pending_ += tail_;
        done_ = true;
        break;
      }
      const std::string& paragraph = paragraphs_[next_++ % paragraphs_.size()];
      pending_ += paragraph;
      written_ += paragraph.size();
    }
    const size_t count = std::min(capacity, pending_.size() - taken_);
    std::memcpy(buffer, pending_.data() + taken_, count);
    taken_ += count;
    // What was handed out goes, so the member is never held whole.
    if (taken_ * 2 >= pending_.size()) {
      pending_.erase(0, taken_);
      taken_ = 0;
    }
    return static_cast<int64_t>(count);
  }

 private:
  const std::vector<std::string>& paragraphs_;
  std::string tail_;
  uint64_t bytes_;
  std::string pending_;
  size_t taken_ = 0;
  uint64_t written_ = 0;
  size_t next_ = 0;
  bool done_ = false;
};

// A source document of about `bytes` bytes in the format of the extension:
// paragraphs of ordinary sentences, every fourth word bold or italic where
// the format has runs.
void WriteSource(const std::string& path, const std::string& extension, uint64_t bytes) {
  const char* const words[] = {"The", "quick", "brown", "fox", "jumps", "over", "the", "lazy", "dog,", "and",
                               "then", "runs", "home."};
  std::string body;
  std::vector<std::string> paragraphs;
  for (int p = 0; p < 8; ++p) {
    std::string text;
    for (int w = 0; w < 40; ++w) {
      const std::string word = words[(p * 7 + w) % 13];
      const bool marked = w % 4 == 3;
      if (extension == "html") text += marked ? "<b>" + word + "</b> " : word + " ";
      else if (extension == "rtf") text += marked ? "{\\b " + word + "} " : word + " ";
      else if (extension == "odt") text += marked ? "<text:span text:style-name=\"T1\">" + word + "</text:span> " : word + " ";
      else if (extension == "docx") text += marked ? "</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>" + word + "</w:t></w:r><w:r><w:t xml:space=\"preserve\"> " : word + " ";
      else text += word + " ";
    }
    if (extension == "html") paragraphs.push_back("<p>" + text + "</p>\n");
    else if (extension == "rtf") paragraphs.push_back("\\pard " + text + "\\par\n");
    else if (extension == "odt") paragraphs.push_back("<text:p>" + text + "</text:p>");
    else if (extension == "docx") paragraphs.push_back("<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>");
    else paragraphs.push_back(text + "\n");
  }
  if (extension == "odt" || extension == "docx") {
    const bool odt = extension == "odt";
    const std::string head =
        odt ? "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
              "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
              "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"><office:automatic-styles>"
              "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties "
              "fo:font-weight=\"bold\"/></style:style></office:automatic-styles><office:body><office:text>"
            : "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    const std::string tail = odt ? "</office:text></office:body></office:document-content>" : "</w:body></w:document>";
    CGeneratedMember content(head, paragraphs, tail, bytes);
    mdfconv::CZipWriter archive(path.c_str());
    static const std::string kMimeType = "application/vnd.oasis.opendocument.text";
    if (odt) (void)archive.AddBytes("mimetype", kMimeType, true);
    (void)archive.AddStream(odt ? "content.xml" : "word/document.xml", content);
    (void)archive.Close();
    return;
  }
  // The plain formats are written paragraph by paragraph, so that the
  // generator's memory does not show in the peak of what it measures.
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return;
  if (extension == "html") std::fputs("<html><body>\n", out);
  if (extension == "rtf") std::fputs("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\n", out);
  for (uint64_t written = 0, i = 0; written < bytes; ++i) {
    const std::string& paragraph = paragraphs[i % paragraphs.size()];
    std::fwrite(paragraph.data(), 1, paragraph.size(), out);
    written += paragraph.size();
  }
  if (extension == "html") std::fputs("</body></html>\n", out);
  if (extension == "rtf") std::fputs("}\n", out);
  std::fclose(out);
}

const char* const kFormats[] = {"txt", "html", "rtf", "odt", "docx"};

// Import into MDF and export back, per format, on 10 MB of text (the
// office formats: 10 MB of XML before compression); compare the MB/s with
// BM_MdfPlainCopy.
void BM_ConvertImportExport(benchmark::State& state) {
  const std::string extension = kFormats[state.range(0)];
  const std::string source = Files().Path("source." + extension);
  if (FileBytes(source) == 0) WriteSource(source, extension, 10 * kMegabyte);
  const std::string mdf = Files().Path("work.mdf");
  const std::string target = Files().Path("target." + extension);
  for (auto _ : state) {
    if (mdfconv::Convert(source.c_str(), mdf.c_str()) != 0 || mdfconv::Convert(mdf.c_str(), target.c_str()) != 0) {
      state.SkipWithError("conversion failed");
      break;
    }
  }
  state.SetLabel(extension);
  const int64_t bytes = extension == "odt" || extension == "docx" ? static_cast<int64_t>(10 * kMegabyte) : FileBytes(source);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ConvertImportExport)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// What a translating step does besides the rule run, with an identity
// translation: fetch the next record, split it, rebuild it from the same
// tokens. Items are records (steps).
void BM_DocumentIdentitySteps(benchmark::State& state) {
  // The document's record files go to the temporary directory the bench
  // files set up.
  (void)Files();
  CDocumentTranslation document;
  for (int i = 0; i < 2000; ++i) {
    document.AppendText(CRefString("<pa1n1024>The quick <ca1l1>brown<ca1l0> fox jumps over the lazy dog, "
                                   "and then it runs home to Dr. Smith. "));
  }
  CMdfElementList state0;
  CSharedWordList tokens;
  int64_t steps = 0;
  for (auto _ : state) {
    (void)document.MoveTo(0);
    while (CSegmentRecord* record = document.GetNextRecord()) {
      document.SplitParagraph(tokens, nullptr, 0, state0, record->fields[0]);
      CSharedWordList output = tokens;
      record->fields[1] = document.WriteSegmentText(output, CSentenceContextRef(), CRefString(), CRefString());
      ++steps;
    }
  }
  if (document.HasFailed()) state.SkipWithError("record list failed");
  state.SetItemsProcessed(steps);
}
BENCHMARK(BM_DocumentIdentitySteps)->Unit(benchmark::kMillisecond);

// Peak memory of a whole import and export through the converter library
// and the record buffers, by format and document size in megabytes
// (smallest first: the peak only grows). The peak is the process's, so
// each format is to be measured in a process of its own
// (--benchmark_filter=BM_DocumentPeakMemory/<index in kFormats>/).
void BM_DocumentPeakMemory(benchmark::State& state) {
  const std::string extension = kFormats[state.range(0)];
  const uint64_t megabytes = static_cast<uint64_t>(state.range(1));
  // Copied once: a library the process has loaded is never overwritten
  // under it.
  std::error_code error;
  std::filesystem::copy_file(WB_CONVERTER_LIBRARY, Files().Path(kConverterLibraryName),
                             std::filesystem::copy_options::skip_existing, error);
  const std::string source = Files().Path("peak" + std::to_string(megabytes) + "." + extension);
  WriteSource(source, extension, megabytes * kMegabyte);
  for (auto _ : state) {
    CMdfDocument document;
    document.Import(EngineName(source));
    document.Export(1, EngineName(Files().Path("peak-out." + extension)), CRefString());
    if (document.HasFailed()) state.SkipWithError("document failed");
    state.counters["records"] = document.GetCount();
  }
  state.SetLabel(extension);
  state.counters["peak_rss_MB"] =
      static_cast<double>(PlatformPeakResidentBytes()) / static_cast<double>(kMegabyte);
  std::remove(source.c_str());
}
BENCHMARK(BM_DocumentPeakMemory)
    ->Args({0, 1})->Args({0, 100})
    ->Args({1, 1})->Args({1, 100})
    ->Args({2, 1})->Args({2, 100})
    ->Args({3, 1})->Args({3, 100})
    ->Args({4, 1})->Args({4, 100})
    ->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
