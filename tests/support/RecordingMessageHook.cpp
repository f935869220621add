#include "support/RecordingMessageHook.h"

namespace {

// The hook is a plain function pointer, so the active recorder is found
// through this one global.
CRecordingMessageHook* gActiveRecorder = nullptr;

}  // namespace

CRecordingMessageHook::CRecordingMessageHook()
    : previousHook_(SetMessageHook(&CRecordingMessageHook::Record)),
      previousRecorder_(gActiveRecorder) {
  gActiveRecorder = this;
}

CRecordingMessageHook::~CRecordingMessageHook() {
  gActiveRecorder = previousRecorder_;
  SetMessageHook(previousHook_);
}

void CRecordingMessageHook::Record(const char* text) {
  if (gActiveRecorder != nullptr) gActiveRecorder->messages_.emplace_back(text);
}
