// The bilingual dictionaries of Apertium's language-pair packages, read
// as data. A pair ships each direction as a compiled transducer, opened
// twice at build time: printed whole as text, as lttoolbox's lt-print
// prints it (ApertiumTransducer.h does that), and searched by lt-proc -b,
// which looks lemmas up in it, answering with their translations in the
// dictionary's own order (its authors put the default sense first).
//
// The steps, each a pure function over text:
//   ApertiumLookupQueries  the lt-print text to the lemmas of the
//                          dictionary, one "^lemma<tags>$" a line, for
//                          lt-proc -b. Its sections are transducers; a
//                          state on a cycle belongs to a pattern (numbers,
//                          web addresses), not to a word, and is left out,
//                          as is every path through a digit;
//                          a section whose paths far outnumber its
//                          transitions spells patterns out too ("45th
//                          century") and is skipped whole.
//   ParseApertiumLookup    one answer line of lt-proc -b,
//                          "^house<n>/casa<n><f>/cámara<n><f>$", to a
//                          pairs entry (PivotPairs.h): the lemma as the
//                          headword, each translation in its order, the
//                          part of speech and gender of the tags mapped to
//                          ours (<n><m> a masculine noun, <vblex> a verb,
//                          <np> a proper noun...). A multi-word lemma keeps
//                          its words: "take# out" (the inflected word
//                          marked, its rest after the tags in the lookup)
//                          is "take out".
// Texts are UTF-8 in, Windows-1252 out; a lemma or translation that
// Windows-1252 cannot spell, a number, and a class we have no use for
// (<num>, <web>, punctuation) are left out. Nothing throws.
#pragma once

#include <string>
#include <vector>

#include "PivotPairs.h"
#include "WordClasses.h"

// The lemmas of every usable path of an lt-print text, as lookups, sorted
// and each once.
std::vector<std::string> ApertiumLookupQueries(const std::string& attText);

// The class the tags of a lemma name (UTF-8 tag names without brackets);
// not known for a class without a counterpart.
SWordClass ClassFromApertiumTags(const std::vector<std::string>& tags);

// One lookup answer; false when it gives no usable pair (an unknown lemma,
// "@", or none the rules above keep).
bool ParseApertiumLookup(const std::string& line, SPivotEntry& entry);

// Every answer of lt-proc -b's output, in order. A Romance dictionary
// files a feminine noun under its masculine lemma ("niño<n><f>" is
// "niña", girl): the feminine entries of a lemma that has a masculine
// entry too are left out where the lemma ends in -o or the masculine
// entry gives every translation of the feminine one ("español<n><f>",
// española, a Spaniard), as our headword is the feminine word itself. A
// feminine lemma of its own ("mano<n><f>"), and one with a translation
// the masculine entry lacks ("orden<n><f>", order as a command, beside
// the masculine's arrangement), stay.
std::vector<SPivotEntry> ParseApertiumLookups(const std::string& text);
