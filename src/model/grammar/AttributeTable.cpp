/*
 * Copies the fixed rows into a run-time table and answers name searches, name lists and
 * language-pair listings from it. Readers go through Row, which calls InitPartOfSpeechModule
 * first, so the first lookup builds this table and the part-of-speech table together. The state
 * they share is gBuilt: it is set before the build starts and cleared by
 * DestroyPartOfSpeechAndAttributeTables, so a lookup made after that builds both tables again.
 */
#include "model/grammar/AttributeTable.h"

#include "base/core/NeverDestroyed.h"
#include "base/files/TextTableFile.h"
#include "model/grammar/AttributeRows.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// Never destroyed, like the part-of-speech table, and for the same reason.
using CAttributeRows = CAttributeInfo[kAttributeRowCount];
// constinit settles the storage, the reference and the flag before any dynamic initialiser runs,
// so a lookup made from another file's static initialiser finds them ready.
constinit CNeverDestroyed<CAttributeRows> gRows;
constinit CAttributeRows& gTable = gRows.Get();
constinit bool gBuilt = false;

const CAttributeInfo& Row(uint32_t row) {
  InitPartOfSpeechModule();
  return gTable[row < kAttributeRowCount ? row : kAttributeClosingRow];
}

// Whether a row restricted to `rowLanguage` admits a pair side of `langId`.
bool LanguageAdmits(int32_t rowLanguage, int32_t langId) {
  return rowLanguage == 0 || rowLanguage == langId;
}

void BuildAttributeTable() {
  for (uint32_t i = 0; i < kAttributeRowCount; ++i) {
    const SAttributeRow& source = kAttributeRows[i];
    CAttributeInfo& row = gTable[i];
    row.mask = source.mask;
    row.textId = source.textId;
    row.name = source.name;
    row.partOfSpeech = source.partOfSpeech;
    row.sourceLanguage = source.sourceLanguage;
    row.targetLanguage = source.targetLanguage;
    row.secondByte = 0;
    row.flag = source.flag;
  }
}

void DestroyAttributeTable() {
  // Only the names hold memory to give back; the numbers stay until the next build overwrites
  // them.
  for (CAttributeInfo& row : gTable) row.name.SetNull();
}


}  // namespace

void InitPartOfSpeechModule() {
  if (!gBuilt) BuildPartOfSpeechAndAttributeTables();
}

void BuildPartOfSpeechAndAttributeTables() {
  // Set first: the part-of-speech build reads nothing back, but a lookup
  // made while building must not start a second build.
  gBuilt = true;
  BuildPartOfSpeechTable();
  BuildAttributeTable();
}

void DestroyPartOfSpeechAndAttributeTables() {
  DestroyPartOfSpeechTable();
  DestroyAttributeTable();
  gBuilt = false;
}

const CAttributeInfo& GetAttributeInfo(uint32_t row) { return Row(row); }

uint32_t FindAttributeMask(const CRefString& name, uint8_t partOfSpeech) {
  for (uint32_t i = 1; i < kAttributeRowCount; ++i) {
    const CAttributeInfo& row = Row(i);
    // Without a part of speech the first row of that name wins, whatever its kind: Feminine then
    // gives 0x1000, from noun row 22.
    if (partOfSpeech != kPosUnknown && row.partOfSpeech != partOfSpeech) continue;
    if (row.name == name) return row.mask;
  }
  return 0;
}

CRefString FormatAttributeNames(uint8_t partOfSpeech, uint32_t mask) {
  CRefString names;
  if (mask == 0) return names;
  for (uint32_t i = 1; i < kAttributeRowCount; ++i) {
    const CAttributeInfo& row = Row(i);
    // The row's whole mask must lie in the given one: for a noun, 0x4002 gives "+Family+Human", in
    // row order and not in bit order.
    if (row.partOfSpeech != partOfSpeech || (row.mask & mask) != row.mask) continue;
    names.AppendChar('+');
    names.Append(row.name);
  }
  return names;
}

int32_t ListApplicableAttributes(uint8_t partOfSpeech, int32_t sourceLanguage,
                                 int32_t targetLanguage, int32_t column,
                                 CApplicableAttributeList& list) {
  const int32_t sourceId = LanguageIdToLangId(sourceLanguage);
  const int32_t targetId = LanguageIdToLangId(targetLanguage);
  int32_t appended = 0;
  for (uint32_t i = 1; i <= kLastListedAttributeRow; ++i) {
    const CAttributeInfo& row = Row(i);
    if (row.partOfSpeech != partOfSpeech || row.textId == 0) continue;
    if (!LanguageAdmits(row.sourceLanguage, sourceId)) continue;
    if (!LanguageAdmits(row.targetLanguage, targetId)) continue;
    CApplicableAttribute attribute;
    attribute.displayName = GetTableText(row.textId, column);
    attribute.flag = row.flag ? 1 : 0;
    attribute.secondByte = row.secondByte;
    // Counts what was stored, so the answer can be lower than the number of matching rows when an
    // append fails.
    if (AppendApplicableAttribute(list, attribute)) ++appended;
  }
  return appended;
}

bool AppendApplicableAttribute(CApplicableAttributeList& list,
                               const CApplicableAttribute& attribute) {
  return list.Append(attribute);
}
