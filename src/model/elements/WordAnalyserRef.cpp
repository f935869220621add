#include "model/elements/WordAnalyserRef.h"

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
