// Proper names and noun genders from a hunspell dictionary (.dic with its
// .aff). Names are the entries written as a name is, a capital and then
// small letters only ("Tom", "Mary", "Boston"), in Windows-1252.
//
// A .dic line is a word, then optionally '/' and its affix flags, then
// optionally blanks or a tab and morphological fields; its first line is
// the entry count. The .aff's SET line names the encoding: UTF-8 and the
// ISO 8859-1 and -15 sets are read; with any other set only words in
// plain ASCII are taken. Words Windows-1252 cannot spell, acronyms,
// abbreviations and words with digits, apostrophes or inner capitals
// ("McDonald") are left out, as are words of one letter or over 40.
//
// Which dictionary's capitals are names is the caller's knowledge: in
// German every noun is capitalised, so a German dictionary gives nouns as
// well. Pure: nothing is read from disk here, nothing thrown; damaged
// text only gives fewer names.
#pragma once

#include <string>
#include <vector>

// The names of the dictionary, in the order of its lines, each once.
std::vector<std::string> ReadHunspellNames(const std::string& dic, const std::string& aff);

// A noun of the dictionary whose morphological fields name one gender:
// the French dictionary's "po:nom" with "is:fem" or "is:mas", the
// Portuguese one's "CAT=nc" with "G=f" or "G=m". A noun noted with both
// genders, or as epicene, is left out; so are words Windows-1252 cannot
// spell and lines without fields (most dictionaries have none).
struct SHunspellGender {
  std::string word;  // Windows-1252
  bool feminine;     // else masculine
};
// The genders of the dictionary's nouns, in the order of its lines.
std::vector<SHunspellGender> ReadHunspellGenders(const std::string& dic, const std::string& aff);
