/*
 * Reads HTML into document events and writes such events as a new HTML page. In CHtmlReader, Run
 * sends '<' to Tag, '&' to Entity and other characters to Character, which collapses blanks, opens
 * a paragraph when text comes and gathers that text in run_. CHtmlWriter goes the other way,
 * holding a format change back until there is text for it and keeping the tags nested. Both look
 * elements up in the one table kElements. Text between the two is Windows-1252: the reader
 * converts to it, the writer from it to UTF-8.
 */
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "converter/Formats.h"

namespace mdfconv {

namespace {

// The styles an HTML document's paragraphs take, by the reader's numbers.
enum EHtmlStyle : int32_t {
  kHtmlNormal = 0,
  kHtmlHeading1 = 1,  // to 6
  // Follows the six numbers the headings take: a heading's style is kHtmlHeading1 + level - 1, so
  // h6 is 1 + 6 - 1 = 6.
  kHtmlBullet = 7,
  kHtmlNumber = 8,
  kHtmlCell = 9,
};

// Limits on what is kept in memory, not on what is accepted: a longer tag name or title is read to
// its end with the excess dropped, and an ampersand followed by too long a name is taken as text.
constexpr size_t kMaxTagName = 32;
constexpr size_t kMaxEntity = 32;
constexpr size_t kMaxTitle = 256;

struct SEntity {
  const char* name;
  uint16_t code;
};

// Names are compared with their case, since "auml" and "Auml" are different letters. The codes are
// Unicode and pass through Character like typed text; 0xA0 is not among the blanks it collapses,
// so a no-break space survives.
constexpr SEntity kEntities[] = {
    {"amp", '&'},     {"lt", '<'},      {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
    {"nbsp", 0xA0},   {"copy", 0xA9},   {"reg", 0xAE},     {"deg", 0xB0},     {"laquo", 0xAB},
    {"raquo", 0xBB},  {"iexcl", 0xA1},  {"iquest", 0xBF},  {"szlig", 0xDF},   {"auml", 0xE4},
    {"ouml", 0xF6},   {"uuml", 0xFC},   {"Auml", 0xC4},    {"Ouml", 0xD6},    {"Uuml", 0xDC},
    {"aacute", 0xE1}, {"eacute", 0xE9}, {"iacute", 0xED},  {"oacute", 0xF3},  {"uacute", 0xFA},
    {"Aacute", 0xC1}, {"Eacute", 0xC9}, {"Iacute", 0xCD},  {"Oacute", 0xD3},  {"Uacute", 0xDA},
    {"agrave", 0xE0}, {"egrave", 0xE8}, {"igrave", 0xEC},  {"ograve", 0xF2},  {"ugrave", 0xF9},
    {"Agrave", 0xC0}, {"Egrave", 0xC8}, {"acirc", 0xE2},   {"ecirc", 0xEA},   {"icirc", 0xEE},
    {"ocirc", 0xF4},  {"ucirc", 0xFB},  {"ccedil", 0xE7},  {"Ccedil", 0xC7},  {"ntilde", 0xF1},
    {"Ntilde", 0xD1}, {"atilde", 0xE3}, {"otilde", 0xF5},  {"euml", 0xEB},    {"iuml", 0xEF},
    {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},
    {"rdquo", 0x201D}, {"hellip", 0x2026}, {"euro", 0x20AC}, {"bull", 0x2022}, {"trade", 0x2122},
};

// What an element means to a document, for the reader and the writer
// alike.
enum EHtmlRole : uint8_t {
  kRoleNone,        // an element the converter passes over
  kRoleParagraph,   // a paragraph of the normal style
  kRoleHeading,     // a heading paragraph of the element's level
  kRoleListItem,    // a paragraph of the style of the list around it
  kRoleCell,        // a table cell's paragraph
  kRoleRow,         // starts a paragraph of the normal style; its end ends nothing
  kRoleTable,       // what the writer puts around cells; the reader passes over it
  kRoleBulletList,
  kRoleNumberList,
  kRoleBold,
  kRoleItalic,
  kRoleUnderline,
  kRoleLineBreak,
  kRoleSkipped,     // its content is no text (scripts, style sheets)
  kRoleTitle,       // the document's name
};

struct SHtmlElement {
  const char* tag;
  EHtmlRole role;
  int32_t level;  // a heading's level, 1 to 6; 0 for the others
};

// The elements the converter knows. Where several share a role, the
// writer writes the first.
constexpr SHtmlElement kElements[] = {
    {"p", kRoleParagraph, 0},    {"div", kRoleParagraph, 0},    {"blockquote", kRoleParagraph, 0},
    {"pre", kRoleParagraph, 0},  {"h1", kRoleHeading, 1},       {"h2", kRoleHeading, 2},
    {"h3", kRoleHeading, 3},     {"h4", kRoleHeading, 4},       {"h5", kRoleHeading, 5},
    {"h6", kRoleHeading, 6},     {"li", kRoleListItem, 0},      {"td", kRoleCell, 0},
    {"th", kRoleCell, 0},        {"tr", kRoleRow, 0},           {"table", kRoleTable, 0},
    {"ul", kRoleBulletList, 0},  {"ol", kRoleNumberList, 0},    {"b", kRoleBold, 0},
    {"strong", kRoleBold, 0},    {"i", kRoleItalic, 0},         {"em", kRoleItalic, 0},
    {"u", kRoleUnderline, 0},    {"br", kRoleLineBreak, 0},     {"script", kRoleSkipped, 0},
    {"style", kRoleSkipped, 0},  {"title", kRoleTitle, 0},
};

// The element of a lower-case tag; the role kRoleNone for one the table
// does not hold.
SHtmlElement FindElement(const std::string& tag) {
  for (const SHtmlElement& element : kElements) {
    if (tag == element.tag) return element;
  }
  return SHtmlElement{"", kRoleNone, 0};
}

// The tag the writer writes for the role (and a heading's level).
constexpr const char* TagOf(EHtmlRole role, int32_t level = 0) {
  // Role and level must both match, so a heading needs its level: kRoleHeading with 2 gives "h2",
  // with 0 an empty string. For shared roles the table's order decides: "p" before "div", "td"
  // before "th", "b" before "strong". The strings are literals, so a caller may keep the pointer.
  for (const SHtmlElement& element : kElements) {
    if (element.role == role && element.level == level) return element.tag;
  }
  return "";
}

// A block tag does not begin a paragraph; it ends the open one and notes the style for the next.
// The paragraph begins with the first visible character or line break, so an empty element such as
// "<p></p>" leaves none behind.
class CHtmlReader {
 public:
  CHtmlReader(CByteInput& input, IDocumentEvents& events) : input_(input), events_(events) {}
  int Run(const std::string& name);

 private:
  int Tag();
  int StartElement(const std::string& tag);
  void EndElement(const std::string& tag);
  int SkipTo(const char* closing);
  void Character(uint32_t codePoint);
  // After a character that left no state pending: the plain text that
  // follows, in one piece.
  void TakePlainRun();
  int Entity();
  // The text goes out before the paragraph counts as closed. A blank still pending is dropped,
  // which trims the blanks at a paragraph's end.
  void EndParagraph() {
    FlushText();
    paragraphOpen_ = false;
    pendingSpace_ = false;
  }
  // Has to run before any event that must come after the text gathered so far, such as a format
  // change or a line break; otherwise the receiver would hear them in the wrong order.
  void FlushText() {
    if (!run_.empty()) events_.Text(run_.data(), run_.size());
    run_.clear();
  }
  SCharFormat CurrentFormat() const;
  // The formats and lists open around the text, innermost last.
  int Push(EHtmlRole role);
  void Pop(EHtmlRole role);
  void StartBlock(int32_t style) {
    EndParagraph();
    blockStyle_ = style;
  }
  void StartListItem();

  CByteInput& input_;
  IDocumentEvents& events_;
  // Holds bold, italic, underline and the two list roles on one stack, at most kMaxNesting deep.
  // Other elements are not pushed.
  std::vector<EHtmlRole> open_;
  int32_t blockStyle_ = kHtmlNormal;
  bool paragraphOpen_ = false;
  // A blank was read inside the paragraph but not yet written: it is written when more text
  // follows and dropped at a line break or the paragraph's end.
  bool pendingSpace_ = false;
  // Whether the pending blank was read after a format change not yet told, and so belongs to the
  // new run.
  bool spaceAfterChange_ = false;
  // The stack has changed since the last Format event. The event waits for the next visible
  // character, so tags with no text between them tell nothing.
  bool formatChanged_ = false;
  std::string run_;
};

SCharFormat CHtmlReader::CurrentFormat() const {
  SCharFormat format;
  // Worked out from the whole stack each time, so nested tags of one role need no counting: in
  // "<b>x<strong>y</strong>z</b>" one bold entry is still there for z.
  for (const EHtmlRole role : open_) {
    if (role == kRoleBold) format.bold = true;
    if (role == kRoleItalic) format.italic = true;
    if (role == kRoleUnderline) format.underline = true;
  }
  return format;
}

int CHtmlReader::Push(EHtmlRole role) {
  if (open_.size() >= kMaxNesting) return kPastLimit;
  open_.push_back(role);
  formatChanged_ = true;
  return kOk;
}

void CHtmlReader::Pop(EHtmlRole role) {
  // Removes the innermost entry of the role together with everything opened inside it, so wrongly
  // nested tags cannot leave a format behind: in "<b><i>x</b>y" the end of b clears both entries
  // and y is plain. A later "</i>" finds no entry and changes nothing.
  for (size_t i = open_.size(); i-- > 0;) {
    if (open_[i] == role) {
      open_.resize(i);
      formatChanged_ = true;
      return;
    }
  }
}

void CHtmlReader::Character(uint32_t c) {
  // Of a row of blanks the first is noted and the others are ignored; blanks before a paragraph's
  // first character are dropped.
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
    if (paragraphOpen_ && !pendingSpace_) {
      pendingSpace_ = true;
      // A blank read after a tag belongs to the text after the tag.
      spaceAfterChange_ = formatChanged_;
    }
    return;
  }
  if (!paragraphOpen_) {
    events_.BeginParagraph(blockStyle_);
    paragraphOpen_ = true;
    // Makes every paragraph opened by a character tell its format, even when no tag has changed it
    // since the last one.
    formatChanged_ = true;
  }
  if (formatChanged_) {
    // Decides which run the blank goes to. In "a <b>b" it was read before the tag, so "a " is
    // flushed and then "b" starts in bold; in "a<b> b" it was read after the tag, so "a" is
    // flushed and " b" is bold.
    if (pendingSpace_ && !spaceAfterChange_) {
      run_ += ' ';
      pendingSpace_ = false;
    }
    FlushText();
    events_.Format(CurrentFormat());
    formatChanged_ = false;
  }
  if (pendingSpace_) run_ += ' ';
  pendingSpace_ = false;
  // A character that Windows-1252 lacks becomes a question mark, so the text keeps its length in
  // characters.
  const int byte = UnicodeToCp1252(c);
  run_ += static_cast<char>(byte >= 0 ? byte : '?');
  // Long text goes out in pieces, so memory does not grow with the paragraph.
  if (run_.size() >= 4096) FlushText();
}

namespace {

// A character that goes into the text as it is, with no state to change.
bool IsPlainHtml(uint8_t byte) { return byte > ' ' && byte < 0x7F && byte != '<' && byte != '&'; }

}  // namespace

// A shortcut past Character for the bytes already buffered. It tests no state, so it may be called
// just after a visible character went through Character: the paragraph is then open, the format
// told and no blank pending. What it leaves, Run reads in the usual way.
void CHtmlReader::TakePlainRun() {
  const uint8_t* bytes = nullptr;
  const size_t available = input_.Buffered(bytes);
  size_t plain = 0;
  // Single blanks between words need no collapsing.
  while (plain < available) {
    if (IsPlainHtml(bytes[plain])) {
      ++plain;
    } else if (bytes[plain] == ' ' && plain + 1 < available && IsPlainHtml(bytes[plain + 1])) {
      // The blank is taken together with the plain character after it. A blank before another
      // blank, a tag or the buffer's end stays unread, because Character must decide about it: in
      // " b  c" this takes " b" and stops.
      plain += 2;
    } else {
      break;
    }
  }
  run_.append(reinterpret_cast<const char*>(bytes), plain);
  input_.Take(plain);
  if (run_.size() >= 4096) FlushText();
}

// Called with the ampersand already read. The name is gathered up to a semicolon; whatever else
// ends it is just peeked at and stays for Run, so "&<b>" gives an ampersand and then a tag.
int CHtmlReader::Entity() {
  std::string name;
  for (;;) {
    const int c = input_.Peek();
    if (c == ';') {
      (void)input_.Get();
      break;
    }
    if (c < 0 || name.size() >= kMaxEntity || !(std::isalnum(c) || c == '#')) {
      // Not an entity: the ampersand and what followed are text.
      Character('&');
      for (const char k : name) Character(static_cast<uint8_t>(k));
      return kOk;
    }
    name += static_cast<char>(input_.Get());
  }
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    uint32_t value = 0;
    // Reads "#x41" from its third character: 4, then 4 * 16 + 1 = 65, the letter A. A sign that is
    // no digit of the base fails the whole read, unlike an unknown name, which becomes text.
    for (size_t i = hex ? 2 : 1; i < name.size(); ++i) {
      const char d = name[i];
      uint32_t digit = 0;
      if (d >= '0' && d <= '9') digit = d - '0';
      else if (hex && d >= 'a' && d <= 'f') digit = d - 'a' + 10;
      else if (hex && d >= 'A' && d <= 'F') digit = d - 'A' + 10;
      else return kMalformed;
      value = value * (hex ? 16 : 10) + digit;
      // Tested after each digit, so value cannot overflow: before the next one it is at most
      // 0x10FFFF, and sixteen times that still fits 32 bits.
      if (value > 0x10FFFF) return kPastLimit;
    }
    // Zero, which "&#x;" also gives as it has no digits, becomes a question mark, so no NUL enters
    // the text.
    Character(value == 0 ? '?' : value);
    return kOk;
  }
  for (const SEntity& entity : kEntities) {
    if (name == entity.name) {
      Character(entity.code);
      return kOk;
    }
  }
  // An unknown name is put back as it was written, semicolon included.
  Character('&');
  for (const char k : name) Character(static_cast<uint8_t>(k));
  Character(';');
  return kOk;
}

// Skips everything up to and including the closing tag (lower case), read
// as a stream: a script of any length costs no memory.
int CHtmlReader::SkipTo(const char* closing) {
  const size_t length = std::strlen(closing);
  size_t matched = 0;
  for (int c = input_.Get(); c >= 0; c = input_.Get()) {
    const char lower = static_cast<char>(std::tolower(c));
    if (lower == closing[matched]) {
      if (++matched == length) {
        // "</script" and the like still have their '>' to come.
        if (closing[length - 1] != '>') {
          for (int k = input_.Get(); k >= 0 && k != '>'; k = input_.Get()) {
          }
        }
        return kOk;
      }
    } else {
      matched = lower == closing[0] ? 1 : 0;
    }
  }
  // The input ended before the closing was found. That is no error here: the rest of the document
  // counts as skipped, and Run checks for a failed read.
  return kOk;
}

void CHtmlReader::StartListItem() {
  // Bullet is the style of an item outside any list. Otherwise the innermost list decides,
  // whatever formats are open inside it: with "ol" and then "ul" open the item is a bullet, and
  // after "</ul>" a number again.
  StartBlock(kHtmlBullet);
  for (size_t i = open_.size(); i-- > 0;) {
    if (open_[i] == kRoleBulletList || open_[i] == kRoleNumberList) {
      blockStyle_ = open_[i] == kRoleNumberList ? kHtmlNumber : kHtmlBullet;
      break;
    }
  }
}

int CHtmlReader::StartElement(const std::string& tag) {
  const SHtmlElement element = FindElement(tag);
  switch (element.role) {
    case kRoleParagraph:
    case kRoleRow:
      StartBlock(kHtmlNormal);
      return kOk;
    case kRoleHeading:
      StartBlock(kHtmlHeading1 + element.level - 1);
      return kOk;
    case kRoleListItem:
      StartListItem();
      return kOk;
    case kRoleCell:
      StartBlock(kHtmlCell);
      return kOk;
    case kRoleLineBreak:
      if (!paragraphOpen_) {
        events_.BeginParagraph(blockStyle_);
        paragraphOpen_ = true;
      }
      // The text before the break has to reach the receiver first. A blank pending there is
      // dropped, as at a paragraph's end.
      FlushText();
      pendingSpace_ = false;
      events_.LineBreak();
      return kOk;
    case kRoleBold:
    case kRoleItalic:
    case kRoleUnderline:
      return Push(element.role);
    case kRoleBulletList:
    case kRoleNumberList:
      EndParagraph();
      return Push(element.role);
    case kRoleSkipped:
      // Built from the tag and not the role, since "script" and "style" share the role but each
      // ends at its own closing tag. The temporary string lives until SkipTo returns.
      return SkipTo(("</" + tag).c_str());
    case kRoleTitle: {
      std::string title;
      for (int c = input_.Get(); c >= 0 && c != '<'; c = input_.Get()) {
        // Bytes past the limit are still read, so the loop stops at the '<' of the end tag; SkipTo
        // then takes the rest of that tag. A title that is not empty is told after the name Run
        // gave.
        if (title.size() < kMaxTitle) title += static_cast<char>(c);
      }
      if (!title.empty()) events_.DocumentName(title);
      return SkipTo(">");
    }
    default:
      return kOk;
  }
}

void CHtmlReader::EndElement(const std::string& tag) {
  const SHtmlElement element = FindElement(tag);
  switch (element.role) {
    case kRoleBold:
    case kRoleItalic:
    case kRoleUnderline:
      Pop(element.role);
      return;
    case kRoleBulletList:
    case kRoleNumberList:
      Pop(element.role);
      StartBlock(kHtmlNormal);
      return;
    case kRoleParagraph:
    case kRoleHeading:
    case kRoleListItem:
    case kRoleCell:
      StartBlock(kHtmlNormal);
      return;
    // The end of a row or a table comes here too and changes nothing: the end of the cell has
    // closed the paragraph already.
    default:
      return;
  }
}

// After '<': a comment, a declaration, or a start or end tag whose
// attributes (quoted ones may hold '>') are skipped.
int CHtmlReader::Tag() {
  int c = input_.Get();
  if (c == '!' || c == '?') {
    if (c == '!' && input_.Peek() == '-') {
      (void)input_.Get();
      if (input_.Peek() == '-') {
        (void)input_.Get();
        // A comment runs to its own end mark, so a '>' inside it does not end it, as it would a
        // declaration.
        return SkipTo("-->");
      }
    }
    return SkipTo(">");
  }
  const bool closing = c == '/';
  if (closing) c = input_.Get();
  if (c < 0 || !std::isalpha(c)) {
    // A lone '<' is text.
    Character('<');
    if (closing) Character('/');
    // Put back so that Run treats it in its own right: in "a < b" the blank after '<' is collapsed
    // like any other, and an ampersand there would start an entity.
    if (c >= 0) input_.Unget();
    return kOk;
  }
  std::string tag;
  // The colon and the hyphen belong to the name, so "o:p" is looked up whole, is not in the table
  // and is passed over.
  while (c >= 0 && (std::isalnum(c) || c == '-' || c == ':')) {
    if (tag.size() < kMaxTagName) tag += static_cast<char>(std::tolower(c));
    c = input_.Get();
  }
  char quote = 0;
  // A '>' inside quotes does not end the tag, as in title="a>b", and the other kind of quote
  // inside a quoted value is plain text. The slash of "<br/>" is skipped here as well.
  while (c >= 0 && (quote != 0 || c != '>')) {
    if (quote != 0 && c == quote) quote = 0;
    else if (quote == 0 && (c == '"' || c == '\'')) quote = static_cast<char>(c);
    c = input_.Get();
  }
  if (c < 0) return kOk;
  if (closing) {
    EndElement(tag);
    return kOk;
  }
  return StartElement(tag);
}

int CHtmlReader::Run(const std::string& name) {
  events_.DocumentName(name);
  events_.DeclareStyle(kHtmlNormal, kHtmlNormal, kStyleNormal);
  for (int level = 1; level <= 6; ++level) {
    events_.DeclareStyle(kHtmlHeading1 + level - 1, kHtmlNormal, HeadingStyleName(level));
  }
  events_.DeclareStyle(kHtmlBullet, kHtmlNormal, kStyleListBullet);
  events_.DeclareStyle(kHtmlNumber, kHtmlNormal, kStyleListNumber);
  events_.DeclareStyle(kHtmlCell, kHtmlNormal, kStyleTableCell);
  // Skip a byte-order mark.
  if (input_.Peek() == 0xEF) {
    (void)input_.Get();
    if (input_.Peek() == 0xBB) {
      (void)input_.Get();
      if (input_.Peek() == 0xBF) (void)input_.Get();
    } else {
      (void)input_.Rewind();
    }
  }
  for (int c = input_.Get(); c >= 0; c = input_.Get()) {
    int result = kOk;
    if (c == '<') {
      result = Tag();
    } else if (c == '&') {
      result = Entity();
    } else if (c >= 0x80) {
      const int32_t code = ReadUtf8(c, input_);
      // Where no UTF-8 sequence can be read the byte is taken as Windows-1252, so 0xE9 standing
      // alone still reads as an e with acute accent.
      Character(code >= 0 ? static_cast<uint32_t>(code) : Cp1252ToUnicode(static_cast<uint8_t>(c)));
    } else {
      Character(static_cast<uint32_t>(c));
      // Character has just taken a visible ASCII character, which leaves the state TakePlainRun
      // relies on.
      if (c > ' ' && c < 0x7F) TakePlainRun();
    }
    if (result != kOk) return result;
  }
  FlushText();
  // The loop ends the same way for the end of the input and for a failed read; this tells them
  // apart before End is told.
  if (input_.HasFailed()) return kInputUnreadable;
  return events_.End();
}

// ---- Writing ------------------------------------------------------------

class CHtmlWriter final : public IDocumentEvents {
 public:
  explicit CHtmlWriter(CByteOutput& output) : output_(output) {}

  // Kept until Prologue writes it, so a title told later replaces the file name, as long as it
  // comes before the first paragraph.
  void DocumentName(const std::string& name) override { name_ = name; }
  void DeclareFont(int32_t, const std::string&) override {}
  void DeclareStyle(int32_t number, int32_t, const std::string& name) override {
    // Bounds the memory a document can claim with declarations. A paragraph whose style was not
    // kept is written as a plain "p".
    if (styles_.size() < 10000) styles_.push_back({number, name});
  }
  void DeclareProperty(char, int32_t) override {}
  void BeginParagraph(int32_t style) override;
  // Inline objects are the office formats' own: their anchors change no
  // markup here.
  void Format(const SCharFormat& format) override {
    pending_ = format;
    pending_.anchor = 0;
  }
  void Text(const char* bytes, size_t length) override;
  void LineBreak() override {
    Open();
    OpenTag(TagOf(kRoleLineBreak));
  }
  void SectionBreak() override {}
  int End() override;

 private:
  struct SStyle {
    int32_t number;
    std::string name;
  };
  void Prologue();
  void Open();
  void CloseParagraph();
  void CloseContainer();
  // The format tags written are closed innermost first.
  void CloseFormats(const SCharFormat& format);
  void OpenFormats(const SCharFormat& format);
  void OpenTag(const char* tag) {
    output_.Put('<');
    output_.Put(tag);
    output_.Put('>');
  }
  void CloseTag(const char* tag) {
    output_.Put("</");
    output_.Put(tag);
    output_.Put('>');
  }
  void Escaped(uint32_t codePoint);
  // The paragraph's tag and the container it stands in (kRoleNone for
  // none) for a style.
  const char* ParagraphTagOf(int32_t style, EHtmlRole& container) const;

  CByteOutput& output_;
  std::string name_;
  std::vector<SStyle> styles_;
  bool started_ = false;
  // Points at a literal from kElements, so nothing has to own it.
  const char* paragraphTag_ = nullptr;  // null when no paragraph is open
  EHtmlRole container_ = kRoleNone;     // a list, the table or kRoleNone
  // The formats whose tags stand open in the output now; pending_ is what the next text is to
  // have. Text brings the two together, so a format that gets no text writes no tags.
  SCharFormat written_;
  SCharFormat pending_;
};

const char* CHtmlWriter::ParagraphTagOf(int32_t style, EHtmlRole& container) const {
  container = kRoleNone;
  std::string name;
  for (const SStyle& s : styles_) {
    // No break here: when a number was declared twice, the later name counts.
    if (s.number == style) name = s.name;
  }
  if (const int level = HeadingLevelOf(name); level > 0) return TagOf(kRoleHeading, level);
  if (name == kStyleListBullet) container = kRoleBulletList;
  if (name == kStyleListNumber) container = kRoleNumberList;
  if (name == kStyleTableCell) container = kRoleTable;
  if (container == kRoleTable) return TagOf(kRoleCell);
  return TagOf(container != kRoleNone ? kRoleListItem : kRoleParagraph);
}

void CHtmlWriter::Prologue() {
  // Reached from each paragraph and from End, and written once. The call from End gives a document
  // without paragraphs its head and body as well.
  if (started_) return;
  started_ = true;
  output_.Put("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
  OpenTag(TagOf(kRoleTitle));
  for (const char c : name_) Escaped(Cp1252ToUnicode(static_cast<uint8_t>(c)));
  CloseTag(TagOf(kRoleTitle));
  output_.Put("\n</head>\n<body>\n");
}

// Closes in the reverse of the order OpenFormats opens in; a change to one needs the same change
// in the other. Font and size have no tags here.
void CHtmlWriter::CloseFormats(const SCharFormat& format) {
  if (format.underline) CloseTag(TagOf(kRoleUnderline));
  if (format.italic) CloseTag(TagOf(kRoleItalic));
  if (format.bold) CloseTag(TagOf(kRoleBold));
}

void CHtmlWriter::OpenFormats(const SCharFormat& format) {
  if (format.bold) OpenTag(TagOf(kRoleBold));
  if (format.italic) OpenTag(TagOf(kRoleItalic));
  if (format.underline) OpenTag(TagOf(kRoleUnderline));
}

void CHtmlWriter::CloseParagraph() {
  if (paragraphTag_ == nullptr) return;
  CloseFormats(written_);
  // The closing tags are out, so nothing is open any more and the next paragraph starts from no
  // formats.
  written_ = SCharFormat();
  CloseTag(paragraphTag_);
  output_.Put('\n');
  paragraphTag_ = nullptr;
}

void CHtmlWriter::CloseContainer() {
  if (container_ == kRoleTable) CloseTag(TagOf(kRoleRow));
  if (container_ != kRoleNone) {
    CloseTag(TagOf(container_));
    output_.Put('\n');
  }
  container_ = kRoleNone;
}

void CHtmlWriter::BeginParagraph(int32_t style) {
  Prologue();
  CloseParagraph();
  EHtmlRole container = kRoleNone;
  const char* tag = ParagraphTagOf(style, container);
  // Neighbouring paragraphs of one container share it: three bullets stand in one "ul". A numbered
  // item after them closes the "ul" and opens an "ol", and a normal paragraph just closes it.
  if (container != container_) {
    CloseContainer();
    if (container != kRoleNone) OpenTag(TagOf(container));
    // A table's cells stand in one row; a list's items each on a line.
    if (container == kRoleTable) OpenTag(TagOf(kRoleRow));
    if (container == kRoleBulletList || container == kRoleNumberList) output_.Put('\n');
    container_ = container;
  }
  OpenTag(tag);
  paragraphTag_ = tag;
  pending_ = SCharFormat();
}

void CHtmlWriter::Open() {
  // Text or a break told outside a paragraph gets one in the first declared style, or style 0 when
  // none is declared.
  if (paragraphTag_ == nullptr) BeginParagraph(styles_.empty() ? 0 : styles_.front().number);
}

void CHtmlWriter::Escaped(uint32_t c) {
  switch (c) {
    case '&':
      output_.Put("&amp;");
      return;
    case '<':
      output_.Put("&lt;");
      return;
    case '>':
      output_.Put("&gt;");
      return;
    case 0xA0:
      output_.Put("&nbsp;");
      return;
    default: {
      if (c < 0x80) {
        output_.Put(static_cast<char>(c));
        return;
      }
      std::string encoded;
      AppendUtf8(c, encoded);
      output_.Put(encoded);
    }
  }
}

void CHtmlWriter::Text(const char* bytes, size_t length) {
  Open();
  // Going from bold and italic to italic alone writes "</i></b><i>". The comparison covers font
  // and size too, so a change of those closes and reopens the same tags.
  if (!(pending_ == written_)) {
    // Tags nest: close the open ones, open the wanted ones again.
    CloseFormats(written_);
    OpenFormats(pending_);
    written_ = pending_;
  }
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t byte = static_cast<uint8_t>(bytes[i]);
    if (byte >= 0x20 && byte < 0x80 && byte != '&' && byte != '<' && byte != '>') continue;
    // Stretches that need no change are written in one piece: for "a<b" the loop stops at index 1,
    // writes "a", sets start to 2 and escapes the '<'; the line after the loop writes "b".
    output_.Put(bytes + start, i - start);
    start = i + 1;
    Escaped(Cp1252ToUnicode(byte));
  }
  output_.Put(bytes + start, length - start);
}

int CHtmlWriter::End() {
  Prologue();
  CloseParagraph();
  CloseContainer();
  output_.Put("</body>\n</html>\n");
  // Closing is where a failed write shows at the latest, so its answer decides the result of the
  // whole document.
  return output_.Close() ? kOk : kOutputUnwritable;
}

}  // namespace

int ReadHtml(CByteInput& input, const std::string& name, IDocumentEvents& events) {
  return CHtmlReader(input, events).Run(name);
}

// The writer keeps a reference to the output, which therefore has to outlive it.
std::unique_ptr<IDocumentEvents> MakeHtmlWriter(CByteOutput& output) {
  return std::make_unique<CHtmlWriter>(output);
}

}  // namespace mdfconv
