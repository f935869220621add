#include "model/elements/WordAnalyserRef.h"

#include "model/grammar/LanguageTable.h"

CWordAnalyser::~CWordAnalyser() = default;

CWordAnalyserRef::CWordAnalyserRef(CWordAnalyser* analyser) : analyser_(analyser) {
  if (analyser_ != nullptr) ++analyser_->refCount_;
}

CWordAnalyserRef::CWordAnalyserRef(const CWordAnalyserRef& other)
    : status_(other.status_), analyser_(other.analyser_) {
  if (analyser_ != nullptr) ++analyser_->refCount_;
}

void CWordAnalyserRef::Assign(const CWordAnalyserRef& other) {
  status_ = other.status_;
  if (analyser_ == other.analyser_) return;
  // Take the new share first: the other may be held only through this one.
  if (other.analyser_ != nullptr) ++other.analyser_->refCount_;
  Release();
  analyser_ = other.analyser_;
}

void CWordAnalyserRef::Release() {
  if (analyser_ == nullptr) return;
  if (--analyser_->refCount_ <= 0) delete analyser_;
  analyser_ = nullptr;
}

int32_t CWordAnalyserRef::GetLanguage() const {
  return analyser_ != nullptr ? analyser_->GetLanguage() : kLanguageNone;
}

uint8_t CWordAnalyserRef::MatchEndingRules(const CRefString& text, uint8_t category,
                                           int32_t genderRequest) const {
  if (analyser_ == nullptr) return kNoEndingCode;
  return analyser_->MatchEndingRules(text, category, genderRequest);
}
