#include "converter/OfficeWalk.h"

#include <cstdio>
#include <cstdlib>

namespace mdfconv {

const char* TextMember(EKind kind) { return kind == EKind::kOdt ? "content.xml" : "word/document.xml"; }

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

std::string FingerprintOf(const CZipReader& archive, const char* member) {
  uint32_t crc = 0;
  uint64_t size = 0;
  if (!archive.Fingerprint(member, crc, size)) return std::string();
  char text[48];
  std::snprintf(text, sizeof text, "%08x-%llu", crc, static_cast<unsigned long long>(size));
  return text;
}

void COfficeWalk::StartInOdtParagraph(const SXmlElement& element) {
  if (element.Is("text", "span")) {
    SpanStart(element);
    return;
  }
  if (element.Is("text", "s")) {
    BeginUnit(EUnit::kSkip, element);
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
    const bool lineBreak = element.Is("w", "cr") ||
                           (element.Is("w", "br") && (element.Attribute("w", "type").empty() ||
                                                      element.Attribute("w", "type") == "textWrapping"));
    if (lineBreak) {
      BeginUnit(EUnit::kSkip, element);
      LineBreak();
      return;
    }
  }
  if (element.Is("w", "fldChar")) {
    const std::string type = element.Attribute("w", "fldCharType");
    if (type == "begin" && fieldDepth_ < kMaxFieldDepth) ++fieldDepth_;
    if (type == "end" && fieldDepth_ > 0) --fieldDepth_;
  }
  BeginUnit(EUnit::kObject, element);
}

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

void COfficeWalk::End(const char* prefix, const char* local) {
  const int depth = depth_--;
  if (unit_ != EUnit::kNone) {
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

void COfficeWalk::Other(const std::string& markup) {
  if (unit_ == EUnit::kObject || unit_ == EUnit::kHead || unit_ == EUnit::kRunProperties) {
    UnitOther(unit_, markup);
  } else if (paragraphDepth_ == 0) {
    OutsideOther(markup);
  }
}

}  // namespace mdfconv
