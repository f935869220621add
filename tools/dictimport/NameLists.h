// The name list of one source language: the given names and place names a
// capitalised word of running text is read as before any common noun of
// the same spelling ("Tom" beside "tom"). The installation holds one list
// per language, <Language>.NAM: Windows-1252 text, one name a line, each
// written as a name is (a capital, then small letters), sorted, each once.
//
// The names are pooled from every source the caller adds: hunspell
// dictionaries (HunspellNames.h) and the bilingual entries whose headword
// and every first-sense translation are capitalised single words in a
// target language that writes only names so ("Londres" -> "London" gives
// "Londres"; "lunes" -> "Monday" gives nothing). For German, where every
// noun is capitalised, a capital says nothing: a name the language's
// lexicon knows as a noun ("Art", "Rose") is left out, so that the list
// alone decides and never a capital.
//
// Pure: nothing is read from disk, nothing thrown.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FreeDictEntry.h"

class CClassLexicon;

class CNameList {
 public:
  explicit CNameList(int32_t language) : language_(language) {}
  CNameList(const CNameList&) = delete;
  CNameList& operator=(const CNameList&) = delete;

  // Names as a hunspell dictionary gives them (Windows-1252).
  void AddNames(const std::vector<std::string>& names);
  // The headword of an entry of a dictionary from the list's language into
  // `target`, when the entry reads as a name there (above).
  void AddEntry(const SFreeDictEntry& entry, int32_t target);
  // Drops the names the lexicon knows as nouns; only German's list asks.
  void DropLexiconNouns(const CClassLexicon& lexicon);

  const std::set<std::string>& GetNames() const { return names_; }
  // The installation's file: one name a line, each ended by '\n'.
  std::string Format() const;

 private:
  int32_t language_;
  std::set<std::string> names_;
};

// Whether a Windows-1252 word is written as a name: two letters or more, a
// capital first, small letters after it, nothing else.
bool IsWrittenAsName(const std::string& word);
