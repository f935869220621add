// CInflectionWindow: the document window that shows every inflected form
// of one dictionary word of a language pair. A toolbar (search toggle,
// copy, switch language, help), a search panel like the dictionary
// window's, a list of the word's forms and a table pane (CInflectionPane)
// of the selected form's inflections.
//
// The window knows nothing of inflection: for the current word it asks the
// engine, through its pair session, for the forms and inflections of the
// word's part of speech (the language definition of the source language)
// and for each row's inflected form. A row is shown only when its name and
// its inflected form are both non-empty; a form without a shown row is not
// listed, so list positions map to form indexes through the form map.
// While the engine cannot inflect an entry (it answers an empty text with
// status 11), a row's form is generated from the source language's
// inflection tables instead, the definition's form n and inflection m
// being the tables' group n + 1 and form m + 1.
//
// One window per language pair: OpenInflectionWindow reuses the open
// window whose current session matches (same languages, engine and
// dictionary order), else makes one. The window keeps three sessions of
// its own: the current one, the direction it was opened with and the
// reverse direction; "Sprache wechseln" swaps between the last two.
//
// A window is made with new and deletes itself when closed; it lists
// itself among the open inflection windows while it exists (that list
// reports memory exhaustion with status 3000 and empties itself). Not
// copyable.
#pragma once

#include <cstdint>
#include <memory>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "model/EngineContainers.h"
#include "model/elements/TransWord.h"
#include "model/reading/ReadingHandles.h"
#include "workbench/common/PairSession.h"
#include "workbench/controls/AttachLayout.h"
#include "workbench/controls/BaseWorkWindow.h"
#include "workbench/controls/BitmapButton.h"
#include "workbench/controls/FocusList.h"
#include "workbench/inflection/InflectionPane.h"
#include "workbench/search/SearchPanel.h"
#include "workbench/ui/Controls.h"

class CWindowPlacement;

inline constexpr uint16_t kInflectionWindowResource = 4350;
inline constexpr uint16_t kInflectionWindowIcon = 260;

// The window's commands (accelerator set 2).
enum : uint16_t {
  kCmdFocusNext = 5015,
  kCmdFocusPrevious = 5016,
  kCmdAcceptSearch = 5023,
  kCmdInflectionHelp = 5008,
};

class CInflectionWindow : public CBaseWorkWindow, public CInflectionSource {
 public:
  // Made from the window resource over a copy of the session; shows the
  // source language's own name looked up as a word, with the search panel
  // shown, and becomes the active window.
  CInflectionWindow(sv::Window* parent, uint16_t resourceId, const CPairSession& session);
  ~CInflectionWindow() override;
  CInflectionWindow(const CInflectionWindow&) = delete;
  CInflectionWindow& operator=(const CInflectionWindow&) = delete;

  // The word and the alternative (counted from 1) to show; with update the
  // search field shows the headword too (history kept).
  void ShowEntryWord(const CTransWord& word, int32_t alternative, bool update);
  // Looks the text up as an entry and shows its first reading; a text that
  // is no entry changes nothing but the search field (with update).
  void ShowWord(const CWideString& text, bool update);
  // The text of the selected row; empty when none is selected.
  CWideString GetSelectedInflection() const;

  // CInflectionSource: what the pane draws.
  CWideString GetHeadword() const override;
  CWideString GetTranslation() const override;
  CRefString GetPartOfSpeechLabel() const override;
  int32_t GetInflectionCount(int32_t form) const override;
  CRefString GetInflectionName(int32_t form, int32_t inflection) const override;
  CWideString GetInflectedForm(int32_t form, int32_t inflection) const override;
  CWideString GetSearchedWord() const override;
  void OnInflectionSelected() override;

  // CBaseWorkWindow.
  uint16_t GetResourceId() const override { return kInflectionWindowResource; }
  sv::Size GetMinimumSize() const override;
  bool ExecuteCommand(uint16_t commandId) override;
  void Resize() override;
  void Move() override;
  // Escape closes the window, as its close box does.
  void KeyInput(const sv::KeyEvent& event) override;
  // Moves the window next to the other one, inside the screen.
  void PlaceBeside(const sv::Window& other);
  void Activate() override;
  void Deactivate() override;

  // A copy of the current session; a new current session (and its word).
  CPairSession GetPairSession() const { return session_; }
  void SetPairSession(const CPairSession& session);
  CRefString GetTitleText() const;

  // Handlers.
  long OnSearchToggle(CBitmapButton* button);
  long OnCopy(CBitmapButton* button);
  long OnSwitchLanguage(CBitmapButton* button);
  long OnHelp(CBitmapButton* button);
  long OnFormSelect(sv::ListBox* list);
  long OnSearchChanged(CSearchPanel* panel);

  // The parts, for the application and the tests.
  const CPairSession& GetCurrentSession() const { return session_; }
  CInflectionPane& GetPane() { return pane_; }
  sv::ListBox& GetFormsList() { return formsList_; }
  sv::ScrollBar& GetPaneScrollBar() { return paneBar_; }
  CSearchPanel& GetSearchPanel() { return searchPanel_; }
  CBitmapToggleButton& GetSearchToggle() { return searchToggle_; }
  CBitmapButton& GetCopyButton() { return copyButton_; }
  CBitmapButton& GetSwitchButton() { return switchButton_; }
  CBitmapClickButton& GetHelpButton() { return helpButton_; }
  bool IsSearchPanelShown() const { return searchShown_; }
  // The form index shown at a list position; -1 past the list.
  int32_t GetFormOfPosition(uint16_t position) const;
  uint8_t GetPartOfSpeech() const;
  int32_t GetAlternative() const { return alternative_; }
  const CTransWord& GetCurrentWord() const { return word_; }

  // Where the window keeps its size and position (not owned; null keeps
  // nothing). The application sets its record once at start-up.
  static void SetPlacementRecord(CWindowPlacement* placement);

 private:
  void BuildLayouts();
  void InstallLinks();
  void RefreshForms();
  bool IsRowShown(int32_t form, int32_t inflection) const;
  bool HasInflections(int32_t form) const;
  void SelectSearchedInflection();
  void ShowSearchPanel();
  void HideSearchPanel();
  void UpdateTitle();
  void SizeFormsList();
  CAttachLayout& ActiveLayout() { return searchShown_ ? layoutA_ : layoutB_; }
  const CAttachLayout& ActiveLayout() const { return searchShown_ ? layoutA_ : layoutB_; }
  void StorePlacement(bool size);
  // The source or target side of the current word at the alternative.
  CTransInfoHandle SideOf(int32_t side) const;
  // The word narrowed to the alternative the window shows.
  CTransWord ShownReading() const;
  // The rule language's value of the noun's own gender (masculine,
  // feminine or neuter); 0 for a word of no single gender.
  int32_t GetOwnGenderValue() const;
  void RedrawButton(CBitmapButton& button, int state);

  CBitmapToggleButton searchToggle_;
  CBitmapButton copyButton_;
  CBitmapButton switchButton_;
  CBitmapClickButton helpButton_;
  CSearchPanel searchPanel_;
  CUIntArray formMap_;
  sv::ListBox formsList_;
  CInflectionPane pane_;
  // The pane's own scroll bar: long paradigms scroll instead of ending at
  // the window's edge.
  sv::ScrollBar paneBar_;
  CAttachLayout layoutA_;
  CAttachLayout layoutB_;
  CFocusList focus_;
  CRefString titleTemplate_;
  CPairSession session_;
  CPairSession firstSession_;
  CPairSession reverseSession_;
  int32_t cachedSourceLanguage_ = -1;
  uint8_t lastPartOfSpeech_ = 0;
  CTransWord word_;
  int32_t alternative_ = 1;
  CRefStringArray partOfSpeechNames_;
  bool searchShown_ = false;
  bool built_ = false;
};

// The first open window whose current session matches the session; null
// when none does.
CInflectionWindow* FindInflectionWindow(const CPairSession& session);
// Shows the word in the pair's window, made when there is none; an open
// window is updated in place, not brought to the front. A new window
// without a saved size opens beside the given window (to its right, or to
// its left where the screen has no room), so that it hides neither.
CInflectionWindow* OpenInflectionWindow(const CPairSession& session, const CTransWord& word,
                                        int32_t alternative, const sv::Window* beside = nullptr);
// The open inflection windows, in the order they were made.
uint32_t GetInflectionWindowCount();
CInflectionWindow* GetInflectionWindow(uint32_t index);
