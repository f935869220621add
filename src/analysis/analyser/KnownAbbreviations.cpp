#include "analysis/analyser/KnownAbbreviations.h"

#include <cstdint>

#include "analysis/analyser/AnalysisServices.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "base/containers/WordSet.h"
#include "model/elements/TransWord.h"
#include "model/rules/ObjectPath.h"
#include "storage/records/DictRecordStore.h"

namespace known_abbreviations {

// The set is asked for the word's key first (the word folded to plain
// letters for its language and upper-cased, as dictionary keys are); the
// words it holds as written are then keyed one by one, since the set gives
// them only as one '|'-joined text.
bool HoldsAbbreviation(const CWordSet& set, const CRefString& key, int32_t language) {
  if (set.Contains(key)) return true;
  const CRefString joined = set.ToString();
  const char* const text = joined.GetText();
  const uint32_t length = joined.GetLength();
  uint32_t start = 0;
  for (uint32_t i = 0; i <= length; ++i) {
    if (i < length && text[i] != '|') continue;
    if (i > start &&
        MakeDictionaryKey(CRefString::FromBytes(text + start, i - start), language) == key) {
      return true;
    }
    start = i + 1;
  }
  return false;
}

}  // namespace known_abbreviations

bool CKnownAbbreviations::IsKnownWord(const CRefString& word) {
  if (analyser_ == nullptr) {
    failed_ = true;
    return false;
  }
  const int32_t language = analyser_->GetLanguage();
  if (!known_abbreviations::HoldsAbbreviation(*abbreviations_, MakeDictionaryKey(word, language),
                                              language)) {
    return false;
  }
  analyser_->SetStatus(0);
  const CTransWordArray readings = analyser_->AnalyseToken(word, 0, nullptr);
  const bool read = readings.GetCount() > 0 &&
                    readings.GetAt(0).GetSlotValue(CObjectPath(), kSlotUnknownWord).GetNumber() == 0;
  if (analyser_->GetStatus() != 0) {
    analyser_->SetStatus(0);
    failed_ = true;
  }
  return read;
}
