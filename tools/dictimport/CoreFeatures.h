// CCoreFeatures: what the hand-written core dictionaries of one language
// say about the words whose features the morphology and the generators
// rely on: the genders of nouns, and the classes, person, number and
// gender of closed-class words (articles, pronouns, personal pronouns,
// demonstratives, possessives, relatives, interrogatives). Every core of
// the language may be noted (they share the language's side), so that an
// import takes them from all of them.
//
// A closed-class word's features are those that all of its core readings
// in the class share: German "sie" is +Third+Feminine as "she" and
// +Third+Plural as "they", so an imported "sie" is only +Third; its
// pattern is kept where the readings agree on one. Headwords match as
// written ("Sie" is not "sie"); noun genders also match lower-cased.
//
// Nothing fails. Not copyable (it holds the cores' words).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CCoreFeatures {
 public:
  // What an imported closed-class reading takes from the cores.
  struct SClosedWord {
    uint8_t partOfSpeech = 0;
    std::string attributes;  // readable-source text ("+Third+Plural")
    uint8_t pattern = 0;     // 0 where the core's readings disagree
  };

  CCoreFeatures() = default;
  CCoreFeatures(const CCoreFeatures&) = delete;
  CCoreFeatures& operator=(const CCoreFeatures&) = delete;

  // Notes one core reading (Windows-1252 headword; attributes as the
  // readable source writes them).
  void Note(const std::string& headword, uint8_t partOfSpeech, const std::string& attributes,
            uint8_t pattern);

  // The gender mask a core gives the noun; 0 when no core gives one.
  uint32_t FindGender(const std::string& headword) const;
  // Whether the class is one whose words the cores fix.
  static bool IsClosedClass(uint8_t partOfSpeech);
  // The class and features a reading of the headword in a closed class
  // takes: the cores' own where they hold the word in that class; else,
  // for a pronoun of any kind, the one pronoun class the cores hold it in
  // (the personal pronoun first where they hold several). False when the
  // class is open or the cores hold the word in no such class.
  bool FindClosed(const std::string& headword, uint8_t partOfSpeech, SClosedWord& word) const;
  // Whether the cores hold the headword (as written, or lower-cased) in a
  // closed class.
  bool HoldsClosed(const std::string& headword) const;

 private:
  struct SClass {
    std::vector<std::string> attributes;  // the names all its readings share
    uint8_t pattern = 0;
    bool patternsAgree = true;
  };
  // Headword '\t' class, as written.
  std::unordered_map<std::string, SClass> closed_;
  std::unordered_set<std::string> closedWords_;  // as written and lower-cased
  // Headword, as written and lower-cased, to its genders.
  std::unordered_map<std::string, uint32_t> genders_;
};
