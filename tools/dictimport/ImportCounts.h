// SImportCounts: what one direction's import read, kept, dropped and
// wrote, by reason and by source, as CDirectionImport counts it and its
// summary line reports it. A plain record of numbers; every member starts
// at 0, and nothing here fails.
#pragma once

#include <cstdint>

// The numbers of the summary.
struct SImportCounts {
  uint32_t entriesRead = 0;
  uint32_t entriesImported = 0;
  // Entries left out, by the first reason that applied.
  uint32_t skippedNoHeadword = 0;
  uint32_t skippedNotWindows1252 = 0;
  uint32_t skippedPluralForm = 0;
  uint32_t skippedLongKey = 0;
  uint32_t skippedNoTranslation = 0;
  uint32_t skippedRepeated = 0;
  uint32_t skippedEntryLimit = 0;  // every reading over an entry's limit
  uint32_t skippedFormHeadword = 0;  // every reading folded into a lemma's (FoldFormHeadwords)
  // Translations and readings dropped.
  uint32_t translationsNotWindows1252 = 0;
  uint32_t translationsReserved = 0;
  uint32_t translationsTooLong = 0;
  // Senses whose one-word translations were a phrase cut into its words
  // (DropCutPhraseWords), dropped.
  uint32_t cutPhraseSenses = 0;
  // Translations and headwords whose words the spelling mends split or
  // respelled.
  uint32_t translationsMended = 0;
  uint32_t headwordsMended = 0;
  uint32_t readingsRepeated = 0;
  uint32_t readingsOverEntryLimit = 0;
  // Headwords that are regular forms of another headword of their class
  // (a noun noted plural as a word only where it loses its readings);
  // those of them left without a reading of the class, the lemma's forms
  // alone; and their readings that the lemmas cover (dropped).
  uint32_t formHeadwords = 0;
  uint32_t formHeadwordsFolded = 0;
  uint32_t formReadings = 0;
  // Of the form headwords, the nouns the entries note plural as a word:
  // those that their singular's entry names (every reading dropped), and
  // those left without a reading of their own because the singular's
  // readings cover theirs.
  uint32_t pluralsNamedBySingular = 0;
  uint32_t pluralsCoveredBySingular = 0;
  // Readings whose class no dictionary names, of forms of a lemma of
  // another class (dropped).
  uint32_t otherClassFormReadings = 0;
  // Classes that no grammar note gave.
  uint32_t classesFromLexicon = 0;
  uint32_t classesGuessed = 0;
  // The noun headwords written, by where their gender came from (the best
  // source among their readings; EGenderSource), and the closed-class
  // readings written with the cores' class and features.
  uint32_t nounGenders[4] = {};
  uint32_t closedFromCore = 0;
  // Readings of a word the cores hold in a closed class, in a closed class
  // that only the lexicons or a guess gave (FreeDict's "the" for "the
  // Netherlands", a headword that lost its noun): dropped.
  uint32_t closedWithoutNote = 0;
  // Readings of a core's function word, in another class that only the
  // lexicons or a guess gave, translated by a function word: dropped.
  uint32_t functionWordsMisclassed = 0;
  // What was written.
  uint32_t parts = 0;  // flat files written
  // From the reverse direction's dictionary inverted, and through a third
  // language: the readings written, their headwords.
  uint32_t filledReadings = 0;
  uint32_t filledHeadwords = 0;
  uint32_t pivotedReadings = 0;
  uint32_t pivotedHeadwords = 0;
  // Of the pivoted ones, those through two pivot languages (AddLongPivoted).
  uint32_t longPivotedReadings = 0;
  uint32_t longPivotedHeadwords = 0;
  // From the curated dictionary (AddCurated): the readings written, their
  // headwords.
  uint32_t curatedReadings = 0;
  uint32_t curatedHeadwords = 0;
  uint32_t nameReadings = 0;     // proper names passed through (AddNames)
  uint32_t lexiconReadings = 0;  // common words passed through (AddLexiconWords)
  uint32_t unspelledVerbs = 0;   // pivoted and pooled verbs the speller does not know

  uint32_t coreReadings = 0;
  uint32_t importedReadings = 0;
  uint32_t keys = 0;
  uint64_t fileBytes = 0;

  uint32_t Skipped() const {
    return skippedNoHeadword + skippedNotWindows1252 + skippedPluralForm + skippedLongKey +
           skippedNoTranslation + skippedRepeated + skippedEntryLimit + skippedFormHeadword;
  }
};

// Where a noun's gender came from, best first.
enum class EGenderSource : uint8_t { kNote, kCore, kLexicon, kGuessed, kNone };
