// CFormHeadwords: the headwords of a dictionary that are regular inflected
// forms of another of its headwords in the same word class ("libros" beside
// the noun "libro", "nuevas" beside the adjective "nuevo"). The morphology
// generates each of them from its lemma, so the analysis finds it there,
// with the features of its form; an entry of its own offers a second
// reading that takes the form for a lemma of its own (a singular noun
// "libros") and translates it by what its entry says, often the word
// itself passed through.
//
// Lemmas are the one-word headwords of an inflection class (not 0 or 255)
// that the language's inflector can select; every one-word headword added
// is asked about. A headword is a form of a lemma of its class when one of
// the lemma's cells, with its prefix, spells it as written and it is not
// the lemma itself; two headwords that each generate the other are two
// spellings of one word and stay. A proper name is no form: the caller
// leaves it out, and asks about a noun that is plural as a word ("Plural")
// without making it a lemma (AskHeadword). Where the language writes its
// nouns small, a capitalised headword is a name ("Honduras", "Carlos")
// whatever its class says, and no lemma either.
//
// A headword may also be a form of a lemma of another class ("took" of the
// verb "take" beside a noun "took"); Find notes the classes of such
// lemmas too, so that a reading whose class no dictionary names can be
// told for the form it is.
//
// Each lemma's cells are generated once, in Find; forms that no headword
// spells are not kept. The inflector must outlive Find and is used by it
// alone meanwhile (it selects classes). Not copyable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CInflector;
class CInflectorBinding;

// Calls `visit` with every form of the word (Windows-1252) in the class,
// its prefix in front, as the inflector generates it, the word itself
// included where a cell spells it; false when the class cannot be
// selected. Selects the class.
bool ForEachGeneratedForm(CInflector& inflector, const std::string& word, uint8_t partOfSpeech,
                          uint8_t inflectionClass, uint32_t attributes,
                          const std::function<void(const std::string&)>& visit);

class CFormHeadwords {
 public:
  // `inflector` of the language; null finds no forms. `capitalNames`: the
  // language writes its nouns small.
  CFormHeadwords(CInflector* inflector, bool capitalNames)
      : inflector_(inflector), capitalNames_(capitalNames) {}
  CFormHeadwords(const CFormHeadwords&) = delete;
  CFormHeadwords& operator=(const CFormHeadwords&) = delete;

  // A headword (Windows-1252) with its class, inflection class and
  // attribute mask; a phrase is left out. The same headword may come in
  // several readings.
  void AddHeadword(const std::string& headword, uint8_t partOfSpeech, uint8_t inflectionClass,
                   uint32_t attributes);
  // A headword asked about but no lemma: a noun plural as a word ("Kosten"
  // beside "Kost") may still turn out its singular's form. A phrase, and a
  // name where names are capitalised, are left out.
  void AskHeadword(const std::string& headword, uint8_t partOfSpeech);
  // Room for about as many headwords, before the first is added.
  void Reserve(size_t headwords);
  // Generates the lemmas' cells and notes which headwords they spell.
  void Find();
  // The lemmas (as written) whose form the headword is in the class,
  // after Find; null when it is none's.
  const std::vector<std::string>* FindLemmas(const std::string& headword,
                                             uint8_t partOfSpeech) const;
  // A lemma and its class.
  struct SClassLemma {
    std::string headword;
    uint8_t partOfSpeech;
  };
  // The lemmas of every class, other than the headword itself, whose cells
  // spell the headword as written, after Find; null when none does.
  const std::vector<SClassLemma>* FindLemmasOfAnyClass(const std::string& headword) const;
  // The headwords found to be forms, each counted once per class.
  uint32_t GetFormCount() const { return formCount_; }

 private:
  struct SLemma {
    std::string headword;  // as written
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    uint32_t attributes;
  };
  static std::string Key(const std::string& headword, uint8_t partOfSpeech);
  // Notes every headword a cell of the lemma spells.
  void GenerateCells(const SLemma& lemma);

  CInflector* inflector_;
  bool capitalNames_;
  std::vector<SLemma> lemmas_;
  std::unordered_set<std::string> lemmaSeen_;  // headword, classes and attributes
  // Headword '\t' class: the lemmas it is a form of.
  std::unordered_map<std::string, std::vector<std::string>> headwords_;
  // Headword as written: the lemmas of any class that spell it.
  std::unordered_map<std::string, std::vector<SClassLemma>> anyClassLemmas_;
  uint32_t formCount_ = 0;
};

// CTranslationForms: whether a translation of a form headword is a form of
// a translation of its lemma ("leyes" -> "leis" beside "ley" -> "lei"), so
// that the lemma's reading says it already. The target word's class is the
// one its ending rules give, else its part of speech's regular class; each
// word's forms are generated once. The binding's inflector is used by it
// alone while it answers. Not copyable.
class CTranslationForms {
 public:
  // The target language's binding; null answers false.
  CTranslationForms(const CInflectorBinding* binding, int32_t language)
      : binding_(binding), language_(language) {}
  CTranslationForms(const CTranslationForms&) = delete;
  CTranslationForms& operator=(const CTranslationForms&) = delete;

  // Whether `form` spells a form of `word` (both Windows-1252) in the class,
  // letter case aside.
  bool IsFormOf(const std::string& form, const std::string& word, uint8_t partOfSpeech);

 private:
  const CInflectorBinding* binding_;
  int32_t language_;
  // Word '\t' class: its forms, lower-cased.
  std::unordered_map<std::string, std::unordered_set<std::string>> forms_;
};
