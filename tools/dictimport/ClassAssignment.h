// CClassAssignment: the inflection class an imported reading takes, and
// the readings of closed-class words that the morphology contradicts.
//
// A single-word headword takes, in this order:
//   word list    the class the language's list of common words gives the
//                same headword and part of speech (German matches case as
//                written, since its nouns are capitalised; the other
//                languages also match lower-cased)
//   one letter   none: a headword of one letter is a letter's name, a
//                symbol or a function word, and the endings of its class
//                would read common short words as its forms (Spanish "es"
//                the plural of the letter "e")
//   prefixed     for a verb, the class of a listed verb of five letters or
//                more that the headword is after a prefix of the language
//                that leaves the verb's conjugation alone (German
//                "bekommen" as "kommen", Spanish "mantener" as "tener");
//                German takes its separable prefixes as well ("ankommen"
//                as "kommen": where the prefix goes is the dictionary's
//                Separable attribute, apart from the class), and shorter
//                verbs are left out because some of their tables replace
//                the whole word ("have", "ser"); a verb of a prefix before
//                such a short verb takes the class of a listed verb of
//                another prefix before it ("devir" as "convir")
//   speller      the class of the speller's list (AddSpellerClasses): a
//                verb whose regular forms the language's spelling
//                dictionary rejects and whose forms with a stem change it
//                accepts (Spanish "acertar", "acierta"), below the
//                prefixed class so that "sostener" stays with "tener"
//   ending rule  the class the ending rules proposed (the caller's guess)
//   regular      the language's regular class of the part of speech
//                (RegularInflectionClass), so that an English noun no
//                rule fits is a regular noun rather than one that never
//                inflects
// A phrase keeps what the ending rules proposed: its inflection belongs to
// one of its words, which a class of the whole cannot name. The last three
// steps (one letter, ending rule, regular) are the morphology's guess
// (GuessedInflectionClass), which the workbench gives a word the user adds. The readings
// of the core dictionary keep the core's class; they are only counted.
//
// Closed-class words are the headwords that the word list or the core
// dictionary names as an article, a pronoun, a personal pronoun, a
// demonstrative, a possessive adjective or a relative. A reading of such a
// word as a verb, and of an article also as a noun or an adjective, is
// contradicted unless the list or the core names that class for the word
// too ("the" as a verb, "it" as a verb, "un" as a noun). The other closed
// classes keep their nouns and adjectives, which are often real homographs
// (Spanish "este" east, French "son" sound, English "other"). Prepositions are left out on purpose:
// too many of them are also ordinary words (Spanish "sobre" an envelope, "para" a form of "parar",
// English "like" a verb).
//
// The word list is UTF-8 text, one word a line: part of speech (its
// abbreviation), class (1 to 254) and the headword; '#' starts a comment
// line. Parsing fails (false, a message naming the line) on a line that
// does not read so or a headword Windows-1252 cannot spell. Nothing throws.
// Not copyable (the lists can be large).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Where a reading's class came from.
enum class EClassSource : uint8_t {
  kCore,
  kWordList,
  kPrefixed,
  kSpeller,
  kEndingRule,
  kRegular,
  kNotInflected
};
constexpr uint32_t kClassSourceCount = 7;

class CClassAssignment {
 public:
  // The language by its code (1000 to 1005).
  explicit CClassAssignment(int32_t language)
      : language_(language), prefixes_(VerbPrefixes(language)) {}
  CClassAssignment(const CClassAssignment&) = delete;
  CClassAssignment& operator=(const CClassAssignment&) = delete;

  // ---- Inputs ---------------------------------------------------------------
  // Adds the words of a word list (UTF-8); false, with a message, on the
  // first line that does not parse (the lines before it stay added).
  [[nodiscard]] bool AddWordList(const std::string& utf8);
  // Adds the classes that the language's speller shows (a word list in the
  // same format), which rank below a prefixed listed verb's; false, with a
  // message, as AddWordList.
  [[nodiscard]] bool AddSpellerClasses(const std::string& utf8);
  // Notes a headword (Windows-1252) and class that the core dictionary holds.
  void NoteCoreReading(const std::string& headword, uint8_t partOfSpeech);
  const std::string& GetMessage() const { return message_; }
  uint32_t GetWordCount() const { return static_cast<uint32_t>(classes_.size()); }

  // ---- Questions ------------------------------------------------------------
  // The class the word list gives the headword (Windows-1252) in that part
  // of speech; 0 when it does not list it.
  uint8_t FindListedClass(const std::string& headword, uint8_t partOfSpeech) const;
  // Every part of speech the word list gives the headword (Windows-1252),
  // as a mask with bit p for code p; 0 when it does not list it.
  uint32_t FindListedClasses(const std::string& headword) const;
  // The class a verb takes from a listed verb after a prefix, else from a
  // listed verb of another prefix before the same short verb; 0 when none.
  uint8_t FindPrefixedClass(const std::string& headword) const;
  // The class a reading takes from the word list, a prefixed listed verb,
  // the ending rules' `ruleClass` (0 or 255 when none fits) or the regular
  // class, and counts it by its source.
  uint8_t Assign(const std::string& headword, uint8_t partOfSpeech, uint32_t words,
                 uint8_t ruleClass);
  // Counts a reading whose class the core gave.
  void CountCore() { ++counts_[static_cast<uint32_t>(EClassSource::kCore)]; }
  // Counts a reading that is not inflected whatever the rules say.
  void CountNotInflected() { ++counts_[static_cast<uint32_t>(EClassSource::kNotInflected)]; }
  // Whether the reading is one of a closed-class word that the list and the
  // core never name in this part of speech; counts those it answers true
  // for.
  bool Contradicts(const std::string& headword, uint8_t partOfSpeech);

  // ---- Report ---------------------------------------------------------------
  uint32_t GetCount(EClassSource source) const { return counts_[static_cast<uint32_t>(source)]; }
  uint32_t GetContradictedCount() const { return contradicted_; }
  // "classes: 12 from the core, 30 from the word list, ..., 2 closed-class
  // readings dropped".
  std::string FormatCounts() const;

 private:
  // The language's verb prefixes (Windows-1252), longest first.
  static std::vector<std::string> VerbPrefixes(int32_t language);
  // The key of a headword in a part of speech; lower-cased where the
  // language folds case.
  // The key is made in key_, whose buffer the look-ups share (a reading
  // asks several): valid until the next call.
  const std::string& Key(const std::string& headword, uint8_t partOfSpeech, bool folded) const;
  void NoteClass(const std::string& headword, uint8_t partOfSpeech);
  // Parses a word list into the list's classes, or the speller's.
  bool ParseWordList(const std::string& utf8, bool speller);
  // The class the speller's list gives the headword; 0 when none.
  uint8_t FindSpellerClass(const std::string& headword, uint8_t partOfSpeech) const;

  int32_t language_;
  std::vector<std::string> prefixes_;  // VerbPrefixes
  std::string message_;
  // Headword '\t' part of speech, as written and folded, to its class.
  std::unordered_map<std::string, uint8_t> classes_;
  // The same for the speller's classes.
  std::unordered_map<std::string, uint8_t> spellerClasses_;
  // The parts of speech listed for each headword as written, and for each
  // folded one (FindListedClasses asks for all of them at once, for every
  // reading).
  std::unordered_map<std::string, uint32_t> writtenClasses_;
  std::unordered_map<std::string, uint32_t> foldedClasses_;
  // Closed-class headwords, and every headword '\t' part of speech the
  // list or the core names (as written).
  std::unordered_map<std::string, bool> closedWords_;  // true: an article
  std::unordered_set<std::string> namedClasses_;
  uint32_t counts_[kClassSourceCount] = {};
  uint32_t contradicted_ = 0;
  mutable std::string key_;  // see Key
};
