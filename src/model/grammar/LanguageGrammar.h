// Language grammars: where each named form lives in a feature vector.
//
// A reading's forms are bits of a 25-byte feature vector whose layout
// differs by language and part of speech. A CLanguageGrammar holds, for one
// language, one form table per part of speech (0 to 31) and an agreement
// table; one person table serves every language. With them the rest of the
// system asks whether a vector has a form, clears a form and prints the
// forms present, by the form codes of the rule language.
//
// Seven grammars exist: 1000 to 1005 and 999, which has no tables and
// answers false to every test. They and their tables are constant data
// built at compile time, so they are valid during the static initialisation
// of every other file and never change. Nothing here sets a status; the
// clear operations change the vector they are given (see ByteVector.h for
// its allocation status).
#pragma once

#include <cstdint>
#include <span>

#include "base/strings/RefString.h"

class CFeatureVector;

// Form codes: the values of the rule language's form keywords.
enum : int32_t {
  kFormNominative = 0,
  kFormPlural = 1,
  kFormSingular = 2,
  kFormPossessive = 3,
  kFormAccusative = 4,
  kFormDative = 5,
  kFormGenitive = 6,
  kFormNotDeclined = 7,
  kFormSubjectPro = 8,
  kFormObjectPro = 9,
  kFormObjectPrepPro = 11,
  kFormDirectPro = 12,
  kFormReflexivePro = 13,
  kFormFirstSingular = 14,
  kFormSecondSingular = 15,
  kFormThirdSingular = 16,
  kFormFirstPlural = 17,
  kFormSecondPlural = 18,
  kFormThirdPlural = 19,
  kFormPastPart = 20,
  kFormPresentPart = 21,
  kFormGerund = 22,
  kFormInfinitive = 23,
  kFormFuture = 24,
  kFormConditional = 25,
  kFormImperfect = 26,
  kFormPreterite = 27,
  kFormPresent = 28,
  kFormImperative = 29,
  kFormPresSubj = 30,
  kFormPastSubj = 31,
  kFormSubjunctive = 32,
  kFormInflected = 33,
  kFormNoComparison = 34,
  kFormComparative = 35,
  kFormSuperlative = 36,
  kFormMasculineMorph = 38,
  kFormFeminineMorph = 39,
  kFormFraction = 40,
  kFormIndirectPro = 41,
  kFormPastTense = 42,
  kFormNeuterMorph = 43,
  // The German declension forms: 44 + 4 * gender + case, gender masculine,
  // feminine, neuter, plural; case nominative, accusative, dative, genitive.
  kFormMasculineNominative = 44,
  kFormMasculineAccusative = 45,
  kFormMasculineDative = 46,
  kFormMasculineGenitive = 47,
  kFormFeminineNominative = 48,
  kFormFeminineAccusative = 49,
  kFormFeminineDative = 50,
  kFormFeminineGenitive = 51,
  kFormNeuterNominative = 52,
  kFormNeuterAccusative = 53,
  kFormNeuterDative = 54,
  kFormNeuterGenitive = 55,
  kFormPluralNominative = 56,
  kFormPluralAccusative = 57,
  kFormPluralDative = 58,
  kFormPluralGenitive = 59,
  kFormPluralParticiple = 60,
  kFormMasculineParticiple = 61,
  kFormFeminineParticiple = 62,
  kFormSingularParticiple = 63,
  kFormStrongMorph = 64,
  kFormWeakMorph = 65,
  kFormPluperfect = 66,
  kFormFutureSubj = 67,
  kFormPersInfinitive = 68,
  kFormAdjFromPresPart = 69,
  kFormAdjFromPastPart = 70,
  kFormDiminutive = 71,
};

// One entry of a form table: the form is present when a byte of the set
// shares a bit with the mask. `bytes` is a set of byte indexes (bit k for
// byte k), or one of the two special values below.
struct SFormEntry {
  // Present whatever the vector holds.
  static constexpr uint32_t kAlways = 1u << 30;
  // Present when any byte from 1 to the end of the vector shares a bit.
  static constexpr uint32_t kAnyByte = 1u << 31;

  uint8_t form;
  uint32_t bytes;
  uint8_t mask;
};

// A form table; empty where a language has no table.
using FormTable = std::span<const SFormEntry>;

// One row of the form-name table of a (language, part of speech).
struct SFormName {
  int32_t form;
  const char* name;
};

class CLanguageGrammar {
 public:
  static constexpr int32_t kPartOfSpeechSlots = 32;

  constexpr CLanguageGrammar(int32_t language, const FormTable* tables, FormTable agreement)
      : tables_(tables), agreement_(agreement), language_(language) {}
  CLanguageGrammar(const CLanguageGrammar&) = delete;
  CLanguageGrammar& operator=(const CLanguageGrammar&) = delete;

  int32_t GetLanguage() const { return language_; }
  // The form table of a part of speech; empty when there is none.
  FormTable GetFormTable(int32_t partOfSpeech) const;
  FormTable GetAgreementTable() const { return agreement_; }
  static FormTable GetPersonTable();
  // The form-name rows of this language and part of speech, in print order.
  std::span<const SFormName> GetFormNameRows(int32_t partOfSpeech) const;

  // False when there is no table for the part of speech; otherwise true
  // when any entry of the form says it is present.
  bool HasForm(int32_t partOfSpeech, int32_t form, const CFeatureVector& vector) const;
  // Clears the mask of every entry of the form (an any-byte entry in every
  // byte from 1 to the end, an always entry nowhere); answers true when the
  // vector is then empty. Without a table: false, and nothing changes.
  bool ClearForm(int32_t partOfSpeech, int32_t form, CFeatureVector& vector) const;
  // The same on the agreement table (none for language 999) and the person
  // table (every language).
  bool HasAgreementForm(int32_t form, const CFeatureVector& vector) const;
  void ClearAgreementForm(int32_t form, CFeatureVector& vector) const;
  bool HasPersonForm(int32_t form, const CFeatureVector& vector) const;
  void ClearPersonForm(int32_t form, CFeatureVector& vector) const;
  // The display names of the forms present, in table order, joined by ", ";
  // empty when none is present.
  CRefString GetFormNames(int32_t partOfSpeech, const CFeatureVector& vector) const;

 private:
  const FormTable* tables_;  // kPartOfSpeechSlots tables, or null for none
  FormTable agreement_;
  int32_t language_;
};

// The grammar of a language code; the grammar of 999 for any code but 1000
// to 1005.
const CLanguageGrammar& GetLanguageGrammar(int32_t language);
// The seven grammars in the order they are built: 1000, 1001, 1002, 1004,
// 1003, 1005, 999. Safe to call at any time, also during static
// initialisation.
std::span<const CLanguageGrammar> InitLanguageGrammars();
