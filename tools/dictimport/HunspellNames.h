// Proper names from a hunspell dictionary (.dic with its .aff): the
// entries written as a name is, a capital and then small letters only
// ("Tom", "Mary", "Boston"), in Windows-1252.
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
