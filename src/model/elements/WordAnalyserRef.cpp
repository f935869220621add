/*
 * Forwards calls on a counted reference to the analyser it shares, or gives a fixed neutral answer
 * when there is none, and supplies the defaults that an analyser without dictionaries inherits.
 */
#include "model/elements/WordAnalyserRef.h"

#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"

CWordAnalyser::~CWordAnalyser() = default;

int32_t CWordAnalyserRef::GetLanguage() const {
  return analyser_ != nullptr ? analyser_->GetLanguage() : kLanguageNone;
}

uint8_t CWordAnalyserRef::MatchEndingRules(const CRefString& text, uint8_t category,
                                           int32_t genderRequest) const {
  if (analyser_ == nullptr) return kNoEndingCode;
  return analyser_->MatchEndingRules(text, category, genderRequest);
}

bool CWordAnalyser::LookUp(const CRefString&, uint8_t, uint8_t) { return false; }

// Returning by value needs the complete CTransWord, which the header only declares, so the
// definition stays beside the include.
CTransWord CWordAnalyser::AnalyseWord(const CRefString&, uint8_t, CAttributeRecordListRef*) {
  return CTransWord();
}

void CWordAnalyser::InflectWord(const CObjectRef&, const CObjectRef&, CWordAnalyserRef*) {}

void CWordAnalyser::InflectVerb(const CObjectRef&, const CObjectRef&, CWordAnalyserRef*) {}

bool CWordAnalyserRef::LookUp(const CRefString& word) const {
  // The null test must stay first, so that && skips the call for an empty reference; the last 0
  // requires no part of speech.
  return analyser_ != nullptr && analyser_->LookUp(word, 0, 0);
}

CTransWord CWordAnalyserRef::AnalyseWord(const CRefString& word) const {
  return analyser_ != nullptr ? analyser_->AnalyseWord(word, 0, nullptr) : CTransWord();
}
