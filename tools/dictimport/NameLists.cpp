/*
 * Pools names from word lists and dictionary entries into one sorted set, which drops duplicates
 * and makes the formatted file's order the byte order of the names. Both ways in apply the same
 * spelling test, so no other form reaches the set. Nouns can be dropped only after the names are
 * added, since a later addition would bring them back.
 */
#include "NameLists.h"

#include "ImportText.h"
#include "WordClasses.h"
#include "base/strings/CharTables.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// A character without case, such as a digit or a hyphen, maps to itself both ways and is neither
// capital nor small.
bool IsCapital(uint8_t c) { return ToUpperChar(c) == c && ToLowerChar(c) != c; }
bool IsSmall(uint8_t c) { return ToLowerChar(c) == c && ToUpperChar(c) != c; }

// English and German capitalise days, months, languages and (German) every
// noun, and Portuguese wrote months with a capital until recently: only
// these three targets capitalise names alone.
bool CapitalisesOnlyNames(int32_t target) {
  return target == kLanguageSpanish || target == kLanguageFrench || target == kLanguageItalian;
}

// The Windows-1252 text of a term when it is written as a name.
bool NameOfTerm(const SFreeDictTerm& term, std::string& name) {
  return ConvertToWindows1252(term.text, name) && IsWrittenAsName(name);
}

}  // namespace

bool IsWrittenAsName(const std::string& word) {
  // Sizes count bytes, which are characters in Windows-1252.
  if (word.size() < 2 || word.size() > 40) return false;
  if (!IsCapital(static_cast<uint8_t>(word[0]))) return false;
  for (size_t i = 1; i < word.size(); ++i) {
    if (!IsSmall(static_cast<uint8_t>(word[i]))) return false;
  }
  return true;
}

void CNameList::AddNames(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (IsWrittenAsName(name)) names_.insert(name);
  }
}

void CNameList::AddEntry(const SFreeDictEntry& entry, int32_t target) {
  if (!CapitalisesOnlyNames(target) || target == language_) return;
  if (entry.headwords.empty() || entry.senses.empty()) return;
  const std::vector<SFreeDictTerm>& translations = entry.senses.front().translations;
  if (translations.empty()) return;
  std::string name;
  for (const SFreeDictTerm& translation : translations) {
    // One translation that is not written as a name rejects the whole entry.
    if (!NameOfTerm(translation, name)) return;
  }
  // Headwords are judged singly: an unfit one is skipped and the others still enter.
  for (const SFreeDictTerm& headword : entry.headwords) {
    if (NameOfTerm(headword, name)) names_.insert(name);
  }
}

void CNameList::DropLexiconNouns(const CClassLexicon& lexicon) {
  for (auto it = names_.begin(); it != names_.end();) {
    const CClassLexicon::SItem* item = lexicon.Find(*it);
    const bool noun = item != nullptr && (item->partsOfSpeech & (1u << kPosNoun)) != 0;
    // erase returns the iterator after the removed name; stepping on from the erased one would be
    // invalid.
    it = noun ? names_.erase(it) : std::next(it);
  }
}

std::string CNameList::Format() const {
  std::string text;
  for (const std::string& name : names_) {
    text += name;
    text += '\n';
  }
  return text;
}
