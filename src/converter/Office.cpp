// OpenDocument text and Office Open XML, both ways, streamed.
//
// Both readers and the writer that carries a source archive through walk
// the text member with the same walk (COfficeWalk), so they agree on what a
// paragraph is and on what in it is text (text, spans or runs, tabs, line
// breaks) and what is an inline object (everything else: images, frames,
// fields, bookmarks, notes, links), kept whole and numbered in order. The
// text carries each run's object count as its anchor; the writer puts each
// object back before the first translated run whose anchor reaches it.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "converter/Formats.h"
#include "converter/MdfFormat.h"
#include "converter/ZipXml.h"

namespace mdfconv {

namespace {

// Limits two tables separately: the names CStyleNames numbers and the automatic styles COdtSurvey
// keeps. A named style past the limit reads as Normal; an automatic style past it is no longer
// replaced by its parent and adds no format to a span.
constexpr size_t kMaxStyles = 1000;
constexpr int32_t kMaxSpaces = 1000;
// Anchor() stops here while Objects() goes on counting, so in one paragraph the text after object
// 9999 and the text after object 10005 both carry anchor 9999.
constexpr int32_t kMaxAnchor = 9999;
constexpr int kMaxFieldDepth = 64;

enum class EKind { kOdt, kDocx };

const char* TextMember(EKind kind) { return kind == EKind::kOdt ? "content.xml" : "word/document.xml"; }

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
  // Fixed names and repeats are ignored, so Add may be called once per paragraph. The number comes
  // from the map's size before the insertion: the first new name gets 10, the second 11. That
  // leaves no gaps, which Declare needs when it uses number minus kFirstNamedStyle as an index.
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
    // The map iterates by name, not by number, so the names are first sorted into their slots. The
    // pointers lead into the map's keys and stay valid because nothing is inserted here.
    for (const auto& [name, number] : numbers_) byNumber[number - kFirstNamedStyle] = &name;
    for (size_t i = 0; i < byNumber.size(); ++i) {
      events.DeclareStyle(kFirstNamedStyle + static_cast<int32_t>(i), kOfficeNormal, *byNumber[i]);
    }
  }
  // A name that Add turned away at the limit, or that the survey did not meet, falls back to
  // Normal, so the result is a number that Declare has announced.
  int32_t Number(const std::string& name) const {
    const int32_t fixed = Fixed(name);
    if (fixed >= 0) return fixed;
    const auto found = numbers_.find(name);
    return found != numbers_.end() ? found->second : kOfficeNormal;
  }

 private:
  // Answers -1 for a name outside the fixed set; zero is a real answer (Normal), so callers test
  // for >= 0. An empty name counts as Normal, which covers paragraphs without a style attribute.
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

// A toggle such as <w:b/> has no value and counts as on; "0" and "false" switch it off, and "none"
// does so for underlining.
bool OnValue(const SXmlElement& element) {
  const std::string value = element.Attribute("w", "val");
  return value != "0" && value != "false" && value != "none";
}

// ---- The walk ---------------------------------------------------------------

// What a part of a paragraph is taken as whole, with everything under it.
enum class EUnit {
  kNone,
  kHead,           // DOCX's paragraph properties
  kRunProperties,  // DOCX's run properties
  kObject,         // an inline object
  kText,           // DOCX's text element: its characters are the text
  kSkip,           // a tab, blank or break element: told once
};

// Turns the flat stream of XML events into paragraph events by tracking depth. A subclass
// overrides the hooks it needs, while Start, End, Characters and Other are final, so that surveys,
// readers and the carrying writer cannot come to differ about where a paragraph, a run or an
// object begins.
class COfficeWalk : public IXmlEvents {
 public:
  explicit COfficeWalk(EKind kind) : kind_(kind) {}

  void Start(const SXmlElement& element) final;
  void End(const char* prefix, const char* local) final;
  void Characters(const char* utf8, size_t length) final;
  void Other(const std::string& markup) final;

 protected:
  virtual void OutsideStart(const SXmlElement&) {}
  virtual void OutsideEnd(const char*, const char*) {}
  virtual void OutsideCharacters(const char*, size_t) {}
  virtual void OutsideOther(const std::string&) {}
  virtual void ParagraphStart(const SXmlElement&) {}
  virtual void ParagraphEnd(const char*, const char*) {}
  // ODT's spans and DOCX's runs, which hold the text.
  virtual void SpanStart(const SXmlElement&) {}
  virtual void SpanEnd() {}
  virtual void RunStart(const SXmlElement&) {}
  virtual void Text(const char*, size_t) {}
  virtual void Spaces(int32_t) {}
  virtual void Tab() {}
  virtual void LineBreak() {}
  // The nodes of a unit, its top element first and last; an object's
  // before and after them. The objects of a paragraph count from 1.
  virtual void ObjectBegins() {}
  virtual void ObjectEnds() {}
  virtual void UnitStart(EUnit, const SXmlElement&) {}
  virtual void UnitEnd(EUnit, const char*, const char*) {}
  virtual void UnitCharacters(EUnit, const char*, size_t) {}
  virtual void UnitOther(EUnit, const std::string&) {}

  bool InRun() const { return runDepth_ != 0; }
  int32_t Objects() const { return objects_; }
  int32_t Anchor() const { return objects_ < kMaxAnchor ? objects_ : kMaxAnchor; }
  EKind Kind() const { return kind_; }

 private:
  // Asked only outside a paragraph. A paragraph nested in another one, as in a text box or a
  // footnote, therefore belongs to the object that holds it and does not count as a paragraph.
  bool IsParagraph(const SXmlElement& element) const {
    if (kind_ == EKind::kDocx) return element.Is("w", "p");
    return element.Is("text", "p") || element.Is("text", "h");
  }
  // The object is counted before ObjectBegins, so Objects() is already its own number there. In
  // "a", image, "b" the text "a" has anchor 0, the image is object 1 and "b" has anchor 1.
  // ObjectBegins comes before UnitStart so that a writer can put something in front of the
  // object's markup.
  void BeginUnit(EUnit unit, const SXmlElement& element) {
    unit_ = unit;
    unitDepth_ = depth_;
    if (unit == EUnit::kObject) {
      ++objects_;
      ObjectBegins();
    }
    if (unit != EUnit::kText && unit != EUnit::kSkip) UnitStart(unit, element);
  }
  void StartInOdtParagraph(const SXmlElement& element);
  void StartInDocxParagraph(const SXmlElement& element);

  EKind kind_;
  // Number of elements open now; the root is at depth 1. The three depths below hold the value at
  // which their element opened, with 0 for the paragraph and the run meaning that none is open.
  int depth_ = 0;
  int paragraphDepth_ = 0;
  int runDepth_ = 0;
  int unitDepth_ = 0;
  EUnit unit_ = EUnit::kNone;
  int32_t objects_ = 0;
  // Open complex fields in DOCX. It is not reset at the end of a paragraph, so a field that runs
  // over several paragraphs, such as a table of contents, stays made of objects until its end
  // mark.
  int fieldDepth_ = 0;
};

// Whatever is not a span, a blank, a tab or a line break becomes an object, a link with its words
// included. Such words reach UnitCharacters and not Text.
void COfficeWalk::StartInOdtParagraph(const SXmlElement& element) {
  if (element.Is("text", "span")) {
    SpanStart(element);
    return;
  }
  if (element.Is("text", "s")) {
    // Opening a unit matters even though nothing is told of it: End then closes the unit. Without
    // it the end of this element would reach SpanEnd and take away the format of the span around
    // it.
    BeginUnit(EUnit::kSkip, element);
    // A missing count gives atoi("") = 0 and is raised to 1, the meaning ODF gives to a plain
    // <text:s/>. An upper limit is left to the subclass.
    const int32_t count = std::atoi(element.Attribute("text", "c").c_str());
    Spaces(count < 1 ? 1 : count);
    return;
  }
  if (element.Is("text", "tab")) {
    BeginUnit(EUnit::kSkip, element);
    Tab();
    return;
  }
  if (element.Is("text", "line-break")) {
    BeginUnit(EUnit::kSkip, element);
    LineBreak();
    return;
  }
  BeginUnit(EUnit::kObject, element);
}

// Outside a run, what gets here is a direct child of the paragraph, because a child that is not a
// run is swallowed whole as a unit. Runs inside a w:hyperlink thus stay in that object, and their
// text is not told as text.
void COfficeWalk::StartInDocxParagraph(const SXmlElement& element) {
  if (runDepth_ == 0) {
    if (depth_ == paragraphDepth_ + 1 && element.Is("w", "pPr")) {
      BeginUnit(EUnit::kHead, element);
    } else if (element.Is("w", "r")) {
      runDepth_ = depth_;
      RunStart(element);
    } else {
      BeginUnit(EUnit::kObject, element);
    }
    return;
  }
  // Tested before the field check, so run properties are gathered inside a field too; the carrying
  // writer needs them for the runs it builds around the field's objects.
  if (element.Is("w", "rPr")) {
    BeginUnit(EUnit::kRunProperties, element);
    return;
  }
  // A field's code and result stay as they are, text or not.
  if (fieldDepth_ == 0) {
    if (element.Is("w", "t")) {
      BeginUnit(EUnit::kText, element);
      return;
    }
    if (element.Is("w", "tab")) {
      BeginUnit(EUnit::kSkip, element);
      Tab();
      return;
    }
    // A break without a type is a line break. A page or column break has another type and falls
    // through to become an object, so it is kept as markup.
    const bool lineBreak = element.Is("w", "cr") ||
                           (element.Is("w", "br") && (element.Attribute("w", "type").empty() ||
                                                      element.Attribute("w", "type") == "textWrapping"));
    if (lineBreak) {
      BeginUnit(EUnit::kSkip, element);
      LineBreak();
      return;
    }
  }
  // The marks themselves are objects as well. A field written as begin, instruction, separate, one
  // text element and end counts as five objects; the text after it is read as text again, since
  // the end mark brings the depth back to 0 first.
  if (element.Is("w", "fldChar")) {
    const std::string type = element.Attribute("w", "fldCharType");
    if (type == "begin" && fieldDepth_ < kMaxFieldDepth) ++fieldDepth_;
    if (type == "end" && fieldDepth_ > 0) --fieldDepth_;
  }
  BeginUnit(EUnit::kObject, element);
}

// An open unit takes precedence over everything else, then an open paragraph, and what remains is
// outside. Text and skip units ignore the elements nested in them, but depth_ still counts those,
// which lets End recognise the unit's own end.
void COfficeWalk::Start(const SXmlElement& element) {
  ++depth_;
  if (unit_ != EUnit::kNone) {
    if (unit_ != EUnit::kText && unit_ != EUnit::kSkip) UnitStart(unit_, element);
    return;
  }
  if (paragraphDepth_ == 0) {
    if (IsParagraph(element)) {
      paragraphDepth_ = depth_;
      objects_ = 0;
      ParagraphStart(element);
    } else {
      OutsideStart(element);
    }
    return;
  }
  if (kind_ == EKind::kOdt) {
    StartInOdtParagraph(element);
  } else {
    StartInDocxParagraph(element);
  }
}

// The depth before the decrement is that of the element now closing, so it can be compared
// directly with the depths stored when the unit, the paragraph and the run opened.
void COfficeWalk::End(const char* prefix, const char* local) {
  const int depth = depth_--;
  if (unit_ != EUnit::kNone) {
    // The unit is copied because unit_ is cleared before the hooks are called, while UnitEnd still
    // has to be told which kind of unit ends. ObjectEnds follows UnitEnd, so what a writer adds
    // there lands behind the object's closing tag.
    const EUnit unit = unit_;
    if (depth == unitDepth_) unit_ = EUnit::kNone;
    if (unit != EUnit::kText && unit != EUnit::kSkip) UnitEnd(unit, prefix, local);
    if (depth == unitDepth_ && unit == EUnit::kObject) ObjectEnds();
    return;
  }
  if (paragraphDepth_ == 0) {
    OutsideEnd(prefix, local);
    return;
  }
  if (depth == paragraphDepth_) {
    paragraphDepth_ = 0;
    runDepth_ = 0;
    ParagraphEnd(prefix, local);
    return;
  }
  if (kind_ == EKind::kDocx) {
    if (depth == runDepth_) runDepth_ = 0;
    return;
  }
  // In an ODT paragraph the other elements are units and were dealt with above, so an end that
  // gets here belongs to a span that SpanStart announced. The two calls stay paired.
  SpanEnd();
}

void COfficeWalk::Characters(const char* utf8, size_t length) {
  if (unit_ == EUnit::kText) {
    Text(utf8, length);
  } else if (unit_ == EUnit::kSkip) {
  } else if (unit_ != EUnit::kNone) {
    UnitCharacters(unit_, utf8, length);
  } else if (paragraphDepth_ == 0) {
    OutsideCharacters(utf8, length);
  } else if (kind_ == EKind::kOdt) {
    // DOCX holds its text in text elements only; between them is layout.
    Text(utf8, length);
  }
}

// Markup inside a paragraph but outside an object or a properties element is dropped: the
// paragraph's text is replaced on the way back, so it would have no place there.
void COfficeWalk::Other(const std::string& markup) {
  if (unit_ == EUnit::kObject || unit_ == EUnit::kHead || unit_ == EUnit::kRunProperties) {
    UnitOther(unit_, markup);
  } else if (paragraphDepth_ == 0) {
    OutsideOther(markup);
  }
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
  // The format in force starts afresh with each paragraph, as it does in CParagraphMarkup::Begin.
  // Plain text before the first object therefore needs no Format event, and both sides must keep
  // the same starting value.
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

// The first pass over content.xml: the automatic styles and the paragraph
// styles the body uses.
class COdtSurvey final : public COfficeWalk {
 public:
  COdtSurvey(std::map<std::string, SOdfStyle>& automatic, CStyleNames& names)
      : COfficeWalk(EKind::kOdt), automatic_(automatic), names_(names) {}

 private:
  void OutsideStart(const SXmlElement& element) override {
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
  // Headings are left out because the reader takes their style from the outline level. For "P1"
  // with the parent "Text_20_body" the name added is "Text body"; COdtReader::ParagraphStart
  // resolves the style in the same way, and the two have to match.
  void ParagraphStart(const SXmlElement& element) override {
    if (!element.Is("text", "p")) return;
    std::string style = element.Attribute("text", "style-name");
    const auto found = automatic_.find(style);
    if (found != automatic_.end()) style = found->second.parent;
    names_.Add(DecodeOdfName(style));
  }

  std::map<std::string, SOdfStyle>& automatic_;
  CStyleNames& names_;
  std::string current_;
};

class COdtReader final : public COfficeReader {
 public:
  COdtReader(IDocumentEvents& events, const std::map<std::string, SOdfStyle>& automatic, const CStyleNames& names)
      : COfficeReader(EKind::kOdt, events), automatic_(automatic), names_(names) {}

 private:
  void OutsideStart(const SXmlElement& element) override {
    // Counted rather than flagged, so that after a nested list or table the outer one is still
    // known to be open. Elements inside a paragraph do not reach this hook and do not disturb the
    // counts.
    if (element.Is("text", "list-item")) ++lists_;
    if (element.Is("table", "table-cell")) ++cells_;
  }
  void OutsideEnd(const char* prefix, const char* local) override {
    const std::string name = std::string(prefix) + ":" + local;
    if (name == "text:list-item" && lists_ > 0) --lists_;
    if (name == "table:table-cell" && cells_ > 0) --cells_;
  }
  void ParagraphStart(const SXmlElement& element) override {
    // The bottom entry is the paragraph's plain format; SpanStart pushes onto it and SpanEnd
    // leaves it in place, so back() is valid wherever text can arrive.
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
    // A table cell outranks a list, and a list outranks the paragraph's own style: a list item
    // inside a cell reads as cell text. Numbered and bulleted lists both read as bullets here.
    Begin(cells_ > 0 ? kOfficeCell : lists_ > 0 ? kOfficeBullet : names_.Number(DecodeOdfName(style)));
  }
  void ParagraphEnd(const char*, const char*) override { Flush(); }
  // Formats add up: an italic span inside a bold one gives bold italic, and an inner span cannot
  // switch off what an outer one set. A span with an unknown style still pushes a copy, so that
  // its SpanEnd has an entry to remove.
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
  // The count is a number in an attribute, so a few bytes of XML could ask for an enormous run.
  // Past the limit nothing is added and the failure is only noted; parsing goes on, and ReadOffice
  // checks HasFailed afterwards.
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
  const std::map<std::string, SOdfStyle>& automatic_;
  const CStyleNames& names_;
  std::vector<SCharFormat> formats_ = std::vector<SCharFormat>(1);
  int lists_ = 0;
  int cells_ = 0;
  bool failed_ = false;
};

// The first pass over word/document.xml: the paragraph styles it uses.
class CDocxSurvey final : public COfficeWalk {
 public:
  explicit CDocxSurvey(CStyleNames& names) : COfficeWalk(EKind::kDocx), names_(names) {}

 private:
  void UnitStart(EUnit unit, const SXmlElement& element) override {
    // Elements nested in the paragraph properties arrive under the same unit, which is how
    // w:pStyle is seen here. The name goes through DocxStyleName as it does in the reader, so that
    // Number finds it later.
    if (unit == EUnit::kHead && element.Is("w", "pStyle")) names_.Add(DocxStyleName(element.Attribute("w", "val")));
  }

  CStyleNames& names_;
};

// Differs from the ODT reader in when a paragraph begins: the style and the list mark are child
// elements here, so ParagraphStart only resets, the properties are gathered through UnitStart, and
// the Begin event waits for EnsureParagraph.
class CDocxReader final : public COfficeReader {
 public:
  CDocxReader(IDocumentEvents& events, const CStyleNames& names) : COfficeReader(EKind::kDocx, events), names_(names) {}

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
    // The paragraph properties can hold run properties of their own, for the paragraph mark. They
    // come under kHead, so a w:b among them does not make the paragraph's text bold.
    if (unit == EUnit::kHead) {
      if (element.Is("w", "pStyle")) style_ = DocxStyleName(element.Attribute("w", "val"));
      if (element.Is("w", "numPr")) listed_ = true;
      return;
    }
    if (unit != EUnit::kRunProperties) return;
    if (element.Is("w", "b")) format_.bold = OnValue(element);
    if (element.Is("w", "i")) format_.italic = OnValue(element);
    if (element.Is("w", "u")) format_.underline = OnValue(element);
  }
  // Each run states its format in full, so it starts from plain; otherwise bold would leak from
  // one run into the next that has no properties.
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
  // An empty paragraph, or one with nothing but objects, begins only here. Without this call it
  // would be missing from the document, and every later paragraph would be matched with the wrong
  // one when the source is written over.
  void ParagraphEnd(const char*, const char*) override {
    EnsureParagraph();
    Flush();
  }
  // A paragraph begins with its first text, once its properties are known.
  void EnsureParagraph() {
    if (begun_) return;
    begun_ = true;
    // List numbering counts only for a paragraph without a style; a numbered heading thus stays a
    // heading. A table cell outranks both.
    Begin(cells_ > 0 ? kOfficeCell : listed_ && style_.empty() ? kOfficeBullet : names_.Number(style_));
  }

  const CStyleNames& names_;
  std::string style_;
  bool listed_ = false;
  bool begun_ = false;
  int cells_ = 0;
  SCharFormat format_;
};

// The fingerprint of the member an import read: its CRC-32 and size.
std::string FingerprintOf(const CZipReader& archive, const char* member) {
  uint32_t crc = 0;
  uint64_t size = 0;
  if (!archive.Fingerprint(member, crc, size)) return std::string();
  char text[48];
  std::snprintf(text, sizeof text, "%08x-%llu", crc, static_cast<unsigned long long>(size));
  return text;
}

// ---- Paragraph markup ----------------------------------------------------

// A translated paragraph's markup in pieces, a new piece where the anchor
// changes, each piece whole (its spans closed).
struct SPiece {
  int32_t anchor = 0;
  std::string markup;
};

struct SParagraph {
  int32_t style = 0;
  std::vector<SPiece> pieces;
};

// Builds one paragraph's inner markup from the document's events.
class CParagraphMarkup {
 public:
  explicit CParagraphMarkup(EKind kind) : kind_(kind) {}

  void Begin(SParagraph& paragraph) {
    paragraph_ = &paragraph;
    paragraph.pieces.clear();
    written_ = SCharFormat();
    pending_ = SCharFormat();
    previousSpace_ = false;
    atStart_ = true;
  }
  // Only remembered. The change is written with the next text, so a format that is replaced before
  // any text arrives leaves no empty span behind.
  void Format(const SCharFormat& format) { pending_ = format; }
  void Text(const char* bytes, size_t length) {
    std::string& out = Piece();
    if (kind_ == EKind::kDocx) {
      DocxRun(bytes, length, out);
      return;
    }
    // Reached after Piece(), which may have closed the span and cleared written_. Code() decides
    // on the tags, so a change of the anchor alone between plain pieces writes no span at all.
    if (!(pending_ == written_)) {
      if (Code(written_) != 0) out += "</text:span>";
      if (Code(pending_) != 0) out += "<text:span text:style-name=\"" + SpanStyleName(Code(pending_)) + "\">";
      written_ = pending_;
    }
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
      const char c = bytes[i];
      // ODF collapses a run of blanks into one and drops those at a paragraph's start, so such
      // blanks are written as elements. "a  b" becomes "a <text:s/>b": the first blank stays, the
      // second follows a blank. previousSpace_ survives between calls, so two blanks split over
      // two Text calls are caught too.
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
    if (paragraph_ != nullptr && !paragraph_->pieces.empty()) CloseSpan(paragraph_->pieces.back().markup);
    paragraph_ = nullptr;
  }

  // The automatic styles of the spans, by their format code.
  static std::string SpanStyles(bool declareNamespaces) {
    std::string styles;
    // The code is a sum of bits: 1 bold, 2 italic, 4 underline. Code 5 is bold and underlined and
    // is named "MdfT5". Code 0 is plain text, which is written without a span and needs no style.
    for (int code = 1; code < 8; ++code) {
      styles += "<style:style ";
      // Asked for when the styles go into a source document, which may bind these prefixes
      // otherwise or not at all at that place; a new document declares them on its root.
      if (declareNamespaces) {
        styles += "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                  "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" ";
      }
      styles += "style:name=\"" + SpanStyleName(code) + "\" style:family=\"text\"><style:text-properties";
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
  static std::string SpanStyleName(int code) { return "MdfT" + std::to_string(code); }
  static int Code(const SCharFormat& format) {
    return (format.bold ? 1 : 0) | (format.italic ? 2 : 0) | (format.underline ? 4 : 0);
  }
  // The written format is reset along with the tag, so that the next text in a bold stretch opens
  // a new span instead of relying on one that is already closed.
  void CloseSpan(std::string& out) {
    if (kind_ == EKind::kOdt && Code(written_) != 0) out += "</text:span>";
    written_.bold = written_.italic = written_.underline = false;
  }
  // The piece the next markup goes to: a new one when the anchor moved.
  std::string& Piece() {
    std::vector<SPiece>& pieces = paragraph_->pieces;
    if (pieces.empty() || pieces.back().anchor != pending_.anchor) {
      if (!pieces.empty()) CloseSpan(pieces.back().markup);
      pieces.push_back(SPiece{pending_.anchor, std::string()});
    }
    return pieces.back().markup;
  }
  // A tab is an element beside the text, not a character in it, so "a" tab "b" closes the text
  // element, writes w:tab and opens another one within the same run. The preserve attribute keeps
  // blanks at the ends of each part.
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
  // Complete comes first: it publishes the finished paragraph and switches building_ to the other
  // slot. Only then is that slot cleared by markup_.Begin, which is the moment the paragraph
  // handed out before it becomes invalid.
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
  // Does nothing without an open paragraph, so End may call it after an empty body. The open span
  // is closed by Finish before ready_ lets Next hand the slot out.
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
  // Gathers until the request can be met or the producer is done, then hands out what there is; 0
  // means the end. A failure answers -1 even if good bytes are still waiting, so a partly built
  // member does not pass for a whole one.
  int64_t Produce(char* buffer, size_t capacity) final {
    while (buffer_.size() - taken_ < capacity && !finished_) {
      if (!More()) finished_ = true;
    }
    if (failed_) return -1;
    const size_t count = std::min(capacity, buffer_.size() - taken_);
    std::memcpy(buffer, buffer_.data() + taken_, count);
    taken_ += count;
    // Bytes already taken are erased only once they make up at least half of the buffer, so the
    // cost of moving the rest stays in proportion to what was handed out while the buffer remains
    // small.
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
    // One paragraph per call keeps memory bounded by the longest paragraph and not by the
    // document. Null has two meanings, so the feed's result is asked before the closing tags are
    // written.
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
  // A paragraph may carry a number that the MDF did not declare; it is written as Normal.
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
      // Neighbouring list paragraphs share one text:list, which is opened at the first and closed
      // at the first paragraph that is no list item. Bullets and numbers in a row do not split it.
      // A list still open at the end of the document is closed in More.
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
    for (const SPiece& piece : paragraph.pieces) buffer_ += piece.markup;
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
    // The source's XML has ended. The order matters: broken XML first, then paragraphs left over
    // in the translation, and last the feed's own result, since Next also answers null when the
    // MDF failed.
    if (xml_.Result() != kOk) Mismatch();
    // Paragraphs the source no longer has.
    if (!failed_ && feed_.Next() != nullptr) Mismatch();
    if (!failed_ && feed_.Result() != kOk) failed_ = true;
    return false;
  }
  // A missing paragraph can mean that the source has more of them or that the MDF broke off. Only
  // the first is the source's fault, so mismatch_ is set only while the feed is well. Failing the
  // XML stream ends the walk.
  void Mismatch() {
    if (feed_.Result() == kOk) mismatch_ = true;
    failed_ = true;
    xml_.Fail(kMalformed);
  }

  void OutsideStart(const SXmlElement& element) override {
    if (Kind() == EKind::kOdt) {
      if (element.Is("office", "automatic-styles")) stylesSeen_ = true;
      // A source without automatic styles gets the element just before the body, so that the MdfT
      // names used by the spans are defined. One that has it gets the styles added at its end, in
      // OutsideEnd, behind its own.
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
    // Source and translation are matched by position alone: the nth paragraph of the walk takes
    // the nth of the feed. It stays valid until the next call to Next, which comes no earlier than
    // the next paragraph.
    paragraph_ = feed_.Next();
    next_ = 0;
    if (paragraph_ == nullptr) Mismatch();
  }
  void ParagraphEnd(const char* prefix, const char* local) override {
    // No object number reaches this bound, so the pieces still waiting are written before the
    // closing tag, those behind the last object included.
    PiecesBefore(INT32_MAX);
    out_.End(prefix, local);
    paragraph_ = nullptr;
  }
  // The translated pieces that come before object `index`.
  void PiecesBefore(int32_t index) {
    if (paragraph_ == nullptr) return;
    const std::vector<SPiece>& pieces = paragraph_->pieces;
    while (next_ < pieces.size() && pieces[next_].anchor < index) out_.Raw(pieces[next_++].markup);
  }
  // Keeps the run's start tag for later instead of writing it, since a run that holds only text is
  // replaced by translated runs. The value of Text() is thrown away: the call is made for its
  // effect on runStart_.
  void RunStart(const SXmlElement& element) override {
    runStart_.clear();
    CXmlOutput start(runStart_);
    start.Start(element);
    (void)start.Text();
    runProperties_.clear();
  }
  // Translated pieces are complete runs, and runs do not nest, so they are written before the
  // object's own run is opened.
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
  // A failed Close does not say why. The mismatch is asked first because it alone allows another
  // attempt with a new archive; then comes the MDF's error, and what is left is blamed on the
  // output.
  if (text.SourceMismatch()) return kMalformed;
  return text.MdfResult() != kOk ? text.MdfResult() : kOutputUnwritable;
}

// Expects a feed whose header has been read and from which no paragraph was taken. The DOCX branch
// builds its style sheet from the feed's styles before the text is streamed, so they must be known
// by then.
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
    // Moved into a vector that outlives this block, so that the text is still there when Close
    // runs, just like the static strings.
    fixed.push_back(std::move(styles));
    added = archive.AddBytes("[Content_Types].xml", kTypes, false) && archive.AddBytes("_rels/.rels", kRels, false) &&
            archive.AddBytes("word/_rels/document.xml.rels", kDocumentRels, false) &&
            archive.AddStream("word/document.xml", text) && archive.AddBytes("word/styles.xml", fixed.back(), false);
  }
  if (!added) return kOutputUnwritable;
  if (archive.Close()) return kOk;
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
      // The fingerprint guards the anchors, which are object counts in the text member as it was
      // imported; after an edit they would point elsewhere. A document without a fingerprint is
      // accepted if the member exists, and a poor match then shows up as kMalformed while writing.
      CZipReader source(feed.Source().c_str());
      const bool fits = source.IsOpen() && source.Has(TextMember(kind)) &&
                        (feed.Fingerprint().empty() || feed.Fingerprint() == FingerprintOf(source, TextMember(kind)));
      if (fits) {
        carried = true;
        const int result = WriteOverSource(kind, feed, source, path);
        // Any other result is final, success as well as an unwritable output. Only kMalformed
        // leads on to the second attempt below.
        if (result != kMalformed) return result;
      }
    }
    // Nothing has been taken from the feed past its header, so it can be used as it is. After an
    // attempt over the source its paragraphs are partly consumed, which is why that case needs a
    // rewind and a new feed.
    if (!carried) return WriteNewArchive(kind, feed, path);
  }
  // The source did not fit after all: the document again from its start.
  if (!input.Rewind()) return kInputUnreadable;
  CParagraphFeed feed(kind, input);
  if (!feed.ReadHeader()) return feed.Result();
  return WriteNewArchive(kind, feed, path);
}

// Both office formats: the archive must hold the text member; the source's
// path is declared so that the way back can write over it.
int ReadOffice(EKind kind, const char* path, const std::string& name, IDocumentEvents& events) {
  CZipReader archive(path);
  const char* const member = TextMember(kind);
  if (!archive.IsOpen() || !archive.Has(member)) return kMalformed;
  events.DeclareSource(path, FingerprintOf(archive, member));
  events.DocumentName(name);
  CStyleNames names;
  if (kind == EKind::kOdt) {
    std::map<std::string, SOdfStyle> automatic;
    COdtSurvey survey(automatic, names);
    CXmlStream first(archive, member, survey);
    if (const int result = first.Run(); result != kOk) return result;
    names.Declare(events);
    COdtReader reader(events, automatic, names);
    CXmlStream body(archive, member, reader);
    if (const int result = body.Run(); result != kOk) return result;
    // Checked only after the parse itself succeeded. By then the events have been sent, so the
    // caller has to discard what it received; End is not called in this case.
    if (reader.HasFailed()) return kPastLimit;
    return events.End();
  }
  CDocxSurvey survey(names);
  CXmlStream first(archive, member, survey);
  if (const int result = first.Run(); result != kOk) return result;
  names.Declare(events);
  CDocxReader reader(events, names);
  CXmlStream body(archive, member, reader);
  if (const int result = body.Run(); result != kOk) return result;
  return events.End();
}

}  // namespace

int ReadOdt(const char* path, const std::string& name, IDocumentEvents& events) {
  return ReadOffice(EKind::kOdt, path, name, events);
}

int ReadDocx(const char* path, const std::string& name, IDocumentEvents& events) {
  return ReadOffice(EKind::kDocx, path, name, events);
}

int WriteOdt(CByteInput& mdf, const char* path) { return WriteOffice(EKind::kOdt, mdf, path); }

int WriteDocx(CByteInput& mdf, const char* path) { return WriteOffice(EKind::kDocx, mdf, path); }

}  // namespace mdfconv
