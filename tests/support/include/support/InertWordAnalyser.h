/*
 * Lets a test construct a word analyser through the inherited constructors and run it with fixed
 * answers that depend on no argument. No service calls another and the class adds no state, so
 * overriding one leaves the rest as they are.
 */
#pragma once

// A word analyser whose services find nothing and change nothing: tests
// derive from it and override only what they exercise (usually
// AnalyseToken).
#include <cstdint>

#include "analysis/analyser/AnalysisServices.h"

class CInertWordAnalyser : public CWordAnalyserServices {
 public:
  using CWordAnalyserServices::CWordAnalyserServices;

  CTransWordArray AnalyseToken(const CRefString&, uint8_t, CAttributeRecordListRef*) override {
    return CTransWordArray();
  }
  // Both reference arguments keep what the caller put in them, so after false they hold no result.
  bool SplitCompound(CRefString&, CResolvedWordHandle&, uint8_t) override { return false; }
  uint8_t MatchEndingRules(const CRefString&, uint8_t, int32_t) override { return 0; }
  bool LookUp(const CRefString&, uint8_t, uint8_t) override { return false; }
  CTransWord AnalyseWord(const CRefString&, uint8_t, CAttributeRecordListRef*) override {
    return CTransWord();
  }
  void InflectWord(const CObjectRef&, const CObjectRef&, CWordAnalyserRef*) override {}
  void InflectVerb(const CObjectRef&, const CObjectRef&, CWordAnalyserRef*) override {}
  void MakeWordHandle(const CRefString&, CResolvedWordHandle&) override {}
  void CollectWordForms(const CWordHandle&, CCodedTextArray&) override {}
  CInflectorRef GetInflectorRef() const override { return CInflectorRef(); }
  // The answer here is 255, not the 0 of MatchEndingRules, so the two cannot be tested alike.
  uint8_t MatchEndingRuleTable(const CRefString&, uint8_t, const CAttributeSet&) const override {
    return 255;
  }
  int32_t MatchMorphologyRules(const CRefString&, uint8_t, const CAttributeSet&,
                               CStringBytePairArray&) const override {
    // The array is not cleared; pairs already in it stay although the answer is 0.
    return 0;
  }
  CRefString FindMorphologyRecord(uint8_t, uint8_t) const override { return CRefString(); }
  void ClearWordCache() override {}
};
