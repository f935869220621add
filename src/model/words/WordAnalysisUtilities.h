// Small utilities the word analyser and the morphology use on words: the
// vowel-group count (a word's syllable estimate), the mapping of a suffix
// reading's option bits to one part of speech and gender, and the
// collector through which the morphology rule table hands back the
// patterns a word matches.
//
// Pure functions and a non-owning collector; nothing here fails except an
// append that runs out of memory (the collector's list then reads 3000).
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/EngineContainers.h"
#include "model/grammar/ByteVector.h"

// The number of positions i, while i + 1 is below the word's length, where
// character i is a vowel and character i + 1 is not (the vowel flag of the
// character table: y is no vowel, accented vowels are). A vowel at the end
// is therefore not counted ("banana" counts 2); 0 for the empty word. The
// count saturates at 255 instead of wrapping for very long words.
uint8_t CountVowelGroups(const CRefString& word);

// The option bits of a suffix reading ("Noun-Masculine" 1, "Noun-Feminine"
// 2, "Noun-Neuter" 4, "Adjective" 8, "Adverb" 16), tested in that order: the
// first bit the set holds gives the part of speech (1, 1, 1, 4, 5) and the
// set becomes the gender (Masculine, Feminine, Neuter) or empty. With none
// of them: a noun with Masculine when `capitalised`, else an adjective with
// an empty set.
void OptionBitsToAttributes(bool capitalised, uint8_t& partOfSpeech, CAttributeSet& attributes);

// Collects (pattern text, code byte) items into a list it does not own.
class CMatchCollector {
 public:
  // REQUIRES: the list outlives the collector.
  explicit CMatchCollector(CStringBytePairArray& items) : items_(&items) {}

  // Appends a copy of the item (the text shared); false (the list's status
  // 3000) when memory runs out.
  bool Add(const CStringBytePair& item) { return items_->Append(item); }
  bool Add(const CRefString& text, uint8_t code) { return Add(CStringBytePair{text, code}); }
  // How many items the list now holds, those there before included.
  uint32_t GetCount() const { return items_->GetCount(); }
  const CStringBytePairArray& GetItems() const { return *items_; }

 private:
  CStringBytePairArray* items_;
};
