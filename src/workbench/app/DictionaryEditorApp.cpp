/*
 * Ties the program-wide services to the one application object. The message hook and the table
 * error reporter are installed in the constructor and taken back in the destructor. A pressed key
 * goes from its accelerator through OnAccelerator to the active window's ExecuteCommand. Help
 * takes two steps: SetDictionaryHelp or SetGrammarHelp chooses the file, and StartHelp opens
 * whatever was chosen last.
 */
#include "workbench/app/DictionaryEditorApp.h"

#include "base/files/FileRoles.h"
#include "workbench/app/SplashWindow.h"
#include "workbench/common/CommandLine.h"
#include "workbench/common/EngineList.h"
#include "workbench/common/Messages.h"
#include "workbench/common/TableErrorReporter.h"
#include "workbench/common/WindowPlacement.h"
#include "workbench/controls/BaseWorkWindow.h"

namespace {

constexpr uint16_t kAcceleratorResources[3] = {kAcceleratorResourceMain, kAcceleratorResourceDialog,
                                               kAcceleratorResourceTabs};

}  // namespace

CDictionaryEditorApp::CDictionaryEditorApp() {
  previousHook_ = SetMessageHook(&ShowEngineMessage);
  (void)InstallTableErrorReporter();
}

CDictionaryEditorApp::~CDictionaryEditorApp() {
  // After an abnormal end (the display went away) the toolkit is gone
  // before the application: its windows can no longer be taken down.
  if (!sv::CToolkit::IsRunning()) (void)splash_.release();
  // Repeated here because Main can return without running Exit; sets already deleted are null and
  // are passed over.
  DeleteAccelerators();
  SetCommandLine(nullptr);
  UninstallTableErrorReporter();
  SetMessageHook(previousHook_);
}

void CDictionaryEditorApp::SetEngineList(std::unique_ptr<CEngineList> list) {
  engineList_ = std::move(list);
}

void CDictionaryEditorApp::SetWindowPlacement(std::unique_ptr<CWindowPlacement> placement) {
  placement_ = std::move(placement);
}

void CDictionaryEditorApp::SetCommandLine(std::unique_ptr<CCommandLine> commandLine) {
  // The shared pointer must leave the old object before the assignment below destroys it. A
  // pointer set to some other object stays untouched. Two nulls match as well, so the first
  // command line given is published.
  if (GetWorkbenchCommandLine() == commandLine_.get()) SetWorkbenchCommandLine(commandLine.get());
  commandLine_ = std::move(commandLine);
}

CDictionaryEditorApp* GetDictionaryEditorApp() { return dynamic_cast<CDictionaryEditorApp*>(sv::GetpApp()); }

bool CDictionaryEditorApp::CreateAccelerators() { return CreateAccelerators(kAcceleratorResources); }

bool CDictionaryEditorApp::CreateAccelerators(const uint16_t (&resourceIds)[3]) {
  DeleteAccelerators();
  for (int set = 0; set < 3; ++set) {
    auto accelerator = std::make_unique<sv::Accelerator>(resourceIds[set]);
    // Sets made before the failure stay in place but get no handler: if set 1 fails, set 0 exists
    // unconnected and set 2 is null.
    if (!accelerator->IsValid()) return false;
    accelerators_[set] = std::move(accelerator);
  }
  for (auto& accelerator : accelerators_) {
    accelerator->PushSelectHdl(sv::Link::Of<&CDictionaryEditorApp::OnAccelerator>(this));
  }
  return true;
}

void CDictionaryEditorApp::DeleteAccelerators() {
  for (auto& accelerator : accelerators_) {
    if (accelerator) RemoveAccel(accelerator.get());
    accelerator.reset();
  }
}

void CDictionaryEditorApp::SelectAccelerators(int set) {
  acceleratorSet_ = set;
  for (auto& accelerator : accelerators_) RemoveAccel(accelerator.get());
  // A number outside 0 to 2 leaves the application without an accelerator, though acceleratorSet_
  // still records it.
  if (set >= 0 && set < 3 && accelerators_[set]) InsertAccel(accelerators_[set].get());
}

sv::Accelerator* CDictionaryEditorApp::GetAccelerator(int set) const {
  return set >= 0 && set < 3 ? accelerators_[set].get() : nullptr;
}

bool CDictionaryEditorApp::ExecuteActiveCommand(uint16_t commandId) {
  return activeWindow_ != nullptr && activeWindow_->ExecuteCommand(commandId);
}

long CDictionaryEditorApp::OnAccelerator(sv::Accelerator* accelerator) {
  return ExecuteActiveCommand(accelerator->GetCurItemId()) ? 1 : 0;
}

namespace {

// The help file's pages are in the interface language of the resources.
char HelpLanguageLetter() {
  const CRefString letter = GetResString(kStrUiLanguageLetter);
  // An empty or longer text is no letter, so the help falls back to English.
  return letter.GetLength() == 1 ? letter.GetText()[0] : 'E';
}

}  // namespace

void CDictionaryEditorApp::SetDictionaryHelp() {
  help_.SetHelpFile(GetProgramDirectory() + "LEXWORKS.HLP");
  help_.SetLanguage(HelpLanguageLetter());
}

void CDictionaryEditorApp::SetGrammarHelp(const CRefString& languageCode) {
  // The code goes in front unchanged: "germ" gives "germGRAM.HLP".
  help_.SetHelpFile(GetProgramDirectory() + languageCode + "GRAM.HLP");
  help_.SetLanguage(HelpLanguageLetter());
}

namespace {

void SayHelpIsNotInstalled(const CRefString& helpFile) {
  const char* text = helpFile.GetText();
  const char* name = text;
  for (const char* p = text; *p != '\0'; ++p) {
    // Both kinds of separator count, so the message ends with the bare file name whichever way the
    // path is written.
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  ShowErrorText(GetResString(kStrHelpNotInstalled) + name);
}

}  // namespace

void CDictionaryEditorApp::StartHelp(uint32_t helpId) {
  if (!help_.Start(helpId)) SayHelpIsNotInstalled(help_.GetHelpFile());
}

void CDictionaryEditorApp::StartHelp(const CRefString& keyword) {
  if (!help_.Start(keyword)) SayHelpIsNotInstalled(help_.GetHelpFile());
}
