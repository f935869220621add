// The attribute table: for every part of speech, the names of the lexical
// attributes and the bit each one takes in a reading's 32-bit attribute set.
// The meaning of a bit depends on the part of speech (0x2 is Family for a
// noun, Feminine for a pronoun, Impersonal for a verb).
//
// 114 rows, fixed: row 0 is a placeholder no lookup reads, row 113 (empty
// name, mask 0, part of speech 0) closes the table, and the listing reads
// rows 1 to 112 only. Names may repeat (one row per source language) and
// two names may share a mask; both are part of the data. Names compare
// exactly (case and accents count). The table, with the part-of-speech
// table, is built by InitPartOfSpeechModule or by the first lookup, and is
// never destroyed: it lives as long as the process. Nothing here fails
// or sets a status, except that an append to a full list may store nothing.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/EngineContainers.h"

// One row of the attribute table. A value: its name is shared.
struct CAttributeInfo {
  uint32_t mask = 0;   // one bit; 0 only in the closing row
  int32_t textId = 0;  // text-table row of the display name; 0 keeps it unlisted
  CRefString name;
  uint8_t partOfSpeech = 0;
  // Windows primary language ids: the row is listed only for pairs whose
  // source (target) language has this id; 0 for any language, -1 for none.
  int32_t sourceLanguage = 0;
  int32_t targetLanguage = 0;
  uint8_t secondByte = 0;  // handed on with a listed attribute
  bool flag = false;       // handed on with a listed attribute
};

constexpr uint32_t kAttributeRowCount = 114;
constexpr uint32_t kAttributeClosingRow = 113;
// The last row the listing reads.
constexpr uint32_t kLastListedAttributeRow = 112;

// The row at that index; the closing row for an index above 113.
const CAttributeInfo& GetAttributeInfo(uint32_t row);

// The mask of the first row from 1 on whose name equals `name` and whose
// part of speech is the given one (any, when it is 0); 0 when none.
uint32_t FindAttributeMask(const CRefString& name, uint8_t partOfSpeech);

// '+' and the name of every row from 1 on, in table order, of that part of
// speech whose mask bits all lie in `mask`; the empty string for a mask of 0.
// A repeated name appears once per row.
CRefString FormatAttributeNames(uint8_t partOfSpeech, uint32_t mask);

// Appends to `list` one entry per row 1 to 112 of that part of speech that
// has a display name and whose source and target languages admit the pair
// (the language codes are turned into Windows ids first); display names come
// from that column of the text table. Answers how many entries were stored.
int32_t ListApplicableAttributes(uint8_t partOfSpeech, int32_t sourceLanguage,
                                 int32_t targetLanguage, int32_t column,
                                 CApplicableAttributeList& list);
// Stores a copy of the attribute at the end of the list; false when memory
// is short.
bool AppendApplicableAttribute(CApplicableAttributeList& list,
                               const CApplicableAttribute& attribute);

// Start-up. The initialiser builds both tables once; Build rebuilds them
// from their fixed rows (the part-of-speech names set from the text table
// are forgotten); Destroy releases their strings, for a caller that wants
// them back before the process ends.
void InitPartOfSpeechModule();
void BuildPartOfSpeechAndAttributeTables();
void DestroyPartOfSpeechAndAttributeTables();
