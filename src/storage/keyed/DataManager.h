// The keyed data manager under the keyed files: numbered open files of
// variable-length records, indexes of fixed-length keys, superfiles that hold
// such files as named members, named resource records kept with a data file,
// and record and file locks that keep processes apart. Only the keyed-file
// backend calls it.
//
// Promises:
// - Every file is one LMDB environment in a single file (no directory of its
//   own); a superfile's members are named databases in it and are listed in
//   its catalog. A member is named by the superfile's name, '!' and the
//   member's name (split at the last '!'; the member part holds no '/', '\'
//   or ':'). Member names match whatever their case. Creating a member needs
//   its superfile open here.
// - Keys are stored in the index's key length: a key text is cut to that
//   length and padded with blanks, so "ABC" and "ABC " are one key, and keys
//   are ordered by unsigned bytes. One record address per key.
// - Record addresses are nonzero 32-bit numbers from a counter of each data
//   file: stable while the record lives and never handed out again.
// - File numbers come from a pool whose size Initialise sets; before it every
//   call fails with kDmNotInitialised.
// - Readers take no lock and make no system call: a search or read never
//   waits for another process's searches or changes. Every call reads the
//   file as last committed (plus this data manager's own changes under its
//   file locks), and no snapshot outlives the call; what a call read may
//   answer a later call only while nothing has been committed since.
// - Locks are byte ranges on a lock file of our own beside each file (its
//   name with "-dmlock" appended; the store's own lock file has "-lock"),
//   never on the file itself: one range per data file for the file lock, one
//   per record address, and one that a change holds while it writes the
//   file. They belong to this data manager, so its own locks may be taken
//   again, and they vanish when the process ends however it ends. A file
//   opened read-only whose lock file cannot be written (read-only media)
//   takes its locks here only.
// - Key locks stand for a key of a data file whether or not a record has
//   it, and whether or not the file exists yet: a range of the lock file
//   of their own, at a hash of the member and the key, far above every
//   record range. They belong to this data manager as the other locks do,
//   and stay until freed here, until it goes, or until its process ends.
// - Changes made while this data manager holds any file lock form one write
//   transaction on each file they touch, committed (or, after an unlock with
//   kDmDiscardChanges, rolled back) when the last file lock is given back;
//   the file locks themselves are freed only after that. Outside file locks
//   each call is a transaction of its own. A refused call changes nothing;
//   a call the store fails answers kDmWriteFailed and loses the uncommitted
//   changes of that file. A change that cannot get the file from another
//   writer within the busy timeout answers kDmWriteFailed; so does the last
//   unlock when its commit fails, in which case the changes are gone and the
//   lock is freed all the same. A change, a creation or an open that finds
//   the disk full answers kDmDiskFull instead, and one to a file this
//   process may not write kDmNotWritable. Every commit is on disk when it
//   answers; a process that dies loses only what it had not committed.
// - The store's lock file beside each file (its readers and the number of
//   its last commit) goes with the file it was made for: a file put under
//   the name in place of another, or made anew after a removal, gets a
//   lock file of its own while processes that still have the old one open
//   keep theirs.
//
// Every call answers 0 or an error number, or a value whose failure is told
// by LastError(); every call sets LastError() (0 when it went well). One
// view of each file per data manager: the program uses ForProcess(); a test
// may make more to stand for other processes. The data managers of a
// process share each file's mapping; nothing is carried across fork, so a
// child process makes a data manager of its own. Owns its views and lock
// files; not copyable. One thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/RefString.h"

// Error numbers. Where two names share a number, the call tells them apart.
enum EDataManagerError : int {
  kDmOk = 0,
  kDmKeyExists = 2,               // add key: the key is there already
  kDmRecordAlreadyReleased = 2,   // release: no record lives at the address
  kDmKeyAddressMismatch = 3,      // delete key: the key leads to another record
  kDmKeyNotFound = 4,             // delete key: no such key
  kDmCannotOpen = 12,             // no such file or member, or not openable as asked
  kDmNotOurs = 13,                // not a file of this data manager
  kDmDamaged = 14,                // ours, but damaged
  kDmDataNotCreated = 16,
  kDmIndexNotCreated = 17,
  kDmAlreadyExists = 18,          // create: the file or member exists
  kDmBadCreateParameters = 20,
  kDmBadFileNumber = 22,          // outside the pool
  kDmFileNotOpen = 26,
  kDmBadKeyAddress = 28,          // add key: address 0
  kDmZeroAddress = 29,            // record length, read or record lock at address 0
  kDmReadFailed = 36,
  kDmWriteFailed = 37,            // the database stayed busy, or refused the change
  kDmFileFull = 39,               // no record address left
  kDmLockNotHeld = 41,            // unlock file: this number holds no file lock
  kDmLockHeldElsewhere = 42,      // another holder has the lock
  kDmBadKeyLength = 45,
  kDmFileNumberInUse = 46,        // open or create on a number that is open
  kDmNoFreeFileNumber = 46,
  kDmNotInitialised = 47,
  kDmNoAccess = 49,               // the file is there, but this process may not read it
  kDmDiskFull = 51,               // a write found the disk (or the user's quota) full: nothing changed
  kDmNotWritable = 52,            // a change to a file this process may read but not write
  kDmBadMode = 48,                // unknown mode, wrong kind of file, or a change to a read-only open
  kDmLockFailed = 86,             // the system refused a lock for another reason
  kDmAlreadyInitialised = 90,
  kDmBufferTooSmall = 153,
  kDmRecordGone = 158,            // no record lives at the address
  kDmBadWriteAddress = 159,       // write or release at address 0, or no bytes to write
  kDmResourcesNotKept = 401,      // resource call on an index or a superfile
  kDmBadResourceRecord = 403,     // no NUL-terminated name, or longer than kDmMaxResourceLength
  kDmResourceBufferTooSmall = 404,
  kDmResourceExists = 405,
  kDmBadResourceMode = 406,
  kDmResourceNotFound = 408,
  kDmSuperfileNotOpen = 413,      // a member's superfile is not open here
  kDmNotASuperfile = 414,         // superfile mode on a plain file, or plain mode on a superfile
};

// Mode bits, and the modes the keyed files pass.
enum : int {
  kDmModeShared = 1,
  kDmModePermanent = 2,
  kDmModeVariableLength = 4,
  kDmModeReadOnly = 8,
  kDmModeCheckLock = 128,
  kDmModeSuperfile = 512,

  kDmOpenShared = 131,            // data or index file, read-write
  kDmOpenReadOnly = 10,           // data or index file
  kDmOpenSuperfile = 515,         // read-write
  kDmOpenSuperfileReadOnly = 522,
  kDmCreateSuperfileMode = 643,
  kDmCreateDataMode = 135,
  kDmCreateIndexMode = 131,
};

// Lock, unlock and resource-read modes.
enum : int {
  kDmFreeRecordLock = 0,
  kDmLockRecordExclusive = 2,
  kDmFreeAllRecordLocks = 18,
  kDmKeepChanges = 0,             // UnlockFile: commit at the last file lock
  kDmDiscardChanges = 1,          // UnlockFile: roll back at the last file lock
  kDmReadResourceByName = 2,
};

// Key types an index may be created with; both order keys by unsigned bytes.
enum : int { kDmKeyTypePlain = 0, kDmKeyTypeCompanion = 12 };

constexpr uint32_t kDmMaxKeyLength = 255;
constexpr uint32_t kDmMaxResourceLength = 4000;
constexpr int kDmDefaultBusyTimeoutMs = 5000;

// Internal state (DataManagerInternal.h).
struct SDmStore;
struct SDmDatabase;
struct SDmMember;
struct SDmSlot;
struct SDmKeyLockFile;

class CDataManager {
 public:
  CDataManager();
  ~CDataManager();
  CDataManager(const CDataManager&) = delete;
  CDataManager& operator=(const CDataManager&) = delete;

  // The program's data manager; never destroyed, so files stay usable while
  // other static objects go.
  static CDataManager& ForProcess();

  // Start-up. files is the size of the file-number pool (1 to 32767); the
  // buffer and sector counts are checked to be positive and not otherwise used.
  [[nodiscard]] int Initialise(int indexBuffers, int files, int nodeSectors);
  int LastError() const { return lastError_; }
  // The lowest number of count free numbers in a row, or -1 (LastError:
  // kDmNotInitialised, or kDmNoFreeFileNumber). Nothing is reserved.
  [[nodiscard]] int FreeFileNumber(int count);

  // Opening and closing. Closing a superfile closes the members opened
  // through it; closing a number that is not open answers kDmFileNotOpen and
  // changes nothing.
  [[nodiscard]] int OpenFile(int fileNumber, const CRefString& name, int mode);
  int CloseFile(int fileNumber, int mode);

  // Creation leaves the new file open on the number. A data file created
  // with the superfile mode bit is a superfile.
  [[nodiscard]] int CreateDataFile(int fileNumber, const CRefString& name, int recordLength,
                                   int extension, int mode);
  [[nodiscard]] int CreateIndexFile(int fileNumber, const CRefString& name, int keyLength,
                                    int keyType, int duplicates, int members, int extension,
                                    int mode);

  // Whole files, which no view of this data manager may have open. Rename
  // gives the file the new name in one step and removes the lock files of
  // the old name (kDmAlreadyExists when the new name is taken, kDmCannotOpen
  // when the file is not there or cannot be renamed). Remove takes the file
  // and the store's lock file beside it; the lock file of this data
  // manager's locks stays, for whoever holds a key lock on the name.
  [[nodiscard]] int RenameClosedFile(const CRefString& from, const CRefString& to);
  [[nodiscard]] int RemoveClosedFile(const CRefString& name);
  // Whether the file is one that a maker left unfinished and that holds no
  // record key: empty, a store with nothing in it (not even its marker), or
  // a superfile whose index member is missing or holds no key, and none of
  // whose other indexes holds one. A file that any data manager of the
  // process has open is never so.
  [[nodiscard]] bool IsUnfinished(const CRefString& superfileName, const CRefString& indexMember);
  // Whether the file open on the number is still the one its name names:
  // false once another process removed it or put another file under the
  // name, so that what is written here would be lost with it.
  [[nodiscard]] bool IsStillNamed(int fileNumber);

  // Resources of a data file: records whose name is the NUL-terminated text
  // from byte 8 (at most 500 bytes), unique by name, kept byte for byte.
  [[nodiscard]] int AddResource(int dataFile, const void* record, uint32_t length);
  [[nodiscard]] int UpdateResource(int dataFile, const void* record, uint32_t length);
  // The request's name (from byte 8) selects the resource, which is copied
  // whole into the buffer. Answers its length, or 0 (LastError
  // kDmResourceNotFound when there is none).
  [[nodiscard]] uint32_t ReadResource(int dataFile, const void* request, uint32_t requestLength,
                                      void* buffer, uint32_t bufferSize, int mode);

  // Records of a data file.
  [[nodiscard]] uint32_t RecordLength(int dataFile, uint32_t address);
  [[nodiscard]] int ReadRecord(int dataFile, uint32_t address, void* buffer, uint32_t bufferSize);
  // New zero-filled space; its address, or 0.
  [[nodiscard]] uint32_t NewRecordSpace(int dataFile, uint32_t length);
  [[nodiscard]] int WriteRecord(int dataFile, uint32_t address, const void* bytes,
                                uint32_t length);
  // The record goes, and with it this data manager's lock on its address.
  int ReleaseRecordSpace(int dataFile, uint32_t address);

  // Keys of an index. mode must be 0.
  int AddKey(int indexFile, const char* key, uint32_t keyLength, uint32_t address, int mode);
  [[nodiscard]] int DeleteKey(int indexFile, const char* key, uint32_t keyLength,
                              uint32_t address);
  // The number of keys the index holds now; -1 on failure.
  [[nodiscard]] int32_t KeyCount(int indexFile);

  // Searches. Each answers the record address of the key found and copies
  // the whole stored key (the index's key length, blanks included) into
  // found, or answers 0: LastError 0 when there is no such key.
  // REQUIRES: foundCapacity >= the index's key length (else kDmBufferTooSmall).
  [[nodiscard]] uint32_t KeyAtPercentage(int indexFile, int percent, char* found,
                                         uint32_t foundCapacity);
  [[nodiscard]] uint32_t FindEqualKey(int indexFile, const char* target, uint32_t targetLength,
                                      char* found, uint32_t foundCapacity);
  [[nodiscard]] uint32_t FindLastKeyNotAbove(int indexFile, const char* target,
                                             uint32_t targetLength, char* found,
                                             uint32_t foundCapacity);
  [[nodiscard]] uint32_t FindFirstKeyNotBelow(int indexFile, const char* target,
                                              uint32_t targetLength, char* found,
                                              uint32_t foundCapacity);
  [[nodiscard]] uint32_t FindFirstKeyAbove(int indexFile, const char* target,
                                           uint32_t targetLength, char* found,
                                           uint32_t foundCapacity);
  [[nodiscard]] uint32_t FindLastKeyBelow(int indexFile, const char* target,
                                          uint32_t targetLength, char* found,
                                          uint32_t foundCapacity);
  [[nodiscard]] uint32_t FindFirstKey(int indexFile, char* found, uint32_t foundCapacity);
  [[nodiscard]] uint32_t FindLastKey(int indexFile, char* found, uint32_t foundCapacity);

  // Locks. A record lock this data manager holds may be taken again; freeing
  // one it does not hold answers 0. The file lock of a data file is
  // independent of its record locks.
  int LockRecord(int dataFile, int mode, uint32_t address);
  [[nodiscard]] int LockFile(int mode, int dataFile);
  [[nodiscard]] int UnlockFile(int mode, int dataFile);
  // Key locks. dataFileName names the data file as OpenFile would ("S!m"
  // for member m of superfile S); the file need not exist nor be open. The
  // key counts without its trailing blanks, as an index keeps it. Modes:
  // kDmLockRecordExclusive takes the key (kDmLockHeldElsewhere when another
  // holder has it, kDmBadKeyLength for an empty key or one longer than
  // kDmMaxKeyLength), kDmFreeRecordLock frees it (0 when not held), and
  // kDmFreeAllRecordLocks frees every key lock of the file (key unused).
  // kDmCannotOpen when the name gives no path. Two keys whose hashes meet
  // share one lock: a rare false "held", never two holders of one key.
  int LockKey(const CRefString& dataFileName, int mode, const char* key, uint32_t keyLength);
  // Whether this data manager holds the key's lock (for checks and tests).
  [[nodiscard]] bool HoldsKeyLock(const CRefString& dataFileName, const char* key,
                                  uint32_t keyLength) const;

  // Test seam: how long a change waits for a file that another data manager
  // is writing.
  void SetBusyTimeoutForTests(int milliseconds) { busyTimeoutMs_ = milliseconds; }
  // Test seam: called after every step that reaches the disk (a file made
  // or renamed, a transaction committed) by any data manager of the
  // process, so that a test's child can stop there as a process killed
  // between two commits would. Null calls nothing.
  static void SetDiskStepObserverForTests(void (*observer)());

 private:
  enum EFind : int;
  // A file lock whose holders are gone but whose range stays taken until the
  // span's changes are committed.
  struct SPendingRelease {
    SDmDatabase* database;
    uint64_t offset;
  };

  // Every call ends through one of these two, so LastError is always set.
  int SetLastError(int error) {
    lastError_ = error;
    return error;
  }
  uint32_t ZeroWithLastError(int error) {
    lastError_ = error;
    return 0;
  }

  // Adds the resource, or with `replace` replaces the one of its name.
  int StoreResource(int dataFile, const void* record, uint32_t length, bool replace);

  // Numbers and slots.
  int CheckNewNumber(int fileNumber) const;
  int CheckSlot(int fileNumber, SDmSlot*& slot) const;
  int CheckMemberSlot(int fileNumber, int kind, SDmSlot*& slot) const;
  int CheckWritableSlot(int fileNumber, int kind, SDmSlot*& slot) const;
  int FindHost(const std::string& hostPath, bool forWriting, int& hostNumber) const;

  // Files and members.
  int AttachDatabase(const std::string& path, bool forWriting, SDmDatabase*& database);
  void DetachDatabase(SDmDatabase* database);
  int AttachMember(SDmDatabase& database, const CRefString& memberName, SDmMember*& member);
  void DetachMember(SDmDatabase& database, SDmMember* member);
  int OpenMember(int fileNumber, const std::string& hostPath, const CRefString& memberName,
                 bool readOnly);
  int CreateMember(int fileNumber, const std::string& hostPath, const CRefString& memberName,
                   int kind, uint32_t keyLength, int keyType);
  int CreateFile(int fileNumber, const CRefString& name, int kind, uint32_t keyLength,
                 int keyType);
  void CloseSlot(int fileNumber);

  // Changes and transactions. A change runs `apply` on the file's write
  // transaction, which StartChange opens (waiting for other writers) and
  // FinishChange commits, keeps for the span, or drops.
  template <typename Apply>
  int RunChange(SDmDatabase& database, Apply apply);
  int StartChange(SDmDatabase& database);
  int FinishChange(SDmDatabase& database, int result);
  void EndWriter(SDmDatabase& database, bool commit, int& error);
  int EndSpan();
  void LeaveSpan(SDmDatabase& database);

  // Searches and locks.
  uint32_t FindKey(int indexFile, EFind find, const char* target, uint32_t targetLength,
                   char* found, uint32_t foundCapacity);
  int TakeFileLock(SDmSlot& slot);
  // Takes in a commit that a writer of another process wrote whole but
  // died before announcing to readers, which only the next writer does:
  // the reads under a file lock must see what its changes will change.
  void CatchUpWithLastCommit(SDmDatabase& database);
  int GiveFileLockBack(SDmSlot& slot);
  int FreeRecordLock(SDmDatabase& database, SDmMember& member, uint32_t address);
  // The key-lock view of the file's lock file, opened on first use; null
  // when the name gives no path or memory ran out.
  SDmKeyLockFile* KeyLockFileOf(const std::string& hostPath);
  // The lock file's canonical host path and the member's catalog key for a
  // data file name; false when the name gives no path. Host paths are
  // resolved once per name: resolving walks the file system, and every
  // fetch, store and release of an entry asks.
  bool KeyLockTarget(const CRefString& dataFileName, std::string& hostPath,
                     std::string& member) const;
  int TakeKeyLock(SDmKeyLockFile& file, const std::string& member, const std::string& key);
  // The member's lock of the key, or with no key all of the member's.
  int FreeKeyLocks(SDmKeyLockFile& file, const std::string& member, const std::string* key);

  int lastError_ = 0;
  bool initialised_ = false;
  SDmSlot* slots_ = nullptr;
  int slotCount_ = 0;
  std::vector<SDmDatabase*> databases_;
  int fileLocksHeld_ = 0;          // numbers holding a file lock now
  bool spanAbandoned_ = false;     // an unlock asked for the span's changes to go
  std::vector<SDmDatabase*> spanDatabases_;
  std::vector<SPendingRelease> pendingReleases_;
  std::vector<SDmKeyLockFile*> keyLockFiles_;
  // Host names of key locks and their canonical paths, as resolved.
  mutable std::vector<std::pair<std::string, std::string>> keyLockHosts_;
  int busyTimeoutMs_ = kDmDefaultBusyTimeoutMs;
};
