/*
 * Keeps the position and refuses changes for files without a handle: Seek only stores position_,
 * from which the subclass's ReadSome reads on.
 */
#include "base/files/ReadOnlyFile.h"

bool CReadOnlyFile::Create() {
  SetError(kStreamOpenFailed);
  return false;
}

bool CReadOnlyFile::Seek(int32_t position) {
  if (HasError()) return false;
  // A negative position would let the next read start before the bytes.
  if (position < 0) {
    SetError(kStreamSeekFailed);
    return false;
  }
  position_ = position;
  return true;
}

bool CReadOnlyFile::Read(void* buffer, uint32_t count) {
  uint32_t countRead = 0;
  if (!ReadSome(buffer, count, countRead)) return false;
  // With 20 bytes asked for and 10 delivered, the call fails although those 10 are in the buffer.
  if (countRead < count) SetError(kStreamReadFailed);
  return !HasError();
}

bool CReadOnlyFile::Write(const void* buffer, uint32_t count) {
  (void)buffer;
  (void)count;
  SetError(kStreamWriteFailed);
  return false;
}
