// Byte-range locks that keep processes apart, on a lock file of their own.
//
// A CRangeLockFile opens (creating it when missing) one lock file and takes
// exclusive, non-blocking locks on byte ranges of it. The locks belong to
// this open of the file, not to the process: two CRangeLockFile objects on
// the same file refuse each other's ranges even inside one process, while
// one object may lock a range it already holds again. Every lock of an
// object goes when the object closes the file, and when its process dies,
// however it dies. Locks never read or write the file's contents, and ranges
// may lie far beyond its end; the first bytes may keep a small record of the
// lock file's owner (ReadHead, WriteHead), which no lock depends on.
//
// Names are 1252 text in the engine's spelling (see Path.h). Every call
// answers an ERangeLockStatus. Owns the descriptor; not copyable.
#pragma once

#include <cstdint>
#include <string>

enum ERangeLockStatus : int {
  kRangeLockOk = 0,
  kRangeLockHeld = 1,          // another holder has a lock overlapping the range
  kRangeLockNotOpen = 2,       // no lock file is open
  kRangeLockNotFound = 3,      // the lock file's directory does not exist
  kRangeLockAccessDenied = 4,  // the lock file cannot be opened for writing
  kRangeLockFailed = 5,        // anything else, a bad range included
};

class CRangeLockFile {
 public:
  CRangeLockFile() = default;
  ~CRangeLockFile() { Close(); }
  CRangeLockFile(const CRangeLockFile&) = delete;
  CRangeLockFile& operator=(const CRangeLockFile&) = delete;

  // Opens the lock file for reading and writing, creating it empty when it
  // does not exist. An open file is closed first.
  ERangeLockStatus Open(const std::string& name);
  bool IsOpen() const { return handle_ >= 0; }
  // Drops every lock of this object and closes the file.
  void Close();

  // REQUIRES: length > 0 and offset + length <= 2^63 - 1 (else kRangeLockFailed).
  // Takes the range exclusively without waiting; kRangeLockHeld when another
  // holder has any byte of it.
  ERangeLockStatus Lock(uint64_t offset, uint64_t length);
  // Lock, tried again for as long as another holder has the range, until
  // timeoutMs have passed (0 tries once); kRangeLockHeld when it stayed held.
  ERangeLockStatus LockWithin(uint64_t offset, uint64_t length, int timeoutMs);
  // Frees this object's locks on the range; bytes it does not hold are no
  // failure.
  ERangeLockStatus Unlock(uint64_t offset, uint64_t length);

  // The file's first `length` bytes: false when the file is shorter or
  // cannot be read. Writing answers whether every byte was written.
  bool ReadHead(void* bytes, uint32_t length) const;
  bool WriteHead(const void* bytes, uint32_t length);

 private:
  int handle_ = -1;
};
