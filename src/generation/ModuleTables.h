// The rows and lookups the language modules share: the pronoun rows of the
// Romance modules with their lookup by person, number, gender, form of
// address and case; the module feature table with the feature test and the
// narrowing of a reading to a feature; and the modal rows that give the
// lemma and inflection class of a modal or auxiliary verb.
//
// Every table is constant data of the module that defines it (rows of
// plain texts, built at compile time, nothing to destroy). The lookups are
// pure functions that never fail: no matching row answers an empty text,
// false or 255.
#pragma once

#include <cstdint>
#include <span>

#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/ObjectRef.h"
#include "model/words/WordHandle.h"

// One row of a pronoun table. An empty text means the language has no
// such form for the row.
struct CPronounForms {
  uint8_t addressNumber;  // 0 no form of address, 1 one person, 2 several
  uint8_t addressForm;    // 1 polite, 2 familiar, 3 either
  uint8_t gender;         // 0 any, 1 masculine, 2 feminine
  uint8_t personNumber;   // 1-3 singular persons, 4-6 plural persons
  const char* english;    // the source-side pronoun the row answers
  const char* subject;         // CASE_Nominative
  const char* directObject;    // CASE_Accusative
  const char* indirectObject;  // CASE_Dative
  const char* reflexive;       // CASE_Reflexive
  const char* prepositional;   // CASE_ObjOfPrep
};

// What a pronoun is asked for, as a node's attributes give it.
struct SPronounRequest {
  int32_t person = 0;           // FirstPerson, SecondPerson, else third
  int32_t number = 0;           // NUM_Plural, else singular
  int32_t gender = 0;           // GEN_Feminine, else masculine
  int32_t addressFamiliar = 0;  // True: familiar, else polite
  int32_t caseCode = 0;         // CASE_Nominative ... CASE_ObjOfPrep

  // The five attributes of a word node (empty values read as 0).
  static SPronounRequest FromNode(const CObjectRef& node);
};

// The person-number 1 to 6 of a request.
uint8_t PronounPersonNumber(const SPronounRequest& request);
// The text of the first row (in table order) whose person-number, gender
// (a row of gender 0 fits any) and, when `useAddressForm`, form of address
// (a row of form 3 fits either) match, in the column the case chooses;
// empty for a case outside the five columns or no matching row.
CRefString FindPronounForm(std::span<const CPronounForms> rows, const SPronounRequest& request,
                           bool useAddressForm);

// One row of a module feature table: the bits of the reading's feature
// vector that carry a feature. Rows of the same part of speech and key
// together describe the feature: it holds when any of them holds.
struct CModuleFeatureRow {
  uint8_t partOfSpeech;
  uint8_t key;        // the same key names the same feature in every module
  uint8_t byteIndex;  // 255: every byte
  uint8_t mask;       // 255: every bit
};

// Whether the table has a row for (part of speech, key).
bool HasFeatureRow(std::span<const CModuleFeatureRow> rows, uint8_t partOfSpeech, uint8_t key);
// Whether the vector carries the feature (a byte past its end never does).
bool VectorHasFeature(std::span<const CModuleFeatureRow> rows, uint8_t partOfSpeech, uint8_t key,
                      const CFeatureVector& vector);
// The feature test of a word: with a selected reading, that reading (false
// unless it is of the part of speech); otherwise every reading of the part
// of speech, the first that carries the feature answering true.
bool WordHasFeature(std::span<const CModuleFeatureRow> rows, const CWordHandle& word,
                    uint8_t partOfSpeech, uint8_t key);
// A 25-byte vector holding the masks of the feature's rows in their bytes
// (in every byte for index 255).
CFeatureVector BuildFeatureMask(std::span<const CModuleFeatureRow> rows, uint8_t partOfSpeech,
                                uint8_t key);
// Narrows the feature vector of the word's readings of the part of speech
// (only the selected one when it is of that part of speech) to the
// feature's bits. Readings of other parts of speech are never touched.
// Answers whether the table has a row for the feature.
[[nodiscard]] bool NarrowToFeature(std::span<const CModuleFeatureRow> rows, CWordHandle& word,
                                   uint8_t partOfSpeech, uint8_t key);

// One modal or auxiliary verb: the Modal attribute value it stands for,
// its lemma, and the class under which the inflector inflects it (255:
// not through the inflector).
struct SModalRow {
  int32_t code;
  const char* lemma;
  uint8_t inflectionClass;
};

// The lemma of the modal code; empty for a code the table lacks.
CRefString GetModalLemma(std::span<const SModalRow> rows, int32_t code);
// Its inflection class; 255 for a code the table lacks.
uint8_t GetModalClass(std::span<const SModalRow> rows, int32_t code);
