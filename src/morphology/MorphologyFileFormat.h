// The byte layout of the two morphology table files of a language: the
// inflection tables (<Language>.VER) and the morphology rule records
// (<Language>.MOD). The table builder writes exactly these bytes and the
// readers of the language-table provider take them; both go through
// base/ByteCoding.h, so every number is little-endian, byte by byte.
//
// .VER: a 3300-byte header, then seven blocks without gaps (class bases,
// group table, row table, stem references, ending sources, string pool,
// ending rules), then a 16-bit count N and N class feature vectors of
// {16-bit field the reader skips; 25 bytes}. The header holds the version
// banner (a length byte and its characters at 0), seven signed 16-bit
// counts at 40 to 56, and one 132-byte record per part of speech 0 to 21 at
// 396: {class base (16-bit); class count (16-bit, this format's own: the
// highest class number of the part of speech, 0 for none); 2 bytes unused;
// the class names (a length byte and the names joined by '|')}.
//
// .MOD: a record count and the byte size of the record area (signed 16-bit
// each), then the records, 56 bytes each.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"

// .VER header.
constexpr uint32_t kVerHeaderSize = 3300;
constexpr uint32_t kVerVersionMaxLength = 39;     // the counts start at 40
constexpr uint32_t kVerClassEntriesOffset = 40;   // A
constexpr uint32_t kVerGroupEntriesOffset = 42;   // B
constexpr uint32_t kVerRowCountOffset = 44;       // C
constexpr uint32_t kVerStemEntriesOffset = 46;    // D
constexpr uint32_t kVerEndingEntriesOffset = 48;  // E
constexpr uint32_t kVerPoolBytesOffset = 50;      // F
constexpr uint32_t kVerSpareCountOffset = 54;     // G: kept, no block
constexpr uint32_t kVerEndingRulesOffset = 56;    // H
constexpr uint32_t kVerPartOfSpeechOffset = 396;
constexpr uint32_t kVerPartOfSpeechRecordSize = 132;
constexpr uint32_t kVerPartOfSpeechCount = 22;
constexpr uint32_t kVerClassCountOffset = 2;  // within a part-of-speech record
constexpr uint32_t kVerClassNamesOffset = 6;  // within a part-of-speech record
// A length byte and the names fill the rest of the record.
constexpr uint32_t kVerClassNamesMaxLength = kVerPartOfSpeechRecordSize - kVerClassNamesOffset - 1;

// .VER entry sizes in bytes.
constexpr uint32_t kClassBaseEntrySize = 2;
constexpr uint32_t kGroupEntrySize = 2;
constexpr uint32_t kRowEntrySize = 16;
constexpr uint32_t kStemEntrySize = 2;
constexpr uint32_t kEndingSourceSize = 4;
constexpr uint32_t kEndingRuleSize = 16;
constexpr uint32_t kFeatureVectorSize = 25;
constexpr uint32_t kFeatureVectorEntrySize = 2 + kFeatureVectorSize;

// Values of the tables.
constexpr uint16_t kNoEntry = 0xFFFF;       // row values: no entry; fallback: none
constexpr uint16_t kGroupHasNoRow = 0;      // group table: the group has no row
constexpr uint16_t kGroupHasNoForms = 255;  // group table: the group has no forms
constexpr uint32_t kRowValueCount = 8;      // stem, six endings, fallback
constexpr uint32_t kRowFallbackValue = 7;
constexpr uint32_t kGroupsPerClass = 24;  // every class has a slot for each group
// Pool references: low 12 bits offset, high 4 bits length.
constexpr uint32_t kPoolTextMaxLength = 15;
constexpr uint32_t kPoolAddressableBytes = 4096;
// Ending-rule texts: a length byte and up to 11 characters.
constexpr uint32_t kEndingRuleTextMaxLength = 11;
constexpr uint32_t kEndingRuleTextField = 12;
// Ending-source flags.
constexpr uint8_t kEndingTwoPart = 4;
// German: the ending may match a word whose first character has no lower
// case (recognised words come upper-cased).
constexpr uint8_t kEndingFlagCapitals = 16;

// .MOD.
constexpr uint32_t kModHeadSize = 4;
constexpr uint32_t kModRecordSize = 56;
constexpr uint32_t kModTextOffset = 4;
constexpr uint32_t kModTextMaxLength = 21;
constexpr uint32_t kModConditionOffset = 26;
constexpr uint32_t kModConditionMaxLength = 29;

// The version banner this system's builder writes and its reader accepts.
const char* GetMorphologyTablesVersion();

// The file name of a language's table file: its short name ("English" ...
// "Portug") and the extension given without a dot ("VER", "MOD"); empty for
// a language the table does not know.
CRefString GetMorphologyFileName(int32_t language, const char* extension);
