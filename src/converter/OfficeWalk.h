// What both ways of the office formats share: the walk over a text member
// (OpenDocument's content.xml and styles.xml, Office Open XML's document,
// notes, comments, headers and footers) that tells paragraphs, their
// wrappers (the elements around runs: ODF's spans and links, OOXML's
// hyperlinks, simple fields and tracked insertions), their runs and text
// (text, tabs, blanks, line breaks) and their inline objects (everything
// else in a paragraph: images, frames, fields' codes, bookmarks, notes),
// each object kept whole and counted from 1 in its paragraph. A space of
// another kind than the blank in the text (IsUnicodeSpace) is an object of
// its own: the words see a blank there, and the writer puts the space back
// in that blank's place. A run of a character style of code
// (IsCodeCharacterStyle: an ODF span, the text of an OOXML run) is an
// object too, kept as it stands, as preformatted paragraphs are; so is a
// run set only in a font of fixed pitch (an ODF span whose automatic
// style names one, an OOXML run whose fonts are one). A paragraph
// inside an object (a text box's, a note's, a caption's) is a paragraph of
// its own, told between the object's nodes, and so is the content of an
// OOXML content control among the runs (w:sdt's w:sdtContent). The readers and the writer that
// carries a source archive through use the same walk, so they always agree
// on what a paragraph holds; the text keeps each run's object count as its
// anchor, and the writer puts each object back before the first translated
// run whose anchor reaches it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "converter/ZipXml.h"

namespace mdfconv {

inline constexpr int32_t kMaxAnchor = 9999;
inline constexpr size_t kMaxParagraphNesting = 16;

enum class EKind { kOdt, kDocx };

// The member that holds the body's text, and whether a member holds text
// the walk reads (the body, notes, comments, headers and footers).
const char* TextMember(EKind kind);
bool IsTextMember(EKind kind, const char* member);

// ODF writes a blank in a style name as "_20_".
std::string DecodeOdfName(std::string name);
std::string EncodeOdfName(std::string name);

// Whether a character style (by name, or by an office style's id, which
// leaves the blanks out) is one of code: commands, names and text of a
// program, kept as they stand.
bool IsCodeCharacterStyle(const std::string& name);

// Whether a font (by its family name, quoted or not, the first of a list)
// is one of fixed pitch that text is set in as code: text set only in one
// is code as text in a code style is.
bool IsMonospaceFontName(const std::string& name);

// The run start tag and properties a writer gives a DOCX run of these
// formats where the run's own markup is not carried.
const char* GeneratedDocxRun(bool bold, bool italic, bool underline);

// The text members' CRC-32s and sizes as text, by which a writer sees
// whether an archive still holds what was read from it; empty without the
// body's member.
std::string FingerprintOf(EKind kind, const CZipReader& archive);

// What a part of a paragraph is taken as whole, with everything under it.
enum class EUnit {
  kNone,
  kHead,           // DOCX's paragraph properties
  kRunProperties,  // DOCX's run properties
  kObject,         // an inline object
  kText,           // DOCX's text element: its characters are the text
  kSkip,           // a tab, blank or break element: told once
};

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
  // The elements around runs, and DOCX's runs, which hold the text.
  virtual void WrapperStart(const SXmlElement&) {}
  virtual void WrapperEnd() {}
  virtual void RunStart(const SXmlElement&) {}
  virtual void RunEnd() {}
  virtual void Text(const char*, size_t) {}
  // A space of another kind in the text: the blank the words see is told
  // first, then the space as an object (its UTF-8 between ObjectBegins and
  // ObjectEnds). A character that belongs in no word (IsObjectCharacter: a
  // symbol, an emoji) is such an object too, with no blank before it.
  virtual void BlankBeforeSpace(const char*, size_t) {}
  virtual void SpaceObject(const char*, size_t) {}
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

  bool InRun() const { return !frames_.empty() && frames_.back().runDepth != 0; }
  int32_t Objects() const { return frames_.empty() ? 0 : frames_.back().objects; }
  int32_t Anchor() const { return Objects() < kMaxAnchor ? Objects() : kMaxAnchor; }
  // Whether the object that began last is an ODF span of code, text that
  // is kept as it stands (it goes back inside the links it stood in).
  bool ObjectIsCode() const { return !frames_.empty() && frames_.back().code; }
  // How many paragraphs are open, the outermost first: 1 for a body's.
  size_t Nesting() const { return frames_.size(); }
  EKind Kind() const { return kind_; }

 private:
  // An open paragraph.
  struct SFrame {
    int paragraphDepth = 0;
    int runDepth = 0;
    int unitDepth = 0;
    EUnit unit = EUnit::kNone;
    // Whether the object being read is a DOCX content control (w:sdt), or
    // an ODF span of code.
    bool control = false;
    bool code = false;
    // Whether the DOCX run being read has a character style of code.
    bool codeRun = false;
    int32_t objects = 0;
    std::vector<int> wrapperDepths;
  };

  bool IsParagraph(const SXmlElement& element) const {
    if (kind_ == EKind::kDocx) return element.Is("w", "p");
    return element.Is("text", "p") || element.Is("text", "h");
  }
  bool IsWrapper(const SXmlElement& element) const;
  void BeginUnit(EUnit unit, const SXmlElement& element);
  void BeginParagraph(const SXmlElement& element);
  void StartInObject(const SXmlElement& element);
  void StartInOdtParagraph(const SXmlElement& element);
  void StartInDocxParagraph(const SXmlElement& element);
  void TextWithSpaces(const char* utf8, size_t length);

  EKind kind_;
  int depth_ = 0;
  std::vector<SFrame> frames_;
  // The ODF automatic text styles that are code by their parent or their
  // font, the ODF fonts of fixed pitch, and the text style being read.
  std::vector<std::string> codeStyles_;
  std::vector<std::string> monospaceFonts_;
  std::string textStyle_;
  int textStyleDepth_ = 0;
  void NoteOdtStyle(const SXmlElement& element);
};

}  // namespace mdfconv
