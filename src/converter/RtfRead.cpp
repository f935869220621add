// Reading RTF. The text of the body is paragraphs of runs in their
// character formats; every byte around it is carried. Between paragraphs
// (from a \par to the next text) the file goes as it is - groups, tables,
// the font table and style sheet, paragraph formats - and is read besides
// for the fonts, the styles and the formats in force. A paragraph starts at
// its first character, in the formats the markup before left (told with
// ParagraphFormat), and ends at \par, \cell, \row or \sect, or with the
// document. Inside it: bold, italic, underline, font and
// size are the runs' formats; the other character formats travel with the
// runs as control words; a group's braces, a group the converter does not
// read (a field's instruction, a picture, a note, a bookmark), \line's
// markup, and any other control word are kept where they stood - braces
// and words as inline objects among the runs, so every group the file
// opens is closed where it was. A letter Windows-1252 lacks (\u) goes into
// its word as a code (ZipXml.h); any other character it lacks is an object
// too, and a space of another kind (\u160, \u8239, the byte A0) parts the
// words around it as \~ does. A \'hh byte, or a byte of the file, is a
// character of the code page of the font in force (its \fcharsetN, else the
// document's \ansicpgN); \ucN travels with the runs' formats, so that the
// writer gives each \u it writes as many fallback characters, and \binN
// data is kept byte for byte. The text in a kept group's notes, headers and footers,
// comments and text boxes is the document's: inside a paragraph the group
// is an object whose texts are translated on their own; between
// paragraphs each of its texts is a paragraph among the group's markup.
// A group whose first words set a character style of code (by its name in
// the style sheet) or a font of fixed pitch (\fmodern, \fprq1 or a known
// face) is code: an object kept whole, braces and all, as it stands.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "converter/Formats.h"
#include "converter/OfficeWalk.h"
#include "converter/RtfMarkup.h"
#include "converter/TextEncoding.h"
#include "converter/ZipXml.h"

namespace mdfconv {

namespace {

constexpr size_t kMaxName = 256;
constexpr int32_t kMaxUnicodeSkip = 16;

enum EDestination : uint8_t { kBody, kFontTable, kStyleSheet };

// The words a group of code may begin with before the one that makes it
// code: formats, styles and words the reader does not know.
bool KeepsGroupFresh(ERtfWord kind) {
  switch (kind) {
    case ERtfWord::kOther:
    case ERtfWord::kBold:
    case ERtfWord::kItalic:
    case ERtfWord::kUnderline:
    case ERtfWord::kUnderlineNone:
    case ERtfWord::kFont:
    case ERtfWord::kFontSize:
    case ERtfWord::kPlain:
    case ERtfWord::kCharacterFormat:
    case ERtfWord::kOtherStyleKind:
      return true;
    default:
      return false;
  }
}

struct SGroupState {
  SCharFormat format;
  CRtfCarriedFormats carried;
  EDestination destination = kBody;
  int32_t unicodeSkip = 1;
};

class CRtfReader {
 public:
  CRtfReader(CByteInput& input, IDocumentEvents& events) : input_(input), events_(events) {}
  int Run(const std::string& name);

 private:
  int OpenGroup();
  int CloseGroup();
  int Word(const SRtfWord& word);
  int BodyWord(const SRtfWord& word, ERtfWord kind, uint8_t special);
  void TableWord(const SRtfWord& word, ERtfWord kind);
  bool FormatWord(const SRtfWord& word, ERtfWord kind);
  int Symbol(const SRtfWord& word);
  // A word that stands in the fallback of a \u character: one character
  // of it, taken with the rest of the fallback.
  int FallbackWord(const SRtfWord& word);
  // A character: a byte of the code page of the font in force (`inPage`,
  // as the file's bytes and \'hh are) or of Windows-1252.
  void Character(uint8_t byte, const std::string& raw, bool inPage = false);
  // The paragraph and the run's format ready for a character of the body.
  void PrepareRun();
  // A character as its code (ZipXml.h), whole in one run.
  void CodedCharacter(uint32_t code);
  void EntryCharacter(uint8_t byte);
  // A group the converter does not read, from its "{" on, kept whole.
  int CaptureGroup(std::string& raw);
  // A captured group, kept with the texts of its notes, headers and text
  // boxes to translate: inside a paragraph as an object with texts, between
  // paragraphs each text a paragraph of its own.
  void KeptGroup(const std::string& raw);
  int TakeBinary(const SRtfWord& word, std::string& raw);

  // What stands where: markup between paragraphs, objects inside one.
  void Kept(const std::string& raw);
  int NoBreakSpace(const std::string& raw);
  void AddObject(const std::string& raw);
  // Opens a paragraph in the formats in force, or in those given.
  void OpenParagraph(const SCharFormat* format = nullptr);
  void EndParagraph();
  void CloseParagraphGroup();
  SCharFormat CurrentFormat() const;
  void FlushRun();
  void FlushForeign();
  void BlankAfterObject();
  void FlushBreak();
  void FlushMarkup();
  SGroupState& State() { return stack_.back(); }
  // The kinds of the last words looked up: a file uses few, again and again.
  ERtfWord Kind(const std::string& name, uint8_t& special);
  std::string cachedNames_[4];
  ERtfWord cachedKinds_[4] = {};
  uint8_t cachedSpecials_[4] = {};
  size_t nextCached_ = 0;

  // What a paragraph tells, kept while a group inside it is open.
  struct SRunItem {
    enum EKind { kText, kObject, kBreak } kind;
    SCharFormat format;
    std::string bytes;
    // An object's texts, for its NUL bytes in order.
    std::vector<std::string> texts = {};
    // An object that stands between words (a character Windows-1252 lacks,
    // a whole group): whether a blank stood before and after it, which the
    // writer puts back where the translation has none.
    bool blankBefore = false;
    bool blankAfter = false;
  };
  struct SGroupItems {
    bool pure = true;
    std::vector<SRunItem> items;
  };
  void Out(SRunItem item);
  // A run told to the events in its format, the paragraph's objects so far
  // its anchor.
  void TellText(SCharFormat& format, const std::string& bytes);
  // The formats the runs stand in changed (a word, a group, an object).
  void FormatChanged() { currentKnown_ = false; }
  // After a body character: the plain text that follows, in one piece.
  void TakePlainRun();

  CByteInput& input_;
  bool currentKnown_ = false;
  IDocumentEvents& events_;
  std::vector<SGroupState> stack_;
  std::string markup_;
  bool paragraph_ = false;
  // The paragraph is a kept group's text between paragraphs.
  bool groupText_ = false;
  size_t paragraphDepth_ = 0;
  int32_t paragraphStyle_ = 0;
  int32_t objects_ = 0;
  std::string run_;
  SCharFormat runFormat_;
  SCharFormat sent_;
  std::vector<SGroupItems> pending_;
  // The room of the last closed group's list, for the next one.
  std::vector<SRunItem> spareItems_;
  // The texts of the paragraph's objects, told after it.
  std::vector<std::pair<int32_t, std::string>> objectTexts_;
  std::vector<SRtfPiece> pieces_;
  bool pendingBreak_ = false;
  std::string breakMarkup_;
  // A \u character Windows-1252 lacks, with its fallback as it comes.
  std::string foreign_;
  int32_t fallbackLeft_ = 0;
  // A paragraph's \ucN word as it stood, while nothing else has come
  // after it: a \u character Windows-1252 lacks right after it keeps it,
  // so that the skip it was read with goes out before it.
  std::string skipWord_;
  // Whether the last character of the paragraph was a blank, the one
  // before the character being gathered was, and the last thing told was
  // an object that stands between words (whose blank after it the next
  // character tells).
  bool lastBlank_ = false;
  bool foreignBlankBefore_ = false;
  bool afterObject_ = false;
  // Code: the fonts of fixed pitch and the character styles of code, and
  // the group that opened last while only control words followed its
  // "{" (its bytes so far, and whether it opened inside a paragraph).
  std::vector<int32_t> codeFonts_;
  std::vector<int32_t> codeStyles_;
  bool entryMonospace_ = false;
  int32_t entryCharacterStyle_ = -1;
  int32_t entryFont_ = -1;
  bool freshGroup_ = false;
  bool freshInParagraph_ = false;
  std::string freshRaw_;
  // The format words read in a paragraph since its last text, which code
  // set without a group begins with.
  std::string wordsSinceText_;
  bool IsCodeWord(const SRtfWord& word, ERtfWord kind) const;
  int CodeGroup(const SRtfWord& word);
  int CodeRun(const SRtfWord& word, ERtfWord kind);
  bool TextFollows();
  int WordsOnlyGroup();
  void KeepFreshGroup(std::string raw);
  void NoteCodeStyle(const std::string& raw);
  // The style sheet's or font table's entry being read.
  std::string entryName_;
  int32_t entryNumber_ = 0;
  int32_t entryCharset_ = -1;
  CRtfCodePages pages_;
  int32_t entryBasedOn_ = -1;
  bool entryIsOtherStyle_ = false;
};

// ---- Paragraphs and runs ------------------------------------------------------

ERtfWord CRtfReader::Kind(const std::string& name, uint8_t& special) {
  for (size_t i = 0; i < 4; ++i) {
    if (!cachedNames_[i].empty() && cachedNames_[i] == name) {
      special = cachedSpecials_[i];
      return cachedKinds_[i];
    }
  }
  const ERtfWord kind = RtfWordKind(name, special);
  cachedNames_[nextCached_] = name;
  cachedKinds_[nextCached_] = kind;
  cachedSpecials_[nextCached_] = special;
  nextCached_ = (nextCached_ + 1) % 4;
  return kind;
}

void CRtfReader::FlushMarkup() {
  if (!markup_.empty()) events_.Markup(markup_.data(), markup_.size());
  markup_.clear();
}

void CRtfReader::Kept(const std::string& raw) {
  if (paragraph_) {
    FlushForeign();
    AddObject(raw);
    return;
  }
  if (!markup_.empty() && markup_.size() + raw.size() > kMaxCarriedPiece) FlushMarkup();
  markup_ += raw;
}

SCharFormat CRtfReader::CurrentFormat() const {
  SCharFormat format = stack_.back().format;
  format.markup = JoinRtfFormats(stack_.back().carried);
  return format;
}

void CRtfReader::OpenParagraph(const SCharFormat* format) {
  if (paragraph_) return;
  FlushMarkup();
  events_.BeginParagraph(paragraphStyle_);
  paragraph_ = true;
  paragraphDepth_ = stack_.size();
  objects_ = 0;
  lastBlank_ = false;
  afterObject_ = false;
  sent_ = format != nullptr ? *format : CurrentFormat();
  sent_.anchor = 0;
  runFormat_ = sent_;
  currentKnown_ = true;
  events_.ParagraphFormat(sent_);
}

void CRtfReader::EndParagraph() {
  if (!paragraph_) return;
  FlushForeign();
  FlushRun();
  FlushBreak();
  // Groups still open go on past the paragraph: their braces stay.
  std::vector<SGroupItems> open = std::move(pending_);
  pending_.clear();
  for (SGroupItems& group : open) {
    Out({SRunItem::kObject, SCharFormat(), "{"});
    for (SRunItem& item : group.items) Out(std::move(item));
  }
  SCharFormat format = CurrentFormat();
  format.anchor = objects_;
  // A kept group's text ends in its own formats, which its group's end
  // (markup) takes back.
  if (!(format == sent_) && !groupText_) events_.Format(format);
  for (const auto& [index, text] : objectTexts_) events_.ObjectText(index, text);
  objectTexts_.clear();
  paragraph_ = false;
}

// A run, an object or a break of the paragraph: told at once, or kept in
// the innermost group that is still open inside the paragraph.
void CRtfReader::Out(SRunItem item) {
  afterObject_ = false;
  if (!pending_.empty()) {
    if (item.kind == SRunItem::kObject) pending_.back().pure = false;
    pending_.back().items.push_back(std::move(item));
    return;
  }
  switch (item.kind) {
    case SRunItem::kText:
      TellText(item.format, item.bytes);
      return;
    case SRunItem::kObject:
      // Past the anchors' range, further objects join the last one.
      if (objects_ < 9999) ++objects_;
      events_.Object(objects_, item.bytes.data(), item.bytes.size());
      for (std::string& text : item.texts) objectTexts_.emplace_back(objects_, std::move(text));
      if (item.blankBefore) events_.ObjectBlank(objects_, false);
      if (item.blankAfter) events_.ObjectBlank(objects_, true);
      return;
    case SRunItem::kBreak:
      // The objects before the break stay before it: the break is told
      // behind them.
      if (sent_.anchor != objects_) {
        sent_.anchor = objects_;
        events_.Format(sent_);
      }
      events_.LineBreak(item.bytes);
      return;
  }
}

void CRtfReader::TellText(SCharFormat& format, const std::string& bytes) {
  // The anchor is the paragraph's object count only while the run is told.
  const int32_t own = format.anchor;
  format.anchor = objects_;
  if (!(format == sent_)) {
    events_.Format(format);
    sent_ = format;
  }
  format.anchor = own;
  events_.Text(bytes.data(), bytes.size());
}

void CRtfReader::FlushRun() {
  if (run_.empty()) return;
  if (pending_.empty()) {
    // Told at once: the run keeps its room for the next one.
    TellText(runFormat_, run_);
  } else {
    // Copied, so that the run keeps its room.
    Out({SRunItem::kText, runFormat_, run_});
  }
  run_.clear();
}

void CRtfReader::FlushBreak() {
  if (!pendingBreak_) return;
  FlushRun();
  Out({SRunItem::kBreak, SCharFormat(), std::move(breakMarkup_)});
  pendingBreak_ = false;
  breakMarkup_.clear();
}

void CRtfReader::FlushForeign() {
  if (foreign_.empty()) return;
  std::string raw = std::move(foreign_);
  foreign_.clear();
  fallbackLeft_ = 0;
  FlushBreak();
  FlushRun();
  SRunItem object{SRunItem::kObject, SCharFormat(), std::move(raw)};
  object.blankBefore = foreignBlankBefore_;
  Out(std::move(object));
  afterObject_ = true;
  lastBlank_ = false;
}

// A blank right after an object that stands between words.
void CRtfReader::BlankAfterObject() {
  afterObject_ = false;
  if (pending_.empty()) {
    events_.ObjectBlank(objects_, true);
  } else if (!pending_.back().items.empty() && pending_.back().items.back().kind == SRunItem::kObject) {
    pending_.back().items.back().blankAfter = true;
  }
}

void CRtfReader::AddObject(const std::string& raw) {
  FlushBreak();
  FlushRun();
  // A whole group (a bookmark, a field, a picture) stands between the
  // words as a character does: the blanks around it are put back.
  const bool group = raw.size() > 1 && raw.front() == '{' && raw.back() == '}';
  SRunItem object{SRunItem::kObject, SCharFormat(), raw};
  // So does a control word kept in place (\uc0 before a \u character):
  // the blank before it is the text's, which the words may not keep.
  object.blankBefore = (group || (!raw.empty() && raw.front() == '\\')) && lastBlank_;
  Out(std::move(object));
  afterObject_ = group;
  lastBlank_ = false;
}

// A group inside a paragraph whose end comes in it: one of formats and
// text only needs no braces (the formats are explicit); any other keeps
// them, as objects around what it held.
void CRtfReader::CloseParagraphGroup() {
  FlushForeign();
  FlushRun();
  FlushBreak();
  SGroupItems group = std::move(pending_.back());
  pending_.pop_back();
  if (!group.pure) Out({SRunItem::kObject, SCharFormat(), "{"});
  for (SRunItem& item : group.items) Out(std::move(item));
  if (!group.pure) Out({SRunItem::kObject, SCharFormat(), "}"});
  // The list's room serves the next group.
  group.items.clear();
  spareItems_ = std::move(group.items);
}

void CRtfReader::Character(uint8_t byte, const std::string& raw, bool inPage) {
  if (fallbackLeft_ > 0) {
    --fallbackLeft_;
    // A table's markup is carried whole: its \u characters keep their
    // fallbacks for the readers that need them.
    if (State().destination != kBody) Kept(raw);
    if (!foreign_.empty()) foreign_ += raw;
    if (fallbackLeft_ == 0) FlushForeign();
    return;
  }
  if (State().destination != kBody) {
    EntryCharacter(byte);
    Kept(raw);
    return;
  }
  PrepareRun();
  if (afterObject_ && byte == ' ') BlankAfterObject();
  afterObject_ = false;
  if (inPage && byte >= 0x80) {
    const SCodePage& page = pages_.Of(State().format.font);
    if (page.number != kWindows1252) {
      // A character of another page: Windows-1252's byte for it, a letter
      // it lacks as a code in its word, anything else kept as it stood.
      const uint32_t code = PageToUnicode(page, byte);
      const int mapped = UnicodeToCp1252(code);
      if (mapped < 0 && !IsWordCharacter(code)) {
        foreign_ = raw;
        foreignBlankBefore_ = lastBlank_;
        FlushForeign();
        return;
      }
      if (mapped < 0 || IsCodeByte(static_cast<char>(mapped))) {
        CodedCharacter(code);
        return;
      }
      byte = static_cast<uint8_t>(mapped);
    }
  }
  // A byte codes are made of is coded itself, so that no code is read
  // where the file had none.
  if (IsCodeByte(static_cast<char>(byte))) {
    CodedCharacter(Cp1252ToUnicode(byte));
    return;
  }
  lastBlank_ = byte == ' ';
  run_ += static_cast<char>(byte);
  wordsSinceText_.clear();
  if (run_.size() >= 4096) FlushRun();
}

void CRtfReader::PrepareRun() {
  OpenParagraph();
  FlushBreak();
  if (!currentKnown_) {
    SCharFormat format = CurrentFormat();
    format.anchor = 0;
    if (!(format == runFormat_)) {
      FlushRun();
      runFormat_ = std::move(format);
    }
    currentKnown_ = true;
  }
}

void CRtfReader::CodedCharacter(uint32_t code) {
  std::string bytes;
  AppendCharacterCode(code, bytes);
  if (run_.size() + bytes.size() >= 4096) FlushRun();
  run_ += bytes;
  wordsSinceText_.clear();
  lastBlank_ = false;
  afterObject_ = false;
}

void CRtfReader::TakePlainRun() {
  if (!paragraph_ || !currentKnown_ || fallbackLeft_ > 0 || pendingBreak_) return;
  const uint8_t* bytes = nullptr;
  const size_t available = input_.Buffered(bytes);
  // Bytes of another page than Windows-1252 are read one by one.
  const uint8_t highest = pages_.Of(State().format.font).number == kWindows1252 ? 0xFF : 0x7F;
  size_t plain = 0;
  while (plain < available) {
    const uint8_t byte = bytes[plain];
    if (byte == '{' || byte == '}' || byte == '\\' || byte == '\r' || byte == '\n' || byte == 0xA0 ||
        byte > highest || IsCodeByte(static_cast<char>(byte))) {
      break;
    }
    ++plain;
  }
  if (plain > 0 && afterObject_ && bytes[0] == ' ') BlankAfterObject();
  if (plain > 0) afterObject_ = false;
  run_.append(reinterpret_cast<const char*>(bytes), plain);
  if (plain > 0) wordsSinceText_.clear();
  if (plain > 0) lastBlank_ = bytes[plain - 1] == ' ';
  input_.Take(plain);
  if (run_.size() >= 4096) FlushRun();
}

// A character of the font table or the style sheet: the entry's name, and
// at ';' its end.
void CRtfReader::EntryCharacter(uint8_t byte) {
  if (byte != ';') {
    if (entryName_.size() < kMaxName) entryName_ += static_cast<char>(byte);
    return;
  }
  if (State().destination == kFontTable) {
    events_.DeclareFont(entryNumber_, entryName_);
    if (entryCharset_ >= 0 && entryCharset_ < 256) {
      pages_.SetFontCharset(entryNumber_, entryCharset_);
      if (entryNumber_ >= 0 && entryNumber_ < (1 << 23)) {
        events_.DeclareProperty(kPropertyFontCharset, entryNumber_ * 256 + entryCharset_);
      }
    }
    if ((entryMonospace_ || IsMonospaceFontName(entryName_)) && codeFonts_.size() < 1000) {
      codeFonts_.push_back(entryNumber_);
    }
  } else if (!entryIsOtherStyle_) {
    events_.DeclareStyle(entryNumber_, entryBasedOn_ < 0 ? entryNumber_ : entryBasedOn_, entryName_);
  } else if (entryCharacterStyle_ >= 0 && codeStyles_.size() < 1000 &&
             (IsCodeCharacterStyle(entryName_) ||
              std::find(codeFonts_.begin(), codeFonts_.end(), entryFont_) != codeFonts_.end())) {
    codeStyles_.push_back(entryCharacterStyle_);
  }
  entryName_.clear();
  entryNumber_ = 0;
  entryCharset_ = -1;
  entryBasedOn_ = -1;
  entryIsOtherStyle_ = false;
  entryMonospace_ = false;
  entryCharacterStyle_ = -1;
  entryFont_ = -1;
}

// ---- Groups ---------------------------------------------------------------------

int CRtfReader::TakeBinary(const SRtfWord& word, std::string& raw) {
  if (!word.hasParameter || word.parameter < 0) return kPastLimit;
  for (int32_t i = 0; i < word.parameter; ++i) {
    const int c = input_.Get();
    if (c < 0) return kMalformed;
    raw += static_cast<char>(c);
  }
  return kOk;
}

int CRtfReader::CaptureGroup(std::string& raw) {
  size_t depth = 1;
  for (int c = input_.Get(); c >= 0; c = input_.Get()) {
    if (c == '\\') {
      SRtfWord word;
      if (const int read = ReadRtfWord(input_, word); read != kOk) return read;
      raw += word.raw;
      if (word.name == "bin") {
        if (const int taken = TakeBinary(word, raw); taken != kOk) return taken;
      }
      continue;
    }
    raw += static_cast<char>(c);
    if (c == '{' && ++depth > kMaxNesting) return kPastLimit;
    if (c == '}' && --depth == 0) return kOk;
  }
  return kMalformed;
}

void CRtfReader::KeptGroup(const std::string& raw) {
  if (State().destination == kStyleSheet) NoteCodeStyle(raw);
  if (State().destination != kBody || !MayHoldRtfText(raw) ||
      !SplitRtfTexts(raw, pieces_, pages_, State().format.font, State().unicodeSkip)) {
    Kept(raw);
    return;
  }
  if (paragraph_) {
    SRunItem object{SRunItem::kObject, SCharFormat(), std::string()};
    for (SRtfPiece& piece : pieces_) {
      if (piece.text) {
        object.bytes += '\0';
        object.texts.push_back(std::move(piece.bytes));
      } else {
        object.bytes += piece.bytes;
      }
    }
    FlushBreak();
    FlushRun();
    object.blankBefore = lastBlank_;
    Out(std::move(object));
    afterObject_ = true;
    lastBlank_ = false;
    return;
  }
  for (SRtfPiece& piece : pieces_) {
    if (!piece.text) {
      Kept(piece.bytes);
      continue;
    }
    // In the font and the unicode skip the text stands in inside the
    // group, for the writer to write it in.
    SCharFormat format = CurrentFormat();
    format.font = piece.font;
    CRtfCarriedFormats carried = State().carried;
    if (piece.skip == 1) {
      carried.erase("uc");
    } else {
      carried["uc"] = "\\uc" + std::to_string(piece.skip);
    }
    format.markup = JoinRtfFormats(carried);
    OpenParagraph(&format);
    run_ = std::move(piece.bytes);
    groupText_ = true;
    EndParagraph();
    groupText_ = false;
  }
}

int CRtfReader::OpenGroup() {
  freshGroup_ = false;
  wordsSinceText_.clear();
  if (stack_.size() >= kMaxNesting) return kPastLimit;
  // A group's brace ends a fallback that has not run out.
  FlushForeign();
  fallbackLeft_ = 0;
  SRtfWord word;
  bool hasWord = false;
  if (input_.Peek() == '\\') {
    (void)input_.Get();
    if (const int read = ReadRtfWord(input_, word); read != kOk) return read;
    hasWord = true;
    uint8_t special = 0;
    if (word.symbol == '*' || Kind(word.name, special) == ERtfWord::kDestination) {
      std::string raw = "{" + word.raw;
      if (const int captured = CaptureGroup(raw); captured != kOk) return captured;
      FlushForeign();
      KeptGroup(raw);
      return kOk;
    }
  }
  FlushForeign();
  if (paragraph_) {
    FlushRun();
    FlushBreak();
    pending_.emplace_back();
    pending_.back().items = std::move(spareItems_);
    spareItems_.clear();
    // The group's brace stands between the blank and what the group holds.
    lastBlank_ = false;
  } else {
    Kept("{");
  }
  if (stack_.empty()) {
    stack_.emplace_back();
  } else {
    stack_.push_back(stack_.back());
    freshGroup_ = true;
    freshInParagraph_ = paragraph_;
    freshRaw_ = "{";
  }
  FormatChanged();
  return hasWord ? Word(word) : kOk;
}

int CRtfReader::CloseGroup() {
  FlushForeign();
  fallbackLeft_ = 0;
  wordsSinceText_.clear();
  // The document's group ends the last paragraph.
  if (stack_.size() == 1) EndParagraph();
  if (paragraph_ && !pending_.empty()) {
    CloseParagraphGroup();
  } else if (paragraph_ && stack_.size() <= paragraphDepth_) {
    // Below the group the paragraph began in: the formats come back to
    // those of the markup before it, which the "}" tells the writer.
    SCharFormat restored = stack_[stack_.size() - 2].format;
    restored.markup = JoinRtfFormats(stack_[stack_.size() - 2].carried);
    Kept(RtfGroupEnd(restored));
    paragraphDepth_ = stack_.size() - 1;
  } else {
    Kept("}");
  }
  stack_.pop_back();
  FormatChanged();
  return kOk;
}

// ---- Code ---------------------------------------------------------------------

// A character style of the style sheet kept whole (written "{\*\cs18 ...
// Source Text;}"): its number, font and name, a style of code noted.
void CRtfReader::NoteCodeStyle(const std::string& raw) {
  int32_t number = -1;
  int32_t font = -1;
  std::string name;
  for (size_t at = 0; at < raw.size() && raw[at] != ';';) {
    const char c = raw[at];
    if (c != '\\') {
      if (c != '{' && c != '}' && c != '\r' && c != '\n' && name.size() < kMaxName) name += c;
      ++at;
      continue;
    }
    std::string_view word;
    int32_t parameter = 0;
    bool hasParameter = false;
    at = ScanRtfWord(raw, at, word, parameter, hasParameter);
    if (!hasParameter) continue;
    if (word == "cs") number = parameter;
    if (word == "f") font = parameter;
  }
  if (number < 0 || codeStyles_.size() >= 1000) return;
  if (IsCodeCharacterStyle(name) || (font >= 0 && std::find(codeFonts_.begin(), codeFonts_.end(), font) != codeFonts_.end())) {
    codeStyles_.push_back(number);
  }
}

// Whether a word of the body sets code: a character style of code, or a
// font of fixed pitch.
bool CRtfReader::IsCodeWord(const SRtfWord& word, ERtfWord kind) const {
  if (!word.hasParameter) return false;
  if (kind == ERtfWord::kOtherStyleKind && word.name == "cs") {
    return std::find(codeStyles_.begin(), codeStyles_.end(), word.parameter) != codeStyles_.end();
  }
  return kind == ERtfWord::kFont && std::find(codeFonts_.begin(), codeFonts_.end(), word.parameter) != codeFonts_.end();
}

// The group that opened last sets code before any text: from its "{" to
// its "}" it is one object, kept as it stands, in the paragraph it opened
// in or the one it begins.
int CRtfReader::CodeGroup(const SRtfWord& word) {
  std::string raw = freshRaw_ + word.raw;
  freshGroup_ = false;
  if (const int captured = CaptureGroup(raw); captured != kOk) return captured;
  KeepFreshGroup(std::move(raw));
  return kOk;
}

// A font of fixed pitch or a character style of code set among the words
// with no group of its own ("\f6 apt-get\f0  now", "\cs18\f6 apt-get\cs0\f0"):
// the code runs from its word up to the word after which neither the style
// nor the font in force is code, \plain (each taken into it, as the format
// it ends with holds after it), a group's end or a word that ends the
// paragraph, and is one object kept as it stands. Formats and groups inside
// it are its own.
int CRtfReader::CodeRun(const SRtfWord& word, ERtfWord kind) {
  FlushForeign();
  PrepareRun();
  FlushRun();
  (void)FormatWord(word, kind);
  // The run is code while its style or its font is.
  bool styleCode = kind == ERtfWord::kOtherStyleKind;
  bool fontCode = kind == ERtfWord::kFont ||
                  std::find(codeFonts_.begin(), codeFonts_.end(), State().format.font) != codeFonts_.end();
  std::string raw = std::move(wordsSinceText_);
  wordsSinceText_.clear();
  raw += word.raw;
  SRtfWord stop;
  bool stopped = false;
  for (int c = input_.Peek(); c >= 0 && c != '}'; c = input_.Peek()) {
    (void)input_.Get();
    if (c == '{') {
      raw += '{';
      if (const int captured = CaptureGroup(raw); captured != kOk) return captured;
      continue;
    }
    if (c != '\\') {
      raw += static_cast<char>(c);
      continue;
    }
    SRtfWord inner;
    if (const int read = ReadRtfWord(input_, inner); read != kOk) return read;
    uint8_t special = 0;
    const ERtfWord kind = inner.name.empty() ? ERtfWord::kOther : Kind(inner.name, special);
    if (kind == ERtfWord::kBin) {
      raw += inner.raw;
      if (const int taken = TakeBinary(inner, raw); taken != kOk) return taken;
      continue;
    }
    const bool character = kind == ERtfWord::kUnicode || kind == ERtfWord::kUnicodeSkip;
    if (!inner.name.empty() && !character && !KeepsGroupFresh(kind)) {
      stop = std::move(inner);
      stopped = true;
      break;
    }
    raw += inner.raw;
    if (!inner.name.empty() && !character) (void)FormatWord(inner, kind);
    if (kind == ERtfWord::kPlain) break;
    if (kind == ERtfWord::kFont) fontCode = IsCodeWord(inner, kind);
    if (kind == ERtfWord::kOtherStyleKind && inner.name == "cs") styleCode = IsCodeWord(inner, kind);
    if (!styleCode && !fontCode) break;
  }
  SRunItem object{SRunItem::kObject, SCharFormat(), std::move(raw)};
  object.blankBefore = lastBlank_;
  Out(std::move(object));
  afterObject_ = true;
  lastBlank_ = false;
  FormatChanged();
  return stopped ? Word(stop) : kOk;
}

// Whether text comes next, after nothing but words a code run holds
// (formats, styles, words the reader does not know): looked for in the
// bytes already read ahead.
bool CRtfReader::TextFollows() {
  const uint8_t* bytes = nullptr;
  const size_t size = input_.Buffered(bytes);
  size_t i = 0;
  while (i < size) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c == '{' || c == '}') return false;
    if (c != '\\') return true;
    if (i + 1 >= size) return false;
    if (!std::isalpha(bytes[i + 1])) return true;  // a character by symbol: \'e9, \~
    size_t end = i + 1;
    while (end < size && std::isalpha(bytes[end]) && end - i <= kMaxName) ++end;
    std::string name(reinterpret_cast<const char*>(bytes) + i + 1, end - i - 1);
    if (end < size && bytes[end] == '-') ++end;
    while (end < size && std::isdigit(bytes[end])) ++end;
    if (end < size && bytes[end] == ' ') ++end;
    uint8_t special = 0;
    const ERtfWord kind = Kind(name, special);
    if (kind == ERtfWord::kUnicode) return true;
    if (!KeepsGroupFresh(kind) && kind != ERtfWord::kUnicodeSkip) return false;
    i = end;
  }
  return false;
}

// A group inside a paragraph of control words and no text (a note's mark
// in superscript, "{\super \chftn}"): what its words set holds for
// nothing but them, and no run would write it again, so the group is one
// object as it stands.
int CRtfReader::WordsOnlyGroup() {
  freshGroup_ = false;
  KeepFreshGroup(freshRaw_ + "}");
  return kOk;
}

// The group that opened last, whole in raw, as one object in its place.
void CRtfReader::KeepFreshGroup(std::string raw) {
  if (freshInParagraph_) {
    // The group told nothing yet: its items are the words it began with,
    // which the object holds.
    SGroupItems group = std::move(pending_.back());
    pending_.pop_back();
    group.items.clear();
    spareItems_ = std::move(group.items);
  } else {
    // Between paragraphs its "{" and words went to the markup.
    markup_.resize(markup_.size() - freshRaw_.size());
  }
  stack_.pop_back();
  FormatChanged();
  PrepareRun();
  FlushRun();
  SRunItem object{SRunItem::kObject, SCharFormat(), std::move(raw)};
  object.blankBefore = lastBlank_;
  Out(std::move(object));
  afterObject_ = true;
  lastBlank_ = false;
}

// ---- Control words --------------------------------------------------------------

// A character format: the state changes; inside a paragraph the writer
// writes it again where the runs need it.
bool CRtfReader::FormatWord(const SRtfWord& word, ERtfWord kind) {
  SGroupState& state = State();
  const bool on = !word.hasParameter || word.parameter != 0;
  switch (kind) {
    case ERtfWord::kBold:
      state.format.bold = on;
      break;
    case ERtfWord::kItalic:
      state.format.italic = on;
      break;
    case ERtfWord::kUnderline:
      state.format.underline = on;
      break;
    case ERtfWord::kUnderlineNone:
      state.format.underline = false;
      for (auto at = state.carried.begin(); at != state.carried.end();) {
        at = at->first.rfind("ul", 0) == 0 ? state.carried.erase(at) : std::next(at);
      }
      break;
    case ERtfWord::kFont:
      state.format.font = word.parameter;
      break;
    case ERtfWord::kFontSize:
      state.format.size = word.parameter;
      break;
    case ERtfWord::kPlain: {
      // The unicode skip is no character format: \plain leaves it.
      const auto skip = state.carried.find("uc");
      std::string kept = skip != state.carried.end() ? skip->second : std::string();
      state.format = SCharFormat();
      state.carried.clear();
      if (!kept.empty()) state.carried["uc"] = std::move(kept);
      break;
    }
    case ERtfWord::kCharacterFormat: {
      std::string text = word.raw;
      if (!text.empty() && text.back() == ' ') text.pop_back();
      state.carried[word.name] = text;
      break;
    }
    default:
      return false;
  }
  FormatChanged();
  if (!paragraph_) Kept(word.raw);
  return true;
}

// In the font table or the style sheet: entry numbers and kinds.
void CRtfReader::TableWord(const SRtfWord& word, ERtfWord kind) {
  if (State().destination == kFontTable) {
    if (kind == ERtfWord::kFont) entryNumber_ = word.parameter;
    if (word.name == "fcharset") entryCharset_ = word.parameter;
    // A font's own code page names its character set.
    if (const int32_t charset = CharsetOfCodePage(word.parameter); word.name == "cpg" && charset >= 0) {
      entryCharset_ = charset;
    }
    if (word.name == "fmodern" || (word.name == "fprq" && word.hasParameter && word.parameter == 1)) {
      entryMonospace_ = true;
    }
  }
  if (State().destination == kStyleSheet) {
    if (kind == ERtfWord::kStyle) entryNumber_ = word.parameter;
    if (kind == ERtfWord::kBasedOn) entryBasedOn_ = word.parameter;
    if (kind == ERtfWord::kOtherStyleKind) entryIsOtherStyle_ = true;
    if (kind == ERtfWord::kOtherStyleKind && word.name == "cs") entryCharacterStyle_ = word.parameter;
    if (kind == ERtfWord::kFont && entryCharacterStyle_ >= 0) entryFont_ = word.parameter;
  }
  Kept(word.raw);
}

int CRtfReader::BodyWord(const SRtfWord& word, ERtfWord kind, uint8_t special) {
  switch (kind) {
    case ERtfWord::kParagraphEnd:
    case ERtfWord::kSection:
      EndParagraph();
      Kept(word.raw);
      if (kind == ERtfWord::kSection) events_.SectionBreak();
      return kOk;
    case ERtfWord::kParagraphDefault:
    case ERtfWord::kStyle:
      paragraphStyle_ = kind == ERtfWord::kStyle ? word.parameter : 0;
      Kept(word.raw);
      return kOk;
    case ERtfWord::kLine:
      if (!paragraph_) {
        Kept(word.raw);
        return kOk;
      }
      FlushBreak();
      FlushRun();
      pendingBreak_ = true;
      breakMarkup_ = word.raw;
      return kOk;
    case ERtfWord::kTab:
      Character('\t', word.raw);
      return kOk;
    case ERtfWord::kSpecial:
      Character(special, word.raw);
      return kOk;
    default:
      Kept(word.raw);
      return kOk;
  }
}

// A no-break space in the body is a blank to the words around it, and
// itself (as it was written) an object of its own in the blank's place.
int CRtfReader::NoBreakSpace(const std::string& raw) {
  if (State().destination != kBody || fallbackLeft_ > 0 || !paragraph_) {
    Character(0xA0, raw);
    return kOk;
  }
  FlushForeign();
  Character(' ', " ");
  AddObject(raw);
  return kOk;
}

int CRtfReader::Symbol(const SRtfWord& word) {
  switch (word.symbol) {
    case '\'': {
      std::string raw = word.raw;
      int value = 0;
      for (int k = 0; k < 2; ++k) {
        const int d = input_.Get();
        if (d < 0 || !std::isxdigit(d)) return kMalformed;
        raw += static_cast<char>(d);
        value = value * 16 + (std::isdigit(d) ? d - '0' : std::tolower(d) - 'a' + 10);
      }
      if (value == 0xA0 && PageToUnicode(pages_.Of(State().format.font), 0xA0) == 0xA0) return NoBreakSpace(raw);
      Character(static_cast<uint8_t>(value), raw, true);
      return kOk;
    }
    case '~':
      return NoBreakSpace(word.raw);
    case '_':
      Character('-', word.raw);
      return kOk;
    case '\\':
    case '{':
    case '}':
      Character(static_cast<uint8_t>(word.symbol), word.raw);
      return kOk;
    case '\n':
    case '\r':
      EndParagraph();
      Kept(word.raw);
      return kOk;
    case '-':
      // An optional hyphen: a word with one is translated whole.
      if (!paragraph_) Kept(word.raw);
      return kOk;
    default:
      Kept(word.raw);
      return kOk;
  }
}

int CRtfReader::FallbackWord(const SRtfWord& word) {
  std::string raw = word.raw;
  if (word.name == "bin") {
    if (const int taken = TakeBinary(word, raw); taken != kOk) return taken;
  }
  --fallbackLeft_;
  if (State().destination != kBody) {
    Kept(raw);
  } else if (!foreign_.empty()) {
    foreign_ += raw;
  }
  if (fallbackLeft_ == 0) FlushForeign();
  return kOk;
}

int CRtfReader::Word(const SRtfWord& word) {
  std::string skipWord = std::move(skipWord_);
  skipWord_.clear();
  if (word.name.empty()) {
    freshGroup_ = false;
    // A symbol that is no character of the fallback's own still is one
    // of it.
    const char symbol = word.symbol;
    if (fallbackLeft_ > 0 && symbol != '\'' && symbol != '~' && symbol != '_' && symbol != '\\' && symbol != '{' &&
        symbol != '}') {
      return FallbackWord(word);
    }
    return Symbol(word);
  }
  uint8_t special = 0;
  const ERtfWord kind = Kind(word.name, special);
  // A tab or a character by name is a character of the body's; in the
  // font table or the style sheet it is a word like any other.
  const bool character = (kind == ERtfWord::kTab || kind == ERtfWord::kSpecial) && State().destination == kBody;
  if (fallbackLeft_ > 0 && kind != ERtfWord::kUnicode && !character) return FallbackWord(word);
  if (freshGroup_) {
    if (State().destination == kBody && KeepsGroupFresh(kind)) {
      if (IsCodeWord(word, kind) && (freshInParagraph_ ? !pending_.empty() : markup_.ends_with(freshRaw_))) {
        return CodeGroup(word);
      }
      freshRaw_ += word.raw;
    } else {
      freshGroup_ = false;
    }
  }
  // Whatever format words stand between the word that sets code and its
  // text, the code runs from that word on.
  if (State().destination == kBody && IsCodeWord(word, kind)) {
    if (TextFollows()) return CodeRun(word, kind);
  }
  if (kind == ERtfWord::kBin) {
    std::string raw = word.raw;
    if (const int taken = TakeBinary(word, raw); taken != kOk) return taken;
    FlushForeign();
    Kept(raw);
    return kOk;
  }
  if (kind == ERtfWord::kUnicodeSkip) {
    if (word.parameter < 0 || word.parameter > kMaxUnicodeSkip) return kPastLimit;
    FlushForeign();
    SGroupState& state = State();
    state.unicodeSkip = word.parameter;
    if (state.destination != kBody) {
      Kept(word.raw);
      return kOk;
    }
    // Carried with the runs' formats, so that the writer knows how many
    // fallback characters each \u it writes wants where it writes it.
    if (word.parameter == 1) {
      state.carried.erase("uc");
    } else {
      state.carried["uc"] = "\\uc" + std::to_string(word.parameter);
    }
    FormatChanged();
    if (!paragraph_) Kept(word.raw);
    if (paragraph_) skipWord_ = word.raw;
    return kOk;
  }
  if (kind == ERtfWord::kUnicode) {
    if (word.parameter < -32768 || word.parameter > 65535) return kPastLimit;
    const auto code = static_cast<uint32_t>(word.parameter < 0 ? word.parameter + 65536 : word.parameter);
    const int byte = UnicodeToCp1252(code);
    FlushForeign();
    fallbackLeft_ = 0;
    const bool body = State().destination == kBody;
    if (body && paragraph_ && IsUnicodeSpace(code)) {
      // As \~: a blank to the words around it, and itself (with its
      // fallback) an object in the blank's place.
      Character(' ', " ");
      foreign_ = word.raw;
      foreignBlankBefore_ = false;
    } else if (byte >= 0 || !body) {
      Character(static_cast<uint8_t>(byte >= 0 ? byte : '?'), word.raw);
    } else if (IsWordCharacter(code)) {
      // A letter stays in its word; its fallback goes.
      PrepareRun();
      CodedCharacter(code);
    } else {
      OpenParagraph();
      foreign_ = skipWord + word.raw;
      foreignBlankBefore_ = lastBlank_;
    }
    fallbackLeft_ = State().unicodeSkip;
    if (fallbackLeft_ == 0) FlushForeign();
    return kOk;
  }
  FlushForeign();
  if (word.name == "ansicpg" && word.hasParameter) {
    pages_.SetDocument(word.parameter);
    if (pages_.Document() != kWindows1252) events_.DeclareProperty(kPropertyCodePage, pages_.Document());
  } else if (word.name == "deff" && word.hasParameter) {
    pages_.SetDefaultFont(word.parameter);
    events_.DeclareProperty(kPropertyDefaultFont, word.parameter);
  }
  if (kind == ERtfWord::kFontTable || kind == ERtfWord::kStyleSheet) {
    State().destination = kind == ERtfWord::kFontTable ? kFontTable : kStyleSheet;
    Kept(word.raw);
    return kOk;
  }
  if (State().destination != kBody) {
    TableWord(word, kind);
    return kOk;
  }
  if (FormatWord(word, kind)) {
    if (paragraph_ && wordsSinceText_.size() < kMaxName) wordsSinceText_ += word.raw;
    return kOk;
  }
  wordsSinceText_.clear();
  return BodyWord(word, kind, special);
}

int CRtfReader::Run(const std::string& name) {
  const char kStart[] = "{\\rtf";
  for (int i = 0; i < 5; ++i) {
    if (input_.Get() != kStart[i]) return kMalformed;
  }
  (void)input_.Rewind();
  events_.DocumentName(name);
  // The style sheet may come after text (or after markup the receiver
  // writes out before it): every style is declared once it is read.
  events_.StylesFollow();
  bool ended = false;
  for (int c = input_.Get(); c >= 0; c = input_.Get()) {
    int result = kOk;
    if (c != '\\') skipWord_.clear();
    if (ended) {
      // The document's own group has closed: what follows is kept.
      Kept(std::string(1, static_cast<char>(c)));
    } else if (c == '{') {
      result = OpenGroup();
    } else if (c == '}') {
      if (freshGroup_ && freshInParagraph_ && paragraph_ && !pending_.empty() && freshRaw_.size() > 1) {
        result = WordsOnlyGroup();
      } else {
        freshGroup_ = false;
        result = CloseGroup();
      }
      ended = stack_.empty();
    } else if (c == '\\') {
      SRtfWord word;
      result = ReadRtfWord(input_, word);
      if (result == kOk) result = Word(word);
    } else if (c == '\r' || c == '\n') {
      // Line ends are no text; inside a paragraph they go.
      if (!paragraph_) Kept(std::string(1, static_cast<char>(c)));
      if (freshGroup_) freshRaw_ += static_cast<char>(c);
    } else if (c == 0xA0 && State().destination == kBody &&
               PageToUnicode(pages_.Of(State().format.font), 0xA0) == 0xA0) {
      freshGroup_ = false;
      result = NoBreakSpace(std::string(1, static_cast<char>(c)));
    } else {
      freshGroup_ = false;
      Character(static_cast<uint8_t>(c), std::string(1, static_cast<char>(c)), true);
      if (State().destination == kBody) TakePlainRun();
    }
    if (result != kOk) return result;
  }
  if (input_.HasFailed()) return kInputUnreadable;
  // Input that ends inside a group has lost its end.
  if (!stack_.empty()) return kMalformed;
  EndParagraph();
  FlushMarkup();
  return events_.End();
}

}  // namespace

int ReadRtf(CByteInput& input, const std::string& name, IDocumentEvents& events) {
  return CRtfReader(input, events).Run(name);
}

}  // namespace mdfconv
