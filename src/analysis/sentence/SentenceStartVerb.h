// The first word of a sentence is capitalised by its position, so a word
// the dictionaries know both as a capitalised noun or name and as a verb
// of a lower-case headword ("Gehen": das Gehen and gehen; "Mark": the name
// and to mark) keeps both readings there, the capitalised ones first.
// Where the sentence shows that the word is the verb that opens a question
// or a request ("Gehen wir ...", "Lesen Sie ...!", "Schalte das Licht
// ein!"), the readings of the lower-case spelling go first instead; the
// rules still see all of them.
#pragma once

#include <cstdint>

#include "model/elements/TransWord.h"
#include "model/sentence/SharedWordList.h"

class CWordAnalyserServices;

// Whether word `first` of the list, the sentence's first word, is likely a
// verb by its neighbours: the next token is a word with a personal pronoun
// reading, or the sentence ends in "?" or "!" and the next token is a word
// without a verb reading. Looks the next word up with the analyser.
bool IsVerbLikelyAtSentenceStart(CWordAnalyserServices& analyser, const CSharedWordList& words,
                                 uint32_t first);

// When the word's first live alternative reads a capitalised headword and
// a live alternative reads a verb of a lower-case headword, the live
// alternatives of lower-case headwords move in front of all others, each
// group keeping its order.
// A word with a selection is left alone. Answers whether it moved any;
// a word that ran out of memory keeps the status on its handle.
bool PutVerbAlternativesFirst(CTransWord& word);

// Whether PutVerbAlternativesFirst would move any of the word's
// alternatives (memory allowing): told from the word alone, so that the
// neighbours need not be looked up for the many words it leaves alone.
bool MayPutVerbAlternativesFirst(const CTransWord& word);
