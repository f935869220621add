// CEntryEditor: the pane in which the user adds, changes and deletes the
// entries of one word in the dictionaries of a language pair. It reads the
// word's entry from every dictionary that holds it, turns them into a tree
// of sections (a headword per dictionary, its word classes, their
// translation lines), shows one section per row, edits the current row
// through a row control and writes the entries back through its pair
// session.
//
// Dictionaries: the pane numbers dictionaries as the engine's dictionary
// list does (one item per table); every member-numbered engine request
// takes the chain member of the item. A user table laid over a main table
// gives two items for one member: the pane shows such an entry once, under
// the writable item, so a main table is never a store target.
//
// Locks: while the pane is editable it holds the record lock of every entry
// it shows (taken on load, given back on hide, before a new load and when
// the pane goes). A new word is locked in every target dictionary when it
// is saved, so two processes cannot add one word at once. A lock held by
// another process shows message 4347 when editing is tried, 4320 on a
// delete and 4348 on a save.
//
// Saving checks every target first (writable, not locked elsewhere) and
// writes nothing when one of them fails; the unsaved edits then stay in the
// pane and the message names the dictionary. Engine statuses go to the
// database error reporter.
//
// The reading, the locks and the writes are the pane's entry store's
// (EntryEditorStore.h); the pane owns the display (rows, focus, the row
// controls and commands) and names the store's failures to the user. Its
// operations live in a file per family: EntryEditorPane.cpp (wiring, the
// owner's calls, commands, window events), EntryEditorLoading.cpp (the
// word's headwords and its section tree), EntryEditorEditing.cpp (editing
// states, saving, Accept and Reject, deleting) and EntryEditorNavigation.cpp
// (rows and scrolling).
//
// The owner (the entry view) is told of every state change through the
// owner link, called with the pane; it reads GetOwnerState and
// GetCurrentHeadword. Owns its sections, row controls, accelerator and
// fonts; the session, scroll bar and decision buttons are the window's.
// Not copyable.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "model/elements/TransWord.h"
#include "model/rules/ObjectPath.h"
#include "workbench/controls/ScrollControl.h"
#include "workbench/editor/EntryEditorStore.h"
#include "workbench/ui/Accelerator.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Graphics.h"
#include "workbench/ui/Link.h"

class CPairSession;
class CEntrySection;
class CHeadwordSection;
class CWordClassSection;
class CTranslationSection;
class CEditorRow;
class CHeadwordRow;
class CWordClassRow;
class CTranslationRow;
class CEditorCommands;

// The codes the pane leaves for its owner before it calls the owner link.
enum EEditorOwnerState : int32_t {
  kEditorStateLoaded = 0,        // an existing word was loaded; the pane is hidden
  kEditorStateAdding = 1,        // a new word was loaded
  kEditorStateReloaded = 2,      // reloaded after a delete or a save
  kEditorStateRowSelected = 3,   // a row other than row 0 is selected
  kEditorStateDone = 4,          // Accept or Reject ended the editing without changes
  kEditorStateTabOut = 5,        // Tab on the last row
  kEditorStateBackTabOut = 6,    // Shift+Tab on the first row
};

// The command ids of the pane's accelerator.
enum EEditorCommand : uint16_t {
  kEditorCmdCut = 1302,
  kEditorCmdCopy = 1303,
  kEditorCmdPaste = 1304,
  kEditorCmdDelete = 1305,
  kEditorCmdNextControl = 5015,
  kEditorCmdPreviousControl = 5016,
  kEditorCmdWordRight = 5017,
  kEditorCmdWordLeft = 5018,
  kEditorCmdPageUp = 5021,
  kEditorCmdPageDown = 5022,
  kEditorCmdFirstRow = 5025,
  kEditorCmdLastRow = 5026,
  kEditorCmdNewLineOrSection = 5027,
  kEditorCmdDeleteSection = 5028,
  kEditorCmdMoveSectionUp = 5029,
  kEditorCmdMoveSectionDown = 5030,
  kEditorCmdAccept = 5036,
  kEditorCmdReject = 5037,
  kEditorCmdEditMorphology = 5050,
  kEditorCmdEditAttributes = 5051,
  // The window's help key: the editor hands it to the window that owns it.
  kEditorCmdHelp = 5008,
};

// The pane's resources in the dictionary window's resource: the pane, its
// scroll bar, and the accelerator the pane builds for itself.
inline constexpr uint16_t kEditorPaneId = 201;
inline constexpr uint16_t kEditorScrollBarId = 202;
inline constexpr uint16_t kEditorAcceleratorId = 1293;
inline constexpr size_t kEditorFontCount = 10;

class CEntryEditor : public CScrollControl {
 public:
  // The pane from the parent's Control resource, with its three row
  // controls made from the pane's own resource.
  CEntryEditor(sv::Window* parent, const sv::ResId& resId);
  // Releases the locks and removes the accelerator.
  ~CEntryEditor() override;
  CEntryEditor(const CEntryEditor&) = delete;
  CEntryEditor& operator=(const CEntryEditor&) = delete;

  // ---- The entry view's calls ----
  // The window's session (not owned; it must outlive the pane's use of it).
  void SetPairSession(CPairSession* session);
  CPairSession* GetPairSession() const { return session_; }
  void SetScrollBar(sv::ScrollBar* bar);
  // Edits the word at the path when the unsaved changes allow it.
  void EditWordAt(const CObjectPath& path, const CTransWord& word);
  // Removes the accelerator, releases the locks, sends state 0 and hides.
  void HideEditor();
  void SetOwnerLink(const sv::Link& link) { ownerLink_ = link; }
  int32_t GetOwnerState() const { return ownerState_; }
  const CWideString& GetCurrentHeadword() const { return currentHeadword_; }

  // ---- The dictionary window's calls ----
  void SetDecisionButtons(sv::PushButton* accept, sv::PushButton* reject);
  // Loads an empty word to add, when the unsaved changes allow it.
  void AddWord();
  // Deletes the current headword's entry from its dictionary (asks first).
  void DeleteWord();
  void InstallAccelerator();
  void RemoveAccelerator();

  // ---- Editing ----
  // Commits the current row; true when the caller may go on: nothing was
  // modified, or the user chose to save (and the entry was valid) or to
  // drop the changes. With ask false a modified entry answers false.
  [[nodiscard]] bool QuerySaveChanges(bool ask);
  // The Accept and Reject buttons.
  void Accept();
  void Reject();
  // Writes every entry back; true when all of them were written. The
  // entry is shown again (with the user's edits when it failed).
  bool Save();
  // Validates every section; the first failing row is selected.
  [[nodiscard]] bool ValidateAll(bool show);
  // The accelerator's command (also reachable for the window's buttons):
  // true when the pane handled it.
  bool ExecuteCommand(uint16_t command);

  // ---- Rows ----
  void SelectRow(int32_t row, bool force, bool focus);
  void MoveRow(int32_t delta);
  void GoToRow(int32_t row);
  // Stores the current row control into its section; with reset the
  // control counts as not placed any more.
  void CommitRow(bool reset);
  // Loads the current section into its row control.
  void LoadRow();
  // Recounts the rows and adjusts the scroll bar's range and thumb.
  void UpdateScrollBar();
  void SetThumb();
  // Repaints one row's line.
  void InvalidateRow(int32_t row);

  // ---- State, for the owner, the section commands and tests ----
  bool IsEditable() const { return editable_; }
  bool IsAddMode() const { return addMode_; }
  bool IsModified() const { return modified_; }
  bool IsLoading() const { return loading_; }
  bool IsAcceleratorInstalled() const { return acceleratorInstalled_; }
  void SetModified() { modified_ = true; }
  CEntrySection* GetRoot() const { return root_.get(); }
  CEntrySection* GetCurrentSection() const { return currentSection_; }
  CEditorRow* GetCurrentRowControl() const { return currentRowControl_; }
  int32_t GetCurrentRow() const { return currentRow_; }
  int32_t GetRowCount() const { return rowCount_; }
  int32_t GetFirstVisibleRow() const { return firstVisibleRow_; }
  int32_t GetRowsPerPage() const { return rowsPerPage_; }
  int32_t GetRowHeight() const { return rowHeight_; }
  int32_t GetTopMargin() const { return topMargin_; }
  const CEditorEntryList& GetEntryList() const { return store_.GetEntries(); }
  const CTransWord& GetCurrentWord() const { return currentWord_; }
  int32_t GetDefaultDictionary() const { return defaultDictionary_; }
  void SetDefaultDictionary(int32_t item) { defaultDictionary_ = item; }
  CHeadwordRow& GetHeadwordRow() const { return *headwordRow_; }
  CWordClassRow& GetWordClassRow() const { return *wordClassRow_; }
  CTranslationRow& GetTranslationRow() const { return *translationRow_; }
  const std::array<sv::Font, kEditorFontCount>& GetFonts() const { return fonts_; }
  sv::PushButton* GetAcceptButton() const { return acceptButton_; }
  sv::PushButton* GetRejectButton() const { return rejectButton_; }

  // The section at a row (depth-first, row 0 the first headword), the last
  // section past the end, null when there is none; and the row of a
  // section (-1 when it is not in the tree).
  CEntrySection* GetSectionAt(int32_t row) const;
  int32_t GetRowOf(const CEntrySection* section) const;
  // The rows of the tree, the root excluded.
  int32_t CountRows() const;
  // The row control of a section's kind; null for the root.
  CEditorRow* GetRowControl(const CEntrySection* section) const;

  // The message text with the first '%' replaced by the current
  // headword's text ("<curword>" without one) and the first '#' by its
  // dictionary's name ("<curdict>").
  CRefString FormatMessage(const CRefString& text) const;

  // Whether a source language marks gender (noun gender lists).
  bool MarksGender() const;

  // ---- Window events ----
  void MouseMove(const sv::MouseEvent& event) override;
  void MouseButtonDown(const sv::MouseEvent& event) override;
  void MouseButtonUp(const sv::MouseEvent& event) override;
  void Paint(const sv::Rectangle& rect) override;
  void Resize() override;
  void GetFocus() override;

 private:
  friend class CEditorCommands;

  // Loading (EntryEditorLoading.cpp).
  // Headword texts of a word's alternatives, duplicates dropped.
  CRefStringArray CollectEntryTexts();
  bool LoadEntries();
  bool BuildSections();
  // Fills the store's list from the sections, for a save.
  bool CollectEntries(CEditorEntryList& entries);
  void FindWord(const CRefString& text);
  void RefreshHeadword();

  // Editing states and saving (EntryEditorEditing.cpp).
  // Gives the locks back when the pane holds them (while it is editable).
  void ReleaseEntries();
  // A new word takes the lock of its headword in every target dictionary
  // before it is checked and written; false (message 4348) when another
  // process holds one.
  [[nodiscard]] bool LockNewTargets();
  // True when the store's request went through; otherwise shows why it
  // stopped: message 4348 for a lock held elsewhere, a message naming
  // the dictionary for a refused entry.
  [[nodiscard]] bool SaveStepWent(const CEntryStoreResult& result);
  void EditWord(const CTransWord& word);
  void BeginEdit();
  void LoadNewWord(const CTransWord& word);
  void ShowLoadedEntry();
  void Reload();
  void ReloadAfterSave();
  void ResetRowState();

  // Rows and scrolling (EntryEditorNavigation.cpp).
  void ComputeMetrics();
  bool ScrollRows(int32_t delta);
  void ScrollWindow(int32_t delta);
  void SelectRowAt(const sv::Point& point);
  long OnScroll(sv::ScrollBar* bar);

  // Wiring and handlers (EntryEditorPane.cpp).
  long OnAccelerator(sv::Accelerator* accelerator);
  long OnAcceptClick(sv::PushButton* button);
  long OnRejectClick(sv::PushButton* button);
  // A row button's click: its command id.
  long OnRowButton(sv::PushButton* button);
  long OnRowSpinUp(sv::SpinButton* spin);
  long OnRowSpinDown(sv::SpinButton* spin);
  void SetState(int32_t state);
  void WireRowButtons();
  void MakeFonts();

  CPairSession* session_ = nullptr;
  CTransWord currentWord_;
  CObjectPath currentPath_;
  // The word's entries, what was read of them and the locks they hold.
  CEntryEditorStore store_;
  std::unique_ptr<CEntrySection> root_;
  std::unique_ptr<CHeadwordRow> headwordRow_;
  std::unique_ptr<CWordClassRow> wordClassRow_;
  std::unique_ptr<CTranslationRow> translationRow_;
  std::unique_ptr<CEditorCommands> commands_;
  sv::PushButton* acceptButton_ = nullptr;
  sv::PushButton* rejectButton_ = nullptr;
  sv::ScrollBar* scrollBar_ = nullptr;
  sv::Link ownerLink_;
  int32_t ownerState_ = kEditorStateLoaded;
  CWideString currentHeadword_;
  sv::Accelerator accelerator_;
  std::array<sv::Font, kEditorFontCount> fonts_;

  bool loading_ = false;
  bool editable_ = false;
  bool modified_ = false;
  bool addMode_ = false;
  bool mouseCaptured_ = false;
  bool scrolling_ = false;
  bool acceleratorInstalled_ = false;

  int32_t firstVisibleRow_ = 0;
  int32_t currentRow_ = 0;
  int32_t rowsPerPage_ = 1;
  int32_t scrollRange_ = -1;
  int32_t rowCount_ = 0;
  int32_t rowHeight_ = 1;
  int32_t topMargin_ = 0;

  CEditorRow* currentRowControl_ = nullptr;
  CEntrySection* currentSection_ = nullptr;
  int32_t defaultDictionary_ = 0;
};
