// The engine's view of a single word (slots 83 to 86): the readings of a
// typed token and the word combinations of a word, both from the session's
// source analyser, the inflected form of an entry, and the names of the
// parts of speech; beside the slots, a form straight from the source
// language's inflection tables.
//
// The two analyses look words up in the direction's dictionary chain, so
// they apply the session's dictionary order first (and drop the analyser's
// cached look-ups when that changed the chain's order); a direction without an
// analyser (its pair did not load) answers as for a bad direction, status
// 12. A failure the analyser met is cleared and becomes status 11; what the
// analysis produced is still returned.
//
// Inflecting an entry runs the source language's module over a word node
// made of the entry with its sides exchanged (a module inflects a node's
// target reading, and the entry's own reading is its source side): the
// module writes the inflected form into the target reading's attribute
// slots, the answer is read back from them. A module that
// generates no surface forms makes the analyser fail (status 11 here) and
// the answer empty, so the caller is never handed the node's untouched
// dictionary text as an inflected form. The entry itself is never changed:
// the node works on a private copy of it.
//
// The part-of-speech names are those of codes 0 to 20, indexed by code:
// the inflection window looks a reading's code up in the list, and code 0
// (unknown) names a reading that was never given a class. The word-class
// queries (WordClassOperations.cpp) serve codes 1 to 21 instead.
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/WideText.h"
#include "engine/adaptors/WordAnalyserAdaptor.h"
#include "engine/sessions/EngineSession.h"
#include "model/elements/AttributeRecords.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/WordNode.h"
#include "morphology/FormPlaceholders.h"
#include "storage/dictionaries/DictionaryChain.h"

namespace {

// The analysis mode of the engine's word requests.
constexpr uint8_t kEngineAnalysisMode = 1;
// The analysis mode of a compound entry's headword analysed afresh.
constexpr uint8_t kFreshAnalysisMode = 0;
// The attribute slots a compound entry's fresh analysis takes over from the
// entry, in this order.
constexpr int32_t kFirstCopiedSlot = kSlotTense;
constexpr int32_t kLastCopiedSlot = kSlotIsFromPhrase;
// The slots of a verb node that hold the inflected verb group, in the order
// they are written.
constexpr int32_t kVerbGroupSlots[] = {kSlotAux, kSlotAux2, kSlotTargetWord, kSlotAux3};
// The highest group and form number the inflection tables take.
constexpr int32_t kLastTableNumber = 255;
// GetPartOfSpeechNames lists codes 0 to 20.
constexpr uint8_t kNamedPartsOfSpeech = 21;

// Takes and clears the analyser's status; true when it met a failure or
// there is no analyser.
bool TakeFailure(const CWordAnalyserAdaptor& analyser) {
  CWordAnalyserServices* const services = analyser.GetServices();
  if (services == nullptr) return true;
  const int32_t status = services->GetStatus();
  services->SetStatus(0);
  return status != 0;
}

// Takes and clears the analyser's status: a failure it met, or no analyser
// at all, becomes status 11.
void TakeAnalysisFailure(const CWordAnalyserAdaptor& analyser, CEngineSession& record) {
  if (TakeFailure(analyser)) record.status = kSessionStatusAnalyserFailed;
}

// Where the entry's own reading lies in the node lent to the module (its
// sides exchanged): the target side.
const CObjectPath& EntryReadingPath() {
  static const CObjectPath path = [] {
    CObjectPath target;
    target.side = kPathSideTarget;
    return target;
  }();
  return path;
}

// The inflected verb group of a verb node: each of its slots that holds a
// text, after one blank; blanks trimmed at both ends.
CRefString VerbGroupText(const CObjectRef& node) {
  const CObjectPath& here = EntryReadingPath();
  CRefString text;
  for (const int32_t slot : kVerbGroupSlots) {
    const CTaggedValue value = node.GetSlotValueAt(here, slot);
    if (value.GetType() != CTaggedValue::kTypeText) continue;
    text.AppendChar(' ');
    text += value.GetText();
  }
  text.TrimRight(' ');
  text.TrimLeft(' ');
  return text;
}

// The text without the backquote a French module puts before a word that
// begins with a mute h: it tells the word joining to elide before it
// (l'homme), and is no letter of the form a caller shows.
CRefString WithoutMuteHMarks(CRefString text) {
  for (uint32_t i = 0; i < text.GetLength();) {
    if (text.GetAt(i) == '`' && (i == 0 || text.GetAt(i - 1) == ' ')) {
      text.Delete(i, 1);
    } else {
      ++i;
    }
  }
  return text;
}

// The word to inflect for an entry, with the entry's part of speech.
struct SInflectedWord {
  CTransWord word;
  uint8_t category = 0;
  bool analysisFailed = false;
};

// The entry narrowed to the compound alternatives of its own headword. A
// compound stands for a split of a word, while the inflection wants the
// headword's own readings: a compound entry is analysed afresh, keeping the
// attributes the caller gave the entry.
SInflectedWord WordForEntry(const CTransWord& entry, CWordAnalyserAdaptor& source) {
  const CObjectPath whole;
  const CTransInfoHandle reading = entry.GetInfoHandle(whole);
  const CRefString headword = reading.GetEntryText();
  SInflectedWord result{entry, reading.GetCategory(), false};
  const CReadingOp ofHeadword(ReadingOpEntryText, result.category, CTaggedValue(headword));
  result.word.ApplyCompoundOp(whole, ofHeadword);
  if (!result.word.GetAlternative(0).IsCompound()) return result;
  result.word = source.AnalyseWord(headword, kFreshAnalysisMode, nullptr);
  result.analysisFailed = TakeFailure(source);
  result.word.ApplyCompoundOp(whole, ofHeadword);
  for (int32_t slot = kFirstCopiedSlot; slot <= kLastCopiedSlot; ++slot) {
    result.word.SetSlotValue(whole, slot, entry.GetSlotValue(whole, slot));
  }
  return result;
}

// Lends the node to the source language's module: a verb's whole group or
// the one word. Answers the form read back from the node; empty when the
// inflection failed (`failed` is set), since the node then holds only its
// dictionary texts, or when the module marks the form as missing.
CRefString InflectNode(const CObjectRef& node, bool verb, CWordAnalyserAdaptor& source,
                       CWordAnalyserRef* other, bool& failed) {
  if (verb) {
    source.InflectVerb(node, CObjectRef(), other);
  } else {
    source.InflectWord(node, CObjectRef(), other);
  }
  failed = TakeFailure(source);
  if (failed) return CRefString();
  // True in `UnknownWord` of an inflected node: the form does not exist.
  if (node.GetSlotValueAt(EntryReadingPath(), kSlotUnknownWord).GetNumber() == kValueTrue) {
    return CRefString();
  }
  return WithoutMuteHMarks(verb ? VerbGroupText(node) : node.GetText());
}

}  // namespace

CTransWordArray CTranslationEngine::AnalyseToken(int32_t session, const CWideString& text) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CTransWordArray();
  if (PrepareChain(*record) == nullptr) return CTransWordArray();
  CWordAnalyserAdaptor analyser(SourceAnalyserOf(*record));
  CTransWordArray readings = analyser.AnalyseToken(Narrow(text), kEngineAnalysisMode, nullptr);
  // The analyser marks a token it found nowhere in its first reading; the
  // caller then looks for neighbouring headwords instead. (An empty array
  // reads 0 here.)
  const CObjectPath wholeWord;
  if (readings.GetAt(0).GetSlotValue(wholeWord, kSlotUnknownWord).GetNumber() != 0) {
    readings.RemoveAll();
  }
  TakeAnalysisFailure(analyser, *record);
  return readings;
}

CTransWordArray CTranslationEngine::AnalyseWord(int32_t session, const CWideString& text) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CTransWordArray();
  if (PrepareChain(*record) == nullptr) return CTransWordArray();
  CWordAnalyserAdaptor analyser(SourceAnalyserOf(*record));
  // The word's own readings are not wanted here: the records are its word
  // combinations, one per phrase reading, as dictionary entries show them.
  CAttributeRecordListRef records;
  (void)analyser.AnalyseWord(Narrow(text), kEngineAnalysisMode, &records);
  CTransWordArray readings;
  const CAttributeRecordArray* const array = records.GetArray();
  const uint32_t count = array != nullptr ? array->GetCount() : 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!readings.Add(GetAttributeRecord(records, i).GetAlternatives())) break;
  }
  TakeAnalysisFailure(analyser, *record);
  // A list cut short by memory is a failed analysis as far as the caller
  // can tell.
  if (readings.GetStatus() != 0) record->status = kSessionStatusAnalyserFailed;
  return readings;
}

CWideString CTranslationEngine::InflectEntry(int32_t session, const CTransWord& entry) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CWideString();
  // A compound entry is looked up again: the session's dictionaries count.
  if (PrepareChain(*record) == nullptr) return CWideString();
  CWordAnalyserAdaptor source(SourceAnalyserOf(*record));
  CWordAnalyserRef targetRef = TargetAnalyserOf(*record);
  const CWordAnalyserAdaptor target(targetRef);

  SInflectedWord inflected = WordForEntry(entry, source);
  // The module changes the node's word in place; none of that may reach
  // the entry or the readings it shares with the analyser's cache.
  inflected.word.ExpandAll();
  // A word left sharing some of its readings (memory ran out) is not lent
  // to the module: its writes would reach the cache.
  const bool expanded = inflected.word.GetStatus() == 0;
  // A module inflects the target reading of a node (the output side of a
  // translated sentence), while an entry's own reading is its source side:
  // the module gets the entry with its sides exchanged.
  if (expanded) inflected.word.SwapSides();
  const CObjectRef node = expanded ? MakeWordNode(inflected.word) : CObjectRef();
  bool inflectionFailed = node.IsEmpty();
  CRefString text;
  if (!inflectionFailed) {
    CWordAnalyserRef* const other = targetRef.IsNull() ? nullptr : &targetRef;
    text = InflectNode(node, inflected.category == kPosVerb, source, other, inflectionFailed);
  }
  // Both analysers are cleared, the target's after the source's.
  if (TakeFailure(target) || inflectionFailed || inflected.analysisFailed) {
    record->status = kSessionStatusAnalyserFailed;
  }
  return text.ToWide();
}

CWideString CTranslationEngine::GenerateFormFromTables(int32_t session,
                                                       const CWordInfoHandle& reading,
                                                       int32_t form, int32_t inflection) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CWideString();
  // The language definition counts forms and inflections from 0, the
  // tables count groups and forms from 1 in a byte.
  if (form < 0 || form >= kLastTableNumber || inflection < 0 || inflection >= kLastTableNumber) {
    return CWideString();
  }
  CRefString text = reading.GetEntryText();
  if (text.IsEmpty()) return CWideString();
  CWordAnalyserAdaptor source(SourceAnalyserOf(*record));
  CRefString prefix;
  if (!source.GenerateForm(text, reading, static_cast<uint8_t>(form + 1),
                           static_cast<uint8_t>(inflection + 1), prefix) ||
      text.IsEmpty()) {
    return CWideString();
  }
  // A placeholder the tables keep for the rules' agreement ("@be") is
  // shown as the first word it stands for, the form of the third person
  // singular the row's cell names.
  const CRefStringArray words = PlaceholderSurfaceWords(text);
  if (words.GetCount() != 0) text = words.GetAt(0);
  if (!prefix.IsEmpty()) text = text + " " + prefix;
  return text.ToWide();
}

CRefStringArray CTranslationEngine::GetPartOfSpeechNames(int32_t session) {
  CRefStringArray names;
  const CEngineSession* const record = GetSession(session);
  if (record == nullptr) return names;
  // The text table's columns are primary language ids.
  const int32_t column = record->uiLanguage & kPrimaryLangIdMask;
  for (uint8_t code = 0; code < kNamedPartsOfSpeech; ++code) {
    if (!names.Add(::GetPartOfSpeechNames(code, column).GetFirst())) break;
  }
  return names;
}
