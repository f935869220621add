// Reading HTML: the text of every block becomes paragraphs of text runs;
// every byte of markup around it is carried. Between paragraphs the markup
// goes as it is. Inside a paragraph the inline elements that hold text are
// the runs' context (SCharFormat::markup, with bold, italic and underline
// mapped from b, strong, i, em and u); an inline element without text, an
// image or input, a protected element (script, style, code, kbd, samp, var,
// tt, svg and the like, any element marked translate="no" or with the class
// notranslate, and one whose style or face sets a font of fixed pitch) and a comment are inline objects kept whole, whose place the
// runs' anchors keep; an image's alt text is the object's text, translated
// on its own. Line breaks keep their markup; a run of blanks is one blank
// to the words, as a browser shows it, and comes back as it was written
// (in pre elements blanks count, and a line end is a line break).
// A letter Windows-1252 lacks goes into its word as a code (ZipXml.h); any
// other character it lacks is an inline object too, so none is lost. A page
// is read in the single-byte code page its meta element declares, else in
// UTF-8 when the whole file is UTF-8, else in Windows-1252; the writer
// writes it back in the same. A page that declares an encoding not known
// here is read when all its bytes are ASCII, and refused otherwise.
//
// Whether an inline element holds text is known only when text comes or
// the element ends: until then its markup waits (bounded by kMaxTentative).
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "converter/CodePages.h"
#include "converter/Formats.h"
#include "converter/HtmlMarkup.h"
#include "converter/OfficeWalk.h"
#include "converter/TextEncoding.h"
#include "converter/ZipXml.h"

namespace mdfconv {

namespace {

// The styles of an HTML document's paragraphs beside the shared ones.
enum EHtmlStyle : int32_t {
  kHtmlTitle = kFirstOwnStyle,
  kHtmlPreformatted = kFirstOwnStyle + 1,
};

constexpr size_t kMaxTentative = 64 * 1024;

bool IsHtmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Whether a style attribute sets the text in a font of fixed pitch (its
// font-family's first family).
bool SetsMonospaceFont(const std::string& style) {
  std::string lower;
  for (const char c : style) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  const size_t at = lower.find("font-family");
  if (at == std::string::npos) return false;
  const size_t colon = lower.find(':', at);
  if (colon == std::string::npos) return false;
  const size_t end = lower.find(';', colon);
  return IsMonospaceFontName(lower.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1));
}

// Whether a start tag asks that its content stay as it is: marked so, or
// set in a font of fixed pitch (code, as a teletype element's is).
bool IsMarkedUntranslated(const std::string& tag) {
  if (tag.find_first_of(" \t\r\n") == std::string::npos) return false;
  SAttributeValue value;
  if (FindHtmlAttribute(tag, "translate", value) && (value.text == "no" || value.text == "No")) return true;
  if (FindHtmlAttribute(tag, "style", value) && SetsMonospaceFont(value.text)) return true;
  if (HtmlTagName(tag.substr(0, 6)) == "font" && FindHtmlAttribute(tag, "face", value) &&
      IsMonospaceFontName(value.text)) {
    return true;
  }
  if (!FindHtmlAttribute(tag, "class", value)) return false;
  for (size_t at = value.text.find("notranslate"); at != std::string::npos;
       at = value.text.find("notranslate", at + 1)) {
    const bool startsWord = at == 0 || IsHtmlBlank(value.text[at - 1]);
    const size_t after = at + 11;
    if (startsWord && (after == value.text.size() || IsHtmlBlank(value.text[after]))) return true;
  }
  return false;
}

// An inline element open around the runs of a paragraph.
struct SOpenInline {
  std::string name;
  std::string tag;
  EHtmlRole role;
};

// Markup that waits until it is known whether its inline elements hold
// text: an element still open, or a finished piece (an object, blanks).
struct SWaiting {
  bool open = false;
  std::string name;
  std::string raw;
};

class CHtmlReader {
 public:
  CHtmlReader(CByteInput& input, IDocumentEvents& events, bool utf8, const SCodePage& page)
      : tokens_(input), events_(events), utf8_(utf8), page_(page) {}
  int Run(const std::string& name);

 private:
  void Token(SHtmlToken& token);
  void StartTag(const SHtmlToken& token);
  void EndTag(const SHtmlToken& token);
  void BlockTag(const SHtmlToken& token, const SHtmlElement& element, bool start);
  void TextToken(const SHtmlToken& token);
  void KeepAsWritten(uint32_t code, const std::string& raw);
  void PreformattedCharacter(uint32_t code, const char* raw, size_t rawLength);
  size_t TakePlainText(const std::string& raw, size_t at);
  void Character(uint32_t code, const char* raw, size_t rawLength);
  void Blank(const char* raw, size_t rawLength);

  // Protected elements, taken whole.
  void Capture(const SHtmlToken& token);
  void Captured(std::string raw, bool block);
  // Inline markup that waits.
  void Wait(bool open, const std::string& name, const std::string& raw);
  void CloseWaiting(const std::string& name, const std::string& raw);
  void ConfirmWaiting();
  void AbandonWaiting();

  void OpenParagraph();
  void EndParagraph();
  void AddObject(const std::string& raw);
  std::string AttributeText(const std::string& value) const;
  void FlushObject(bool blankAfter);
  void PushContext(const std::string& name, const std::string& tag);
  void PopContext(size_t depth);
  void RebuildFormat();
  void Emit(char byte, const SCharFormat& format);
  void FlushRun();
  void FlushForeign();
  // The blank pending before the next character: a blank to the words,
  // and the blanks as written (more than one, a line end, a tab) an
  // object in its place, which the writer gives back for it.
  void FlushBlank();
  void FlushBreak();
  void AddMarkup(const std::string& raw);
  void FlushMarkup();
  int32_t BlockStyle() const;

  // The elements of the last tags looked up: a document uses few, again
  // and again.
  SHtmlElement Element(const std::string& name);

  CHtmlTokenizer tokens_;
  IDocumentEvents& events_;
  std::string cachedNames_[4];
  SHtmlElement cachedElements_[4] = {};
  size_t nextCached_ = 0;
  // Whether the formats last told are format_: the common case, which
  // Emit then need not compare.
  bool sentIsCurrent_ = false;
  bool utf8_;
  // The page's code page, when it is not UTF-8.
  const SCodePage& page_;
  int result_ = kOk;

  std::string markup_;
  bool paragraph_ = false;
  std::vector<std::pair<std::string, int32_t>> blocks_;  // open blocks and their paragraphs' styles
  std::vector<bool> lists_;                              // open lists, numbered or not
  int preformatted_ = 0;

  std::vector<SOpenInline> context_;
  SCharFormat format_;
  SCharFormat sent_;
  std::string run_;
  std::string foreign_;  // the bytes of characters Windows-1252 lacks, waiting as one object
  int32_t objects_ = 0;
  std::vector<std::pair<int32_t, std::string>> objectTexts_;
  // The last object, told when what follows it is known, and whether the
  // last character told was a blank.
  std::string pendingObject_;
  SCharFormat pendingContext_;
  bool havePendingObject_ = false;
  bool pendingBlankBefore_ = false;
  bool lastBlank_ = false;

  bool pendingBlank_ = false;
  SCharFormat blankFormat_;
  std::string rawBlanks_;
  bool lineStart_ = true;
  bool pendingBreak_ = false;
  std::string breakMarkup_;

  std::vector<SWaiting> waiting_;
  size_t waitingBytes_ = 0;

  std::string capture_;
  std::string captureName_;
  int captureDepth_ = 0;
  bool captureBlock_ = false;
};

// ---- Paragraphs and runs ------------------------------------------------------

SHtmlElement CHtmlReader::Element(const std::string& name) {
  for (size_t i = 0; i < 4; ++i) {
    if (cachedElements_[i].tag != nullptr && cachedNames_[i] == name) return cachedElements_[i];
  }
  const SHtmlElement element = FindHtmlElement(name);
  cachedNames_[nextCached_] = name;
  cachedElements_[nextCached_] = element;
  nextCached_ = (nextCached_ + 1) % 4;
  return element;
}

int32_t CHtmlReader::BlockStyle() const {
  for (size_t i = blocks_.size(); i-- > 0;) {
    if (blocks_[i].second != kReadNormal) return blocks_[i].second;
  }
  return kReadNormal;
}

void CHtmlReader::AddMarkup(const std::string& raw) {
  // Pieces end where tokens end, so a tag is cut only when it alone is
  // longer than a piece.
  if (!markup_.empty() && markup_.size() + raw.size() > kMaxCarriedPiece) FlushMarkup();
  markup_ += raw;
}

void CHtmlReader::FlushMarkup() {
  if (!markup_.empty()) events_.Markup(markup_.data(), markup_.size());
  markup_.clear();
}

void CHtmlReader::OpenParagraph() {
  if (paragraph_) return;
  FlushMarkup();
  events_.BeginParagraph(BlockStyle());
  paragraph_ = true;
  objects_ = 0;
  format_ = SCharFormat();
  sent_ = SCharFormat();
  sentIsCurrent_ = true;
  lineStart_ = true;
  lastBlank_ = false;
}

void CHtmlReader::EndParagraph() {
  if (!paragraph_) return;
  FlushForeign();
  FlushRun();
  FlushObject(false);
  FlushBreak();
  // The context left open stays open in the writer's output, as here.
  if (!(format_ == sent_)) events_.Format(format_);
  for (const auto& [index, text] : objectTexts_) events_.ObjectText(index, text);
  objectTexts_.clear();
  paragraph_ = false;
  pendingBlank_ = false;
  context_.clear();
  format_ = SCharFormat();
  sentIsCurrent_ = false;
  AddMarkup(rawBlanks_);
  rawBlanks_.clear();
}

void CHtmlReader::Emit(char byte, const SCharFormat& format) {
  if (&format != &format_ || !sentIsCurrent_) {
    if (!(format == sent_)) {
      FlushRun();
      events_.Format(format);
      sent_ = format;
    }
    sentIsCurrent_ = &format == &format_ || sent_ == format_;
  }
  FlushObject(false);
  run_ += byte;
  lastBlank_ = byte == ' ';
  if (run_.size() >= kHtmlTextPiece) FlushRun();
}

void CHtmlReader::FlushRun() {
  if (!run_.empty()) events_.Text(run_.data(), run_.size());
  run_.clear();
}

void CHtmlReader::FlushBreak() {
  if (!pendingBreak_) return;
  FlushRun();
  FlushObject(false);
  // The objects before the break stay before it: the break is told behind
  // their anchor.
  if (sent_.anchor != objects_) {
    sent_.anchor = objects_;
    events_.Format(sent_);
    sentIsCurrent_ = sent_ == format_;
  }
  events_.LineBreak(breakMarkup_);
  pendingBreak_ = false;
  breakMarkup_.clear();
}

void CHtmlReader::PushContext(const std::string& name, const std::string& tag) {
  context_.push_back({name, tag, Element(name).role});
  RebuildFormat();
}

void CHtmlReader::PopContext(size_t depth) {
  context_.resize(depth);
  RebuildFormat();
}

namespace {

// The place of a bare b, i or u start tag among the tags the writer adds
// after a context for the formats the context does not give (1, 2, 3), or
// 0 for any other tag.
int AddedTagRank(const std::string& tag) {
  if (tag.size() != 3 || tag[0] != '<' || tag[2] != '>') return 0;
  return tag[1] == 'b' ? 1 : tag[1] == 'i' ? 2 : tag[1] == 'u' ? 3 : 0;
}

// The length of the character reference ("&name;", "&#N;", or one written
// without its semicolon as browsers read it) whose '&' stands at `at`, with
// its code, and whether it went without its semicolon; 0 where that '&'
// starts none.
size_t ReferenceAt(const std::string& raw, size_t at, bool attribute, uint32_t& code, bool& bare) {
  bare = false;
  const size_t semicolon = raw.find(';', at);
  if (semicolon != std::string::npos && semicolon - at <= 32 &&
      DecodeHtmlEntity(raw.substr(at + 1, semicolon - at - 1), code)) {
    return semicolon + 1 - at;
  }
  const size_t length = BareHtmlReferenceAt(raw, at, attribute, code);
  bare = length != 0;
  return length;
}

// Past this many objects a paragraph's further objects join its last one
// (SCharFormat's anchors), where a reference kept as written would be
// written beside its character.
constexpr int32_t kLastKeptReference = 9998;

}  // namespace

// The format of the open elements. The innermost bare b, i and u that the
// writer would add again in the same order from the formats alone are left
// out of the carried markup: the common bold or italic word then costs no
// markup in the document.
void CHtmlReader::RebuildFormat() {
  sentIsCurrent_ = false;
  const int32_t anchor = format_.anchor;
  format_ = SCharFormat();
  format_.anchor = anchor;
  size_t carried = context_.size();
  for (int rank = 4; carried > 0;) {
    const int own = AddedTagRank(context_[carried - 1].tag);
    if (own == 0 || own >= rank) break;
    rank = own;
    --carried;
  }
  for (size_t i = 0; i < context_.size(); ++i) {
    const EHtmlRole role = context_[i].role;
    // A format the carried elements give already would not be added.
    const bool given = (role == kRoleBold && format_.bold) || (role == kRoleItalic && format_.italic) ||
                       (role == kRoleUnderline && format_.underline);
    if (i >= carried && given) carried = i + 1;
    if (i < carried) format_.markup += context_[i].tag;
    format_.bold = format_.bold || role == kRoleBold;
    format_.italic = format_.italic || role == kRoleItalic;
    format_.underline = format_.underline || role == kRoleUnderline;
  }
}

// An attribute's value in the page's encoding as text: Windows-1252, with
// what it lacks coded (the text is translated on its own: nothing in it is
// an object).
std::string CHtmlReader::AttributeText(const std::string& value) const {
  std::string text;
  for (size_t i = 0; i < value.size();) {
    const uint8_t c = static_cast<uint8_t>(value[i]);
    size_t length = 1;
    uint32_t code = c;
    if (c == '&') {
      // An attribute's text has no raw bytes to fall back on: a reference to
      // no character stays as it was written.
      bool bare = false;
      length = ReferenceAt(value, i, true, code, bare);
      if (length == 0 || code >= 0x110000 || code == 0) {
        length = 1;
        code = '&';
      }
    } else if (c >= 0x80) {
      code = utf8_ ? DecodeUtf8At(value, i, length) : PageToUnicode(page_, c);
    }
    i += length;
    const int byte = UnicodeToCp1252(code);
    if (byte >= 0 && !IsCodeByte(static_cast<char>(byte))) {
      text += static_cast<char>(byte);
    } else {
      AppendCharacterCode(code, text);
    }
  }
  return text;
}

// An object with its image texts (alt) taken out, each standing as a NUL
// byte in its markup; opens a paragraph for a translatable text.
void CHtmlReader::AddObject(const std::string& raw) {
  std::string markup;
  std::vector<std::string> texts;
  size_t copied = 0;
  for (size_t at = raw.find('<'); at != std::string::npos; at = raw.find('<', at + 1)) {
    const std::string name = HtmlTagName(raw.substr(at, 8));
    if (name != "img" && name != "area" && name != "input") continue;
    const size_t end = raw.find('>', at);
    SAttributeValue alt;
    const std::string tag = raw.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    if (!FindHtmlAttribute(tag, "alt", alt) || alt.text.find_first_not_of(" \t\r\n") == std::string::npos) {
      continue;
    }
    markup.append(raw, copied, at + alt.begin - copied);
    markup += '\0';
    copied = at + alt.end;
    texts.push_back(AttributeText(alt.text));
  }
  markup.append(raw, copied, std::string::npos);
  if (!paragraph_ && texts.empty()) {
    AddMarkup(raw);
    return;
  }
  OpenParagraph();
  FlushForeign();
  FlushBreak();
  FlushBlank();
  FlushRun();
  FlushObject(false);
  // Past the anchors' range, further objects join the last one.
  if (objects_ < 9999) ++objects_;
  pendingObject_ = std::move(markup);
  // The elements open here are the object's, whatever opens or closes
  // before the text after it.
  pendingContext_ = format_;
  pendingBlankBefore_ = lastBlank_;
  havePendingObject_ = true;
  lastBlank_ = false;
  for (std::string& text : texts) objectTexts_.emplace_back(objects_, std::move(text));
  format_.anchor = objects_;
  sentIsCurrent_ = false;
  lineStart_ = false;
}

// The object is told once what follows it is known: whether a blank does.
void CHtmlReader::FlushObject(bool blankAfter) {
  if (!havePendingObject_) return;
  havePendingObject_ = false;
  if (pendingBlankBefore_) events_.ObjectBlank(objects_, false);
  if (blankAfter) events_.ObjectBlank(objects_, true);
  events_.ObjectContext(objects_, pendingContext_);
  events_.Object(objects_, pendingObject_.data(), pendingObject_.size());
  pendingObject_.clear();
}

void CHtmlReader::FlushBlank() {
  if (!pendingBlank_) {
    rawBlanks_.clear();
    return;
  }
  pendingBlank_ = false;
  const SCharFormat context = blankFormat_;
  Emit(' ', blankFormat_);
  std::string raw = std::move(rawBlanks_);
  rawBlanks_.clear();
  if (raw.empty() || raw == " " || !foreign_.empty()) return;
  foreign_ = std::move(raw);
  FlushForeign();
  // The blanks stand in the elements the blank stood in, not in those
  // the next word opens.
  pendingContext_ = context;
}

void CHtmlReader::FlushForeign() {
  if (foreign_.empty()) return;
  std::string raw = std::move(foreign_);
  foreign_.clear();
  AddObject(raw);
}

// ---- Text -------------------------------------------------------------------

void CHtmlReader::Blank(const char* raw, size_t rawLength) {
  FlushForeign();
  if (pendingBreak_) {
    breakMarkup_.append(raw, rawLength);
    return;
  }
  if (!waiting_.empty()) {
    // After inline markup that waits (code inside a link, before the
    // link's text): the blank stands after it, where the markup goes once
    // text comes.
    Wait(false, std::string(), std::string(raw, rawLength));
    return;
  }
  if (!paragraph_) {
    AddMarkup(std::string(raw, rawLength));
    return;
  }
  if (!pendingBlank_ && !lineStart_) {
    pendingBlank_ = true;
    blankFormat_ = format_;
  }
  FlushObject(true);
  rawBlanks_.append(raw, rawLength);
}

void CHtmlReader::Character(uint32_t code, const char* raw, size_t rawLength) {
  if (IsUnicodeSpace(code) && paragraph_ && preformatted_ == 0) {
    // A blank to the words around it, and itself (as it was written) an
    // object of its own in the blank's place.
    FlushForeign();
    if (!waiting_.empty()) ConfirmWaiting();
    FlushBreak();
    FlushBlank();
    lineStart_ = false;
    Emit(' ', format_);
    foreign_.assign(raw, rawLength);
    FlushForeign();
    return;
  }
  const int byte = code < 0x110000 && code != 0 ? UnicodeToCp1252(code) : -1;
  // A letter Windows-1252 lacks goes into its word as a code the writer
  // turns into it again; so does a character whose byte a code is made of.
  const bool coded = code < 0x110000 && ((byte < 0 && IsWordCharacter(code)) ||
                                         (byte >= 0 && IsCodeByte(static_cast<char>(byte))));
  if (!coded && (byte < 0 || (byte < 0x20 && byte != '\t'))) {
    // Kept as it stood, as an object among the runs.
    if (!paragraph_ && !waiting_.empty()) ConfirmWaiting();
    OpenParagraph();
    FlushBreak();
    FlushBlank();
    foreign_.append(raw, rawLength);
    return;
  }
  FlushForeign();
  if (!waiting_.empty()) ConfirmWaiting();
  OpenParagraph();
  FlushBreak();
  FlushBlank();
  lineStart_ = false;
  if (!coded) {
    Emit(static_cast<char>(byte), format_);
    return;
  }
  // A code goes into one run whole.
  std::string bytes;
  AppendCharacterCode(code, bytes);
  if (run_.size() + bytes.size() >= kHtmlTextPiece) FlushRun();
  for (const char part : bytes) Emit(part, format_);
}

// A reference written without its semicolon is its character in the text
// and, as written, an object right behind it, which the writer puts in the
// character's place where the translation left the character there (a
// page comes back as it was). A character kept as it stood, a space among
// them, is its object already.
void CHtmlReader::KeepAsWritten(uint32_t code, const std::string& raw) {
  if (!paragraph_ || !foreign_.empty() || IsUnicodeSpace(code) || code == '\n' || code == '\r' ||
      objects_ >= kLastKeptReference) {
    return;
  }
  AddObject(raw);
}

// In a pre element blanks count and a line end is a line break.
void CHtmlReader::PreformattedCharacter(uint32_t code, const char* raw, size_t rawLength) {
  if (code == '\n' || code == '\r') {
    FlushForeign();
    if (!paragraph_) {
      AddMarkup(std::string(raw, rawLength));
    } else if (pendingBreak_ && code == '\n' && breakMarkup_ == "\r") {
      breakMarkup_ += '\n';
    } else {
      FlushBreak();
      pendingBreak_ = true;
      breakMarkup_.assign(raw, rawLength);
    }
    return;
  }
  if (code == ' ') {
    if (!waiting_.empty()) ConfirmWaiting();
    OpenParagraph();
    FlushForeign();
    FlushBreak();
    lineStart_ = false;
    Emit(' ', format_);
    return;
  }
  Character(code, raw, rawLength);
}

void CHtmlReader::TextToken(const SHtmlToken& token) {
  const std::string& raw = token.raw;
  if (!waiting_.empty() && raw.find_first_not_of(" \t\r\n\f") == std::string::npos) {
    Wait(false, std::string(), raw);
    return;
  }
  for (size_t i = 0; i < raw.size();) {
    const uint8_t c = static_cast<uint8_t>(raw[i]);
    size_t length = 1;
    uint32_t code = c;
    bool bare = false;
    if (c == '&') {
      length = ReferenceAt(raw, i, false, code, bare);
      if (length == 0) {
        length = 1;
        code = '&';
      }
    } else if (c >= 0x80) {
      code = utf8_ ? DecodeUtf8At(raw, i, length) : PageToUnicode(page_, c);
    }
    if (preformatted_ > 0) {
      PreformattedCharacter(code, raw.data() + i, length);
      if (bare) KeepAsWritten(code, raw.substr(i, length));
    } else if (length == 1 && c < 0x80 && IsHtmlBlank(static_cast<char>(c))) {
      Blank(raw.data() + i, length);
    } else {
      Character(code, raw.data() + i, length);
      if (bare) KeepAsWritten(code, raw.substr(i, length));
      i += length;
      if (preformatted_ == 0 && paragraph_ && sentIsCurrent_ && !pendingBreak_ && foreign_.empty()) {
        i = TakePlainText(raw, i);
      }
      continue;
    }
    i += length;
  }
}

namespace {

// A character that goes into the text as it is, with no state to change.
bool IsPlainHtml(uint8_t byte) { return byte > ' ' && byte < 0x7F && byte != '&' && byte != '<'; }

}  // namespace

// After a character that left nothing pending: the plain text that
// follows, single blanks between words included, in one piece.
size_t CHtmlReader::TakePlainText(const std::string& raw, size_t at) {
  size_t plain = at;
  while (plain < raw.size()) {
    const auto byte = static_cast<uint8_t>(raw[plain]);
    if (IsPlainHtml(byte)) {
      ++plain;
    } else if (byte == ' ' && plain + 1 < raw.size() && IsPlainHtml(static_cast<uint8_t>(raw[plain + 1]))) {
      plain += 2;
    } else {
      break;
    }
  }
  run_.append(raw, at, plain - at);
  if (plain > at) lastBlank_ = raw[plain - 1] == ' ';
  if (run_.size() >= kHtmlTextPiece) FlushRun();
  return plain;
}

// ---- Waiting inline markup -----------------------------------------------------

void CHtmlReader::Wait(bool open, const std::string& name, const std::string& raw) {
  waiting_.push_back({open, name, raw});
  waitingBytes_ += raw.size();
  if (waitingBytes_ > kMaxTentative) ConfirmWaiting();
}

// An inline element's end: when it is a waiting one, everything from its
// start is one finished piece; the outermost makes an object.
void CHtmlReader::CloseWaiting(const std::string& name, const std::string& raw) {
  size_t start = waiting_.size();
  while (start-- > 0) {
    if (waiting_[start].open && waiting_[start].name == name) break;
  }
  if (start >= waiting_.size()) {
    Wait(false, std::string(), raw);
    return;
  }
  SWaiting piece;
  for (size_t i = start; i < waiting_.size(); ++i) piece.raw += waiting_[i].raw;
  piece.raw += raw;
  waiting_.resize(start);
  if (!waiting_.empty()) {
    waiting_.push_back(std::move(piece));
    return;
  }
  waitingBytes_ = 0;
  AddObject(piece.raw);
}

// Text came: the open elements wrap it, the finished pieces are objects.
void CHtmlReader::ConfirmWaiting() {
  std::vector<SWaiting> waiting = std::move(waiting_);
  waiting_.clear();
  waitingBytes_ = 0;
  OpenParagraph();
  for (SWaiting& piece : waiting) {
    if (piece.open) {
      FlushForeign();
      PushContext(piece.name, piece.raw);
    } else if (piece.raw.find_first_not_of(" \t\r\n\f") == std::string::npos) {
      Blank(piece.raw.data(), piece.raw.size());
    } else {
      AddObject(piece.raw);
    }
  }
}

// A block comes: what waited stands as it is, after the paragraph.
void CHtmlReader::AbandonWaiting() {
  if (waiting_.empty()) return;
  std::string raw;
  for (const SWaiting& piece : waiting_) raw += piece.raw;
  waiting_.clear();
  waitingBytes_ = 0;
  EndParagraph();
  AddMarkup(raw);
}

// ---- Elements ---------------------------------------------------------------

void CHtmlReader::Capture(const SHtmlToken& token) {
  capture_ += token.raw;
  if (token.kind == EHtmlToken::kStartTag && token.name == captureName_ && !Element(token.name).isVoid) {
    ++captureDepth_;
  } else if (token.kind == EHtmlToken::kEndTag && token.name == captureName_ && --captureDepth_ == 0) {
    std::string raw = std::move(capture_);
    capture_.clear();
    captureName_.clear();
    Captured(std::move(raw), captureBlock_);
  }
}

// Markup kept whole: between blocks as it is, inside a paragraph (or with
// a text of its own) an object.
void CHtmlReader::Captured(std::string raw, bool block) {
  if (block) {
    AddMarkup(raw);
  } else if (!waiting_.empty()) {
    Wait(false, std::string(), raw);
  } else {
    AddObject(raw);
  }
}

void CHtmlReader::BlockTag(const SHtmlToken& token, const SHtmlElement& element, bool start) {
  AbandonWaiting();
  EndParagraph();
  AddMarkup(token.raw);
  if (element.isVoid || element.role == kRoleHead) return;
  if (!start) {
    for (size_t i = blocks_.size(); i-- > 0;) {
      if (blocks_[i].first != token.name) continue;
      blocks_.resize(i);
      break;
    }
    if ((element.role == kRoleBulletList || element.role == kRoleNumberList) && !lists_.empty()) lists_.pop_back();
    if (element.role == kRolePreformatted && preformatted_ > 0) --preformatted_;
    return;
  }
  int32_t style = kReadNormal;
  switch (element.role) {
    case kRoleHeading:
      style = kReadHeading1 + element.level - 1;
      break;
    case kRoleListItem:
      style = !lists_.empty() && lists_.back() ? kReadNumber : kReadBullet;
      break;
    case kRoleCell:
      style = kReadCell;
      break;
    case kRoleTitle:
      style = kHtmlTitle;
      break;
    case kRolePreformatted:
      style = kHtmlPreformatted;
      ++preformatted_;
      break;
    case kRoleBulletList:
    case kRoleNumberList:
      lists_.push_back(element.role == kRoleNumberList);
      break;
    default:
      break;
  }
  if (blocks_.size() < kMaxNesting) blocks_.emplace_back(token.name, style);
}

void CHtmlReader::StartTag(const SHtmlToken& token) {
  const SHtmlElement element = Element(token.name);
  // Preformatted text is code, commands or a layout drawn in characters
  // far more often than prose: a translation would break what its spacing
  // and its words mean, so it is kept as it stands, like code.
  const bool untranslated =
      element.role == kRoleProtected || element.role == kRolePreformatted || IsMarkedUntranslated(token.raw);
  const bool block = element.role != kRoleInline && element.role != kRoleBold && element.role != kRoleItalic &&
                     element.role != kRoleUnderline && element.role != kRoleObject &&
                     element.role != kRoleLineBreak && element.role != kRoleProtected;
  if (untranslated && !element.isVoid && token.raw[token.raw.size() - 2] != '/') {
    if (block) {
      AbandonWaiting();
      EndParagraph();
    }
    captureName_ = token.name;
    captureDepth_ = 0;
    captureBlock_ = block;
    Capture(token);
    return;
  }
  if (block) {
    BlockTag(token, element, true);
    return;
  }
  if (element.role != kRoleLineBreak &&
      (element.role == kRoleObject || element.isVoid || untranslated)) {
    Captured(token.raw, false);
    return;
  }
  if (element.role == kRoleLineBreak) {
    if (!waiting_.empty()) {
      Wait(false, std::string(), token.raw);
    } else if (!paragraph_) {
      AddMarkup(token.raw);
    } else {
      FlushForeign();
      FlushBreak();
      pendingBreak_ = true;
      breakMarkup_ = rawBlanks_ + token.raw;
      rawBlanks_.clear();
      pendingBlank_ = false;
      lineStart_ = true;
    }
    return;
  }
  // An inline element waits until it is known whether it holds text.
  if (token.raw[token.raw.size() - 2] == '/') {
    Captured(token.raw, false);
    return;
  }
  if (waiting_.size() >= kMaxNesting || context_.size() >= kMaxNesting) {
    result_ = kPastLimit;
    return;
  }
  // Text right after it: it holds text.
  if (waiting_.empty() && tokens_.NextIsVisibleText()) {
    OpenParagraph();
    FlushForeign();
    PushContext(token.name, token.raw);
    return;
  }
  Wait(true, token.name, token.raw);
}

void CHtmlReader::EndTag(const SHtmlToken& token) {
  const SHtmlElement element = Element(token.name);
  const bool inlineRole = element.role == kRoleInline || element.role == kRoleBold ||
                          element.role == kRoleItalic || element.role == kRoleUnderline;
  if (!inlineRole && element.role != kRoleObject && element.role != kRoleLineBreak &&
      element.role != kRoleProtected) {
    BlockTag(token, element, false);
    return;
  }
  if (!waiting_.empty()) {
    CloseWaiting(token.name, token.raw);
    return;
  }
  for (size_t i = context_.size(); i-- > 0;) {
    if (context_[i].name != token.name) continue;
    FlushForeign();
    PopContext(i);
    return;
  }
  // An end tag of an element opened before the paragraph, or none.
  Captured(token.raw, false);
}

void CHtmlReader::Token(SHtmlToken& token) {
  if (!captureName_.empty()) {
    Capture(token);
    return;
  }
  switch (token.kind) {
    case EHtmlToken::kText:
      TextToken(token);
      return;
    case EHtmlToken::kStartTag:
      StartTag(token);
      return;
    case EHtmlToken::kEndTag:
      EndTag(token);
      return;
    case EHtmlToken::kOther:
      Captured(token.raw, false);
      return;
  }
}

int CHtmlReader::Run(const std::string& name) {
  events_.DocumentName(name);
  events_.DeclareProperty('u', utf8_ ? 1 : 0);
  if (!utf8_ && page_.number != kWindows1252) events_.DeclareProperty(kPropertyCodePage, page_.number);
  DeclareReadStyles(events_);
  events_.DeclareStyle(kHtmlTitle, kReadNormal, kStyleTitle);
  events_.DeclareStyle(kHtmlPreformatted, kReadNormal, kStylePreformatted);
  SHtmlToken token;
  while (result_ == kOk && tokens_.Next(token)) Token(token);
  if (result_ != kOk) return result_;
  if (tokens_.Result() != kOk) return tokens_.Result();
  // What is still open or waiting at the end is kept as it stands.
  if (!captureName_.empty()) {
    std::string raw = std::move(capture_);
    captureName_.clear();
    Captured(std::move(raw), captureBlock_);
  }
  AbandonWaiting();
  EndParagraph();
  FlushMarkup();
  return events_.End();
}

}  // namespace

namespace html_read {

constexpr size_t kCharsetScan = 16 * 1024;

// The charset label of "text/html; charset=windows-1251", or empty.
std::string CharsetOfContentType(const std::string& content) {
  std::string lower;
  for (const char c : content) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t at = lower.find("charset");
  if (at == std::string::npos) return std::string();
  size_t i = lower.find_first_not_of(" \t\r\n", at + 7);
  if (i == std::string::npos || lower[i] != '=') return std::string();
  i = lower.find_first_not_of(" \t\r\n", i + 1);
  if (i == std::string::npos) return std::string();
  if (lower[i] == '"' || lower[i] == '\'') {
    const size_t close = lower.find(lower[i], i + 1);
    return close == std::string::npos ? std::string() : content.substr(i + 1, close - i - 1);
  }
  const size_t end = lower.find_first_of(" \t\r\n;", i);
  return content.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

// The charset label a meta element of the page's head declares (charset,
// or http-equiv content-type), or empty; the input starts over.
std::string DeclaredCharset(CByteInput& input) {
  std::string head;
  for (int c = input.Get(); c >= 0 && head.size() < kCharsetScan; c = input.Get()) head += static_cast<char>(c);
  (void)input.Rewind();
  for (size_t at = head.find('<'); at != std::string::npos; at = head.find('<', at)) {
    if (head.compare(at, 4, "<!--") == 0) {
      at = head.find("-->", at + 4);
      if (at == std::string::npos) break;
      continue;
    }
    const size_t end = head.find('>', at);
    if (end == std::string::npos) break;
    const std::string tag = head.substr(at, end + 1 - at);
    at = end + 1;
    const std::string name = HtmlTagName(tag);
    if (name == "body") break;
    if (name != "meta") continue;
    SAttributeValue value;
    if (FindHtmlAttribute(tag, "charset", value)) return value.text;
    if (!FindHtmlAttribute(tag, "http-equiv", value)) continue;
    std::string equiv;
    for (const char c : value.text) equiv += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (equiv == "content-type" && FindHtmlAttribute(tag, "content", value)) {
      const std::string label = CharsetOfContentType(value.text);
      if (!label.empty()) return label;
    }
  }
  return std::string();
}

// Whether no byte of the input is beyond ASCII; the input starts over.
bool IsAscii(CByteInput& input) {
  bool ascii = true;
  for (;;) {
    const uint8_t* bytes = nullptr;
    const size_t available = input.Buffered(bytes);
    if (available == 0) break;
    for (size_t i = 0; i < available && ascii; ++i) ascii = bytes[i] < 0x80;
    if (!ascii) break;
    input.Take(available);
  }
  (void)input.Rewind();
  return ascii;
}

}  // namespace html_read

int ReadHtml(CByteInput& input, const std::string& name, IDocumentEvents& events, bool marked) {
  // A byte-order mark says more than any meta element; a label not known
  // here leaves the page to its bytes.
  bool declaredUtf8 = false;
  const SCodePage* declared = nullptr;
  if (!marked) {
    const std::string label = html_read::DeclaredCharset(input);
    if (!label.empty()) declared = CodePageLabelled(label, declaredUtf8);
    // A page in an encoding not known here is read only when all its
    // bytes are ASCII, and then holds every other character as a
    // reference: bytes of another encoding would be read as letters they
    // are not, and a translation's letters written as bytes it does not
    // read.
    if (!label.empty() && declared == nullptr && !declaredUtf8) {
      if (!html_read::IsAscii(input)) return input.HasFailed() ? kInputUnreadable : kUnknownEncoding;
      declared = CodePageNumbered(kAsciiOnly);
    }
  }
  if (input.HasFailed()) return kInputUnreadable;
  const bool utf8 = declared == nullptr && IsUtf8(input);
  if (input.HasFailed()) return kInputUnreadable;
  return CHtmlReader(input, events, utf8, declared != nullptr ? *declared : Windows1252Page()).Run(name);
}

}  // namespace mdfconv
