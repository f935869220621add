// The life of the workbench program: start-up, the event loop and the
// tear-down, as CDictionaryEditorApp::Main runs them.
#include <new>
#include <string>

#include "base/core/MessageHook.h"
#include "platform/Environment.h"

#include "model/grammar/LanguageTable.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/app/DictionaryWindow.h"
#include "workbench/app/SplashWindow.h"
#include "workbench/common/CommandLine.h"
#include "workbench/common/EngineList.h"
#include "workbench/common/Messages.h"
#include "workbench/common/WindowPlacement.h"
#include "workbench/dialogs/LanguagePairDialog.h"
#include "workbench/inflection/InflectionWindow.h"
#include "workbench/ui/Resources.h"

int32_t UiLanguageFromLetter(const CRefString& letter) {
  // Only one upper-case letter of the language table counts.
  if (letter.GetLength() != 1 || letter.GetUpper() != letter) return kLangIdEnglish;
  const int language = LanguageIdFromLetter(letter.GetText()[0]);
  return language == kLanguageNone ? kLangIdEnglish : LanguageIdToLangId(language);
}

CRefString InterfaceLetterOfLocale(const std::string& locale) {
  // The language is what stands before the territory, the code set and
  // the modifier: "pt" of "pt_BR.UTF-8", "de" of "de@euro".
  const std::string language = locale.substr(0, locale.find_first_of("_.@"));
  static const struct {
    const char* code;
    const char* letter;
  } kSpoken[] = {{"en", "E"}, {"es", "S"}, {"de", "G"}, {"fr", "F"}, {"it", "I"}, {"pt", "P"}};
  for (const auto& spoken : kSpoken) {
    if (language == spoken.code) return CRefString(spoken.letter);
  }
  return CRefString("E");
}

CRefString LocaleInterfaceLetter() {
  // The locale of messages as the C library chooses it: the first of the
  // three that is set and not empty.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value;
    if (PlatformGetEnv(name, value) && !value.empty()) return InterfaceLetterOfLocale(value);
  }
  return CRefString("E");
}

int32_t LoadInterfaceTexts(sv::CResourceSet& resources, std::string* error) {
  CRefString letterText;
  (void)resources.GetString(kStrUiLanguageLetter, letterText);
  if (letterText.IsEmpty()) {
    // The installation names no language of its own: the user's locale
    // chooses, and the choice is written into the set, so that whoever
    // reads the letter later (the help, the engine's texts) reads the same.
    letterText = LocaleInterfaceLetter();
    const std::string line = "String " + std::to_string(kStrUiLanguageLetter) + " \"" +
                             std::string(letterText.GetText()) + "\"\n";
    (void)(resources.HasString(kStrUiLanguageLetter) ? resources.LoadTranslation(line, "locale")
                                                     : resources.LoadText(line, "locale"));
  }
  const int32_t uiLanguage = UiLanguageFromLetter(letterText);
  if (uiLanguage == kLangIdGerman) return uiLanguage;
  const char letter = GetLanguageLetter(LangIdToLanguageId(uiLanguage));
  if (!resources.LoadTranslationNamed(std::string(1, letter)) && !resources.GetError().empty()) {
    if (error != nullptr) {
      *error = resources.GetError();
    } else {
      CallMessageHook(resources.GetError().c_str());
    }
  }
  return uiLanguage;
}

void CDictionaryEditorApp::PrepareTexts() {
  textsError_.clear();
  (void)LoadInterfaceTexts(sv::GetResources(), &textsError_);
  SetAppName(GetResString(kStrApplicationTitle));
  textsPrepared_ = true;
}

CRefString NoEnginesMessage(CEngineList& engines) {
  // The directory on a line of its own: it reads the same in every
  // interface language, and a user can look there at once.
  const CRefString directory = engines.GetSearchedDirectory();
  CRefString message = GetResString(kStrNoEngines);
  if (!directory.IsEmpty()) message += "\n" + directory;
  return message;
}

std::unique_ptr<CEngineList> CDictionaryEditorApp::CreateEngineList() {
  return std::unique_ptr<CEngineList>(new (std::nothrow) CEngineList());
}

void CDictionaryEditorApp::ShowSplash() {
  splash_.reset(new (std::nothrow) CSplashWindow());
  if (!splash_) return;
  CenterWindow(*splash_);
  splash_->Show();
  splash_->Update();
}

bool CDictionaryEditorApp::Initialize() {
  SetEngineList(CreateEngineList());
  if (!engineList_) return false;
  const int32_t uiLanguage = UiLanguageFromLetter(GetResString(kStrUiLanguageLetter));
  engineList_->SetUiLanguage(uiLanguage);
  engineList_->SetDirectoryUiLanguage(uiLanguage);
  SetWindowPlacement(std::unique_ptr<CWindowPlacement>(new (std::nothrow) CWindowPlacement()));
  if (placement_) placement_->Read();
  CInflectionWindow::SetPlacementRecord(placement_.get());
  return true;
}

void CDictionaryEditorApp::Exit() {
  // Windows still open when the loop was ended from outside close now.
  while (GetDictionaryWindowCount() > 0) delete GetDictionaryWindow(0);
  while (GetInflectionWindowCount() > 0) delete GetInflectionWindow(0);
  SetCommandLine(nullptr);
  if (engineList_) engineList_->CloseAll();
  engineList_.reset();
  if (placement_) (void)placement_->Write();
  CInflectionWindow::SetPlacementRecord(nullptr);
  placement_.reset();
  splash_.reset();
  DeleteAccelerators();
}

int CDictionaryEditorApp::Main(int argc, char** argv) {
  CBaseApplication::Main(argc, argv);
  activeWindow_ = nullptr;
  SetCommandLine(nullptr);
  // The splash's title is already in the interface language.
  if (!textsPrepared_) PrepareTexts();
  textsPrepared_ = false;
  if (!textsError_.empty()) CallMessageHook(textsError_.c_str());
  ShowSplash();
  if (!Initialize()) {
    ShowMessage(kStrCannotInitialize);
    splash_.reset();
    return 1;
  }
  SetCommandLine(std::unique_ptr<CCommandLine>(new (std::nothrow) CCommandLine()));
  bool directoriesReady = commandLine_ != nullptr;
  if (commandLine_) {
    (void)commandLine_->Parse(argc, argv);
    // The program directory could not be set up: no dialog, no loop.
    if (commandLine_->TakeFailed()) directoriesReady = false;
  }
  if (directoriesReady) {
    if (engineList_->CountPairs() < 1) {
      ShowErrorText(NoEnginesMessage(*engineList_));
      splash_.reset();
      return 1;
    }
    (void)CreateAccelerators();
    CPairSession session = RunLanguagePairDialog(*engineList_);
    if (session.IsEmpty()) {
      splash_.reset();
      DeleteAccelerators();
      return 0;
    }
    splash_.reset();
    OpenOrActivateDictionaryWindow(session, CRefString(), false, false);
    Execute();
  }
  Exit();
  return 0;
}
