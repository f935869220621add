#include "base/core/MessageHook.h"

#include <cstdio>
#include <string>

#include "platform/Path.h"

namespace {

// A plain pointer, constant-initialised, so that messages sent from any
// static initialiser find a well-defined (possibly empty) hook.
constinit MessageHookFn gMessageHook = nullptr;

}  // namespace

MessageHookFn SetMessageHook(MessageHookFn hook) {
  MessageHookFn previous = gMessageHook;
  gMessageHook = hook;
  return previous;
}

void CallMessageHook(const char* text) {
  if (gMessageHook != nullptr && text != nullptr) gMessageHook(text);
}

void WarnMemoryLow() {
  CallMessageHook("Memory is dangerously low.  Save all work and close some windows");
}

void WriteMessageToStandardError(const char* text) {
  if (text == nullptr) return;
  // Plain ASCII goes out without touching the heap: the memory-failure
  // messages are sent exactly when the heap may be gone.
  bool ascii = true;
  for (const char* p = text; *p != '\0'; ++p) {
    if (static_cast<unsigned char>(*p) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    std::fputs(text, stderr);
  } else {
    // A message may name a file: its path goes out as the system's bytes.
    std::fputs(NativeSpelling(text).c_str(), stderr);
  }
  std::fputc('\n', stderr);
  std::fflush(stderr);
}
