// The settings of one translation direction and the engine's list of
// directions.
//
// CDirectionSettings is what a session copies when it selects a direction:
// pointers to the two word-analyser references of the direction (source
// language first), the abbreviation sets of the two sides' dictionary
// chains, the direction's rule-run driver and a counted share of its option
// set. The pair configuration owns everything the pointers reach and keeps
// it alive as long as the engine lives; the settings never delete anything.
// A value: copies share the option set. The empty settings hold null
// pointers, the shared empty abbreviation set and no option set.
//
// CDirectionList is the engine's list: {source LANGID, target LANGID,
// settings} per direction, forward and reverse direction of each loaded
// pair in turn. Reading past its end gives the static all-empty item.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/containers/WordSet.h"
#include "engine/options/OptionSet.h"
#include "model/elements/WordAnalyserRef.h"

class CRuleRunDriver;

class CDirectionSettings {
 public:
  // The empty settings.
  CDirectionSettings() = default;
  // A null abbreviation set stands for the shared empty one.
  CDirectionSettings(CWordAnalyserRef* sourceAnalyser, CWordAnalyserRef* targetAnalyser,
                     const CWordSet* sourceAbbreviations, const CWordSet* targetAbbreviations,
                     CRuleRunDriver* driver, const COptionSetRef& optionSet);
  CDirectionSettings(const CDirectionSettings&) = default;
  CDirectionSettings& operator=(const CDirectionSettings&) = default;
  ~CDirectionSettings() = default;

  // Back to the empty settings (the option share is dropped).
  void Clear();
  // Copies the five words and shares the other's option set.
  void Assign(const CDirectionSettings& other) { *this = other; }

  // The analyser references; null in the empty settings.
  CWordAnalyserRef* GetSourceAnalyser() const { return sourceAnalyser_; }
  CWordAnalyserRef* GetTargetAnalyser() const { return targetAnalyser_; }
  // True when both references exist and hold an analyser.
  bool HasAnalysers() const;
  // The chains' abbreviations; the shared empty set when there are none.
  const CWordSet& GetSourceAbbreviations() const;
  const CWordSet& GetTargetAbbreviations() const;
  // The rule-run driver; null when the direction has none.
  CRuleRunDriver* GetDriver() const { return driver_; }
  const COptionSetRef& GetOptionSet() const { return optionSet_; }
  bool IsEmpty() const { return sourceAnalyser_ == nullptr && targetAnalyser_ == nullptr; }

  // The set that stands for a missing chain's abbreviations; never
  // destroyed.
  static const CWordSet& EmptyAbbreviations();

 private:
  CWordAnalyserRef* sourceAnalyser_ = nullptr;
  CWordAnalyserRef* targetAnalyser_ = nullptr;
  const CWordSet* sourceAbbreviations_ = nullptr;
  const CWordSet* targetAbbreviations_ = nullptr;
  CRuleRunDriver* driver_ = nullptr;
  COptionSetRef optionSet_;
};

// One direction of the engine's list. LANGIDs are primary language ids
// (9 English, 10 Spanish, 7 German, 12 French, 16 Italian, 22 Portuguese).
struct SDirectionItem {
  int32_t sourceLangId = 0;
  int32_t targetLangId = 0;
  CDirectionSettings settings;
};

// Grows to the needed count plus 5; status 3000 when memory runs out.
class CDirectionList : public CGrowableArray<SDirectionItem> {
 public:
  bool Append(const SDirectionItem& item) { return Add(item); }
  void Clear() { RemoveAll(); }
  int32_t GetDirectionCount() const { return static_cast<int32_t>(GetCount()); }
};
