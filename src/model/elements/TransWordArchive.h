// The archive form of the word positions and of the arrays they are built
// of, read from and written to the parse-tree archive (CParseArchive).
//
// Byte form, every 32-bit value little-endian:
// - word array: count, the array's status, then each word;
// - word: a byte 1 when it has a body (0 without), the word's status, then
//   after a 1 its body;
// - body: status, alternatives, excluded flags, scores, the selected index,
//   the resolved flag;
// - alternatives: count, status, then each reference (ReadPairRef);
// - flags: count, status, one byte per flag;
// - scores: count, status, one 32-bit value per score.
//
// Every function answers whether the archive's status is still 0. A count
// is announced to the archive before anything is sized to it, so it must
// fit into the bytes that the enclosing items do not need, and every block
// is claimed against the archive's allowance (see ParseArchive.h): a
// damaged or crafted count never allocates more than the input can hold.
// A stored array status other than 0 comes back as that array's failure
// (3000, the only failure an array knows).
// A body is only given to a word when it was read completely and is
// consistent (one flag and one score per alternative, a selected index
// that names one of them or none); otherwise the archive is marked damaged
// and the word is left without a body. A word array that breaks off keeps
// the words read before the damage. Running out of memory marks the
// archive with 3000.
#pragma once

#include "model/elements/ParseArchive.h"
#include "model/elements/TransWord.h"

[[nodiscard]] bool ReadTransWordArray(CParseArchive& archive, CTransWordArray& words);
bool WriteTransWordArray(CParseArchive& archive, const CTransWordArray& words);

// Reading releases the word's old body; a new body starts with reference
// count 1.
[[nodiscard]] bool ReadTransWord(CParseArchive& archive, CTransWord& word);
bool WriteTransWord(CParseArchive& archive, const CTransWord& word);

// REQUIRES: the body is not shared (a new body, or one that MakeUnique
// answered). On failure the body holds what was read before it.
[[nodiscard]] bool ReadTransWordBody(CParseArchive& archive, CTransWordBody& body);
bool WriteTransWordBody(CParseArchive& archive, const CTransWordBody& body);

// Reading first empties the array.
[[nodiscard]] bool ReadPairRefArray(CParseArchive& archive, CPairRefArray& alternatives);
bool WritePairRefArray(CParseArchive& archive, const CPairRefArray& alternatives);

[[nodiscard]] bool ReadFlagArray(CParseArchive& archive, CFlagArray& flags);
bool WriteFlagArray(CParseArchive& archive, const CFlagArray& flags);

[[nodiscard]] bool ReadScoreArray(CParseArchive& archive, CIntArray& scores);
bool WriteScoreArray(CParseArchive& archive, const CIntArray& scores);
