/*
 * Implements a parse tree node that holds one translated word. Most methods hand their path and
 * operation straight to that word, which keeps the readings and slots. The node itself adds the
 * composing of the surface text from target-side slots, the comparison with other nodes, the test
 * whether two words join into one verb, and the replacement of the whole word by a newly analysed
 * one.
 */
#include "model/tree/WordNode.h"

#include <new>

#include "base/strings/CharTables.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/SlotTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"

namespace {

// The rule language's True, as the surface form tests it: a text value
// counts by the number it reads as.
bool IsTrue(const CTaggedValue& value) { return value.GetNumber() == kValueTrue; }

// The parts of speech a replaced word is narrowed by: 1 to 20.
constexpr uint8_t kLastCategory = kPosQuantifier;

// Upper-cases the letter after a leading backquote (the backquote stays),
// then the first character.
void Capitalize(CRefString& text) {
  if (text.GetLength() >= 2 && text.GetAt(0) == '`') {
    // The cast keeps a character above 127 from becoming a negative table index where char is
    // signed.
    const auto second = static_cast<uint8_t>(text.GetAt(1));
    text.SetAt(1, static_cast<char>(UpperCaseTable[second]));
  }
  text.CapitalizeFirst();
}

}  // namespace

// Builds the text in a fixed order: target word, trailing words, trimming, then case. With target
// word "look", trailing words "up" and the capitalized slot true, the result is "Look up".
CRefString CWordNode::GetText() const {
  const CObjectPath target = TargetSidePath();
  CRefString text;
  // Hiding drops only the target word; trailing words are still appended, and the trimming below
  // removes the space left in front of them.
  if (!IsTrue(word_.GetSlotValue(target, kSlotHidden))) {
    text = word_.GetSlotValue(target, kSlotTargetWord).GetText();
  }
  const CTaggedValue trailing = word_.GetSlotValue(target, kSlotTrailingWords);
  if (trailing.GetType() == CTaggedValue::kTypeText && !trailing.GetText().IsEmpty()) {
    text.AppendChar(' ');
    text += trailing.GetText();
  }
  text.TrimRight(' ');
  text.TrimLeft(' ');
  // Runs after the trimming, since a leading blank would otherwise be taken for the first
  // character. All-caps comes last and so overrides this result.
  if (IsTrue(word_.GetSlotValue(target, kSlotCapitalized))) Capitalize(text);
  if (IsTrue(word_.GetSlotValue(target, kSlotAllCaps))) text.MakeUpper();
  return text;
}

bool CWordNode::TestOp(const CObjectPath& path, const CReadingOp& op) const {
  return word_.TestOp(path, op);
}

bool CWordNode::TestOpEx(const CObjectPath& path, const CReadingOp& op) const {
  return word_.TestOpEx(path, op);
}

bool CWordNode::Matches(const CObjectRef& other, int32_t first, int32_t second) const {
  if (other.GetNodeType() != kNodeKindWord) return false;
  return word_.MatchesAny(other.GetTransWord(), first, second);
}

bool CWordNode::CompareSlotValues(const CObjectRef& other, int32_t first, int32_t second) const {
  if (other.IsEmpty()) return false;
  // The other node decides, as it does when it is the one asked: it may be
  // a kind that matches differently. The caller's reference keeps this node
  // alive, so a second reference to it is only a loan.
  const CObjectRef self(const_cast<CWordNode*>(this));
  // The nodes change roles, so the two numbers change places as well: a call with 3 and 7 asks the
  // other node with 7 and 3.
  return other.Matches(self, second, first);
}

// Tests whether this word put before the other verb gives a known verb whose entry is built the
// same way. With "auf" and "stehe" (entry "stehen"), "aufstehe" must be found and its verb reading
// must have the entry "aufstehen".
bool CWordNode::TestNode(const CObjectRef& other, const CWordAnalyserRef& analyser) const {
  if (other.GetNodeType() != kNodeKindWord) return false;
  const CObjectPath plain;
  const CTransInfoHandle otherReading = other.GetInfoHandleAt(plain);
  if (otherReading.IsNull() || otherReading.GetCategory() != kPosVerb) return false;
  const CRefString own = word_.GetSlotValue(plain, kSlotWord).GetText();
  const CRefString joined =
      CRefString::Concat(own, other.GetSlotValueAt(plain, kSlotWord).GetText());
  if (!analyser.LookUp(joined)) return false;
  CTransWord analysed = analyser.AnalyseWord(joined);
  // Narrowing to verbs comes before the reading is fetched, so that a reading of another part of
  // speech does not decide the comparison.
  analysed.KeepPassing(plain, ReadingCategoryTest(kPosVerb));
  const CTransInfoHandle reading = analysed.GetInfoHandle(plain);
  return reading.GetEntryText() == CRefString::Concat(own, otherReading.GetEntryText());
}

void CWordNode::ApplyTextOp(const CObjectPath& path, const CRefString& text,
                            const CWordAnalyserRef& source, const CWordAnalyserRef& target) {
  // Any side but the source changes only the target entry text, with a default path instead of the
  // caller's, and keeps the analysed source word.
  if (path.side != kPathSideSource) {
    word_.SetTargetEntryText(CObjectPath(), text, target);
    return;
  }
  CTransWord replacement = source.AnalyseWord(text);
  // Parts of speech the old word did not have are not wanted in the new.
  for (uint8_t category = 1; category <= kLastCategory; ++category) {
    const CReadingOp op = ReadingCategoryTest(category);
    // If the old word was only a noun and the new one can be noun or verb, the verb readings go
    // and the noun readings stay. The test needs the old word, so word_ is not assigned until the
    // end.
    if (replacement.TestOpEx(path, op) && !word_.TestOpEx(path, op)) {
      replacement.DropPassing(path, op);
    }
  }
  for (const int32_t side : {kPathSideSource, kPathSideTarget}) {
    CObjectPath sidePath;
    sidePath.side = side;
    for (int32_t n = 0; n < CSlotTable::kSlotCount; ++n) {
      // Carries all slots of both sides over from the old word, replacing what the new analysis
      // put there; this too must precede the assignment.
      replacement.SetSlotValue(sidePath, n, word_.GetSlotValue(sidePath, n));
    }
  }
  word_ = replacement;
  // The choice is made on the finished word, after its readings are narrowed and its slots
  // restored.
  word_.ChooseAlternative(CObjectPath(), target);
}

// Keeps the readings that pass the operation, where ApplyCompoundOp2 removes them; both narrow the
// stored word in place.
void CWordNode::ApplyCompoundOp(const CObjectPath& path, const CReadingOp& op) {
  word_.KeepPassing(path, op);
}

void CWordNode::ApplyCompoundOp2(const CObjectPath& path, const CReadingOp& op) {
  word_.DropPassing(path, op);
}

void CWordNode::ApplyOp(const CObjectPath& path, const CReadingOp& op) { word_.ApplyOp(path, op); }

void CWordNode::TestKindOp(const CObjectPath& path, const CReadingOp& op, int32_t value) {
  // Nothing is answered and no reading is removed here: the operation selects what has its score
  // raised by the value.
  word_.RaiseScore(path, op, value);
}

void CWordNode::ChooseAlternative(const CObjectPath& path, const CWordAnalyserRef& analyser) {
  word_.ChooseAlternative(path, analyser);
}

void CWordNode::GetSlotValue(CTaggedValue& out, const CObjectPath& path, int32_t attribute) const {
  // A number that is no slot still overwrites the output, with a default value, so nothing from an
  // earlier call is left in it; SetSlotValue ignores such a number.
  out = CSlotTable::IsSlotNumber(attribute) ? word_.GetSlotValue(path, attribute) : CTaggedValue();
}

void CWordNode::SetSlotValue(const CObjectPath& path, int32_t attribute,
                             const CTaggedValue& value) {
  if (CSlotTable::IsSlotNumber(attribute)) word_.SetSlotValue(path, attribute, value);
}

void CWordNode::QueryValue(CTaggedValue& out, const CObjectPath& path, int32_t kind,
                           const CRefString& value) const {
  out = word_.GetFeatureValue(path, kind, value);
}

CTransInfoHandle CWordNode::GetInfoHandle(const CObjectPath& path) const {
  return word_.GetInfoHandle(path);
}

CRefString CWordNode::GetFirstLiveValue() const { return word_.GetCompoundPrefix(); }

CRefString CWordNode::Format() const { return word_.Format(); }

void CWordNode::ExpandAll() { word_.ExpandAll(); }

void CWordNode::SetOnPath(const CObjectPath& path, const CRefString& text,
                          const CWordAnalyserRef& analyser) {
  // Unlike the target branch of ApplyTextOp, this passes on the caller's path.
  word_.SetTargetEntryText(path, text, analyser);
}

// Answers an empty handle when the node cannot be allocated, whether by a forced failure or by
// real exhaustion, so callers must check before using it.
CObjectRef MakeWordNode(const CTransWord& word) {
  if (ShouldFailAllocation(kTreeNodeAllocations)) return CObjectRef();
  return CObjectRef(new (std::nothrow) CWordNode(word));
}
