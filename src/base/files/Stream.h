// Streams: the one class tree through which every file is read or written.
//
// CStreamBase holds what every stream has: access flags, the full (already
// qualified) name, a saved position, the open flag and an error code.
// CFileBase adds the random-access operations; CWin32File implements them
// over an operating-system handle. Archive members and the buffered text
// stream derive from these elsewhere. Streams own resources: no copying.
//
// Errors (GetError): 1 read failed, 2 write failed, 3 open or create
// failed, 4 seek failed, 5 no memory for an archive directory, 3000 no
// memory for a text buffer. The first error stays until a caller takes it;
// while one is set, the data operations do nothing.
//
// Running out of handles is survived: every file handed out by the opening
// functions sits on the program-wide open-stream list. When an open fails
// for want of a free handle, CloseIdleStream closes the stream longest
// unused (it remembers its position) and the open is tried once more; a
// stream closed that way reopens itself at its old position the next time
// it is used, unseen by its users.
#pragma once

#include <cstdint>

#include "base/containers/ListItem.h"
#include "base/strings/RefString.h"

enum : int32_t {
  kStreamOk = 0,
  kStreamReadFailed = 1,
  kStreamWriteFailed = 2,
  kStreamOpenFailed = 3,
  kStreamSeekFailed = 4,
  kStreamDirectoryMemory = 5,
  kStreamBufferMemory = 3000,
};

class CStreamBase : public CListItem {
 public:
  // A new stream is closed, at position 0, without error.
  CStreamBase();
  CStreamBase(const CRefString& name, bool write, bool share, bool read);
  ~CStreamBase() override;

  // The operations every stream has, in their fixed order.
  // May the file layer close this stream to free a handle?
  virtual bool CanCloseIdle() = 0;
  // Reopens a closed stream; true when it is open without error.
  virtual bool EnsureOpen();
  // Closes, remembering the position.
  virtual void Close();
  // Closes and deletes the file; true when it was deleted.
  virtual bool Remove();
  virtual bool IsClosed();
  // Creates (or truncates) the file; true when open without error.
  virtual bool Create();
  // Opens the existing file; true when open without error.
  virtual bool Open();
  virtual bool IsWritable();

  void SetName(const CRefString& name, bool share);
  void SetAccess(bool write, bool share, bool read);
  const CRefString& GetName() const { return name_; }
  bool IsShared() const { return share_; }
  bool IsReadable() const { return read_; }
  // The position kept while the stream is closed.
  int32_t GetSavedPosition() const { return position_; }

  int32_t GetError() const { return error_; }
  bool HasError() const { return error_ != kStreamOk; }
  // Sets the error unless one is pending already (the first one wins).
  void SetError(int32_t error);
  // Answers the error and clears it.
  int32_t TakeError();

 protected:
  bool share_ = false;
  bool write_ = false;
  bool read_ = false;
  CRefString name_;
  int32_t position_ = 0;
  bool open_ = false;
  int32_t error_ = kStreamOk;
};

// An abstract random-access file. Positions and sizes are 32-bit.
class CFileBase : public CStreamBase {
 public:
  using CStreamBase::CStreamBase;

  bool CanCloseIdle() override = 0;
  bool EnsureOpen() override = 0;
  void Close() override = 0;
  bool Remove() override = 0;
  bool Create() override = 0;

  // The operating-system handle; -1 when the file has none of its own.
  virtual int32_t GetHandle() = 0;
  // Absolute; error 4 on failure. True when no error is set afterwards.
  virtual bool Seek(int32_t position) = 0;
  // The current position; -1 once an error is set.
  virtual int32_t Tell() = 0;
  // The size in bytes; the position stays where it was.
  virtual int32_t GetSize() = 0;
  // Error 1 when reading fails (each class says what else counts as a
  // failure). True when no error is set afterwards.
  virtual bool Read(void* buffer, uint32_t count) = 0;
  // Error 2 on failure. True when no error is set afterwards.
  virtual bool Write(const void* buffer, uint32_t count) = 0;
  // Reads up to count bytes; a short read at the end is no error, only a
  // failed read sets error 1.
  virtual bool ReadSome(void* buffer, uint32_t count, uint32_t& countRead) = 0;
};

// A file over an operating-system handle (kept as int32_t, -1 for none).
// Every data operation does nothing while an error is set, and first
// reopens the file when it was closed idle. Read sets error 1 only when the
// system refuses or nothing at all came; a short read is no error. A count
// of 0 reads or writes nothing and is no error.
class CWin32File : public CFileBase {
 public:
  CWin32File();
  CWin32File(const CRefString& name, bool write, bool share, bool read);
  ~CWin32File() override;

  bool CanCloseIdle() override { return true; }
  bool EnsureOpen() override;
  void Close() override;
  bool Remove() override;
  bool Create() override;
  bool Open() override;

  int32_t GetHandle() override { return handle_; }
  bool Seek(int32_t position) override;
  int32_t Tell() override;
  int32_t GetSize() override;
  bool Read(void* buffer, uint32_t count) override;
  bool Write(const void* buffer, uint32_t count) override;
  bool ReadSome(void* buffer, uint32_t count, uint32_t& countRead) override;

  // Opens the handle (create: create or truncate); true on success. No
  // retry and no error code here: the callers decide.
  virtual bool CreateHandle(const CRefString& name, bool read, bool write, bool share, bool create);

 private:
  // CreateHandle with the one retry after CloseIdleStream when no handle
  // was free; error 3 when it still fails.
  bool OpenHandle(bool create);
  // No error pending and the file open: the data operations may go on.
  bool Ready() { return !HasError() && EnsureOpen(); }

  int32_t handle_ = -1;
};

// The open-stream list.
// Makes the list's anchor when there is none yet; false when no memory.
[[nodiscard]] bool MakeOpenStreamAnchor();
// Puts the stream right behind the anchor (taking it off any list first);
// a null stream is ignored. Makes the anchor when there is none.
void RegisterOpenStream(CStreamBase* stream);
// Walking from the end of the list, closes the first stream that is open
// and may be closed idle, and moves it right behind the anchor. False when
// there was none.
bool CloseIdleStream();
