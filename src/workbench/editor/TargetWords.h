// The words of an entry's translations in the target language. A target
// word inflects in a translation by its own entry in the target
// language's dictionaries: a translation the user adds whose word those
// dictionaries do not know in its class would never inflect ("Two
// cyberscam"). So the word gets the class an imported word of the target
// language would get (the engine's guess, the import's), or the one the
// user chose with F5 on its row, and is stored with it in the user
// dictionary of the reverse direction, translated back by the headword.
//
// The functions take the session of the reverse direction (the editor's
// session with source and target exchanged), whose source language is
// the target words' language. Engine statuses go to the database error
// reporter.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "workbench/editor/EntrySections.h"

class CPairSession;

// Whether the line's translation is one word that a class describes: one
// word without blanks, of a plain translation (no word combination).
bool TakesTargetClass(const CTranslationSection& line);

// The class the reverse session's dictionaries give the word (written
// exactly so) in the part of speech, from the first reading that has it;
// false when none holds it.
bool FindTargetWordClass(const CPairSession& reverse, const CRefString& word, uint8_t category,
                         CTargetWordClass& found);

// The class the word has: the dictionaries' where they hold it, else the
// engine's guess for a word of its language that no list names. Not
// chosen by the user either way.
CTargetWordClass TargetWordClass(const CPairSession& reverse, const CRefString& word,
                                 uint8_t category);

// Stores the word with its class in the reverse session's first writable
// dictionary, translated back by `translation`: a new entry, or a reading
// more in the user's entry of the word; a reading the entry has in that
// class takes the class when the user chose it and stays otherwise.
// Answers the engine's status (0 stored or nothing to store; -1 when no
// dictionary takes stores).
int32_t StoreTargetWord(const CPairSession& reverse, const CRefString& word, uint8_t category,
                        const CTargetWordClass& wordClass, const CRefString& translation);

// After a save of the entries under root: every translation line whose
// word the user chose a class for, and every new or changed one whose
// word the target language's dictionaries do not know in its class and
// the guess gives a class, is stored in the reverse direction's user
// dictionary with its class.
void StoreTargetWords(const CPairSession& session, CEntrySection& root);
