/*
 * Sets up the toolkit, the resources and the application once for the whole test program and keeps
 * a fallback message-box hook beneath the tests. A CMessBoxRecorder takes the hook over for its
 * lifetime and then puts back the one it found, so nested recorders must end in reverse order. The
 * text helpers convert between the toolkit's Windows-1252 strings and UTF-8, and ExecuteAndAct
 * works a modal dialog from a timer.
 */
#include "WorkbenchTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Text.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Resources.h"
#include "workbench/ui/Timer.h"
#include "workbench/ui/Window.h"

namespace {

constexpr const char kTestResources[] = R"(
WorkWindow 9001 "Testfenster" {
  size 400 300
  PushButton 1 "~Knopf" {
    pos 10 10
    size 80 26
  }
  FixedText 1 "Größe:" {
    pos 10 40
    size 80 18
  }
  Edit 1 {
    pos 100 40
    size 120 24
  }
  ListBox 1 {
    pos 10 70
    size 120 80
    entry "zwei"
    entry "eins"
  }
  ComboBox 1 "Anfang" {
    pos 140 70
    size 120 24
    entry "alt"
  }
  ScrollBar 1 {
    pos 380 0
    size 16 300
  }
  ScrollBar 2 {
    pos 0 284
    size 380 16
  }
  TriStateBox 1 "Attribut" {
    pos 10 160
    size 120 22
  }
  Control 1 {
    pos 140 100
    size 200 150
  }
  Window 1 {
    pos 10 190
    size 100 60
    style Hide
  }
}
ModalDialog 9002 "Testdialog" {
  size 300 200
  OKButton 1 {
    pos 200 10
    size 80 26
  }
  CancelButton 1 {
    pos 200 40
    size 80 26
  }
}
)";

size_t gUnexpectedBoxes = 0;

// Answers like Enter would, so that a forgotten box never blocks a test.
class CFallbackMessBoxHook : public sv::IMessBoxHook {
 public:
  short Answer(const sv::SMessBoxRecord& box) override {
    ++gUnexpectedBoxes;
    // This box is not executed; it is built only because the default button follows from the
    // style.
    sv::MessBox message(nullptr, box.style, box.text);
    return message.GetDefaultAnswer();
  }
};

class CWorkbenchEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    toolkit_ = std::make_unique<sv::CToolkit>(argc_, argv_);
    sv::CResourceSet& resources = sv::GetResources();
    ASSERT_TRUE(resources.LoadDirectory(WB_WORKBENCH_RESOURCES)) << resources.GetError();
    ASSERT_TRUE(resources.LoadText(kTestResources, "test resources")) << resources.GetError();
    application_ = std::make_unique<CDictionaryEditorApp>();
    sv::SetMessBoxHook(&fallback_);
  }

  void TearDown() override {
    // The hook points at a member of this object, so it is taken out first; the application and
    // the toolkit then go in the reverse order of SetUp.
    sv::SetMessBoxHook(nullptr);
    application_.reset();
    toolkit_.reset();
  }

  CDictionaryEditorApp& App() { return *application_; }

 private:
  int argc_ = 1;
  char programName_[16] = "workbench_tests";
  char* argv_[2] = {programName_, nullptr};
  std::unique_ptr<sv::CToolkit> toolkit_;
  std::unique_ptr<CDictionaryEditorApp> application_;
  CFallbackMessBoxHook fallback_;
};

// GoogleTest owns and deletes the environment; this pointer only lets TestApp reach it. The
// application exists between SetUp and TearDown, so TestApp cannot be used during static
// initialisation.
CWorkbenchEnvironment* const gEnvironment = static_cast<CWorkbenchEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new CWorkbenchEnvironment));

}  // namespace

CDictionaryEditorApp& TestApp() { return gEnvironment->App(); }

size_t UnexpectedMessageBoxes() { return gUnexpectedBoxes; }

CMessBoxRecorder::CMessBoxRecorder() : previous_(sv::SetMessBoxHook(this)) {}

CMessBoxRecorder::~CMessBoxRecorder() { sv::SetMessBoxHook(previous_); }

short CMessBoxRecorder::Answer(const sv::SMessBoxRecord& box) {
  boxes_.push_back(box);
  if (answers_.empty()) {
    sv::MessBox message(nullptr, box.style, box.text);
    return message.GetDefaultAnswer();
  }
  const short answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::vector<std::string> CMessBoxRecorder::Texts() const {
  std::vector<std::string> texts;
  for (const auto& box : boxes_) texts.push_back(ToUtf8(box.text));
  return texts;
}

// The length is passed along, so a zero byte inside the text does not cut it short.
std::string ToUtf8(const CRefString& text) { return Win1252ToUtf8(std::string(text.GetText(), text.GetLength())); }

CRefString FromUtf8(const std::string& text) {
  const std::string bytes = Utf8ToWin1252(text);
  return CRefString::FromBytes(bytes.data(), uint32_t(bytes.size()));
}

short ExecuteAndAct(sv::ModalDialog& dialog, const std::function<void()>& action) {
  struct SAct {
    const std::function<void()>* action;
    void Act(sv::Timer*) { (*action)(); }
  } act{&action};
  // Execute returns only when the dialog has ended, so the timer must be running beforehand. Its
  // timeout of 0 is already due when the loop runs and the clock advances by 0.
  sv::CManualClock clock;
  sv::Timer timer;
  timer.ChangeTimeoutHdl(sv::Link::Of<&SAct::Act>(&act));
  timer.ChangeTimeout(0);
  timer.Start();
  clock.AdvanceWhenTheLoopRuns(0);
  return dialog.Execute();
}
