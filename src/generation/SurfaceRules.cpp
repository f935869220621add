/*
 * Holds the fixed word rules that tidy translated output: one list for punctuation and one table
 * each for English, Spanish, German, French, Italian and Portuguese. The functions at the end hand
 * out references and spans into these constant arrays, so nothing is copied or changed at run
 * time. A language code picks a table and an index picks a row; a code or index without a match
 * gives an empty span or the one empty rule instead of a failure. CSurfaceRuleApplier runs the
 * rows in table order, and some rows rely on what earlier ones have changed, so the order of rows
 * is part of the data. Accented letters are written as single bytes, such as \xED for an i with an
 * acute accent.
 */
#include "generation/SurfaceRules.h"

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// The answer for a row that does not exist. It has the kind of a replacement, but every text is
// empty and both class bytes are 0. Its language is kLanguageNone, which the punctuation rules
// carry too, so the language field alone does not tell this rule from a real one; the empty texts
// do. As a constant at namespace scope it lives as long as the program, which lets the functions
// below return a reference to it.
constexpr CSurfaceRule kEmptyRule{kLanguageNone, kSurfaceReplace, "", 0, "", 0, "", ""};

// The tables are written out row by row, repeats included; the trailing
// number of each row is its index.
constexpr CSurfaceRule kPunctuationRules[] = {
    {kLanguageNone, 21, ".", 0, ".", 0, ".", ""},  // 0
    {kLanguageNone, 21, ",", 0, ".", 0, ".", ""},  // 1
    {kLanguageNone, 21, ",", 0, ",", 0, ",", ""},  // 2
    {kLanguageNone, 21, ",", 0, "?", 0, "?", ""},  // 3
    {kLanguageNone, 21, ",", 0, "!", 0, "!", ""},  // 4
    {kLanguageNone, 21, ".", 0, ".", 0, ".", ""},  // 5
};

// A row reads: language, kind, first word and its required class, second word and its required
// class, then the result. Kind 21 puts its single word in the first result text and leaves the
// last one empty; kind 22 fills both. Row 1 has to stay before row 5: "a other" becomes "another"
// there, whereas row 5 would first make it "an other", and row 1 looks for "a", not "an". The
// split for "another" is 1 x 7 / (1 + 5) = 1, so the leading "a" belongs to the first word. Rows 2
// to 6 go by the letter alone; the exception for "a university" is made in the applier.
constexpr CSurfaceRule kEnglishRules[] = {
    {kLanguageEnglish, 21, "to", 0, "to", 0, "to", ""},  // 0
    {kLanguageEnglish, 21, "a", 0, "other", 0, "another", ""},  // 1
    {kLanguageEnglish, 22, "a", 0, "a*", 0, "an", "a*"},  // 2
    {kLanguageEnglish, 22, "a", 0, "e*", 0, "an", "e*"},  // 3
    {kLanguageEnglish, 22, "a", 0, "i*", 0, "an", "i*"},  // 4
    {kLanguageEnglish, 22, "a", 0, "o*", 0, "an", "o*"},  // 5
    {kLanguageEnglish, 22, "a", 0, "u*", 0, "an", "u*"},  // 6
    {kLanguageEnglish, 21, "can", 0, "not", 0, "cannot", ""},  // 7
};

// Rows 2 to 4 are form choices, not contractions: "le lo" becomes "se lo" and stays two words.
// Rows 7 to 11 put the irregular comparative in place of two words, and row 7 also drops a doubled
// comparative, so "m\xE1s mejor" becomes "mejor". For "y", the third or fourth letter decides:
// "hijo" fits "hij*" in row 36 and gives "e hijo", while "hielo" has an "e" after "hi", fits no
// row and keeps "y". A single row "hi*" would catch both. "Italia" is found by the pass that
// capitalises the second word, so it needs no row of its own.
constexpr CSurfaceRule kSpanishRules[] = {
    {kLanguageSpanish, 21, "de", 0, "el", 0, "del", ""},  // 0
    {kLanguageSpanish, 21, "a", 0, "el", 0, "al", ""},  // 1
    {kLanguageSpanish, 22, "le", 0, "lo", 0, "se", "lo"},  // 2
    {kLanguageSpanish, 22, "les", 0, "lo", 0, "se", "lo"},  // 3
    {kLanguageSpanish, 22, "le", 0, "la", 0, "se", "la"},  // 4
    {kLanguageSpanish, 21, "con", 0, "m\xED", 0, "conmigo", ""},  // 5
    {kLanguageSpanish, 21, "con", 0, "ti", 0, "contigo", ""},  // 6
    {kLanguageSpanish, 21, "m\xE1s", 0, "mejor", 0, "mejor", ""},  // 7
    {kLanguageSpanish, 21, "m\xE1s", 0, "bueno", 0, "mejor", ""},  // 8
    {kLanguageSpanish, 21, "m\xE1s", 0, "buena", 0, "mejor", ""},  // 9
    {kLanguageSpanish, 21, "m\xE1s", 0, "malo", 0, "peor", ""},  // 10
    {kLanguageSpanish, 21, "m\xE1s", 0, "mala", 0, "peor", ""},  // 11
    // "y" becomes "e" before the sound /i/ (e Italia, e hijo, e \xEDdolo), not
    // before a diphthong that begins with it (y hielo, y hierba, y iodo):
    // one row for each consonant after "i" or "hi", and the accented forms.
    {kLanguageSpanish, 22, "y", 0, "ib*", 0, "e", "ib*"},  // 12
    {kLanguageSpanish, 22, "y", 0, "ic*", 0, "e", "ic*"},  // 13
    {kLanguageSpanish, 22, "y", 0, "id*", 0, "e", "id*"},  // 14
    {kLanguageSpanish, 22, "y", 0, "if*", 0, "e", "if*"},  // 15
    {kLanguageSpanish, 22, "y", 0, "ig*", 0, "e", "ig*"},  // 16
    {kLanguageSpanish, 22, "y", 0, "ij*", 0, "e", "ij*"},  // 17
    {kLanguageSpanish, 22, "y", 0, "ik*", 0, "e", "ik*"},  // 18
    {kLanguageSpanish, 22, "y", 0, "il*", 0, "e", "il*"},  // 19
    {kLanguageSpanish, 22, "y", 0, "im*", 0, "e", "im*"},  // 20
    {kLanguageSpanish, 22, "y", 0, "in*", 0, "e", "in*"},  // 21
    {kLanguageSpanish, 22, "y", 0, "ip*", 0, "e", "ip*"},  // 22
    {kLanguageSpanish, 22, "y", 0, "iq*", 0, "e", "iq*"},  // 23
    {kLanguageSpanish, 22, "y", 0, "ir*", 0, "e", "ir*"},  // 24
    {kLanguageSpanish, 22, "y", 0, "is*", 0, "e", "is*"},  // 25
    {kLanguageSpanish, 22, "y", 0, "it*", 0, "e", "it*"},  // 26
    {kLanguageSpanish, 22, "y", 0, "iv*", 0, "e", "iv*"},  // 27
    {kLanguageSpanish, 22, "y", 0, "ix*", 0, "e", "ix*"},  // 28
    {kLanguageSpanish, 22, "y", 0, "iz*", 0, "e", "iz*"},  // 29
    {kLanguageSpanish, 22, "y", 0, "i\xF1*", 0, "e", "i\xF1*"},  // 30
    {kLanguageSpanish, 22, "y", 0, "hib*", 0, "e", "hib*"},  // 31
    {kLanguageSpanish, 22, "y", 0, "hic*", 0, "e", "hic*"},  // 32
    {kLanguageSpanish, 22, "y", 0, "hid*", 0, "e", "hid*"},  // 33
    {kLanguageSpanish, 22, "y", 0, "hif*", 0, "e", "hif*"},  // 34
    {kLanguageSpanish, 22, "y", 0, "hig*", 0, "e", "hig*"},  // 35
    {kLanguageSpanish, 22, "y", 0, "hij*", 0, "e", "hij*"},  // 36
    {kLanguageSpanish, 22, "y", 0, "hik*", 0, "e", "hik*"},  // 37
    {kLanguageSpanish, 22, "y", 0, "hil*", 0, "e", "hil*"},  // 38
    {kLanguageSpanish, 22, "y", 0, "him*", 0, "e", "him*"},  // 39
    {kLanguageSpanish, 22, "y", 0, "hin*", 0, "e", "hin*"},  // 40
    {kLanguageSpanish, 22, "y", 0, "hip*", 0, "e", "hip*"},  // 41
    {kLanguageSpanish, 22, "y", 0, "hiq*", 0, "e", "hiq*"},  // 42
    {kLanguageSpanish, 22, "y", 0, "hir*", 0, "e", "hir*"},  // 43
    {kLanguageSpanish, 22, "y", 0, "his*", 0, "e", "his*"},  // 44
    {kLanguageSpanish, 22, "y", 0, "hit*", 0, "e", "hit*"},  // 45
    {kLanguageSpanish, 22, "y", 0, "hiv*", 0, "e", "hiv*"},  // 46
    {kLanguageSpanish, 22, "y", 0, "hix*", 0, "e", "hix*"},  // 47
    {kLanguageSpanish, 22, "y", 0, "hiz*", 0, "e", "hiz*"},  // 48
    {kLanguageSpanish, 22, "y", 0, "hi\xF1*", 0, "e", "hi\xF1*"},  // 49
    {kLanguageSpanish, 22, "y", 0, "\xED*", 0, "e", "\xED*"},  // 50
    {kLanguageSpanish, 22, "y", 0, "h\xED*", 0, "e", "h\xED*"},  // 51
    {kLanguageSpanish, 22, "o", 0, "o*", 0, "u", "o*"},  // 52
    {kLanguageSpanish, 22, "o", 0, "ho*", 0, "u", "ho*"},  // 53
};

// Rows 2 to 23 join a preposition with "es" into a "da" word, rows 24 to 42 join one with "was"
// into a "wo" word, so a new preposition usually needs a row in both groups. An "r" goes in before
// a vowel: "an" gives "daran" and "woran", but "mit" gives "damit" and "womit". Where two rows
// look for the same pair, the earlier acts first: "nach es" becomes "danach" by row 9. The
// literals "\xFC" "ber" are split on purpose, because a hex escape takes in every hex digit that
// follows and would swallow the "b" and "e".
constexpr CSurfaceRule kGermanRules[] = {
    {kLanguageGerman, 21, "-", 0, "~w~", 0, "-~w~", ""},  // 0
    {kLanguageGerman, 21, "~w~", 0, "-*", 0, "~w~-*", ""},  // 1
    {kLanguageGerman, 21, "bei", 0, "es", 0, "dabei", ""},  // 2
    {kLanguageGerman, 21, "bei", 0, "es", 0, "dabei", ""},  // 3
    {kLanguageGerman, 21, "durch", 0, "es", 0, "dadurch", ""},  // 4
    {kLanguageGerman, 21, "f\xFCr", 0, "es", 0, "daf\xFCr", ""},  // 5
    {kLanguageGerman, 21, "gegen", 0, "es", 0, "dagegen", ""},  // 6
    {kLanguageGerman, 21, "hinter", 0, "es", 0, "dahinter", ""},  // 7
    {kLanguageGerman, 21, "mit", 0, "es", 0, "damit", ""},  // 8
    {kLanguageGerman, 21, "nach", 0, "es", 0, "danach", ""},  // 9
    {kLanguageGerman, 21, "neben", 0, "es", 0, "daneben", ""},  // 10
    {kLanguageGerman, 21, "\xFC" "ber", 0, "es", 0, "dar\xFC" "ber", ""},  // 11
    {kLanguageGerman, 21, "an", 0, "es", 0, "daran", ""},  // 12
    {kLanguageGerman, 21, "auf", 0, "es", 0, "darauf", ""},  // 13
    {kLanguageGerman, 21, "aus", 0, "es", 0, "daraus", ""},  // 14
    {kLanguageGerman, 21, "in", 0, "es", 0, "darin", ""},  // 15
    {kLanguageGerman, 21, "nach", 0, "es", 0, "darnach", ""},  // 16
    {kLanguageGerman, 21, "neben", 0, "es", 0, "darneben", ""},  // 17
    {kLanguageGerman, 21, "um", 0, "es", 0, "darum", ""},  // 18
    {kLanguageGerman, 21, "unter", 0, "es", 0, "darunter", ""},  // 19
    {kLanguageGerman, 21, "von", 0, "es", 0, "davon", ""},  // 20
    {kLanguageGerman, 21, "vor", 0, "es", 0, "davor", ""},  // 21
    {kLanguageGerman, 21, "zu", 0, "es", 0, "dazu", ""},  // 22
    {kLanguageGerman, 21, "zwischen", 0, "es", 0, "dazwischen", ""},  // 23
    {kLanguageGerman, 21, "bei", 0, "was", 0, "wobei", ""},  // 24
    {kLanguageGerman, 21, "durch", 0, "was", 0, "wodurch", ""},  // 25
    {kLanguageGerman, 21, "f\xFCr", 0, "was", 0, "wof\xFCr", ""},  // 26
    {kLanguageGerman, 21, "gegen", 0, "was", 0, "wogegen", ""},  // 27
    {kLanguageGerman, 21, "hinter", 0, "was", 0, "wohinter", ""},  // 28
    {kLanguageGerman, 21, "mit", 0, "was", 0, "womit", ""},  // 29
    {kLanguageGerman, 21, "nach", 0, "was", 0, "wonach", ""},  // 30
    {kLanguageGerman, 21, "neben", 0, "was", 0, "woneben", ""},  // 31
    {kLanguageGerman, 21, "\xFC" "ber", 0, "was", 0, "wor\xFC" "ber", ""},  // 32
    {kLanguageGerman, 21, "an", 0, "was", 0, "woran", ""},  // 33
    {kLanguageGerman, 21, "auf", 0, "was", 0, "worauf", ""},  // 34
    {kLanguageGerman, 21, "aus", 0, "was", 0, "woraus", ""},  // 35
    {kLanguageGerman, 21, "in", 0, "was", 0, "worin", ""},  // 36
    {kLanguageGerman, 21, "um", 0, "was", 0, "worum", ""},  // 37
    {kLanguageGerman, 21, "unter", 0, "was", 0, "worunter", ""},  // 38
    {kLanguageGerman, 21, "von", 0, "was", 0, "wovon", ""},  // 39
    {kLanguageGerman, 21, "vor", 0, "was", 0, "wovor", ""},  // 40
    {kLanguageGerman, 21, "zu", 0, "was", 0, "wozu", ""},  // 41
    {kLanguageGerman, 21, "zwischen", 0, "was", 0, "wozwischen", ""},  // 42
};

// Class bytes matter here because the same spelling can be an article or a pronoun: row 2 turns
// "de le" into "du" when "le" is an article, but leaves the "de le" of "de le voir" alone when it
// is a pronoun. Row 0 comes first so that "de de le" shrinks to "de le" and then to "du"; the
// joined "de" keeps the class of its later piece, a preposition, which row 2 needs. With row 2
// first the result would be "de du", which row 0 does not match. Row 55 must follow rows 33 to 50,
// which still look for the backquote before "h" that its replacement text lacks.
constexpr CSurfaceRule kFrenchRules[] = {
    {kLanguageFrench, 21, "de", kPosPreposition, "de", kPosPreposition, "de", ""},  // 0
    {kLanguageFrench, 21, "que", kPosInterrogative, "est-ce", 0, "qu'est-ce", ""},  // 1
    {kLanguageFrench, 21, "de", kPosPreposition, "le", kPosArticle, "du", ""},  // 2
    {kLanguageFrench, 21, "de", kPosPreposition, "\xEA", 0, "d'\xEA", ""},  // 3
    {kLanguageFrench, 21, "de", kPosPreposition, "\xEA", 0, "d'\xEA", ""},  // 4
    {kLanguageFrench, 21, "de", kPosPreposition, "les", kPosArticle, "des", ""},  // 5
    {kLanguageFrench, 21, "\xE0", kPosPreposition, "le", kPosArticle, "au", ""},  // 6
    {kLanguageFrench, 21, "A", kPosPreposition, "le", kPosArticle, "au", ""},  // 7
    {kLanguageFrench, 21, "\xE0", kPosPreposition, "les", kPosArticle, "aux", ""},  // 8
    {kLanguageFrench, 21, "A", kPosPreposition, "les", kPosArticle, "aux", ""},  // 9
    {kLanguageFrench, 21, "si", kPosConjunction, "il", kPosPersonalPronoun, "s'il", ""},  // 10
    {kLanguageFrench, 22, "ce", 0, "%", kPosNoun, "cet", "%"},  // 11
    {kLanguageFrench, 22, "ce", 0, "%", kPosAdjective, "cet", "%"},  // 12
    {kLanguageFrench, 22, "ce", 0, "autre", 0, "cet", "autre"},  // 13
    {kLanguageFrench, 22, "beau", 0, "%", kPosNoun, "bel", "%"},  // 14
    {kLanguageFrench, 22, "beau", 0, "%", kPosAdjective, "bel", "%"},  // 15
    {kLanguageFrench, 22, "vieux", 0, "%", kPosNoun, "vieil", "%"},  // 16
    {kLanguageFrench, 22, "vieux", 0, "%", kPosAdjective, "vieil", "%"},  // 17
    {kLanguageFrench, 22, "nouveau", 0, "%", kPosNoun, "nouvel", "%"},  // 18
    {kLanguageFrench, 22, "nouveau", 0, "%", kPosAdjective, "nouvel", "%"},  // 19
    {kLanguageFrench, 22, "ma", 0, "%", kPosNoun, "mon", "%"},  // 20
    {kLanguageFrench, 22, "ma", 0, "%", kPosAdjective, "mon", "%"},  // 21
    {kLanguageFrench, 22, "ma", 0, "autre", 0, "mon", "autre"},  // 22
    {kLanguageFrench, 22, "ta", 0, "%", kPosNoun, "ton", "%"},  // 23
    {kLanguageFrench, 22, "ta", 0, "%", kPosAdjective, "ton", "%"},  // 24
    {kLanguageFrench, 22, "ta", 0, "autre", 0, "ton", "autre"},  // 25
    {kLanguageFrench, 22, "sa", 0, "%", kPosNoun, "son", "%"},  // 26
    {kLanguageFrench, 22, "sa", 0, "%", kPosAdjective, "son", "%"},  // 27
    {kLanguageFrench, 22, "sa", 0, "autre", 0, "son", "autre"},  // 28
    {kLanguageFrench, 22, "fou", 0, "%", kPosNoun, "fol", "%"},  // 29
    {kLanguageFrench, 22, "fou", 0, "%", kPosAdjective, "fol", "%"},  // 30
    {kLanguageFrench, 22, "mou", 0, "%", kPosNoun, "mol", "%"},  // 31
    {kLanguageFrench, 22, "mou", 0, "%", kPosAdjective, "mol", "%"},  // 32
    {kLanguageFrench, 22, "ce", 0, "`h*", kPosNoun, "cet", "h*"},  // 33
    {kLanguageFrench, 22, "ce", 0, "`h*", kPosAdjective, "cet", "h*"},  // 34
    {kLanguageFrench, 22, "beau", 0, "`h*", kPosNoun, "bel", "h*"},  // 35
    {kLanguageFrench, 22, "beau", 0, "`h*", kPosAdjective, "bel", "h*"},  // 36
    {kLanguageFrench, 22, "vieux", 0, "`h*", kPosNoun, "vieil", "h*"},  // 37
    {kLanguageFrench, 22, "vieux", 0, "`h*", kPosAdjective, "vieil", "h*"},  // 38
    {kLanguageFrench, 22, "nouveau", 0, "`h*", kPosNoun, "nouvel", "h*"},  // 39
    {kLanguageFrench, 22, "nouveau", 0, "`h*", kPosAdjective, "nouvel", "h*"},  // 40
    {kLanguageFrench, 22, "ma", 0, "`h*", kPosNoun, "mon", "h*"},  // 41
    {kLanguageFrench, 22, "ma", 0, "`h*", kPosAdjective, "mon", "h*"},  // 42
    {kLanguageFrench, 22, "ta", 0, "`h*", kPosNoun, "ton", "h*"},  // 43
    {kLanguageFrench, 22, "ta", 0, "`h*", kPosAdjective, "ton", "h*"},  // 44
    {kLanguageFrench, 22, "sa", 0, "`h*", kPosNoun, "son", "h*"},  // 45
    {kLanguageFrench, 22, "sa", 0, "`h*", kPosAdjective, "son", "h*"},  // 46
    {kLanguageFrench, 22, "fou", 0, "`h*", kPosNoun, "fol", "h*"},  // 47
    {kLanguageFrench, 22, "fou", 0, "`h*", kPosAdjective, "fol", "h*"},  // 48
    {kLanguageFrench, 22, "mou", 0, "`h*", kPosNoun, "mol", "h*"},  // 49
    {kLanguageFrench, 22, "mou", 0, "`h*", kPosAdjective, "mol", "h*"},  // 50
    {kLanguageFrench, 21, "plus", 0, "bon", 0, "meilleur", ""},  // 51
    {kLanguageFrench, 21, "plus", 0, "bonne", 0, "meilleure", ""},  // 52
    {kLanguageFrench, 21, "plus", 0, "bons", 0, "meilleurs", ""},  // 53
    {kLanguageFrench, 21, "plus", 0, "bonnes", 0, "meilleures", ""},  // 54
    {kLanguageFrench, 11, "`h*", 0, "h", 0, "", ""},  // 55
    {kLanguageFrench, 21, "ne", 0, "y", 0, "n'y", ""},  // 56
};

// Rows 21 to 69 pick the article's form from the next word, and rows 70 to 114 then join a
// preposition to that form. So "a il zio" becomes "a lo zio" by row 48 and "allo zio" by row 71;
// with row 70 first it would end as "al zio". In the same way "di i studenti" goes through "di gli
// studenti" in row 42 to "degli studenti" in row 100. The second letter after "s" is spelled out
// because the change depends on a consonant: "i signori" fits no row and keeps "i".
constexpr CSurfaceRule kItalianRules[] = {
    {kLanguageItalian, 21, "gli", 0, "lo", 0, "glielo", ""},  // 0
    {kLanguageItalian, 21, "gli", 0, "la", 0, "gliela", ""},  // 1
    {kLanguageItalian, 21, "gli", 0, "l'*", 0, "gliel'*", ""},  // 2
    {kLanguageItalian, 21, "gli", 0, "li", 0, "glieli", ""},  // 3
    {kLanguageItalian, 21, "gli", 0, "ne", 0, "gliene", ""},  // 4
    {kLanguageItalian, 21, "le", 0, "lo", 0, "glielo", ""},  // 5
    {kLanguageItalian, 21, "le", 0, "la", 0, "gliela", ""},  // 6
    {kLanguageItalian, 21, "le", 0, "l'*", 0, "gliel'*", ""},  // 7
    {kLanguageItalian, 21, "le", 0, "li", 0, "glieli", ""},  // 8
    {kLanguageItalian, 21, "le", 0, "ne", 0, "gliene", ""},  // 9
    {kLanguageItalian, 21, "Le", 0, "lo", 0, "Glielo", ""},  // 10
    {kLanguageItalian, 21, "Le", 0, "la", 0, "Gliela", ""},  // 11
    {kLanguageItalian, 21, "Le", 0, "l'*", 0, "Gliel'*", ""},  // 12
    {kLanguageItalian, 21, "Le", 0, "li", 0, "Glieli", ""},  // 13
    {kLanguageItalian, 21, "Le", 0, "ne", 0, "Gliene", ""},  // 14
    {kLanguageItalian, 21, "ci", 0, "\xE8*", 0, "c'\xE8*", ""},  // 15
    {kLanguageItalian, 21, "ci", 0, "a*", 0, "c'a*", ""},  // 16
    {kLanguageItalian, 21, "ci", 0, "e*", 0, "c'e*", ""},  // 17
    {kLanguageItalian, 21, "ci", 0, "i*", 0, "c'i*", ""},  // 18
    {kLanguageItalian, 21, "ci", 0, "o*", 0, "c'o*", ""},  // 19
    {kLanguageItalian, 21, "ci", 0, "u*", 0, "c'u*", ""},  // 20
    {kLanguageItalian, 22, "i", 0, "z*", 0, "gli", "z*"},  // 21
    {kLanguageItalian, 22, "i", 0, "a*", 0, "gli", "a*"},  // 22
    {kLanguageItalian, 22, "i", 0, "e*", 0, "gli", "e*"},  // 23
    {kLanguageItalian, 22, "i", 0, "i*", 0, "gli", "i*"},  // 24
    {kLanguageItalian, 22, "i", 0, "o*", 0, "gli", "o*"},  // 25
    {kLanguageItalian, 22, "i", 0, "u*", 0, "gli", "u*"},  // 26
    {kLanguageItalian, 22, "i", 0, "sb*", 0, "gli", "sb*"},  // 27
    {kLanguageItalian, 22, "i", 0, "sc*", 0, "gli", "sc*"},  // 28
    {kLanguageItalian, 22, "i", 0, "sd*", 0, "gli", "sd*"},  // 29
    {kLanguageItalian, 22, "i", 0, "sf*", 0, "gli", "sf*"},  // 30
    {kLanguageItalian, 22, "i", 0, "sg*", 0, "gli", "sg*"},  // 31
    {kLanguageItalian, 22, "i", 0, "sh*", 0, "gli", "sh*"},  // 32
    {kLanguageItalian, 22, "i", 0, "sj*", 0, "gli", "sj*"},  // 33
    {kLanguageItalian, 22, "i", 0, "sk*", 0, "gli", "sk*"},  // 34
    {kLanguageItalian, 22, "i", 0, "sl*", 0, "gli", "sl*"},  // 35
    {kLanguageItalian, 22, "i", 0, "sm*", 0, "gli", "sm*"},  // 36
    {kLanguageItalian, 22, "i", 0, "sn*", 0, "gli", "sn*"},  // 37
    {kLanguageItalian, 22, "i", 0, "sp*", 0, "gli", "sp*"},  // 38
    {kLanguageItalian, 22, "i", 0, "sq*", 0, "gli", "sq*"},  // 39
    {kLanguageItalian, 22, "i", 0, "sr*", 0, "gli", "sr*"},  // 40
    {kLanguageItalian, 22, "i", 0, "ss*", 0, "gli", "ss*"},  // 41
    {kLanguageItalian, 22, "i", 0, "st*", 0, "gli", "st*"},  // 42
    {kLanguageItalian, 22, "i", 0, "sv*", 0, "gli", "sv*"},  // 43
    {kLanguageItalian, 22, "i", 0, "sw*", 0, "gli", "sw*"},  // 44
    {kLanguageItalian, 22, "i", 0, "sx*", 0, "gli", "sx*"},  // 45
    {kLanguageItalian, 22, "i", 0, "sz*", 0, "gli", "sz*"},  // 46
    {kLanguageItalian, 22, "i", 0, "y*", 0, "gli", "y*"},  // 47
    {kLanguageItalian, 22, "il", 0, "z*", 0, "lo", "z*"},  // 48
    {kLanguageItalian, 22, "il", 0, "sb*", 0, "lo", "sb*"},  // 49
    {kLanguageItalian, 22, "il", 0, "sc*", 0, "lo", "sc*"},  // 50
    {kLanguageItalian, 22, "il", 0, "sd*", 0, "lo", "sd*"},  // 51
    {kLanguageItalian, 22, "il", 0, "sf*", 0, "lo", "sf*"},  // 52
    {kLanguageItalian, 22, "il", 0, "sg*", 0, "lo", "sg*"},  // 53
    {kLanguageItalian, 22, "il", 0, "sh*", 0, "lo", "sh*"},  // 54
    {kLanguageItalian, 22, "il", 0, "sj*", 0, "lo", "sj*"},  // 55
    {kLanguageItalian, 22, "il", 0, "sk*", 0, "lo", "sk*"},  // 56
    {kLanguageItalian, 22, "il", 0, "sl*", 0, "lo", "sl*"},  // 57
    {kLanguageItalian, 22, "il", 0, "sm*", 0, "lo", "sm*"},  // 58
    {kLanguageItalian, 22, "il", 0, "sn*", 0, "lo", "sn*"},  // 59
    {kLanguageItalian, 22, "il", 0, "sp*", 0, "lo", "sp*"},  // 60
    {kLanguageItalian, 22, "il", 0, "sq*", 0, "lo", "sq*"},  // 61
    {kLanguageItalian, 22, "il", 0, "sr*", 0, "lo", "sr*"},  // 62
    {kLanguageItalian, 22, "il", 0, "ss*", 0, "lo", "ss*"},  // 63
    {kLanguageItalian, 22, "il", 0, "st*", 0, "lo", "st*"},  // 64
    {kLanguageItalian, 22, "il", 0, "sv*", 0, "lo", "sv*"},  // 65
    {kLanguageItalian, 22, "il", 0, "sw*", 0, "lo", "sw*"},  // 66
    {kLanguageItalian, 22, "il", 0, "sx*", 0, "lo", "sx*"},  // 67
    {kLanguageItalian, 22, "il", 0, "sz*", 0, "lo", "sz*"},  // 68
    {kLanguageItalian, 22, "il", 0, "y*", 0, "lo", "y*"},  // 69
    {kLanguageItalian, 21, "a", 0, "il", 0, "al", ""},  // 70
    {kLanguageItalian, 21, "a", 0, "lo", 0, "allo", ""},  // 71
    {kLanguageItalian, 21, "a", 0, "l'*", 0, "all'*", ""},  // 72
    {kLanguageItalian, 21, "a", 0, "i", 0, "ai", ""},  // 73
    {kLanguageItalian, 21, "a", 0, "gli", 0, "agli", ""},  // 74
    {kLanguageItalian, 21, "a", 0, "gli'*", 0, "agli'*", ""},  // 75
    {kLanguageItalian, 21, "a", 0, "la", 0, "alla", ""},  // 76
    {kLanguageItalian, 21, "a", 0, "l'", 0, "all'*", ""},  // 77
    {kLanguageItalian, 21, "a", 0, "le", 0, "alle", ""},  // 78
    {kLanguageItalian, 21, "da", 0, "il", 0, "dal", ""},  // 79
    {kLanguageItalian, 21, "da", 0, "lo", 0, "dallo", ""},  // 80
    {kLanguageItalian, 21, "da", 0, "l'*", 0, "dall'*", ""},  // 81
    {kLanguageItalian, 21, "da", 0, "i", 0, "dai", ""},  // 82
    {kLanguageItalian, 21, "da", 0, "gli", 0, "dagli", ""},  // 83
    {kLanguageItalian, 21, "da", 0, "gli'*", 0, "dagli'*", ""},  // 84
    {kLanguageItalian, 21, "da", 0, "la", 0, "dalla", ""},  // 85
    {kLanguageItalian, 21, "da", 0, "le", 0, "dalle", ""},  // 86
    {kLanguageItalian, 21, "su", 0, "il", 0, "sul", ""},  // 87
    {kLanguageItalian, 21, "su", 0, "lo", 0, "sullo", ""},  // 88
    {kLanguageItalian, 21, "su", 0, "l'*", 0, "sull'*", ""},  // 89
    {kLanguageItalian, 21, "su", 0, "i", 0, "sui", ""},  // 90
    {kLanguageItalian, 21, "su", 0, "gli", 0, "sugli", ""},  // 91
    {kLanguageItalian, 21, "su", 0, "gli'*", 0, "sugli'*", ""},  // 92
    {kLanguageItalian, 21, "su", 0, "la", 0, "sulla", ""},  // 93
    {kLanguageItalian, 21, "su", 0, "l'", 0, "sull'*", ""},  // 94
    {kLanguageItalian, 21, "su", 0, "le", 0, "sulle", ""},  // 95
    {kLanguageItalian, 21, "di", 0, "il", 0, "del", ""},  // 96
    {kLanguageItalian, 21, "di", 0, "lo", 0, "dello", ""},  // 97
    {kLanguageItalian, 21, "di", 0, "l'*", 0, "dell'*", ""},  // 98
    {kLanguageItalian, 21, "di", 0, "i", 0, "dei", ""},  // 99
    {kLanguageItalian, 21, "di", 0, "gli", 0, "degli", ""},  // 100
    {kLanguageItalian, 21, "di", 0, "gli'*", 0, "degli'*", ""},  // 101
    {kLanguageItalian, 21, "di", 0, "la", 0, "della", ""},  // 102
    {kLanguageItalian, 21, "di", 0, "l'", 0, "dell'*", ""},  // 103
    {kLanguageItalian, 21, "di", 0, "le", 0, "delle", ""},  // 104
    {kLanguageItalian, 21, "in", 0, "il", 0, "nel", ""},  // 105
    {kLanguageItalian, 21, "in", 0, "lo", 0, "nello", ""},  // 106
    {kLanguageItalian, 21, "in", 0, "i", 0, "nei", ""},  // 107
    {kLanguageItalian, 21, "in", 0, "gli", 0, "negli", ""},  // 108
    {kLanguageItalian, 21, "in", 0, "gli'*", 0, "negli'*", ""},  // 109
    {kLanguageItalian, 21, "in", 0, "la", 0, "nella", ""},  // 110
    {kLanguageItalian, 21, "in", 0, "l'*", 0, "nell'*", ""},  // 111
    {kLanguageItalian, 21, "in", 0, "le", 0, "nelle", ""},  // 112
    {kLanguageItalian, 21, "con", 0, "il", 0, "col", ""},  // 113
    {kLanguageItalian, 21, "con", 0, "i", 0, "coi", ""},  // 114
    {kLanguageItalian, 21, "pi\xF9", 0, "buono", 0, "migliore", ""},  // 115
    {kLanguageItalian, 21, "pi\xF9", 0, "buona", 0, "migliore", ""},  // 116
    {kLanguageItalian, 21, "pi\xF9", 0, "buoni", 0, "migliori", ""},  // 117
    {kLanguageItalian, 21, "pi\xF9", 0, "buone", 0, "migliori", ""},  // 118
    {kLanguageItalian, 21, "pi\xF9", 0, "cattivo", 0, "peggiore", ""},  // 119
    {kLanguageItalian, 21, "pi\xF9", 0, "cattiva", 0, "peggiore", ""},  // 120
    {kLanguageItalian, 21, "pi\xF9", 0, "cattive", 0, "peggiori", ""},  // 121
    {kLanguageItalian, 21, "pi\xF9", 0, "cattivi", 0, "peggiori", ""},  // 122
    {kLanguageItalian, 21, "pi\xF9", 0, "minore", 0, "minore", ""},  // 123
    {kLanguageItalian, 21, "pi\xF9", 0, "minore", 0, "minore", ""},  // 124
    {kLanguageItalian, 21, "pi\xF9", 0, "minori", 0, "minori", ""},  // 125
    {kLanguageItalian, 21, "pi\xF9", 0, "minori", 0, "minori", ""},  // 126
    {kLanguageItalian, 21, "lo", 0, "a*", 0, "l'a*", ""},  // 127
    {kLanguageItalian, 21, "lo", 0, "e*", 0, "l'e*", ""},  // 128
    {kLanguageItalian, 21, "lo", 0, "i*", 0, "l'i*", ""},  // 129
    {kLanguageItalian, 21, "lo", 0, "o*", 0, "l'o*", ""},  // 130
    {kLanguageItalian, 21, "lo", 0, "u*", 0, "l'u*", ""},  // 131
    {kLanguageItalian, 21, "lo", 0, "ha*", 0, "l'ha*", ""},  // 132
    {kLanguageItalian, 21, "lo", 0, "he*", 0, "l'he*", ""},  // 133
    {kLanguageItalian, 21, "lo", 0, "hi*", 0, "l'hi*", ""},  // 134
    {kLanguageItalian, 21, "lo", 0, "ho*", 0, "l'ho*", ""},  // 135
    {kLanguageItalian, 21, "lo", 0, "hu*", 0, "l'hu*", ""},  // 136
    {kLanguageItalian, 21, "la", 0, "a*", 0, "l'a*", ""},  // 137
    {kLanguageItalian, 21, "la", 0, "e*", 0, "l'e*", ""},  // 138
    {kLanguageItalian, 21, "la", 0, "i*", 0, "l'i*", ""},  // 139
    {kLanguageItalian, 21, "la", 0, "o*", 0, "l'o*", ""},  // 140
    {kLanguageItalian, 21, "la", 0, "u*", 0, "l'u*", ""},  // 141
    {kLanguageItalian, 21, "la", 0, "ha*", 0, "l'ha*", ""},  // 142
    {kLanguageItalian, 21, "la", 0, "he*", 0, "l'he*", ""},  // 143
    {kLanguageItalian, 21, "la", 0, "hi*", 0, "l'hi*", ""},  // 144
    {kLanguageItalian, 21, "la", 0, "ho*", 0, "l'ho*", ""},  // 145
    {kLanguageItalian, 21, "la", 0, "hu*", 0, "l'hu*", ""},  // 146
    {kLanguageItalian, 21, "quello", 0, "a*", 0, "quell'a*", ""},  // 147
    {kLanguageItalian, 21, "quello", 0, "e*", 0, "quell'e*", ""},  // 148
    {kLanguageItalian, 21, "quello", 0, "i*", 0, "quell'i*", ""},  // 149
    {kLanguageItalian, 21, "quello", 0, "o*", 0, "quell'o*", ""},  // 150
    {kLanguageItalian, 21, "quello", 0, "u*", 0, "quell'u*", ""},  // 151
    {kLanguageItalian, 21, "quello", 0, "ha*", 0, "quell'ha*", ""},  // 152
    {kLanguageItalian, 21, "quello", 0, "he*", 0, "quell'he*", ""},  // 153
    {kLanguageItalian, 21, "quello", 0, "hi*", 0, "quell'hi*", ""},  // 154
    {kLanguageItalian, 21, "quello", 0, "ho*", 0, "quell'ho*", ""},  // 155
    {kLanguageItalian, 21, "quello", 0, "hu*", 0, "quell'hu*", ""},  // 156
    {kLanguageItalian, 21, "quella", 0, "a*", 0, "quell'a*", ""},  // 157
    {kLanguageItalian, 21, "quella", 0, "e*", 0, "quell'e*", ""},  // 158
    {kLanguageItalian, 21, "quella", 0, "i*", 0, "quell'i*", ""},  // 159
    {kLanguageItalian, 21, "quella", 0, "o*", 0, "quell'o*", ""},  // 160
    {kLanguageItalian, 21, "quella", 0, "u*", 0, "quell'u*", ""},  // 161
    {kLanguageItalian, 21, "quella", 0, "ha*", 0, "quell'ha*", ""},  // 162
    {kLanguageItalian, 21, "quella", 0, "he*", 0, "quell'he*", ""},  // 163
    {kLanguageItalian, 21, "quella", 0, "hi*", 0, "quell'hi*", ""},  // 164
    {kLanguageItalian, 21, "quella", 0, "ho*", 0, "quell'ho*", ""},  // 165
    {kLanguageItalian, 21, "quella", 0, "hu*", 0, "quell'hu*", ""},  // 166
    {kLanguageItalian, 22, "quelli", 0, "a*", 0, "quegli", "a*"},  // 167
    {kLanguageItalian, 22, "quelli", 0, "e*", 0, "quegli", "e*"},  // 168
    {kLanguageItalian, 22, "quelli", 0, "i*", 0, "quegli", "i*"},  // 169
    {kLanguageItalian, 22, "quelli", 0, "o*", 0, "quegli", "o*"},  // 170
    {kLanguageItalian, 22, "quelli", 0, "u*", 0, "quegli", "u*"},  // 171
    {kLanguageItalian, 22, "belli", 0, "a*", 0, "begli", "a*"},  // 172
    {kLanguageItalian, 22, "belli", 0, "e*", 0, "begli", "e*"},  // 173
    {kLanguageItalian, 22, "belli", 0, "i*", 0, "begli", "i*"},  // 174
    {kLanguageItalian, 22, "belli", 0, "o*", 0, "begli", "o*"},  // 175
    {kLanguageItalian, 22, "belli", 0, "u*", 0, "begli", "u*"},  // 176
    {kLanguageItalian, 21, "una", 0, "a*", 0, "un'a*", ""},  // 177
    {kLanguageItalian, 21, "una", 0, "e*", 0, "un'e*", ""},  // 178
    {kLanguageItalian, 21, "una", 0, "i*", 0, "un'i*", ""},  // 179
    {kLanguageItalian, 21, "una", 0, "o*", 0, "un'o*", ""},  // 180
    {kLanguageItalian, 21, "una", 0, "u*", 0, "un'u*", ""},  // 181
    {kLanguageItalian, 22, "a", 0, "a*", 0, "ad", "a*"},  // 182
    {kLanguageItalian, 22, "a", 0, "e*", 0, "ad", "e*"},  // 183
    {kLanguageItalian, 22, "a", 0, "i*", 0, "ad", "i*"},  // 184
    {kLanguageItalian, 22, "a", 0, "o*", 0, "ad", "o*"},  // 185
    {kLanguageItalian, 22, "a", 0, "u*", 0, "ad", "u*"},  // 186
    {kLanguageItalian, 22, "e", 0, "e*", 0, "ed", "e*"},  // 187
    {kLanguageItalian, 22, "e", 0, "i*", 0, "ed", "i*"},  // 188
    {kLanguageItalian, 22, "e", 0, "a*", 0, "ed", "a*"},  // 189
    {kLanguageItalian, 22, "e", 0, "o*", 0, "ed", "o*"},  // 190
    {kLanguageItalian, 22, "e", 0, "u*", 0, "ed", "u*"},  // 191
    {kLanguageItalian, 22, "o", 0, "o*", 0, "od", "o*"},  // 192
    {kLanguageItalian, 22, "mi", 0, "ne", 0, "me", "ne"},  // 193
    {kLanguageItalian, 22, "ti", 0, "ne", 0, "te", "ne"},  // 194
    {kLanguageItalian, 22, "si", 0, "ne", 0, "se", "ne"},  // 195
    {kLanguageItalian, 22, "ci", 0, "ne", 0, "ce", "ne"},  // 196
    {kLanguageItalian, 22, "vi", 0, "ne", 0, "ve", "ne"},  // 197
};

// The rows are all contractions of two exact words, with no "*" in any pattern, so every gender
// and number needs its own row: "aquele" does not cover "aqueles". The class on "a" is essential,
// since the same letter is also the article: "a a" becomes "\xE0" in row 2 when the first one is a
// preposition. With "em", the forms "o", "os", "a" and "as" must also be articles and "ele" and
// its variants personal pronouns, while "de" and "por" take their second word in any class. No
// result is itself a word that another row looks for, so a joined word is not joined again by this
// table.
constexpr CSurfaceRule kPortugueseRules[] = {
    {kLanguagePortuguese, 21, "a", kPosPreposition, "o", 0, "ao", ""},  // 0
    {kLanguagePortuguese, 21, "a", kPosPreposition, "os", 0, "aos", ""},  // 1
    {kLanguagePortuguese, 21, "a", kPosPreposition, "a", 0, "\xE0", ""},  // 2
    {kLanguagePortuguese, 21, "a", kPosPreposition, "as", 0, "\xE0s", ""},  // 3
    {kLanguagePortuguese, 21, "a", kPosPreposition, "onde", 0, "aonde", ""},  // 4
    {kLanguagePortuguese, 21, "a", kPosPreposition, "aquele", 0, "\xE0quele", ""},  // 5
    {kLanguagePortuguese, 21, "a", kPosPreposition, "aqueles", 0, "\xE0queles", ""},  // 6
    {kLanguagePortuguese, 21, "a", kPosPreposition, "aquela", 0, "\xE0quela", ""},  // 7
    {kLanguagePortuguese, 21, "a", kPosPreposition, "aquelas", 0, "\xE0quelas", ""},  // 8
    {kLanguagePortuguese, 21, "a", kPosPreposition, "aquilo", 0, "\xE0quilo", ""},  // 9
    {kLanguagePortuguese, 21, "com", 0, "mim", 0, "comigo", ""},  // 10
    {kLanguagePortuguese, 21, "com", 0, "n\xF3s", 0, "conosco", ""},  // 11
    {kLanguagePortuguese, 21, "com", 0, "v\xF3s", 0, "convosco", ""},  // 12
    {kLanguagePortuguese, 21, "de", kPosPreposition, "aqui", 0, "daqui", ""},  // 13
    {kLanguagePortuguese, 21, "de", kPosPreposition, "aquele", 0, "daquele", ""},  // 14
    {kLanguagePortuguese, 21, "de", kPosPreposition, "aqueles", 0, "daqueles", ""},  // 15
    {kLanguagePortuguese, 21, "de", kPosPreposition, "aquela", 0, "daquela", ""},  // 16
    {kLanguagePortuguese, 21, "de", kPosPreposition, "aquelas", 0, "daquelas", ""},  // 17
    {kLanguagePortuguese, 21, "de", kPosPreposition, "aquilo", 0, "daquilo", ""},  // 18
    {kLanguagePortuguese, 21, "de", kPosPreposition, "ele", 0, "dele", ""},  // 19
    {kLanguagePortuguese, 21, "de", kPosPreposition, "eles", 0, "deles", ""},  // 20
    {kLanguagePortuguese, 21, "de", kPosPreposition, "ela", 0, "dela", ""},  // 21
    {kLanguagePortuguese, 21, "de", kPosPreposition, "elas", 0, "delas", ""},  // 22
    {kLanguagePortuguese, 21, "de", kPosPreposition, "esse", 0, "desse", ""},  // 23
    {kLanguagePortuguese, 21, "de", kPosPreposition, "esses", 0, "desses", ""},  // 24
    {kLanguagePortuguese, 21, "de", kPosPreposition, "essa", 0, "dessa", ""},  // 25
    {kLanguagePortuguese, 21, "de", kPosPreposition, "essas", 0, "dessas", ""},  // 26
    {kLanguagePortuguese, 21, "de", kPosPreposition, "este", 0, "deste", ""},  // 27
    {kLanguagePortuguese, 21, "de", kPosPreposition, "estes", 0, "destes", ""},  // 28
    {kLanguagePortuguese, 21, "de", kPosPreposition, "esta", 0, "desta", ""},  // 29
    {kLanguagePortuguese, 21, "de", kPosPreposition, "estas", 0, "destas", ""},  // 30
    {kLanguagePortuguese, 21, "de", kPosPreposition, "isso", 0, "disso", ""},  // 31
    {kLanguagePortuguese, 21, "de", kPosPreposition, "isto", 0, "disto", ""},  // 32
    {kLanguagePortuguese, 21, "de", kPosPreposition, "o", 0, "do", ""},  // 33
    {kLanguagePortuguese, 21, "de", kPosPreposition, "os", 0, "dos", ""},  // 34
    {kLanguagePortuguese, 21, "de", kPosPreposition, "a", 0, "da", ""},  // 35
    {kLanguagePortuguese, 21, "de", kPosPreposition, "as", 0, "das", ""},  // 36
    {kLanguagePortuguese, 21, "de", kPosPreposition, "onde", 0, "donde", ""},  // 37
    {kLanguagePortuguese, 21, "em", kPosPreposition, "aquele", 0, "naquele", ""},  // 38
    {kLanguagePortuguese, 21, "em", kPosPreposition, "aqueles", 0, "naqueles", ""},  // 39
    {kLanguagePortuguese, 21, "em", kPosPreposition, "aquela", 0, "naquela", ""},  // 40
    {kLanguagePortuguese, 21, "em", kPosPreposition, "aquelas", 0, "naquelas", ""},  // 41
    {kLanguagePortuguese, 21, "em", kPosPreposition, "aquilo", 0, "naquilo", ""},  // 42
    {kLanguagePortuguese, 21, "em", kPosPreposition, "ele", kPosPersonalPronoun, "nele", ""},  // 43
    {kLanguagePortuguese, 21, "em", kPosPreposition, "eles", kPosPersonalPronoun, "neles", ""},  // 44
    {kLanguagePortuguese, 21, "em", kPosPreposition, "ela", kPosPersonalPronoun, "nela", ""},  // 45
    {kLanguagePortuguese, 21, "em", kPosPreposition, "elas", kPosPersonalPronoun, "nelas", ""},  // 46
    {kLanguagePortuguese, 21, "em", kPosPreposition, "esse", 0, "nesse", ""},  // 47
    {kLanguagePortuguese, 21, "em", kPosPreposition, "esses", 0, "nesses", ""},  // 48
    {kLanguagePortuguese, 21, "em", kPosPreposition, "essa", 0, "nessa", ""},  // 49
    {kLanguagePortuguese, 21, "em", kPosPreposition, "essas", 0, "nessas", ""},  // 50
    {kLanguagePortuguese, 21, "em", kPosPreposition, "este", 0, "neste", ""},  // 51
    {kLanguagePortuguese, 21, "em", kPosPreposition, "estes", 0, "nestes", ""},  // 52
    {kLanguagePortuguese, 21, "em", kPosPreposition, "esta", 0, "nesta", ""},  // 53
    {kLanguagePortuguese, 21, "em", kPosPreposition, "estas", 0, "nestas", ""},  // 54
    {kLanguagePortuguese, 21, "em", kPosPreposition, "isto", 0, "nisto", ""},  // 55
    {kLanguagePortuguese, 21, "em", kPosPreposition, "isso", 0, "nisso", ""},  // 56
    {kLanguagePortuguese, 21, "em", kPosPreposition, "o", kPosArticle, "no", ""},  // 57
    {kLanguagePortuguese, 21, "em", kPosPreposition, "os", kPosArticle, "nos", ""},  // 58
    {kLanguagePortuguese, 21, "em", kPosPreposition, "a", kPosArticle, "na", ""},  // 59
    {kLanguagePortuguese, 21, "em", kPosPreposition, "as", kPosArticle, "nas", ""},  // 60
    {kLanguagePortuguese, 21, "por", kPosPreposition, "o", 0, "pelo", ""},  // 61
    {kLanguagePortuguese, 21, "por", kPosPreposition, "os", 0, "pelos", ""},  // 62
    {kLanguagePortuguese, 21, "por", kPosPreposition, "a", 0, "pela", ""},  // 63
    {kLanguagePortuguese, 21, "por", kPosPreposition, "as", 0, "pelas", ""},  // 64
};

// Turns each array into a span whose length comes from the array's type, so a row added to a table
// is counted without any number to keep in step. The spans point at constants with static storage
// and stay valid after the call. A new language needs both its table and a case here; without the
// case its rows are not reached, and the code is treated like one that has no rules. The
// punctuation rules are not among the cases: they have their own function and run before the table
// chosen here.
std::span<const CSurfaceRule> LanguageTable(int language) {
  switch (language) {
    case kLanguageEnglish:
      return kEnglishRules;
    // Spanish has the contraction rows "de el" and "a el" with class byte 0, so they go by
    // spelling alone. The personal pronoun is written with an accent, "\xE9l", which is a
    // different text from "el" and does not match. For "de el" the split is 2 x 3 / (2 + 2) = 1:
    // the "d" of "del" belongs to "de" and the "el" to the second word.
    case kLanguageSpanish:
      return kSpanishRules;
    // The split in German is a proportion of lengths, not a cut between word parts. For "auf was"
    // it is 3 x 6 / (3 + 3) = 3, so "wor" is tied to "auf" and the remaining "auf" to "was". The
    // class byte 0 in rows 0 and 1 lets any class through, but the applier refuses to join a dash
    // that carries kClassSourceDash, so a dash the source set between blanks stays a word of its
    // own.
    case kLanguageGerman:
      return kGermanRules;
    // In French the rows for "autre" (13, 22, 25 and 28) carry class byte 0 and apply whatever
    // class the word has, while the "%" and "`h*" rows beside them ask for a noun or an adjective.
    // Those rows write the same pattern back as the second result, so the second word is kept and
    // only the first changes, apart from the dropped backquote. For "vieux" the table does not
    // have the last word: the applier leaves "vieux amis" and "vieux et" alone even where a row
    // would fit.
    case kLanguageFrench:
      return kFrenchRules;
    // In Italian the kind shows whether an apostrophe closes the gap. "quello amico" is a
    // contraction and gives the single word "quell'amico", while "quelli amici" is a form choice
    // and gives the two words "quegli amici". The "*" in a result stands for the rest of the
    // matched word, so "di" and "l'amico" give "dell'amico" in row 98, with split 2 x 10 / (2 + 7)
    // = 2. Rows 182 to 186 come after the joined articles for a reason: "il" also fits "i*", and
    // "a il" would become "ad il" if row 184 ran before row 70.
    case kLanguageItalian:
      return kItalianRules;
    // Portuguese results can differ greatly in length from the words they replace, and the split
    // follows the matched lengths: "por as" gives "pelas" with 3 x 5 / (3 + 2) = 3, so "pel"
    // belongs to "por" and "as" to the article. For "em as" it is 2 x 3 / (2 + 2) = 1, which ties
    // the "n" of "nas" to "em".
    case kLanguagePortuguese:
      return kPortugueseRules;
    default:
      // An empty span has size 0, so a count taken from it is 0 and a loop over it does nothing.
      // The caller that indexes has to test the size first, because there is no element behind it.
      return {};
  }
}

}  // namespace

// Returns the same object that GetSurfaceRule falls back on, so a caller may compare addresses to
// learn whether a lookup found a row.
const CSurfaceRule& GetEmptySurfaceRule() { return kEmptyRule; }

// Valid indexes run from 0 to this count minus 1; a language without a table gives 0. Repeated
// rows are counted like any others, since each has its own index. The cast from the span's size
// cannot overflow: the longest table, the Italian one, has 198 rows.
int GetSurfaceRuleCount(int language) { return static_cast<int>(LanguageTable(language).size()); }

// Looks up one row by its position in the language's table, the number in the row's trailing
// comment. Inserting a row in the middle shifts the index of every later row, so code that asks
// for a fixed index would then get a different rule. The reference can be kept for the life of the
// program.
const CSurfaceRule& GetSurfaceRule(int language, int index) {
  const std::span<const CSurfaceRule> rules = LanguageTable(language);
  // The negative test comes first, so the cast to size_t sees no negative value and the comparison
  // is unsigned on both sides. English has 8 rows: index 7 gives "cannot", while 8 and -1 give the
  // empty rule. For a language without a table the size is 0, so every index ends here and the
  // empty span is never read.
  if (index < 0 || static_cast<size_t>(index) >= rules.size()) return kEmptyRule;
  // The local span goes away on return, but the reference is to the element in the constant table,
  // not to anything the span owns.
  return rules[static_cast<size_t>(index)];
}

// These rules apply whatever the target language is. Row 5 repeats row 0 because row 1 can create
// a new pair of full stops: in ". , ." row 0 finds nothing, row 1 turns ", ." into ".", and row 5
// joins the two full stops that are left. In the other rows a comma gives way to the stronger mark
// after it. For two marks of one character the split is 1 x 1 / (1 + 1) = 0 in whole numbers, so
// the surviving mark is tied to the second word.
std::span<const CSurfaceRule> GetPunctuationSurfaceRules() { return kPunctuationRules; }
