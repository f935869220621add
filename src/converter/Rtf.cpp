/*
 * Turns RTF into document events and document events back into RTF, with text passed as
 * Windows-1252 bytes. The reader keeps a stack of group states, so what a group sets ends at its
 * closing brace, and the top state's destination decides whether a character becomes body text,
 * part of a table entry or nothing. Body bytes gather in a run that is flushed before a format
 * change, break or paragraph end, which keeps events in document order. The writer holds fonts and
 * styles back and puts the header out once, at the first paragraph, text, break or end, so
 * declarations must come before those.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "converter/Formats.h"

namespace mdfconv {

namespace {

// A word of 32 letters is still read; the 33rd letter ends the reading with kPastLimit.
constexpr size_t kMaxControlWord = 32;
// Longer font and style names are cut here without an error.
constexpr size_t kMaxName = 256;
constexpr int32_t kMaxUnicodeSkip = 16;

// Where characters go. A nested group inherits the value, so groups inside a skipped one are
// skipped too.
enum EDestination : uint8_t { kBody, kFontTable, kStyleSheet, kSkipped };

// Copied when a group opens and dropped when it closes, which restores the outer format,
// destination and skip count.
struct SGroupState {
  SCharFormat format;
  EDestination destination = kBody;
  int32_t unicodeSkip = 1;
  bool ignorable = false;  // after \*: an unknown destination is skipped
};

// The control words the reader acts on, by name; every other word is
// kWordOther. Looked up once per control word, by binary search.
enum EControlWord {
  kWordOther,
  // Shared by many names, since they are all treated alike: the rest of their group is dropped.
  kWordSkippedDestination,
  kWordB,
  kWordBin,
  kWordBullet,
  kWordCs,
  kWordDs,
  kWordEmdash,
  kWordEndash,
  kWordF,
  kWordFonttbl,
  kWordFs,
  kWordI,
  kWordLdblquote,
  kWordLine,
  kWordLquote,
  kWordPar,
  kWordPard,
  kWordPlain,
  kWordRdblquote,
  kWordRquote,
  kWordS,
  kWordSbasedon,
  kWordSect,
  kWordStylesheet,
  kWordTab,
  kWordTs,
  kWordU,
  kWordUc,
  kWordUl,
  kWordUlnone,
};

struct SControlWordName {
  const char* name;
  EControlWord id;
};

EControlWord ControlWordId(const std::string& word) {
  // Must stay sorted by byte value, capitals before small letters, or the binary search misses
  // entries and their words count as kWordOther.
  static constexpr SControlWordName kActed[] = {
      {"b", kWordB},
      {"bin", kWordBin},
      {"bullet", kWordBullet},
      {"colorschememapping", kWordSkippedDestination},
      {"colortbl", kWordSkippedDestination},
      {"cs", kWordCs},
      {"datastore", kWordSkippedDestination},
      {"ds", kWordDs},
      {"emdash", kWordEmdash},
      {"endash", kWordEndash},
      {"f", kWordF},
      {"filetbl", kWordSkippedDestination},
      {"fonttbl", kWordFonttbl},
      {"fonttbl_unused", kWordSkippedDestination},
      {"footer", kWordSkippedDestination},
      {"footerf", kWordSkippedDestination},
      {"footerl", kWordSkippedDestination},
      {"footerr", kWordSkippedDestination},
      {"fs", kWordFs},
      {"generator", kWordSkippedDestination},
      {"header", kWordSkippedDestination},
      {"headerf", kWordSkippedDestination},
      {"headerl", kWordSkippedDestination},
      {"headerr", kWordSkippedDestination},
      {"i", kWordI},
      {"info", kWordSkippedDestination},
      {"latentstyles", kWordSkippedDestination},
      {"ldblquote", kWordLdblquote},
      {"line", kWordLine},
      {"listoverridetable", kWordSkippedDestination},
      {"listtable", kWordSkippedDestination},
      {"lquote", kWordLquote},
      {"mmathPr", kWordSkippedDestination},
      {"nonshppict", kWordSkippedDestination},
      {"object", kWordSkippedDestination},
      {"par", kWordPar},
      {"pard", kWordPard},
      {"pict", kWordSkippedDestination},
      {"plain", kWordPlain},
      {"rdblquote", kWordRdblquote},
      {"revtbl", kWordSkippedDestination},
      {"rquote", kWordRquote},
      {"rsidtbl", kWordSkippedDestination},
      {"s", kWordS},
      {"sbasedon", kWordSbasedon},
      {"sect", kWordSect},
      {"shp", kWordSkippedDestination},
      {"shppict", kWordSkippedDestination},
      {"stylesheet", kWordStylesheet},
      {"tab", kWordTab},
      {"themedata", kWordSkippedDestination},
      {"ts", kWordTs},
      {"u", kWordU},
      {"uc", kWordUc},
      {"ul", kWordUl},
      {"ulnone", kWordUlnone},
      {"xmlnstbl", kWordSkippedDestination},
  };
  const SControlWordName* const end = kActed + sizeof kActed / sizeof kActed[0];
  // Finds the first name not below the word, which need not be equal: "bold" lands on "bullet", so
  // the names are compared again before the id is used.
  const SControlWordName* const found = std::lower_bound(
      kActed, end, word, [](const SControlWordName& entry, const std::string& name) { return name.compare(entry.name) > 0; });
  return found != end && word == found->name ? found->id : kWordOther;
}

class CRtfReader {
 public:
  CRtfReader(CByteInput& input, IDocumentEvents& events) : input_(input), events_(events) {}
  int Run(const std::string& name);

 private:
  int ControlWord(int first);
  int ControlSymbol(int c);
  int Word(const std::string& word, bool hasParameter, int32_t parameter);
  void Character(uint8_t byte);
  void BodyText(uint8_t byte);
  // After a body character, in its format: the text that follows up to
  // the next group, control or line end, in one piece.
  void TakePlainRun();
  void FlushText();
  void OpenParagraph();
  SGroupState& State() { return stack_.back(); }

  CByteInput& input_;
  IDocumentEvents& events_;
  std::vector<SGroupState> stack_;
  // Body text not yet sent. All of it has the format in sent_.
  std::string run_;
  std::string entryName_;
  int32_t entryNumber_ = 0;
  // -1 means that no \sbasedon was seen in this entry.
  int32_t entryBasedOn_ = -1;
  bool entryIsCharacterStyle_ = false;
  // Used when the next paragraph opens. It is not part of the group state, so a closing brace does
  // not restore it.
  int32_t paragraphStyle_ = 0;
  bool paragraphOpen_ = false;
  SCharFormat sent_;
  int32_t fallbackLeft_ = 0;
};

void CRtfReader::FlushText() {
  if (!run_.empty()) events_.Text(run_.data(), run_.size());
  run_.clear();
}

// Paragraphs open at their first content, not at \pard, so style words before the text still
// count. sent_ goes back to the default because a new paragraph starts unformatted for the
// receiver, as in CRtfWriter::BeginParagraph.
void CRtfReader::OpenParagraph() {
  if (paragraphOpen_) return;
  events_.BeginParagraph(paragraphStyle_);
  paragraphOpen_ = true;
  sent_ = SCharFormat();
}

void CRtfReader::BodyText(uint8_t byte) {
  OpenParagraph();
  if (!(State().format == sent_)) {
    // The gathered bytes belong to the old format and must go out before the new one is told.
    FlushText();
    events_.Format(State().format);
    sent_ = State().format;
  }
  run_ += static_cast<char>(byte);
  if (run_.size() >= 4096) FlushText();
}

// Relies on BodyText having just opened the paragraph and sent the format, as it checks neither.
// It takes what is buffered and leaves the rest to the loop in Run.
void CRtfReader::TakePlainRun() {
  const uint8_t* bytes = nullptr;
  const size_t available = input_.Buffered(bytes);
  size_t plain = 0;
  while (plain < available) {
    const uint8_t byte = bytes[plain];
    if (byte == '{' || byte == '}' || byte == '\\' || byte == '\r' || byte == '\n') break;
    ++plain;
  }
  run_.append(reinterpret_cast<const char*>(bytes), plain);
  input_.Take(plain);
  if (run_.size() >= 4096) FlushText();
}

void CRtfReader::Character(uint8_t byte) {
  // Comes before the destination is looked at, so fallback characters are dropped in table names
  // as well as in the body.
  if (fallbackLeft_ > 0) {
    --fallbackLeft_;
    return;
  }
  switch (State().destination) {
    case kBody:
      BodyText(byte);
      return;
    case kFontTable:
    case kStyleSheet:
      // A semicolon ends a table entry. The entry fields are then reset, so a number or parent
      // cannot leak into the next one.
      if (byte == ';') {
        if (State().destination == kFontTable) {
          events_.DeclareFont(entryNumber_, entryName_);
        } else if (!entryIsCharacterStyle_) {
          // A style without a parent is declared as based on itself: \s3 alone gives 3 and 3,
          // which the writer takes as no parent.
          events_.DeclareStyle(entryNumber_, entryBasedOn_ < 0 ? entryNumber_ : entryBasedOn_, entryName_);
        }
        entryName_.clear();
        entryNumber_ = 0;
        entryBasedOn_ = -1;
        entryIsCharacterStyle_ = false;
      } else if (entryName_.size() < kMaxName) {
        entryName_ += static_cast<char>(byte);
      }
      return;
    case kSkipped:
      return;
  }
}

int CRtfReader::Word(const std::string& word, bool hasParameter, int32_t parameter) {
  // A reference into stack_, valid throughout because nothing called from here opens or closes a
  // group.
  SGroupState& state = State();
  const EControlWord id = ControlWordId(word);
  // \b and \b1 switch on, \b0 switches off.
  const bool on = !hasParameter || parameter != 0;
  if (id == kWordFonttbl) {
    state.destination = kFontTable;
  } else if (id == kWordStylesheet) {
    state.destination = kStyleSheet;
  } else if (state.destination == kFontTable && id == kWordF) {
    // Inside the font table \f numbers the entry; in the body it chooses a font.
    entryNumber_ = parameter;
  } else if (state.destination == kStyleSheet) {
    if (id == kWordS) entryNumber_ = parameter;
    else if (id == kWordSbasedon) entryBasedOn_ = parameter;
    else if (id == kWordCs || id == kWordDs || id == kWordTs) entryIsCharacterStyle_ = true;
  } else if (state.destination != kBody) {
    // Nothing else matters inside a skipped destination.
  } else if (id == kWordPar) {
    // Opens the paragraph even without text, so that \par on its own gives an empty paragraph.
    OpenParagraph();
    FlushText();
    paragraphOpen_ = false;
  } else if (id == kWordPard) {
    // Resets the style alone; the character format stays until \plain.
    paragraphStyle_ = 0;
  } else if (id == kWordS) {
    paragraphStyle_ = parameter;
  } else if (id == kWordB) {
    state.format.bold = on;
  } else if (id == kWordI) {
    state.format.italic = on;
  } else if (id == kWordUl) {
    state.format.underline = on;
  } else if (id == kWordUlnone) {
    state.format.underline = false;
  } else if (id == kWordPlain) {
    state.format = SCharFormat();
  } else if (id == kWordF) {
    state.format.font = parameter;
  } else if (id == kWordFs) {
    state.format.size = parameter;
  } else if (id == kWordTab) {
    Character('\t');
  } else if (id == kWordLine) {
    OpenParagraph();
    FlushText();
    events_.LineBreak();
  } else if (id == kWordSect) {
    if (paragraphOpen_) {
      FlushText();
      paragraphOpen_ = false;
    }
    events_.SectionBreak();
  } else if (id == kWordEmdash || id == kWordEndash || id == kWordLquote || id == kWordRquote ||
             id == kWordLdblquote || id == kWordRdblquote || id == kWordBullet) {
    // The two arrays run in parallel: each word stands at the index of its Windows-1252 byte.
    const EControlWord names[] = {kWordEmdash, kWordEndash, kWordLquote, kWordRquote,
                                  kWordLdblquote, kWordRdblquote, kWordBullet};
    const uint8_t bytes[] = {0x97, 0x96, 0x91, 0x92, 0x93, 0x94, 0x95};
    for (int k = 0; k < 7; ++k) {
      if (id == names[k]) Character(bytes[k]);
    }
  }
  // A separate chain, since these words count in every destination. Binary data in a skipped group
  // must still be jumped over, or its bytes could be read as braces and upset the stack.
  if (id == kWordUc) {
    if (parameter < 0 || parameter > kMaxUnicodeSkip) return kPastLimit;
    state.unicodeSkip = parameter;
  } else if (id == kWordU) {
    if (parameter < -32768 || parameter > 65535) return kPastLimit;
    // RTF writes codes above 32767 as negative numbers: -3913 + 65536 = 61623.
    const uint32_t code = static_cast<uint32_t>(parameter < 0 ? parameter + 65536 : parameter);
    const int byte = UnicodeToCp1252(code);
    fallbackLeft_ = 0;
    Character(static_cast<uint8_t>(byte >= 0 ? byte : '?'));
    fallbackLeft_ = state.unicodeSkip;
  } else if (id == kWordBin) {
    if (!hasParameter || parameter < 0) return kPastLimit;
    if (!input_.Skip(static_cast<uint64_t>(parameter))) return kMalformed;
  } else if (state.ignorable && state.destination == kBody) {
    // After \*, a word that leaves the destination at the body makes the group skipped. \fonttbl
    // and \stylesheet have already changed it, and \cs inside the style sheet keeps its
    // destination, so its entry is still read to its end.
    state.destination = kSkipped;
  }
  if (id == kWordSkippedDestination) state.destination = kSkipped;
  state.ignorable = false;
  return kOk;
}

int CRtfReader::ControlWord(int first) {
  std::string word(1, static_cast<char>(first));
  int c = input_.Get();
  while (c >= 0 && std::isalpha(c)) {
    if (word.size() >= kMaxControlWord) return kPastLimit;
    word += static_cast<char>(c);
    c = input_.Get();
  }
  bool negative = false;
  bool hasParameter = false;
  int64_t parameter = 0;
  if (c == '-') {
    negative = true;
    c = input_.Get();
  }
  while (c >= 0 && std::isdigit(c)) {
    hasParameter = true;
    parameter = parameter * 10 + (c - '0');
    // Checked at each digit, so the 64-bit value cannot overflow and the later cast to 32 bits
    // fits, negated or not.
    if (parameter > 0x7FFFFFFF) return kPastLimit;
    c = input_.Get();
  }
  // One space after a word belongs to it and is consumed. Another byte is content and goes back:
  // in \fs24Hello the H is text.
  if (c >= 0 && c != ' ') input_.Unget();
  if (negative) parameter = -parameter;
  return Word(word, hasParameter, static_cast<int32_t>(parameter));
}

int CRtfReader::ControlSymbol(int c) {
  switch (c) {
    case '\'': {
      int value = 0;
      for (int k = 0; k < 2; ++k) {
        const int d = input_.Get();
        if (d < 0 || !std::isxdigit(d)) return kMalformed;
        // For \'e9 this gives 14 * 16 + 9 = 233.
        value = value * 16 + (std::isdigit(d) ? d - '0' : std::tolower(d) - 'a' + 10);
      }
      Character(static_cast<uint8_t>(value));
      return kOk;
    }
    case '*':
      State().ignorable = true;
      return kOk;
    case '~':
      Character(0xA0);
      return kOk;
    case '_':
      Character('-');
      return kOk;
    case '\n':
    case '\r':
      // A backslash before a raw line end means the same as \par.
      return Word("par", false, 0);
    case '\\':
    case '{':
    case '}':
      Character(static_cast<uint8_t>(c));
      return kOk;
    // Other symbols, such as the optional hyphen \-, are dropped without an error.
    default:
      return kOk;
  }
}

int CRtfReader::Run(const std::string& name) {
  const char kStart[] = "{\\rtf";
  for (int i = 0; i < 5; ++i) {
    if (input_.Get() != kStart[i]) return kMalformed;
  }
  (void)input_.Rewind();
  events_.DocumentName(name);
  stack_.push_back(SGroupState());
  bool opened = false;
  for (int c = input_.Get(); c >= 0; c = input_.Get()) {
    int result = kOk;
    if (c == '{') {
      if (stack_.size() >= kMaxNesting) return kPastLimit;
      // The first brace uses the state pushed above instead of a copy. The stack depth thus equals
      // the number of open groups, and a closing brace at depth 1 ends the document.
      if (opened || stack_.size() > 1) {
        SGroupState inner = State();
        inner.ignorable = false;
        stack_.push_back(inner);
      }
      opened = true;
      fallbackLeft_ = 0;
    } else if (c == '}') {
      FlushText();
      if (stack_.size() == 1) {
        // The document's own group has closed: what follows is not RTF.
        stack_.clear();
        break;
      }
      stack_.pop_back();
      fallbackLeft_ = 0;
    } else if (c == '\\') {
      const int next = input_.Get();
      if (next < 0) return kMalformed;
      result = std::isalpha(next) ? ControlWord(next) : ControlSymbol(next);
    } else if (c != '\r' && c != '\n') {
      // Taken before Character, which may count fallbackLeft_ down to 0. Asked afterwards, a
      // dropped fallback would let TakePlainRun add text whose format was never sent.
      const bool plainBody = fallbackLeft_ == 0 && State().destination == kBody;
      Character(static_cast<uint8_t>(c));
      if (plainBody) TakePlainRun();
    }
    if (result != kOk) return result;
  }
  // Asked before the stack, because a failed read also ends the loop and would otherwise be
  // reported as malformed input.
  if (input_.HasFailed()) return kInputUnreadable;
  // Input that ends inside a group has lost its end.
  if (!stack_.empty()) return kMalformed;
  if (paragraphOpen_) FlushText();
  return events_.End();
}

// ---- Writing ------------------------------------------------------------

class CRtfWriter final : public IDocumentEvents {
 public:
  explicit CRtfWriter(CByteOutput& output) : output_(output) {}

  void DocumentName(const std::string&) override {}
  void DeclareFont(int32_t index, const std::string& name) override {
    if (fonts_.size() < 10000) fonts_.push_back({index, name});
  }
  void DeclareStyle(int32_t number, int32_t basedOn, const std::string& name) override {
    if (styles_.size() < 10000) styles_.push_back({number, basedOn, name});
  }
  void DeclareProperty(char, int32_t) override {}
  void BeginParagraph(int32_t style) override;
  // Inline objects are the office formats' own: their anchors change no
  // markup here.
  void Format(const SCharFormat& format) override {
    // Held until text comes, so a format that no text follows leaves no markup.
    pending_ = format;
    pending_.anchor = 0;
  }
  void Text(const char* bytes, size_t length) override;
  void LineBreak() override {
    Header();
    // The space ends the control word and is not text.
    output_.Put("\\line ");
  }
  void SectionBreak() override {
    Header();
    if (paragraphOpen_) output_.Put("\\par\n");
    paragraphOpen_ = false;
    output_.Put("\\sect\n");
  }
  int End() override;

 private:
  struct SFont {
    int32_t index;
    std::string name;
  };
  struct SStyle {
    int32_t number;
    int32_t basedOn;
    std::string name;
  };
  void Header();
  size_t StyleIndex(int32_t number) const;
  void Name(const std::string& name);

  CByteOutput& output_;
  std::vector<SFont> fonts_;
  std::vector<SStyle> styles_;
  bool started_ = false;
  bool paragraphOpen_ = false;
  SCharFormat written_;
  SCharFormat pending_;
};

// Maps a style number to its place in the list, which is the number written to the file. With
// styles 5 and 9, number 9 gives 1; an unknown number falls back to 0, the first style.
size_t CRtfWriter::StyleIndex(int32_t number) const {
  for (size_t i = 0; i < styles_.size(); ++i) {
    if (styles_[i].number == number) return i;
  }
  return 0;
}

void CRtfWriter::Name(const std::string& name) {
  for (const char c : name) {
    const uint8_t byte = static_cast<uint8_t>(c);
    // Left out of names: a semicolon would end the table entry, and the others would be read as
    // markup.
    if (c == '\\' || c == '{' || c == '}' || c == ';') continue;
    if (byte >= 0x80) {
      const char hex[] = "0123456789abcdef";
      output_.Put("\\'");
      output_.Put(hex[byte >> 4]);
      output_.Put(hex[byte & 15]);
    } else {
      output_.Put(c);
    }
  }
}

void CRtfWriter::Header() {
  if (started_) return;
  started_ = true;
  // At least one font and one style must exist, since front() is used on both lists and StyleIndex
  // falls back to the first style.
  if (fonts_.empty()) fonts_.push_back({0, "Arial"});
  if (styles_.empty()) styles_.push_back({0, 0, kStyleNormal});
  output_.Put("{\\rtf1\\ansi\\ansicpg1252\\deff" + std::to_string(fonts_.front().index) + "\n{\\fonttbl");
  for (const SFont& font : fonts_) {
    output_.Put("{\\f" + std::to_string(font.index) + " ");
    Name(font.name);
    output_.Put(";}");
  }
  output_.Put("}\n{\\stylesheet");
  for (size_t i = 0; i < styles_.size(); ++i) {
    output_.Put("{\\s" + std::to_string(i));
    const size_t parent = StyleIndex(styles_[i].basedOn);
    if (styles_[i].basedOn != styles_[i].number) output_.Put("\\sbasedon" + std::to_string(parent));
    output_.Put(" ");
    Name(styles_[i].name);
    output_.Put(";}");
  }
  output_.Put("}\n");
}

void CRtfWriter::BeginParagraph(int32_t style) {
  Header();
  // The end of a paragraph is written when the next one begins, or by SectionBreak or End.
  if (paragraphOpen_) output_.Put("\\par\n");
  output_.Put("\\pard\\plain\\s" + std::to_string(StyleIndex(style)) + " ");
  paragraphOpen_ = true;
  written_ = SCharFormat();
  pending_ = SCharFormat();
}

void CRtfWriter::Text(const char* bytes, size_t length) {
  Header();
  if (!paragraphOpen_) BeginParagraph(styles_.front().number);
  if (!(pending_ == written_)) {
    std::string words;
    if (pending_.bold != written_.bold) words += pending_.bold ? "\\b" : "\\b0";
    if (pending_.italic != written_.italic) words += pending_.italic ? "\\i" : "\\i0";
    if (pending_.underline != written_.underline) words += pending_.underline ? "\\ul" : "\\ulnone";
    // A negative font or a size of 0 or less writes no word, so the former setting stays in force.
    if (pending_.font != written_.font && pending_.font >= 0) words += "\\f" + std::to_string(pending_.font);
    if (pending_.size != written_.size && pending_.size > 0) words += "\\fs" + std::to_string(pending_.size);
    if (!words.empty()) output_.Put(words + " ");
    written_ = pending_;
  }
  const char hex[] = "0123456789abcdef";
  // Start of the stretch not yet written. For "a{b", the brace at 1 sends "a" and then its escape,
  // start becomes 2, and "b" goes out after the loop.
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = bytes[i];
    const uint8_t byte = static_cast<uint8_t>(c);
    const bool plain = byte >= 0x20 && byte < 0x80 && c != '\\' && c != '{' && c != '}';
    if (plain) continue;
    output_.Put(bytes + start, i - start);
    start = i + 1;
    if (c == '\\' || c == '{' || c == '}') {
      const char escaped[2] = {'\\', c};
      output_.Put(escaped, 2);
    } else if (c == '\t') {
      output_.Put("\\tab ");
    } else {
      const char escaped[4] = {'\\', '\'', hex[byte >> 4], hex[byte & 15]};
      output_.Put(escaped, 4);
    }
  }
  output_.Put(bytes + start, length - start);
}

int CRtfWriter::End() {
  // A document without content still gets its header, so the closing brace below has a group to
  // close.
  Header();
  if (paragraphOpen_) output_.Put("\\par\n");
  output_.Put("}\n");
  return output_.Close() ? kOk : kOutputUnwritable;
}

}  // namespace

int ReadRtf(CByteInput& input, const std::string& name, IDocumentEvents& events) {
  return CRtfReader(input, events).Run(name);
}

// The writer keeps a reference to the output, which must outlive it.
std::unique_ptr<IDocumentEvents> MakeRtfWriter(CByteOutput& output) {
  return std::make_unique<CRtfWriter>(output);
}

}  // namespace mdfconv
