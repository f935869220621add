// Reading OpenDocument text and Office Open XML: one streamed pass over the
// text member.
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "converter/Formats.h"
#include "converter/OfficeWalk.h"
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

// Declares the fixed styles, and each named one as the body first uses it;
// answers the number of a name (the fixed ones by their names).
class CStyleNames {
 public:
  explicit CStyleNames(IDocumentEvents& events) : events_(events) {}

  void DeclareFixed() {
    events_.DeclareStyle(kOfficeNormal, kOfficeNormal, kStyleNormal);
    for (int level = 1; level <= 6; ++level) {
      events_.DeclareStyle(kOfficeHeading1 + level - 1, kOfficeNormal, HeadingStyleName(level));
    }
    events_.DeclareStyle(kOfficeBullet, kOfficeNormal, kStyleListBullet);
    events_.DeclareStyle(kOfficeNumber, kOfficeNormal, kStyleListNumber);
    events_.DeclareStyle(kOfficeCell, kOfficeNormal, kStyleTableCell);
  }
  void Add(const std::string& name) {
    if (Fixed(name) >= 0 || numbers_.count(name) != 0 || numbers_.size() >= kMaxStyles) return;
    const int32_t number = kFirstNamedStyle + static_cast<int32_t>(numbers_.size());
    numbers_[name] = number;
    events_.DeclareStyle(number, kOfficeNormal, name);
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

  IDocumentEvents& events_;
  std::map<std::string, int32_t> numbers_;
};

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

bool OnValue(const SXmlElement& element) {
  const std::string value = element.Attribute("w", "val");
  return value != "0" && value != "false" && value != "none";
}

// ---- Reading ------------------------------------------------------------

struct SOdfStyle {
  SCharFormat format;
  std::string parent;
};

// What both readers share: the text run gathered until its format
// changes, and the format with the paragraph's object count as its anchor.
class COfficeReader : public COfficeWalk {
 public:
  COfficeReader(EKind kind, IDocumentEvents& events) : COfficeWalk(kind), events_(events) {}

 protected:
  void Flush() {
    if (!run_.empty()) events_.Text(run_.data(), run_.size());
    run_.clear();
  }
  // Makes the run's format the one in force before bytes are added.
  void Use(SCharFormat format) {
    format.anchor = Anchor();
    if (format == sent_) return;
    Flush();
    events_.Format(format);
    sent_ = format;
  }
  void Begin(int32_t style) {
    Flush();
    events_.BeginParagraph(style);
    sent_ = SCharFormat();
  }
  void BreakLine() {
    Flush();
    events_.LineBreak();
  }

  IDocumentEvents& events_;
  SCharFormat sent_;
  std::string run_;
};

// The automatic styles come before the body; the paragraph styles are
// named as the paragraphs use them.
class COdtReader final : public COfficeReader {
 public:
  COdtReader(IDocumentEvents& events, CStyleNames& names) : COfficeReader(EKind::kOdt, events), names_(names) {}

 private:
  void OutsideStart(const SXmlElement& element) override {
    if (element.Is("text", "list-item")) ++lists_;
    if (element.Is("table", "table-cell")) ++cells_;
    if (element.Is("style", "style")) {
      current_ = element.Attribute("style", "name");
      if (automatic_.size() < kMaxStyles) automatic_[current_].parent = element.Attribute("style", "parent-style-name");
    } else if (element.Is("style", "text-properties") && automatic_.count(current_) != 0) {
      SCharFormat& format = automatic_[current_].format;
      format.bold = element.Attribute("fo", "font-weight") == "bold";
      format.italic = element.Attribute("fo", "font-style") == "italic";
      const std::string underline = element.Attribute("style", "text-underline-style");
      format.underline = !underline.empty() && underline != "none";
    }
  }
  void OutsideEnd(const char* prefix, const char* local) override {
    const std::string name = std::string(prefix) + ":" + local;
    if (name == "text:list-item" && lists_ > 0) --lists_;
    if (name == "table:table-cell" && cells_ > 0) --cells_;
  }
  void ParagraphStart(const SXmlElement& element) override {
    formats_.assign(1, SCharFormat());
    if (element.Is("text", "h")) {
      int level = std::atoi(element.Attribute("text", "outline-level").c_str());
      if (level < 1 || level > 6) level = 1;
      Begin(kOfficeHeading1 + level - 1);
      return;
    }
    std::string style = element.Attribute("text", "style-name");
    const auto found = automatic_.find(style);
    if (found != automatic_.end()) style = found->second.parent;
    style = DecodeOdfName(style);
    names_.Add(style);
    Begin(cells_ > 0 ? kOfficeCell : lists_ > 0 ? kOfficeBullet : names_.Number(style));
  }
  void ParagraphEnd(const char*, const char*) override { Flush(); }
  void SpanStart(const SXmlElement& element) override {
    SCharFormat format = formats_.back();
    const auto found = automatic_.find(element.Attribute("text", "style-name"));
    if (found != automatic_.end()) {
      format.bold = format.bold || found->second.format.bold;
      format.italic = format.italic || found->second.format.italic;
      format.underline = format.underline || found->second.format.underline;
    }
    formats_.push_back(format);
  }
  void SpanEnd() override {
    if (formats_.size() > 1) formats_.pop_back();
  }
  void Text(const char* utf8, size_t length) override {
    Use(formats_.back());
    Utf8ToCp1252(utf8, length, run_);
  }
  void Spaces(int32_t count) override {
    if (count > kMaxSpaces) {
      failed_ = true;
      return;
    }
    Use(formats_.back());
    run_.append(static_cast<size_t>(count), ' ');
  }
  void Tab() override {
    Use(formats_.back());
    run_ += '\t';
  }
  void LineBreak() override { BreakLine(); }

 public:
  bool HasFailed() const { return failed_; }

 private:
  std::map<std::string, SOdfStyle> automatic_;
  std::string current_;
  CStyleNames& names_;
  std::vector<SCharFormat> formats_ = std::vector<SCharFormat>(1);
  int lists_ = 0;
  int cells_ = 0;
  bool failed_ = false;
};

class CDocxReader final : public COfficeReader {
 public:
  CDocxReader(IDocumentEvents& events, CStyleNames& names) : COfficeReader(EKind::kDocx, events), names_(names) {}

 private:
  void OutsideStart(const SXmlElement& element) override {
    if (element.Is("w", "tc")) ++cells_;
  }
  void OutsideEnd(const char* prefix, const char* local) override {
    if (std::string(prefix) == "w" && std::string(local) == "tc" && cells_ > 0) --cells_;
  }
  void ParagraphStart(const SXmlElement&) override {
    style_.clear();
    listed_ = false;
    begun_ = false;
  }
  void UnitStart(EUnit unit, const SXmlElement& element) override {
    if (unit == EUnit::kHead) {
      if (element.Is("w", "pStyle")) {
        style_ = DocxStyleName(element.Attribute("w", "val"));
        names_.Add(style_);
      }
      if (element.Is("w", "numPr")) listed_ = true;
      return;
    }
    if (unit != EUnit::kRunProperties) return;
    if (element.Is("w", "b")) format_.bold = OnValue(element);
    if (element.Is("w", "i")) format_.italic = OnValue(element);
    if (element.Is("w", "u")) format_.underline = OnValue(element);
  }
  void RunStart(const SXmlElement&) override { format_ = SCharFormat(); }
  void Text(const char* utf8, size_t length) override {
    EnsureParagraph();
    Use(format_);
    Utf8ToCp1252(utf8, length, run_);
  }
  void Tab() override {
    EnsureParagraph();
    Use(format_);
    run_ += '\t';
  }
  void LineBreak() override {
    EnsureParagraph();
    BreakLine();
  }
  void ParagraphEnd(const char*, const char*) override {
    EnsureParagraph();
    Flush();
  }
  // A paragraph begins with its first text, once its properties are known.
  void EnsureParagraph() {
    if (begun_) return;
    begun_ = true;
    Begin(cells_ > 0 ? kOfficeCell : listed_ && style_.empty() ? kOfficeBullet : names_.Number(style_));
  }

  CStyleNames& names_;
  std::string style_;
  bool listed_ = false;
  bool begun_ = false;
  int cells_ = 0;
  SCharFormat format_;
};

// Both office formats: the archive must hold the text member; the source's
// path is declared so that the way back can write over it. The text member
// is read once, each paragraph style declared as it first comes.
int ReadOffice(EKind kind, const char* path, const std::string& name, IDocumentEvents& events) {
  CZipReader archive(path);
  const char* const member = TextMember(kind);
  if (!archive.IsOpen() || !archive.Has(member)) return kMalformed;
  events.DeclareSource(path, FingerprintOf(archive, member));
  events.DocumentName(name);
  events.StylesFollow();
  CStyleNames names(events);
  names.DeclareFixed();
  if (kind == EKind::kOdt) {
    COdtReader reader(events, names);
    CXmlStream text(archive, member, reader);
    if (const int result = text.Run(); result != kOk) return result;
    if (reader.HasFailed()) return kPastLimit;
  } else {
    CDocxReader reader(events, names);
    CXmlStream text(archive, member, reader);
    if (const int result = text.Run(); result != kOk) return result;
  }
  return events.End();
}

}  // namespace

int ReadOdt(const char* path, const std::string& name, IDocumentEvents& events) {
  return ReadOffice(EKind::kOdt, path, name, events);
}

int ReadDocx(const char* path, const std::string& name, IDocumentEvents& events) {
  return ReadOffice(EKind::kDocx, path, name, events);
}

}  // namespace mdfconv
