/*
 * Holds borrowed pointers for one direction and deals with the missing ones at the point of
 * reading. The constructor and Clear store nulls as they are; the abbreviation getters turn a null
 * into one common empty set, so their callers get a usable reference either way.
 */
#include "engine/configuration/DirectionSettings.h"

#include "base/core/NeverDestroyed.h"

CDirectionSettings::CDirectionSettings(CWordAnalyserRef* sourceAnalyser,
                                       CWordAnalyserRef* targetAnalyser,
                                       const CWordSet* sourceAbbreviations,
                                       const CWordSet* targetAbbreviations,
                                       CRuleRunDriver* driver, const COptionSetRef& optionSet)
    : sourceAnalyser_(sourceAnalyser),
      targetAnalyser_(targetAnalyser),
      sourceAbbreviations_(sourceAbbreviations),
      targetAbbreviations_(targetAbbreviations),
      driver_(driver),
      optionSet_(optionSet) {}

// Only the pointers are dropped; what they reach belongs to someone else.
void CDirectionSettings::Clear() {
  sourceAnalyser_ = nullptr;
  targetAnalyser_ = nullptr;
  sourceAbbreviations_ = nullptr;
  targetAbbreviations_ = nullptr;
  driver_ = nullptr;
  optionSet_.Clear();
}

bool CDirectionSettings::HasAnalysers() const {
  // Each pointer is tested before IsNull is called through it.
  return sourceAnalyser_ != nullptr && !sourceAnalyser_->IsNull() && targetAnalyser_ != nullptr &&
         !targetAnalyser_->IsNull();
}

const CWordSet& CDirectionSettings::GetSourceAbbreviations() const {
  return sourceAbbreviations_ != nullptr ? *sourceAbbreviations_ : EmptyAbbreviations();
}

const CWordSet& CDirectionSettings::GetTargetAbbreviations() const {
  return targetAbbreviations_ != nullptr ? *targetAbbreviations_ : EmptyAbbreviations();
}

const CWordSet& CDirectionSettings::EmptyAbbreviations() {
  static CNeverDestroyed<CWordSet> empty(kGlobalWordSetCode);
  // One object serves every caller, so the returned reference stays valid for the whole process.
  return empty.Get();
}
