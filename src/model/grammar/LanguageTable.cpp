/*
 * Holds the fixed facts about six languages and answers lookups on them by internal code, Windows
 * language id, four-letter code or letter. Constant texts become row objects the first time a row
 * is needed, and each row's accent string is assembled from the class data at that point. The
 * lookups scan the rows in order and hand back a neutral value when nothing matches. Language
 * pairs, translated names and class identifiers come from separate constant tables that do not
 * depend on the rows. Internal codes and Windows ids are different numberings, so a caller has to
 * know which one a function takes.
 */
#include "model/grammar/LanguageTable.h"

#include <array>

#include "base/strings/CharTables.h"
#include "base/core/NeverDestroyed.h"

// Texts below are Windows-1252 bytes; an escape is closed by splitting the
// literal wherever a hex digit follows it.

namespace {

// Sizes the rows as well as both dimensions of the name table. Raising it without adding
// initialisers still compiles and leaves zero ids and null texts in the new places. The pair and
// class identifier tables are not sized by it and must be extended separately.
constexpr uint32_t kRowCount = 6;
constexpr uint32_t kAccentSetCount = 4;
constexpr uint32_t kVowelClassCount = 10;

// ---------------------------------------------------------------------------
// Accent-equivalence classes

// The vowel classes: the four sets differ only in the order of these
// equivalents. Sets: 0 English and Spanish, 1 French and Italian, 2 German,
// 3 Portuguese.
struct SVowelClass {
  char base;
  // Indexed by accent set. For 'u', set 0 starts with 0xfa (u acute) while set 2 starts with 0xfc
  // (u umlaut), so the umlaut comes first for German.
  const char* equivalents[kAccentSetCount];
};

constexpr SVowelClass kVowelClasses[kVowelClassCount] = {
    {'a',
     {"\xe1\xe0\xe2\xe3\xe4\xe6\xe5", "\xe0\xe1\xe2\xe3\xe4\xe6\xe5", "\xe4\xe1\xe0\xe2\xe3\xe6\xe5",
      "\xe3\xe1\xe0\xe2\xe4\xe6\xe5"}},
    {'e', {"\xe9\xe8\xea\xeb", "\xe8\xe9\xea\xeb", "\xe8\xe9\xea\xeb", "\xe9\xea\xe8\xeb"}},
    {'i', {"\xed\xec\xee\xef", "\xec\xed\xee\xef", "\xec\xed\xee\xef", "\xed\xec\xee\xef"}},
    {'o',
     {"\xf3\xf2\xf4\x9c\xf5\xf6\xf8", "\xf2\xf3\xf4\x9c\xf5\xf6\xf8", "\xf6\xf2\xf3\x9c\xf4\xf5\xf8",
      "\xf3\xf5\xf4\xf2\xf6\x9c\xf8"}},
    {'u', {"\xfa\xf9\xfb\xfc", "\xf9\xfa\xfb\xfc", "\xfc\xf9\xfa\xfb", "\xfa\xfc\xf9\xfb"}},
    {'A',
     {"\xc1\xc0\xc2\xc3\xc4\xc6\xc5", "\xc0\xc1\xc2\xc3\xc4\xc6\xc5", "\xc4\xc0\xc1\xc2\xc3\xc6\xc5",
      "\xc1\xc0\xc2\xc3\xc4\xc6\xc5"}},
    {'E', {"\xc9\xc8\xca\xcb", "\xc8\xc9\xca\xcb", "\xcb\xc8\xc9\xca", "\xc9\xc8\xca\xcb"}},
    {'I', {"\xcd\xcc\xce\xcf", "\xcc\xcd\xce\xcf", "\xcc\xcd\xce\xcf", "\xcd\xcc\xce\xcf"}},
    {'O',
     {"\xd3\xd2\xd4\x8c\xd5\xd6\xd8", "\xd2\xd3\xd4\x8c\xd5\xd6\xd8", "\xd6\xd2\xd3\xd4\x8c\xd5\xd8",
      "\xd3\xd2\xd4\x8c\xd5\xd6\xd8"}},
    {'U', {"\xda\xd9\xdb\xdc", "\xd9\xda\xdb\xdc", "\xdc\xd9\xda\xdb", "\xda\xd9\xdb\xdc"}},
};

// The classes every set shares, in order after the vowels.
struct SSharedClass {
  char base;
  const char* equivalents;
};

// No accent set is involved here, so a change to one of these classes reaches all six languages.
constexpr SSharedClass kSharedClasses[] = {
    {'c', "\xe7"},
    {'C', "\xc7"},
    {'n', "\xf1"},
    {'N', "\xd1"},
    {'s', "\xdf"},
    {'?', "\xbf"},
    {'!', "\xa1"},
    {'$', "\xa3\x83\xa5"},
    {'\'', "\x91`"},
    {'"', "\x93\x94\xab\xbb\x84"},
};

// The base stands at both ends, so the end of a class can be found without a stored length: 'c'
// gives the three bytes c, 0xe7, c. For that to work, the equivalents must not contain their own
// base.
void AppendClass(CRefString& classes, char base, const char* equivalents) {
  classes.AppendChar(base);
  classes.AppendText(equivalents);
  classes.AppendChar(base);
}

// The set is used as an array index without a check, so it must be below kAccentSetCount. Every
// set yields 20 classes and 109 bytes: 72 for the ten vowels and 37 for the shared classes.
CRefString BuildAccentClasses(uint32_t set) {
  CRefString classes;
  for (const SVowelClass& vowel : kVowelClasses) AppendClass(classes, vowel.base, vowel.equivalents[set]);
  for (const SSharedClass& shared : kSharedClasses) AppendClass(classes, shared.base, shared.equivalents);
  return classes;
}

// ---------------------------------------------------------------------------
// The rows

struct SRowText {
  int language;
  int langId;
  // Full and short names differ only for Portuguese, whose short form is "Portug".
  const char* fullName;
  const char* shortName;
  const char* fourLetterCode;
  char letter;
  // Column of the vowel equivalents that BuildAccentClasses picks for this language; languages may
  // share one, as French and Italian do.
  uint32_t accentSet;
  bool flag;
};

// The order matters: lookups take the first match.
constexpr SRowText kRowTexts[kRowCount] = {
    {kLanguageEnglish, kLangIdEnglish, "English", "English", "engl", 'E', 0, false},
    {kLanguageSpanish, kLangIdSpanish, "Spanish", "Spanish", "span", 'S', 0, true},
    {kLanguageFrench, kLangIdFrench, "French", "French", "fren", 'F', 1, true},
    {kLanguageItalian, kLangIdItalian, "Italian", "Italian", "ital", 'I', 1, true},
    {kLanguageGerman, kLangIdGerman, "German", "German", "germ", 'G', 2, true},
    {kLanguagePortuguese, kLangIdPortuguese, "Portuguese", "Portug", "port", 'P', 3, true},
};

using LanguageRows = std::array<CLanguageInfo, kRowCount>;

// Runs inside the initialisation of the static in Rows(), so nothing called from here may use the
// lookups: re-entering that initialisation is undefined behaviour. Row i comes from kRowTexts[i],
// which keeps the order the lookups rely on.
LanguageRows BuildLanguageTable() {
  LanguageRows rows;
  for (uint32_t i = 0; i < kRowCount; ++i) {
    const SRowText& text = kRowTexts[i];
    rows[i] = CLanguageInfo(text.language, text.langId, text.fullName, text.shortName,
                            text.fourLetterCode, text.letter, BuildAccentClasses(text.accentSet),
                            text.flag);
  }
  return rows;
}

// Built on first use, so that no other start-up code can see it half made.
const LanguageRows& Rows() {
  // A function-local static is initialised once, on the first call, even if several threads arrive
  // together; later calls only return the finished array.
  static const CNeverDestroyed<LanguageRows> rows(BuildLanguageTable());
  return rows.Get();
}

// Gives a pointer into the shared array, which the caller must not free, or null when no row has
// this code. The public getters turn that null into their own neutral value.
const CLanguageInfo* FindByLanguage(int language) {
  for (const CLanguageInfo& row : Rows()) {
    if (row.GetLanguage() == language) return &row;
  }
  return nullptr;
}

const CLanguageInfo* FindByLangId(int langId) {
  // Drops the regional part of a Windows id, because the rows are matched by primary language:
  // 0x0416, Portuguese (Brazil), is looked up as 0x16.
  const int primary = langId & kPrimaryLangIdMask;
  for (const CLanguageInfo& row : Rows()) {
    if (row.GetLangId() == primary) return &row;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Pairs, names and class identifiers

constexpr SLanguagePair kLanguagePairs[] = {
    {kLanguageEnglish, kLanguageSpanish},    {kLanguageEnglish, kLanguageFrench},
    {kLanguageEnglish, kLanguageItalian},    {kLanguageEnglish, kLanguageGerman},
    {kLanguageEnglish, kLanguagePortuguese}, {kLanguageItalian, kLanguageSpanish},
    {kLanguageItalian, kLanguageFrench},     {kLanguageItalian, kLanguageGerman},
    {kLanguageItalian, kLanguagePortuguese}, {kLanguageGerman, kLanguageSpanish},
    {kLanguageGerman, kLanguageFrench},      {kLanguageGerman, kLanguagePortuguese},
    {kLanguageFrench, kLanguageSpanish},     {kLanguageFrench, kLanguagePortuguese},
    {kLanguageSpanish, kLanguagePortuguese},
};
// Six languages give 6 * 5 / 2 = 15 pairs. Each pair is listed in one direction only, unlike the
// class identifiers, which have an entry for both.
constexpr uint32_t kLanguagePairCount = sizeof(kLanguagePairs) / sizeof(kLanguagePairs[0]);

// Rows and columns in this order of Windows ids.
constexpr int kNameOrder[kRowCount] = {kLangIdEnglish, kLangIdGerman,  kLangIdSpanish,
                                       kLangIdFrench,  kLangIdItalian, kLangIdPortuguese};

// The first index is the language being named and the second the language it is named in, both in
// kNameOrder order. Row 1, column 3 is German in French: "allemand". A change to kNameOrder must
// therefore move rows and columns alike.
constexpr const char* kLanguageNames[kRowCount][kRowCount] = {
    {"English", "Englisch", "ingl\xe9s", "anglais", "inglese", "ingl\xeas"},
    {"German", "Deutsch", "alem\xe1n", "allemand", "tedesco", "alem\xe3o"},
    {"Spanish", "Spanisch", "espa\xf1ol", "espagnol", "spagnolo", "espanhol"},
    {"French", "Franz\xf6sisch", "franc\xe9s", "fran\xe7" "ais", "francese", "franc\xeas"},
    {"Italian", "Italienisch", "italiano", "italien", "italiano", "italiano"},
    {"Portuguese", "Portugiesisch", "portugu\xe9s", "portugais", "portoghese", "portugu\xeas"},
};

// -1 when the id is not one of the six.
int NameIndex(int langId) {
  // Compares the id as given, so callers mask off the regional part first.
  for (uint32_t i = 0; i < kRowCount; ++i) {
    if (kNameOrder[i] == langId) return static_cast<int>(i);
  }
  return -1;
}

// The server first, then the 30 directions; all share the last four groups
// and count up by one in the first.
struct SClassId {
  // Windows primary language ids written as plain numbers, not the internal codes that
  // kLanguagePairs uses; 9 is English and 10 Spanish.
  int sourceLangId;
  int targetLangId;
  const char* text;
};

constexpr SClassId kClassIds[] = {
    {0, 0, "{4f1c2a70-93d5-4b8e-a612-7c05e9b3d184}"},  // the server
    {9, 10, "{4f1c2a71-93d5-4b8e-a612-7c05e9b3d184}"},
    {10, 9, "{4f1c2a72-93d5-4b8e-a612-7c05e9b3d184}"},
    {9, 12, "{4f1c2a73-93d5-4b8e-a612-7c05e9b3d184}"},
    {12, 9, "{4f1c2a74-93d5-4b8e-a612-7c05e9b3d184}"},
    {9, 7, "{4f1c2a75-93d5-4b8e-a612-7c05e9b3d184}"},
    {7, 9, "{4f1c2a76-93d5-4b8e-a612-7c05e9b3d184}"},
    {9, 16, "{4f1c2a77-93d5-4b8e-a612-7c05e9b3d184}"},
    {16, 9, "{4f1c2a78-93d5-4b8e-a612-7c05e9b3d184}"},
    {9, 22, "{4f1c2a79-93d5-4b8e-a612-7c05e9b3d184}"},
    {22, 9, "{4f1c2a7a-93d5-4b8e-a612-7c05e9b3d184}"},
    {12, 7, "{4f1c2a7b-93d5-4b8e-a612-7c05e9b3d184}"},
    {7, 12, "{4f1c2a7c-93d5-4b8e-a612-7c05e9b3d184}"},
    {16, 7, "{4f1c2a7d-93d5-4b8e-a612-7c05e9b3d184}"},
    {7, 16, "{4f1c2a7e-93d5-4b8e-a612-7c05e9b3d184}"},
    {22, 7, "{4f1c2a7f-93d5-4b8e-a612-7c05e9b3d184}"},
    {7, 22, "{4f1c2a80-93d5-4b8e-a612-7c05e9b3d184}"},
    {10, 7, "{4f1c2a81-93d5-4b8e-a612-7c05e9b3d184}"},
    {7, 10, "{4f1c2a82-93d5-4b8e-a612-7c05e9b3d184}"},
    {16, 12, "{4f1c2a83-93d5-4b8e-a612-7c05e9b3d184}"},
    {12, 16, "{4f1c2a84-93d5-4b8e-a612-7c05e9b3d184}"},
    {22, 12, "{4f1c2a85-93d5-4b8e-a612-7c05e9b3d184}"},
    {12, 22, "{4f1c2a86-93d5-4b8e-a612-7c05e9b3d184}"},
    {10, 12, "{4f1c2a87-93d5-4b8e-a612-7c05e9b3d184}"},
    {12, 10, "{4f1c2a88-93d5-4b8e-a612-7c05e9b3d184}"},
    {16, 22, "{4f1c2a89-93d5-4b8e-a612-7c05e9b3d184}"},
    {22, 16, "{4f1c2a8a-93d5-4b8e-a612-7c05e9b3d184}"},
    {16, 10, "{4f1c2a8b-93d5-4b8e-a612-7c05e9b3d184}"},
    {10, 16, "{4f1c2a8c-93d5-4b8e-a612-7c05e9b3d184}"},
    {22, 10, "{4f1c2a8d-93d5-4b8e-a612-7c05e9b3d184}"},
    {10, 22, "{4f1c2a8e-93d5-4b8e-a612-7c05e9b3d184}"},
};

}  // namespace

// ---------------------------------------------------------------------------
// Rows and lookups

uint32_t GetLanguageRowCount() { return kRowCount; }

const CLanguageInfo& GetLanguageRow(uint32_t index) {
  // One shared default-constructed row answers every index out of range, so the function can
  // return a reference in that case too.
  static const CNeverDestroyed<CLanguageInfo> empty;
  return index < kRowCount ? Rows()[index] : empty.Get();
}

int LanguageIdToLangId(int language) {
  const CLanguageInfo* row = FindByLanguage(language);
  // 0 stands for an unknown language; no row has that id.
  return row ? row->GetLangId() : 0;
}

CRefString GetLanguageShortName(int language) {
  const CLanguageInfo* row = FindByLanguage(language);
  return row ? row->GetShortName() : CRefString();
}

CRefString GetLanguageCode(int language) {
  const CLanguageInfo* row = FindByLanguage(language);
  return row ? row->GetFourLetterCode() : CRefString();
}

char GetLanguageLetter(int language) {
  const CLanguageInfo* row = FindByLanguage(language);
  // A blank marks an unknown language, and no row uses it as its letter.
  return row ? row->GetLetter() : ' ';
}

CRefString GetLanguageAccentClasses(int language) {
  const CLanguageInfo* row = FindByLanguage(language);
  return row ? row->GetAccentClasses() : CRefString();
}

bool IsGermanNoun(int language, int partOfSpeech) {
  // Compares the two codes only and does not cause the rows to be built.
  return language == kLanguageGerman && partOfSpeech == 1;
}

int LangIdToLanguageId(int langId) {
  const CLanguageInfo* row = FindByLangId(langId);
  return row ? row->GetLanguage() : kLanguageNone;
}

bool GetLanguageFlag(int langId) {
  const CLanguageInfo* row = FindByLangId(langId);
  // The result is false both for English, whose row holds false, and for an unknown id, so it
  // cannot be used to test whether a language exists.
  return row ? row->GetFlag() : false;
}

int LanguageIdFromCode(const CRefString& code) {
  for (const CLanguageInfo& row : Rows()) {
    // The argument is compared with each row's four-letter code, such as "germ", not with a
    // language name.
    if (code.Compare(row.GetFourLetterCode(), 1) == kCompareEqual) return row.GetLanguage();
  }
  return kLanguageNone;
}

int LanguageIdFromLetter(char letter) {
  // Row letters are stored in upper case, so 'g' finds German just as 'G' does. The cast to
  // uint8_t keeps bytes from 0x80 up from turning negative where char is signed.
  const char upper = static_cast<char>(ToUpperChar(static_cast<uint8_t>(letter)));
  for (const CLanguageInfo& row : Rows()) {
    if (row.GetLetter() == upper) return row.GetLanguage();
  }
  return kLanguageNone;
}

// ---------------------------------------------------------------------------
// Pairs and constants

uint32_t GetLanguagePairCount() { return kLanguagePairCount; }

SLanguagePair GetLanguagePair(uint32_t index) {
  // An index past the end gives a pair of kLanguageNone codes instead of reading beyond the table.
  if (index >= kLanguagePairCount) return {kLanguageNone, kLanguageNone};
  return kLanguagePairs[index];
}

int GetEnglishLangId() { return kLangIdEnglish; }
int GetEnglishLanguage() { return kLanguageEnglish; }
int GetSpanishLanguage() { return kLanguageSpanish; }

// ---------------------------------------------------------------------------
// Engine texts

CWideString GetLanguageNameIn(int namedLangId, int interfaceLangId) {
  // The two ids fail differently: an unknown language to be named gives an empty string, while an
  // unknown interface language falls back to column 0. Regional variants are accepted for both.
  const int named = NameIndex(namedLangId & kPrimaryLangIdMask);
  if (named < 0) return CWideString();
  int column = NameIndex(interfaceLangId & kPrimaryLangIdMask);
  if (column < 0) column = 0;  // English
  return CWideString::FromText(kLanguageNames[named][column]);
}

CWideString GetPairClassId(int sourceLangId, int targetLangId) {
  // Entry 0 is the server, whose zero ids no direction can have.
  for (uint32_t i = 1; i < sizeof(kClassIds) / sizeof(kClassIds[0]); ++i) {
    // Direction matters: (9, 10) and (10, 9) have different identifiers. The ids are compared
    // unmasked, so they must be primary ids; a regional id such as 0x0409 matches no entry and
    // gives the empty string.
    if (kClassIds[i].sourceLangId == sourceLangId && kClassIds[i].targetLangId == targetLangId) {
      return CWideString::FromText(kClassIds[i].text);
    }
  }
  return CWideString();
}

// Relies on the server staying at entry 0, the one entry GetPairClassId skips.
CWideString GetServerClassId() { return CWideString::FromText(kClassIds[0].text); }

// The same text is returned for every language id.
CWideString GetEngineCodeName(int /*langId*/) { return CWideString::FromText("Tivorenza"); }

CWideString GetCopyrightText(int /*langId*/) {
  return CWideString::FromText("Tivorenza translation engine. Copyright \xa9 the Tivorenza authors.");
}
