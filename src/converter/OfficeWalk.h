// What both ways of the office formats share: the walk over a text member
// (OpenDocument's content.xml, Office Open XML's word/document.xml) that
// tells paragraphs, their text (text, spans or runs, tabs, blanks, line
// breaks) and their inline objects (everything else in a paragraph:
// images, frames, fields, bookmarks, notes, links), each object kept whole
// and counted from 1 in its paragraph. The readers and the writer that
// carries a source archive through use the same walk, so they always agree
// on what a paragraph holds; the text keeps each run's object count as its
// anchor, and the writer puts each object back before the first translated
// run whose anchor reaches it.
#pragma once

#include <cstdint>
#include <string>

#include "converter/ZipXml.h"

namespace mdfconv {

inline constexpr int32_t kMaxAnchor = 9999;
inline constexpr int kMaxFieldDepth = 64;

enum class EKind { kOdt, kDocx };

// The member that holds the text.
const char* TextMember(EKind kind);

// ODF writes a blank in a style name as "_20_".
std::string DecodeOdfName(std::string name);
std::string EncodeOdfName(std::string name);

// The member's CRC-32 and size as text, by which a writer sees whether an
// archive still holds what was read from it; empty without the member.
std::string FingerprintOf(const CZipReader& archive, const char* member);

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
  bool IsParagraph(const SXmlElement& element) const {
    if (kind_ == EKind::kDocx) return element.Is("w", "p");
    return element.Is("text", "p") || element.Is("text", "h");
  }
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
  int depth_ = 0;
  int paragraphDepth_ = 0;
  int runDepth_ = 0;
  int unitDepth_ = 0;
  EUnit unit_ = EUnit::kNone;
  int32_t objects_ = 0;
  int fieldDepth_ = 0;
};


}  // namespace mdfconv
