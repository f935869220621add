#include "morphology/EndingRules.h"

#include <cstring>

#include "base/strings/CharTables.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/WordFormRules.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "morphology/MorphologyText.h"

namespace {

constexpr uint32_t kMaxSuffix = 13;

// Noun attributes.
constexpr uint32_t kMasculine = 0x800;
constexpr uint32_t kFeminine = 0x1000;
constexpr uint32_t kNeuter = 0x2000;
constexpr uint32_t kBothGenders = 0x1000000;
constexpr uint32_t kProper = 0x100000;
constexpr uint32_t kAnyGender = kMasculine | kFeminine | kNeuter | kBothGenders;

// The attribute letters a rule text may ask for, ended by a blank letter.
struct SAttributeLetter {
  char letter;
  uint8_t partOfSpeech;
  uint32_t attribute;
};
constexpr SAttributeLetter kAttributeLetters[] = {
    {'M', kPosNoun, kMasculine},
    {'F', kPosNoun, kFeminine},
    {'N', kPosNoun, kNeuter},
    {'Y', kPosNoun, kBothGenders},
    {' ', 0, 0},
};

// Built-in word shapes and whether they are English ones.
struct SWordShape {
  const char* shape;
  bool english;
};
constexpr SWordShape kWordShapes[] = {
    {"CVCVC", false}, {"VCCVC", false}, {"CVK", true},    {"CCVK", true},   {"VCLK", true},
    {"VCCLK", true},  {"CVCit", true},  {"VCquVK", true}, {"CVCCLK", true},
};

bool FitsShape(const char* shape, const CRefString& word) {
  const size_t length = std::strlen(shape);
  if (word.GetLength() != length) return false;
  for (size_t i = 0; i < length; ++i) {
    const auto c =
        static_cast<char>(ToLowerChar(static_cast<uint8_t>(word.GetAt(static_cast<uint32_t>(i)))));
    switch (shape[i]) {
      case 'C':
        if (IsCharIn(c, "aeiou")) return false;
        break;
      case 'K':
        if (IsCharIn(c, "aeiouwxy")) return false;
        break;
      case 'L':
        if (!IsCharIn(c, "aiu")) return false;
        break;
      case 'V':
        if (!IsCharIn(c, "aeiou")) return false;
        break;
      default:
        if (c != shape[i]) return false;
        break;
    }
  }
  return true;
}

bool HasWordShape(const CRefString& word, bool english) {
  for (const SWordShape& shape : kWordShapes) {
    if (shape.english == english && FitsShape(shape.shape, word)) return true;
  }
  return false;
}

// A pattern position: '@c' consonant, '@v' vowel, '@' with anything else
// any letter, a plain character itself. Compared with the lower-case base
// letter of the word's character for the classes.
bool FitsPatternPosition(char marker, char wanted, bool escaped, char c) {
  if (!escaped) return c == wanted;
  const auto base = static_cast<char>(PrimaryKey(static_cast<uint8_t>(c)));
  if (marker == 'c') return IsCharIn(base, "bcdfghjklmnpqrstvwxyz");
  if (marker == 'v') return IsCharIn(base, "aeiou\xE4\xFC\xF6");
  return true;
}

// The body pattern against the suffix: position by position; a pattern of
// fewer positions than the suffix does not match, positions beyond it are
// not looked at.
bool MatchesPattern(const CRefString& pattern, const CRefString& suffix) {
  const uint32_t length = suffix.GetLength();
  uint32_t at = 0;
  uint32_t i = 0;
  while (at < length) {
    if (i >= pattern.GetLength()) return false;
    const char p = pattern.GetAt(i);
    const bool escaped = p == '@' && i + 1 < pattern.GetLength();
    const char marker = escaped ? pattern.GetAt(i + 1) : '\0';
    if (!FitsPatternPosition(marker, p, escaped || p == '@', suffix.GetAt(at))) return false;
    i += escaped ? 2 : 1;
    ++at;
  }
  return true;
}

// The regular classes of the parts of speech that inflect, per language.
// Where a language's ending rules fit every ending of a part of speech
// (German nouns by gender, Spanish verbs by infinitive), the entry is 0 or
// serves words of letters the rules do not spell.
struct SRegularClasses {
  int32_t language;
  uint8_t noun;
  uint8_t verb;
  uint8_t adjective;
  uint8_t adverb;
};
constexpr SRegularClasses kRegularClasses[] = {
    // Plural -s; -s, -ed, -ing; -er, -est; adverbs without comparison.
    {kLanguageEnglish, 1, 1, 1, 1},
    // Plural -s; adjectives like "belga" that keep their ending and add -s.
    {kLanguageSpanish, 1, 0, 2, 0},
    {kLanguagePortuguese, 1, 0, 2, 0},
    // Plural -s; adjectives adding -e in the feminine.
    {kLanguageFrench, 1, 0, 1, 0},
    // The Italian words the rules leave are loans and truncations, which
    // do not change ("menu", "sport").
    {kLanguageItalian, 4, 0, 7, 0},
};

}  // namespace

uint8_t RegularInflectionClass(int32_t language, uint8_t partOfSpeech) {
  for (const SRegularClasses& row : kRegularClasses) {
    if (row.language != language) continue;
    switch (partOfSpeech) {
      case kPosNoun:
        return row.noun;
      case kPosVerb:
        return row.verb;
      case kPosAdjective:
        return row.adjective;
      case kPosAdverb:
        return row.adverb;
      default:
        return 0;
    }
  }
  return 0;
}

uint8_t GuessedInflectionClass(int32_t language, uint8_t partOfSpeech, uint32_t length,
                               uint32_t words, uint8_t ruleClass) {
  if (words != 1) return ruleClass;
  if (length == 1) return kNoRuleClass;
  if (ruleClass != 0 && ruleClass != kNoRuleClass) return ruleClass;
  const uint8_t regular = RegularInflectionClass(language, partOfSpeech);
  return regular != 0 ? regular : ruleClass;
}

uint32_t CountBlankSeparatedWords(const char* text, uint32_t length) {
  uint32_t words = 0;
  bool inWord = false;
  for (uint32_t i = 0; i < length; ++i) {
    const bool blank = text[i] == ' ';
    if (!blank && !inWord) ++words;
    inWord = !blank;
  }
  return words;
}

CAttributeSet GuessedNounGender(const CRefString& word, int32_t language,
                                const CAttributeSet& attributes) {
  if (language == kLanguageEnglish || attributes.HasAny(kAnyGender)) return attributes;
  uint32_t gender = kMasculine;
  if (!attributes.HasAny(kProper) && HasFeminineEnding(word, language)) gender = kFeminine;
  if (!attributes.HasAny(kProper) && HasNeuterEnding(word, language)) gender = kNeuter;
  return CAttributeSet(attributes.GetMask() | gender);
}

bool HasAttributeOfLetters(const CRefString& text, uint8_t partOfSpeech,
                           const CAttributeSet& attributes) {
  for (const SAttributeLetter* row = kAttributeLetters; row->letter != ' '; ++row) {
    if (row->partOfSpeech == partOfSpeech && text.ContainsChar(row->letter, 0, 0) &&
        attributes.HasAny(row->attribute)) {
      return true;
    }
  }
  return false;
}

void CInflectorBinding::Assign(const CInflectorRef& inflector) {
  inflector_ = inflector;
  status_ = inflector.GetStatus();
  const CInflector* engine = inflector_.Get();
  rules_ = engine != nullptr ? &engine->GetEndingRules() : nullptr;
  ruleCount_ = rules_ != nullptr ? rules_->GetCount() : 0;
}

bool CInflectorBinding::MatchesRule(const SEndingRule& rule, const CRefString& word,
                                    const CRefString& suffix, uint32_t suffixLength,
                                    uint8_t partOfSpeech, const CAttributeSet& attributes) const {
  if (rule.partOfSpeech != partOfSpeech) return false;
  const CRefString& text = rule.text;
  if (rule.suffixLength != suffixLength && text.GetAt(0) != '>') return false;
  if (IsText(text, ">1")) {
    const CInflector* engine = inflector_.Get();
    return HasWordShape(word, engine != nullptr && engine->GetLanguage() == kLanguageEnglish);
  }
  if (IsText(text, ">2S")) return CountVowelGroups(word) >= 2;
  bool ok = true;
  CRefString body = text;
  uint16_t colon = 0;
  if (text.FindChar(':', colon, 0, 0)) {
    ok = HasAttributeOfLetters(text, partOfSpeech, attributes);
    body = text.Mid(colon + 1u, 0xFFFF);
  }
  const char kind = body.GetAt(0);
  if (kind == '!') {
    return ok && rule.suffixLength == word.GetLength() && SameText(word, body.Mid(1, 0xFFFF));
  }
  if (kind == '-' || kind == '=') return ok && MatchesPattern(body.Mid(1, 0xFFFF), suffix);
  return false;
}

uint8_t CInflectorBinding::MatchEndingRules(const CRefString& word, uint8_t partOfSpeech,
                                            const CAttributeSet& attributes) const {
  if (rules_ == nullptr) return kNoRuleClass;
  const uint32_t length = word.GetLength();
  // The suffixes are made once; each length scans the rules once.
  CRefString suffixes[kMaxSuffix + 1];
  const uint32_t longest = length < kMaxSuffix ? length : kMaxSuffix;
  for (uint32_t k = 1; k <= longest; ++k) suffixes[k] = word.Mid(length - k, k);
  for (uint32_t n = longest; n >= 1; --n) {
    for (uint32_t i = 0; i < ruleCount_; ++i) {
      const SEndingRule& rule = rules_->GetAt(i);
      if (MatchesRule(rule, word, suffixes[n], n, partOfSpeech, attributes)) return rule.result;
    }
  }
  return kNoRuleClass;
}

bool CInflectorBinding::GuessNounGenders(CWordHandle& word) const {
  const int32_t language = word.GetLanguage();
  const uint8_t count = word.GetReadingCount();
  // Each reading is read through its handle once, not field by field
  // through the word; the word is written only where a guess changes it
  // (which may give it a body of its own, so no handle is kept across).
  uint8_t previousCategory = 0;
  for (uint8_t r = 0; r < count; ++r) {
    const CEntryInfoHandle& reading = word.GetReading(r);
    const uint8_t ownCategory = reading.GetCategory();
    const uint8_t categoryBefore = previousCategory;
    previousCategory = ownCategory;
    if (IsPhraseReading(reading)) continue;
    const uint8_t category = ownCategory;
    const bool genderGuessed = category == kPosNoun && language != kLanguageEnglish;
    const uint8_t mark = reading.GetMark();
    // A reading with a class whose gender is not guessed needs nothing
    // more: its attributes are not read.
    if (!genderGuessed && mark != 0) continue;
    CAttributeSet attributes = reading.GetAttributes();
    if (genderGuessed && !attributes.HasAny(kAnyGender)) {
      attributes = GuessedNounGender(reading.GetEntryText(), language, attributes);
      word.SetReadingAttributes(r, attributes);
    }
    if (mark != 0) continue;
    uint8_t inflectionClass = 0;
    if (r > 0 && categoryBefore == category) inflectionClass = word.GetReadingMark(r - 1);
    if (inflectionClass == 0) {
      inflectionClass = MatchEndingRules(word.GetReadingEntryText(r), category, attributes);
    }
    word.SetReadingMark(r, inflectionClass);
  }
  return true;
}
