// The language table: the six languages the system knows, how their
// language codes (1000-1005) relate to Windows primary language ids, and
// their short names, four-letter codes, letters and accent-equivalence
// classes; the fixed list of the 15 language pairs; the language names in
// the six user-interface languages; the class identifiers of the server and
// of the 30 translation directions; and a few constant engine answers.
//
// Everything is built once, on first use, and read-only afterwards. No
// lookup fails: a key the table does not know answers 999 (a language), 0
// (a Windows id), a blank letter, false or the empty string. Every lookup
// scans the rows in table order and takes the first match.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "model/grammar/LanguageCodes.h"

// Windows primary language ids, as the user interface, the engine interface
// and the dictionary files name a language.
enum : int {
  kLangIdGerman = 7,
  kLangIdEnglish = 9,
  kLangIdSpanish = 10,
  kLangIdFrench = 12,
  kLangIdItalian = 16,
  kLangIdPortuguese = 22,
};

// Windows ids carry a sub-language above these bits.
constexpr int kPrimaryLangIdMask = 0x3FF;

// One row of the language table. A value: copies share the strings.
class CLanguageInfo {
 public:
  CLanguageInfo() = default;
  CLanguageInfo(int language, int langId, const CRefString& fullName, const CRefString& shortName,
                const CRefString& fourLetterCode, char letter, const CRefString& accentClasses,
                bool flag)
      : language_(language),
        langId_(langId),
        fullName_(fullName),
        shortName_(shortName),
        fourLetterCode_(fourLetterCode),
        letter_(letter),
        accentClasses_(accentClasses),
        flag_(flag) {}

  int GetLanguage() const { return language_; }
  int GetLangId() const { return langId_; }
  // Kept for completeness; no lookup answers it (short names are shown).
  const CRefString& GetFullName() const { return fullName_; }
  const CRefString& GetShortName() const { return shortName_; }
  const CRefString& GetFourLetterCode() const { return fourLetterCode_; }
  char GetLetter() const { return letter_; }
  // Twenty classes without separators, each written as its base character,
  // its equivalents, and the base character again (109 characters).
  const CRefString& GetAccentClasses() const { return accentClasses_; }
  // False for English only.
  bool GetFlag() const { return flag_; }

 private:
  int language_ = kLanguageNone;
  int langId_ = 0;
  CRefString fullName_;
  CRefString shortName_;
  CRefString fourLetterCode_;
  char letter_ = ' ';
  CRefString accentClasses_;
  bool flag_ = false;
};

// The rows in table order (English, Spanish, French, Italian, German,
// Portuguese). An index of 6 or more answers an empty row (language 999).
uint32_t GetLanguageRowCount();
const CLanguageInfo& GetLanguageRow(uint32_t index);

// Lookups by language code; unknown codes answer 0, "", ' ', "".
int LanguageIdToLangId(int language);
CRefString GetLanguageShortName(int language);
CRefString GetLanguageCode(int language);
char GetLanguageLetter(int language);
CRefString GetLanguageAccentClasses(int language);
// Only German nouns (part of speech 1) are written with a capital letter.
bool IsGermanNoun(int language, int partOfSpeech);
// Spanish, French, Italian and Portuguese.
inline bool IsRomanceLanguage(int language) {
  return language == kLanguageSpanish || language == kLanguageFrench ||
         language == kLanguageItalian || language == kLanguagePortuguese;
}

// Lookups from other keys. Windows ids are reduced to their primary
// language first.
int LangIdToLanguageId(int langId);  // 999 when unknown
bool GetLanguageFlag(int langId);    // false when unknown
// The four-letter code compared case-blind; 999 when none matches.
int LanguageIdFromCode(const CRefString& code);
// The letter compared after upper-casing; 999 when none matches.
int LanguageIdFromLetter(char letter);

// The 15 unordered language pairs, each stored as (first, second).
struct SLanguagePair {
  int first;
  int second;
};
uint32_t GetLanguagePairCount();
// (999, 999) for an index of 15 or more.
SLanguagePair GetLanguagePair(uint32_t index);

int GetEnglishLangId();
int GetEnglishLanguage();
int GetSpanishLanguage();

// Texts for the engine interface.
// The name of a language (Windows id) in a user-interface language
// (Windows id), both reduced to their primary language: empty for a
// language that is not one of the six, the English name for any other
// user-interface language.
CWideString GetLanguageNameIn(int namedLangId, int interfaceLangId);
// The registry-form class identifier of a translation direction between
// two of the six Windows ids, compared as given (not reduced); empty for
// any other combination, a language paired with itself included.
CWideString GetPairClassId(int sourceLangId, int targetLangId);
// The class identifier of the engine server itself.
CWideString GetServerClassId();
CWideString GetEngineCodeName(int langId);
CWideString GetCopyrightText(int langId);
