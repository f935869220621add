// Writing OpenDocument text and Office Open XML from MDF while the archive
// is written: the text member is pulled paragraph by paragraph, either as
// new markup or as the source's own member carried through with each
// paragraph's text replaced.
#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "converter/Formats.h"
#include "converter/MdfFormat.h"
#include "converter/OfficeWalk.h"
#include "converter/ZipXml.h"

namespace mdfconv {

namespace {

// ---- Paragraph markup ----------------------------------------------------

// A translated paragraph's markup in pieces, a new piece where the anchor
// changes, each piece whole (its wrappers closed).
struct SPiece {
  int32_t anchor = 0;
  std::string markup;
  // Whether its text begins and ends with a blank (none: no text).
  bool hasText = false;
  bool startsBlank = false;
  bool endsBlank = false;
  // Where the markup of the text's first and last blank stand (npos: the
  // text does not begin or end in one), for a space of another kind that
  // takes a blank's place.
  size_t startBlankAt = std::string::npos;
  size_t startBlankLength = 0;
  size_t endBlankAt = std::string::npos;
  size_t endBlankLength = 0;
  // The wrappers' start tags the piece opens first (at its start) and
  // closes last (their end tags its last `closeLength` bytes), so that two
  // pieces with nothing between them join inside one link or span.
  std::string opened;
  size_t openLength = 0;
  std::string closed;
  size_t closeLength = 0;
};

struct SParagraph {
  int32_t style = 0;
  // The first `used` pieces are the paragraph's; the others keep their
  // buffers for the paragraphs to come.
  std::vector<SPiece> pieces;
  size_t used = 0;
};

// The start tags of a carried context, in order.
std::vector<std::string> SplitXmlTags(const std::string& context) {
  std::vector<std::string> tags;
  size_t at = context.find('<');
  while (at != std::string::npos) {
    char quote = 0;
    size_t end = at + 1;
    for (; end < context.size(); ++end) {
      const char c = context[end];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    tags.push_back(context.substr(at, end + 1 - at));
    at = context.find('<', end);
  }
  return tags;
}

std::string XmlTagName(const std::string& tag) {
  const size_t end = tag.find_first_of(" \t\r\n/>", 1);
  return tag.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

// Builds one paragraph's inner markup from the document's events: from the
// runs' carried contexts (the source's own spans, links and run properties)
// when the archive is written over its source, else from bold, italic and
// underline.
class CParagraphMarkup {
 public:
  explicit CParagraphMarkup(EKind kind) : kind_(kind) {}

  void SetCarried(bool carried) { carried_ = carried; }
  void Begin(SParagraph& paragraph) {
    paragraph_ = &paragraph;
    paragraph.used = 0;
    written_ = SCharFormat();
    pending_ = SCharFormat();
    open_ = 0;
    entered_ = false;
    previousSpace_ = false;
    atStart_ = true;
  }
  void Format(const SCharFormat& format) { pending_ = format; }
  void Text(const char* bytes, size_t length) {
    std::string& out = Piece();
    SPiece& piece = paragraph_->pieces[paragraph_->used - 1];
    const bool first = !piece.hasText;
    if (length > 0) {
      if (first) piece.startsBlank = bytes[0] == ' ';
      piece.hasText = true;
      piece.endsBlank = bytes[length - 1] == ' ';
      piece.endBlankAt = std::string::npos;
    }
    if (kind_ == EKind::kDocx) {
      DocxRun(bytes, length, first, out);
      return;
    }
    OdtContext(out);
    size_t start = 0;
    // The run of blanks written last as one element, to count on.
    size_t runAt = std::string::npos;
    size_t runEnd = std::string::npos;
    size_t runCount = 0;
    for (size_t i = 0; i < length; ++i) {
      const char c = bytes[i];
      const bool special = c == '\t' || (c == ' ' && (previousSpace_ || (atStart_ && i == 0)));
      const bool edge = IsEdgeBlank(bytes, length, i, first);
      previousSpace_ = c == ' ';
      if (!special && !edge) continue;
      Cp1252ToXml(bytes + start, i - start, out);
      start = i + 1;
      const size_t at = out.size();
      if (c == ' ' && special && !edge && runEnd == at) {
        // A run of blanks is one element that counts them, as ODT writes it.
        out.resize(runAt);
        out += "<text:s text:c=\"" + std::to_string(++runCount) + "\"/>";
        runEnd = out.size();
        continue;
      }
      out += c == '\t' ? "<text:tab/>" : special ? "<text:s/>" : " ";
      if (c == ' ' && special && !edge) {
        runAt = at;
        runEnd = out.size();
        runCount = 1;
      }
      if (edge) NoteBlank(piece, i == 0 && first, i + 1 == length, at, out.size() - at);
    }
    Cp1252ToXml(bytes + start, length - start, out);
    if (length > 0) atStart_ = false;
  }
  void LineBreak() {
    std::string& out = Piece();
    paragraph_->pieces[paragraph_->used - 1].endBlankAt = std::string::npos;
    if (kind_ == EKind::kDocx) {
      DocxWrappers(out);
      AppendRunStart(out);
      out += "<w:br/></w:r>";
    } else {
      OdtContext(out);
      out += "<text:line-break/>";
    }
    atStart_ = false;
    previousSpace_ = false;
  }
  void Finish() {
    if (paragraph_ != nullptr && paragraph_->used != 0) ClosePiece(paragraph_->pieces[paragraph_->used - 1]);
    paragraph_ = nullptr;
  }

  // The automatic styles of the spans of a new archive, by their format code.
  static std::string SpanStyles() {
    std::string styles;
    for (int code = 1; code < 8; ++code) {
      styles += "<style:style style:name=\"";
      AppendSpanStyleName(code, styles);
      styles += "\" style:family=\"text\"><style:text-properties";
      if (code & 1) styles += " fo:font-weight=\"bold\"";
      if (code & 2) styles += " fo:font-style=\"italic\"";
      if (code & 4) styles += " style:text-underline-style=\"solid\"";
      styles += "/></style:style>";
    }
    return styles;
  }

 private:
  static void AppendSpanStyleName(int code, std::string& out) {
    out += "MdfT";
    out += static_cast<char>('0' + code);
  }
  // Whether bytes[i] is a blank that begins the piece's text or ends it.
  static bool IsEdgeBlank(const char* bytes, size_t length, size_t i, bool first) {
    return bytes[i] == ' ' && ((i == 0 && first) || i + 1 == length);
  }
  static void NoteBlank(SPiece& piece, bool atStart, bool atEnd, size_t at, size_t length) {
    if (atStart) {
      piece.startBlankAt = at;
      piece.startBlankLength = length;
    }
    if (atEnd) {
      piece.endBlankAt = at;
      piece.endBlankLength = length;
    }
  }
  static int Code(const SCharFormat& format) {
    return (format.bold ? 1 : 0) | (format.italic ? 2 : 0) | (format.underline ? 4 : 0);
  }
  // A context split into its wrapper tags (ODF: every tag of the
  // context; OOXML: those before the run's own), each with its end tag.
  struct SWrappers {
    std::string key;
    std::vector<std::pair<std::string, std::string>> tags;
  };
  // The wrappers the pending format wants; the few contexts a paragraph
  // uses are split once.
  const SWrappers& WantedWrappers() {
    std::string& key = wantedKey_;
    if (carried_) {
      key = pending_.markup;
    } else {
      key.assign(1, '\x01');
      key += static_cast<char>('0' + Code(pending_));
    }
    for (const SWrappers& known : wrappers_) {
      if (known.key == key) return known;
    }
    if (wrappers_.size() < kKnownWrappers) wrappers_.emplace_back();
    SWrappers& made = wrappers_[nextWrappers_];
    nextWrappers_ = (nextWrappers_ + 1) % kKnownWrappers;
    made.key = key;
    made.tags.clear();
    std::vector<std::string> tags;
    if (carried_) {
      tags = SplitXmlTags(pending_.markup);
    } else if (kind_ == EKind::kOdt && Code(pending_) != 0) {
      std::string tag = "<text:span text:style-name=\"";
      AppendSpanStyleName(Code(pending_), tag);
      tags.push_back(tag + "\">");
    }
    for (std::string& tag : tags) {
      const std::string name = XmlTagName(tag);
      // An OOXML run's own tag ends its wrappers.
      if (kind_ == EKind::kDocx && name == "w:r") break;
      made.tags.emplace_back(std::move(tag), "</" + name + ">");
    }
    return made;
  }
  void EnterWrappers(std::string& out) {
    // Runs of one context follow each other: nothing to close or open.
    if (entered_ && carried_ && pending_.markup == enteredKey_) {
      written_ = pending_;
      return;
    }
    const SWrappers& wanted = WantedWrappers();
    size_t shared = 0;
    while (shared < wanted.tags.size() && shared < open_ && wanted.tags[shared] == openTags_[shared]) ++shared;
    while (open_ > shared) out += openTags_[--open_].second;
    const bool first = out.empty() && paragraph_ != nullptr && paragraph_->used != 0;
    for (size_t i = shared; i < wanted.tags.size(); ++i) {
      out += wanted.tags[i].first;
      if (open_ == openTags_.size()) openTags_.emplace_back();
      openTags_[open_++] = wanted.tags[i];
    }
    if (first) {
      SPiece& piece = paragraph_->pieces[paragraph_->used - 1];
      piece.opened = out;
      piece.openLength = out.size();
    }
    written_ = pending_;
    entered_ = true;
    enteredKey_ = wanted.key;
  }
  void OdtContext(std::string& out) { EnterWrappers(out); }
  void DocxWrappers(std::string& out) { EnterWrappers(out); }
  void CloseAll(std::string& out) {
    entered_ = false;
    while (open_ > 0) out += openTags_[--open_].second;
  }
  void ClosePiece(SPiece& piece) {
    piece.closed.clear();
    for (size_t i = 0; i < open_; ++i) piece.closed += openTags_[i].first;
    const size_t before = piece.markup.size();
    CloseAll(piece.markup);
    piece.closeLength = piece.markup.size() - before;
  }
  // A DOCX run's start tag and properties: the carried ones, else those
  // of its formats (the reader carries none where they are these).
  void AppendRunStart(std::string& out) const {
    if (carried_) {
      const size_t run = pending_.markup.find("<w:r");
      for (size_t at = run; at != std::string::npos; at = pending_.markup.find("<w:r", at + 1)) {
        const char after = at + 4 < pending_.markup.size() ? pending_.markup[at + 4] : '>';
        if (after == ' ' || after == '>') {
          out.append(pending_.markup, at, std::string::npos);
          return;
        }
      }
    }
    out += GeneratedDocxRun(pending_.bold, pending_.italic, pending_.underline);
  }
  // The piece the next markup goes to: a new one when the anchor moved.
  std::string& Piece() {
    std::vector<SPiece>& pieces = paragraph_->pieces;
    size_t& used = paragraph_->used;
    if (used == 0 || pieces[used - 1].anchor != pending_.anchor) {
      if (used != 0) ClosePiece(pieces[used - 1]);
      if (used == pieces.size()) pieces.emplace_back();
      pieces[used].anchor = pending_.anchor;
      pieces[used].markup.clear();
      pieces[used].hasText = false;
      pieces[used].startsBlank = false;
      pieces[used].endsBlank = false;
      pieces[used].startBlankAt = std::string::npos;
      pieces[used].opened.clear();
      pieces[used].openLength = 0;
      pieces[used].closed.clear();
      pieces[used].closeLength = 0;
      pieces[used].endBlankAt = std::string::npos;
      ++used;
    }
    return pieces[used - 1].markup;
  }
  void DocxRun(const char* bytes, size_t length, bool first, std::string& out) {
    DocxWrappers(out);
    AppendRunStart(out);
    out += "<w:t xml:space=\"preserve\">";
    SPiece& piece = paragraph_->pieces[paragraph_->used - 1];
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
      const bool edge = IsEdgeBlank(bytes, length, i, first);
      if (bytes[i] != '\t' && !edge) continue;
      Cp1252ToXml(bytes + start, i - start, out);
      start = i + 1;
      if (edge) {
        NoteBlank(piece, i == 0 && first, i + 1 == length, out.size(), 1);
        out += ' ';
        continue;
      }
      out += "</w:t><w:tab/><w:t xml:space=\"preserve\">";
    }
    Cp1252ToXml(bytes + start, length - start, out);
    out += "</w:t></w:r>";
  }

  EKind kind_;
  bool carried_ = false;
  SParagraph* paragraph_ = nullptr;
  SCharFormat written_;
  SCharFormat pending_;
  // The wrappers open, the first open_ of openTags_ (whose strings keep
  // their room).
  std::vector<std::pair<std::string, std::string>> openTags_;
  size_t open_ = 0;
  bool entered_ = false;
  std::string enteredKey_;
  static constexpr size_t kKnownWrappers = 8;
  std::vector<SWrappers> wrappers_;
  size_t nextWrappers_ = 0;
  std::string wantedKey_;
  bool previousSpace_ = false;
  bool atStart_ = true;
};

// The document's paragraphs, pulled one at a time from the MDF: a writer
// asks for the next paragraph and the reader is stepped until it is whole.
// Paragraphs handed out stay valid until they are given back, the inner
// ones (a note's inside its paragraph's object) first.
class CParagraphFeed final : public IDocumentEvents {
 public:
  CParagraphFeed(EKind kind, CByteInput& input) : markup_(kind), reader_(input, *this) {}

  // Steps through the header; false when the MDF failed.
  bool ReadHeader() {
    while (!bodyBegun_ && reader_.Step()) {
    }
    return reader_.Result() == kOk;
  }
  // Whether the paragraphs' runs carry their source's markup (written over
  // the source archive).
  void SetCarried(bool carried) { markup_.SetCarried(carried); }
  // The next paragraph, or null at the end of the document (or when the
  // MDF failed: Result tells).
  SParagraph* Next() {
    while (ready_ == nullptr && reader_.Step()) {
    }
    if (ready_ == nullptr) return nullptr;
    handed_.push_back(std::move(ready_));
    return handed_.back().get();
  }
  // Gives back the paragraph Next handed out last.
  void Done() {
    if (handed_.empty()) return;
    spare_ = std::move(handed_.back());
    handed_.pop_back();
  }
  int Result() const { return reader_.Result(); }
  const std::string& Source() const { return source_; }
  const std::string& Fingerprint() const { return fingerprint_; }
  const std::map<int32_t, std::string>& Styles() const { return styles_; }

  void DocumentName(const std::string&) override {}
  void DeclareFont(int32_t, const std::string&) override {}
  void DeclareStyle(int32_t number, int32_t, const std::string& name) override {
    if (styles_.size() < 10000) styles_[number] = name;
  }
  void DeclareProperty(char, int32_t) override {}
  void DeclareSource(const std::string& path, const std::string& fingerprint) override {
    source_ = path;
    fingerprint_ = fingerprint;
  }
  void BeginParagraph(int32_t style) override {
    bodyBegun_ = true;
    Complete();
    if (building_ == nullptr) building_ = spare_ != nullptr ? std::move(spare_) : std::make_unique<SParagraph>();
    building_->style = style;
    markup_.Begin(*building_);
    open_ = true;
  }
  void Format(const SCharFormat& format) override { markup_.Format(format); }
  void Text(const char* bytes, size_t length) override {
    Ensure();
    markup_.Text(bytes, length);
  }
  void LineBreak(const std::string&) override {
    Ensure();
    markup_.LineBreak();
  }
  void SectionBreak() override { bodyBegun_ = true; }
  int End() override {
    Complete();
    return kOk;
  }

 private:
  // Text before any paragraph element opens one of the first style.
  void Ensure() {
    bodyBegun_ = true;
    if (!open_) BeginParagraph(styles_.empty() ? 0 : styles_.begin()->first);
  }
  void Complete() {
    if (!open_) return;
    markup_.Finish();
    open_ = false;
    ready_ = std::move(building_);
  }

  CParagraphMarkup markup_;
  CMdfEventReader reader_;
  std::vector<std::unique_ptr<SParagraph>> handed_;
  std::unique_ptr<SParagraph> building_;
  std::unique_ptr<SParagraph> ready_;
  std::unique_ptr<SParagraph> spare_;
  bool open_ = false;
  bool bodyBegun_ = false;
  std::map<int32_t, std::string> styles_;
  std::string source_;
  std::string fingerprint_;
};

// ---- Writing ------------------------------------------------------------

// Hands out the bytes a producer gathers in its buffer as the archive
// pulls them.
class CBufferedProducer : public IByteProducer {
 public:
  int64_t Produce(char* buffer, size_t capacity) final {
    while (buffer_.size() - taken_ < capacity && !finished_) {
      if (!More()) finished_ = true;
    }
    if (failed_) return -1;
    const size_t count = std::min(capacity, buffer_.size() - taken_);
    std::memcpy(buffer, buffer_.data() + taken_, count);
    taken_ += count;
    if (taken_ >= 64 * 1024 && taken_ * 2 >= buffer_.size()) {
      buffer_.erase(0, taken_);
      taken_ = 0;
    }
    return static_cast<int64_t>(count);
  }

 protected:
  // Adds to the buffer; false once there is nothing more to add.
  virtual bool More() = 0;

  std::string buffer_;
  bool failed_ = false;

 private:
  size_t taken_ = 0;
  bool finished_ = false;
};

// The text member of a new archive, paragraph by paragraph.
class CNewTextMember final : public CBufferedProducer {
 public:
  CNewTextMember(EKind kind, CParagraphFeed& feed) : kind_(kind), feed_(feed) {}

 private:
  bool More() override {
    if (!started_) {
      started_ = true;
      buffer_ += Head();
      return true;
    }
    const SParagraph* paragraph = feed_.Next();
    if (paragraph == nullptr) {
      if (feed_.Result() != kOk) {
        failed_ = true;
        return false;
      }
      if (inList_) buffer_ += "</text:list>";
      buffer_ += kind_ == EKind::kOdt ? "</office:text></office:body></office:document-content>\n"
                                      : "</w:body></w:document>\n";
      return false;
    }
    Paragraph(*paragraph);
    feed_.Done();
    return true;
  }
  std::string Head() const {
    if (kind_ == EKind::kDocx) {
      return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
             "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
           "<office:automatic-styles>" +
           CParagraphMarkup::SpanStyles() + "</office:automatic-styles><office:body><office:text>";
  }
  std::string StyleName(int32_t style) const {
    const auto found = feed_.Styles().find(style);
    return found != feed_.Styles().end() ? found->second : std::string(kStyleNormal);
  }
  void Paragraph(const SParagraph& paragraph) {
    const std::string name = StyleName(paragraph.style);
    std::string closing;
    if (kind_ == EKind::kDocx) {
      buffer_ += "<w:p>";
      const std::string id = DocxStyleId(name);
      if (!id.empty()) buffer_ += "<w:pPr><w:pStyle w:val=\"" + id + "\"/></w:pPr>";
      closing = "</w:p>";
    } else {
      const bool listed = name == kStyleListBullet || name == kStyleListNumber;
      if (listed != inList_) {
        buffer_ += listed ? "<text:list>" : "</text:list>";
        inList_ = listed;
      }
      if (const int level = HeadingLevelOf(name); level > 0) {
        buffer_ += "<text:h text:outline-level=\"" + std::to_string(level) + "\">";
        closing = "</text:h>";
      } else if (listed) {
        buffer_ += "<text:list-item><text:p>";
        closing = "</text:p></text:list-item>";
      } else {
        buffer_ += "<text:p text:style-name=\"";
        const std::string encoded = name == kStyleNormal ? "Standard" : EncodeOdfName(name);
        Cp1252ToXml(encoded.data(), encoded.size(), buffer_);
        buffer_ += "\">";
        closing = "</text:p>";
      }
    }
    for (size_t i = 0; i < paragraph.used; ++i) buffer_ += paragraph.pieces[i].markup;
    buffer_ += closing;
  }

 public:
  // Word's id of a style: "Heading1" for "heading 1", the name without its
  // blanks otherwise; empty for the normal style.
  static std::string DocxStyleId(const std::string& name) {
    if (name == kStyleNormal) return std::string();
    if (const int level = HeadingLevelOf(name); level > 0) return "Heading" + std::to_string(level);
    std::string id;
    for (const char c : name) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) id += c;
    }
    return id;
  }

 private:
  EKind kind_;
  CParagraphFeed& feed_;
  bool started_ = false;
  bool inList_ = false;
};

// A text member of the source, carried through: every node as it was, but
// each paragraph's text, which is the translation's, with the paragraph's
// inline objects put back among the translated pieces by their anchors and
// the paragraphs inside objects written inside them. A member that cannot
// be read whole, or that holds paragraphs the document does not, fails the
// archive.
class CCarriedTextMember final : public CBufferedProducer, private COfficeWalk {
 public:
  CCarriedTextMember(EKind kind, CParagraphFeed& feed, CZipReader& source, const char* member, bool last)
      : COfficeWalk(kind), feed_(feed), xml_(source, member, *this), out_(buffer_), last_(last) {}

  // Why the member could not be written: kMalformed (the member is
  // damaged or does not fit the document), or the MDF's failure.
  int Failure() const { return feed_.Result() != kOk ? feed_.Result() : failure_; }

 private:
  // A paragraph being written: the document's and how many of its pieces
  // are out.
  struct SOpen {
    SParagraph* paragraph;
    size_t next = 0;
    // The blanks around objects: what was written ends in one, the source
    // had one before the next object, or after the last.
    bool wroteText = false;
    bool lastBlank = false;
    bool sourceBlank = false;
    bool afterObject = false;
    bool blankNeeded = false;
    // A space of another kind was written where the translation has no
    // blank before it: the blank that begins the text after it goes.
    bool dropBlank = false;
    // The start tags of the ODT spans open around the text (empty for
    // the other wrappers), and of its links.
    std::vector<std::string> spans{};
    std::vector<std::string> links{};
  };

  bool More() override {
    if (!started_) {
      started_ = true;
      buffer_ += Kind() == EKind::kDocx ? "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                        : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
      return true;
    }
    if (xml_.Step()) return !failed_;
    if (xml_.Result() != kOk) Fail();
    // After the last member, no paragraph may be left.
    if (!failed_ && last_ && feed_.Next() != nullptr) Fail();
    if (!failed_ && feed_.Result() != kOk) failed_ = true;
    return false;
  }
  void Fail() {
    failure_ = kMalformed;
    failed_ = true;
    xml_.Fail(kMalformed);
  }

  void OutsideStart(const SXmlElement& element) override { out_.Start(element); }
  void OutsideEnd(const char* prefix, const char* local) override { out_.End(prefix, local); }
  void OutsideCharacters(const char* utf8, size_t length) override { out_.Characters(utf8, length); }
  void OutsideOther(const std::string& markup) override { out_.Raw(markup); }

  void ParagraphStart(const SXmlElement& element) override {
    Release();
    out_.Start(element);
    SParagraph* const paragraph = feed_.Next();
    if (paragraph == nullptr) Fail();
    open_.push_back({paragraph});
  }
  void ParagraphEnd(const char* prefix, const char* local) override {
    PiecesBefore(INT32_MAX);
    Release();
    out_.End(prefix, local);
    if (!open_.empty() && open_.back().paragraph != nullptr) feed_.Done();
    if (!open_.empty()) open_.pop_back();
  }
  // The translated pieces that come before object `index`, with the blank
  // the source had after the last object where the text has none.
  // Before a space of another kind, the blank the translation has in its
  // place becomes the space, inside the translated run (and the link or
  // span around it): the blank that ends the text before it. Where there
  // is none, the space goes in a run of its own and the blank that begins
  // the text after it goes.
  // A last piece that closes exactly the links `hold` keeps them open for
  // the code that follows in them.
  void PiecesBefore(int32_t index, bool space = false, const std::string& hold = std::string()) {
    if (open_.empty() || open_.back().paragraph == nullptr) return;
    SOpen& open = open_.back();
    const std::vector<SPiece>& pieces = open.paragraph->pieces;
    bool placed = false;
    while (open.next < open.paragraph->used && pieces[open.next].anchor < index) {
      const SPiece& piece = pieces[open.next++];
      const bool last = open.next == open.paragraph->used || pieces[open.next].anchor >= index;
      bool startsBlank = piece.startsBlank;
      bool endsBlank = piece.endsBlank;
      size_t dropAt = std::string::npos;
      size_t dropLength = 0;
      if (piece.hasText && open.dropBlank && piece.startBlankAt != std::string::npos) {
        dropAt = piece.startBlankAt;
        dropLength = piece.startBlankLength;
        startsBlank = false;
        if (piece.endBlankAt == dropAt) endsBlank = false;
      }
      if (piece.hasText) open.dropBlank = false;
      if (space && last && piece.hasText && endsBlank && piece.endBlankAt != std::string::npos) {
        // The later change first, so that the earlier stays where it was.
        std::string markup = piece.markup;
        if (dropAt == piece.endBlankAt) dropAt = std::string::npos;
        markup.replace(piece.endBlankAt, piece.endBlankLength, pendingSpace_);
        if (dropAt != std::string::npos) markup.erase(dropAt, dropLength);
        // The wrappers stay open for the piece after the space, which
        // joins them when it opens the same.
        std::string tail;
        if (last && !piece.closed.empty() && piece.closeLength <= markup.size()) {
          tail = markup.substr(markup.size() - piece.closeLength);
          markup.resize(markup.size() - piece.closeLength);
        }
        WritePiece(open, piece, markup, startsBlank, false);
        heldClose_ = tail;
        heldOpened_ = tail.empty() ? std::string() : piece.closed;
        placed = true;
        spacePlaced_ = true;
        continue;
      }
      if (!hold.empty() && last && piece.closed == hold) {
        std::string markup = piece.markup;
        if (dropAt != std::string::npos) markup.erase(dropAt, dropLength);
        if (piece.closeLength <= markup.size()) {
          const std::string tail = markup.substr(markup.size() - piece.closeLength);
          markup.resize(markup.size() - piece.closeLength);
          WritePiece(open, piece, markup, startsBlank, endsBlank);
          heldClose_ = tail;
          heldOpened_ = hold;
          heldForCode_ = true;
          continue;
        }
      }
      if (dropAt == std::string::npos) {
        WritePiece(open, piece, piece.markup, startsBlank, endsBlank);
      } else {
        std::string markup = piece.markup;
        markup.erase(dropAt, dropLength);
        WritePiece(open, piece, markup, startsBlank, endsBlank);
      }
    }
    if (space && !placed) open.dropBlank = true;
  }
  void WritePiece(SOpen& open, const SPiece& piece, const std::string& markup, bool startsBlank, bool endsBlank) {
    // After code in links that this piece goes on in, the blank the source
    // had after the code is inside them too.
    const bool inCodeLinks = heldForCode_ && piece.openLength != 0 && piece.opened == heldOpened_;
    if (piece.hasText && open.blankNeeded && !startsBlank && !open.lastBlank) {
      if (inCodeLinks) {
        out_.Raw(" ");
      } else {
        WriteBlank();
      }
    }
    if (piece.hasText) {
      open.blankNeeded = false;
      open.wroteText = true;
      open.lastBlank = endsBlank;
    }
    // Right after a space that kept the wrappers open, a piece that opens
    // the same goes on inside them.
    if (!heldClose_.empty() && piece.openLength != 0 && piece.opened == heldOpened_ &&
        piece.openLength <= markup.size()) {
      heldClose_.clear();
      heldForCode_ = false;
      out_.Raw(markup.substr(piece.openLength));
      return;
    }
    Release();
    out_.Raw(markup);
  }
  void WriteBlank() {
    Release();
    out_.Raw(Kind() == EKind::kDocx ? "<w:r><w:t xml:space=\"preserve\"> </w:t></w:r>" : " ");
  }
  // Closes the wrappers a space kept open, before anything else is written.
  void Release() {
    heldForCode_ = false;
    if (heldClose_.empty()) return;
    out_.Raw(heldClose_);
    heldClose_.clear();
  }
  // The source's text, for the blanks around its objects.
  void Text(const char* utf8, size_t length) override { SourceText(length > 0 && utf8[0] == ' ', length > 0 && utf8[length - 1] == ' '); }
  void Spaces(int32_t) override { SourceText(true, true); }
  void Tab() override { SourceText(false, false); }
  void SourceText(bool startsBlank, bool endsBlank) {
    if (open_.empty()) return;
    SOpen& open = open_.back();
    if (open.afterObject) open.blankNeeded = open.blankNeeded || startsBlank;
    open.afterObject = false;
    open.sourceBlank = endsBlank;
  }
  void RunStart(const SXmlElement& element) override {
    runStart_.clear();
    CXmlOutput start(runStart_);
    start.Start(element);
    (void)start.Text();
    properties_.Clear();
  }
  void BlankBeforeSpace(const char* utf8, size_t length) override {
    spaceNext_ = true;
    pendingSpace_.assign(utf8, length);
  }
  // The space in its own run (DOCX) with the properties of the run it
  // stood in; in ODT inside the spans it stood in.
  void SpaceObject(const char* utf8, size_t length) override {
    if (spacePlaced_) return;
    if (Kind() == EKind::kDocx) out_.Raw("<w:t xml:space=\"preserve\">");
    size_t spans = 0;
    if (!open_.empty()) {
      for (const std::string& span : open_.back().spans) {
        if (span.empty()) continue;
        out_.Raw(span);
        ++spans;
      }
    }
    out_.Characters(utf8, length);
    for (; spans > 0; --spans) out_.Raw("</text:span>");
    if (Kind() == EKind::kDocx) out_.Raw("</w:t>");
  }
  void WrapperStart(const SXmlElement& element) override {
    if (open_.empty()) return;
    std::vector<std::string>& spans = open_.back().spans;
    spans.emplace_back();
    std::vector<std::string>& links = open_.back().links;
    links.emplace_back();
    if (Kind() == EKind::kOdt && element.Is("text", "a")) {
      CXmlOutput tag(links.back());
      tag.Start(element);
      (void)tag.Text();
    }
    if (Kind() != EKind::kOdt || !element.Is("text", "span")) return;
    CXmlOutput tag(spans.back());
    tag.Start(element);
    (void)tag.Text();
  }
  void WrapperEnd() override {
    if (!open_.empty() && !open_.back().spans.empty()) open_.back().spans.pop_back();
    if (!open_.empty() && !open_.back().links.empty()) open_.back().links.pop_back();
  }
  void ObjectBegins() override {
    const bool space = spaceNext_;
    spaceNext_ = false;
    spacePlaced_ = false;
    // Code kept as it stands goes back inside the links and spans it stood
    // in (a link, the bold of a typed command), which the translated piece
    // before it leaves open where it is in them, and which the piece after
    // it goes on in where it is too: one link, one span.
    codeLinks_.clear();
    std::string codeClose;
    if (Kind() == EKind::kOdt && ObjectIsCode() && !open_.empty()) {
      const SOpen& open = open_.back();
      for (size_t i = 0; i < open.links.size() && i < open.spans.size(); ++i) {
        const bool link = !open.links[i].empty();
        const std::string& tag = link ? open.links[i] : open.spans[i];
        if (tag.empty()) continue;
        codeLinks_ += tag;
        codeClose.insert(0, link ? "</text:a>" : "</text:span>");
      }
    }
    PiecesBefore(Objects(), space, codeLinks_);
    if (spacePlaced_) {
      if (!open_.empty()) open_.back().sourceBlank = false;
      return;
    }
    const bool inOpenLinks = !codeLinks_.empty() && !heldClose_.empty() && heldOpened_ == codeLinks_;
    if (!inOpenLinks) Release();
    if (!open_.empty()) {
      SOpen& open = open_.back();
      if (open.sourceBlank && open.wroteText && !open.lastBlank) {
        if (inOpenLinks) {
          out_.Raw(" ");
        } else {
          WriteBlank();
        }
      }
      open.lastBlank = false;
      open.sourceBlank = false;
      open.blankNeeded = false;
    }
    if (!codeLinks_.empty() && !inOpenLinks) {
      out_.Raw(codeLinks_);
      heldClose_ = codeClose;
      heldOpened_ = codeLinks_;
      heldForCode_ = true;
    }
    // An object inside a run takes a run of its own, with the run's
    // properties.
    if (InRun()) out_.Raw(runStart_ + properties_.Text());
  }
  void ObjectEnds() override {
    // The links stay open for the piece after the code, which joins them
    // when it opens the same.
    codeLinks_.clear();
    if (InRun() && !spacePlaced_) out_.Raw("</w:r>");
    spacePlaced_ = false;
    if (!open_.empty()) open_.back().afterObject = true;
  }
  void UnitStart(EUnit unit, const SXmlElement& element) override {
    if (unit != EUnit::kRunProperties && codeLinks_.empty()) Release();
    (unit == EUnit::kRunProperties ? properties_ : out_).Start(element);
  }
  void UnitEnd(EUnit unit, const char* prefix, const char* local) override {
    if (unit != EUnit::kRunProperties && codeLinks_.empty()) Release();
    (unit == EUnit::kRunProperties ? properties_ : out_).End(prefix, local);
  }
  void UnitCharacters(EUnit unit, const char* utf8, size_t length) override {
    if (unit != EUnit::kRunProperties && codeLinks_.empty()) Release();
    (unit == EUnit::kRunProperties ? properties_ : out_).Characters(utf8, length);
  }
  void UnitOther(EUnit unit, const std::string& markup) override {
    if (unit != EUnit::kRunProperties && codeLinks_.empty()) Release();
    (unit == EUnit::kRunProperties ? properties_ : out_).Raw(markup);
  }

  CParagraphFeed& feed_;
  CXmlStream xml_;
  CXmlOutput out_;
  bool last_;
  std::vector<SOpen> open_;
  std::string runStart_;
  // The object that begins next is a space of another kind.
  bool spaceNext_ = false;
  // That space, and whether it took the place of a translated blank.
  std::string pendingSpace_;
  bool spacePlaced_ = false;
  // The start tags of the links the code object being written stands in;
  // while it is written, the links held open stay open.
  std::string codeLinks_;
  // Whether the wrappers held open are those links.
  bool heldForCode_ = false;
  // The end tags of the wrappers a space kept open, and their start tags.
  std::string heldClose_;
  std::string heldOpened_;

  std::string runProperties_;
  CXmlOutput properties_{runProperties_};
  bool started_ = false;
  int failure_ = kOk;
};

// The archive over its source: every member copied, checked whole first,
// but the text members, which are carried through. kMalformed when a
// member is damaged or the source does not fit the document.
int WriteOverSource(EKind kind, CParagraphFeed& feed, CZipReader& source, const char* path) {
  const int64_t count = source.Count();
  if (count < 0) return kMalformed;
  int64_t lastText = -1;
  for (int64_t i = 0; i < count; ++i) {
    const char* const name = source.NameAt(static_cast<uint64_t>(i));
    if (name == nullptr) return kMalformed;
    if (IsTextMember(kind, name)) {
      lastText = i;
    } else if (!source.IsWhole(static_cast<uint64_t>(i))) {
      return kMalformed;
    }
  }
  feed.SetCarried(true);
  std::vector<std::unique_ptr<CCarriedTextMember>> texts;
  CZipWriter archive(path);
  if (!archive.IsOpen()) return kOutputUnwritable;
  for (int64_t i = 0; i < count; ++i) {
    const char* const name = source.NameAt(static_cast<uint64_t>(i));
    bool added = false;
    if (IsTextMember(kind, name)) {
      texts.push_back(std::make_unique<CCarriedTextMember>(kind, feed, source, name, i == lastText));
      added = archive.AddStream(name, *texts.back());
    } else {
      added = archive.AddCopy(source, static_cast<uint64_t>(i), name, std::strcmp(name, "mimetype") == 0);
    }
    if (!added) return kOutputUnwritable;
  }
  if (archive.Close()) return kOk;
  if (archive.ThrownResult() != kOk) return archive.ThrownResult();
  for (const auto& text : texts) {
    if (text->Failure() != kOk) return text->Failure();
  }
  return kOutputUnwritable;
}

int WriteNewArchive(EKind kind, CParagraphFeed& feed, const char* path) {
  CNewTextMember text(kind, feed);
  CZipWriter archive(path);
  if (!archive.IsOpen()) return kOutputUnwritable;
  std::vector<std::string> fixed;
  bool added = true;
  if (kind == EKind::kOdt) {
    static const std::string kMimeType = "application/vnd.oasis.opendocument.text";
    static const std::string kManifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>\n";
    added = archive.AddBytes("mimetype", kMimeType, true) && archive.AddBytes("META-INF/manifest.xml", kManifest, false) &&
            archive.AddStream("content.xml", text);
  } else {
    static const std::string kTypes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "</Types>\n";
    static const std::string kRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>\n";
    static const std::string kDocumentRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/></Relationships>\n";
    std::string styles = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
    for (const auto& [number, name] : feed.Styles()) {
      const std::string id = CNewTextMember::DocxStyleId(name);
      if (id.empty()) continue;
      styles += "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\"><w:name w:val=\"";
      Cp1252ToXml(name.data(), name.size(), styles);
      styles += "\"/></w:style>";
    }
    styles += "</w:styles>\n";
    fixed.push_back(std::move(styles));
    added = archive.AddBytes("[Content_Types].xml", kTypes, false) && archive.AddBytes("_rels/.rels", kRels, false) &&
            archive.AddBytes("word/_rels/document.xml.rels", kDocumentRels, false) &&
            archive.AddStream("word/document.xml", text) && archive.AddBytes("word/styles.xml", fixed.back(), false);
  }
  if (!added) return kOutputUnwritable;
  if (archive.Close()) return kOk;
  if (archive.ThrownResult() != kOk) return archive.ThrownResult();
  return feed.Result() != kOk ? feed.Result() : kOutputUnwritable;
}

// Over the source archive when the document names one that still holds
// what was read from it; else a new one. A source that fits but cannot be
// read whole is a failure: the document is not written as if it were.
int WriteOffice(EKind kind, CByteInput& input, const char* path) {
  CParagraphFeed feed(kind, input);
  if (!feed.ReadHeader()) return feed.Result();
  if (!feed.Source().empty()) {
    CZipReader source(feed.Source().c_str());
    const bool fits = source.IsOpen() && source.Has(TextMember(kind)) &&
                      (feed.Fingerprint().empty() || feed.Fingerprint() == FingerprintOf(kind, source));
    if (fits) return WriteOverSource(kind, feed, source, path);
  }
  return WriteNewArchive(kind, feed, path);
}

}  // namespace

int WriteOdt(CByteInput& mdf, const char* path) { return WriteOffice(EKind::kOdt, mdf, path); }

int WriteDocx(CByteInput& mdf, const char* path) { return WriteOffice(EKind::kDocx, mdf, path); }

}  // namespace mdfconv
