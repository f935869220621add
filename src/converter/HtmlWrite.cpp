// Writing HTML. A document read from HTML is written back from what it
// carries: the markup between paragraphs byte for byte, each paragraph's
// runs inside the inline elements of their context (opened and closed as
// the context changes, the end tags made from the start tags), its objects
// put back before the first run whose anchor reaches them with their texts
// in place of the NUL bytes, and its line breaks with their markup. The
// language attributes that named the translation's source language name its
// target language. A document from another format is written as new HTML:
// the paragraphs' tags by their styles, bold, italic and underline as b, i
// and u, the document's name as the title.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "converter/CodePages.h"
#include "converter/Formats.h"
#include "converter/HtmlMarkup.h"
#include "converter/TextEncoding.h"
#include "converter/ZipXml.h"

namespace mdfconv {

namespace {

// Whether an object's markup is one space of another kind than the blank
// (a no-break, narrow or thin one ...), as a character of the page's
// encoding or a reference, or a run of blanks as the page wrote it.
bool IsHtmlSpace(const std::string& markup, bool utf8, const SCodePage& page) {
  // Blanks as written, which the reader keeps in place of one blank.
  if (!markup.empty() && markup.find_first_not_of(" \t\r\n\f") == std::string::npos) return true;
  uint32_t code = 0;
  if (markup.size() > 2 && markup.front() == '&' && markup.back() == ';') {
    if (!DecodeHtmlEntity(markup.substr(1, markup.size() - 2), code)) return false;
  } else if (!markup.empty() && markup.front() == '&') {
    if (BareHtmlReferenceAt(markup, 0, false, code) != markup.size()) return false;
  } else if (!utf8) {
    if (markup.size() != 1) return false;
    code = PageToUnicode(page, static_cast<uint8_t>(markup[0]));
  } else {
    size_t length = 0;
    const int32_t decoded =
        markup.empty() ? -1 : DecodeUtf8(reinterpret_cast<const uint8_t*>(markup.data()), markup.size(), length);
    if (decoded < 0 || length != markup.size()) return false;
    code = static_cast<uint32_t>(decoded);
  }
  return IsUnicodeSpace(code);
}

// What a carried paragraph holds until its end: its objects by number.
struct SHtmlObject {
  std::string markup;
  std::vector<std::string> texts;
  bool told = false;
  bool blankBefore = false;
  bool blankAfter = false;
  // The elements the object stood in, where the reader told them.
  bool hasContext = false;
  SCharFormat context;
};

class CHtmlWriter final : public IDocumentEvents {
 public:
  explicit CHtmlWriter(CByteOutput& output) : output_(output) {}

  void DocumentName(const std::string& name) override { name_ = name; }
  void DeclareFont(int32_t, const std::string&) override {}
  void DeclareStyle(int32_t number, int32_t, const std::string& name) override {
    if (styles_.size() < 10000) styles_.push_back({number, name});
  }
  void DeclareProperty(char code, int32_t value) override {
    if (code == kPropertyOrigin) carried_ = value == kFormatHtml;
    if (code == 'u') utf8_ = value != 0;
    if (code == kPropertyCodePage) {
      const SCodePage* page = CodePageNumbered(value);
      page_ = page != nullptr ? page : &Windows1252Page();
    }
  }
  void Languages(const std::string& source, const std::string& target) override {
    sourceLanguage_ = source;
    targetLanguage_ = target;
  }
  void BeginParagraph(int32_t style) override;
  void Format(const SCharFormat& format) override { pending_ = format; }
  void Text(const char* bytes, size_t length) override;
  void LineBreak(const std::string& markup) override;
  void SectionBreak() override {}
  void Markup(const char* bytes, size_t length) override;
  void Object(int32_t index, const char* bytes, size_t length) override;
  void ObjectText(int32_t index, const std::string& text) override;
  void ObjectBlank(int32_t index, bool after) override;
  void ObjectContext(int32_t index, const SCharFormat& format) override;
  void CountReady();
  int End() override;

 private:
  struct SStyle {
    int32_t number;
    std::string name;
  };
  // New HTML.
  void Prologue();
  void Open();
  void CloseParagraph();
  void CloseContainer();
  void CloseFormats(const SCharFormat& format);
  void OpenFormats(const SCharFormat& format);
  void OpenTag(const char* tag) {
    Out('<');
    Out(tag);
    Out('>');
  }
  void CloseTag(const char* tag) {
    Out("</");
    Out(tag);
    Out('>');
  }
  const char* ParagraphTagOf(int32_t style, EHtmlRole& container) const;
  // Carried HTML.
  struct STag {
    std::string start;
    std::string end;
  };
  struct SContext {
    std::string markup;
    std::vector<STag> tags;
    bool bold = false;
    bool italic = false;
    bool underline = false;
  };
  static constexpr size_t kKnownContexts = 8;
  const SContext& ContextOf(const std::string& markup);
  void WriteCarried();
  // The objects before `upTo`, each in the elements it stood in; one whose
  // reader told none in those of the run it goes before (when given).
  void PlaceObjects(int32_t upTo, const SCharFormat* run);
  void EnterContext(const SCharFormat& format);
  void WriteObject(SHtmlObject& object);
  // Both.
  void Escaped(uint32_t codePoint, bool attribute);
  // The bytes Escaped writes for the character.
  std::string EscapedForm(uint32_t codePoint, bool attribute) const;
  void EscapedText(const char* bytes, size_t length, bool attribute);
  std::string Language(const std::string& markup) const {
    return RewriteHtmlLanguage(markup, sourceLanguage_, targetLanguage_);
  }

  // Everything goes out through here, after the blank held back.
  template <typename... Args>
  void Out(Args&&... args) {
    output_.Put(std::forward<Args>(args)...);
  }

  // A carried paragraph's last blank waits: a space object after it takes
  // its place.
  CHeldBlankOutput output_;
  std::string name_;
  std::vector<SStyle> styles_;
  bool carried_ = false;
  bool utf8_ = true;
  // The page's code page, when it is not UTF-8.
  const SCodePage* page_ = &Windows1252Page();
  std::string sourceLanguage_;
  std::string targetLanguage_;
  // New HTML.
  bool started_ = false;
  const char* paragraphTag_ = nullptr;  // null when no paragraph is open
  EHtmlRole container_ = kRoleNone;     // a list, the table or kRoleNone
  SCharFormat written_;
  SCharFormat pending_;
  // Carried HTML.
  bool inParagraph_ = false;
  std::vector<SWaitingItem> items_;
  // The paragraph's objects by number (from 1), and how many are out.
  std::vector<SHtmlObject> objects_;
  size_t placed_ = 0;
  size_t arrived_ = 0;
  std::vector<STag> openTags_;  // the context written and not closed
  std::vector<const STag*> wanted_;
  // The paragraph's text so far: any, and whether it ends in a blank; and
  // whether the next text wants one (the last object had one after it).
  bool wroteText_ = false;
  bool lastBlank_ = false;
  bool blankNeeded_ = false;
  // The context last entered, whose tags are open.
  bool enteredKnown_ = false;
  SCharFormat enteredFormat_;
  std::vector<SContext> contexts_;
};

// ---- Both ---------------------------------------------------------------------

void CHtmlWriter::Escaped(uint32_t c, bool attribute) {
  if (c < 0x80 && c != '&' && c != '<' && c != '>' && c != '"') {
    Out(static_cast<char>(c));
    return;
  }
  Out(EscapedForm(c, attribute));
}

std::string CHtmlWriter::EscapedForm(uint32_t c, bool attribute) const {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return attribute ? "&quot;" : "\"";
    case 0xA0:
      return "&nbsp;";
    default:
      break;
  }
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  const int byte = utf8_ ? -1 : UnicodeToPage(*page_, c);
  if (byte >= 0) return std::string(1, static_cast<char>(byte));
  // A page in a single-byte code page holds what it lacks as a reference.
  if (!utf8_) return "&#" + std::to_string(c) + ";";
  std::string encoded;
  AppendUtf8(c, encoded);
  return encoded;
}

namespace {

// The character that ends a run's bytes (a code or one byte), and where it
// begins.
uint32_t LastCharacter(const char* bytes, size_t length, size_t& start) {
  if (bytes[length - 1] == kCodeMark && length >= 3) {
    for (size_t at = length - 1; at-- > 0;) {
      if (bytes[at] != kCodeMark) continue;
      uint32_t code = 0;
      if (ReadCharacterCode(bytes + at, length - at, code) == length - at) {
        start = at;
        return code;
      }
      break;
    }
  }
  start = length - 1;
  return Cp1252ToUnicode(static_cast<uint8_t>(bytes[length - 1]));
}

}  // namespace

void CHtmlWriter::EscapedText(const char* bytes, size_t length, bool attribute) {
  bool hold = false;
  // A carried run's last character, held back: a reference written
  // without its semicolon may follow to take its place.
  bool holdLast = false;
  uint32_t last = 0;
  if (!attribute && length > 0) {
    if (blankNeeded_ && bytes[0] != ' ') Out(' ');
    blankNeeded_ = false;
    wroteText_ = true;
    lastBlank_ = bytes[length - 1] == ' ';
    hold = carried_ && lastBlank_;
    if (hold) {
      --length;
    } else if (carried_) {
      size_t start = 0;
      last = LastCharacter(bytes, length, start);
      holdLast = last != 0;
      if (holdLast) length = start;
    }
  }
  static constexpr CByteSet kEscaped("&<>\"", 4, true);
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    if (!kEscaped.Has(bytes[i])) [[likely]] continue;
    const uint8_t byte = static_cast<uint8_t>(bytes[i]);
    Out(bytes + start, i - start);
    uint32_t code = Cp1252ToUnicode(byte);
    if (const size_t coded = ReadCharacterCode(bytes + i, length - i, code); coded != 0) i += coded - 1;
    start = i + 1;
    Escaped(code, attribute);
  }
  Out(bytes + start, length - start);
  if (hold) output_.HoldBlank();
  if (holdLast) output_.Hold(last, EscapedForm(last, false));
}

void CHtmlWriter::BeginParagraph(int32_t style) {
  if (carried_) {
    WriteCarried();
    inParagraph_ = true;
    return;
  }
  Prologue();
  CloseParagraph();
  EHtmlRole container = kRoleNone;
  const char* tag = ParagraphTagOf(style, container);
  if (container != container_) {
    CloseContainer();
    if (container != kRoleNone) OpenTag(HtmlTagOf(container));
    // A table's cells stand in one row; a list's items each on a line.
    if (container == kRoleTable) OpenTag(HtmlTagOf(kRoleRow));
    if (container == kRoleBulletList || container == kRoleNumberList) Out('\n');
    container_ = container;
  }
  OpenTag(tag);
  paragraphTag_ = tag;
  pending_ = SCharFormat();
}

void CHtmlWriter::Text(const char* bytes, size_t length) {
  if (carried_) {
    inParagraph_ = true;
    // With every object it needs at hand and nothing waiting, a run goes
    // out at once; else it waits for the paragraph's end.
    if (items_.empty() && arrived_ >= static_cast<size_t>(pending_.anchor)) {
      PlaceObjects(pending_.anchor, &pending_);
      EnterContext(pending_);
      EscapedText(bytes, length, false);
    } else {
      AddWaitingText(items_, pending_, bytes, length);
    }
    return;
  }
  Open();
  if (!(pending_.bold == written_.bold && pending_.italic == written_.italic &&
        pending_.underline == written_.underline)) {
    // Tags nest: close the open ones, open the wanted ones again.
    CloseFormats(written_);
    OpenFormats(pending_);
    written_ = pending_;
  }
  EscapedText(bytes, length, false);
}

void CHtmlWriter::LineBreak(const std::string& markup) {
  if (carried_) {
    inParagraph_ = true;
    const std::string bytes = markup.empty() ? std::string("<br>") : markup;
    if (items_.empty() && arrived_ >= static_cast<size_t>(pending_.anchor)) {
      PlaceObjects(pending_.anchor, &pending_);
      EnterContext(pending_);
      Out(Language(bytes));
    } else {
      items_.push_back({true, pending_, bytes});
    }
    return;
  }
  Open();
  OpenTag(HtmlTagOf(kRoleLineBreak));
}

void CHtmlWriter::Markup(const char* bytes, size_t length) {
  if (!carried_) return;
  WriteCarried();
  if (sourceLanguage_.empty()) {
    Out(bytes, length);
  } else {
    Out(Language(std::string(bytes, length)));
  }
}

void CHtmlWriter::Object(int32_t index, const char* bytes, size_t length) {
  if (!carried_ || index < 1) return;
  if (objects_.size() < static_cast<size_t>(index)) objects_.resize(static_cast<size_t>(index));
  objects_[static_cast<size_t>(index) - 1].markup.append(bytes, length);
  objects_[static_cast<size_t>(index) - 1].told = true;
  CountReady();
}

// The objects that can go out: those told, with all their texts, from the
// first on.
void CHtmlWriter::CountReady() {
  while (arrived_ < objects_.size()) {
    const SHtmlObject& object = objects_[arrived_];
    const auto texts = static_cast<size_t>(std::count(object.markup.begin(), object.markup.end(), '\0'));
    if (!object.told || object.texts.size() < texts) break;
    ++arrived_;
  }
}

void CHtmlWriter::ObjectBlank(int32_t index, bool after) {
  if (!carried_ || index < 1) return;
  if (objects_.size() < static_cast<size_t>(index)) objects_.resize(static_cast<size_t>(index));
  (after ? objects_[static_cast<size_t>(index) - 1].blankAfter : objects_[static_cast<size_t>(index) - 1].blankBefore) =
      true;
}

void CHtmlWriter::ObjectContext(int32_t index, const SCharFormat& format) {
  if (!carried_ || index < 1) return;
  if (objects_.size() < static_cast<size_t>(index)) objects_.resize(static_cast<size_t>(index));
  SHtmlObject& object = objects_[static_cast<size_t>(index) - 1];
  // Objects past the anchors' range join the last one: it stays where the
  // first of them stood.
  if (object.hasContext) return;
  object.hasContext = true;
  object.context = format;
}

void CHtmlWriter::ObjectText(int32_t index, const std::string& text) {
  if (!carried_ || index < 1) return;
  if (objects_.size() < static_cast<size_t>(index)) objects_.resize(static_cast<size_t>(index));
  objects_[static_cast<size_t>(index) - 1].texts.push_back(text);
  CountReady();
}

int CHtmlWriter::End() {
  if (carried_) {
    WriteCarried();
  } else {
    Prologue();
    CloseParagraph();
    CloseContainer();
    Out("</body>\n</html>\n");
  }
  return output_.Close() ? kOk : kOutputUnwritable;
}

// ---- Carried HTML -------------------------------------------------------------

// A context's tags and the formats they give, made once for the few
// contexts a paragraph uses.
const CHtmlWriter::SContext& CHtmlWriter::ContextOf(const std::string& markup) {
  for (const SContext& known : contexts_) {
    if (known.markup == markup) return known;
  }
  if (contexts_.size() >= kKnownContexts) contexts_.erase(contexts_.begin());
  SContext context;
  context.markup = markup;
  for (std::string& tag : SplitHtmlTags(markup)) {
    const std::string name = HtmlTagName(tag);
    const EHtmlRole role = FindHtmlElement(name).role;
    context.bold = context.bold || role == kRoleBold;
    context.italic = context.italic || role == kRoleItalic;
    context.underline = context.underline || role == kRoleUnderline;
    // The end tag spells the name as the start tag did.
    const std::string spelled = tag.substr(1, name.size());
    context.tags.push_back({std::move(tag), "</" + spelled + ">"});
  }
  contexts_.push_back(std::move(context));
  return contexts_.back();
}

// Closes the context tags the format does not share with what is open,
// innermost first, and opens the ones it adds, with b, i and u for the
// formats the context does not give (a document from elsewhere).
void CHtmlWriter::EnterContext(const SCharFormat& format) {
  if (enteredKnown_ && format.markup == enteredFormat_.markup && format.bold == enteredFormat_.bold &&
      format.italic == enteredFormat_.italic && format.underline == enteredFormat_.underline) {
    return;
  }
  enteredKnown_ = true;
  enteredFormat_ = format;
  static const STag kExtra[] = {{"<b>", "</b>"}, {"<i>", "</i>"}, {"<u>", "</u>"}};
  const SContext& context = ContextOf(format.markup);
  wanted_.clear();
  for (const STag& tag : context.tags) wanted_.push_back(&tag);
  if (format.bold && !context.bold) wanted_.push_back(&kExtra[0]);
  if (format.italic && !context.italic) wanted_.push_back(&kExtra[1]);
  if (format.underline && !context.underline) wanted_.push_back(&kExtra[2]);
  size_t shared = 0;
  while (shared < wanted_.size() && shared < openTags_.size() && wanted_[shared]->start == openTags_[shared].start) {
    ++shared;
  }
  while (openTags_.size() > shared) {
    Out(openTags_.back().end);
    openTags_.pop_back();
  }
  for (size_t i = shared; i < wanted_.size(); ++i) {
    Out(sourceLanguage_.empty() ? wanted_[i]->start : Language(wanted_[i]->start));
    openTags_.push_back(*wanted_[i]);
  }
}

void CHtmlWriter::WriteObject(SHtmlObject& object) {
  uint32_t code = 0;
  if (object.markup.size() > 1 && object.markup.front() == '&' && object.markup.back() != ';' &&
      BareHtmlReferenceAt(object.markup, 0, false, code) == object.markup.size() && !IsUnicodeSpace(code)) {
    // A reference written without its semicolon, which stands for its
    // character right before it: where the text still has the character
    // there, the page gets it back as it was written; elsewhere the
    // character is the text's, written as any other.
    if (output_.Holds(code)) {
      output_.DropHeld();
      Out(object.markup);
    }
    return;
  }
  if (IsHtmlSpace(object.markup, utf8_, *page_)) {
    // A space of its own kind stands for the blank before it; a blank the
    // page had after it comes back where the words lost it.
    output_.DropBlank();
    Out(object.markup);
    lastBlank_ = false;
    blankNeeded_ = object.blankAfter;
    return;
  }
  // The blanks the object stood between, where the text lost them.
  if (object.blankBefore && wroteText_ && !lastBlank_) Out(' ');
  blankNeeded_ = object.blankAfter;
  size_t text = 0;
  size_t start = 0;
  const std::string markup = Language(object.markup);
  for (size_t at = markup.find('\0'); at != std::string::npos; at = markup.find('\0', start)) {
    Out(markup.data() + start, at - start);
    Out('"');
    if (text < object.texts.size()) {
      const std::string& value = object.texts[text++];
      EscapedText(value.data(), value.size(), true);
    }
    Out('"');
    start = at + 1;
  }
  Out(markup.data() + start, markup.size() - start);
  lastBlank_ = false;
}

void CHtmlWriter::PlaceObjects(int32_t upTo, const SCharFormat* run) {
  for (; placed_ < arrived_ && placed_ < static_cast<size_t>(upTo); ++placed_) {
    SHtmlObject& object = objects_[placed_];
    if (object.hasContext) {
      EnterContext(object.context);
    } else if (run != nullptr) {
      EnterContext(*run);
    }
    WriteObject(object);
  }
}

// The paragraph gathered so far, then the context its last format leaves
// open (as the source left it).
void CHtmlWriter::WriteCarried() {
  if (!inParagraph_) return;
  for (const SWaitingItem& item : items_) {
    PlaceObjects(item.format.anchor, &item.format);
    EnterContext(item.format);
    if (item.lineBreak) {
      Out(Language(item.bytes));
      continue;
    }
    EscapedText(item.bytes.data(), item.bytes.size(), false);
  }
  PlaceObjects(INT32_MAX, nullptr);
  EnterContext(pending_);
  items_.clear();
  objects_.clear();
  placed_ = 0;
  arrived_ = 0;
  wroteText_ = false;
  lastBlank_ = false;
  blankNeeded_ = false;
  openTags_.clear();
  enteredKnown_ = false;
  pending_ = SCharFormat();
  inParagraph_ = false;
}

// ---- New HTML -----------------------------------------------------------------

const char* CHtmlWriter::ParagraphTagOf(int32_t style, EHtmlRole& container) const {
  container = kRoleNone;
  std::string name;
  for (const SStyle& s : styles_) {
    if (s.number == style) name = s.name;
  }
  if (const int level = HeadingLevelOf(name); level > 0) return HtmlTagOf(kRoleHeading, level);
  if (name == kStylePreformatted) return HtmlTagOf(kRolePreformatted);
  if (name == kStyleListBullet) container = kRoleBulletList;
  if (name == kStyleListNumber) container = kRoleNumberList;
  if (name == kStyleTableCell) container = kRoleTable;
  if (container == kRoleTable) return HtmlTagOf(kRoleCell);
  return HtmlTagOf(container != kRoleNone ? kRoleListItem : kRoleParagraph);
}

void CHtmlWriter::Prologue() {
  if (started_) return;
  started_ = true;
  // New HTML is UTF-8, whatever the document's source was written in.
  utf8_ = true;
  Out("<!DOCTYPE html>\n<html");
  if (!targetLanguage_.empty()) Out(" lang=\"" + targetLanguage_ + "\"");
  Out(">\n<head>\n<meta charset=\"utf-8\">\n");
  OpenTag(HtmlTagOf(kRoleTitle));
  EscapedText(name_.data(), name_.size(), false);
  CloseTag(HtmlTagOf(kRoleTitle));
  Out("\n</head>\n<body>\n");
}

void CHtmlWriter::CloseFormats(const SCharFormat& format) {
  if (format.underline) CloseTag(HtmlTagOf(kRoleUnderline));
  if (format.italic) CloseTag(HtmlTagOf(kRoleItalic));
  if (format.bold) CloseTag(HtmlTagOf(kRoleBold));
}

void CHtmlWriter::OpenFormats(const SCharFormat& format) {
  if (format.bold) OpenTag(HtmlTagOf(kRoleBold));
  if (format.italic) OpenTag(HtmlTagOf(kRoleItalic));
  if (format.underline) OpenTag(HtmlTagOf(kRoleUnderline));
}

void CHtmlWriter::CloseParagraph() {
  if (paragraphTag_ == nullptr) return;
  CloseFormats(written_);
  written_ = SCharFormat();
  CloseTag(paragraphTag_);
  Out('\n');
  paragraphTag_ = nullptr;
}

void CHtmlWriter::CloseContainer() {
  if (container_ == kRoleTable) CloseTag(HtmlTagOf(kRoleRow));
  if (container_ != kRoleNone) {
    CloseTag(HtmlTagOf(container_));
    Out('\n');
  }
  container_ = kRoleNone;
}

void CHtmlWriter::Open() {
  if (paragraphTag_ == nullptr) BeginParagraph(styles_.empty() ? 0 : styles_.front().number);
}

}  // namespace

std::unique_ptr<IDocumentEvents> MakeHtmlWriter(CByteOutput& output) {
  return std::make_unique<CHtmlWriter>(output);
}

}  // namespace mdfconv
