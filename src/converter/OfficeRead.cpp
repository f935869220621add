// Reading OpenDocument text and Office Open XML: one streamed pass over the
// text member.
#include <cstdlib>
#include <cstring>
#include <deque>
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

// Declares the fixed styles, and each named one as the body first uses it;
// answers the number of a name (the fixed ones by their names).
class CStyleNames {
 public:
  explicit CStyleNames(IDocumentEvents& events) : events_(events) {}

  void DeclareFixed() { DeclareReadStyles(events_); }
  void Add(const std::string& name) {
    if (Fixed(name) >= 0 || numbers_.count(name) != 0 || numbers_.size() >= kMaxStyles) return;
    const int32_t number = kFirstOwnStyle + static_cast<int32_t>(numbers_.size());
    numbers_[name] = number;
    events_.DeclareStyle(number, kReadNormal, name);
  }
  int32_t Number(const std::string& name) const {
    const int32_t fixed = Fixed(name);
    if (fixed >= 0) return fixed;
    const auto found = numbers_.find(name);
    return found != numbers_.end() ? found->second : kReadNormal;
  }

 private:
  static int32_t Fixed(const std::string& name) {
    if (name.empty() || name == kStyleNormal || name == "Standard") return kReadNormal;
    if (const int level = HeadingLevelOf(name); level > 0) return kReadHeading1 + level - 1;
    if (name == kStyleListBullet) return kReadBullet;
    if (name == kStyleListNumber) return kReadNumber;
    if (name == kStyleTableCell) return kReadCell;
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

// The events of a paragraph inside another's object, kept until that one
// ends, so that the document's paragraphs come in the order they begin.
class CRecordedParagraph final : public IDocumentEvents {
 public:
  void DocumentName(const std::string&) override {}
  void DeclareFont(int32_t, const std::string&) override {}
  void DeclareStyle(int32_t, int32_t, const std::string&) override {}
  void DeclareProperty(char, int32_t) override {}
  void BeginParagraph(int32_t style) override { events_.push_back({kBegin, style, SCharFormat(), std::string()}); }
  void Format(const SCharFormat& format) override { events_.push_back({kFormat, 0, format, std::string()}); }
  void Text(const char* bytes, size_t length) override {
    events_.push_back({kText, 0, SCharFormat(), std::string(bytes, length)});
  }
  void LineBreak(const std::string& markup) override { events_.push_back({kBreak, 0, SCharFormat(), markup}); }
  void SectionBreak() override {}
  int End() override { return kOk; }

  void Replay(IDocumentEvents& events) const {
    for (const SEvent& event : events_) {
      switch (event.kind) {
        case kBegin:
          events.BeginParagraph(event.style);
          break;
        case kFormat:
          events.Format(event.format);
          break;
        case kText:
          events.Text(event.bytes.data(), event.bytes.size());
          break;
        case kBreak:
          events.LineBreak(event.bytes);
          break;
      }
    }
  }

 private:
  enum EKindOfEvent { kBegin, kFormat, kText, kBreak };
  struct SEvent {
    EKindOfEvent kind;
    int32_t style;
    SCharFormat format;
    std::string bytes;
  };
  std::vector<SEvent> events_;
};

// What both readers share: the text run gathered until its format changes,
// the format with the context of the run's wrappers (their start tags) as
// its markup and the paragraph's object count as its anchor, and the
// paragraphs inside objects, recorded until the outermost one ends.
class COfficeReader : public COfficeWalk {
 public:
  COfficeReader(EKind kind, IDocumentEvents& events) : COfficeWalk(kind), events_(events) {}

 protected:
  // The paragraph being read, one per nesting level. The first `open_`
  // of paragraphs_ are open, and the first `wrapperCount` of a paragraph's
  // wrappers; the others keep their strings' room for the next ones.
  struct SParagraphState {
    IDocumentEvents* out = nullptr;
    SCharFormat sent;
    std::string run;
    std::vector<std::string> wrappers;
    std::vector<SCharFormat> wrapperFormats;
    size_t wrapperCount = 0;
    bool begun = false;
  };

  SParagraphState& Current() { return paragraphs_[open_ - 1]; }
  void Flush() {
    SParagraphState& paragraph = Current();
    if (!paragraph.run.empty()) paragraph.out->Text(paragraph.run.data(), paragraph.run.size());
    paragraph.run.clear();
  }
  // Makes the run's format the one in force before bytes are added; the
  // format is made again only after something it depends on changed.
  void Use(const SCharFormat& format, const std::string& run) {
    if (!changed_ && Anchor() == usedAnchor_) return;
    changed_ = false;
    usedAnchor_ = Anchor();
    SParagraphState& paragraph = Current();
    using_.bold = format.bold;
    using_.italic = format.italic;
    using_.underline = format.underline;
    using_.font = format.font;
    using_.size = format.size;
    using_.anchor = Anchor();
    using_.markup.clear();
    for (size_t i = 0; i < paragraph.wrapperCount; ++i) using_.markup += paragraph.wrappers[i];
    using_.markup += run;
    if (using_ == paragraph.sent) return;
    Flush();
    paragraph.out->Format(using_);
    paragraph.sent = using_;
  }
  void Open() {
    IDocumentEvents* out = &events_;
    if (open_ != 0) {
      Flush();
      recorded_.emplace_back();
      out = &recorded_.back();
    }
    if (open_ == paragraphs_.size()) paragraphs_.emplace_back();
    SParagraphState& state = paragraphs_[open_++];
    state.out = out;
    state.run.clear();
    state.wrapperCount = 0;
    state.begun = false;
    Changed();
  }
  void Begin(int32_t style) {
    SParagraphState& paragraph = Current();
    Changed();
    paragraph.begun = true;
    paragraph.out->BeginParagraph(style);
    // Back to no format, the markup's room kept.
    std::string markup = std::move(paragraph.sent.markup);
    markup.clear();
    paragraph.sent = SCharFormat();
    paragraph.sent.markup = std::move(markup);
  }
  void Close() {
    Flush();
    --open_;
    Changed();
    if (open_ != 0) return;
    for (const CRecordedParagraph& nested : recorded_) nested.Replay(events_);
    recorded_.clear();
  }
  void BreakLine() {
    Flush();
    Current().out->LineBreak(std::string());
  }
  void AddWrapper(const SXmlElement& element, const SCharFormat& format) {
    SParagraphState& paragraph = Current();
    if (paragraph.wrapperCount == paragraph.wrappers.size()) {
      paragraph.wrappers.emplace_back();
      paragraph.wrapperFormats.emplace_back();
    }
    std::string& tag = paragraph.wrappers[paragraph.wrapperCount];
    tag.clear();
    CXmlOutput out(tag);
    out.Start(element);
    (void)out.Text();
    paragraph.wrapperFormats[paragraph.wrapperCount++] = format;
    Changed();
  }
  void RemoveWrapper() {
    if (Current().wrapperCount == 0) return;
    --Current().wrapperCount;
    Changed();
  }
  // The formats the wrappers give the runs inside them.
  const SCharFormat& WrapperFormat() const {
    static const SCharFormat kNone;
    const SParagraphState& paragraph = paragraphs_[open_ - 1];
    return paragraph.wrapperCount == 0 ? kNone : paragraph.wrapperFormats[paragraph.wrapperCount - 1];
  }

  // The blank the words see where a space of another kind stands; the
  // space is an object of its own after it.
  void BlankBeforeSpace(const char*, size_t) override { Text(" ", 1); }

  // Something the runs' formats depend on changed since the last Use.
  void Changed() { changed_ = true; }
  bool IsChanged() const { return changed_ || Anchor() != usedAnchor_; }

  IDocumentEvents& events_;
  std::vector<SParagraphState> paragraphs_;
  size_t open_ = 0;
  std::deque<CRecordedParagraph> recorded_;
  bool changed_ = true;
  int32_t usedAnchor_ = -1;
  // The format Use last made, kept for its markup's room.
  SCharFormat using_;
};

// The automatic styles come before the body; the paragraph styles are
// named as the paragraphs use them.
class COdtReader final : public COfficeReader {
 public:
  COdtReader(IDocumentEvents& events, CStyleNames& names) : COfficeReader(EKind::kOdt, events), names_(names) {}
  bool HasFailed() const { return failed_; }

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
    Open();
    if (element.Is("text", "h")) {
      int level = std::atoi(element.Attribute("text", "outline-level").c_str());
      if (level < 1 || level > 6) level = 1;
      Begin(kReadHeading1 + level - 1);
      return;
    }
    std::string style = element.Attribute("text", "style-name");
    const auto found = automatic_.find(style);
    if (found != automatic_.end()) style = found->second.parent;
    style = DecodeOdfName(style);
    names_.Add(style);
    Begin(cells_ > 0 ? kReadCell : lists_ > 0 ? kReadBullet : names_.Number(style));
  }
  void ParagraphEnd(const char*, const char*) override { Close(); }
  void WrapperStart(const SXmlElement& element) override {
    SCharFormat format = WrapperFormat();  // a copy: the wrappers grow
    const auto found = automatic_.find(element.Attribute("text", "style-name"));
    if (element.Is("text", "span") && found != automatic_.end()) {
      format.bold = format.bold || found->second.format.bold;
      format.italic = format.italic || found->second.format.italic;
      format.underline = format.underline || found->second.format.underline;
    }
    AddWrapper(element, format);
  }
  void WrapperEnd() override { RemoveWrapper(); }
  void Text(const char* utf8, size_t length) override {
    Use(WrapperFormat(), std::string());
    Utf8ToCp1252(utf8, length, Current().run);
  }
  void Spaces(int32_t count) override {
    if (count > kMaxSpaces) {
      failed_ = true;
      return;
    }
    Use(WrapperFormat(), std::string());
    Current().run.append(static_cast<size_t>(count), ' ');
  }
  void Tab() override {
    Use(WrapperFormat(), std::string());
    Current().run += '\t';
  }
  void LineBreak() override {
    Use(WrapperFormat(), std::string());
    BreakLine();
  }

  std::map<std::string, SOdfStyle> automatic_;
  std::string current_;
  CStyleNames& names_;
  int lists_ = 0;
  int cells_ = 0;
  bool failed_ = false;
};

// A run's context is its wrappers' start tags, its own start tag and its
// properties.
class CDocxReader final : public COfficeReader {
 public:
  CDocxReader(IDocumentEvents& events, CStyleNames& names) : COfficeReader(EKind::kDocx, events), names_(names) {}

 private:
  struct SDocxParagraph {
    std::string style;
    bool listed = false;
  };

  void OutsideStart(const SXmlElement& element) override {
    if (element.Is("w", "tc")) ++cells_;
  }
  void OutsideEnd(const char* prefix, const char* local) override {
    if (std::strcmp(prefix, "w") == 0 && std::strcmp(local, "tc") == 0 && cells_ > 0) --cells_;
  }
  void ParagraphStart(const SXmlElement&) override {
    Open();
    docx_.emplace_back();
  }
  void UnitStart(EUnit unit, const SXmlElement& element) override {
    if (unit == EUnit::kHead) {
      if (element.Is("w", "pStyle")) {
        docx_.back().style = DocxStyleName(element.Attribute("w", "val"));
        names_.Add(docx_.back().style);
      }
      if (element.Is("w", "numPr")) docx_.back().listed = true;
      return;
    }
    if (unit != EUnit::kRunProperties) return;
    properties_.Start(element);
    if (element.Is("w", "b")) format_.bold = OnValue(element);
    if (element.Is("w", "i")) format_.italic = OnValue(element);
    if (element.Is("w", "u")) format_.underline = OnValue(element);
  }
  void UnitEnd(EUnit unit, const char* prefix, const char* local) override {
    if (unit != EUnit::kRunProperties) return;
    properties_.End(prefix, local);
    Changed();
  }
  void UnitCharacters(EUnit unit, const char* utf8, size_t length) override {
    if (unit == EUnit::kRunProperties) properties_.Characters(utf8, length);
  }
  void WrapperStart(const SXmlElement& element) override { AddWrapper(element, SCharFormat()); }
  void WrapperEnd() override { RemoveWrapper(); }
  void RunStart(const SXmlElement& element) override {
    Changed();
    format_ = SCharFormat();
    run_.clear();
    CXmlOutput out(run_);
    out.Start(element);
    (void)out.Text();
  }
  void Text(const char* utf8, size_t length) override {
    EnsureParagraph();
    UseRun();
    Utf8ToCp1252(utf8, length, Current().run);
  }
  void Tab() override {
    EnsureParagraph();
    UseRun();
    Current().run += '\t';
  }
  void LineBreak() override {
    EnsureParagraph();
    UseRun();
    BreakLine();
  }
  // The run's markup is carried unless it is what a writer makes of its
  // formats anyway: the common plain or bold run costs none.
  void UseRun() {
    if (!IsChanged()) {
      Use(format_, std::string());
      return;
    }
    runMarkup_.assign(run_);
    runMarkup_ += properties_.Text();
    if (runMarkup_ == GeneratedDocxRun(format_.bold, format_.italic, format_.underline)) runMarkup_.clear();
    Use(format_, runMarkup_);
  }
  void RunEnd() override { properties_.Clear(); }
  void ParagraphEnd(const char*, const char*) override {
    EnsureParagraph();
    docx_.pop_back();
    Close();
  }
  // A paragraph begins with its first text, once its properties are known.
  void EnsureParagraph() {
    if (Current().begun) return;
    const SDocxParagraph& paragraph = docx_.back();
    Begin(cells_ > 0                                   ? kReadCell
          : paragraph.listed && paragraph.style.empty() ? kReadBullet
                                                        : names_.Number(paragraph.style));
  }

  CStyleNames& names_;
  std::vector<SDocxParagraph> docx_;
  int cells_ = 0;
  SCharFormat format_;
  std::string run_;
  // The run's carried markup, kept for its room.
  std::string runMarkup_;
  std::string runProperties_;
  CXmlOutput properties_{runProperties_};
};

// Both office formats: the archive must hold the body's member; the
// source's path is declared so that the way back can write over it. Each
// text member is read once, in the archive's order (the order the way back
// writes them in), each paragraph style declared as it first comes.
int ReadOffice(EKind kind, const char* path, const std::string& name, IDocumentEvents& events) {
  CZipReader archive(path);
  if (!archive.IsOpen() || !archive.Has(TextMember(kind))) return kMalformed;
  events.DeclareSource(path, FingerprintOf(kind, archive));
  events.DocumentName(name);
  events.StylesFollow();
  CStyleNames names(events);
  names.DeclareFixed();
  const int64_t count = archive.Count();
  for (int64_t i = 0; i < count; ++i) {
    const char* const member = archive.NameAt(static_cast<uint64_t>(i));
    if (member == nullptr) return kMalformed;
    // The way back copies every other member unread: one that is damaged
    // is found now, as the input's fault, not when the translation is
    // written.
    if (!IsTextMember(kind, member)) {
      if (!archive.IsWhole(static_cast<uint64_t>(i))) return kMalformed;
      continue;
    }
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

EFormat OfficeFormatOf(const char* path) {
  const CZipReader archive(path);
  if (archive.Has(TextMember(EKind::kDocx))) return kFormatDocx;
  if (archive.Has(TextMember(EKind::kOdt))) return kFormatOdt;
  return kFormatUnknown;
}

}  // namespace mdfconv
