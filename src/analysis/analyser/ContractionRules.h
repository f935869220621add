// Contraction splitting: one fixed rule set per language that cuts a fused
// source word into the words the dictionaries list apart (English "can't",
// Spanish "del", Portuguese "naquele", German "zum" and "darauf", French
// "l'homme", Italian "dell'anno"), with a part-of-speech hint per part
// where the rule knows one. The rules are literal word lists and a few
// structural tests; nothing comes from a dictionary, so they run without an
// analyser. Clitic pronouns on verbs ("dámelo") are not handled here: the
// analyser's clitic splitting looks their host up.
//
// Text is Windows-1252 and comparisons are exact unless a rule says it
// ignores case. A word of all capitals is split as its lower-case form and
// gives its first part back in capitals; a capitalised word gives its first
// part back capitalised; the other parts keep the case the rules give them.
// Pure functions on values; nothing fails. When a word is not split, every
// part is empty and every hint 0.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"

// The parts of a split word: up to three texts (the third is usually the
// rest of the word behind an apostrophe) and a part-of-speech code per part
// as a hint (3 verb, 6 preposition, 9 article, 14 personal pronoun; 0 none).
struct SContractionParts {
  CRefString first;
  CRefString second;
  CRefString third;
  uint8_t hint1 = 0;
  uint8_t hint2 = 0;
  uint8_t hint3 = 0;
};

// Splits a contracted word of the language (1000-1005; any other code splits
// nothing). True when the word was split; the parts are overwritten either
// way.
[[nodiscard]] bool SplitContractions(int32_t language, CRefString word, SContractionParts& parts);

// German "derjenige", "dasselbe" and their forms: the article ("der",
// "das", ...) and the rest. Expects the word's first letter in lower case,
// as SplitContractions hands it over. The outputs are written only on true.
[[nodiscard]] bool SplitGermanDeterminer(const CRefString& word, CRefString& first,
                                         CRefString& second);

// German infinitives with an inner "zu" behind a separable prefix
// ("anzufangen"): "zu" and the infinitive without it ("anfangen"). A word
// written like a noun (capital initial only) is not split. The outputs are
// written only on true.
[[nodiscard]] bool SplitZuInfinitive(const CRefString& word, CRefString& first,
                                     CRefString& second);
