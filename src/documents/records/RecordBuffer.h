// CRecordBuffer: a stack of variable-length items in a memory window whose
// lower part spills to a backing store, so a stack far longer than memory
// is pushed and popped in a fixed window. CFileRecordBuffer backs it with a
// temporary file it creates exclusively and removes again.
//
// Item layout on the stack, readable from its top end: the payload, then a
// 32-bit little-endian payload length. A string item's payload is its
// characters and a zero byte, so an empty string is one zero byte; it is
// popped by its length, so a zero byte inside a string comes back too.
// Every item is stored whole: one larger than the window widens the window
// to hold it (the window never shrinks, so the largest item sets the
// memory a buffer keeps).
//
// Statuses (the first one stays): kRecordBufferNoRoom when the window
// cannot be allocated or the backing file cannot be made; the backing
// file's own error (1 read, 2 write, 3 open, 4 seek) when it fails. While a
// status is set every push and pop does nothing. Owns its window and file:
// no copies.
#pragma once

#include <cstdint>
#include <memory>

#include "base/strings/RefString.h"

class CWin32File;

inline constexpr uint32_t kRecordBufferDefaultWindow = 0xC000;
inline constexpr int32_t kRecordBufferNoRoom = 4;

class CRecordBuffer {
 public:
  // A window of `size` bytes when that is more than the default, else the
  // default 48 KB.
  explicit CRecordBuffer(uint32_t size);
  virtual ~CRecordBuffer();
  CRecordBuffer(const CRecordBuffer&) = delete;
  CRecordBuffer& operator=(const CRecordBuffer&) = delete;

  int32_t GetStatus() const { return status_; }
  int32_t TakeStatus() {
    const int32_t status = status_;
    status_ = 0;
    return status;
  }
  uint32_t GetWindowSize() const { return windowSize_; }
  // The stack position above the top item; 0 for an empty stack.
  int64_t GetStackEnd() const { return windowStart_ + fill_; }

  // Empties the stack (the backing store is left as it is).
  void Reset();

  // Both answer the item's size on the stack, or 0 when nothing was pushed
  // (a status is set or pending).
  uint32_t PushString(const CRefString& text);
  uint32_t PushBytes(const void* bytes, uint32_t count);
  // False on an empty stack or a status. PopBytes answers the item's full
  // length in `length` and copies at most `capacity` bytes.
  bool PopString(CRefString& text);
  bool PopBytes(void* buffer, uint32_t capacity, uint32_t& length);

 protected:
  // The backing store: `count` bytes at stack position `position`. Each
  // answers 0 or a status.
  virtual int32_t ReadBlock(uint8_t* window, int64_t position, uint32_t count) = 0;
  virtual int32_t WriteBlock(const uint8_t* window, int64_t position, uint32_t count) = 0;
  void SetStatus(int32_t status) {
    if (status_ == 0) status_ = status;
  }

 private:
  uint32_t Push(const uint8_t* payload, uint32_t count, bool terminate);
  // The top item's payload is at window_ + fill_ - 4 - length afterwards.
  bool PeekTop(uint32_t& length);
  void Spill();
  void Refill();
  bool Widen(uint32_t size);

  int32_t status_ = 0;
  std::unique_ptr<uint8_t[]> window_;
  uint32_t windowSize_ = 0;
  int64_t windowStart_ = 0;
  uint32_t fill_ = 0;
};

// Creates a new file in the directory under the next free name
// "TEMPnnnn.$$$" (a program-wide counter, 0001 first, 9999 wrapping to
// 0000), never opening, truncating or deleting a file that is there already
// whoever made it; `name` receives the full path. False (name emptied)
// after 33 names that are taken, or when the directory refuses.
[[nodiscard]] bool CreateTempRecordFile(const CRefString& directory, CRefString& name);

class CFileRecordBuffer final : public CRecordBuffer {
 public:
  // The backing file is made in `directory` (status kRecordBufferNoRoom
  // when it cannot be).
  CFileRecordBuffer(uint32_t size, const CRefString& directory);
  ~CFileRecordBuffer() override;

  const CRefString& GetFileName() const { return name_; }

 protected:
  int32_t ReadBlock(uint8_t* window, int64_t position, uint32_t count) override;
  int32_t WriteBlock(const uint8_t* window, int64_t position, uint32_t count) override;

 private:
  int32_t FileError();

  CRefString name_;
  std::unique_ptr<CWin32File> file_;
};
