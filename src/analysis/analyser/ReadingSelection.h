// Reading selection by case and accents. A looked-up word's readings may be
// written with other capitals or accents than the word itself (Arm and arm,
// Essen and essen, perche and perché); for each part of the word (each
// reading group, or the whole word) the selection keeps the readings that
// fit its spelling, in an order of preference, and drops the rest.
//
// The preference comes from two 64-row tables (one for German, one for the
// other languages) indexed by which case classes the part's readings show,
// whether the caller's flag is 0, and the part's own case class; a row says
// in which pass (1, 2, 3; 0 never) readings of each case class are kept.
// The tables are generated from their compressed form at compile time.
//
// Pure functions over values; the selection changes only the handle it is
// given and reports its own failures through a status out value.
#pragma once

#include <array>
#include <cstdint>

#include "base/strings/LangString.h"
#include "base/strings/RefString.h"
#include "model/words/WordHandle.h"

// One table row: the pass in which readings of each case class are kept.
struct SCaseLevels {
  uint8_t capitalInitial = 0;  // readings of case class 3
  uint8_t otherCapitals = 0;   // class 2
  uint8_t noCapital = 0;       // class 1

  // REQUIRES: caseClass is 1, 2 or 3.
  uint8_t ForClass(uint8_t caseClass) const;
  bool operator==(const SCaseLevels&) const = default;
};

// The bits of a table index: the case classes among a part's readings, and
// a caller's flag of 0.
enum : uint8_t {
  kCaseBitNoCapital = 32,
  kCaseBitOtherCapitals = 16,
  kCaseBitCapitalInitial = 8,
  kCaseBitFlagZero = 4,
};

using CCaseLevelTable = std::array<SCaseLevels, 64>;

// The tables, indexed by (bits - part class + 3); the rows bits + 3 are
// never read and hold zeros.
const CCaseLevelTable& GetCaseLevelTable();
const CCaseLevelTable& GetGermanCaseLevelTable();
// REQUIRES: bits is a sum of the bits above; partClass is 1, 2 or 3.
SCaseLevels LookUpCaseLevels(bool german, uint8_t bits, uint8_t partClass);

// Accent patterns as ClassifyWordCaseAndAccents writes them. Both need
// patterns of the same, non-zero length. MatchesAccentPattern: every accent
// of the part stands at the same place in the reading (the reading may
// carry more). MatchesAccentPatternButFirst: the reading accents its first
// letter where the part has none, and agrees everywhere else.
bool MatchesAccentPattern(const CRefString& reading, const CRefString& part);
bool MatchesAccentPatternButFirst(const CRefString& reading, const CRefString& part);

// Keeps, for each reading group of the handle (one group of all readings
// when it has none), the live readings whose case and accents fit the
// group's part of the word, in the order of the passes; a reading
// recognised as forms of which only some are written as the part keeps
// those forms alone, and only their bits of its form features. The groups
// are renumbered over the kept readings, the analysis texts stay and the
// selection is dropped. A non-German part that keeps nothing gets one
// reading of its own text (unknown part of speech); a German one fails the
// whole selection. True when a reading remains; on false the handle holds
// no readings. `status` becomes 3000 when the selection's own lists ran out
// of memory and 3050 when the kept readings would pass the word's ceiling
// of 255; otherwise 0 (the handle keeps any status of its own).
bool SelectReadingsByCase(int32_t language, uint8_t flag, const CLangString& word,
                          CWordHandle& handle, int32_t& status);

// Drops the readings of a word that the morphology's tables contradict.
// FreeDict lists many forms of closed-class words as headwords, often with
// a wrong part of speech ("is" a noun, "la" an article of its own beside
// the feminine of "el", "him" a pronoun beside the object form of "he").
// Once the tables recognise the word as a form of another lemma of a
// closed class (article, pronoun, determiner, preposition, conjunction,
// auxiliary verb), its own headword readings of that closed class that
// carry no inflection class only repeat or garble that analysis and go;
// those of an open class are held back (state kReadingHeldBack, after the
// live readings): the word is seldom that headword ("estado" beside the
// participle of "estar", "est" beside "être"), but its neighbours in a
// sentence may still show it is. A class in which the tables know the word
// as a lemma of its own ("ihr" is a form of "sie" and a pronoun of its
// own) keeps its readings; a pronoun headword without an inflection class
// goes beside a form of any closed-class lemma ("den" beside the article
// "der"). A word that stays a closed-class headword loses its readings as
// the inflected form of some noun ("di" as a plural of "do"); one that is
// only a form of another closed-class lemma has them held back ("dei" of
// "dio" beside the plural of "un", "nos" of "no"). A preposition, article
// or possessive, as a headword or as a form of another, has its readings
// as a form of a verb other than an auxiliary held back ("di" of "dire",
// "como" of "comer", "una" of "unir"). In the Romance languages
// a possessive adjective with an inflection class of its own ("mio") is no
// longer read as the possessive form of a personal pronoun ("io"). A German noun headword in lower case ("kam", "gekommen") goes when
// the word has readings of another kind. Words in reading groups or with
// split-off clitics are left alone; the dropped readings are removed from
// the handle, the held-back ones stay.
void DropContradictedHeadwordReadings(int32_t language, const CRefString& word,
                                      CWordHandle& handle);

// Drops the readings that only an accident of spelling gives a word, once
// the readings the contradictions leave are known. In the Romance
// languages a verb headword that is no infinitive and is a form of another
// verb ("hace" beside the form of "hacer", "conozco" beside "conocer") is
// that form, and its own reading, which takes it for a lemma, goes. (A
// noun or adjective headword spelled as another's form stays: "padres",
// "gracias", "varios" have translations of their own.) And a word that is
// an adverb or a conjunction of its own ("mais", "come", "mai") is no noun
// form that changes another lemma's ending or adds one to a lemma of three
// letters or fewer ("mal", "coma", "mao"; "sábados" stays a form of
// "sábado"): such readings come from ending rules that know nothing of the
// word. Words in reading groups or with split-off clitics are left alone;
// the dropped readings are removed from the handle.
void DropAccidentalFormReadings(const CRefString& word, CWordHandle& handle);

// Puts the forms of the most frequent verbs first. The auxiliaries and the
// modals are the verbs running text uses most, and in the Romance
// languages a form of theirs that a regular paradigm of a rare verb also
// spells ("sono" of "essere" and of "sonare", "pode" of "poder" and of
// "podar") is almost always theirs: their readings move, in their own
// order, in front of the first reading of another verb recognised as a
// form. Nothing is dropped, and the other readings keep their order.
// (German dictionaries list forms of "werden" as verbs of their own with
// the translation the form wants, "wurden" as "was", which must stay in
// front.) Words in reading groups or with split-off clitics are left
// alone. False only when the handle could not take a reading back (its
// status says why).
bool PutFrequentVerbFormsFirst(CWordHandle& handle);
