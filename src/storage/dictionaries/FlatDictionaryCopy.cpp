/*
 * Streams a table's entries in key order through its cursor into a flat writer, after handing over
 * the description and abbreviations. The one entry handle is refilled on each step, and every
 * failure ends the copy with a reason in the message.
 */
#include "storage/dictionaries/FlatDictionaryCopy.h"

#include <memory>

#include "base/containers/WordSet.h"
#include "storage/TableStatus.h"
#include "storage/records/DictRecordStore.h"
#include "model/EngineRecords.h"

namespace {

bool TableFailed(CDictionaryTable& table, CRefString& message) {
  const int32_t status = table.TakeStatus();
  message = "the dictionary could not be read: status " + CRefString::FromLong(status, 0, 0, ' ') +
            " " + GetTableStatusName(status);
  return false;
}

}  // namespace

bool CopyTableToFlatWriter(CDictionaryTable& table, CFlatDictionaryWriter& writer,
                           CRefString& message) {
  if (table.GetStatus() != 0) return TableFailed(table, message);
  CDictionaryInfo info;
  table.GetInfo(info);
  const CRefString description = info.GetDescription().Left(flat_format::kMaxDescriptionLength);
  if (!writer.SetDescription(description) ||
      !writer.SetAbbreviations(table.GetAbbreviations().ToString())) {
    message = writer.GetMessage();
    return false;
  }
  std::unique_ptr<CDictionaryCursor> cursor = table.CreateCursor();
  if (cursor == nullptr) {
    message = "the dictionary gives no cursor";
    return false;
  }
  CDict700RecordStore store(table.GetFirstLanguage(), table.GetSecondLanguage());
  CEntryWordHandle entry;
  store.GetEntry(entry);
  // The empty key lies before every key: the seek lands on the first entry.
  bool read = cursor->SeekEntry(entry, CRefString());
  while (read) {
    // Entries without readings are skipped and do not count as a failure.
    if (entry.GetReadingCount() != 0 && !writer.AddEntry(store, entry)) {
      message = writer.GetMessage();
      return false;
    }
    read = cursor->NextEntry(entry);
  }
  // The loop ends alike at the last entry and at a read error, so the statuses tell them apart. A
  // code held only by the cursor is moved to the table, where TableFailed takes it for the
  // message.
  if (table.GetStatus() != 0 || cursor->GetStatus() != 0) {
    if (table.GetStatus() == 0) table.SetStatus(cursor->GetStatus());
    return TableFailed(table, message);
  }
  return true;
}
