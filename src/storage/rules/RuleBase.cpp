/*
 * Keeps the status and language pair that rule bases inherit: a nonzero code stays pending until
 * TakeStatus clears it, and AddMember refuses members by default.
 */
#include "storage/rules/RuleBase.h"

CRuleBase::~CRuleBase() = default;

int32_t CRuleBase::GetSourceLanguage() const { return sourceLanguage_; }
int32_t CRuleBase::GetTargetLanguage() const { return targetLanguage_; }
void CRuleBase::SetStatus(int32_t code) { status_ = code; }
bool CRuleBase::HasFailed() const { return status_ != 0; }

int32_t CRuleBase::TakeStatus() {
  const int32_t status = status_;
  status_ = 0;
  return status;
}

int32_t CRuleBase::GetStatus() const { return status_; }
int32_t CRuleBase::AddMember(CRuleBase*) { return -1; }
