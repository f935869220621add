/*
 * Compares object paths, tests them for the default and writes them as dotted text. Format only
 * wraps AppendTo, which writes each piece with its own trailing dot in a fixed order and drops the
 * last dot at the end.
 */
#include "model/rules/ObjectPath.h"

#include "base/strings/StdString.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// Appends "<label>[<index>]." for a position, First or Last; other negative
// indexes and 0 add nothing.
void AppendIndex(std::string& text, const char* label, int32_t index) {
  // A null name with a positive index means the number itself is printed.
  const char* name = nullptr;
  if (index == kPathIndexFirst) name = "First";
  if (index == kPathIndexLast) name = "Last";
  if (index <= 0 && name == nullptr) return;
  text += label;
  text += '[';
  if (name != nullptr) {
    text += name;
  } else {
    AppendDecimal(text, index);
  }
  text += "].";
}

}  // namespace

// partOfSpeech counts even when transIndex does not use it, so two paths that print alike can
// still differ.
bool CObjectPath::Equals(const CObjectPath& other) const {
  return part == other.part && side == other.side && pairIndex == other.pairIndex &&
         transIndex == other.transIndex && partOfSpeech == other.partOfSpeech &&
         treePath.GetStepCount() == other.treePath.GetStepCount() &&
         (treePath.GetStepCount() == 0 || treePath.Equals(other.treePath));
}

bool CObjectPath::IsEmpty() const {
  return treePath.GetStepCount() == 0 && part == 0 && side == 0 && pairIndex == 0 &&
         transIndex == 0 && partOfSpeech == 0;
}

CRefString CObjectPath::Format() const {
  std::string text;
  AppendTo(text);
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

void CObjectPath::AppendTo(std::string& text) const {
  // The caller's text may already hold something, so growth, not emptiness, tells whether the tree
  // path wrote anything and needs a dot.
  const size_t start = text.size();
  treePath.AppendTo(text);
  if (text.size() > start) text += '.';

  if (part == kPathPartPrimary) text += "Primary.";
  if (part == kPathPartReferents) text += "Referents.";

  AppendIndex(text, "CPair", pairIndex);
  if (transIndex == kPathTransByPartOfSpeech) {
    text += "Trans[";
    AppendToStdString(text, GetPartOfSpeechName(partOfSpeech));
    text += "].";
  } else {
    AppendIndex(text, "Trans", transIndex);
  }

  text += side == kPathSideSource ? "Source." : "Target.";
  // The text always ends in "." here: the side was the last thing written.
  text.pop_back();
}
