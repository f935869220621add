// A word analyser for the element tests: a small target lexicon of texts
// and their readings, which records every look-up and every ending-rule
// request it answers.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/RefString.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/WordHandle.h"
#include "support/RefStringText.h"

class CFakeWordAnalyser : public CWordAnalyser {
 public:
  struct SLookup {
    std::string text;
    uint8_t nonHeadword;
    int32_t wordLanguage;
    int32_t wordOtherLanguage;
  };
  struct SEndingRequest {
    std::string text;
    uint8_t category;
    int32_t genderRequest;
  };

  // `destroyed`, when given, is set when the last reference deletes it.
  explicit CFakeWordAnalyser(int32_t language, bool* destroyed = nullptr)
      : CWordAnalyser(language), destroyed_(destroyed) {}
  ~CFakeWordAnalyser() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }

  // A lexicon reading of `text`.
  void Add(const char* text, const CEntryInfoHandle& reading) {
    lexicon_.emplace_back(text, reading);
  }

  bool SplitCompound(CRefString& text, CResolvedWordHandle& word, uint8_t nonHeadword) override {
    lookups.push_back({Text(text), nonHeadword, word.GetLanguage(), word.GetOtherLanguage()});
    word.ClearReadings();
    bool found = false;
    for (const auto& [key, reading] : lexicon_) {
      if (key == Text(text)) {
        word.AppendReading(reading);
        found = true;
      }
    }
    if (found) word.SetAnalysisText(text);
    return found;
  }

  uint8_t MatchEndingRules(const CRefString& text, uint8_t category,
                           int32_t genderRequest) override {
    endingRequests.push_back({Text(text), category, genderRequest});
    return endingCode;
  }

  std::vector<SLookup> lookups;
  std::vector<SEndingRequest> endingRequests;
  uint8_t endingCode = 0;

 private:
  std::vector<std::pair<std::string, CEntryInfoHandle>> lexicon_;
  bool* destroyed_;
};

// A lexicon reading: text and entry text `text`, `backTranslation` as the
// text a word matches the reading by (its extra text), and the attribute
// mask.
inline CEntryInfoHandle LexiconReading(const char* text, uint8_t category,
                                       const char* backTranslation = "",
                                       uint32_t attributes = 0) {
  return MakeEntryInfoHandle(text, category, 0, GetZeroFeatureVector(), CAttributeSet(attributes),
                             backTranslation, "", "");
}
