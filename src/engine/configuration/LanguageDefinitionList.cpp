/*
 * Keeps the files as bare pointers in a growable array, so replacing, clearing and a failed append
 * delete them explicitly.
 */
#include "engine/configuration/LanguageDefinitionList.h"

#include <cassert>

#include "morphology/InflectionDefinitionFile.h"

bool CLanguageDefinitionList::Append(int32_t langId, CInflectionDefinitionFile* file) {
  if (items_.Add(SLanguageDefinition{langId, file})) return true;
  delete file;
  return false;
}

void CLanguageDefinitionList::SetFile(uint32_t i, CInflectionDefinitionFile* file) {
  assert(i < items_.GetCount());
  SLanguageDefinition& item = items_.ItemAt(i);
  // Passing the file already held must not delete it, or the item would dangle.
  if (item.file != file) delete item.file;
  item.file = file;
}

int32_t CLanguageDefinitionList::Find(int32_t langId) const {
  for (uint32_t i = 0; i < items_.GetCount(); ++i) {
    if (items_.GetAt(i).langId == langId) return static_cast<int32_t>(i);
  }
  return -1;
}

void CLanguageDefinitionList::Clear() {
  // Must precede RemoveAll, which drops the list's pointers to the files.
  for (uint32_t i = 0; i < items_.GetCount(); ++i) delete items_.GetAt(i).file;
  items_.RemoveAll();
}
