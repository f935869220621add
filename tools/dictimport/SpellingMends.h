// Spelling mends of translation words: what the language's speller finds
// wrong in the words the dictionaries give as translations, and the word
// each such word stands for. Two faults of the dictionaries' converters
// come out as words no speller knows:
//   - words run together, their blanks lost ("buenosdías",
//     "umgrandenúmerode", "Spanishlanguage"): split into words that the
//     dictionaries also write on their own, each two of them side by side
//     somewhere with their blank. A word the dictionaries write more than
//     a few times is a word of its own, and a word with inner capitals or
//     an apostrophe is left whole (a name, an elision);
//   - an accent in the wrong place or left out ("cancíon"): the word the
//     dictionaries write with the same letters, accents aside, and the
//     speller knows; an accent is never taken away, and a name (a capital)
//     keeps its spelling;
//   - a capital lost ("spanish", "monday", German "haus"): the word as the
//     speller knows it only capitalised, where the dictionaries write that
//     spelling too.
// A word the speller knows, or was not asked about, is never mended.
//
// CWordCounts counts the words (runs of letters, an apostrophe between
// letters included) of Windows-1252 texts, and each two words that stand
// side by side with one blank; its file is Windows-1252, a word (or two
// with their blank), a tab and its count, one a line, so that the speller
// can be asked about the words (speller_words.py passes over the pairs).
// FindSpellingMends answers the mends that the counts and the speller's
// answers give; CSpellingMends reads them back ("wrong\tright", UTF-8) and
// applies them to a Windows-1252 translation. Nothing throws; lines that
// do not read are passed over. Not copyable (the tables are large).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "FreeDictEntry.h"
#include "SpellerWords.h"

// Whether the Windows-1252 byte is a letter of the six languages.
bool IsWordLetter(char c);
// The end of the word that begins at `start` of the Windows-1252 text: its
// letters, and an apostrophe between two of them ("l'eau", "one's").
size_t WordEnd(const std::string& text, size_t start);

class CWordCounts {
 public:
  CWordCounts() = default;
  CWordCounts(const CWordCounts&) = delete;
  CWordCounts& operator=(const CWordCounts&) = delete;

  // Counts each word of the Windows-1252 text once, and each pair of words
  // side by side with one blank.
  void CountText(const std::string& text);
  // Adds the counts of a file's text; false when a line does not read.
  [[nodiscard]] bool Read(const std::string& text);
  // The file's text, the words in byte order.
  std::string Write() const;

  uint32_t GetCount(const std::string& word) const;
  // The times the two words stand side by side.
  uint32_t GetPairCount(const std::string& first, const std::string& second) const;
  const std::unordered_map<std::string, uint32_t>& GetWords() const { return counts_; }

 private:
  std::unordered_map<std::string, uint32_t> counts_;
  std::unordered_map<std::string, uint32_t> pairs_;  // the two words with their blank
};

// Counts the words of the entry's headwords in `source` and those of its
// translations, as the import takes them (TranslationCleaning.h), in
// `target`; text Windows-1252 cannot spell is passed over.
void CountEntryWords(SFreeDictEntry entry, CWordCounts& source, CWordCounts& target);

struct SSpellingMend {
  std::string wrong;  // Windows-1252
  std::string right;  // Windows-1252: the words split by blanks, or respelled
  bool split;         // else respelled
};

// The mends of the words the speller does not know: the respelling that
// differs from the word only in its accents, adds or moves one and takes
// none away, and that the dictionaries write more often than it (a word
// with a capital, a name, is not respelled); else, for a word of six
// letters or more that they write no more than a few times, the split
// into the fewest words that the speller knows, the dictionaries write on
// their own a few times each (a word of one or two letters only as often
// as a common word), and each two of which they write side by side.
// Without `splits` (a language that writes its compounds as one word,
// where a run of its words is a word) only respellings. In byte order of
// the wrong words.
std::vector<SSpellingMend> FindSpellingMends(const CWordCounts& words, const CSpellerWords& speller,
                                             bool splits);

class CSpellingMends {
 public:
  CSpellingMends() = default;
  CSpellingMends(const CSpellingMends&) = delete;
  CSpellingMends& operator=(const CSpellingMends&) = delete;

  // Adds the mends of a UTF-8 text, "wrong\tright" a line; a line that
  // Windows-1252 cannot spell is passed over.
  void Add(const std::string& utf8);
  void Add(const SSpellingMend& mend) { mends_[mend.wrong] = mend.right; }
  size_t GetCount() const { return mends_.size(); }

  // The Windows-1252 text with each of its words that has a mend mended;
  // false when none had.
  bool Apply(std::string& text) const;

 private:
  std::unordered_map<std::string, std::string> mends_;
};

// The text of mends as CSpellingMends::Add reads it.
std::string FormatSpellingMends(const std::vector<SSpellingMend>& mends);
