/*
 * Seeds a live table of part-of-speech rows from a constant array and answers lookups by row
 * index, abbreviation or long name. Single-row lookups go through one accessor that runs
 * InitPartOfSpeechModule first, while the build and destroy functions work on the live table
 * directly. Codes, text ids and abbreviations are set at build time. Long names and display texts
 * stay null until SetPartOfSpeechNames copies them from a text-table column, so a search by long
 * name finds nothing useful before that.
 */
#include "model/grammar/PartOfSpeech.h"

#include "base/core/NeverDestroyed.h"
#include "base/files/TextTableFile.h"
#include "model/grammar/AttributeTable.h"

namespace part_of_speech {

struct SPartOfSpeechRow {
  uint8_t code;
  const char* abbreviation;
  const char* longName;  // null where the text table alone names the row
  int32_t textId1;
  int32_t textId2;
  int32_t textId3;
};

// Rows 0 to 21 must stay at the index equal to their code, because lookups use a code directly as
// the row index. The text ids do not follow row order: row 14 starts at 217 and row 21 at 208.
constexpr SPartOfSpeechRow kRows[kPartOfSpeechRowCount] = {
    {kPosUnknown, "Unk.", "Unknown", 166, 167, 168},
    {kPosNoun, "Noun", "Noun", 169, 170, 171},
    {kPosPronoun, "Pron", "Pronoun", 172, 173, 174},
    {kPosVerb, "Verb", "Verb", 175, 176, 177},
    {kPosAdjective, "Adj.", "Adjective", 178, 179, 180},
    {kPosAdverb, "Adv.", "Adverb", 181, 182, 183},
    {kPosPreposition, "Prep", "Preposition", 184, 185, 186},
    {kPosConjunction, "Conj", "Conjunction", 187, 188, 189},
    {kPosDemonstrative, "Dem.", "Demonstrative", 190, 191, 192},
    {kPosArticle, "Art.", "Article", 193, 194, 195},
    {kPosRelative, "Rel.", "Relative", 196, 197, 198},
    {kPosPhrase, "Slot", "Phrase", 199, 200, 201},
    {kPosPossessiveAdjective, "PAdj", "PossessiveAdjective", 202, 203, 204},
    {kPosInterrogative, "Intr", "Interrogative", 205, 206, 207},
    {kPosPersonalPronoun, "PPro", "PPro", 217, 218, 219},
    {kPosPrefix, "Prfx", "Prefix", 223, 224, 225},
    {kPosSuffix, "Sufx", "Suffix", 226, 227, 228},
    {kPosNonGrammatical, "NGrm", "NonGrammatical", 232, 233, 234},
    {kPosIntensifier, "Itns", "Intensifier", 229, 230, 231},
    {kPosTitle, "Ttl.", "Title", 214, 215, 216},
    {kPosQuantifier, "Qnt.", "Quantifier", 211, 212, 213},
    {kPosNote, "Note", "Note", 208, 209, 210},
    {kPosPrefix, "Mis2", nullptr, 220, 221, 222},
    {kPosPhrase, "Phr.", nullptr, 238, 239, 240},
};

// The live table. Its strings are pooled bodies, which any static
// initialiser may make (the allocator is constant-initialised). It is never
// destroyed: a string released at exit by the table itself and again by a
// later clean-up would be freed twice.
using CPartOfSpeechRows = CPartOfSpeechInfo[kPartOfSpeechRowCount];
constinit CNeverDestroyed<CPartOfSpeechRows> gRows;
// Bound during constant initialisation, so code run by another static initialiser can already use
// it.
constinit CPartOfSpeechRows& gTable = gRows.Get();

const CPartOfSpeechInfo& Row(uint8_t index) {
  InitPartOfSpeechModule();
  return gTable[index < kPartOfSpeechRowCount ? index : 0];
}

}  // namespace part_of_speech

void BuildPartOfSpeechTable() {
  for (uint32_t i = 0; i < kPartOfSpeechRowCount; ++i) {
    CPartOfSpeechInfo& row = part_of_speech::gTable[i];
    row.code = part_of_speech::kRows[i].code;
    // Null rather than the fixed name: the long name arrives only with SetPartOfSpeechNames.
    row.longName.SetNull();
    row.textId1 = part_of_speech::kRows[i].textId1;
    row.textId2 = part_of_speech::kRows[i].textId2;
    row.textId3 = part_of_speech::kRows[i].textId3;
    row.abbreviation = part_of_speech::kRows[i].abbreviation;
    row.displayText.SetNull();
  }
}

// Only the strings are released; the rows and their numbers stay in place, so the table can be
// built again.
void DestroyPartOfSpeechTable() {
  for (CPartOfSpeechInfo& row : part_of_speech::gTable) {
    row.longName.SetNull();
    row.abbreviation.SetNull();
    row.displayText.SetNull();
  }
}

const CPartOfSpeechInfo& GetPartOfSpeechInfo(uint8_t index) { return part_of_speech::Row(index); }

CRefString GetPartOfSpeechAbbreviation(uint8_t code) {
  return part_of_speech::Row(code).abbreviation;
}

CRefString GetPartOfSpeechName(uint8_t code) { return part_of_speech::Row(code).longName; }

CRefString GetPartOfSpeechDisplayText(uint8_t code) {
  return part_of_speech::Row(code).displayText;
}

// Reads the text table on each call, so the result does not depend on the column last given to
// SetPartOfSpeechNames.
CStringPair GetPartOfSpeechNames(uint8_t code, int32_t column) {
  const CPartOfSpeechInfo& row = part_of_speech::Row(code);
  return CStringPair(GetTableText(row.textId2, column), GetTableText(row.textId3, column));
}

uint8_t FindPartOfSpeechByAbbreviation(CRefString& text) {
  text.MakeUpper();
  text.TrimLeft(' ');
  text.TrimRight(' ');
  for (uint8_t i = 0; i < kPartOfSpeechRowCount; ++i) {
    const CPartOfSpeechInfo& row = part_of_speech::Row(i);
    // The full stop is part of the abbreviation: " adj. " becomes "ADJ." and answers 4, while
    // "adj" answers 0. "mis2" reaches row 22 and answers its code, 15.
    if (row.abbreviation.GetUpper() == text) return row.code;
  }
  return kPosUnknown;
}

uint8_t FindPartOfSpeechByName(const CRefString& text) {
  for (uint8_t i = 0; i < kPartOfSpeechRowCount; ++i) {
    const CPartOfSpeechInfo& row = part_of_speech::Row(i);
    if (row.longName == text) return row.code;
  }
  return kPosUnknown;
}

void SetPartOfSpeechNames(int32_t column) {
  InitPartOfSpeechModule();
  for (CPartOfSpeechInfo& row : part_of_speech::gTable) {
    row.longName = GetTableText(row.textId1, column);
    row.displayText = GetTableText(row.textId3, column);
  }
  // Must follow the loop above, which overwrites every long name. Rows 22 and 23 have no fixed
  // name and keep the column's text.
  for (uint32_t i = 0; i < kPartOfSpeechCodeCount; ++i) {
    part_of_speech::gTable[i].longName = part_of_speech::kRows[i].longName;
  }
}
