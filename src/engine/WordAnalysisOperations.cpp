// The engine's view of a single word (slots 83 to 86): the readings of a
// typed token and the word combinations of a word, both from the session's
// source analyser, the inflected form of an entry, and the names of the
// parts of speech.
//
// The two analyses look words up in the direction's dictionary chain, so
// they apply the session's dictionary order first (and drop the analyser's
// cached look-ups when that changed the chain's order); a direction without an
// analyser (its pair did not load) answers as for a bad direction, status
// 12. A failure the analyser met is cleared and becomes status 11; what the
// analysis produced is still returned.
//
// Inflecting an entry runs the language module over a word node of the
// parse tree. Neither the parse tree's word nodes nor the modules'
// inflection of them exist yet, so InflectEntry answers as for an analyser
// that could not inflect: an empty text and status 11.
//
// The part-of-speech names are those of codes 0 to 20, indexed by code:
// the inflection window looks a reading's code up in the list, and code 0
// (unknown) names a reading that was never given a class. The word-class
// queries (WordClassOperations.cpp) serve codes 1 to 21 instead.
#include "engine/TranslationEngine.h"
#include "engine/WordAnalyserAdaptor.h"
#include "model/grammar/AttributeRecords.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/tree/ObjectPath.h"
#include "storage/dictionaries/DictionaryChain.h"

namespace {

// The analysis mode of the engine's word requests.
constexpr uint8_t kEngineAnalysisMode = 1;
// The attribute slot whose non-zero number marks a token without readings.
constexpr int32_t kSlotNoReading = 60;
// GetPartOfSpeechNames lists codes 0 to 20.
constexpr uint8_t kNamedPartsOfSpeech = 21;

CRefString Narrow(const CWideString& text) { return CRefString::FromWide(text); }

CWordAnalyserRef SourceAnalyserOf(const CEngineSession& record) {
  const CWordAnalyserRef* const ref = record.direction.GetSourceAnalyser();
  return ref != nullptr ? *ref : CWordAnalyserRef();
}

// Takes and clears the analyser's status: a failure it met, or no analyser
// at all, becomes status 11.
void TakeAnalysisFailure(const CWordAnalyserAdaptor& analyser, CEngineSession& record) {
  CWordAnalyserServices* const services = analyser.GetServices();
  if (services == nullptr) {
    record.status = kSessionStatusAnalyserFailed;
    return;
  }
  const int32_t status = services->GetStatus();
  services->SetStatus(0);
  if (status != 0) record.status = kSessionStatusAnalyserFailed;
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
  if (readings.GetAt(0).GetSlotValue(wholeWord, kSlotNoReading).GetNumber() != 0) {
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
  (void)entry;
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CWideString();
  // See the file comment: nothing can inflect the entry yet.
  record->status = GetSourceChain(*record) != nullptr ? kSessionStatusAnalyserFailed
                                                      : kSessionStatusBadDirection;
  return CWideString();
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
