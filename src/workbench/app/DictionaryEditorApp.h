// CDictionaryEditorApp: the workbench's one application object. It holds
// the three accelerator sets and routes the command of a pressed key to
// the active document window, installs the program-wide message hook, and
// starts the help files.
//
// Accelerator sets 0, 1 and 2 come from the resources 1293, 1294 and 259.
// They are made in that order and stop at the first that cannot be made;
// only when all three exist are they connected, so that a key reaches the
// active window through OnAccelerator. Selecting a set removes all three
// from the application and inserts the chosen one; a set that was not made
// inserts nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/core/MessageHook.h"
#include "base/strings/RefString.h"
#include "workbench/common/BaseApplication.h"
#include "workbench/ui/Accelerator.h"
#include "workbench/ui/Services.h"

class CBaseWorkWindow;
class CCommandLine;
class CEngineList;
class CSplashWindow;
class CWindowPlacement;

enum : uint16_t {
  kAcceleratorResourceMain = 1293,    // set 0: the dictionary window
  kAcceleratorResourceDialog = 1294,  // set 1: made, selected by no window
  kAcceleratorResourceTabs = 259,     // set 2: the inflection window
};

namespace sv {
class CResourceSet;
}

class CDictionaryEditorApp : public CBaseApplication {
 public:
  // Installs ShowErrorText as the message hook; the destructor puts the
  // previous hook back.
  CDictionaryEditorApp();
  ~CDictionaryEditorApp() override;

  // The program's whole run: splash, engine list, window placement, command
  // line, the pair dialog, the first dictionary window, the event loop and
  // the tear-down. Start-up that stops early (no engine, no pair, the
  // dialog cancelled) ends without writing the placement file.
  int Main(int argc, char** argv) override;
  // The texts of the interface language (LoadInterfaceTexts) and the
  // application's title in it; a refused translation is reported by Main,
  // once the toolkit can show it. Main prepares them itself when the run
  // did not.
  void PrepareTexts() override;

  // The document window that is active, or null; the document windows set
  // themselves when activated and null when deactivated or destroyed.
  void SetActiveWindow(CBaseWorkWindow* window) override { activeWindow_ = window; }
  CBaseWorkWindow* GetActiveWindow() const override { return activeWindow_; }

  // Makes the three sets; true when all three exist (and are connected).
  [[nodiscard]] bool CreateAccelerators();
  // The same from other resources, set by set.
  [[nodiscard]] bool CreateAccelerators(const uint16_t (&resourceIds)[3]);
  void DeleteAccelerators();
  void SelectAccelerators(int set) override;
  int GetAcceleratorSet() const { return acceleratorSet_; }
  sv::Accelerator* GetAccelerator(int set) const;

  // True when the active window exists and carried the command out.
  bool ExecuteActiveCommand(uint16_t commandId);
  // The accelerators' select handler.
  long OnAccelerator(sv::Accelerator* accelerator);

  // Help: the dictionary help file, or the grammar help file of a language
  // given by its four-letter code ("germ" for German).
  void SetDictionaryHelp() override;
  void SetGrammarHelp(const CRefString& languageCode) override;
  // The help window opens at the page asked for, in the interface
  // language; a help file that is not there (or holds no such page) is
  // reported as help not installed, with the file's name.
  void StartHelp(uint32_t helpId) override;
  void StartHelp(const CRefString& keyword) override;
  sv::Help& GetHelp() { return help_; }

  // What the program's run owns: the engine list, the window placement and
  // the command line (each null until start-up makes it). Tests and tools
  // give the application objects of their own; the application owns what
  // it is given.
  CEngineList* GetEngineList() const { return engineList_.get(); }
  CWindowPlacement* GetWindowPlacement() const { return placement_.get(); }
  CCommandLine* GetCommandLine() const { return commandLine_.get(); }
  void SetEngineList(std::unique_ptr<CEngineList> list);
  void SetWindowPlacement(std::unique_ptr<CWindowPlacement> placement);
  void SetCommandLine(std::unique_ptr<CCommandLine> commandLine);

 protected:
  // The engine list of the run (null when it cannot be made); tests give
  // one over an engine of their own.
  virtual std::unique_ptr<CEngineList> CreateEngineList();

 private:
  void ShowSplash();
  // Engine list, interface language, window placement; false without an
  // engine list.
  bool Initialize();
  void Exit();

 public:

 private:
  std::unique_ptr<sv::Accelerator> accelerators_[3];
  int acceleratorSet_ = 0;
  sv::Help help_;
  CBaseWorkWindow* activeWindow_ = nullptr;
  MessageHookFn previousHook_ = nullptr;
  std::unique_ptr<CEngineList> engineList_;
  std::unique_ptr<CWindowPlacement> placement_;
  std::unique_ptr<CCommandLine> commandLine_;
  std::unique_ptr<CSplashWindow> splash_;
  bool textsPrepared_ = false;
  std::string textsError_;
};

// The Windows language id of the interface-language letter (string 15312):
// E 9, S 10, G 7, F 12, I 16, P 22; English for anything else.
int32_t UiLanguageFromLetter(const CRefString& letter);

// The interface-language letter of a locale's name ("es_ES.UTF-8" S,
// "de_AT@euro" G): the letter of its language when the workbench speaks
// it, E (English) for any other and for "C" or "POSIX".
CRefString InterfaceLetterOfLocale(const std::string& locale);
// The letter of the user's locale of messages: LC_ALL, else LC_MESSAGES,
// else LANG (the first one set and not empty); E when none is.
CRefString LocaleInterfaceLetter();

// Brings the resources into the interface language of their string 15312
// (an empty letter, the installation's "not chosen", takes the user's
// locale's and is written into the set):
// the shipped texts are German, every other language replaces them with
// its translation (`texts/<letter>.res` beside the resources). A missing or
// refused translation leaves the German texts; a refused one is reported
// in *error when given, else through the message hook. Answers the Windows
// language id.
int32_t LoadInterfaceTexts(sv::CResourceSet& resources, std::string* error = nullptr);

// The message of a start-up that found no language pair: the text of
// string 15546, then the directory the engine searched on a line of its
// own (left out when the list cannot say).
CRefString NoEnginesMessage(CEngineList& engines);

// The application when it is the dictionary editor, else null.
CDictionaryEditorApp* GetDictionaryEditorApp();
