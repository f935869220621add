#include <cstring>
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
  for (;;) {
    const uint8_t* bytes = nullptr;
    const size_t available = input.Buffered(bytes);
    if (available == 0) break;
    // Up to the next byte that UTF-8 must check, in one piece.
    size_t plain = 0;
    if (facts.utf8) {
      plain = AsciiPrefix(bytes, available);
    } else {
      plain = available;
    }
    if (!sawLineEnd && plain > 0) {
      const auto* end = static_cast<const uint8_t*>(std::memchr(bytes, '\n', plain));
      if (end != nullptr) {
        sawLineEnd = true;
        facts.crlf = end > bytes ? end[-1] == '\r' : previous == '\r';
      }
    }
    if (plain > 0) {
      previous = bytes[plain - 1];
      input.Take(plain);
      continue;
    }
    const int c = input.Get();
    if (ReadUtf8(c, input) < 0) facts.utf8 = false;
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
    if (!utf8_) {
      output_.Put(bytes, length);
      return;
    }
    size_t start = 0;
    std::string encoded;
    for (size_t i = 0; i < length; ++i) {
      const uint8_t byte = static_cast<uint8_t>(bytes[i]);
      if (byte < 0x80) continue;
      output_.Put(bytes + start, i - start);
      start = i + 1;
      encoded.clear();
      AppendUtf8(Cp1252ToUnicode(byte), encoded);
      output_.Put(encoded);
    }
    output_.Put(bytes + start, length - start);
  }
  void LineBreak(const std::string&) override { LineEnd(); }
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
  for (;;) {
    const uint8_t* bytes = nullptr;
    const size_t available = input.Buffered(bytes);
    if (available == 0) break;
    if (!lineOpen) {
      events.BeginParagraph(0);
      lineOpen = true;
    }
    // The bytes up to a line end, a carriage return or a byte to decode go
    // in one piece.
    size_t plain = 0;
    while (plain < available && bytes[plain] != '\n' && bytes[plain] != '\r' && (bytes[plain] < 0x80 || !facts.utf8)) {
      ++plain;
    }
    if (plain > 0) {
      run.append(reinterpret_cast<const char*>(bytes), plain);
      input.Take(plain);
      if (run.size() >= 4096) flush();
      continue;
    }
    const int c = input.Get();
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
