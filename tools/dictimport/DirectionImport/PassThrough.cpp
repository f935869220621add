// Words that pass through untranslated, for the headwords nothing else
// gave a reading: proper names, and the common words of the source
// language's other dictionaries.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "DirectionImport.h"
#include "DirectionImport/ImportStrings.h"
#include "base/strings/CharTables.h"
#include "base/strings/RefString.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// A word of two letters or more, all small letters of Windows-1252 but for
// single inner hyphens and apostrophes: no phrase, abbreviation, number or
// note.
bool IsPlainWord(const std::string& word) {
  if (word.size() < 2) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7);
    if (letter) continue;
    const bool joiner = (c == '-' || c == '\'') && i > 0 && i + 1 < word.size() &&
                        word[i + 1] != '-' && word[i + 1] != '\'';
    if (!joiner) return false;
  }
  return true;
}

}  // namespace

namespace pass_through {

bool EndsWithLetters(const std::string& word, const char* ending) {
  const std::string tail(ending);
  return word.size() > tail.size() &&
         word.compare(word.size() - tail.size(), tail.size(), tail) == 0;
}

// Whether a Romance verb headword (Windows-1252) is spelled as the
// language's infinitives are, a reflexive one's pronoun included ("salir",
// "irse", "pôr", "porre", "sedersi", "voir"); a word of another language
// passes.
bool IsInfinitiveSpelling(const std::string& word, int32_t language) {
  std::string stem = word;
  const auto endsIn = [&stem](std::initializer_list<const char*> endings) {
    for (const char* ending : endings) {
      if (EndsWithLetters(stem, ending)) return true;
    }
    return false;
  };
  switch (language) {
    case kLanguageSpanish:
      if (EndsWithLetters(stem, "se")) stem.resize(stem.size() - 2);
      return endsIn({"ar", "er", "ir", "\xEDr"});
    case kLanguagePortuguese:
      if (EndsWithLetters(stem, "-se")) stem.resize(stem.size() - 3);
      return endsIn({"ar", "er", "ir", "or", "\xF4r"});
    case kLanguageItalian:
      if (EndsWithLetters(stem, "si")) stem.replace(stem.size() - 2, 2, "e");
      return endsIn({"are", "ere", "ire", "rre"});
    case kLanguageFrench:
      return endsIn({"er", "ir", "re"});
    default:
      return true;
  }
}

}  // namespace pass_through

bool CDirectionImport::UnspelledVerb(const std::string& headword, uint8_t partOfSpeech) {
  if (partOfSpeech != kPosVerb || speller_ == nullptr || !speller_->IsUnknown(headword)) {
    return false;
  }
  ++counts_.unspelledVerbs;
  return true;
}

bool CDirectionImport::IsCoveredKey(const std::string& key,
                                    std::unordered_set<std::string>& tried) const {
  // The keys with readings are looked up where they are kept rather than
  // copied into a set of their own: there are hundreds of thousands.
  return keyNumbers_.count(key) != 0 || coreKeyReadings_.count(key) != 0 ||
         !tried.insert(key).second;
}

void CDirectionImport::AddNames(const std::vector<std::string>& names) {
  naming_ = true;
  std::unordered_set<std::string> tried;
  const uint32_t proper = FindAttributeMask(CRefString("Proper"), kPosNoun);
  ReserveReadings(names.size());
  for (const std::string& name : names) {
    const std::string key = KeyOf(name, source_);
    if (key.empty() || key.size() > 40 || IsCoveredKey(key, tried)) continue;
    ESkip skip = ESkip::kNone;
    (void)AddReading(name, kPosNoun, proper, name, std::string(), skip);
  }
  naming_ = false;
}

void CDirectionImport::AddLexiconWords(const CClassLexicon& lexicon) {
  pooling_ = true;
  std::unordered_set<std::string> tried;
  // In word order, so that the same lexicon gives the same dictionary.
  std::vector<const std::pair<const std::string, CClassLexicon::SItem>*> words;
  for (const auto& item : lexicon.GetItems()) words.push_back(&item);
  std::sort(words.begin(), words.end(),
            [](const auto* a, const auto* b) { return a->first < b->first; });
  ReserveReadings(words.size());
  for (const auto* item : words) {
    const uint8_t partOfSpeech = item->second.mostFrequent;
    if (partOfSpeech != kPosNoun && partOfSpeech != kPosVerb && partOfSpeech != kPosAdjective &&
        partOfSpeech != kPosAdverb) {
      continue;
    }
    std::string headword = item->first;
    if (!IsPlainWord(headword)) continue;
    if (source_ == kLanguageGerman && partOfSpeech == kPosNoun) {
      headword[0] = static_cast<char>(UpperCaseTable[static_cast<uint8_t>(headword[0])]);
    }
    const std::string key = KeyOf(headword, source_);
    if (key.empty() || key.size() > 40 || IsCoveredKey(key, tried)) continue;
    // Nothing translates a pooled word, so it is there only for the
    // analysis to read the language's words by. A verb the speller does
    // not know is mostly an infinitive some dictionary guessed from a
    // form, and its paradigm would read common words wrongly ("cosa" as a
    // form of "cosare", "quero" of "querir"). A noun or adjective it does
    // not know is mostly a word of another spelling or a rare one, which
    // reads no other word.
    if (UnspelledVerb(headword, partOfSpeech)) continue;
    // A Romance verb not spelled as an infinitive is a form some
    // dictionary listed ("véase": vea with its enclitic "se"); as a verb
    // of its own it would hide the form the analysis reads it as.
    if (partOfSpeech == kPosVerb && !pass_through::IsInfinitiveSpelling(headword, source_)) {
      continue;
    }
    ESkip skip = ESkip::kNone;
    (void)AddReading(headword, partOfSpeech, 0, headword, std::string(), skip);
  }
  pooling_ = false;
}
