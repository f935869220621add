// Parts of speech and noun attributes for imported words: what FreeDict's
// grammar notes say ("<n, fem>", "<v, trans>", "<pn, masc>", "<pl>"), and
// a lexicon per language of what all the installed dictionaries say about
// a word, for the entries that say nothing themselves.
//
// Grammar notes are read item by item, the first part of speech winning;
// "n" names a noun, and once the noun is known a further "n" is neuter
// (the Spanish notes write "<n, n>"). Genders are the attribute masks of
// the attribute table (Masculine, Feminine, Neuter), a proper name ("pn")
// is a Proper noun, and a note that only says "pl" marks an inflected form
// (a plural that the morphology finds from its singular).
//
// The lexicon keeps, per lower-cased Windows-1252 word, the set of parts
// of speech seen and the one seen most often (ties to the smaller code),
// and for a noun the gender its notes name most often (none on a tie, so
// that a word noted both ways, like Spanish "capital", is left to the
// caller). Its file is Windows-1252 text, a word, a tab, the most frequent
// code, a tab, the set as a decimal bit mask and, for a noun with a gender,
// a tab and its letter (M, F or N), one word a line. Not copyable (a
// lexicon can be large).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "FreeDictEntry.h"
#include "model/grammar/PartOfSpeech.h"

struct SWordClass {
  uint8_t partOfSpeech = kPosUnknown;
  bool known = false;       // a part of speech was named
  uint32_t attributes = 0;  // noun attribute masks
  bool pluralForm = false;  // the note names a plural and no noun
};

// The class a grammar note names.
SWordClass ClassFromGrammar(const std::vector<std::string>& grammar);

// The part of speech a readable source names by its abbreviation ("Noun",
// "Adj.", any case), from UTF-8; false when the text names none.
[[nodiscard]] bool ParsePartOfSpeech(const std::string& field, uint8_t& partOfSpeech);

// The readable-source text of noun attributes ("+Masculine+Proper"); empty
// for none or for another part of speech.
std::string FormatNounAttributes(uint8_t partOfSpeech, uint32_t attributes);
// The masks of the gender attributes, looked up in the attribute table.
uint32_t GenderAttributeMask();
// The genders a noun of the language (1000 to 1005) can have: German's
// three and BothGenders, the Romance languages' two and BothGenders; none
// for English. A note's "n" or "neut" on a Romance noun names no gender.
uint32_t LanguageGenderMask(int32_t language);

class CClassLexicon {
 public:
  struct SItem {
    uint32_t partsOfSpeech = 0;  // bit p for code p
    uint8_t mostFrequent = kPosUnknown;
    uint32_t gender = 0;  // a noun's gender, an attribute mask; 0 unknown
  };

  CClassLexicon() = default;
  CClassLexicon(const CClassLexicon&) = delete;
  CClassLexicon& operator=(const CClassLexicon&) = delete;

  // Building: counts one sighting of the word (Windows-1252) in the class.
  void Count(const std::string& word, uint8_t partOfSpeech);
  // Counts the genders a noun note names (attribute masks; others are
  // ignored) for the word; a word counted only so has no class.
  void CountGenders(const std::string& word, uint32_t attributes);
  // Turns the counts into items; call once after the last Count.
  void Finish();

  // The item of the word (looked up lower-cased); null when no class of
  // it is known (a gender alone does not count).
  const SItem* Find(const std::string& word) const;
  // The gender of the noun (looked up lower-cased); 0 when unknown.
  uint32_t FindGender(const std::string& word) const;
  // Every word (lower-cased) with its item, in no particular order.
  const std::unordered_map<std::string, SItem>& GetItems() const { return items_; }
  uint32_t GetWordCount() const { return static_cast<uint32_t>(items_.size()); }

  [[nodiscard]] bool Write(const std::string& path) const;
  // Replaces the content; false (empty) when the file cannot be read or a
  // line does not parse.
  [[nodiscard]] bool Read(const std::string& path);

 private:
  // Counts saturate at 65535: only their order matters.
  struct SCounts {
    std::array<uint16_t, kPartOfSpeechCodeCount> classes{};
    std::array<uint16_t, 3> genders{};  // Masculine, Feminine, Neuter
  };
  std::unordered_map<std::string, SCounts> counts_;
  // The counts of the lower-cased word, made at its first count.
  SCounts& CountsOf(const std::string& word);
  std::unordered_map<std::string, SItem> items_;
  // The lower-cased word a look-up asks for, its buffer kept between the
  // calls (the import asks several times for every reading).
  mutable std::string lower_;
};

// The part of speech a reading takes when its entry names none: the one
// the headword's and the translation's lexicon items agree on (the
// headword's most frequent first), else the headword's most frequent, else
// the translation's; kPosUnknown when neither is known.
uint8_t ChooseClassFromLexicons(const CClassLexicon::SItem* headword,
                                const CClassLexicon::SItem* translation);

// Counts what one FreeDict entry of a dictionary from `source` to
// `target` says about its words: each headword form's class (the entry's
// note, else its translations' notes) in `source`, each translation's class
// (its own note, else the headword's) in `target`, and the genders of the
// noun notes of both sides; a further gender form of a headword ("abogada"
// after "abogado") takes no gender from the note of the first. The
// translations are counted as CleanSenses leaves them.
void CountEntryClasses(SFreeDictEntry entry, CClassLexicon& source, CClassLexicon& target);
