// CSearchPanel: where the user types a word. It couples the search field
// (a history combo box) with the headword list and decides which word is
// current: the typed text when the dictionaries know it as an entry,
// otherwise the headword nearest to it. Whenever the current word changes
// it calls the owner's change Link with the panel.
//
// The panel is not a window: it is a group of controls made from the
// owner's resource (labels, field, list and its scroll bar, accept and
// reject buttons, and a frame whose resizing re-lays them out), kept in
// place by an attachment layout over the owner. The field and the buttons
// fill the left half of the frame, the list and its bar the right half.
// The two buttons stay hidden unless the owner shows them.
//
// Typing looks nothing up while more keys are waiting: one look-up runs
// after the last key, from a short timer once no key is waiting any more
// (so a change whose keys were still queued is never left unlooked-up). The pair session is not owned and must outlive the
// panel (or be replaced first). Not copyable.
#pragma once

#include <cstdint>

#include "base/strings/WideString.h"
#include "workbench/controls/AttachLayout.h"
#include "workbench/search/HeadwordList.h"
#include "workbench/search/HistoryComboBox.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Link.h"
#include "workbench/ui/Services.h"

class CPairSession;

// The frame around the panel's controls: its only task is to tell the
// panel when it changes size.
class CSearchPanelFrame : public sv::Control {
 public:
  CSearchPanelFrame(sv::Window* parent, const sv::ResId& resId) : sv::Control(parent, resId) {}
  void Resize() override { resizeHdl_.Call(this); }
  void SetResizeHdl(const sv::Link& link) { resizeHdl_ = link; }

 private:
  sv::Link resizeHdl_;
};

// The history the panel gives its field.
inline constexpr int16_t kSearchHistoryLimit = 20;
// How long the look-up of a change waits while keys are queued, before it
// asks again.
inline constexpr uint32_t kSearchPauseMilliseconds = 30;

class CSearchPanel {
 public:
  // The controls of those ids in the owner's resource: frame, the label of
  // the field, the field, the label of the list, the list, its scroll bar,
  // the accept and the reject button. The dictionary window's ids are
  // 16, 17, 18, 19, 20, 21, 9 and 10.
  CSearchPanel(sv::Window& owner, const CWideString& text, uint16_t frameId, uint16_t labelId,
               uint16_t fieldId, uint16_t listLabelId, uint16_t listId, uint16_t scrollBarId,
               uint16_t acceptId, uint16_t rejectId);
  ~CSearchPanel();
  CSearchPanel(const CSearchPanel&) = delete;
  CSearchPanel& operator=(const CSearchPanel&) = delete;

  // Lays the controls out, attaches the list to the session and shows the
  // field's word in it. REQUIRES: the session outlives the panel.
  void SetPairSession(CPairSession* session);
  // Solves the layout and shows its controls (the buttons only when they
  // are marked shown); hides them all.
  void ShowLayout();
  void HideLayout();
  void ShowButtons();
  void HideButtons();
  bool AreButtonsShown() const { return buttonsShown_; }
  void SetChangeHdl(const sv::Link& link) { changeHdl_ = link; }
  // Shows the word in the field and the list; clear empties the history
  // first. Also gives the field the source language's accent classes.
  void SetSearchText(const CWideString& text, bool clearHistory);
  const CWideString& GetCurrentWord() const { return currentWord_; }
  // Whether the last look-up found the field's text as an entry.
  bool IsExact() const { return exact_; }
  // The field holds text that the dictionary's alphabet cannot spell: no
  // headword is near it and the current word is empty.
  bool HasNoNeighbour() const { return noNeighbour_; }

  // The controls, for the owner (its links on the buttons, focus order).
  CHistoryComboBox& GetSearchField() { return field_; }
  CHeadwordList& GetHeadwordList() { return list_; }
  sv::ScrollBar& GetScrollBar() { return scrollBar_; }
  sv::PushButton& GetAcceptButton() { return accept_; }
  sv::PushButton& GetRejectButton() { return reject_; }
  CSearchPanelFrame& GetFrame() { return frame_; }
  sv::FixedText& GetLabel() { return label_; }
  sv::FixedText& GetListLabel() { return listLabel_; }
  // The mark over the field whole, also when the label shows it shortened.
  const sv::String& GetMark() const { return mark_; }
  const CAttachLayout& GetLayout() const { return layout_; }

  // Handlers of the controls' Links.
  long OnSearchModify(sv::Edit* field);
  long OnSearchSelect(sv::ComboBox* field);
  long OnHeadwordSelect(CHeadwordList* list);
  long OnHeadwordDoubleClick(CHeadwordList* list);
  long OnFrameResize(CSearchPanelFrame* frame);
  long OnPauseTimeout(sv::Timer* timer);
  // Up or Down in the field: the focus goes into the headword list, whose
  // highlighted line is the word shown.
  long OnFieldArrow(CHistoryComboBox* field);
  // Whether a look-up waits for the user to pause.
  bool IsLookupPending() const { return pauseTimer_.IsActive(); }

 private:
  void SizeControls();
  void AddConstraints();
  // Solves the layout; the field then keeps one line's height, as the
  // toolkit draws the drop-down list apart.
  void SolveLayout();
  void KeepFieldHeight();
  // Shows the field's text in the list; true when it is an entry, else
  // the current word is the list's headword.
  bool SyncList();
  // Looks the field's text up and notifies when the current word changed;
  // false (nothing done) while keys are queued.
  [[nodiscard]] bool LookUpTypedText();
  void NotifyChange();
  CWideString FieldText() const;
  // After a look-up of typed text, the field's label says when the text is
  // not an entry and which headword is shown instead, or which headword
  // the typed form belongs to; otherwise (and for a
  // word the owner or the list put into the field) it shows its resource
  // text.
  void UpdateMark(bool typed);
  // The typed text is an entry through another headword: an inflected
  // form of it.
  bool IsFormOfHeadword() const;

  // The frame comes first so that the toolkit stacks it below the other
  // controls.
  CSearchPanelFrame frame_;
  sv::FixedText label_;
  CHistoryComboBox field_;
  sv::FixedText listLabel_;
  // The bar outlives the list, which holds on to it.
  sv::ScrollBar scrollBar_;
  CHeadwordList list_;
  sv::PushButton accept_;
  sv::PushButton reject_;
  CAttachLayout layout_;
  CPairSession* session_ = nullptr;
  sv::Link changeHdl_;
  CWideString currentWord_;
  sv::String labelText_;
  // The whole mark over the field; the label shows it shortened when it
  // is wider than the field.
  sv::String mark_;
  bool exact_ = true;
  bool noNeighbour_ = false;
  bool buttonsShown_ = false;
  sv::Timer pauseTimer_;
};
