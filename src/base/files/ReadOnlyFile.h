// CReadOnlyFile: the part every read-only file over bytes it does not own
// (an archive member, bytes held in memory) shares. It holds no handle, so
// the file layer never closes it idle; opening succeeds while no error is
// set; creating is error 3 and every write error 2. Positions are relative
// to the file's own bytes: a negative seek is error 4, a position past the
// end is allowed and reading there is the subclass's error 1. Read is
// ReadSome that must deliver every byte asked for.
//
// A subclass gives the size and ReadSome, which reads from position_ on and
// advances it.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "base/files/Stream.h"

class CReadOnlyFile : public CFileBase {
 public:
  explicit CReadOnlyFile(const CRefString& name) : CFileBase(name, false, true, true) {}

  bool CanCloseIdle() override { return false; }
  bool EnsureOpen() override { return !HasError(); }
  void Close() override {}
  bool Remove() override { return false; }
  bool Open() override { return !HasError(); }
  bool Create() override;  // error 3

  int32_t GetHandle() override { return -1; }
  bool Seek(int32_t position) override;
  int32_t Tell() override { return HasError() ? -1 : position_; }
  // Error 1 when fewer bytes came than were asked for.
  bool Read(void* buffer, uint32_t count) override;
  bool Write(const void* buffer, uint32_t count) override;  // error 2
};
