// The per-language inflection engines made by MakeInflector (Inflector.h):
// each answers its language's form counts (FormCounts.h) and adds its own
// rules to the shared engine.
//   English (1000; also any unknown code, made with code 999)
//   Spanish (1001): the grave-accent ending puts an acute accent on the
//     second vowel from the end before the rest of the ending is applied.
//   French (1003): a recognised past participle (forms 2 to 5 of group 1)
//     reads as an adjective (masculine singular headword, forms 1 to 4);
//     when the surface word may also be another form of the verb (folded
//     spellings hide accents: TROUVE is trouve or trouvé), the verb
//     reading stays beside the adjective. A surface written with its
//     accents decides: "trouve" is the verb only.
//   Italian (1004).
//   German (1002): GermanInflector.h.
//   Portuguese (1005): grave-accent endings are not applied.
// The engines add no state beyond the feature vectors their constructors
// build; they fail only as the base does (status 3 for refused tables).
#pragma once

#include <cstdint>

#include "model/grammar/ByteVector.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "morphology/GermanInflector.h"
#include "morphology/Inflector.h"

class CEnglishInflector : public CInflector {
 public:
  CEnglishInflector(CLanguageTableProvider* provider, CDictionaryTable* host, int32_t language)
      : CInflector(provider, host, language) {}
  uint8_t GetFormGroupCount(uint8_t partOfSpeech) const override;
  uint8_t GetFormCount(uint8_t partOfSpeech, uint8_t group) const override;
};

class CSpanishInflector : public CInflector {
 public:
  CSpanishInflector(CLanguageTableProvider* provider, CDictionaryTable* host)
      : CInflector(provider, host, kLanguageSpanish) {}
  void AdjustStem(CLangString& form, CLangString& stemToken, CLangString& endingToken) override;
  uint8_t GetFormGroupCount(uint8_t partOfSpeech) const override;
  uint8_t GetFormCount(uint8_t partOfSpeech, uint8_t group) const override;
};

class CFrenchInflector : public CInflector {
 public:
  CFrenchInflector(CLanguageTableProvider* provider, CDictionaryTable* host);
  bool AddDerivedEntries(CLangString& word, CWordHandle& result, bool& ok) override;
  uint8_t GetFormGroupCount(uint8_t partOfSpeech) const override;
  uint8_t GetFormCount(uint8_t partOfSpeech, uint8_t group) const override;

  // The main features of an adjective derived from participle form 2 to 5:
  // byte 1 holds the bit of adjective form 1 to 4; the zero vector for any
  // other form.
  const CFeatureVector& GetDerivedAdjectiveVector(uint8_t participleForm) const;

 private:
  // Reading index of the word gets its own copy with this form list.
  static void SetReadingForms(CWordHandle& result, uint8_t index, const CCodedTextArray& forms);
  // Turns the verb reading into the adjective made from the participle it
  // matched; headword := the adjective's headword. False when the reading
  // could not be copied.
  [[nodiscard]] bool MakeDerivedAdjective(CEntryInfoHandle& reading, const CCodedText& participle,
                                          CRefString& headword);
  CFeatureVector zeroVector_;
  CFeatureVector adjectiveVectors_[4];
  // The specifications every derived adjective gets, read once.
  CFeatureSpecSet adjectiveSpecs_;
};

class CItalianInflector : public CInflector {
 public:
  CItalianInflector(CLanguageTableProvider* provider, CDictionaryTable* host)
      : CInflector(provider, host, kLanguageItalian) {}
  uint8_t GetFormGroupCount(uint8_t partOfSpeech) const override;
  uint8_t GetFormCount(uint8_t partOfSpeech, uint8_t group) const override;
};

class CPortugueseInflector : public CInflector {
 public:
  CPortugueseInflector(CLanguageTableProvider* provider, CDictionaryTable* host)
      : CInflector(provider, host, kLanguagePortuguese) {}
  void AdjustStem(CLangString& form, CLangString& stemToken, CLangString& endingToken) override;
  uint8_t GetFormGroupCount(uint8_t partOfSpeech) const override;
  uint8_t GetFormCount(uint8_t partOfSpeech, uint8_t group) const override;
};
