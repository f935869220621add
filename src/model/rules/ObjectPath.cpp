#include "model/rules/ObjectPath.h"

#include "model/grammar/PartOfSpeech.h"

namespace {

// Appends "<label>[<index>]." for a position, First or Last; other negative
// indexes and 0 add nothing.
void AppendIndex(CRefString& text, const char* label, int32_t index) {
  const char* name = nullptr;
  if (index == kPathIndexFirst) name = "First";
  if (index == kPathIndexLast) name = "Last";
  if (index <= 0 && name == nullptr) return;
  text.AppendText(label);
  text.AppendChar('[');
  if (name != nullptr) {
    text.AppendText(name);
  } else {
    text.Append(CRefString::FromLong(index, 0, 0, ' '));
  }
  text.AppendText("].");
}

}  // namespace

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
  CRefString text = treePath.Format();
  if (!text.IsEmpty()) text.AppendChar('.');

  if (part == kPathPartPrimary) text.AppendText("Primary.");
  if (part == kPathPartReferents) text.AppendText("Referents.");

  AppendIndex(text, "CPair", pairIndex);
  if (transIndex == kPathTransByPartOfSpeech) {
    text.AppendText("Trans[");
    text.Append(GetPartOfSpeechName(partOfSpeech));
    text.AppendText("].");
  } else {
    AppendIndex(text, "Trans", transIndex);
  }

  text.AppendText(side == kPathSideSource ? "Source." : "Target.");
  // The text always ends in "." here: the side was the last thing written.
  text.DropRight(1);
  return text;
}
