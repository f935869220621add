// Writing RTF. A document read from RTF is written back from what it
// carries: the markup between paragraphs byte for byte, and in each
// paragraph the runs with the control words that take the formats from
// those in force to the run's own (the formats the markup left, then what
// the runs and the kept braces change), the kept objects - braces, unread
// groups, other control words - in their order before the first run whose
// anchor reaches them, so every group is closed as it was opened, and at
// the paragraph's end the formats the source had there. Text goes in the
// code page of the font it stands in, a character that page lacks as \u
// with as many fallback characters as the \ucN in force asks. A document from
// another format is written as new RTF: its fonts, its styles, and each
// paragraph with \pard\plain and its style.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "converter/Formats.h"
#include "converter/RtfMarkup.h"
#include "converter/TextEncoding.h"
#include "converter/ZipXml.h"

namespace mdfconv {

namespace {

const std::string kNoMarkup;

// The character formats the carried words set, by name.
CRtfCarriedFormats CarriedWords(const std::string& markup) {
  CRtfCarriedFormats words;
  for (size_t at = markup.find('\\'); at != std::string::npos;) {
    const size_t next = markup.find('\\', at + 1);
    const std::string word = markup.substr(at, next == std::string::npos ? std::string::npos : next - at);
    size_t letters = 1;
    while (letters < word.size() && std::isalpha(static_cast<unsigned char>(word[letters]))) ++letters;
    words[word.substr(1, letters - 1)] = word;
    at = next;
  }
  return words;
}

// Whether the bytes end in a control word that no delimiter ends, which
// text that follows would run into.
bool EndsInOpenWord(const std::string& bytes) {
  size_t at = bytes.size();
  while (at > 0 && std::isdigit(static_cast<unsigned char>(bytes[at - 1]))) --at;
  if (at > 0 && bytes[at - 1] == '-') --at;
  const size_t letters = at;
  while (at > 0 && std::isalpha(static_cast<unsigned char>(bytes[at - 1]))) --at;
  if (at == letters || at == 0 || bytes[at - 1] != '\\') return false;
  // An escaped backslash before the letters makes them text.
  size_t backslashes = 0;
  while (at > backslashes && bytes[at - 1 - backslashes] == '\\') ++backslashes;
  return backslashes % 2 == 1;
}

// Whether a kept object is one no-break or other space of its own kind
// (\~, the byte A0 as itself or escaped, or \u with its fallback), which
// stands for the blank before it.
bool IsRtfSpaceObject(const std::string& raw) {
  if (raw == "\\~" || raw == "\\'a0" || raw == "\\'A0" || raw == "\xA0") return true;
  if (raw.rfind("\\u", 0) != 0) return false;
  size_t at = 2;
  const bool negative = at < raw.size() && raw[at] == '-';
  if (negative) ++at;
  int32_t value = 0;
  const size_t digits = at;
  while (at < raw.size() && at - digits < 6 && std::isdigit(static_cast<unsigned char>(raw[at]))) {
    value = value * 10 + (raw[at++] - '0');
  }
  if (at == digits) return false;
  return IsUnicodeSpace(static_cast<uint32_t>(negative ? 65536 - value : value));
}

// A character as RTF writes it: its byte in the code page of the text
// escaped, else \u with as many "?" as the unicode skip in force asks for
// readers without Unicode (halves of a pair beyond 16 bits, values past
// 32767 negative, as RTF has them). True when it ends in a \u word that
// no fallback ends, which a letter, digit or blank after it would run into.
bool AppendRtfCharacter(uint32_t code, const SCodePage& page, int32_t skip, std::string& out) {
  const char hex[] = "0123456789abcdef";
  if (const int byte = UnicodeToPage(page, code); byte >= 0) {
    out += "\\'";
    out += hex[byte >> 4];
    out += hex[byte & 15];
    return false;
  }
  auto unit = [&out, skip](uint32_t value) {
    out += "\\u" + std::to_string(value > 32767 ? static_cast<int32_t>(value) - 65536 : static_cast<int32_t>(value));
    out.append(static_cast<size_t>(skip), '?');
  };
  if (code >= 0x10000) {
    unit(0xD800 + ((code - 0x10000) >> 10));
    unit(0xDC00 + ((code - 0x10000) & 0x3FF));
  } else {
    unit(code);
  }
  return skip == 0;
}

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
  void DeclareProperty(char code, int32_t value) override {
    if (code == kPropertyOrigin) carried_ = value == kFormatRtf;
    if (code == kPropertyCodePage) pages_.SetDocument(value);
    if (code == kPropertyDefaultFont) pages_.SetDefaultFont(value);
    if (code == kPropertyFontCharset && value >= 0) pages_.SetFontCharset(value / 256, value % 256);
  }
  void BeginParagraph(int32_t style) override;
  void ParagraphFormat(const SCharFormat& format) override;
  void Format(const SCharFormat& format) override { pending_ = format; }
  void Text(const char* bytes, size_t length) override;
  void LineBreak(const std::string& markup) override;
  void SectionBreak() override;
  void Markup(const char* bytes, size_t length) override;
  void Object(int32_t index, const char* bytes, size_t length) override;
  void ObjectText(int32_t index, const std::string& text) override;
  void ObjectBlank(int32_t index, bool after) override;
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
  // A kept object; one that is a group (it begins with "{") holds a NUL
  // byte for each of its texts, which come after the paragraph (where the
  // slots are, found as its pieces come: binary data holds NUL bytes of
  // its own).
  struct SObject {
    std::string raw;
    std::vector<std::string> texts;
    bool group = false;
    std::vector<size_t> slots;
    size_t scanned = 0;
    uint64_t binaryLeft = 0;
    bool blankBefore = false;
    bool blankAfter = false;
    bool Ready() const { return texts.size() >= slots.size(); }
  };
  void Header();
  size_t StyleIndex(int32_t number) const;
  void Name(const std::string& name);
  void Put(const std::string& bytes);
  // The control words from the formats in force to the wanted ones.
  void EnterFormat(const SCharFormat& wanted);
  // Text in the code page of the font in force, with the unicode skip in
  // force there (-1: the one the formats in force carry).
  // (`page` and `skip` when given: those of a kept group's text).
  void EscapedText(const char* bytes, size_t length, const SCodePage* page = nullptr, int32_t skip = -1);
  void WriteCarried();
  void PlaceObjects(int32_t upTo);
  void WriteObject(const SObject& object);
  void FollowObjectFormats(const std::string& raw);
  // The \ucN a kept object set: the runs after it find it in force.
  void SetUnicodeSkip(int32_t skip);
  // Whether the objects up to `upTo` have come with all their texts.
  bool ObjectsReady(int32_t upTo) const;

  // A carried paragraph's last blank waits: a no-break space after it
  // takes its place.
  CHeldBlankOutput output_;
  std::vector<SFont> fonts_;
  std::vector<SStyle> styles_;
  bool carried_ = false;
  CRtfCodePages pages_;
  // An object's binary data fell short of its count: the file written
  // would be broken.
  bool broken_ = false;
  // New RTF.
  bool started_ = false;
  bool paragraphOpen_ = false;
  // The formats in force in what was written, and whether they are known;
  // the groups' formats that their ends bring back.
  SCharFormat state_;
  bool known_ = false;
  std::string words_;
  std::vector<SCharFormat> groups_;
  // The groups a paragraph opened and left open, with the formats their
  // ends bring back; when the markup before the next paragraph closes one
  // and sets nothing after, those are the formats that paragraph starts
  // in, whatever the runs inside the group were written with.
  std::vector<SCharFormat> openPast_;
  int markupDepth_ = 0;
  bool restoredKnown_ = false;
  SCharFormat restored_;
  void FollowMarkupGroups(const char* bytes, size_t length);
  SCharFormat pending_;
  bool openWord_ = false;
  // Carried RTF: the paragraph until its end.
  bool inParagraph_ = false;
  std::vector<SWaitingItem> items_;
  // The paragraph's objects by number (from 1), and how many are out.
  std::vector<SObject> objects_;
  size_t placed_ = 0;
  // The paragraph's text so far: any, and whether it ends in a blank; and
  // whether the next text wants one (the last object had one after it).
  bool wroteText_ = false;
  bool lastBlank_ = false;
  bool blankNeeded_ = false;

  // Everything goes out through here, after the blank held back.
  template <typename... Args>
  void Out(Args&&... args) {
    output_.Put(std::forward<Args>(args)...);
  }
};

void CRtfWriter::Put(const std::string& bytes) {
  if (bytes.empty()) return;
  Out(bytes);
  openWord_ = EndsInOpenWord(bytes);
}

void CRtfWriter::EnterFormat(const SCharFormat& wanted) {
  const std::string& wantedMarkup = carried_ ? wanted.markup : kNoMarkup;
  const bool sameMarkup = state_.markup == wantedMarkup;
  if (known_ && sameMarkup && state_.bold == wanted.bold && state_.italic == wanted.italic &&
      state_.underline == wanted.underline && state_.font == wanted.font && state_.size == wanted.size) {
    return;
  }
  bool reset = !known_ || (state_.font >= 0 && wanted.font < 0) || (state_.size > 0 && wanted.size <= 0);
  CRtfCarriedFormats had;
  CRtfCarriedFormats wants;
  std::string skipWord;
  // Carried words only where there are some: most runs have none.
  if (!sameMarkup || (reset && !wantedMarkup.empty())) {
    had = CarriedWords(state_.markup);
    wants = CarriedWords(wantedMarkup);
    // \plain leaves the unicode skip as it was: it goes out where it
    // changes (1 carries no word), or where what is in force is unknown.
    const auto hadSkip = had.find("uc");
    const auto wantsSkip = wants.find("uc");
    const std::string hadText = hadSkip != had.end() ? hadSkip->second : std::string();
    const std::string wantsText = wantsSkip != wants.end() ? wantsSkip->second : std::string();
    if (hadText != wantsText || (!known_ && !wantsText.empty())) skipWord = wantsText.empty() ? "\\uc1" : wantsText;
    if (hadSkip != had.end()) had.erase(hadSkip);
    if (wantsSkip != wants.end()) wants.erase(wantsSkip);
    for (const auto& [name, word] : had) {
      const auto found = wants.find(name);
      reset = reset || found == wants.end() || found->second != word;
    }
  }
  // The words go out as one piece, built in a buffer that keeps its room.
  std::string& words = words_;
  words.clear();
  if (reset) {
    words = "\\plain";
    state_.bold = state_.italic = state_.underline = false;
    state_.font = -1;
    state_.size = 0;
  }
  if (wanted.bold != state_.bold) words += wanted.bold ? "\\b" : "\\b0";
  if (wanted.italic != state_.italic) words += wanted.italic ? "\\i" : "\\i0";
  if (wanted.underline != state_.underline) words += wanted.underline ? "\\ul" : "\\ulnone";
  if (wanted.font >= 0 && wanted.font != state_.font) words += "\\f" + std::to_string(wanted.font);
  if (wanted.size > 0 && wanted.size != state_.size) words += "\\fs" + std::to_string(wanted.size);
  for (const auto& [name, word] : wants) {
    if (reset || had.count(name) == 0) words += word;
  }
  words += skipWord;
  words += ' ';
  Put(words);
  state_.bold = wanted.bold;
  state_.italic = wanted.italic;
  state_.underline = wanted.underline;
  state_.font = wanted.font;
  state_.size = wanted.size;
  if (!sameMarkup) state_.markup = wantedMarkup;
  state_.anchor = 0;
  known_ = true;
}

void CRtfWriter::EscapedText(const char* bytes, size_t length, const SCodePage* textPage, int32_t skip) {
  if (length == 0) return;
  // Text that would run into a control word gets the word's delimiter.
  if (openWord_) Out(' ');
  openWord_ = false;
  if (blankNeeded_ && bytes[0] != ' ') Out(' ');
  blankNeeded_ = false;
  wroteText_ = true;
  lastBlank_ = bytes[length - 1] == ' ';
  const bool hold = carried_ && bytes[length - 1] == ' ';
  if (hold) --length;
  const SCodePage& page = !carried_ ? Windows1252Page() : textPage != nullptr ? *textPage : pages_.Of(state_.font);
  if (skip < 0) skip = carried_ ? RtfUnicodeSkipOf(state_.markup) : 1;
  static constexpr CByteSet kEscaped("\\{}", 3, true);
  const char hex[] = "0123456789abcdef";
  // Whether the last thing out is a \u word without a fallback, which a
  // letter, digit or blank after it would run into.
  bool open = false;
  auto delimit = [&](size_t at) {
    if (!open) return;
    open = false;
    if (at >= length) return;
    const auto next = static_cast<unsigned char>(bytes[at]);
    if (std::isalnum(next) || next == ' ') Out(' ');
  };
  std::string character;
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    const char c = bytes[i];
    if (!kEscaped.Has(c)) [[likely]] continue;
    const uint8_t byte = static_cast<uint8_t>(c);
    if (i > start) {
      delimit(start);
      Out(bytes + start, i - start);
    }
    start = i + 1;
    open = false;
    uint32_t code = 0;
    if (c == '\\' || c == '{' || c == '}') {
      const char escaped[2] = {'\\', c};
      Out(escaped, 2);
    } else if (c == '\t') {
      Out("\\tab ");
    } else if (const size_t coded = ReadCharacterCode(bytes + i, length - i, code); coded != 0 || byte >= 0x80) {
      if (coded == 0) code = Cp1252ToUnicode(byte);
      character.clear();
      open = AppendRtfCharacter(code, page, skip, character);
      Out(character);
      if (coded != 0) i += coded - 1;
      start = i + 1;
    } else {
      const char escaped[4] = {'\\', '\'', hex[byte >> 4], hex[byte & 15]};
      Out(escaped, 4);
    }
  }
  if (length > start) {
    delimit(start);
    Out(bytes + start, length - start);
  }
  // A held blank would end the word instead of standing as text.
  if (open && hold) Out(' ');
  if (open && !hold) openWord_ = true;
  if (hold) output_.HoldBlank();
}

// ---- Carried RTF ----------------------------------------------------------------

void CRtfWriter::Markup(const char* bytes, size_t length) {
  if (!carried_) return;
  WriteCarried();
  Put(std::string(bytes, length));
  known_ = false;
  FollowMarkupGroups(bytes, length);
}

void CRtfWriter::FollowMarkupGroups(const char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const char c = bytes[i];
    if (c == '\\') {
      // A control word after the group's end changes what it restored.
      restoredKnown_ = false;
      ++i;
    } else if (c == '{') {
      ++markupDepth_;
    } else if (c == '}' && markupDepth_ > 0) {
      --markupDepth_;
    } else if (c == '}' && !openPast_.empty()) {
      restored_ = openPast_.back();
      openPast_.pop_back();
      restoredKnown_ = true;
    }
  }
}

void CRtfWriter::Object(int32_t index, const char* bytes, size_t length) {
  if (!carried_ || index < 1) return;
  if (objects_.size() < static_cast<size_t>(index)) objects_.resize(static_cast<size_t>(index));
  SObject& object = objects_[static_cast<size_t>(index) - 1];
  if (object.raw.empty() && length > 0 && bytes[0] == '{') object.group = true;
  object.raw.append(bytes, length);
  if (object.group) object.scanned = FindRtfTextSlots(object.raw, object.scanned, object.binaryLeft, object.slots);
}

void CRtfWriter::ObjectBlank(int32_t index, bool after) {
  if (!carried_ || index < 1) return;
  if (objects_.size() < static_cast<size_t>(index)) objects_.resize(static_cast<size_t>(index));
  SObject& object = objects_[static_cast<size_t>(index) - 1];
  (after ? object.blankAfter : object.blankBefore) = true;
}

void CRtfWriter::ObjectText(int32_t index, const std::string& text) {
  if (!carried_ || index < 1 || objects_.size() < static_cast<size_t>(index)) return;
  objects_[static_cast<size_t>(index) - 1].texts.push_back(text);
}

bool CRtfWriter::ObjectsReady(int32_t upTo) const {
  if (objects_.size() < static_cast<size_t>(upTo)) return false;
  for (size_t i = placed_; i < static_cast<size_t>(upTo); ++i) {
    if (!objects_[i].Ready()) return false;
  }
  return true;
}

// A group's texts go where its NUL bytes stand, escaped as text.
void CRtfWriter::WriteObject(const SObject& object) {
  const bool space = IsRtfSpaceObject(object.raw);
  if (space) {
    output_.DropBlank();
  } else if (object.blankBefore && wroteText_ && !lastBlank_) {
    // The blanks the object stood between, where the text lost them.
    Out(' ');
  }
  blankNeeded_ = false;
  lastBlank_ = false;
  if (object.binaryLeft > 0) broken_ = true;
  if (object.slots.empty()) {
    // A character Windows-1252 lacks was read with as many fallback
    // characters as the \ucN in force asked: where the runs written before
    // it left another in force, its own goes before it, or a reader would
    // take what follows as its fallback (or its fallback as text).
    int32_t leading = -1;
    int32_t fallbacks = 0;
    const bool character = !object.group && RtfUnicodeObject(object.raw, leading, fallbacks);
    if (character && leading < 0 &&
        (fallbacks != RtfUnicodeSkipOf(state_.markup) || (!known_ && fallbacks != 1))) {
      Put("\\uc" + std::to_string(fallbacks));
      leading = fallbacks;
    }
    Put(object.raw);
    if (character && leading >= 0) SetUnicodeSkip(leading);
    blankNeeded_ = object.blankAfter;
    return;
  }
  size_t start = 0;
  size_t text = 0;
  for (const size_t at : object.slots) {
    Put(object.raw.substr(start, at - start));
    if (text < object.texts.size()) {
      const std::string& value = object.texts[text++];
      int32_t skip = RtfUnicodeSkipOf(state_.markup);
      int32_t font = state_.font;
      RtfStateAt(object.raw, at, skip, font);
      EscapedText(value.data(), value.size(), &pages_.Of(font), skip);
    }
    start = at + 1;
  }
  Put(object.raw.substr(start));
  lastBlank_ = false;
  blankNeeded_ = object.blankAfter;
}

// The formats an object's own words leave in force after it (code in a
// font of fixed pitch set without a group, up to the font that ends it):
// the words outside its groups, as RTF reads them.
void CRtfWriter::FollowObjectFormats(const std::string& raw) {
  if (!known_ || raw.empty() || raw[0] != '\\') return;
  int depth = 0;
  for (size_t at = 0; at < raw.size();) {
    const char c = raw[at];
    if (c == '{' || c == '}') {
      depth += c == '{' ? 1 : -1;
      ++at;
      continue;
    }
    if (c != '\\') {
      ++at;
      continue;
    }
    std::string_view word;
    int32_t parameter = 0;
    bool hasParameter = false;
    at = ScanRtfWord(raw, at, word, parameter, hasParameter);
    if (word.empty()) continue;
    if (!hasParameter) parameter = 1;
    if (depth != 0) continue;
    if (word == "f" && hasParameter) state_.font = parameter;
    if (word == "fs" && hasParameter) state_.size = parameter;
    if (word == "b") state_.bold = parameter != 0;
    if (word == "i") state_.italic = parameter != 0;
    if (word == "ul") state_.underline = parameter != 0;
    if (word == "ulnone") state_.underline = false;
    if (word == "plain") {
      state_.bold = state_.italic = state_.underline = false;
      state_.font = -1;
      state_.size = 0;
    }
  }
}

void CRtfWriter::SetUnicodeSkip(int32_t skip) {
  CRtfCarriedFormats words = CarriedWords(state_.markup);
  if (skip == 1) {
    words.erase("uc");
  } else {
    words["uc"] = "\\uc" + std::to_string(skip);
  }
  state_.markup = JoinRtfFormats(words);
}

void CRtfWriter::ParagraphFormat(const SCharFormat& format) {
  if (!carried_) {
    Format(format);
    return;
  }
  state_ = restoredKnown_ ? restored_ : format;
  state_.anchor = format.anchor;
  known_ = true;
  groups_.clear();
  openPast_.clear();
  markupDepth_ = 0;
  restoredKnown_ = false;
  pending_ = format;
}

void CRtfWriter::PlaceObjects(int32_t upTo) {
  for (; placed_ < objects_.size() && placed_ < static_cast<size_t>(upTo); ++placed_) {
    const std::string& raw = objects_[placed_].raw;
    // A group's braces keep the formats as RTF does.
    SCharFormat restored;
    if (raw == "{") {
      groups_.push_back(state_);
    } else if (raw == "}" && !groups_.empty()) {
      state_ = groups_.back();
      groups_.pop_back();
    } else if (RestoredByGroupEnd(raw, restored)) {
      Put("}");
      state_ = restored;
      known_ = true;
      continue;
    } else if (raw == "}") {
      known_ = false;
    }
    WriteObject(objects_[placed_]);
    FollowObjectFormats(objects_[placed_].raw);
  }
}

void CRtfWriter::WriteCarried() {
  if (!inParagraph_) return;
  for (const SWaitingItem& item : items_) {
    PlaceObjects(item.format.anchor);
    EnterFormat(item.format);
    if (item.lineBreak) {
      Put(item.bytes);
    } else {
      EscapedText(item.bytes.data(), item.bytes.size());
    }
  }
  PlaceObjects(INT32_MAX);
  EnterFormat(pending_);
  items_.clear();
  objects_.clear();
  placed_ = 0;
  openPast_ = groups_;
  markupDepth_ = 0;
  restoredKnown_ = false;
  groups_.clear();
  inParagraph_ = false;
  wroteText_ = false;
  lastBlank_ = false;
  blankNeeded_ = false;
}

// ---- Both ------------------------------------------------------------------------

size_t CRtfWriter::StyleIndex(int32_t number) const {
  for (size_t i = 0; i < styles_.size(); ++i) {
    if (styles_[i].number == number) return i;
  }
  return 0;
}

void CRtfWriter::Name(const std::string& name) {
  for (const char c : name) {
    const uint8_t byte = static_cast<uint8_t>(c);
    if (c == '\\' || c == '{' || c == '}' || c == ';') continue;
    if (byte >= 0x80) {
      const char hex[] = "0123456789abcdef";
      Out("\\'");
      Out(hex[byte >> 4]);
      Out(hex[byte & 15]);
    } else {
      Out(c);
    }
  }
}

void CRtfWriter::Header() {
  if (started_ || carried_) return;
  started_ = true;
  if (fonts_.empty()) fonts_.push_back({0, "Arial"});
  if (styles_.empty()) styles_.push_back({0, 0, kStyleNormal});
  Out("{\\rtf1\\ansi\\ansicpg1252\\deff" + std::to_string(fonts_.front().index) + "\n{\\fonttbl");
  for (const SFont& font : fonts_) {
    Out("{\\f" + std::to_string(font.index) + " ");
    Name(font.name);
    Out(";}");
  }
  Out("}\n{\\stylesheet");
  for (size_t i = 0; i < styles_.size(); ++i) {
    Out("{\\s" + std::to_string(i));
    const size_t parent = StyleIndex(styles_[i].basedOn);
    if (styles_[i].basedOn != styles_[i].number) Out("\\sbasedon" + std::to_string(parent));
    Out(" ");
    Name(styles_[i].name);
    Out(";}");
  }
  Out("}\n");
}

void CRtfWriter::BeginParagraph(int32_t style) {
  if (carried_) {
    WriteCarried();
    inParagraph_ = true;
    known_ = false;
    groups_.clear();
    return;
  }
  Header();
  if (paragraphOpen_) Out("\\par\n");
  Out("\\pard\\plain\\s" + std::to_string(StyleIndex(style)) + " ");
  paragraphOpen_ = true;
  state_ = SCharFormat();
  known_ = true;
  pending_ = SCharFormat();
  openWord_ = false;
}

void CRtfWriter::Text(const char* bytes, size_t length) {
  if (carried_) {
    inParagraph_ = true;
    // With every object it needs at hand and nothing waiting, a run goes
    // out at once; else it waits for the paragraph's end.
    if (items_.empty() && ObjectsReady(pending_.anchor)) {
      PlaceObjects(pending_.anchor);
      EnterFormat(pending_);
      EscapedText(bytes, length);
    } else {
      AddWaitingText(items_, pending_, bytes, length);
    }
    return;
  }
  Header();
  if (!paragraphOpen_) BeginParagraph(styles_.front().number);
  EnterFormat(pending_);
  EscapedText(bytes, length);
}

void CRtfWriter::LineBreak(const std::string& markup) {
  if (carried_) {
    inParagraph_ = true;
    items_.push_back({true, pending_, markup.empty() ? std::string("\\line ") : markup});
    return;
  }
  Header();
  if (!paragraphOpen_) BeginParagraph(styles_.front().number);
  Out("\\line ");
}

void CRtfWriter::SectionBreak() {
  if (carried_) return;
  Header();
  if (paragraphOpen_) Out("\\par\n");
  paragraphOpen_ = false;
  Out("\\sect\n");
}

int CRtfWriter::End() {
  if (carried_) {
    WriteCarried();
  } else {
    Header();
    if (paragraphOpen_) Out("\\par\n");
    Out("}\n");
  }
  const bool closed = output_.Close();
  if (broken_) return kMalformed;
  return closed ? kOk : kOutputUnwritable;
}

}  // namespace

std::unique_ptr<IDocumentEvents> MakeRtfWriter(CByteOutput& output) {
  return std::make_unique<CRtfWriter>(output);
}

}  // namespace mdfconv
