// CScannerMessages: collects the messages the rule scanner passes while a
// text is checked or compiled, each with its line in the user's text
// (counted from 0, the wrapper's lines taken off). The message hook is
// process-wide: a collection installs it and puts the previous hook back
// when it ends, so only one collection runs at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/core/MessageHook.h"

struct SScannerMessage {
  int32_t line;
  std::string text;
};

class CScannerMessages {
 public:
  CScannerMessages();
  ~CScannerMessages();
  CScannerMessages(const CScannerMessages&) = delete;
  CScannerMessages& operator=(const CScannerMessages&) = delete;

  // Keeps what was collected and drops every later message until the
  // collection ends (for scans whose messages nobody wants).
  void Silence();
  const std::vector<SScannerMessage>& Get() const { return messages_; }

 private:
  static void Collect(const char* text);
  static void Drop(const char*) {}

  MessageHookFn previous_;
  std::vector<SScannerMessage> messages_;
};
