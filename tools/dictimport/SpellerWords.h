// CSpellerWords: what the language's spelling dictionary (hunspell, asked
// for stems) says of words: whether it knows a word at all. A word that a
// dictionary of the language lists but the speller does not know, in any
// form of any stem, is often no word of the language: a misspelling, a
// foreign word, or an infinitive guessed from a form ("cosare" from "cosa",
// "querir" from "quero"), which, once imported, reads common words as its
// forms.
//
// The text is UTF-8, one word a line: the word as asked, then, after a
// tab, the stems the speller gives it, blank-separated; no stems for a
// word the speller does not know. A word not listed was not asked, and is
// taken as known. Lines that hold no tab, or a word Windows-1252 cannot
// spell, are passed over. Nothing throws. Not copyable (the lists are
// large).
#pragma once

#include <string>
#include <unordered_set>

class CSpellerWords {
 public:
  CSpellerWords() = default;
  CSpellerWords(const CSpellerWords&) = delete;
  CSpellerWords& operator=(const CSpellerWords&) = delete;

  // Adds the words of the text; later lines on a word add to what it knows.
  void Add(const std::string& utf8);
  // Whether the speller was asked about the word (Windows-1252, as
  // written) and knows it in no form of any stem.
  bool IsUnknown(const std::string& word) const {
    return unknown_.count(word) != 0 && known_.count(word) == 0;
  }
  // Whether the speller was asked about the word and knows it.
  bool IsKnown(const std::string& word) const { return known_.count(word) != 0; }
  size_t GetAskedCount() const { return unknown_.size() + known_.size(); }

 private:
  std::unordered_set<std::string> known_;
  std::unordered_set<std::string> unknown_;
};
