// CDictionaryWindow: the workbench's main window, one per open view of a
// language pair. A toolbar of eight bitmap buttons, the search panel (the
// search field with its history, the headword list, Accept and Reject)
// and the entry view, which shows the entry of the current word or hosts
// the entry editor in the same place.
//
// The window owns the current word, the entries on show and three pair
// sessions: the current one (everything shown uses it; the search panel
// and the entry view point at it, so they follow a switch of direction),
// the forward one (the pair as opened) and the reversed one (the same pair
// the other way). It switches between browsing and editing, between the
// full view (with the search panel) and the compact one, and between the
// two directions, and opens other dictionary windows (a cross-reference)
// and the inflection window.
//
// The open dictionary windows form one list in creation order; at most
// twice the engine list's pair count may be open at once. A window is made
// with new and deletes itself when it closes.
#pragma once

#include <cstdint>
#include <vector>

#include "base/strings/RefString.h"
#include "model/elements/TransWord.h"
#include "workbench/common/PairSession.h"
#include "workbench/controls/AttachLayout.h"
#include "workbench/controls/BaseWorkWindow.h"
#include "workbench/controls/BitmapButton.h"
#include "workbench/entryview/EntryView.h"
#include "workbench/search/SearchPanel.h"

class CEntryEditor;

enum : uint16_t { kDictionaryWindowResource = 1293 };

// The window's command ids (accelerator set 0 and the toolbar).
enum : uint16_t {
  kCmdClose = 1203,
  kCmdCut = 1302,
  kCmdCopy = 1303,
  kCmdPaste = 1304,
  kCmdDeleteForward = 1305,
  kCmdCopyAlt = 5005,
  kCmdSearch = 5002,
  kCmdHelp = 5008,
  kCmdNextControl = 5015,
  kCmdPreviousControl = 5016,
  kCmdEnter = 5023,
  kCmdCutAlt = 5033,
  kCmdPasteAlt = 5034,
};

class CDictionaryWindow : public CBaseWorkWindow {
 public:
  // A window in the full view (full flag set) or the compact one.
  CDictionaryWindow(const CPairSession& session, bool fullView);
  ~CDictionaryWindow() override;

  // CBaseWorkWindow.
  uint16_t GetResourceId() const override { return kDictionaryWindowResource; }
  sv::Size GetMinimumSize() const override;
  bool ExecuteCommand(uint16_t commandId) override;
  void Resize() override;
  void Move() override;
  void Activate() override;
  void Deactivate() override;
  bool Close() override;

  virtual bool IsDictionaryWindow() const { return true; }
  virtual CPairSession GetPairSession() const { return current_; }
  virtual void SetPairSession(const CPairSession& session);
  virtual CRefString GetTitleText() const;

  // Brings the window to the front and shows the word's entry; false when
  // the word is no entry (with the flag, after message 1299).
  bool LookUpWord(const CRefString& word, bool notFoundMessage);
  void SetCurrentWord(const CRefString& word, bool updateField);
  const CRefString& GetCurrentWord() const { return currentWord_; }
  bool ShowEntry(bool notFoundMessage);
  void AttachSession(const CPairSession& session);
  void UpdateTitle();
  void ApplyView(bool full);
  void UpdateToolbar(bool active);

  // Button handlers (also the commands' actions).
  long OnSearchButton(sv::Button*);
  long OnSwitchLanguage(sv::Button*);
  long OnInflect(sv::Button*);
  long OnCopy(sv::Button*);
  long OnEditButton(sv::Button*);
  long OnAddWord(sv::Button*);
  long OnDeleteWord(sv::Button*);
  long OnHelp(sv::Button*);
  long OnDecisionButton(sv::Button*);
  long OnSearchChanged(CSearchPanel*);
  long OnCrossReference(CEntryView*);
  long OnEditorNotify(CEntryEditor* editor);
  long OnIsEditing(CEntryView*);
  long OnViewSelect(CEntryView*);

  // State and parts, for the application and tests.
  bool IsEditing() const { return editing_; }
  bool IsFullView() const { return fullView_; }
  bool IsReversed() const { return reversedDirection_; }
  bool IsDeleteEnabled() const { return deleteEnabled_; }
  const CPairSession& GetCurrentSession() const { return current_; }
  const CPairSession& GetForwardSession() const { return forward_; }
  const CPairSession& GetReversedSession() const { return reversed_; }
  const CTransWordArray& GetEntries() const { return entries_; }
  CSearchPanel& GetSearchPanel() { return panel_; }
  CEntryView& GetEntryView() { return view_; }
  CBitmapButton& GetButton(int index);  // 0 Search ... 7 Help
  const std::vector<sv::Window*>& GetTabOrder() const { return tabOrder_; }

 private:
  void BuildToolbarConstraints(CAttachLayout& layout, bool& added);
  bool BuildLayouts();
  void SetButtonState(CBitmapButton& button, int state);
  // Enables the button when the window is active and nothing stands in the
  // way (whyNot 0); otherwise disables it, its tooltip naming the string
  // whyNot as the reason.
  void SetButtonUsable(CBitmapButton& button, bool active, uint16_t whyNot);
  void MoveFocus(int step);
  void DeleteForward();
  bool FieldHasFocus();
  // Keeps the position (and the output size) for the next run.
  void StorePlacement(bool withSize);
  // The selection's source and target texts without '*' and outer blanks.
  void GetSelectionTexts(CRefString& source, CRefString& target, int32_t& kind) const;
  CAttachLayout& ActiveLayout() { return fullView_ ? full_ : compact_; }

  // The sessions and the entries come first: the search panel, the entry
  // view and its editor point at them until they are gone themselves.
  CRefString currentWord_;
  CTransWordArray entries_;
  CPairSession current_;
  CPairSession forward_;
  CPairSession reversed_;
  CBitmapToggleButton search_;
  CBitmapButton switch_;
  CBitmapButton inflect_;
  CBitmapButton copy_;
  CBitmapToggleButton edit_;
  CBitmapButton add_;
  CBitmapButton delete_;
  CBitmapButton help_;
  CSearchPanel panel_;
  CEntryView view_;
  CAttachLayout full_;
  CAttachLayout compact_;
  bool editing_ = false;
  bool fullView_ = true;
  bool deleteEnabled_ = false;
  bool reversedDirection_ = false;
  std::vector<sv::Window*> tabOrder_;
};

// Opens a window for a copy of the session and looks the word up in it;
// message 1302 when the window limit is reached. Null when no window was
// made.
CDictionaryWindow* OpenDictionaryWindow(const CPairSession& session, const CRefString& word,
                                        bool notFoundMessage);
// With reuse, a window of the same languages that is not editing looks the
// word up instead of a new one.
CDictionaryWindow* OpenOrActivateDictionaryWindow(const CPairSession& session, const CRefString& word,
                                                  bool notFoundMessage, bool reuse);
CDictionaryWindow* FindDictionaryWindow(const CPairSession& session);
// True when twice the engine list's pair count of windows are open.
bool IsWindowLimitReached();
uint32_t GetDictionaryWindowCount();
CDictionaryWindow* GetDictionaryWindow(uint32_t index);
