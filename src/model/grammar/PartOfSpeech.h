// Parts of speech: the small codes (0 to 21) every reading carries, and the
// fixed table of 24 rows that names them.
//
// The table is built with the attribute table (AttributeTable.h) and is
// read-only afterwards, except that SetPartOfSpeechNames fills the long
// names and display texts from the loaded text table; until then they are
// empty. Rows 22 and 23 are extra spellings that carry the
// codes of rows 15 and 11. Every lookup takes its code as an unsigned byte
// and answers row 0 for an index above 23; nothing here fails or sets a
// status.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "base/strings/Tokenizer.h"

// The part-of-speech codes.
constexpr uint8_t kPosUnknown = 0;
constexpr uint8_t kPosNoun = 1;
constexpr uint8_t kPosPronoun = 2;
constexpr uint8_t kPosVerb = 3;
constexpr uint8_t kPosAdjective = 4;
constexpr uint8_t kPosAdverb = 5;
constexpr uint8_t kPosPreposition = 6;
constexpr uint8_t kPosConjunction = 7;
constexpr uint8_t kPosDemonstrative = 8;
constexpr uint8_t kPosArticle = 9;
constexpr uint8_t kPosRelative = 10;
constexpr uint8_t kPosPhrase = 11;  // abbreviated "Slot"
constexpr uint8_t kPosPossessiveAdjective = 12;
constexpr uint8_t kPosInterrogative = 13;
constexpr uint8_t kPosPersonalPronoun = 14;  // "PPro"
constexpr uint8_t kPosPrefix = 15;
constexpr uint8_t kPosSuffix = 16;
constexpr uint8_t kPosNonGrammatical = 17;
constexpr uint8_t kPosIntensifier = 18;
constexpr uint8_t kPosTitle = 19;
constexpr uint8_t kPosQuantifier = 20;
constexpr uint8_t kPosNote = 21;

// How many codes there are, and how many rows the table has.
constexpr uint32_t kPartOfSpeechCodeCount = 22;
constexpr uint32_t kPartOfSpeechRowCount = 24;

// One row of the part-of-speech table. A value: its strings are shared.
struct CPartOfSpeechInfo {
  uint8_t code = 0;
  CRefString longName;  // empty until SetPartOfSpeechNames
  int32_t textId1 = 0;  // rows of the text table
  int32_t textId2 = 0;
  int32_t textId3 = 0;
  CRefString abbreviation;
  CRefString displayText;  // the text of textId3, set by SetPartOfSpeechNames
};

// The row at that index; row 0 for an index above 23.
const CPartOfSpeechInfo& GetPartOfSpeechInfo(uint8_t index);

// Lookups by row index (an index above 23 gives row 0).
CRefString GetPartOfSpeechAbbreviation(uint8_t code);
CRefString GetPartOfSpeechName(uint8_t code);
CRefString GetPartOfSpeechDisplayText(uint8_t code);
// The texts of the row's text ids 2 and 3 in that text-table column.
CStringPair GetPartOfSpeechNames(uint8_t code, int32_t column);

// Upper-cases the caller's text in place and trims blanks at both ends, then
// answers the code of the first row whose upper-cased abbreviation equals
// it; 0 when none does.
uint8_t FindPartOfSpeechByAbbreviation(CRefString& text);
// The code of the first row whose long name equals the text exactly
// (case-sensitive); 0 when none does.
uint8_t FindPartOfSpeechByName(const CRefString& text);

// Fills every row's long name (text id 1) and display text (text id 3) from
// that column of the loaded text table, then gives rows 0 to 21 back their
// fixed long names. Run whenever the text table is (re)loaded.
void SetPartOfSpeechNames(int32_t column);

// Fills the rows from their fixed values (names and display texts empty),
// and releases their strings. Called by BuildPartOfSpeechAndAttributeTables
// and DestroyPartOfSpeechAndAttributeTables.
void BuildPartOfSpeechTable();
void DestroyPartOfSpeechTable();
