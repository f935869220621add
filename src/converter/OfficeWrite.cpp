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
// changes, each piece whole (its spans closed).
struct SPiece {
  int32_t anchor = 0;
  std::string markup;
};

struct SParagraph {
  int32_t style = 0;
  // The first `used` pieces are the paragraph's; the others keep their
  // buffers for the paragraphs to come.
  std::vector<SPiece> pieces;
  size_t used = 0;
};

// Builds one paragraph's inner markup from the document's events.
class CParagraphMarkup {
 public:
  explicit CParagraphMarkup(EKind kind) : kind_(kind) {}

  void Begin(SParagraph& paragraph) {
    paragraph_ = &paragraph;
    paragraph.used = 0;
    written_ = SCharFormat();
    pending_ = SCharFormat();
    previousSpace_ = false;
    atStart_ = true;
  }
  void Format(const SCharFormat& format) { pending_ = format; }
  void Text(const char* bytes, size_t length) {
    std::string& out = Piece();
    if (kind_ == EKind::kDocx) {
      DocxRun(bytes, length, out);
      return;
    }
    if (!(pending_ == written_)) {
      if (Code(written_) != 0) out += "</text:span>";
      if (Code(pending_) != 0) {
        out += "<text:span text:style-name=\"";
        AppendSpanStyleName(Code(pending_), out);
        out += "\">";
      }
      written_ = pending_;
    }
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
      const char c = bytes[i];
      const bool special = c == '\t' || (c == ' ' && (previousSpace_ || (atStart_ && i == 0)));
      previousSpace_ = c == ' ';
      if (!special) continue;
      Cp1252ToXml(bytes + start, i - start, out);
      start = i + 1;
      out += c == '\t' ? "<text:tab/>" : "<text:s/>";
    }
    Cp1252ToXml(bytes + start, length - start, out);
    if (length > 0) atStart_ = false;
  }
  void LineBreak() {
    std::string& out = Piece();
    out += kind_ == EKind::kDocx ? "<w:r><w:br/></w:r>" : "<text:line-break/>";
    atStart_ = false;
    previousSpace_ = false;
  }
  void Finish() {
    if (paragraph_ != nullptr && paragraph_->used != 0) CloseSpan(paragraph_->pieces[paragraph_->used - 1].markup);
    paragraph_ = nullptr;
  }

  // The automatic styles of the spans, by their format code.
  static std::string SpanStyles(bool declareNamespaces) {
    std::string styles;
    for (int code = 1; code < 8; ++code) {
      styles += "<style:style ";
      if (declareNamespaces) {
        styles += "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                  "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" ";
      }
      styles += "style:name=\"";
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
  // Names of their own, apart from the automatic styles a source document
  // has ("T1" and the like).
  static void AppendSpanStyleName(int code, std::string& out) {
    out += "MdfT";
    out += static_cast<char>('0' + code);
  }
  static int Code(const SCharFormat& format) {
    return (format.bold ? 1 : 0) | (format.italic ? 2 : 0) | (format.underline ? 4 : 0);
  }
  void CloseSpan(std::string& out) {
    if (kind_ == EKind::kOdt && Code(written_) != 0) out += "</text:span>";
    written_.bold = written_.italic = written_.underline = false;
  }
  // The piece the next markup goes to: a new one when the anchor moved.
  std::string& Piece() {
    std::vector<SPiece>& pieces = paragraph_->pieces;
    size_t& used = paragraph_->used;
    if (used == 0 || pieces[used - 1].anchor != pending_.anchor) {
      if (used != 0) CloseSpan(pieces[used - 1].markup);
      if (used == pieces.size()) pieces.emplace_back();
      pieces[used].anchor = pending_.anchor;
      pieces[used].markup.clear();
      ++used;
    }
    return pieces[used - 1].markup;
  }
  void DocxRun(const char* bytes, size_t length, std::string& out) {
    out += "<w:r>";
    if (pending_.bold || pending_.italic || pending_.underline) {
      out += "<w:rPr>";
      if (pending_.bold) out += "<w:b/>";
      if (pending_.italic) out += "<w:i/>";
      if (pending_.underline) out += "<w:u w:val=\"single\"/>";
      out += "</w:rPr>";
    }
    out += "<w:t xml:space=\"preserve\">";
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
      if (bytes[i] != '\t') continue;
      Cp1252ToXml(bytes + start, i - start, out);
      start = i + 1;
      out += "</w:t><w:tab/><w:t xml:space=\"preserve\">";
    }
    Cp1252ToXml(bytes + start, length - start, out);
    out += "</w:t></w:r>";
  }

  EKind kind_;
  SParagraph* paragraph_ = nullptr;
  SCharFormat written_;
  SCharFormat pending_;
  bool previousSpace_ = false;
  bool atStart_ = true;
};

// The document's paragraphs, pulled one at a time from the MDF: a writer
// asks for the next paragraph and the reader is stepped until it is whole.
class CParagraphFeed final : public IDocumentEvents {
 public:
  CParagraphFeed(EKind kind, CByteInput& input) : markup_(kind), reader_(input, *this) {}

  // Steps through the header; false when the MDF failed.
  bool ReadHeader() {
    while (!bodyBegun_ && reader_.Step()) {
    }
    return reader_.Result() == kOk;
  }
  // The next paragraph, or null at the end of the document (or when the
  // MDF failed: Result tells). Valid until the next call.
  SParagraph* Next() {
    while (!ready_ && reader_.Step()) {
    }
    if (!ready_) return nullptr;
    ready_ = false;
    return &slots_[readySlot_];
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
    open_ = true;
    slots_[building_].style = style;
    markup_.Begin(slots_[building_]);
  }
  void Format(const SCharFormat& format) override { markup_.Format(format); }
  void Text(const char* bytes, size_t length) override {
    Ensure();
    markup_.Text(bytes, length);
  }
  void LineBreak() override {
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
    ready_ = true;
    readySlot_ = building_;
    building_ ^= 1;
  }

  CParagraphMarkup markup_;
  CMdfEventReader reader_;
  // Two slots: the paragraph handed out and the one being read after it.
  SParagraph slots_[2];
  int building_ = 0;
  int readySlot_ = 0;
  bool ready_ = false;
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
           CParagraphMarkup::SpanStyles(false) + "</office:automatic-styles><office:body><office:text>";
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

// The source's text member, carried through: every node as it was, but
// each paragraph's text, which is the translation's, with the paragraph's
// inline objects put back among the translated pieces by their anchors.
class CCarriedTextMember final : public CBufferedProducer, private COfficeWalk {
 public:
  CCarriedTextMember(EKind kind, CParagraphFeed& feed, CZipReader& source)
      : COfficeWalk(kind), feed_(feed), xml_(source, TextMember(kind), *this), out_(buffer_) {}

  // Why the member could not be written: the source no longer fits the
  // document (kMalformed: write a new archive instead) or the MDF failed.
  bool SourceMismatch() const { return mismatch_; }
  int MdfResult() const { return feed_.Result(); }

 private:
  bool More() override {
    if (!started_) {
      started_ = true;
      buffer_ += Kind() == EKind::kDocx ? "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                        : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
      return true;
    }
    if (xml_.Step()) return !failed_;
    if (xml_.Result() != kOk) Mismatch();
    // Paragraphs the source no longer has.
    if (!failed_ && feed_.Next() != nullptr) Mismatch();
    if (!failed_ && feed_.Result() != kOk) failed_ = true;
    return false;
  }
  void Mismatch() {
    if (feed_.Result() == kOk) mismatch_ = true;
    failed_ = true;
    xml_.Fail(kMalformed);
  }

  void OutsideStart(const SXmlElement& element) override {
    if (Kind() == EKind::kOdt) {
      if (element.Is("office", "automatic-styles")) stylesSeen_ = true;
      if (element.Is("office", "body") && !stylesSeen_) {
        stylesSeen_ = true;
        out_.Raw("<office:automatic-styles>" + CParagraphMarkup::SpanStyles(true) + "</office:automatic-styles>");
      }
    }
    out_.Start(element);
  }
  void OutsideEnd(const char* prefix, const char* local) override {
    if (Kind() == EKind::kOdt && std::strcmp(prefix, "office") == 0 && std::strcmp(local, "automatic-styles") == 0) {
      out_.Raw(CParagraphMarkup::SpanStyles(true));
    }
    out_.End(prefix, local);
  }
  void OutsideCharacters(const char* utf8, size_t length) override { out_.Characters(utf8, length); }
  void OutsideOther(const std::string& markup) override { out_.Raw(markup); }

  void ParagraphStart(const SXmlElement& element) override {
    out_.Start(element);
    paragraph_ = feed_.Next();
    next_ = 0;
    if (paragraph_ == nullptr) Mismatch();
  }
  void ParagraphEnd(const char* prefix, const char* local) override {
    PiecesBefore(INT32_MAX);
    out_.End(prefix, local);
    paragraph_ = nullptr;
  }
  // The translated pieces that come before object `index`.
  void PiecesBefore(int32_t index) {
    if (paragraph_ == nullptr) return;
    const std::vector<SPiece>& pieces = paragraph_->pieces;
    while (next_ < paragraph_->used && pieces[next_].anchor < index) out_.Raw(pieces[next_++].markup);
  }
  void RunStart(const SXmlElement& element) override {
    runStart_.clear();
    CXmlOutput start(runStart_);
    start.Start(element);
    (void)start.Text();
    runProperties_.clear();
  }
  void ObjectBegins() override {
    PiecesBefore(Objects());
    // An object inside a run takes a run of its own, with the run's
    // properties.
    if (InRun()) out_.Raw(runStart_ + properties_.Text());
  }
  void ObjectEnds() override {
    if (InRun()) out_.Raw("</w:r>");
  }
  void UnitStart(EUnit unit, const SXmlElement& element) override {
    (unit == EUnit::kRunProperties ? properties_ : out_).Start(element);
  }
  void UnitEnd(EUnit unit, const char* prefix, const char* local) override {
    (unit == EUnit::kRunProperties ? properties_ : out_).End(prefix, local);
  }
  void UnitCharacters(EUnit unit, const char* utf8, size_t length) override {
    (unit == EUnit::kRunProperties ? properties_ : out_).Characters(utf8, length);
  }
  void UnitOther(EUnit unit, const std::string& markup) override {
    (unit == EUnit::kRunProperties ? properties_ : out_).Raw(markup);
  }

  CParagraphFeed& feed_;
  CXmlStream xml_;
  CXmlOutput out_;
  SParagraph* paragraph_ = nullptr;
  size_t next_ = 0;
  std::string runStart_;
  std::string runProperties_;
  CXmlOutput properties_{runProperties_};
  bool started_ = false;
  bool stylesSeen_ = false;
  bool mismatch_ = false;
};

// The archive over its source: every member copied but the text member.
// kMalformed when the source no longer fits the document.
int WriteOverSource(EKind kind, CParagraphFeed& feed, CZipReader& source, const char* path) {
  const char* const member = TextMember(kind);
  const int64_t count = source.Count();
  if (count < 0) return kMalformed;
  CCarriedTextMember text(kind, feed, source);
  CZipWriter archive(path);
  if (!archive.IsOpen()) return kOutputUnwritable;
  for (int64_t i = 0; i < count; ++i) {
    const char* const name = source.NameAt(static_cast<uint64_t>(i));
    if (name == nullptr) return kMalformed;
    const bool added = std::strcmp(name, member) == 0
                           ? archive.AddStream(name, text)
                           : archive.AddCopy(source, static_cast<uint64_t>(i), name, std::strcmp(name, "mimetype") == 0);
    if (!added) return kOutputUnwritable;
  }
  if (archive.Close()) return kOk;
  if (archive.ThrownResult() != kOk) return archive.ThrownResult();
  if (text.SourceMismatch()) return kMalformed;
  return text.MdfResult() != kOk ? text.MdfResult() : kOutputUnwritable;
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
// what was read from it; else, or when it turns out not to fit, a new one.
int WriteOffice(EKind kind, CByteInput& input, const char* path) {
  {
    CParagraphFeed feed(kind, input);
    if (!feed.ReadHeader()) return feed.Result();
    bool carried = false;
    if (!feed.Source().empty()) {
      CZipReader source(feed.Source().c_str());
      const bool fits = source.IsOpen() && source.Has(TextMember(kind)) &&
                        (feed.Fingerprint().empty() || feed.Fingerprint() == FingerprintOf(source, TextMember(kind)));
      if (fits) {
        carried = true;
        const int result = WriteOverSource(kind, feed, source, path);
        if (result != kMalformed) return result;
      }
    }
    if (!carried) return WriteNewArchive(kind, feed, path);
  }
  // The source did not fit after all: the document again from its start.
  if (!input.Rewind()) return kInputUnreadable;
  CParagraphFeed feed(kind, input);
  if (!feed.ReadHeader()) return feed.Result();
  return WriteNewArchive(kind, feed, path);
}

}  // namespace

int WriteOdt(CByteInput& mdf, const char* path) { return WriteOffice(EKind::kOdt, mdf, path); }

int WriteDocx(CByteInput& mdf, const char* path) { return WriteOffice(EKind::kDocx, mdf, path); }

}  // namespace mdfconv
