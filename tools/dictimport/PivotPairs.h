// The pairs of one FreeDict dictionary that the routes through a third
// language read (PivotTranslations.h), taken out of its entries once and
// kept in a file of their own, so that the thirty directions, whose routes
// read each dictionary many times over, never parse it again.
//
// An entry's pairs are its headwords and its translations that a route can
// use: in Windows-1252, without object placeholders, after the headword
// variants are split and the senses cleaned; never a further gender form
// of a headword, a plural form, a translation with a label, or a text past
// 65,535 bytes. Each keeps the class its grammar note names, and a
// translation whether it is the first such of its sense. Every headword of
// the entry pairs with every translation. A term some label calls vulgar
// or offensive is flagged so, and one labelled with a register
// (colloquial, slang, dated: IsRegisterLabel); such a translation is kept,
// flagged, for that word's sake alone and pairs with nothing. A sense one
// of whose words the dictionary labels with the computing domain flags its
// words so; the labelled words themselves are kept apart, flagged, and
// pair for that sense alone (CPivotTranslations::FindComputingTargets).
//
// The file: the eight bytes "WBPAIRS1", then per entry the number of
// headwords and of translations (16 bits each), then each term: its length
// (16 bits), its text, its part of speech, a flag byte (bit 0 a part of
// speech was named, bit 1 the first of its sense, bit 2 labelled vulgar
// or offensive, bit 3 labelled with a register, bit 4 of a sense labelled
// with the computing domain, bit 5 itself so labelled) and its noun
// attributes
// (32 bits); numbers little-endian (base/ByteCoding.h). The reader checks
// every length against the end of the bytes, and every part of speech
// against the codes there are, and stops at the first that does not fit
// (a false answer); nothing is thrown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CoreFeatures.h"
#include "DictdReader.h"
#include "WordClasses.h"

struct SPivotTerm {
  std::string text;  // Windows-1252
  SWordClass wordClass;
  bool firstOfSense = false;  // a translation's: the first of its sense
  bool offensive = false;     // the dictionary labels it vulgar or offensive
  bool registerMarked = false;  // the dictionary labels it with a register
  bool computing = false;       // of a sense the dictionary labels computing
  bool computingLabelled = false;  // itself labelled so
};

struct SPivotEntry {
  std::vector<SPivotTerm> headwords;
  std::vector<SPivotTerm> translations;
  // The translations the dictionary labels vulgar or offensive: they pair
  // with nothing (a labelled sense is no route), but they tell which words
  // of their language some dictionary holds to be vulgar.
  std::vector<SPivotTerm> offensiveTranslations;
  // The translations the dictionary labels with a register and not
  // offensive: they pair with nothing either, and they tell how often the
  // dictionaries give a word of their language so labelled.
  std::vector<SPivotTerm> registerTranslations;
  // The translations the dictionary labels with the computing domain
  // (and no register): they pair for the computing sense alone.
  std::vector<SPivotTerm> computingTranslations;
};

// The pairs of one entry (UTF-8); false when it gives none. `closed`, the
// cores of the translations' language, tells the phrases a converter cut
// into words (DropCutPhraseWords); null leaves every sense whole.
bool ExtractPivotEntry(const std::string& utf8, SPivotEntry& entry,
                       const CCoreFeatures* closed = nullptr);

// Calls visit(entry) for each entry of the reader that gives usable pairs,
// in file order; false, with the reader's message, at an entry that cannot
// be read (the entries before it were visited).
template <typename Visit>
bool ForEachPivotEntry(CDictdReader& reader, std::string& message, Visit visit,
                       const CCoreFeatures* closed = nullptr) {
  std::string text;
  SPivotEntry entry;
  for (uint32_t i = 0; i < reader.GetEntryCount(); ++i) {
    if (!reader.ReadEntry(i, text)) {
      message = reader.GetMessage();
      return false;
    }
    if (ExtractPivotEntry(text, entry, closed)) visit(entry);
  }
  return true;
}

// Codes the pairs of every entry of the reader; false (with the reader's
// message) when an entry cannot be read. `closed` as ExtractPivotEntry's.
[[nodiscard]] bool EncodePivotPairs(CDictdReader& reader, std::string& bytes,
                                    std::string& message, const CCoreFeatures* closed = nullptr);
// Appends one entry's coding (a file's bytes begin with kPivotPairsMagic).
void AppendPivotEntry(const SPivotEntry& entry, std::string& bytes);
inline constexpr char kPivotPairsMagic[] = "WBPAIRS1";

// Counts in the lexicons the genders a pairs file's nouns are noted with,
// its headwords' in `headwords`, its translations' in `translations`
// (either may be null: a language the lexicons do not hold). False when
// the bytes do not read to the end (what came before is counted).
[[nodiscard]] bool CountPairGenders(const std::string& bytes, CClassLexicon* headwords,
                                    CClassLexicon* translations);

// Reads the entries of a file's bytes in order. Not copyable; the bytes
// must outlive it.
class CPivotPairReader {
 public:
  // REQUIRES: data holds size bytes (it may be null only for 0).
  CPivotPairReader(const uint8_t* data, size_t size);
  CPivotPairReader(const CPivotPairReader&) = delete;
  CPivotPairReader& operator=(const CPivotPairReader&) = delete;

  // The next entry; false at the end or at bytes that do not fit
  // (IsFailed tells which).
  [[nodiscard]] bool Next(SPivotEntry& entry);
  bool IsFailed() const { return failed_; }

 private:
  bool ReadTerm(SPivotTerm& term);
  bool Fail() {
    failed_ = true;
    return false;
  }

  const uint8_t* pos_;
  const uint8_t* end_;
  bool failed_ = false;
};
