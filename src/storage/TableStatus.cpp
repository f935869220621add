/*
 * Status codes are translated into names and message ids by a constant table, and reported codes
 * are passed on through one hook for the whole process. Both lookups go through FindRow, which
 * takes the code minus kFirstTableStatus as the index, so a row's position decides which code it
 * describes. The title is chosen from the code's range and the developer switch alone, without the
 * table. The hook pointer is the only state that changes.
 */
#include "storage/TableStatus.h"

#include <cstdint>

namespace {

// One code's entry. The code itself is not stored, and an empty name marks a code that has a
// message only.
struct SCodeRow {
  const char* name;
  int32_t messageId;
};

// Rows for codes 2 to 51, in code order.
constexpr SCodeRow kCodeRows[] = {
    {"TBL_ENDOFTABLE", kTableMessageInternalError},
    {"TBL_RECNOTFOUND", kTableMessageRecordNotFound},
    {"TBL_STARTOFTABLE", kTableMessageInternalError},
    {"TBL_RECDELETED", kTableMessageCannotDelete},
    {"TBL_RECLOCKED", kTableMessageLockFailed},
    {"TBL_CANT_OPEN", kTableMessageCannotOpen},
    {"TBL_CANT_CREATE", kTableMessageCannotOpen},
    {"TBL_CANT_INIT", kTableMessageCannotOpen},
    {"TBL_CANT_LOCK", kTableMessageLockFailed},
    {"TBL_CANT_UNLOCK", kTableMessageLockFailed},
    {"TBL_INDEX_FAILED", kTableMessageInternalError},
    {"TBL_CANT_ADD", kTableMessageCannotAdd},
    {"TBL_CANT_DELETE", kTableMessageCannotDelete},
    {"TBL_MEMORY", kTableMessageOutOfMemory},
    {"TBL_BAD_VERSION", kTableMessageBadFileFormat},
    {"TBL_NO_CTREE", kTableMessageFileNotFound},
    {"TBL_NO_FILES", kTableMessageFileNotFound},
    {"TBL_CANT_LOCK_RESOURCES", kTableMessageLockFailed},
    {"TBL_RESOURCES_DISABLED", kTableMessageBadResources},
    {"TBL_RESOURCE_ALREADY_EXISTS", kTableMessageBadResources},
    {"TBL_BAD_RESOURCE_PARAMETERS", kTableMessageBadParameter},
    {"TBL_BAD_RESOURCES", kTableMessageBadResources},
    {"TBL_BAD_OPEN_PARAMETERS", kTableMessageBadParameter},
    {"TBL_FILE_NOT_FOUND", kTableMessageFileNotFound},
    {"TBL_NOT_CTREE_FILE", kTableMessageBadFileFormat},
    {"TBL_CORRUPT_FILE", kTableMessageBadFileFormat},
    {"TBL_BAD_READ_PARAMETERS", kTableMessageBadParameter},
    {"TBL_WRITE_ERROR", kTableMessageInternalError},
    {"TBL_READ_ERROR", kTableMessageInternalError},
    {"TBL_DATA_NOT_FOUND", kTableMessageRecordNotFound},
    {"TBL_BAD_READ_FILE", kTableMessageBadFileFormat},
    {"TBL_INTERNAL_LOCK_ERROR", kTableMessageLockFailed},
    {"TBL_DATA_WASNT_LOCKED", kTableMessageNone},
    {"TBL_DATA_ALREADY_LOCKED", kTableMessageLockFailed},
    {"TBL_NOT_CREATED", kTableMessageCannotOpen},
    {"TBL_FILE_ALREADY_EXISTS", kTableMessageCannotOpen},
    {"TBL_BAD_CREATE_PARAMETERS", kTableMessageBadParameter},
    {"TBL_BAD_SUPERFILE", kTableMessageBadFileFormat},
    {"TBL_RECORD_NOT_FOUND", kTableMessageRecordNotFound},
    {"TBL_KEY_TO_DELETE_NOT_FOUND", kTableMessageRecordNotFound},
    {"TBL_RECORD_ALREADY_DELETED", kTableMessageCannotDelete},
    {"TBL_BAD_WRITE_PARAMETERS", kTableMessageBadParameter},
    {"TBL_KEY_ALREADY_EXISTS", kTableMessageCannotAdd},
    {"TBL_BAD_ADDKEY_PARAMETERS", kTableMessageBadParameter},
    {"TBL_INDEX_FULL", kTableMessageDatabaseFull},
    {"TBL_BAD_DELETE_PARAMETERS", kTableMessageBadParameter},
    {"", kTableMessageReservedName},
    {"", kTableMessageDiskFull},
    {"", kTableMessageNotWritable},
    {"", kTableMessageMadeAnew},
};
// Codes 2 to 51 need 51 - 2 + 1 = 50 rows. A row added or left out stops the build, but two rows
// in the wrong order would not, so a new code needs its row at the matching place.
static_assert(sizeof(kCodeRows) / sizeof(kCodeRows[0]) == kLastTableStatus - kFirstTableStatus + 1);

// Code 25 gives index 23, the row of TBL_FILE_NOT_FOUND. Codes outside the table, such as 0, 1 and
// those carrying data-manager errors, give null, which both callers turn into their neutral
// answer.
const SCodeRow* FindRow(int32_t code) {
  if (code < kFirstTableStatus || code > kLastTableStatus) return nullptr;
  return &kCodeRows[code - kFirstTableStatus];
}

// constinit has the pointer set before any code runs, so a hook installed during the start-up of
// another unit is not overwritten by a later initialization.
constinit TableErrorReportFn gTableErrorReportHook = nullptr;

}  // namespace

// The answer is never null and points to a string literal, so it stays valid for the whole run and
// must not be freed.
const char* GetTableStatusName(int32_t code) {
  const SCodeRow* row = FindRow(code);
  return row != nullptr ? row->name : "";
}

int32_t GetTableStatusMessageId(int32_t code) {
  const SCodeRow* row = FindRow(code);
  return row != nullptr ? row->messageId : kTableMessageNone;
}

// The range is tested before the switch, so a code outside it gets the unknown title even for
// developers. 100 still counts as known and 101 does not; codes within the range but without a
// row, such as 60, count as known too.
int32_t GetTableErrorTitleId(int32_t code, bool developerSwitch) {
  if (code < -1 || code > kDataManagerErrorOffset) return kTableMessageTitleUnknown;
  return developerSwitch ? kTableMessageTitleWithName : kTableMessageTitle;
}

int32_t TableStatusFromDataManagerError(int32_t error) {
  // The test comes before the addition because signed overflow is undefined. INT32_MAX - 100 is
  // the largest error that is still added, giving exactly INT32_MAX; error 12 becomes 112.
  if (error > INT32_MAX - kDataManagerErrorOffset) return INT32_MAX;
  return error + kDataManagerErrorOffset;
}

// The replaced hook is answered so that a caller can put it back later.
TableErrorReportFn SetTableErrorReportHook(TableErrorReportFn hook) {
  const TableErrorReportFn previous = gTableErrorReportHook;
  gTableErrorReportHook = hook;
  return previous;
}

// The code is passed on unfiltered, 0 and 34 included, and the hook runs within this call, before
// it returns.
void ReportTableError(int32_t fileKind, int32_t code) {
  if (gTableErrorReportHook != nullptr) gTableErrorReportHook(fileKind, code);
}
