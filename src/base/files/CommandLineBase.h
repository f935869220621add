// CCommandLineBase: the base of the command-line parsers of the workbench
// and the engine.
//
// It keeps a failure flag and a table of string values indexed by a small
// key; derived parsers override ParseArgument, recognise their switches and
// store what they find with SetValue. A value is "present" when its string is
// not empty; reading a key never stored answers the empty string. If the
// table cannot grow its status reads 3000 and the value is not stored.
// Owns its table: copying is deleted.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"

class CCommandLineBase {
 public:
  CCommandLineBase() = default;
  virtual ~CCommandLineBase();

  CCommandLineBase(const CCommandLineBase&) = delete;
  CCommandLineBase& operator=(const CCommandLineBase&) = delete;

  // Handles the argument at `position` of the `count` arguments and the
  // ones it consumes, moving the position past them; false stops parsing.
  // The base takes one argument and accepts it.
  // REQUIRES: 0 <= position < count.
  virtual bool ParseArgument(int32_t count, const CRefString* arguments, int32_t& position);

  // Stores the value under the key, growing the table; false when it could
  // not grow (status 3000).
  bool SetValue(uint8_t key, const CRefString& value) { return values_.SetAtGrow(key, value); }
  // The stored value, or the empty string.
  const CRefString& GetValue(uint8_t key) const { return values_.GetAt(key); }
  // True when the key's value exists and is not empty.
  bool HasValue(uint8_t key) const { return !values_.GetAt(key).IsEmpty(); }
  const CRefStringArray& GetValues() const { return values_; }
  int32_t GetStatus() const { return values_.GetStatus(); }

  // Set when a parser could not do its set-up; the application takes it.
  bool IsFailed() const { return failed_; }
  void SetFailed(bool failed) { failed_ = failed; }
  // Answers the flag and clears it.
  bool TakeFailed() {
    const bool failed = failed_;
    failed_ = false;
    return failed;
  }

 private:
  bool failed_ = false;
  CRefStringArray values_;
};
