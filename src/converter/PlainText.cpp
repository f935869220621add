#include <string>

#include "converter/Formats.h"

namespace mdfconv {

namespace {

// Properties the plain-text writer takes back.
constexpr char kPropertyCrLf = 'l';
constexpr char kPropertyUtf8 = 'u';
constexpr char kPropertyFinalEnd = 'f';

struct STextFacts {
  bool utf8 = true;
  bool crlf = false;
  bool finalEnd = false;
};

// One pass over the file before the real one: the header must name the
// line ends and the code page before the first paragraph.
STextFacts Survey(CByteInput& input) {
  STextFacts facts;
  bool sawLineEnd = false;
  int previous = -1;
  for (int c = input.Get(); c >= 0; c = input.Get()) {
    if (c == '\n' && !sawLineEnd) {
      sawLineEnd = true;
      facts.crlf = previous == '\r';
    }
    if (c >= 0x80 && facts.utf8 && ReadUtf8(c, input) < 0) facts.utf8 = false;
    previous = c;
  }
  facts.finalEnd = previous == '\n';
  (void)input.Rewind();
  return facts;
}

class CPlainTextWriter final : public IDocumentEvents {
 public:
  explicit CPlainTextWriter(CByteOutput& output) : output_(output) {}

  void DocumentName(const std::string&) override {}
  void DeclareFont(int32_t, const std::string&) override {}
  void DeclareStyle(int32_t, int32_t, const std::string&) override {}
  void DeclareProperty(char code, int32_t value) override {
    if (code == kPropertyCrLf) crlf_ = value != 0;
    if (code == kPropertyUtf8) utf8_ = value != 0;
    if (code == kPropertyFinalEnd) finalEnd_ = value != 0;
  }
  void BeginParagraph(int32_t) override {
    if (paragraphs_++ > 0) LineEnd();
  }
  void Format(const SCharFormat&) override {}
  void Text(const char* bytes, size_t length) override {
    if (paragraphs_ == 0) paragraphs_ = 1;
    for (size_t i = 0; i < length; ++i) {
      const uint8_t byte = static_cast<uint8_t>(bytes[i]);
      if (!utf8_ || byte < 0x80) {
        output_.Put(static_cast<char>(byte));
        continue;
      }
      std::string encoded;
      AppendUtf8(Cp1252ToUnicode(byte), encoded);
      output_.Put(encoded);
    }
  }
  void LineBreak() override { LineEnd(); }
  void SectionBreak() override {}
  int End() override {
    if (finalEnd_ && paragraphs_ > 0) LineEnd();
    return output_.Close() ? kOk : kOutputUnwritable;
  }

 private:
  void LineEnd() { output_.Put(crlf_ ? "\r\n" : "\n", crlf_ ? 2 : 1); }

  CByteOutput& output_;
  bool crlf_ = false;
  bool utf8_ = true;
  bool finalEnd_ = true;
  int paragraphs_ = 0;
};

}  // namespace

int ReadPlainText(CByteInput& input, const std::string& name, IDocumentEvents& events) {
  const STextFacts facts = Survey(input);
  if (input.HasFailed()) return kInputUnreadable;
  events.DocumentName(name);
  events.DeclareProperty(kPropertyCrLf, facts.crlf ? 1 : 0);
  events.DeclareProperty(kPropertyUtf8, facts.utf8 ? 1 : 0);
  events.DeclareProperty(kPropertyFinalEnd, facts.finalEnd ? 1 : 0);
  events.DeclareStyle(0, 0, kStyleNormal);
  std::string run;
  bool lineOpen = false;
  auto flush = [&] {
    events.Text(run.data(), run.size());
    run.clear();
  };
  for (int c = input.Get(); c >= 0; c = input.Get()) {
    if (!lineOpen) {
      events.BeginParagraph(0);
      lineOpen = true;
    }
    if (c == '\n') {
      flush();
      lineOpen = false;
      continue;
    }
    if (c == '\r' && facts.crlf && input.Peek() == '\n') continue;
    if (c >= 0x80 && facts.utf8) {
      const int32_t code = ReadUtf8(c, input);
      const int byte = code >= 0 ? UnicodeToCp1252(static_cast<uint32_t>(code)) : c;
      run += static_cast<char>(byte >= 0 ? byte : '?');
    } else {
      run += static_cast<char>(c);
    }
    if (run.size() >= 4096) flush();
  }
  flush();
  if (input.HasFailed()) return kInputUnreadable;
  // A file that does not end on a line end still ends its last line.
  return events.End();
}

std::unique_ptr<IDocumentEvents> MakePlainTextWriter(CByteOutput& output) {
  return std::make_unique<CPlainTextWriter>(output);
}

}  // namespace mdfconv
