#include <map>
#include <string>
#include <vector>

#include "converter/Formats.h"
#include "converter/OfficeTemplate.h"
#include "converter/ZipXml.h"

namespace mdfconv {

namespace {

constexpr size_t kMaxStyles = 1000;
constexpr int32_t kMaxSpaces = 1000;

// The styles every office document is read with; the names a document
// uses besides them are numbered from kFirstNamedStyle.
enum EOfficeStyle : int32_t {
  kOfficeNormal = 0,
  kOfficeHeading1 = 1,  // to 6
  kOfficeBullet = 7,
  kOfficeNumber = 8,
  kOfficeCell = 9,
  kFirstNamedStyle = 10,
};

// Declares the fixed styles and the named ones; answers the number of a
// name (the fixed ones by their names).
class CStyleNames {
 public:
  void Add(const std::string& name) {
    if (Fixed(name) >= 0 || numbers_.count(name) != 0 || numbers_.size() >= kMaxStyles) return;
    const int32_t number = kFirstNamedStyle + static_cast<int32_t>(numbers_.size());
    numbers_[name] = number;
  }
  void Declare(IDocumentEvents& events) const {
    events.DeclareStyle(kOfficeNormal, kOfficeNormal, kStyleNormal);
    for (int level = 1; level <= 6; ++level) {
      events.DeclareStyle(kOfficeHeading1 + level - 1, kOfficeNormal, HeadingStyleName(level));
    }
    events.DeclareStyle(kOfficeBullet, kOfficeNormal, kStyleListBullet);
    events.DeclareStyle(kOfficeNumber, kOfficeNormal, kStyleListNumber);
    events.DeclareStyle(kOfficeCell, kOfficeNormal, kStyleTableCell);
    // In number order, so a document reads the same every time.
    std::vector<const std::string*> byNumber(numbers_.size());
    for (const auto& [name, number] : numbers_) byNumber[number - kFirstNamedStyle] = &name;
    for (size_t i = 0; i < byNumber.size(); ++i) {
      events.DeclareStyle(kFirstNamedStyle + static_cast<int32_t>(i), kOfficeNormal, *byNumber[i]);
    }
  }
  int32_t Number(const std::string& name) const {
    const int32_t fixed = Fixed(name);
    if (fixed >= 0) return fixed;
    const auto found = numbers_.find(name);
    return found != numbers_.end() ? found->second : kOfficeNormal;
  }

 private:
  static int32_t Fixed(const std::string& name) {
    if (name.empty() || name == kStyleNormal || name == "Standard") return kOfficeNormal;
    if (const int level = HeadingLevelOf(name); level > 0) return kOfficeHeading1 + level - 1;
    if (name == kStyleListBullet) return kOfficeBullet;
    if (name == kStyleListNumber) return kOfficeNumber;
    if (name == kStyleTableCell) return kOfficeCell;
    return -1;
  }

  std::map<std::string, int32_t> numbers_;
};

// ODF writes a blank in a style name as "_20_".
std::string DecodeOdfName(std::string name) {
  for (size_t at = name.find("_20_"); at != std::string::npos; at = name.find("_20_", at)) {
    name.replace(at, 4, " ");
  }
  return name;
}

std::string EncodeOdfName(std::string name) {
  for (size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at)) {
    name.replace(at, 1, "_20_");
  }
  return name;
}

// ---- OpenDocument text --------------------------------------------------

struct SOdfStyle {
  SCharFormat format;
  std::string parent;
};

class COdtReader {
 public:
  COdtReader(CZipReader& archive, IDocumentEvents& events) : archive_(archive), events_(events) {}
  // The first pass: the styles the body uses; then their declaration; then
  // the body.
  int Survey();
  void DeclareStyles() { names_.Declare(events_); }
  int Body();

 private:
  void Begin(int32_t style);
  void Text(const std::string& utf8);

  struct SFrame {
    SCharFormat format;
    int lists = 0;
    int cells = 0;
  };

  CZipReader& archive_;
  IDocumentEvents& events_;
  std::map<std::string, SOdfStyle> automatic_;
  CStyleNames names_;
  bool inParagraph_ = false;
  SCharFormat sent_;
  std::string run_;
};

int COdtReader::Survey() {
  CXmlMember xml(archive_, "content.xml");
  std::string current;
  while (xml.Next()) {
    if (!xml.IsStart()) continue;
    const std::string element = xml.Name();
    if (element == "style:style") {
      current = xml.Attribute("style:name");
      if (automatic_.size() < kMaxStyles) automatic_[current].parent = xml.Attribute("style:parent-style-name");
    } else if (element == "style:text-properties" && automatic_.count(current) != 0) {
      SCharFormat& format = automatic_[current].format;
      format.bold = xml.Attribute("fo:font-weight") == "bold";
      format.italic = xml.Attribute("fo:font-style") == "italic";
      const std::string underline = xml.Attribute("style:text-underline-style");
      format.underline = !underline.empty() && underline != "none";
    } else if (element == "text:p") {
      std::string style = xml.Attribute("text:style-name");
      const auto found = automatic_.find(style);
      if (found != automatic_.end()) style = found->second.parent;
      names_.Add(DecodeOdfName(style));
    }
  }
  return xml.Result();
}

void COdtReader::Begin(int32_t style) {
  if (!run_.empty()) events_.Text(run_.data(), run_.size());
  run_.clear();
  events_.BeginParagraph(style);
  inParagraph_ = true;
  sent_ = SCharFormat();
}

int COdtReader::Body() {
  CXmlMember xml(archive_, "content.xml");
  std::vector<SFrame> frames(1);
  while (xml.Next()) {
    if (xml.IsText()) {
      if (!inParagraph_) continue;
      if (!(frames.back().format == sent_)) {
        if (!run_.empty()) events_.Text(run_.data(), run_.size());
        run_.clear();
        events_.Format(frames.back().format);
        sent_ = frames.back().format;
      }
      Utf8ToCp1252(xml.Value(), run_);
      continue;
    }
    if (xml.IsStart()) {
      const std::string element = xml.Name();
      SFrame frame = frames.back();
      if (element == "text:h") {
        int level = std::atoi(xml.Attribute("text:outline-level").c_str());
        if (level < 1 || level > 6) level = 1;
        Begin(kOfficeHeading1 + level - 1);
      } else if (element == "text:p") {
        std::string style = xml.Attribute("text:style-name");
        const auto found = automatic_.find(style);
        if (found != automatic_.end()) style = found->second.parent;
        Begin(frame.cells > 0 ? kOfficeCell : frame.lists > 0 ? kOfficeBullet : names_.Number(DecodeOdfName(style)));
      } else if (element == "text:span") {
        const auto found = automatic_.find(xml.Attribute("text:style-name"));
        if (found != automatic_.end()) {
          frame.format.bold = frame.format.bold || found->second.format.bold;
          frame.format.italic = frame.format.italic || found->second.format.italic;
          frame.format.underline = frame.format.underline || found->second.format.underline;
        }
      } else if (element == "text:list-item") {
        ++frame.lists;
      } else if (element == "table:table-cell") {
        ++frame.cells;
      } else if (inParagraph_ && element == "text:s") {
        int count = std::atoi(xml.Attribute("text:c").c_str());
        if (count < 1) count = 1;
        if (count > kMaxSpaces) return kPastLimit;
        run_.append(static_cast<size_t>(count), ' ');
      } else if (inParagraph_ && element == "text:tab") {
        run_ += '\t';
      } else if (inParagraph_ && element == "text:line-break") {
        if (!run_.empty()) events_.Text(run_.data(), run_.size());
        run_.clear();
        events_.LineBreak();
      }
      if (!xml.IsEmptyElement()) frames.push_back(frame);
      continue;
    }
    if (xml.IsEnd()) {
      const std::string element = xml.Name();
      if (frames.size() > 1) frames.pop_back();
      if (element == "text:p" || element == "text:h") {
        if (!run_.empty()) events_.Text(run_.data(), run_.size());
        run_.clear();
        inParagraph_ = false;
      }
    }
  }
  return xml.Result();
}

// ---- Office Open XML ------------------------------------------------------

// "Heading1" (Word's style id) reads as "heading 1".
std::string DocxStyleName(const std::string& id) {
  if (id.size() == 8 && (id.rfind("Heading", 0) == 0 || id.rfind("heading", 0) == 0) && id[7] >= '1' &&
      id[7] <= '6') {
    return HeadingStyleName(id[7] - '0');
  }
  if (id == "ListBullet" || id == "ListParagraph") return kStyleListBullet;
  if (id == "ListNumber") return kStyleListNumber;
  if (id == "TableContents") return kStyleTableCell;
  return id;
}

bool OnValue(const CXmlMember& xml) {
  const std::string value = xml.Attribute("w:val");
  return value != "0" && value != "false" && value != "none";
}

class CDocxReader {
 public:
  CDocxReader(CZipReader& archive, IDocumentEvents& events) : archive_(archive), events_(events) {}
  // The first pass: the styles the body uses; then their declaration; then
  // the body.
  int Survey();
  void DeclareStyles() { names_.Declare(events_); }
  int Body();

 private:
  void EnsureParagraph();
  void Flush() {
    if (!run_.empty()) events_.Text(run_.data(), run_.size());
    run_.clear();
  }

  CZipReader& archive_;
  IDocumentEvents& events_;
  CStyleNames names_;
  // The paragraph being read: its style so far, and whether it has begun.
  std::string style_;
  bool listed_ = false;
  int cells_ = 0;
  bool begun_ = false;
  bool inParagraph_ = false;
  bool inText_ = false;
  bool inRunProperties_ = false;
  SCharFormat format_;
  SCharFormat sent_;
  std::string run_;
};

int CDocxReader::Survey() {
  CXmlMember xml(archive_, "word/document.xml");
  while (xml.Next()) {
    if (xml.IsStart() && xml.Name() == "w:pStyle") names_.Add(DocxStyleName(xml.Attribute("w:val")));
  }
  return xml.Result();
}

void CDocxReader::EnsureParagraph() {
  if (begun_) return;
  begun_ = true;
  const int32_t style = cells_ > 0 ? kOfficeCell : listed_ && style_.empty() ? kOfficeBullet : names_.Number(style_);
  events_.BeginParagraph(style);
  sent_ = SCharFormat();
}

int CDocxReader::Body() {
  CXmlMember xml(archive_, "word/document.xml");
  while (xml.Next()) {
    const std::string element = xml.IsText() ? std::string() : xml.Name();
    if (xml.IsText()) {
      if (!inText_) continue;
      EnsureParagraph();
      if (!(format_ == sent_)) {
        Flush();
        events_.Format(format_);
        sent_ = format_;
      }
      Utf8ToCp1252(xml.Value(), run_);
      continue;
    }
    if (xml.IsStart()) {
      if (element == "w:p") {
        style_.clear();
        listed_ = false;
        begun_ = false;
        inParagraph_ = true;
      } else if (element == "w:pStyle") {
        style_ = DocxStyleName(xml.Attribute("w:val"));
      } else if (element == "w:numPr") {
        listed_ = true;
      } else if (element == "w:tc") {
        ++cells_;
      } else if (element == "w:r") {
        format_ = SCharFormat();
      } else if (element == "w:rPr") {
        inRunProperties_ = !xml.IsEmptyElement();
      } else if (inRunProperties_ && element == "w:b") {
        format_.bold = OnValue(xml);
      } else if (inRunProperties_ && element == "w:i") {
        format_.italic = OnValue(xml);
      } else if (inRunProperties_ && element == "w:u") {
        format_.underline = OnValue(xml);
      } else if (element == "w:t") {
        inText_ = !xml.IsEmptyElement();
      } else if (inParagraph_ && element == "w:tab" && !inRunProperties_) {
        EnsureParagraph();
        run_ += '\t';
      } else if (inParagraph_ && (element == "w:br" || element == "w:cr")) {
        EnsureParagraph();
        Flush();
        events_.LineBreak();
      }
      if (!xml.IsEmptyElement()) continue;
    }
    if (xml.IsEnd()) {
      if (element == "w:p") {
        EnsureParagraph();
        Flush();
        inParagraph_ = false;
      } else if (element == "w:tc" && cells_ > 0) {
        --cells_;
      } else if (element == "w:rPr") {
        inRunProperties_ = false;
      } else if (element == "w:t") {
        inText_ = false;
      }
    }
  }
  return xml.Result();
}

// ---- Writing ------------------------------------------------------------

// What both office writers share: the styles by number, the paragraph
// kind of each, and the format runs.
class COfficeWriter : public IDocumentEvents {
 public:
  COfficeWriter(CByteOutput& output, const char* path) : output_(output), path_(path) {}

  void DocumentName(const std::string&) override {}
  void DeclareFont(int32_t, const std::string&) override {}
  void DeclareStyle(int32_t number, int32_t, const std::string& name) override {
    if (styles_.size() < 10000) styles_[number] = name;
  }
  void DeclareProperty(char, int32_t) override {}
  void DeclareSource(const std::string& path) override { source_ = path; }
  void Format(const SCharFormat& format) override { pending_ = format; }
  void SectionBreak() override {}

 protected:
  std::string StyleName(int32_t style) const {
    const auto found = styles_.find(style);
    return found != styles_.end() ? found->second : std::string(kStyleNormal);
  }
  // The archive is written by the zip library under the path; the byte
  // output opened on it is not used. Over the source archive when there is
  // one that fits: then true, with the result.
  bool EndOverSource(EOfficeKind kind, const std::string& styles, int& result) {
    (void)output_.Close();
    if (source_.empty()) return false;
    result = WriteOverSource(kind, source_, path_.c_str(), SOfficeText{body_, paragraphs_, styles});
    return result != kMalformed;
  }
  int End(const std::vector<SZipMember>& members) {
    (void)output_.Close();
    return WriteZip(path_.c_str(), members) ? kOk : kOutputUnwritable;
  }
  void MarkParagraphStart() { paragraphs_.emplace_back(body_.size(), body_.size()); }
  void MarkParagraphEnd() {
    if (!paragraphs_.empty()) paragraphs_.back().second = body_.size();
  }

  CByteOutput& output_;
  std::string path_;
  std::map<int32_t, std::string> styles_;
  SCharFormat pending_;
  SCharFormat written_;
  std::string body_;
  // Each paragraph's inner markup in body_.
  std::vector<std::pair<size_t, size_t>> paragraphs_;
  std::string source_;
};

class COdtWriter final : public COfficeWriter {
 public:
  using COfficeWriter::COfficeWriter;

  void BeginParagraph(int32_t style) override {
    CloseParagraph();
    const std::string name = StyleName(style);
    const bool listed = name == kStyleListBullet || name == kStyleListNumber;
    if (listed != inList_) {
      body_ += listed ? "<text:list>" : "</text:list>";
      inList_ = listed;
    }
    if (const int level = HeadingLevelOf(name); level > 0) {
      closing_ = "</text:h>";
      body_ += "<text:h text:outline-level=\"" + std::to_string(level) + "\">";
    } else {
      closing_ = listed ? "</text:p></text:list-item>" : "</text:p>";
      body_ += listed ? "<text:list-item><text:p>" : "<text:p text:style-name=\"";
      if (!listed) {
        Cp1252ToXml(name == kStyleNormal ? "Standard" : EncodeOdfName(name).c_str(),
                    name == kStyleNormal ? 8 : EncodeOdfName(name).size(), body_);
        body_ += "\">";
      }
    }
    MarkParagraphStart();
    written_ = SCharFormat();
    pending_ = SCharFormat();
  }
  void Text(const char* bytes, size_t length) override {
    if (closing_.empty()) BeginParagraph(0);
    if (!(pending_ == written_)) {
      if (Code(written_) != 0) body_ += "</text:span>";
      if (Code(pending_) != 0) body_ += "<text:span text:style-name=\"" + SpanStyleName(Code(pending_)) + "\">";
      written_ = pending_;
    }
    for (size_t i = 0; i < length; ++i) {
      if (bytes[i] == '\t') {
        body_ += "<text:tab/>";
      } else if (bytes[i] == ' ' && (previousSpace_ || atStart_)) {
        body_ += "<text:s/>";
      } else {
        Cp1252ToXml(bytes + i, 1, body_);
      }
      previousSpace_ = bytes[i] == ' ';
      atStart_ = false;
    }
  }
  void LineBreak() override {
    if (closing_.empty()) BeginParagraph(0);
    body_ += "<text:line-break/>";
  }
  int End() override {
    CloseParagraph();
    if (inList_) body_ += "</text:list>";
    int result = kOk;
    if (EndOverSource(EOfficeKind::kOdt, SpanStyles(), result)) return result;
    std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
        "<office:automatic-styles>";
    content += SpanStyles();
    content += "</office:automatic-styles><office:body><office:text>" + body_ +
               "</office:text></office:body></office:document-content>\n";
    const std::string manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>\n";
    return COfficeWriter::End({{"mimetype", "application/vnd.oasis.opendocument.text", true},
                               {"META-INF/manifest.xml", manifest, false},
                               {"content.xml", content, false}});
  }

 private:
  // The automatic styles of the spans, by their format code.
  static std::string SpanStyles() {
    std::string styles;
    for (int code = 1; code < 8; ++code) {
      styles += "<style:style style:name=\"" + SpanStyleName(code) +
                "\" style:family=\"text\"><style:text-properties";
      if (code & 1) styles += " fo:font-weight=\"bold\"";
      if (code & 2) styles += " fo:font-style=\"italic\"";
      if (code & 4) styles += " style:text-underline-style=\"solid\"";
      styles += "/></style:style>";
    }
    return styles;
  }
  // Names of their own, apart from the automatic styles a source document
  // has ("T1" and the like).
  static std::string SpanStyleName(int code) { return "MdfT" + std::to_string(code); }
  static int Code(const SCharFormat& format) {
    return (format.bold ? 1 : 0) | (format.italic ? 2 : 0) | (format.underline ? 4 : 0);
  }
  void CloseParagraph() {
    if (closing_.empty()) return;
    if (Code(written_) != 0) body_ += "</text:span>";
    MarkParagraphEnd();
    body_ += closing_;
    closing_.clear();
    previousSpace_ = false;
    atStart_ = true;
  }

  std::string closing_;
  bool inList_ = false;
  bool previousSpace_ = false;
  bool atStart_ = true;
};

class CDocxWriter final : public COfficeWriter {
 public:
  using COfficeWriter::COfficeWriter;

  void BeginParagraph(int32_t style) override {
    CloseParagraph();
    body_ += "<w:p>";
    const std::string id = StyleId(StyleName(style));
    if (!id.empty()) body_ += "<w:pPr><w:pStyle w:val=\"" + id + "\"/></w:pPr>";
    MarkParagraphStart();
    open_ = true;
  }
  void Text(const char* bytes, size_t length) override {
    if (!open_) BeginParagraph(0);
    body_ += "<w:r>";
    if (pending_.bold || pending_.italic || pending_.underline) {
      body_ += "<w:rPr>";
      if (pending_.bold) body_ += "<w:b/>";
      if (pending_.italic) body_ += "<w:i/>";
      if (pending_.underline) body_ += "<w:u w:val=\"single\"/>";
      body_ += "</w:rPr>";
    }
    body_ += "<w:t xml:space=\"preserve\">";
    for (size_t i = 0; i < length; ++i) {
      if (bytes[i] == '\t') {
        body_ += "</w:t><w:tab/><w:t xml:space=\"preserve\">";
      } else {
        Cp1252ToXml(bytes + i, 1, body_);
      }
    }
    body_ += "</w:t></w:r>";
  }
  void LineBreak() override {
    if (!open_) BeginParagraph(0);
    body_ += "<w:r><w:br/></w:r>";
  }
  int End() override {
    CloseParagraph();
    int result = kOk;
    if (EndOverSource(EOfficeKind::kDocx, std::string(), result)) return result;
    const char* const kMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    const std::string document = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
                                 "<w:document xmlns:w=\"" + kMain + "\"><w:body>" + body_ +
                                 "</w:body></w:document>\n";
    std::string styles = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
                         "<w:styles xmlns:w=\"" + kMain + "\">";
    for (const auto& [number, name] : styles_) {
      const std::string id = StyleId(name);
      if (id.empty()) continue;
      styles += "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\"><w:name w:val=\"";
      Cp1252ToXml(name.data(), name.size(), styles);
      styles += "\"/></w:style>";
    }
    styles += "</w:styles>\n";
    const std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "</Types>\n";
    const std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>\n";
    const std::string documentRels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/></Relationships>\n";
    return COfficeWriter::End({{"[Content_Types].xml", types, false},
                               {"_rels/.rels", rels, false},
                               {"word/_rels/document.xml.rels", documentRels, false},
                               {"word/document.xml", document, false},
                               {"word/styles.xml", styles, false}});
  }

 private:
  // Word's id of a style: "Heading1" for "heading 1", the name without its
  // blanks otherwise; empty for the normal style.
  static std::string StyleId(const std::string& name) {
    if (name == kStyleNormal) return std::string();
    if (const int level = HeadingLevelOf(name); level > 0) return "Heading" + std::to_string(level);
    std::string id;
    for (const char c : name) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) id += c;
    }
    return id;
  }
  void CloseParagraph() {
    if (open_) MarkParagraphEnd();
    if (open_) body_ += "</w:p>";
    open_ = false;
  }

  bool open_ = false;
};

// Both office formats: the archive must hold the body member; the source's
// path is declared so that the way back can write over it.
template <class TReader>
int ReadOfficeArchive(const char* path, const char* body, const std::string& name,
                      IDocumentEvents& events) {
  CZipReader archive(path);
  if (!archive.IsOpen() || !archive.Has(body)) return kMalformed;
  events.DeclareSource(path);
  events.DocumentName(name);
  TReader reader(archive, events);
  int result = reader.Survey();
  if (result != kOk) return result;
  reader.DeclareStyles();
  result = reader.Body();
  if (result != kOk) return result;
  return events.End();
}

}  // namespace

int ReadOdt(const char* path, const std::string& name, IDocumentEvents& events) {
  return ReadOfficeArchive<COdtReader>(path, "content.xml", name, events);
}

int ReadDocx(const char* path, const std::string& name, IDocumentEvents& events) {
  return ReadOfficeArchive<CDocxReader>(path, "word/document.xml", name, events);
}

std::unique_ptr<IDocumentEvents> MakeOdtWriter(CByteOutput& output, const char* path) {
  return std::make_unique<COdtWriter>(output, path);
}

std::unique_ptr<IDocumentEvents> MakeDocxWriter(CByteOutput& output, const char* path) {
  return std::make_unique<CDocxWriter>(output, path);
}

}  // namespace mdfconv
