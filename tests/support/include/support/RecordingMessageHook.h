// A message hook for tests: while an instance lives, every text passed to
// CallMessageHook is recorded (in order) instead of being shown. When it goes
// out of scope the previous hook (and any recorder it replaced) is back.
// Instances nest; only the innermost one records. Not copyable.
#pragma once

#include <string>
#include <vector>

#include "base/core/MessageHook.h"

class CRecordingMessageHook {
 public:
  CRecordingMessageHook();
  ~CRecordingMessageHook();
  CRecordingMessageHook(const CRecordingMessageHook&) = delete;
  CRecordingMessageHook& operator=(const CRecordingMessageHook&) = delete;

  const std::vector<std::string>& Messages() const { return messages_; }
  void Clear() { messages_.clear(); }

 private:
  static void Record(const char* text);

  std::vector<std::string> messages_;
  MessageHookFn previousHook_;
  CRecordingMessageHook* previousRecorder_;
};
