// CDirectionImport: the main dictionary of one translation direction, made
// from the hand-written core dictionary and the entries of a FreeDict
// dictionary of the direction (or, inverted, of the reverse direction),
// and written as a flat main dictionary.
//
// What each imported reading gets:
//   headword     a headword variant of the entry (inverted: a translation),
//                without the object placeholders of phrase entries
//   class        the entry's grammar note; else the translation's note;
//                else, for a headword the language's word list names, each
//                class the list gives it (a translation goes to the class
//                its lexicon item names, or the lexicons choose, where the
//                list has it, and every listed class gets the translations
//                that the target lexicon does not know only in others);
//                else what the lexicons of the two languages agree on, or
//                what they say of the entry's other translations; else a
//                verb for a Spanish, Portuguese or Italian infinitive
//                ending, a noun for another single word, and "unknown" for
//                a phrase
//   attributes   the Proper and Plural notes of a noun, as the entry gives
//                them; a noun of a language with genders takes the entry's
//                gender, else the one a core dictionary of the language
//                gives the headword, else the one the language's other
//                dictionaries note for it most often (the source lexicon),
//                else the language's gender guessing by the ending; a
//                reading of a closed-class word that a core of the
//                language holds (the pronoun "ella") takes the core's class
//                and the person, number and gender its core readings share
//                (CoreFeatures.h): the core's reading wins for the words
//                whose features the generators rely on, and a reading of
//                such a word in a closed class no note names is dropped
//   pattern      the class of the word in the language's word list; else
//                the one the language's ending rules give (through
//                CInflectorBinding, as the word analyser does); else the
//                part of speech's regular class (ClassAssignment.h); a
//                name passed through (AddNames) is not inflected
//   translation  one translation of the entry, so a headword gets a reading
//                per translation; the labels of the translation ("[Am.]"),
//                spelled as the source language spells them (UsageLabels.h),
//                become the reading's comment
// A headword and class that the core dictionary holds take the core's
// pattern and attributes: the core is written for the words whose classes
// the morphology fixes. The core's readings come first in every entry.
//
// What is dropped, and counted:
//   readings  of closed-class words in a class the word list and the core
//             contradict ("the" as a verb)
//   entries   without a headword; whose headwords Windows-1252 cannot
//             spell; that are plural forms (the morphology finds them from
//             the singular); whose key is over 40 characters; without a
//             usable translation; whose readings all repeat others; whose
//             readings all went to the lemma of a form headword (below)
//   readings  translations Windows-1252 cannot spell, that hold characters
//             the dictionary's readers reserve, or are over 255 bytes;
//             repeats of a reading already there (same headword, class and
//             translation); the lowest-ranked readings over the limit of
//             an entry; readings of a headword that the morphology
//             generates from another headword of its class ("libros"
//             beside "libro", FormHeadwords.h) whose translation the
//             lemma's readings already give, as written or as a form in
//             the target language ("books" beside "book"), or that pass
//             the form through as one of the language's other words
//             (AddLexiconWords): the analysis reads the form as the
//             lemma's, and its own entry would offer it as a lemma of its
//             own (a singular noun "libros"); a translation no lemma gives
//             ("gafas" glasses beside "gafa" hook) stays the form's own.
//             A noun of another gender than its lemma ("amie" beside
//             "ami") and a noun spelled as a verb of the dictionary
//             ("Abbauen" beside "abbauen") are words of their own;
//             pivoted and pooled readings of a verb the language's speller
//             does not know ("cosare", UnspelledVerb); readings whose class
//             no dictionary names (neither a note nor the source lexicon),
//             of a headword that is a form of a word of another class, that
//             say that word's sense ("took" guessed a noun -> "dauerte"
//             beside the verb "take" -> "dauern"), an adjective aside;
//             read inverted, a class the other language's note names for
//             a word the core holds in other classes only ("no" an
//             adjective from "interdit" <adj> -> "prohibido, no");
//             readings of a noun, verb or adjective no note names whose
//             translation is function words of the target alone ("pelo"
//             -> "by the", the contraction's sense)
// Headword variants ("nuevo, nueva") are split, the single words of a
// phrase that a converter cut up dropped (DropCutPhraseWords) and
// translation texts cleaned first (HeadwordVariants.h,
// TranslationCleaning.h); every translation's words that the target
// language's speller finds run together or misspelled are mended as it is
// converted (SpellingMends.h); each key's readings are written in the
// order of their rank (TranslationRanking.h).
// Nothing is left out for size: records past one flat file's 24-bit
// offsets go to further parts (DictionaryParts.h).
//
// Failures (a core that does not parse, a file that cannot be written)
// are a false answer and a message; nothing is thrown. Not copyable.
//
// The bodies are in DirectionImport/, a file per family: the core and
// the other inputs (Inputs.cpp), the FreeDict entries (Entries.cpp), a
// reading's texts, key and repeats (Readings.cpp), its class, pattern,
// attributes and gender (Classes.cpp), the pivoted readings (Pivots.cpp),
// the names and common words passed through (PassThrough.cpp), the form
// headwords (FormFolding.cpp), ranking, limits and parts (Writing.cpp),
// and the counts and the summary line (Summary.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ClassAssignment.h"
#include "CoreFeatures.h"
#include "DictdReader.h"
#include "DictionaryParts.h"
#include "FormHeadwords.h"
#include "FreeDictEntry.h"
#include "ImportCounts.h"
#include "PivotTranslations.h"
#include "SpellerWords.h"
#include "SpellingMends.h"
#include "TranslationRanking.h"
#include "WordClasses.h"
#include "morphology/EndingRules.h"

// Notes the readings of a core dictionary of the language (UTF-8; its
// @languages must begin with the language) in `cores`. False, with the
// message, as CDirectionImport::AddLanguageCore.
[[nodiscard]] bool ReadLanguageCore(const std::string& utf8, int32_t language,
                                    CCoreFeatures& cores, std::string& message);

class CDirectionImport {
 public:
  // The most readings an entry (all headwords of one key) takes, and the
  // most bytes they may take in its record.
  static constexpr uint32_t kMaxReadingsPerKey = 48;
  static constexpr uint32_t kMaxReadingBytesPerKey = 12000;

  // The languages by their codes (1000 to 1005).
  CDirectionImport(int32_t source, int32_t target);
  CDirectionImport(const CDirectionImport&) = delete;
  CDirectionImport& operator=(const CDirectionImport&) = delete;

  // ---- Inputs, before the first entry -----------------------------------
  // The core dictionary's readable source (UTF-8). Its @languages must be
  // the direction's. False (with a message) when a line does not parse, or
  // a noun of a language with genders names none of the language's.
  [[nodiscard]] bool SetCore(const std::string& utf8);
  // Another core dictionary of the source language (UTF-8): the genders of
  // its nouns and the features of its closed-class words (CoreFeatures.h).
  // False (with a message) when a line does not parse, a noun names no
  // gender of the language, or its source language is another.
  [[nodiscard]] bool AddLanguageCore(const std::string& utf8);
  // A core dictionary of the target language (UTF-8): its closed-class
  // words tell the phrases a converter cut into words in the entries'
  // senses (DropCutPhraseWords; an inverted entry's senses are told by
  // the source cores). False (with a message) as AddLanguageCore.
  [[nodiscard]] bool AddTargetCore(const std::string& utf8);
  // The numeral tables of the source and the target language (UTF-8; a
  // line "value<TAB>word<TAB>other form ...", the first word the one a
  // translation takes): each source word of a value the target's table
  // has becomes a cardinal reading (a quantifier, +Cardinal) translated by
  // the target's word, ranked with the core's before the imported
  // readings, which stay behind it for the rules to choose from its
  // neighbours. A word the core already holds (the article "un", the
  // pronoun "uno") keeps the core's readings alone. Call after SetCore.
  // False (with a message) when a line does not parse.
  [[nodiscard]] bool AddNumerals(const std::string& sourceUtf8, const std::string& targetUtf8);
  // The phrase tables of the source and the target language (UTF-8; a line
  // "meaning<TAB>phrase<TAB>other spelling ...", the first spelling the one
  // a translation takes, one after '~' never read as the phrase): each
  // source spelling of a meaning the target's table has becomes a reading
  // of the phrase as a whole, a formula said as it stands (NonGrammatical,
  // as the dictionaries class an interjection), translated by the target's
  // phrase and ranked with the core's. The core's own expression keeps the
  // core's readings. Call after SetCore. False (with a message) when a
  // line does not parse.
  [[nodiscard]] bool AddPhrases(const std::string& sourceUtf8, const std::string& targetUtf8);
  // Lexicons of the source and the target language; either may be null.
  // The source lexicon's genders complete the nouns.
  void SetLexicons(const CClassLexicon* source, const CClassLexicon* target);
  // The source language's ending rules and gender guessing; without one
  // the patterns stay 0 (the analyser guesses when it reads the word).
  void SetBinding(const CInflectorBinding* binding) { binding_ = binding; }
  // The target language's ending rules and inflector, which tell whether a
  // form headword's translation is a form of its lemma's; may be null.
  void SetTargetBinding(const CInflectorBinding* binding) { targetBinding_ = binding; }
  // The source language's list of common words with their inflection
  // classes (UTF-8, see ClassAssignment.h); false, with a message, when a
  // line does not parse.
  [[nodiscard]] bool AddWordList(const std::string& utf8);
  // The classes the source language's speller shows (a word list, see
  // ClassAssignment.h); false, with a message, when a line does not parse.
  [[nodiscard]] bool AddSpellerClasses(const std::string& utf8);
  // The reverse direction's pairs that rank the translations; may be null.
  void SetConfirmations(const CTranslationConfirmations* confirmations) {
    confirmations_ = confirmations;
  }
  // The routes through third languages whose agreement ranks the
  // translations (TranslationRanking.h); may be null. They must outlive
  // Write.
  void SetRoutes(const CPivotTranslations* routes) { routes_ = routes; }
  // The estimated record bytes a part may take (tests make it small).
  void SetPartBudget(uint64_t bytes) { partBudget_ = bytes; }
  // The dictionary's name for the summary and the file's description.
  void SetSourceName(const std::string& name, bool inverted);

  // ---- Entries ------------------------------------------------------------
  // A curated bilingual dictionary of the direction (the pairs file of an
  // Apertium pair, ApertiumBidix.h), before the FreeDict entries: its
  // translations come first in every key, in its order, and a FreeDict
  // reading that repeats one adds nothing. False when its bytes do not
  // read to the end (the entries before count).
  [[nodiscard]] bool AddCurated(const std::string& pairs);
  // One FreeDict entry (UTF-8); `inverted`: an entry of the reverse
  // direction, whose translations become headwords.
  void AddEntry(const std::string& utf8, bool inverted);
  // Notes the one-word entries a noun entry of the direction names in its
  // "see:" lines (nounReferences_).
  void NoteNounReferences(const SFreeDictEntry& entry, const SWordClass& termClass,
                          const std::string& headword);
  // Every entry of the reader; false when one cannot be read.
  [[nodiscard]] bool AddDictionary(CDictdReader& reader, bool inverted);
  // The reverse direction's dictionary read inverted, for the headwords
  // that neither the core nor the entries gave a reading (as written: a
  // verb "essen" is missing even where the noun "Essen" is there), and
  // for every headword the pairs of the entries that have one translation
  // alone, a main sense ("eat" -> "comer", where the direction's own
  // entry gives "comer" only "relish"); after the entries. False when an
  // entry cannot be read.
  [[nodiscard]] bool AddInvertedFill(CDictdReader& reader);
  // The pivoted translations of the headwords that nothing above gave a
  // reading, or not in the class the pivot's dictionary names, and of the
  // others those that routes through two pivot languages agree on; last,
  // before Write.
  void AddPivoted(const CPivotTranslations& pivots);
  // The keys that have a translation so far (the core's included): what a
  // direction's aim counts, before names and common words pass through.
  size_t CountTranslatedKeys() const;
  // For a direction still thin after AddPivoted: the translations that the
  // routes through one or two pivot languages agree on
  // (CPivotTranslations::AcceptLong), for the keys that nothing above gave
  // a reading. A translation the target language knows only in another
  // class than the headword's is left out: a longer chain drifts from
  // the word to its kin more easily ("bere" -> "drink" the noun). After
  // AddPivoted.
  void AddLongPivoted(const CPivotTranslations& pivots);
  // Proper names (Windows-1252, HunspellNames.h) for the headwords that
  // nothing above gave a reading: each becomes a Proper noun that
  // translates as itself, since a name is passed through. After
  // AddPivoted.
  void AddNames(const std::vector<std::string>& names);
  // The source language's common words that its other dictionaries name
  // (the pooled lexicon of every direction from the language) for the
  // headwords nothing above gave a reading: single words of an open class
  // (noun, verb, adjective, adverb), in the class the lexicon sees most
  // often, that translate as themselves, so that the analysis knows them
  // even where this direction cannot translate them. German nouns take
  // their capital. A verb the language's speller was asked about and does
  // not know is left out (UnspelledVerb), and so is a Romance verb not
  // spelled as an infinitive (a form with its enclitic: "véase"). After
  // AddPivoted.
  void AddLexiconWords(const CClassLexicon& lexicon);
  // What the source language's speller knows (SpellerWords.h), for the
  // verbs that AddPivoted, AddLongPivoted and AddLexiconWords would add;
  // may be null (all are taken). It must outlive them.
  void SetSpellerWords(const CSpellerWords* words) { speller_ = words; }
  // The target language's spelling mends (SpellingMends.h), which every
  // translation takes as it is converted, and the source language's, which
  // every headword takes (an inverted entry's, a pivoted one's come from
  // translations); either may be null (none). They must outlive the
  // readings' adding.
  void SetSpellingMends(const CSpellingMends* mends) { mends_ = mends; }
  void SetSourceSpellingMends(const CSpellingMends* mends) { sourceMends_ = mends; }

  // ---- Output -------------------------------------------------------------
  // Writes the flat main dictionary (native path), in parts when one file
  // cannot hold it (DictionaryPartPath names them). With `sourceText` the
  // readable source that was written (every part's) is handed back too.
  [[nodiscard]] bool Write(const std::string& path, std::string* sourceText = nullptr);

  const SImportCounts& GetCounts() const { return counts_; }
  // The readings by the source of their class, and the contradicted ones.
  const CClassAssignment& GetClassAssignment() const { return classes_; }
  const std::string& GetMessage() const { return message_; }
  // One line: what was read, imported, skipped and why, and what was written.
  std::string FormatSummary(double seconds) const;

 private:
  struct SReading {
    std::string headword;  // Windows-1252, as are the texts below
    uint32_t key;          // the number of the headword's dictionary key
    std::string translation;
    std::string comment;
    std::string attributes;  // readable-source text
    uint32_t entry;          // the FreeDict entry it came from, or kFillEntry, kPivotEntry
    uint32_t bytes;          // what it adds to its record, about
    uint32_t nibbles;        // what it adds to the coded records, about
    uint64_t rank;           // its place among the key's readings, lower first
    uint32_t curatedPlace;   // a curated reading's place in its entry
    uint8_t partOfSpeech;
    uint8_t pattern;
    EGenderSource gender;  // of a noun of a language with genders
    bool closedFromCore;   // a closed-class reading that took the cores' features
    bool classNoted;       // its class is a note's or the cores', not the lexicons' or a guess
    bool firstOfSenses;    // of the first of several senses its entry numbers
  };
  // What the core says about a headword of a class.
  // Notes the readings of core text (the core's, or the numerals') as the
  // direction's core readings. False (with a message) as SetCore.
  bool NoteCoreReadings(const std::string& utf8);
  struct SCoreClass {
    std::string attributes;
    uint8_t pattern;
  };
  // Why an entry gave no reading; the first reason found is kept.
  enum class ESkip : uint8_t {
    kNone,
    kNoHeadword,
    kNotWindows1252,
    kPluralForm,
    kLongKey,
    kNoTranslation,
    kRepeated,
    kFormHeadword,
  };

  bool Fail(const std::string& message);
  void NoteSkip(ESkip& skip, ESkip reason) const {
    if (skip == ESkip::kNone) skip = reason;
  }

  // The pivot languages that must agree on a translation of a headword the
  // direction has already.
  static constexpr uint32_t kCoveredPivotLanguages = 2;
  // The entry of a reading from AddInvertedFill, from AddPivoted.
  static constexpr uint32_t kFillEntry = UINT32_MAX - 1;
  static constexpr uint32_t kPivotEntry = UINT32_MAX;
  static constexpr uint32_t kNameEntry = UINT32_MAX - 2;     // from AddNames
  static constexpr uint32_t kLexiconEntry = UINT32_MAX - 3;  // from AddLexiconWords
  static constexpr uint32_t kLongPivotEntry = UINT32_MAX - 4;  // from AddLongPivoted
  static constexpr uint32_t kCuratedEntry = UINT32_MAX - 5;    // from AddCurated

  // ---- Entries (DirectionImport/Entries.cpp) ------------------------------
  // The readings of one headword of an entry, with the classes of the
  // entry's notes, or of the lexicons, or guessed.
  void AddTermReadings(const SFreeDictEntry& entry, const SWordClass& termClass,
                       const std::string& headword, ESkip& skip);
  // Keeps the target words the entry labels vulgar or offensive: its
  // translations, or read inverted its headwords.
  void NoteOffensiveTargets(const SFreeDictEntry& entry, bool inverted);
  // Whether a dictionary read labels the target word vulgar or offensive.
  bool IsOffensiveTarget(const std::string& translation) const;
  // Whether the dictionaries read, the routes' included, mostly give the
  // target word with a label of register or a vulgar one (IsMostlyMarked).
  bool IsRegisterTarget(const std::string& translation) const;
  // Likewise with the labels of the routes given (null: none).
  bool IsRegisterTarget(const std::string& translation, const CPivotTranslations* routes) const;

  // ---- Readings (DirectionImport/Readings.cpp) ----------------------------
  // Room for `more` readings beyond those there, so that a large
  // dictionary's readings are not moved each time the list grows.
  void ReserveReadings(size_t more);
  // Converts a term's text; counts and answers false when it is no usable
  // headword.
  bool ConvertHeadword(const std::string& utf8, std::string& headword, ESkip& skip);
  bool ConvertTranslation(const std::string& utf8, std::string& translation);
  // Appends the reading unless it repeats one (false); fills in its key,
  // class details and size.
  bool AddReading(std::string headword, uint8_t partOfSpeech, uint32_t attributes,
                  std::string translation, std::string comment, ESkip& skip);
  // The headwords (as written) that have readings, the core's included,
  // and their classes under the lower-cased headword (ClassKey): a word
  // that differs from one of them only in case and has its class ("frau"
  // beside the noun "Frau") is the same word, while the verb "essen" beside
  // the noun "Essen" is another.
  std::unordered_set<std::string> CoveredHeadwords() const;
  static std::string ClassKey(const std::string& lowerHeadword, uint8_t partOfSpeech);

  // ---- Classes (DirectionImport/Classes.cpp) ------------------------------
  // The class the lexicons give a headword and its translation;
  // kPosUnknown when they know neither.
  uint8_t LexiconClass(const std::string& headword, const std::string& translation) const;
  // Whether a reading whose class no note names is a function word of the
  // direction's core in a class the core does not give it, which the
  // lexicons' pooled votes, tipped by a few entries, made up: the core
  // holds the headword as a preposition, conjunction, determiner or
  // pronoun only, and the translation is a function word of that class too
  // (given so by the core, or known so mostly by the target lexicon: "en"
  // -> "dans", "sur" as an adjective), or no word the target lexicon knows
  // in the reading's class ("et" -> "mais" as a verb). A translation of
  // the reading's class stays ("sobre" -> "enveloppe", "bajo" -> "bas").
  // Such a reading goes, and is counted.
  bool UnnotedFunctionWordReading(const std::string& headword, const std::string& translation,
                                  uint8_t partOfSpeech);
  // Whether a reading whose class no note names, a noun, verb or
  // adjective, says only function words of the target: each word of the
  // translation is one the target's cores hold in a closed class or one the
  // target lexicon knows mostly as a function word. Such a translation is
  // the sense of another word of the same spelling, a contraction most
  // often ("pelo", por + o, -> "by the", filed under the noun "pelo",
  // hair). Such a reading goes, and is counted.
  bool UnnotedFunctionWordSense(const std::string& translation, uint8_t partOfSpeech);
  // The class of an unnoted translation of a headword the word list
  // names in `listed` (a mask): the translation's usual class, else the
  // lexicons' choice, where the list names it; else the first listed class
  // the translation may have. kPosUnknown when the target lexicon knows
  // the translation in none of them ("avere" listed as a verb, "Kredit").
  uint8_t ListedClass(uint32_t listed, const std::string& headword,
                      const std::string& translation) const;
  // Nouns, verbs and adjectives.
  static bool IsContentWordClass(uint8_t partOfSpeech);
  // Prepositions, conjunctions and the closed classes of the cores.
  static bool IsFunctionWordClass(uint8_t partOfSpeech);
  // Whether the target lexicon knows the translation, but never in the
  // class.
  bool KnownInOtherClassOnly(const std::string& translation, uint8_t partOfSpeech) const;
  // The content class (noun, verb, adjective) in which the lexicons know
  // both the headword and the translation, the commonest first;
  // kPosUnknown where they share none.
  uint8_t SharedContentClass(const std::string& headword, const std::string& translation) const;
  // Whether a reading whose class no note named is one of a word the cores
  // hold in a closed class, in a closed class (dropped, and counted): the
  // cores say what such words are.
  bool UnnotedClosedReading(const std::string& headword, uint8_t partOfSpeech);
  // The class of a headword nothing describes: a verb for an infinitive
  // ending, a noun for another single word, unknown for a phrase.
  uint8_t GuessClass(const std::string& headword) const;
  // Whether the direction's core holds the headword, but not in the class,
  // and the source lexicon knows it in another class most often (it counts
  // the classes such notes give, so it may know the class as well).
  bool CoreHoldsInOtherClassesOnly(const std::string& headword, uint8_t partOfSpeech) const;

  // Pattern and attributes from the core, or from the ending rules; a
  // noun's gender from the places named at the top.
  void Classify(SReading& reading, uint32_t attributes);
  // The gender a noun without one takes before the guessing, and where
  // from; 0 and kGuessed when the cores and the lexicon know none.
  uint32_t KnownGender(const std::string& headword, EGenderSource& source) const;

  // ---- Pivots (DirectionImport/Pivots.cpp) --------------------------------
  // A pivoted reading in the direction's spelling, with its class: the one
  // the first dictionary names, else the lexicons', else a guess. False
  // for a headword or translation that cannot be written, for a reading
  // of a closed-class word no note names (UnnotedClosedReading), and for a
  // verb the speller does not know (UnspelledVerb).
  bool ConvertPivoted(const CPivotTranslations::SPivoted& pivoted, std::string& headword,
                      std::string& translation, uint8_t& partOfSpeech, ESkip& skip);

  // ---- Passing through (DirectionImport/PassThrough.cpp) -------------------
  // Whether a reading is one of a verb the source language's speller was
  // asked about and does not know (counted). No dictionary of the
  // direction lists it: a route through a third language or the pooled
  // words bring it, and such a verb is mostly an infinitive some
  // dictionary guessed from a form, whose paradigm would read common words
  // wrongly ("cosa" as a form of "cosare", "quero" of "querir"). A noun or
  // adjective the speller does not know is mostly a word of another
  // spelling or a rare one, which reads no other word, and stays.
  bool UnspelledVerb(const std::string& headword, uint8_t partOfSpeech);
  // Whether a key has readings already or was tried before (noted in
  // `tried`): a word passes through only where nothing else covers it.
  bool IsCoveredKey(const std::string& key, std::unordered_set<std::string>& tried) const;

  // ---- Form headwords (DirectionImport/FormFolding.cpp) -------------------
  // Drops the readings of a headword that the morphology generates from
  // another headword of its class where the lemma's entry covers them
  // (FormHeadwords.h): the analysis reads the form as the lemma's.
  void FoldFormHeadwords();
  // Whether a lemma's own entry names the headword, a plural noun of the
  // direction's entries that is a form of it ("Gesetz" naming "Gesetze"):
  // the plural is then the lemma's, its senses the lemma's in the plural.
  bool NamedByLemma(const std::string& headword, const std::vector<std::string>& lemmas) const;
  // Lemma '\t' class: the translations offered for it.
  using SLemmaTranslations = std::unordered_map<std::string, std::vector<std::string>>;
  // Whether the reading of a form of `lemmas` says nothing their readings
  // do not: its translation is the form itself passed through, or one of a
  // lemma's translations, or a form of one in the target language ("leyes"
  // -> "leis" beside "ley" -> "lei"), or it came through a third language
  // or the reverse dictionary, which list no sense of the form's own; or
  // it is a verb no dictionary of the language notes as one.
  bool CoveredByLemmas(const SReading& reading, const std::vector<std::string>& lemmas,
                       const SLemmaTranslations& translations,
                       CTranslationForms& targetForms) const;

  // The lemmas of other classes than the reading's whose form its headword
  // is, where no dictionary names the reading's class (not a note, nor the
  // source lexicon): such a reading may be the form taken for a word of its
  // own ("took" guessed a noun beside the verb "take"). Empty otherwise.
  std::vector<CFormHeadwords::SClassLemma> LemmasOfOtherClasses(
      const SReading& reading, uint32_t attributes, const CFormHeadwords& forms) const;
  // Whether a dictionary of the source language notes the reading's
  // headword in the reading's class (the source lexicon).
  bool NotedAs(const SReading& reading) const;
  // Whether such a reading's translation is one of a lemma's translations
  // in the lemma's class, or a form of one in the target language ("took"
  // -> "dauerte" beside "take" -> "dauern"): the reading says the lemma's
  // sense spelled for the form, which the analysis finds from the lemma.
  // A form of a verb always is.
  bool CoveredByOtherClasses(const SReading& reading,
                             const std::vector<CFormHeadwords::SClassLemma>& lemmas,
                             const SLemmaTranslations& translations,
                             CTranslationForms& targetForms) const;

  // ---- Writing (DirectionImport/Writing.cpp) ------------------------------
  // What became of each reading.
  enum : uint8_t { kDropped, kKept, kOverEntryLimit };
  // The record bytes a part may take by the estimate: the records' offsets
  // have 24 bits, and the estimate is rough.
  static constexpr uint64_t kRecordBudget = 15u << 20;
  // Every reading's rank, its key's readings together.
  void RankReadings();
  // Settles the close calls of each key's readings by how common their
  // translations are in the target language (RankCloseCallsByFrequency);
  // `order`: the readings by key.
  void RankCloseCalls(const std::vector<uint32_t>& order);
  // Puts a computing sense first in its key's class where the evidence
  // allows (RankComputingSenses); `computing_` says which readings are.
  void RankComputing(const std::vector<uint32_t>& order);
  // Moves each curated first translation to the head of its class among
  // its key's readings (`order`: the readings by key).
  void PlaceCuratedFirst(const std::vector<uint32_t>& order);
  // Whether a dictionary of the direction names the reading: its own
  // entries, the curated ones, the reverse direction's; not a route
  // through third languages that the reverse dictionary does not confirm,
  // nor a word passed through.
  bool NamedByDirection(const SReading& reading) const;
  // The nibbles each byte will take in the records, from a code table
  // chosen as the writer chooses it.
  void EstimateCodes();
  uint32_t EstimateNibbles(const SReading& reading) const;
  // Marks what each entry's limits keep, the best-ranked first.
  void SelectReadings(std::vector<uint8_t>& kept) const;
  std::string MakeSource(const std::vector<uint8_t>& kept, const std::vector<uint32_t>& keyParts,
                         uint32_t part) const;
  std::vector<SPartKey> PartKeys(const std::vector<uint8_t>& kept) const;
  [[nodiscard]] bool WritePart(const std::string& path, const std::string& source, bool& tooLarge);

  // ---- Counting (DirectionImport/Summary.cpp) -----------------------------
  void CountWritten(const std::vector<uint8_t>& kept);
  void CountFeatures(const std::vector<uint8_t>& kept);
  void CountSkip(ESkip reason);

  int32_t source_;
  int32_t target_;
  std::string message_;
  std::string sourceName_;
  bool inverted_ = false;
  bool pivoting_ = false;  // readings come from AddPivoted
  bool longPivoting_ = false;  // readings come from AddLongPivoted
  bool filling_ = false;   // readings come from AddInvertedFill
  bool curating_ = false;  // readings come from AddCurated
  uint32_t curatedPlace_ = 0;  // the place of the next curated reading in its entry
  bool fillMainSense_ = false;  // the fill's reading is its entry's only translation
  bool unnotedClass_ = false;   // the next reading's class is the lexicons' or a guess
  bool firstOfSenses_ = false;  // the next reading is of the first of its entry's senses
  bool entryFirstSenseMain_ = false;  // the entry read names its main sense first
  bool naming_ = false;    // readings come from AddNames
  bool pooling_ = false;   // readings come from AddLexiconWords
  // What the fill and the pivots leave alone (CoveredHeadwords).
  std::unordered_set<std::string> fillCovered_;
  // The target words a dictionary of the direction labels vulgar or
  // offensive, lower-cased Windows-1252 (NoteOffensiveTargets).
  std::unordered_set<std::string> offensiveTargets_;
  // How often they give each target word labelled with a register or
  // vulgar, and without (NoteOffensiveTargets), by lower-cased word.
  std::unordered_map<std::string, SRegisterCount> registerCounts_;
  const CClassLexicon* sourceLexicon_ = nullptr;
  const CClassLexicon* targetLexicon_ = nullptr;
  const CInflectorBinding* binding_ = nullptr;
  const CInflectorBinding* targetBinding_ = nullptr;
  const CSpellerWords* speller_ = nullptr;
  const CSpellingMends* mends_ = nullptr;
  const CSpellingMends* sourceMends_ = nullptr;
  CCoreFeatures targetCores_;  // the target language's closed-class words
  CClassAssignment classes_;
  const CTranslationConfirmations* confirmations_ = nullptr;
  const CPivotTranslations* routes_ = nullptr;
  uint64_t partBudget_ = kRecordBudget;

  std::string core_;                                           // the core's text, as given
  std::unordered_map<std::string, SCoreClass> coreClasses_;    // headword '\t' class
  // The classes (bit p for code p) in which the core holds each headword,
  // and in which it gives each translation.
  std::unordered_map<std::string, uint32_t> coreHeadwordClasses_;
  std::unordered_map<std::string, uint32_t> coreTranslationClasses_;
  CCoreFeatures coreFeatures_;  // of every core of the source language
  std::unordered_map<std::string, uint32_t> coreKeyReadings_;  // readings per key
  std::unordered_map<std::string, uint32_t> coreKeyBytes_;
  std::unordered_set<std::string> seen_;  // headword, class, translation
  // A noun headword of the direction's entries '\t' a one-word entry it
  // names in a "see:" line (its plural, often).
  std::unordered_set<std::string> nounReferences_;

  // Classification results by headword, class and attribute mask.
  std::unordered_map<std::string, std::pair<std::string, uint8_t>> classified_;
  std::string classifyKey_;  // Classify's key, its buffer kept

  // The dictionary keys of the readings, numbered as they come, and what
  // the core puts under each.
  struct SKeyCore {
    uint32_t readings = 0;
    uint32_t bytes = 0;
  };
  std::unordered_map<std::string, uint32_t> keyNumbers_;
  std::vector<SKeyCore> keyCores_;

  std::vector<SReading> readings_;
  std::vector<uint8_t> computing_;  // per reading while RankReadings runs: a computing sense
  std::vector<ESkip> entrySkips_;  // per entry: kNone when it gave a reading
  uint8_t nibbles_[256] = {};
  SImportCounts counts_;
};
