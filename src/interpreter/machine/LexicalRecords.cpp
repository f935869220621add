// Lexical-record matching: runs of word nodes at the top level of the
// sentence that spell a multi-word expression the dictionaries know are
// replaced by one word node carrying the expression's translation with the
// features of the run's head word.
//
// A record (as source analysis files it) gives the expression's words as
// the tokens of its head part, their number as its head count, the
// translation as its alternatives, and the base-form request as its caller
// flag.
#include "base/strings/CharTables.h"
#include "interpreter/machine/RuleMachine.h"
#include "model/elements/AttributeRecords.h"
#include "model/elements/TransWord.h"
#include "model/grammar/Agreement.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseNode.h"
#include "model/tree/WordNode.h"

namespace lexical_records {

CRefString TextAt(const CObjectRef& node, int32_t attribute) {
  return node.GetSlotValueAt(CObjectPath(), attribute).GetText();
}

bool IsBarrier(const CObjectRef& node) {
  return node.GetSlotValueAt(CObjectPath(), kSlotPreventLexical).GetNumber() == kValueTrue;
}

// Parts split from one source word share `FromContraction`; an empty text is
// shared by every word that was not split, so it never joins nodes.
bool SharesSourceWord(const CObjectRef& node, const CRefString& word) {
  return !word.IsEmpty() && node.GetNodeType() == kNodeKindWord &&
         TextAt(node, kSlotFromContraction) == word;
}

// Whether a word stands in other formats than the expression's first word
// (a link or a bold run that begins or ends inside the expression): one
// word cannot be in both, so such a run is no expression. A word without
// formats of its own (typed text gives only the first word of a run its
// markup) stands in the first's.
bool LeavesFormats(const CObjectRef& node, const CRefString& first) {
  const CRefString own = TextAt(node, kSlotFormatData);
  return !own.IsEmpty() && own != first;
}

uint8_t TranslationCategory(const CTransWord& translation) {
  return translation.GetInfoHandle(CObjectPath()).GetCategory();
}

// Whether the expression's translation is its own words with no word class:
// the direction knows the words together but cannot translate them, and
// one word of them would carry the source text through, where its words
// keep their own readings.
bool CarriesItsWordsThrough(const CAttributeRecord& stored) {
  const CTransWord& translation = stored.GetAlternatives();
  if (TranslationCategory(translation) != kPosUnknown) return false;
  CAttributeRecord record = stored;
  CRefString words;
  for (uint32_t k = 0; k < record.GetHeadCount(); ++k) {
    if (!record.NextToken()) return false;
    if (k > 0) words.AppendChar(' ');
    words.Append(record.GetToken());
  }
  CObjectPath target;
  target.side = kPathSideTarget;
  return translation.GetInfoHandle(target).GetEntryText() == words;
}

}  // namespace lexical_records

bool CRuleMachine::MatchLexicalToken(CTreeCursor& cursor, const CAttributeRecord& record) {
  const CObjectRef node = cursor.GetCurrentNode();
  if (node.GetNodeType() != kNodeKindWord) return false;
  const CRefString& word = record.GetToken();
  if (record.GetCallerFlag() != 0) {
    return node.TestOpExAt(CObjectPath(), CReadingOp(ReadingOpEntryText, 0, CTaggedValue(word)));
  }
  if (lexical_records::TextAt(node, kSlotLiteralWord) == word) return true;
  const uint8_t first = static_cast<uint8_t>(word.GetAt(0));
  if (lexical_records::TextAt(node, kSlotWord) == word && !word.IsEmpty() &&
      ToUpperChar(first) != first) {
    return true;
  }
  if (!lexical_records::SharesSourceWord(node, word)) return false;
  do {
    cursor.StepForward();
    if (cursor.GetPosition() != kCursorOnNode) return false;
  } while (lexical_records::SharesSourceWord(cursor.GetCurrentNode(), word));
  cursor.StepBack();
  return true;
}

void CRuleMachine::MarkLexicalReading(const CObjectRef& node, const CAttributeRecord& record) {
  if (node.GetNodeType() != kNodeKindWord) return;
  node.ApplyCompoundOpAt(CObjectPath(),
                         CReadingOp(ReadingOpEntryText, 0, CTaggedValue(record.GetToken())));
}

// Whether the record's words match consecutive nodes after the anchor with
// a node following them; false also when the record runs out of words.
bool CRuleMachine::MatchesLexicalRecord(const CTreeCursor& anchor, const CAttributeRecord& stored,
                                        bool& exhausted) {
  CTreeCursor cursor = anchor;
  cursor.StepForward();
  CAttributeRecord record = stored;
  const uint32_t count = record.GetHeadCount();
  uint32_t k = 1;
  const CRefString formats = lexical_records::TextAt(cursor.GetCurrentNode(), kSlotFormatData);
  while (k <= count) {
    if (!record.NextToken()) {
      exhausted = true;
      return false;
    }
    if (!MatchLexicalToken(cursor, record) ||
        lexical_records::IsBarrier(cursor.GetCurrentNode()) ||
        lexical_records::LeavesFormats(cursor.GetCurrentNode(), formats)) {
      break;
    }
    cursor.StepForward();
    if (cursor.GetPosition() != kCursorOnNode) break;
    ++k;
  }
  return count >= 1 && k == count + 1;
}

// Replaces the run after the anchor; false when the record ran out of
// words on the way (the walk then ends, keeping what it changed).
bool CRuleMachine::ReplaceLexicalRun(const CTreeCursor& anchor, const CAttributeRecord& stored) {
  CAttributeRecord record = stored;
  const CTransWord& translation = record.GetAlternatives();
  const uint8_t category = lexical_records::TranslationCategory(translation);
  const CReadingOp ofCategory = ReadingCategoryTest(category);
  CObjectRef node = anchor.GetCurrentNode().GetNextSibling();
  // The expression stands in its words' formats (they share them).
  const CTaggedValue formats = node.GetSlotValueAt(CObjectPath(), kSlotFormatData);
  CObjectRef head;
  for (uint32_t k = 0; k < record.GetHeadCount(); ++k) {
    if (!record.NextToken()) return false;
    MarkLexicalReading(node, record);
    const CRefString sourceWord = lexical_records::TextAt(node, kSlotFromContraction);
    if (lexical_records::SharesSourceWord(node, record.GetToken())) {
      // Only the unbroken run of parts right after the node.
      for (CObjectRef part = node.GetNextSibling();
           lexical_records::SharesSourceWord(part, sourceWord); part = node.GetNextSibling()) {
        part.DetachFromTree();
      }
    }
    const CObjectRef next = node.GetNextSibling();
    if (node.TestOpExAt(CObjectPath(), ofCategory)) {
      head = node;
      node.ApplyCompoundOpAt(CObjectPath(), ofCategory);
    }
    node.DetachFromTree();
    node = next;
  }
  CTransWord word;
  word.Assign(translation);
  if (!head.IsEmpty()) {
    const CTransInfoHandle info = head.GetInfoHandleAt(CObjectPath());
    word.SetFeatureVectors(CObjectPath(), info.GetFeatures(), info.GetAgreementFeatures(),
                           info.GetPersonFeatures());
    word.SetSlotValue(CObjectPath(), kSlotSupplementId,
                      head.GetSlotValueAt(CObjectPath(), kSlotSupplementId));
  } else {
    const CFeatureVector any = MakeAnyFormVector(source_.GetLanguage(), category);
    word.SetFeatureVectors(CObjectPath(), any, any, any);
  }
  word.SetSlotValue(CObjectPath(), kSlotIsFromPhrase, CTaggedValue(kValueTrue));
  if (formats.GetType() == CTaggedValue::kTypeText) word.SetSlotValue(CObjectPath(), kSlotFormatData, formats);
  anchor.GetCurrentNode().InsertAfter(MakeWordNode(word));
  return true;
}

void CRuleMachine::ApplyLexicalRecords(const CAttributeRecordListRef& records) {
  const CAttributeRecordArray* const array = records.GetArray();
  if (slots_ == nullptr || slotCount_ == 0 || array == nullptr || array->GetCount() == 0) return;
  CTreeCursor anchor(slots_[0].root, CObjectRef());
  anchor.Rewind();
  for (;;) {
    bool exhausted = false;
    for (const CAttributeRecord& record : *array) {
      if (lexical_records::CarriesItsWordsThrough(record)) continue;
      CTreeCursor probe = anchor;
      probe.StepForward();
      if (probe.GetPosition() != kCursorOnNode) return;
      if (MatchesLexicalRecord(anchor, record, exhausted)) {
        if (!ReplaceLexicalRun(anchor, record)) return;
        break;
      }
      if (exhausted) return;
    }
    // After a replacement this steps onto the new node, so the walk goes on
    // after it.
    anchor.StepForward();
    if (anchor.GetPosition() != kCursorOnNode) return;
  }
}
