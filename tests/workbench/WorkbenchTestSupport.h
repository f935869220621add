// What the workbench tests share: the toolkit (offscreen), the shipped
// resources and the application object for the whole test program, a
// message-box hook that answers in place of the user, and a small resource
// set of test windows.
//
// While no CMessBoxRecorder lives, every message box is answered with its
// default button and counted, so no test ever waits for a user.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "workbench/ui/Services.h"

class CDictionaryEditorApp;
namespace sv {
class ModalDialog;
}

// The application made for the test program.
CDictionaryEditorApp& TestApp();
// Message boxes answered by the fallback hook since the program started.
size_t UnexpectedMessageBoxes();

// Records every message box and answers from a queue (the default button
// when the queue is empty). Installs itself; the previous hook comes back
// when it goes. Not copyable.
class CMessBoxRecorder : public sv::IMessBoxHook {
 public:
  CMessBoxRecorder();
  ~CMessBoxRecorder() override;
  CMessBoxRecorder(const CMessBoxRecorder&) = delete;
  CMessBoxRecorder& operator=(const CMessBoxRecorder&) = delete;

  void QueueAnswer(short answer) { answers_.push_back(answer); }
  const std::vector<sv::SMessBoxRecord>& Boxes() const { return boxes_; }
  // The texts, as UTF-8 for readable comparisons.
  std::vector<std::string> Texts() const;

  short Answer(const sv::SMessBoxRecord& box) override;

 private:
  sv::IMessBoxHook* previous_;
  std::deque<short> answers_;
  std::vector<sv::SMessBoxRecord> boxes_;
};

// Runs the dialog modally and does the action once its loop runs, on a
// manual clock of its own, so that nothing waits for the real one; answers
// what Execute answers. REQUIRES: the action ends the dialog.
short ExecuteAndAct(sv::ModalDialog& dialog, const std::function<void()>& action);

// Windows-1252 text as UTF-8, and back, for test expectations.
std::string ToUtf8(const CRefString& text);
CRefString FromUtf8(const std::string& text);

// Test resources (ids from 9000): a work window with one child of every
// kind, where ids repeat across types.
enum : uint16_t {
  kTestWindow = 9001,
  kTestDialog = 9002,
};
