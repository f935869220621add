// Table status codes: the TBL codes that every dictionary table, keyed
// file and rule base keeps in its status word (0 = no error), their names,
// the message each is reported with, and the hook through which the
// workbench shows a code to the user.
//
// Codes 2 to 47 have TBL_ names. 48 (a new dictionary would bear a
// reserved name), 49 (the disk is full), 50 (the file may be read but not
// written) and 51 (a user dictionary that held nothing was made anew) have
// messages but no names. An error of the data manager
// that has no code of its own travels as that error number plus 100. The
// lookups are pure and set no status; codes they do not know answer the
// empty name and message id 0.
#pragma once

#include <cstdint>

// The named codes.
enum TableStatusCode : int32_t {
  TBL_ENDOFTABLE = 2,
  TBL_RECNOTFOUND = 3,
  TBL_STARTOFTABLE = 4,
  TBL_RECDELETED = 5,
  TBL_RECLOCKED = 6,
  TBL_CANT_OPEN = 7,
  TBL_CANT_CREATE = 8,
  TBL_CANT_INIT = 9,
  TBL_CANT_LOCK = 10,
  TBL_CANT_UNLOCK = 11,
  TBL_INDEX_FAILED = 12,
  TBL_CANT_ADD = 13,
  TBL_CANT_DELETE = 14,
  TBL_MEMORY = 15,
  TBL_BAD_VERSION = 16,
  TBL_NO_CTREE = 17,
  TBL_NO_FILES = 18,
  TBL_CANT_LOCK_RESOURCES = 19,
  TBL_RESOURCES_DISABLED = 20,
  TBL_RESOURCE_ALREADY_EXISTS = 21,
  TBL_BAD_RESOURCE_PARAMETERS = 22,
  TBL_BAD_RESOURCES = 23,
  TBL_BAD_OPEN_PARAMETERS = 24,
  TBL_FILE_NOT_FOUND = 25,
  TBL_NOT_CTREE_FILE = 26,
  TBL_CORRUPT_FILE = 27,
  TBL_BAD_READ_PARAMETERS = 28,
  TBL_WRITE_ERROR = 29,
  TBL_READ_ERROR = 30,
  TBL_DATA_NOT_FOUND = 31,
  TBL_BAD_READ_FILE = 32,
  TBL_INTERNAL_LOCK_ERROR = 33,
  TBL_DATA_WASNT_LOCKED = 34,
  TBL_DATA_ALREADY_LOCKED = 35,
  TBL_NOT_CREATED = 36,
  TBL_FILE_ALREADY_EXISTS = 37,
  TBL_BAD_CREATE_PARAMETERS = 38,
  TBL_BAD_SUPERFILE = 39,
  TBL_RECORD_NOT_FOUND = 40,
  TBL_KEY_TO_DELETE_NOT_FOUND = 41,
  TBL_RECORD_ALREADY_DELETED = 42,
  TBL_BAD_WRITE_PARAMETERS = 43,
  TBL_KEY_ALREADY_EXISTS = 44,
  TBL_BAD_ADDKEY_PARAMETERS = 45,
  TBL_INDEX_FULL = 46,
  TBL_BAD_DELETE_PARAMETERS = 47,
};

// The unnamed codes and ranges.
inline constexpr int32_t kTableStatusOk = 0;
// The engine's answer when a new dictionary would bear a reserved name.
inline constexpr int32_t kTableStatusReservedName = 48;
// A write found the disk holding the file (or the user's quota on it) full;
// the change was not made and the edits before it stay.
inline constexpr int32_t kTableStatusDiskFull = 49;
// A change to a file that this process may read but not write.
inline constexpr int32_t kTableStatusNotWritable = 50;
// Not a failure: a store found the user dictionary an empty file, which
// holds no edit, and made the dictionary anew before storing. A table
// answers it from TakeMadeAnew; the engine leaves it as the session's
// status of a store that succeeded, for the caller to tell the user.
inline constexpr int32_t kTableStatusMadeAnew = 51;
inline constexpr int32_t kFirstTableStatus = TBL_ENDOFTABLE;
inline constexpr int32_t kLastNamedTableStatus = TBL_BAD_DELETE_PARAMETERS;
inline constexpr int32_t kLastTableStatus = kTableStatusMadeAnew;
// An unmapped data-manager error travels as error + this offset.
inline constexpr int32_t kDataManagerErrorOffset = 100;

// The string resources of the error report. The titles stand a '%' for the
// word of the file kind (dictionary or rule set).
enum TableMessageId : int32_t {
  kTableMessageNone = 0,
  kTableMessageWordDictionary = 19100,
  kTableMessageWordRuleSet = 19101,
  kTableMessageTitleWithName = 19110,  // "% Datenbankfehler: " and the TBL_ name
  kTableMessageTitleUnknown = 19111,   // "Unbekannter % Datenbankfehler: " and the number
  kTableMessageTitle = 19112,          // "% Datenbankfehler.\n"
  kTableMessageFileNotFound = 19113,
  kTableMessageBadFileFormat = 19114,
  kTableMessageCannotOpen = 19115,
  kTableMessageLockFailed = 19116,
  kTableMessageBadResources = 19117,
  kTableMessageRecordNotFound = 19118,
  kTableMessageBadParameter = 19119,
  kTableMessageCannotAdd = 19120,
  kTableMessageCannotDelete = 19121,
  kTableMessageOutOfMemory = 19122,
  kTableMessageDatabaseFull = 19123,
  kTableMessageInternalError = 19124,
  kTableMessageReservedName = 19125,
  kTableMessageDiskFull = 19126,
  kTableMessageNotWritable = 19127,
  kTableMessageMadeAnew = 19128,
};

// Lookups by code.
// "TBL_..." for codes 2 to 47; "" for every other code (48 included).
const char* GetTableStatusName(int32_t code);
// The message shown under the title: the resource of codes 2 to 51, and
// kTableMessageNone for every other code and for 34, which is never shown.
int32_t GetTableStatusMessageId(int32_t code);
// False for 0 (no error), 34 (releasing a record that was not locked) and
// 51 (a dictionary made anew: a notice, not an error), which the error
// report shows nothing for.
inline bool IsReportedTableStatus(int32_t code) {
  return code != kTableStatusOk && code != TBL_DATA_WASNT_LOCKED && code != kTableStatusMadeAnew;
}
// The title the report opens with: the "unknown" title for codes below -1
// and above 100, else the title with the code's name under the developer
// switch, else the plain title.
int32_t GetTableErrorTitleId(int32_t code, bool developerSwitch);

// The data-manager error rule.
// REQUIRES: error > 0, an error number the backend has no code for.
// Saturates rather than wrap for an absurd number.
int32_t TableStatusFromDataManagerError(int32_t error);
// True for a code above 100, which carries a data-manager error.
inline bool IsDataManagerErrorStatus(int32_t code) { return code > kDataManagerErrorOffset; }
// The data-manager error number a code carries; 0 for any other code.
inline int32_t DataManagerErrorFromTableStatus(int32_t code) {
  return IsDataManagerErrorStatus(code) ? code - kDataManagerErrorOffset : 0;
}

// The error report. The workbench installs the function that shows a code
// (and decides, with IsReportedTableStatus, what to leave out); storage
// only calls it. Without a hook a report is dropped.
enum TableFileKind : int32_t {
  kTableFileDictionary = 0,
  kTableFileRuleSet = 1,
};
using TableErrorReportFn = void (*)(int32_t fileKind, int32_t code);
// Installs the hook (null removes it); answers the hook it replaces.
TableErrorReportFn SetTableErrorReportHook(TableErrorReportFn hook);
void ReportTableError(int32_t fileKind, int32_t code);
