// CInflectorBinding: the word analyser's hold on its inflector, with the
// inflector's word-ending rules cached. The rules guess an inflection class
// for a dictionary word that has none, from its last letters, its part of
// speech and its genders; noun genders of the Romance languages and German
// are guessed from the word's ending when the dictionary gives none.
//
// Rule text: [attribute letters ':'] body. Bodies: ">1" (the word has one
// of the built-in word shapes), ">2S" (two syllables or more), "!" text
// (the whole word, whose length is the rule's suffix length), "-" or "="
// pattern (the last suffix-length letters, '@c' a consonant, '@v' a vowel,
// '@' and any other character any letter). Attribute letters M, F, N, Y
// (nouns only) ask for one of the genders Masculine, Feminine, Neuter,
// BothGenders. Longer suffixes are tried first (13 letters at most), and
// within a length the rules in table order; the first match gives its class.
//
// A value that holds a counted reference on the inflector (so the cached
// rules live as long as the binding). Nothing here fails; an empty binding
// has no rules.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "model/words/WordAnalysisUtilities.h"
#include "model/words/WordHandle.h"
#include "morphology/Inflector.h"

// What no rule matched.
constexpr uint8_t kNoRuleClass = 255;

// The regular class of a part of speech in the language (1000 to 1005),
// which a single word that no ending rule fits inflects by (an English
// noun takes -s); 0 for a part of speech or language without one. The
// dictionary import gives it; the analyser keeps a stored class 0 to the
// ending rules alone, since tables other than the installation's may
// number their classes otherwise.
uint8_t RegularInflectionClass(int32_t language, uint8_t partOfSpeech);

// The class a word that no word list names takes, as the dictionary import
// gives an imported word and the workbench a word the user adds: a single
// word of one letter none (kNoRuleClass: it is a letter's name, a symbol
// or a function word, and the endings of a class would read common short
// words as its forms), else the ending rules' class `ruleClass` when one
// fits (neither 0 nor kNoRuleClass), else the language's regular class of
// the part of speech where it has one (an English noun no rule fits takes
// -s rather than never inflecting); a phrase (`words` above 1) keeps the
// ending rules' answer, its inflection belonging to one of its words.
// `length` is the word's length in characters; a word is what stands
// between blanks.
uint8_t GuessedInflectionClass(int32_t language, uint8_t partOfSpeech, uint32_t length,
                               uint32_t words, uint8_t ruleClass);
// The number of words of the text: the runs of characters between blanks.
uint32_t CountBlankSeparatedWords(const char* text, uint32_t length);

// The attributes of a noun of the language with the gender the import
// and the workbench give one that has none: Masculine for a proper noun,
// else Feminine, Neuter or Masculine by its ending; English nouns and nouns with
// a gender keep the attributes as they are.
CAttributeSet GuessedNounGender(const CRefString& word, int32_t language,
                                const CAttributeSet& attributes);

// Whether the attributes hold one of those whose letters occur anywhere in
// the text: 'M' Masculine, 'F' Feminine, 'N' Neuter, 'Y' BothGenders, for
// nouns only (a part of speech without letters never passes). The ending
// rules and the morphology rule table share these letters.
bool HasAttributeOfLetters(const CRefString& text, uint8_t partOfSpeech,
                           const CAttributeSet& attributes);

class CInflectorBinding {
 public:
  CInflectorBinding() = default;
  CInflectorBinding(const CInflectorBinding&) = default;
  CInflectorBinding& operator=(const CInflectorBinding&) = default;

  // Takes the reference (the old one released) and caches the inflector's
  // ending rules.
  void Assign(const CInflectorRef& inflector);
  const CInflectorRef& GetInflector() const { return inflector_; }
  int32_t GetStatus() const { return status_; }
  uint32_t GetRuleCount() const { return ruleCount_; }

  // The class of the first rule that matches; kNoRuleClass when none does.
  uint8_t MatchEndingRules(const CRefString& word, uint8_t partOfSpeech,
                           const CAttributeSet& attributes) const;
  // Completes the genders and classes of the word's readings in place:
  // a noun without gender (languages other than English) gets Masculine
  // when proper, else Feminine or Masculine by its ending; a reading of
  // class 0 takes the class of the reading before it when that one has the
  // same part of speech, else the ending rules' answer. True.
  bool GuessNounGenders(CWordHandle& word) const;

 private:
  bool MatchesRule(const SEndingRule& rule, const CRefString& word, const CRefString& suffix,
                   uint32_t suffixLength, uint8_t partOfSpeech,
                   const CAttributeSet& attributes) const;

  int32_t status_ = 0;
  CInflectorRef inflector_;
  const CEndingRuleArray* rules_ = nullptr;
  uint32_t ruleCount_ = 0;
};
