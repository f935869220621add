// CLanguagePairDialog: the dialog in which the user chooses, at start-up,
// the translation direction whose dictionaries the first window shows.
//
// One engine with exactly two directions (one language pair both ways) is
// offered as two radio buttons in a group box; anything else as a list of
// every direction in the engine list's order. The first direction is
// preselected either way; a double click in the list chooses and closes
// as OK. The Help button is made but kept hidden, so the dialog shows OK
// and Cancel only.
#pragma once

#include <cstdint>
#include <memory>

#include "workbench/common/PairSession.h"
#include "workbench/controls/AttachLayout.h"
#include "workbench/controls/BaseWorkWindow.h"
#include "workbench/ui/Controls.h"

class CEngineList;

enum : uint16_t { kLanguagePairDialogResource = 290 };

class CLanguagePairDialog : public CBaseDialog {
 public:
  // The engine list must have counted its pairs.
  CLanguagePairDialog(sv::Window* parent, uint16_t resourceId, CEngineList& engines);
  ~CLanguagePairDialog() override;

  // Opens the chosen pair under the wait pointer; empty when it cannot be
  // opened.
  CPairSession GetChosenSession();

  int32_t GetChosenPair() const { return chosenPair_; }
  int32_t GetChosenSource() const { return chosenSource_; }
  int32_t GetChosenTarget() const { return chosenTarget_; }
  bool IsRadioPresentation() const { return radio_; }

  // The controls, for tests and screenshots.
  sv::ListBox& GetList() { return list_; }
  sv::RadioButton& GetFirstRadio() { return firstRadio_; }
  sv::RadioButton& GetSecondRadio() { return secondRadio_; }
  sv::PushButton& GetOkButton() { return ok_; }
  sv::PushButton& GetCancelButton() { return cancel_; }
  sv::PushButton& GetHelpButton() { return help_; }
  sv::FixedText& GetPrompt() { return prompt_; }
  sv::GroupBox& GetGroup() { return group_; }

 private:
  void Choose(int32_t pair);
  void SizeButtons();
  void PresentRadios();
  void PresentList();
  void LayOut();

  long OnOk(sv::Button*);
  long OnCancel(sv::Button*);
  long OnHelp(sv::Button*);
  long OnFirstRadio(sv::Button*);
  long OnSecondRadio(sv::Button*);
  long OnListSelect(sv::ListBox*);
  long OnListDoubleClick(sv::ListBox*);

  CEngineList& engines_;
  sv::PushButton ok_;
  sv::PushButton cancel_;
  sv::PushButton help_;
  sv::RadioButton firstRadio_;
  sv::RadioButton secondRadio_;
  sv::FixedText prompt_;
  sv::ListBox list_;
  sv::GroupBox group_;
  CAttachLayout layout_;
  int32_t chosenPair_ = 0;
  int32_t chosenSource_ = -1;
  int32_t chosenTarget_ = -1;
  int32_t uiLanguage_ = 0;
  bool radio_ = false;
};

// Runs the dialog centred on the screen: the chosen pair's session after
// OK, an empty session after Cancel or when the pair cannot be opened.
CPairSession RunLanguagePairDialog(CEngineList& engines);
