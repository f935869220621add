// CCtreeKeyedFile: the keyed-file interface on our data manager
// (CDataManager). A set is a data file and an index file of 40-byte keys,
// either two files of their own or two members of one superfile; the
// header resources are kept with the data file.
//
// Opening tries, in order: the two files read-write, then read only (the
// read-only flag is set), then the superfile read-write or read only with
// its members named superfile "!" and the last component of each file
// name. A set that opens nowhere stays not open with the reason in its
// status (25 when none of its files exists, 7 when one is there that this
// process may not read); the owner may create it on the same object.
//
// Promises beyond the interface:
// - Every failure of a data-manager call leaves a TBL code in the status:
//   the named code where there is one, otherwise the error number + 100.
//   A refused lock is never reported as held.
// - A write or delete changes nothing unless it succeeds: a replaced record
//   stays until its successor is stored and keyed, a failed write leaves no
//   record space behind, a codec that fails to encode gets nothing written
//   (its status moves into the file's), and a delete checks the key and
//   the address before it removes anything. Both always give the file
//   lock back.
// - A set is never reopened per operation: its files stay open until the
//   object goes.
//
// Statuses: the opening codes (7, 15, 16, 17, 18, 20, 22, 23, 24, 25, 26, 27),
// the create codes (20, 21, 22, 27, 29, 36, 37, 38, 39), and those of reads
// (15, 27, 28, 30, 32, 40), writes (27, 29, 35, 41, 42, 43, 44, 45, 46, 47),
// locks (33, 34, 35) and finds (2, 3, 4); any of them may instead carry a
// data-manager error + 100. Owns its files; not copyable (CKeyedFile).
#pragma once

#include <cstdint>
#include <memory>

#include "base/strings/RefString.h"
#include "storage/keyed/DataManager.h"
#include "storage/keyed/FileResource.h"
#include "storage/keyed/KeyedFile.h"
#include "storage/keyed/RecordCodec.h"

// Start-up: initialises the program's data manager with 30 index buffers,
// 1000 files and 4 node sectors. Runs once, during static initialisation,
// and answers the data manager's answer (0 when ready). A failure shows
// later as TBL_NO_CTREE (17) on every open.
int InitCtree();
// The program's data manager, initialised by InitCtree.
CDataManager& CtreeDataManager();

// The data manager's answers of open and create as TBL codes (0 for 0).
int32_t MapOpenError(int error);
int32_t MapCreateError(int error);

class CCtreeKeyedFile : public CKeyedFile {
 public:
  // The names are complete paths (superfile S, data D, index I). Opens the
  // set; the file name becomes the last component of D.
  // REQUIRES: codec outlives the file.
  CCtreeKeyedFile(const CRefString& superfileName, const CRefString& dataName,
                  const CRefString& indexName, CRecordCodec* codec,
                  const CFileResourceList& resources = CFileResourceList::Empty());
  // The same on another data manager (a test's second process has its own).
  CCtreeKeyedFile(CDataManager& dataManager, const CRefString& superfileName,
                  const CRefString& dataName, const CRefString& indexName, CRecordCodec* codec,
                  const CFileResourceList& resources = CFileResourceList::Empty());
  ~CCtreeKeyedFile() override;

  // Whether a member set closes its host superfile when it goes.
  enum class EHost { kCloses, kLeavesOpen };

  // A set whose data and index are opened by the names given (members of
  // the open superfile superfileNumber, say), without the superfile steps;
  // the file name is the whole data name. With kCloses the set, once open,
  // closes that superfile, and with it every member, when it goes; with
  // kLeavesOpen the superfile stays with whoever opened it (a dictionary
  // whose companion index lives in the dictionary's own superfile). Null
  // only when memory ran out.
  static std::unique_ptr<CCtreeKeyedFile> OpenMember(
      int superfileNumber, const CRefString& dataName, const CRefString& indexName,
      CRecordCodec* codec, const CFileResourceList& resources = CFileResourceList::Empty(),
      CDataManager& dataManager = CtreeDataManager(), EHost host = EHost::kCloses);

  // Interface operations.
  int32_t GetRecordCount() override;
  // An empty superfile name creates two files of their own; otherwise the
  // superfile and the set as its members. Resources that fail to be
  // written leave the files open but the set not open.
  bool Create(const CRefString& superfileName, const CRefString& dataName,
              const CRefString& indexName, bool keyTypeFlag) override;
  void ReadCurrent() override;
  void LockRecord() override;
  void UnlockRecord() override;
  void WriteRecord() override;
  void DeleteRecord() override;
  bool UpdateResource(CFileResource resource) override;

  // Creates a set under names given whole (member names put it into their
  // superfile, which must be open); the set counts as open before its
  // resources are written. superfileNumber is not used.
  bool CreateNew(int superfileNumber, const CRefString& dataName, const CRefString& indexName,
                 bool keyTypeFlag);

  // A search and the read of the record it found, without the file lock:
  // the read sees the last commit, and no other process's change keeps it
  // waiting. A record that another process replaces or deletes between the
  // search and the read is gone by then (its address is never used again),
  // so both are made again from the same key buffer. `search` is one of the
  // finds; the status is the search's or the read's.
  template <typename Search>
  void SearchAndRead(Search search) {
    const CKeyField start = GetKeyBuffer();
    for (int attempt = 0;; ++attempt) {
      search();
      if (GetStatus() == 0) ReadCurrent();
      if (GetLastAnswer() != kDmRecordGone || attempt == kReadAttempts) return;
      SetKeyField(start);
    }
  }

  // The data manager's numbers of the set's files; -1 when not open.
  int GetDataFileNumber() const { return dataFile_; }
  int GetIndexFileNumber() const { return indexFile_; }
  // The superfile that holds the set, -1 when the set is two files.
  int GetSuperfileNumber() const { return superfile_; }
  // The record LockRecord locked last, 0 when none.
  uint32_t GetLockedPosition() const { return lockedPosition_; }

 protected:
  uint32_t SearchIndex(EKeySearch search, const CKeyField& target, CKeyField& found) override;
  uint32_t FindKeyAtPercentage(int32_t percentage, CKeyField& found) override;
  int32_t AcquireFileLock() override;
  int32_t ReleaseFileLock() override;

 private:
  // How often a read is made again after its record went; each time needs
  // another process's commit to land in the moment between two calls.
  static constexpr int kReadAttempts = 16;

  // What opening a data file and its index gave.
  enum class EPairOpen { kOpen, kDataNotOpened, kFailed };

  struct SMemberTag {};
  CCtreeKeyedFile(SMemberTag, CDataManager& dataManager, int superfileNumber,
                  const CRefString& dataName, const CRefString& indexName, CRecordCodec* codec,
                  const CFileResourceList& resources, EHost host);

  // Opening.
  void Open(const CRefString& superfileName, const CRefString& dataName,
            const CRefString& indexName);
  // The data file on `dataNumber`, read-write and then read only, and its
  // index in the same mode, then the resources. On kFailed nothing of the
  // pair is left open; on kDataNotOpened nothing was.
  EPairOpen OpenPair(int dataNumber, const CRefString& dataName, const CRefString& indexName);
  EPairOpen OpenIndex(int dataNumber, const CRefString& indexName, int mode);
  // One open attempt: its answer goes to the last answer and, mapped, to
  // the status.
  bool TryOpen(int number, const CRefString& name, int mode);
  bool ReadResources();
  // One resource of the list read back; false with the status set.
  bool ReadResource(uint32_t index, uint8_t* buffer);
  // A free file number; below 0 with status 17 or 18.
  int GetFreeFileNumber();
  void CloseNumber(int& number);
  // Closes whatever this object has open.
  void CloseFiles();

  // Creating.
  bool CreatePair(const CRefString& dataName, const CRefString& indexName, bool keyTypeFlag,
                  bool openBeforeResources);
  bool WriteResources();

  // Writing and deleting, under the file lock.
  void StoreRecord(uint32_t oldAddress, const CKeyField& oldKey);
  void RemoveRecord(uint32_t address);
  // Locks the record for a change; `taken` tells whether this call took the
  // lock (false when LockRecord holds it already). 0 or the refusal's code.
  int32_t LockForChange(uint32_t address, bool& taken);
  void FreeRecordLock(uint32_t address);
  void ReleaseSpace(uint32_t address);
  // The status for a data-manager error with no code of its own.
  static int32_t Unnamed(int error);

  CDataManager& dm_;
  int dataFile_ = -1;
  int indexFile_ = -1;
  int superfile_ = -1;
  // This object opened or created the superfile itself, so it closes it
  // even when the set did not open.
  bool ownsSuperfile_ = false;
  // An open set closes its superfile when it goes, unless a member set was
  // told to leave its host open.
  bool closesHost_ = true;
  uint32_t lockedPosition_ = 0;
};
