// What of a sense's translation texts is no translation. FreeDict's texts
// carry sense numbers that its converters left in place ("casa 2.", the
// number of the next sense on the line before it), glosses in brackets
// that explain rather than translate ("(eine Thunfischart)") and glosses
// after a translation ("Bank (Geldinstitut)").
//
// CleanSenses, on every sense of an entry:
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

#include "FreeDictEntry.h"

void CleanSenses(SFreeDictEntry& entry);

// A text as it can be printed as a translation: each word of slashed
// alternatives its first, the placeholders of a phrase ("sth.", "jdn.")
// off its ends. For a headword that becomes a translation (an inverted
// entry, a pivot word), as CleanSenses does for the translations.
std::string PrintableTranslation(const std::string& text);
