// What of a sense's translation texts is no translation. FreeDict's texts
// carry sense numbers that its converters left in place ("casa 2.", the
// number of the next sense on the line before it), glosses in brackets
// that explain rather than translate ("(eine Thunfischart)") and glosses
// after a translation ("Bank (Geldinstitut)").
//
// CleanSenses, on every sense of an entry:
//   - drops what pairs a saying with a word or a short phrase: the pieces
//     of a saying's translation that a converter cut at its commas ("Ich
//     weiß" of "je ne sais qu'une chose c'est que je ne sais rien":
//     "Ich weiß, dass ich nichts weiß"), and a whole sentence given as the
//     translation of a word;
//   - takes sense numbers off the front and the end of each translation
//     ("2. casa", "casa 2.") and drops a translation that is only one; a
//     final number larger than the entry's senses plus one, or one ending
//     a sentence, is a numeral of the translation and stays;
//   - drops a translation wholly in brackets and gives its text to the
//     sense's other translations as a label, which the importer keeps as
//     the reading's comment;
//   - takes a bracketed gloss off the end of a translation into a label;
//   - makes the translation printable: a word of slashed alternatives
//     ("dem/der", "andere/r/s") becomes its first, the placeholders of a
//     phrase ("sth.", "jdn.") go off its ends, and a translation that is a
//     frame with a gap ("ne … jamais", "bring sth. to") or a placeholder
//     alone is dropped.
// Brackets in front or inside ("(sich) erinnern", "Haus (am See) kaufen")
// are part of the translation and stay. Nothing fails.
#pragma once

#include "CoreFeatures.h"
#include "FreeDictEntry.h"

void CleanSenses(SFreeDictEntry& entry);

// Some dictionaries' converters cut a phrase of a sense into its words and
// list each as a translation of its own ("Toi, toi, toi!" -> "bon courage,
// bonne chance, cinq lettres, dis, je, te": "je te dis ..." cut up), so
// that "dis" alone would stand for the whole phrase. A sense of three
// translations or more whose one-word translations hold both a word the
// language's cores fix in a closed class (an article or a pronoun: "je",
// "la") and a word they do not is such a cut phrase: its one-word
// translations go, its phrases stay, and a sense left empty goes. An
// entry noted in a closed class ("ich <pron>" -> "je, moi, me") lists such
// words as its own translations and is left whole. `closed` holds the
// cores of the translations' language. Answers the senses cut.
uint32_t DropCutPhraseWords(SFreeDictEntry& entry, const CCoreFeatures& closed);

// A text as it can be printed as a translation: each word of slashed
// alternatives its first, the placeholders of a phrase ("sth.", "jdn.")
// off its ends. For a headword that becomes a translation (an inverted
// entry, a pivot word), as CleanSenses does for the translations.
std::string PrintableTranslation(const std::string& text);
