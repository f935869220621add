// An MDF document on import, read from memory: the first byte picks the
// reader, the rest is the document. Even: the file's own header pass
// (ReadHeader) and then every body token, and the header written again
// with the fonts and styles read. Odd: the document header pass and the
// segment reader, with a known-word test that knows one abbreviation.
// Either ends at the end of the body or with a status; nothing is read
// past the text.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <memory>
#include <string>

#include "base/strings/WideString.h"
#include "documents/file/KnownWords.h"
#include "documents/file/MdfDocumentFile.h"
#include "documents/file/MdfFile.h"
#include "documents/mdf/MdfSink.h"
#include "documents/mdf/MdfSource.h"

namespace mdf_document_fuzz {

namespace {

// Knows "Dr." in any session.
class CFixedKnownWords final : public IMdfKnownWords {
 public:
  bool IsKnownWord(int32_t session, const CWideString& word) override {
    KeepResult(static_cast<uint32_t>(session));
    return CRefString::FromWide(word) == "Dr.";
  }
};

// Every read hands out at least one byte or ends, so a document of n bytes
// cannot give more than this many tokens or segments.
uint32_t ReadBound(size_t size) { return static_cast<uint32_t>(size) * 2 + 16; }

void ReadTokens(const std::string& text) {
  CMdfFile file(CRefString("fuzz-tokens.mdf"), true);
  FuzzCheck(file.GetStatus() == 0, "a document file's record store can be made");
  if (!file.OpenSource(std::make_unique<CMdfMemorySource>(text)) || !file.BeginRead()) return;
  CMdfElement element;
  uint32_t reads = 0;
  while (file.ReadHeader(element)) {
    KeepResult(TouchText(element.ToText()));
    (void)file.WriteElement(element);
    FuzzCheck(++reads <= ReadBound(text.size()), "the header pass ends");
  }
  while (file.ReadToken()) {
    KeepResult(static_cast<uint32_t>(file.GetTokenKind()) + TouchText(file.GetTokenText()) +
               TouchText(file.GetTokenElements().ToText()));
    FuzzCheck(++reads <= ReadBound(text.size()), "the body ends");
  }
  CMdfStringSink sink;
  (void)file.WriteHeader(&sink);
  (void)file.WriteStyles(&sink);
  KeepResult(static_cast<uint32_t>(sink.Text().size()));
}

void ReadSegments(const std::string& text) {
  CMdfDocumentFile file(CRefString("fuzz-segments.mdf"));
  FuzzCheck(file.GetStatus() == 0, "a document file's record store can be made");
  if (!file.OpenSource(std::make_unique<CMdfMemorySource>(text)) || !file.BeginRead()) return;
  (void)file.ReadDocumentHeader();
  KeepResult(TouchText(file.GetDocumentName()));
  CFixedKnownWords words;
  CRefString segment;
  uint32_t reads = 0;
  while (file.ReadParagraphText(&words, 3, segment)) {
    KeepResult(TouchText(segment));
    FuzzCheck(++reads <= ReadBound(text.size()), "the segment reader ends");
  }
}

}  // namespace

WB_FUZZ_TARGET(MdfDocument) {
  // The files' record stores live in the temporary directory the
  // environment's roles name; its hook drops the readers' messages.
  (void)FuzzEnvironment();
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    ReadTokens(text);
  } else {
    ReadSegments(text);
  }
  return 0;
}

}  // namespace mdf_document_fuzz
