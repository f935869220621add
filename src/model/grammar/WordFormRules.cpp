#include "model/grammar/WordFormRules.h"

#include <cstring>
#include <span>

#include "base/strings/CharTables.h"
#include "base/strings/ExactText.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/LanguageTable.h"

namespace {

// Byte 1 carries the agreement and person bits; German spreads its genders
// over bytes 1 to 4 (and a literal's second agreement vector to byte 8).
constexpr uint32_t kFirstByte = 1;
constexpr uint32_t kGermanPluralByte = 4;

// Exact byte comparisons: the collation-aware comparisons of CRefString
// would treat "Auf" and "auf" as the same word.
bool BeginsWith(const CRefString& text, const char* prefix) {
  const size_t count = std::strlen(prefix);
  return text.GetLength() >= count && std::memcmp(text.GetText(), prefix, count) == 0;
}

bool EndsWith(const CRefString& text, const char* ending) {
  const size_t count = std::strlen(ending);
  const uint32_t length = text.GetLength();
  return length >= count && std::memcmp(text.GetText() + (length - count), ending, count) == 0;
}

void OrBoth(CFeatureVector& a, CFeatureVector& b, uint32_t pos, uint8_t mask) {
  a.OrMask(pos, mask);
  b.OrMask(pos, mask);
}

// An ordinal ending and the agreement bits it gives (0: none of its own).
struct SOrdinalEnding {
  const char* text;
  uint8_t agreement;
};

constexpr SOrdinalEnding kEnglishOrdinals[] = {{"st", 0}, {"nd", 0}, {"rd", 0}, {"th", 0}};
constexpr SOrdinalEnding kFrenchOrdinals[] = {
    {"er", 0x1}, {"\xE8re", 0x2}, {"\xE8me", 0x2}, {"e", 0x3}};
constexpr SOrdinalEnding kPortugueseOrdinals[] = {{"\xBA", 0x1}, {"\xAA", 0x2}};

// The first ending of the list the number ends with decides: behind a digit
// it is cut off, its agreement ORed in and the number taken as an ordinal;
// behind anything else the number is left as it is. Answers whether any
// ending fitted at all.
bool TakeOrdinalEnding(std::span<const SOrdinalEnding> endings, CFeatureVector& a,
                       CFeatureVector& b, CRefString& number, bool& isOrdinal) {
  for (const SOrdinalEnding& ending : endings) {
    if (!EndsWith(number, ending.text)) continue;
    const auto count = static_cast<uint32_t>(std::strlen(ending.text));
    if (IsAsciiDigit(CharFromEnd(number, count))) {
      number.DropRight(count);
      if (ending.agreement != 0) OrBoth(a, b, kFirstByte, ending.agreement);
      isOrdinal = true;
    }
    return true;
  }
  return false;
}

// Portuguese writes clock times as 14h30 (or 9h for the full hour); the
// output wants 14:30 and 9:00.
void TakeClockTime(CRefString& number, bool& isClockTime) {
  const uint32_t length = number.GetLength();
  const char* text = number.GetText();
  const char* split = static_cast<const char*>(std::memchr(text, 'h', length));
  if (split == nullptr) split = static_cast<const char*>(std::memchr(text, 'H', length));
  if (split == nullptr) return;
  const auto at = static_cast<uint32_t>(split - text);
  const CRefString before = number.Left(at);
  CRefString after = number.Mid(at + 1, length);
  if (after.IsEmpty()) after = "00";
  if (!IsAllDigits(before) || !IsAllDigits(after)) return;
  number = CRefString::ConcatChar(before, ':') + after;
  isClockTime = true;
}

using PrefixList = std::span<const char* const>;

// Separable prefixes by first letter. Longer prefixes stand before the
// shorter ones they begin with, so the first hit is the longest. Umlauts and
// sharp s are octal escapes (\374 u-umlaut, \344 a-umlaut, \337 sharp s),
// which unlike hex escapes cannot swallow the letters behind them.
constexpr const char* kPrefixesA[] = {"ab",       "allein", "anheim",      "an", "aufeinander",
                                      "aufrecht", "auf",    "auseinander", "aus"};
constexpr const char* kPrefixesB[] = {"beiseite", "bei", "bekannt", "bereit", "bevor", "brach"};
constexpr const char* kPrefixesD[] = {
    "dabei",  "daher",  "dahinter",   "dahin",     "danieder",      "daneben", "daran",
    "darauf", "darein", "darin",      "darnieder", "dar\374ber",    "dar",     "davon",
    "davor",  "dazu",   "dazwischen", "da",        "durcheinander", "durch"};
constexpr const char* kPrefixesE[] = {"einher", "einw\344rts", "ein",
                                      "empor",  "entgegen",    "entlang"};
constexpr const char* kPrefixesF[] = {"fehl",       "fern", "fertig", "fest",
                                      "fl\374ssig", "fort", "frei"};
constexpr const char* kPrefixesG[] = {"gegen\374ber", "gleich", "gut"};
constexpr const char* kPrefixesH[] = {
    "heim",       "heiss",    "herab",    "heran",  "heraus",   "herauf",  "herbei",    "herein",
    "her\374ber", "herum",    "herunter", "hervor", "her",      "hieraus", "hierbei",   "hierzu",
    "hinab",      "hinaus",   "hinauf",   "hinan",  "hindurch", "hinein",  "hinterher", "hinter",
    "hin\374ber", "hinunter", "hinweg",   "hinzu",  "hin",      "hoch"};
constexpr const char* kPrefixesI[] = {"ineinander", "inne", "instand", "irre"};
constexpr const char* kPrefixesK[] = {"kalt", "kennen", "kund", "kurz"};
constexpr const char* kPrefixesL[] = {"leer", "lieb", "los"};
constexpr const char* kPrefixesM[] = {"mi\337", "mit"};
constexpr const char* kPrefixesN[] = {"nach", "nebeneinander", "neu", "nieder", "not"};
constexpr const char* kPrefixesO[] = {"offen"};
// "rollschun" is kept as the dictionaries spell it.
constexpr const char* kPrefixesR[] = {"rad", "raus", "richtig", "rollschun", "r\374ck"};
constexpr const char* kPrefixesS[] = {"schi",   "schlaf",    "selbst", "sicher", "ski",
                                      "sitzen", "spazieren", "statt",  "stehen", "still"};
constexpr const char* kPrefixesT[] = {"teil", "trocken"};
constexpr const char* kPrefixesU[] = {"\374bereinander", "\374berein", "\374ber",
                                      "umher",           "um",         "unter"};
constexpr const char* kPrefixesV[] = {"verloren",    "voll",   "vorab",  "voran",
                                      "voraus",      "vorbei", "vorher", "vor\374ber",
                                      "vorw\344rts", "vorweg", "vor"};
constexpr const char* kPrefixesW[] = {
    "wahr",      "weg",       "weh",       "weis",      "weiter",   "wett",   "wider", "wiederan",
    "wiederauf", "wiederein", "wiedergut", "wiederher", "wiederzu", "wieder", "wohl"};
constexpr const char* kPrefixesZ[] = {"zufrieden", "zugrunde", "zurecht", "zur\374ck", "zusammen",
                                      "zuwider",   "zu",       "zweck",   "zwischen"};

constexpr PrefixList kPrefixesByLetter[26] = {
    kPrefixesA, kPrefixesB, {}, kPrefixesD, kPrefixesE, kPrefixesF, kPrefixesG,
    kPrefixesH, kPrefixesI, {}, kPrefixesK, kPrefixesL, kPrefixesM, kPrefixesN,
    kPrefixesO, {},         {}, kPrefixesR, kPrefixesS, kPrefixesT, kPrefixesU,
    kPrefixesV, kPrefixesW, {}, {},         kPrefixesZ};

constexpr uint8_t kSmallUUmlaut = 0xFC;

PrefixList PrefixListFor(char first) {
  const uint8_t lower = ToLowerChar(static_cast<uint8_t>(first));
  if (lower >= 'a' && lower <= 'z') return kPrefixesByLetter[lower - 'a'];
  if (lower == kSmallUUmlaut) return kPrefixesU;
  return {};
}

// German noun genders by suffix. A suffix counts only after a stem of at
// least one letter, so that a word that is only the suffix (Ei, um) takes
// none. The rows are tried in order: the masculine
// suffixes of persons and agents come before the feminine -e and -in they
// end in or resemble, the neuter diminutives before the feminine -e.
enum class EGermanEndingGender { kNone, kMasculine, kFeminine, kNeuter };
struct SGermanEnding {
  const char* suffix;
  EGermanEndingGender gender;
};
constexpr SGermanEnding kGermanEndings[] = {
    // Diminutives and the neuter abstract and Latin suffixes. A word in
    // -schen is a noun in -sch with the ending -en (Tischen, Fischen, the
    // dative plurals), not a diminutive: it takes no guess of its own.
    {"schen", EGermanEndingGender::kNone},
    {"chen", EGermanEndingGender::kNeuter},
    {"lein", EGermanEndingGender::kNeuter},
    {"ment", EGermanEndingGender::kNeuter},
    {"tum", EGermanEndingGender::kNeuter},
    {"nis", EGermanEndingGender::kNeuter},
    // Raum, Baum, Traum are masculine; Zentrum, Museum, Datum neuter.
    {"aum", EGermanEndingGender::kMasculine},
    {"um", EGermanEndingGender::kNeuter},
    // Persons, agents and the Latin and Greek masculine suffixes.
    {"ling", EGermanEndingGender::kMasculine},
    {"ismus", EGermanEndingGender::kMasculine},
    {"ant", EGermanEndingGender::kMasculine},
    {"ent", EGermanEndingGender::kMasculine},
    {"ist", EGermanEndingGender::kMasculine},
    {"or", EGermanEndingGender::kMasculine},
    {"ig", EGermanEndingGender::kMasculine},
    {"ich", EGermanEndingGender::kMasculine},
    // The feminine suffixes of abstract and derived nouns; most nouns in -e.
    {"ung", EGermanEndingGender::kFeminine},
    {"heit", EGermanEndingGender::kFeminine},
    {"keit", EGermanEndingGender::kFeminine},
    {"schaft", EGermanEndingGender::kFeminine},
    {"ion", EGermanEndingGender::kFeminine},
    {"t\xE4t", EGermanEndingGender::kFeminine},
    {"ik", EGermanEndingGender::kFeminine},
    {"ei", EGermanEndingGender::kFeminine},
    {"ur", EGermanEndingGender::kFeminine},
    {"enz", EGermanEndingGender::kFeminine},
    {"anz", EGermanEndingGender::kFeminine},
    {"erin", EGermanEndingGender::kFeminine},
    {"e", EGermanEndingGender::kFeminine},
};
constexpr uint32_t kGermanMinimumStem = 1;

EGermanEndingGender GermanEndingGender(const CRefString& word) {
  for (const SGermanEnding& ending : kGermanEndings) {
    const auto length = static_cast<uint32_t>(std::strlen(ending.suffix));
    if (word.GetLength() >= length + kGermanMinimumStem && EndsWith(word, ending.suffix)) {
      return ending.gender;
    }
  }
  return EGermanEndingGender::kNone;
}

}  // namespace

char CharFromEnd(const CRefString& text, uint32_t n) {
  const uint32_t length = text.GetLength();
  if (length == 0) return '\0';
  return n >= length ? text.GetAt(0) : text.GetAt(length - 1 - n);
}

bool IsAllDigits(const CRefString& text) {
  const char* characters = text.GetText();
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    if (!IsAsciiDigit(characters[i])) return false;
  }
  return true;
}

bool HasFeminineEnding(const CRefString& word, int32_t language) {
  if (word.IsEmpty()) return false;
  const char last = CharFromEnd(word, 0);
  switch (language) {
    case kLanguageSpanish:
      return last == 'n' || last == 'a' || last == 'd';
    case kLanguageFrench:
      return last == 'n' || last == 'a' || last == 'd' || last == 'e';
    case kLanguageItalian:
      // Nouns in -a are feminine but for the Greek -ema and -oma words
      // (problema, sistema, diploma) and the -ista ones, of both genders;
      // those in an accented -ta or -tu are. Nouns in -e are of both genders:
      // masculine by their suffix (paese, colore, giornale, studente,
      // nome, pesce, pane), -ione feminine, the others ("notte",
      // "chiave") counted feminine. Any other ending is a loan word's,
      // masculine.
      if (last == 'a') {
        return !EndsWith(word, "ema") && !EndsWith(word, "oma") && !EndsWith(word, "ista");
      }
      if (EndsWith(word, "t\xE0") || EndsWith(word, "t\xF9")) return true;
      if (last != 'e') return false;
      if (EndsWith(word, "one")) return EndsWith(word, "ione");
      for (const char* ending : {"ore", "ale", "ile", "ese", "ente", "ante", "ume", "ame", "ere",
                                 "sce", "ome", "ane"}) {
        if (EndsWith(word, ending)) return false;
      }
      return true;
    case kLanguagePortuguese:
      for (const char* ending : {"a", "dade", "\xE1", "gem", "\xE7\xE3o", "s\xE3o"}) {
        if (EndsWith(word, ending)) return true;
      }
      // classe is masculine although base is not.
      if (EndsWith(word, "se") && !EndsWith(word, "sse")) return true;
      return EndsWith(word, "ude") || EndsWith(word, "ade");
    case kLanguageGerman:
      return GermanEndingGender(word) == EGermanEndingGender::kFeminine;
    default:
      return false;
  }
}

bool HasNeuterEnding(const CRefString& word, int32_t language) {
  return language == kLanguageGerman && GermanEndingGender(word) == EGermanEndingGender::kNeuter;
}

void SetOrdinalFeatures(CFeatureVector& a, CFeatureVector& person, CFeatureVector& b,
                        CRefString& number, int32_t language, bool& isOrdinal, bool& isClockTime) {
  if (SameText(number, "1")) {
    person.OrMask(kFirstByte, 0x4);
    if (language == kLanguageEnglish) {
      OrBoth(a, b, kFirstByte, 0x1);
    } else if (IsRomanceLanguage(language)) {
      OrBoth(a, b, kFirstByte, 0x3);
    } else if (language == kLanguageGerman) {
      for (uint32_t pos = 1; pos <= 3; ++pos) OrBoth(a, b, pos, 0x0F);
    }
    return;
  }

  person.OrMask(kFirstByte, 0x20);
  switch (language) {
    case kLanguageEnglish:
      OrBoth(a, b, kFirstByte, 0x2);
      TakeOrdinalEnding(kEnglishOrdinals, a, b, number, isOrdinal);
      break;
    case kLanguageSpanish:
    case kLanguageItalian:
      OrBoth(a, b, kFirstByte, 0x0C);
      break;
    case kLanguageGerman:
      OrBoth(a, b, kGermanPluralByte, 0x0F);
      break;
    case kLanguageFrench:
      if (!TakeOrdinalEnding(kFrenchOrdinals, a, b, number, isOrdinal)) {
        OrBoth(a, b, kFirstByte, 0x0C);
      }
      break;
    case kLanguagePortuguese:
      if (!TakeOrdinalEnding(kPortugueseOrdinals, a, b, number, isOrdinal)) {
        OrBoth(a, b, kFirstByte, 0x0C);
        TakeClockTime(number, isClockTime);
      }
      break;
    default:
      break;
  }
}

void MakeLiteralAgreement(CFeatureVector& a, CFeatureVector& person, CFeatureVector& b,
                          int32_t language) {
  if (language == kLanguageEnglish) {
    OrBoth(a, b, kFirstByte, 0x3);
  } else if (IsRomanceLanguage(language)) {
    OrBoth(a, b, kFirstByte, 0x0F);
  } else if (language == kLanguageGerman) {
    for (uint32_t pos = 1; pos <= 4; ++pos) OrBoth(a, b, pos, 0x0F);
    for (uint32_t pos = 5; pos <= 8; ++pos) b.OrMask(pos, 0x0F);
  } else {
    return;
  }
  person.OrMask(kFirstByte, 0x24);
}

int32_t GetReflexivePrefixLength(int32_t language, CRefString& text) {
  switch (language) {
    case kLanguageFrench:
      // The elided form (s'asseoir) is spelt out so that the caller can cut
      // one prefix length for every French reflexive.
      if (BeginsWith(text, "s'"))
        text = CRefString::TextConcat("se ", text.Mid(2, text.GetLength()));
      return BeginsWith(text, "se ") ? 3 : 0;
    case kLanguagePortuguese:
      return BeginsWith(text, "se ") ? 3 : 0;
    case kLanguageGerman:
      return BeginsWith(text, "sich ") ? 5 : 0;
    default:
      return 0;
  }
}

bool StripReflexiveForm(int32_t language, CRefString& text) {
  switch (language) {
    case kLanguageSpanish:
      if (!EndsWith(text, "rse")) return false;
      text.DropRight(2);
      return true;
    case kLanguageGerman:
      if (!BeginsWith(text, "sich ")) return false;
      text.Delete(0, 5);
      return true;
    case kLanguageFrench:
      if (!BeginsWith(text, "se ")) return false;
      text.Delete(0, 3);
      return true;
    case kLanguageItalian:
      if (!EndsWith(text, "rsi")) return false;
      text.DropRight(2);
      text.AppendChar('e');
      return true;
    case kLanguagePortuguese:
      if (EndsWith(text, "-se")) {
        text.DropRight(3);
        return true;
      }
      if (!BeginsWith(text, "se ")) return false;
      text.Delete(0, 3);
      return true;
    default:
      return false;
  }
}

void AddSpanishOpeningMark(int32_t language, const CRefString& sentence, CRefString& output) {
  if (language != kLanguageSpanish) return;
  const char last = CharFromEnd(sentence, 0);
  if (last == '!') {
    output.InsertChar(0, '\xA1');
  } else if (last == '?') {
    output.InsertChar(0, '\xBF');
  }
}

CRefString FindSeparablePrefix(const CRefString& word, const CRefString& after) {
  if (word.IsEmpty()) return CRefString();
  const PrefixList prefixes = PrefixListFor(word.GetAt(0));
  size_t start = 0;
  if (!after.IsEmpty()) {
    while (start < prefixes.size() && !SameText(after, prefixes[start])) ++start;
    if (start == prefixes.size()) return CRefString();
    ++start;
  }
  for (size_t i = start; i < prefixes.size(); ++i) {
    if (BeginsWith(word, prefixes[i])) return CRefString(prefixes[i]);
  }
  return CRefString();
}
