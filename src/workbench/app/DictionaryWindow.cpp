/*
 * Runs the dictionary window, a toolbar above a search panel and an entry view, and keeps the list
 * of open windows. A word typed, pasted or followed from a translation becomes currentWord_;
 * ShowEntry looks it up in current_, stores the result in entries_ and hands it to the view.
 * UpdateToolbar then derives the buttons from the selection, the editing flag and the layout in
 * use. forward_ and reversed_ keep both directions of the pair, and current_ is a copy of one.
 * Keys arrive through ExecuteCommand and partly share the buttons' handlers. OpenDictionaryWindow
 * applies the window limit and discards windows that failed to build.
 */
#include "workbench/app/DictionaryWindow.h"

#include <algorithm>
#include <new>

#include "base/core/MessageHook.h"
#include "base/core/NeverDestroyed.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/common/EngineList.h"
#include "workbench/common/Messages.h"
#include "workbench/common/WindowPlacement.h"
#include "workbench/editor/EntryEditorPane.h"
#include "workbench/inflection/InflectionWindow.h"
#include "workbench/ui/Services.h"

using namespace attach;

namespace dictionary_window {

enum : uint16_t {
  kChildSearch = 1,
  kChildSwitch = 2,
  kChildInflect = 3,
  kChildCopy = 4,
  kChildEdit = 5,
  kChildAdd = 6,
  kChildDelete = 7,
  kChildHelp = 8,
  kChildAccept = 9,
  kChildReject = 10,
  kChildFrame = 16,
  kChildSearchLabel = 17,
  kChildField = 18,
  kChildListLabel = 19,
  kChildList = 20,
  kChildListBar = 21,
  kChildView = 22,
  kChildHeader = 23,
  kChildBody = 22,
  kChildHorizontalBar = 24,
  kChildVerticalBar = 25,
  kDictionaryIcon = 259,
};

constexpr uint32_t kHelpBrowsing = 6;
constexpr uint32_t kHelpEditing = 8;
constexpr int32_t kItemHeading = 1;
constexpr int32_t kItemTranslation = 3;

// The open windows in creation order.
std::vector<CDictionaryWindow*>& OpenWindows() {
  static CNeverDestroyed<std::vector<CDictionaryWindow*>> windows;
  return windows.Get();
}

bool HasBlank(const CRefString& text) { return text.ContainsChar(' ', 0, 0); }

// Why a toolbar button cannot be used now, as its tooltip says it: the
// string of the reason, or 0 when the button can be used.
uint16_t WhyNoSwitch(bool editing, bool hasEntries, int32_t kind, const CRefString& target) {
  // The first reason that applies is the one shown, so during editing the user reads that, even if
  // no translation is chosen either.
  if (editing) return kStrNotWhileEditing;
  if (!hasEntries || kind != kItemTranslation) return kStrNoTranslationChosen;
  // The reverse direction looks the translation up as one word.
  if (HasBlank(target)) return kStrTranslationOfSeveralWords;
  return 0;
}

uint16_t WhyNoInflection(bool hasEntries, int32_t kind, const CRefString& source) {
  // A heading will do here as well as a translation, and editing is no obstacle, unlike in
  // WhyNoSwitch.
  if (!hasEntries || (kind != kItemHeading && kind != kItemTranslation)) return kStrNoWordChosen;
  if (HasBlank(source)) return kStrWordOfSeveralWords;
  return 0;
}

}  // namespace dictionary_window

// Builds in stages: check the parts, attach the session, enter the window in the list, build the
// layouts, then connect the handlers. A failure cannot be returned, so it is marked with
// SetConstructionFailed, and whoever made the window must test GetConstructionFailed before using
// it.
CDictionaryWindow::CDictionaryWindow(const CPairSession& session, bool fullView)
    : CBaseWorkWindow(kDictionaryWindowResource),
      search_(this, dictionary_window::kChildSearch, 610, 611, 612, 613),
      switch_(this, dictionary_window::kChildSwitch, 614, 615, 616),
      inflect_(this, dictionary_window::kChildInflect, 617, 618, 619),
      copy_(this, dictionary_window::kChildCopy, 620, 621, 622),
      edit_(this, dictionary_window::kChildEdit, 623, 624, 625, 626),
      add_(this, dictionary_window::kChildAdd, 627, 628, 629),
      delete_(this, dictionary_window::kChildDelete, 630, 631, 632),
      help_(this, dictionary_window::kChildHelp, 588, 589, 590),
      panel_(*this, CWideString(), dictionary_window::kChildFrame,
             dictionary_window::kChildSearchLabel, dictionary_window::kChildField,
             dictionary_window::kChildListLabel, dictionary_window::kChildList,
             dictionary_window::kChildListBar, dictionary_window::kChildAccept,
             dictionary_window::kChildReject),
      view_(this, dictionary_window::kChildView, dictionary_window::kChildHeader,
            dictionary_window::kChildBody, dictionary_window::kChildHorizontalBar,
            dictionary_window::kChildVerticalBar, true),
      full_(*this, 12),
      compact_(*this, 10) {
  if (entries_.GetStatus() != 0 || full_.HasFailed() || compact_.HasFailed() || !view_.IsWired()) {
    WarnMemoryLow();
    SetConstructionFailed(1);
    return;
  }
  AttachSession(session);
  // The address is given once. Later changes of session or direction are assigned into current_
  // itself, with no second call here.
  panel_.SetPairSession(&current_);
  view_.SetPairSession(&current_);
  UpdateTitle();
  ChangeIcon(sv::Icon(dictionary_window::kDictionaryIcon));
  editing_ = false;
  fullView_ = fullView;
  // The window is listed before the layouts are built, so a failure there leaves a listed window
  // until the destructor takes it out.
  dictionary_window::OpenWindows().push_back(this);

  // This order is the one MoveFocus steps through and ApplyView searches for a visible control.
  // The editor comes last, and only when the view has one.
  tabOrder_ = {&panel_.GetSearchField(), &panel_.GetHeadwordList(), &panel_.GetAcceptButton(),
               &panel_.GetRejectButton(), &view_.GetHeaderPane(), &view_.GetBodyPane()};
  if (view_.GetEditor()) tabOrder_.push_back(view_.GetEditor());
  deleteEnabled_ = false;

  if (!BuildLayouts()) {
    WarnMemoryLow();
    SetConstructionFailed(1);
    return;
  }
  CWindowPlacement* placement = GetDictionaryEditorApp() ? GetDictionaryEditorApp()->GetWindowPlacement()
                                                         : nullptr;
  const sv::Point position = placement ? sv::Point(placement->dictionaryX, placement->dictionaryY)
                                       : sv::Point();
  // Without a recorded size the window opens at the extent of the full layout, also when it is to
  // start in the compact view.
  if (placement && placement->HasDictionarySize()) {
    SetPosSizePixel(position, sv::Size(placement->dictionaryWidth, placement->dictionaryHeight));
  } else {
    SetPosSizePixel(position, full_.GetExtent());
  }

  view_.SetDoubleClickHdl(sv::Link::Of<&CDictionaryWindow::OnCrossReference>(this));
  view_.SetIsEditingHdl(sv::Link::Of<&CDictionaryWindow::OnIsEditing>(this));
  view_.SetHeaderSelectHdl(sv::Link::Of<&CDictionaryWindow::OnViewSelect>(this));
  view_.SetBodySelectHdl(sv::Link::Of<&CDictionaryWindow::OnViewSelect>(this));
  search_.ChangeClickHdl(sv::Link::Of<&CDictionaryWindow::OnSearchButton>(this));
  switch_.ChangeClickHdl(sv::Link::Of<&CDictionaryWindow::OnSwitchLanguage>(this));
  inflect_.ChangeClickHdl(sv::Link::Of<&CDictionaryWindow::OnInflect>(this));
  copy_.ChangeClickHdl(sv::Link::Of<&CDictionaryWindow::OnCopy>(this));
  edit_.ChangeClickHdl(sv::Link::Of<&CDictionaryWindow::OnEditButton>(this));
  add_.ChangeClickHdl(sv::Link::Of<&CDictionaryWindow::OnAddWord>(this));
  delete_.ChangeClickHdl(sv::Link::Of<&CDictionaryWindow::OnDeleteWord>(this));
  help_.ChangeClickHdl(sv::Link::Of<&CDictionaryWindow::OnHelp>(this));
  panel_.GetAcceptButton().ChangeClickHdl(sv::Link::Of<&CDictionaryWindow::OnDecisionButton>(this));
  panel_.GetRejectButton().ChangeClickHdl(sv::Link::Of<&CDictionaryWindow::OnDecisionButton>(this));
  panel_.SetChangeHdl(sv::Link::Of<&CDictionaryWindow::OnSearchChanged>(this));
  // The editor takes both decision buttons itself and reports back through OnEditorNotify; a view
  // without an editor needs neither.
  if (CEntryEditor* editor = view_.GetEditor()) {
    editor->SetDecisionButtons(&panel_.GetAcceptButton(), &panel_.GetRejectButton());
    view_.SetEditorHdl(sv::Link::Of<&CDictionaryWindow::OnEditorNotify>(this));
  }
  // Needs the layouts linked and tabOrder_ filled, since it solves the first and may search the
  // second.
  ApplyView(fullView_);
  if (CDictionaryEditorApp* application = GetDictionaryEditorApp()) {
    application->SelectAccelerators(0);
    application->SetActiveWindow(this);
  }
}

CDictionaryWindow::~CDictionaryWindow() {
  auto& windows = dictionary_window::OpenWindows();
  // Also right for a window that failed before it was listed: remove finds nothing and the list
  // stays as it is.
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  if (CDictionaryEditorApp* application = GetDictionaryEditorApp()) {
    // Another window may have made itself the active one by now, and its entry must not be
    // cleared.
    if (application->GetActiveWindow() == this) application->SetActiveWindow(nullptr);
  }
}

// ---- Layout ---------------------------------------------------------------

void CDictionaryWindow::BuildToolbarConstraints(CAttachLayout& layout, bool& added) {
  CBitmapButton* buttons[] = {&search_, &switch_, &inflect_, &copy_, &edit_, &add_, &delete_, &help_};
  added &= layout.Add(search_, 0, Parent(), Free(), Parent(), Free());
  // Each button hangs on its neighbour in the array, so the array order is the order on the
  // screen. Search, the first, is fixed to the parent and is what BuildLayouts hangs the area
  // below on.
  for (size_t i = 1; i < 8; ++i) {
    CBitmapButton& button = *buttons[i];
    // Delete sits right against Add; Help follows Delete.
    const CEdgeAttachment left =
        &button == &delete_ ? Overlap(add_) : Beside(*buttons[i - 1]);
    added &= layout.Add(button, 0, left, Free(), Parent(), Free());
  }
}

// Makes both layouts over the same toolbar and view. Compact gives the view all the room under the
// toolbar; full puts the panel's frame between them and hangs the view under that frame. Because
// of the &=, each Add is still tried after one has failed, and a single failure makes the result
// false.
bool CDictionaryWindow::BuildLayouts() {
  bool added = true;
  BuildToolbarConstraints(compact_, added);
  added &= compact_.Add(view_, 0, Parent(), Parent(), Beside(search_), Parent());
  BuildToolbarConstraints(full_, added);
  added &= full_.Add(panel_.GetFrame(), 0, Parent(), Parent(), Beside(search_), Free());
  added &= full_.Add(view_, 0, Parent(), Parent(), Beside(panel_.GetFrame()), Parent());
  if (!added) return false;
  for (CAttachLayout* layout : {&compact_, &full_}) {
    layout->Link();
    layout->Solve();
    // A minimum size is taken only from a layout that was solved.
    if (layout->IsSolved()) {
      layout->ComputeMinSize();
      layout->EnsureMinOutputSize();
    }
  }
  return true;
}

// Turns the layout's inner minimum into an outer one by adding what the frame takes, outer size
// less inner size, and 100 pixels of height. For a minimum of 400 x 300 in a window of 508 x 430
// outside and 500 x 400 inside, the answer is 408 x 430.
sv::Size CDictionaryWindow::GetMinimumSize() const {
  const CAttachLayout& layout = fullView_ ? full_ : compact_;
  const sv::Size outer = GetSizePixel();
  const sv::Size inner = GetOutputSizePixel();
  const sv::Size minimum = layout.GetMinSize();
  return sv::Size(minimum.width + outer.width - inner.width,
                  minimum.height + outer.height - inner.height + 100);
}

void CDictionaryWindow::ApplyView(bool full) {
  fullView_ = full;
  if (full) {
    // The toolbar and the view belong to both layouts. The old layout must therefore be hidden
    // before the new one is shown, or the shared controls would end up hidden.
    compact_.HideAll();
    full_.Solve();
    panel_.ShowLayout();
    // Solved again because the panel's own controls have been laid out and shown since the first
    // pass.
    full_.Solve();
    full_.ShowAll();
    panel_.GetSearchField().GrabFocus();
    return;
  }
  panel_.HideLayout();
  full_.HideAll();
  compact_.Solve();
  compact_.ShowAll();
  // The focus leaves a control that is now hidden for the next visible one.
  for (size_t i = 0; i < tabOrder_.size(); ++i) {
    if (!tabOrder_[i]->HasFocus() || tabOrder_[i]->IsVisible()) continue;
    // Goes once round the tab order, starting after the control that lost its place: with six
    // entries and i at 4 it tries 5, 0, 1, 2 and 3. If none is visible, the focus stays where it
    // was.
    for (size_t step = 1; step < tabOrder_.size(); ++step) {
      sv::Window* next = tabOrder_[(i + step) % tabOrder_.size()];
      if (next->IsVisible()) {
        next->GrabFocus();
        break;
      }
    }
    break;
  }
}

void CDictionaryWindow::Resize() {
  CAttachLayout& layout = ActiveLayout();
  if (!IsMinimized()) {
    const sv::Size size = GetOutputSizePixel();
    const sv::Size minimum = layout.GetMinSize();
    // Each side is raised on its own: 300 x 500 against a minimum of 400 x 350 becomes 400 x 500.
    // A minimised window is left out, as it is small on purpose.
    if (size.width < minimum.width || size.height < minimum.height) {
      SetOutputSizePixel(sv::Size(std::max(size.width, minimum.width),
                                  std::max(size.height, minimum.height)));
    }
  }
  layout.Solve();
  // The size of a minimised or maximised window is not one to open with next time, so it is not
  // recorded.
  if (!IsMinimized() && !IsMaximized()) StorePlacement(true);
}

void CDictionaryWindow::Move() {
  StorePlacement(false);
  CBaseWorkWindow::Move();
}

// Writes only into the record in memory; the application's Exit writes the record out. Without an
// application or a record nothing is kept.
void CDictionaryWindow::StorePlacement(bool withSize) {
  CDictionaryEditorApp* application = GetDictionaryEditorApp();
  CWindowPlacement* placement = application ? application->GetWindowPlacement() : nullptr;
  if (!placement) return;
  // Values are limited before the cast to 16 bits: 40000 is kept as 32767 instead of turning
  // negative.
  const auto field = [](int32_t value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); };
  const sv::Point position = GetPosPixel();
  placement->dictionaryX = field(position.x);
  placement->dictionaryY = field(position.y);
  if (!withSize) return;
  const sv::Size size = GetOutputSizePixel();
  placement->dictionaryWidth = field(size.width);
  placement->dictionaryHeight = field(size.height);
}

// ---- Activation and closing -------------------------------------------------

void CDictionaryWindow::Activate() {
  for (int i = 0; i < 8; ++i) GetButton(i).EnableTooltip(true);
  // Paired with RemoveAccelerator in Deactivate, so that the editor's keys work only while its
  // window is active.
  if (CEntryEditor* editor = view_.GetEditor()) editor->InstallAccelerator();
  UpdateToolbar(true);
  panel_.GetSearchField().GrabFocus();
  if (CDictionaryEditorApp* application = GetDictionaryEditorApp()) {
    application->SelectAccelerators(0);
    application->SetActiveWindow(this);
  }
}

void CDictionaryWindow::Deactivate() {
  if (CEntryEditor* editor = view_.GetEditor()) editor->RemoveAccelerator();
  CloseTooltipWindow();
  for (int i = 0; i < 8; ++i) GetButton(i).EnableTooltip(false);
  UpdateToolbar(false);
  if (CDictionaryEditorApp* application = GetDictionaryEditorApp()) {
    // The next window may have been activated before this one hears of its deactivation; its entry
    // has to stand.
    if (application->GetActiveWindow() == this) application->SetActiveWindow(nullptr);
  }
}

bool CDictionaryWindow::Close() {
  // Unsaved changes are settled first. When QuerySaveChanges says no, or there is no editor to
  // ask, the window stays open and remains in editing.
  if (editing_) {
    CEntryEditor* editor = view_.GetEditor();
    if (!editor || !editor->QuerySaveChanges(true)) return false;
    editor->HideEditor();
    editing_ = false;
  }
  return CBaseWorkWindow::Close();
}

// ---- Sessions, words and entries -------------------------------------------

void CDictionaryWindow::AttachSession(const CPairSession& session) {
  // Whatever direction the session comes in counts as forward from here on. reversed_ starts as a
  // copy and is then turned round, so both directions are ready for OnSwitchLanguage and
  // OnCrossReference.
  current_ = session;
  forward_ = session;
  reversed_ = session;
  (void)reversed_.ReverseDirection();
  reversedDirection_ = false;
}

void CDictionaryWindow::SetPairSession(const CPairSession& session) {
  AttachSession(session);
  (void)ShowEntry(false);
}

CRefString CDictionaryWindow::GetTitleText() const { return GetResString(kStrDictionaryWindowName); }

void CDictionaryWindow::UpdateTitle() {
  CRefString title = GetResString(kStrDictionaryTitle);
  ReplacePlaceholder(title, '%', CRefString::FromWide(current_.GetTitle()));
  SetText(title);
}

// updateField is false when the word was just read from the panel, so that the user's typing is
// not written over.
void CDictionaryWindow::SetCurrentWord(const CRefString& word, bool updateField) {
  currentWord_ = word;
  if (updateField) panel_.SetSearchText(word.ToWide(), false);
}

bool CDictionaryWindow::LookUpWord(const CRefString& word, bool notFoundMessage) {
  ToTop();
  SetCurrentWord(word, true);
  return ShowEntry(notFoundMessage);
}

// Shows the entries of currentWord_, or of a substitute when it has none. The answer tells whether
// the word asked for was found, so it is false even when the substitute fills the view.
bool CDictionaryWindow::ShowEntry(bool notFoundMessage) {
  entries_ = current_.LookupEntries(currentWord_.ToWide());
  const bool found = entries_.GetCount() > 0;
  if (!found) {
    if (notFoundMessage) ShowMessageWithArgument(kStrWordNotFound, currentWord_, this);
    // A word without an entry gives way to the panel's current word. An empty word, as at
    // start-up, gives way to the name of the source language.
    if (currentWord_.GetLength() > 0) {
      SetCurrentWord(CRefString::FromWide(panel_.GetCurrentWord()), true);
    } else {
      const int32_t source = current_.GetSourceLanguage();
      SetCurrentWord(CRefString::FromWide(current_.GetLanguageName(source, source)), true);
    }
    // The substitute is looked up once and not checked: if it has no entry either, the view is
    // given an empty list.
    entries_ = current_.LookupEntries(currentWord_.ToWide());
  }
  view_.ShowEntries(&entries_, CObjectPath(), CRefString(), 0);
  UpdateToolbar(true);
  return found;
}

void CDictionaryWindow::GetSelectionTexts(CRefString& source, CRefString& target,
                                          int32_t& kind) const {
  CTranslationRecord record;
  // Preset to 0, which is neither a heading (1) nor a translation (3), so callers that test the
  // kind treat it as nothing chosen.
  kind = 0;
  view_.GetSelection(record, kind);
  // The head marker is for display only; the texts are used as words to look up and to copy, so it
  // is taken off here.
  source = CEntryBodyPane::StripHeadMarker(record.sourceEntryText);
  target = CEntryBodyPane::StripHeadMarker(record.targetEntryText);
}

// ---- Toolbar ----------------------------------------------------------------

CBitmapButton& CDictionaryWindow::GetButton(int index) {
  CBitmapButton* buttons[] = {&search_, &switch_, &inflect_, &copy_, &edit_, &add_, &delete_, &help_};
  // An index out of range gives the nearest end: -1 is Search, 8 is Help.
  return *buttons[std::clamp(index, 0, 7)];
}

void CDictionaryWindow::SetButtonState(CBitmapButton& button, int state) {
  // UpdateToolbar runs after nearly every action, so a button whose state stays the same is not
  // repainted.
  if (button.GetState() == state) return;
  button.SetState(state);
  button.Invalidate();
  button.Update();
}

void CDictionaryWindow::SetButtonUsable(CBitmapButton& button, bool active, uint16_t whyNot) {
  SetButtonState(button, active && whyNot == 0 ? kBitmapButtonNormal : kBitmapButtonDisabled);
  // An inactive window's buttons are all grey, for no reason of their own.
  button.SetDisabledReason(active && whyNot != 0 ? GetResString(EStringId(whyNot)) : sv::String());
}

// Works out the button states afresh from the current state, so it can be called at any time and
// must be called after a change of selection, view or editing. With active false the whole toolbar
// turns grey.
void CDictionaryWindow::UpdateToolbar(bool active) {
  CRefString source;
  CRefString target;
  int32_t kind = 0;
  GetSelectionTexts(source, target, kind);
  const bool hasEntries = view_.GetHasEntries();
  const int enabled = kBitmapButtonNormal;
  const int disabled = kBitmapButtonDisabled;
  int searchState = enabled;
  if (!active) {
    searchState = disabled;
  } else if (fullView_) {
    // Search stays latched while the search panel is shown. During editing it is disabled, which
    // keeps the user from leaving the full view by this button.
    searchState = editing_ ? disabled : kBitmapButtonLatched;
  }
  SetButtonState(search_, searchState);
  SetButtonUsable(switch_, active, dictionary_window::WhyNoSwitch(editing_, hasEntries, kind, target));
  SetButtonUsable(inflect_, active, dictionary_window::WhyNoInflection(hasEntries, kind, source));
  SetButtonState(copy_, active ? enabled : disabled);
  int editState = disabled;
  // Editing needs both an entry and the full view, because the accept and reject buttons are part
  // of the search panel.
  if (active && hasEntries && fullView_) editState = editing_ ? kBitmapButtonLatched : enabled;
  SetButtonState(edit_, editState);
  SetButtonState(add_, active && fullView_ ? enabled : disabled);
  SetButtonUsable(delete_, active && deleteEnabled_, editing_ ? 0 : kStrOnlyWhileEditing);
  SetButtonState(help_, active ? enabled : disabled);
}

// ---- Handlers ---------------------------------------------------------------

long CDictionaryWindow::OnSearchChanged(CSearchPanel*) {
  // Only the remembered word changes; the field already holds what was typed.
  SetCurrentWord(CRefString::FromWide(panel_.GetCurrentWord()), false);
  if (panel_.HasNoNeighbour()) {
    // Nothing in the dictionary is near such text: the view stays empty
    // rather than showing an entry that only looks like an answer.
    entries_.RemoveAll();
    view_.ShowEntries(&entries_, CObjectPath(), CRefString(), 0);
    UpdateToolbar(true);
    return 0;
  }
  (void)ShowEntry(false);
  return 0;
}

long CDictionaryWindow::OnSearchButton(sv::Button*) {
  ApplyView(!fullView_);
  UpdateToolbar(true);
  return 0;
}

long CDictionaryWindow::OnSwitchLanguage(sv::Button*) {
  CRefString source;
  CRefString target;
  int32_t kind = 0;
  GetSelectionTexts(source, target, kind);
  if (dictionary_window::HasBlank(target)) {
    sv::Sound::Beep();
  } else {
    // Both directions are fixed copies, so switching twice gives back exactly the session that was
    // attached. current_ must change before ShowEntry runs, because the translation is to be
    // looked up as a source word of the other direction.
    current_ = reversedDirection_ ? forward_ : reversed_;
    reversedDirection_ = !reversedDirection_;
    UpdateTitle();
    panel_.SetSearchText(target.ToWide(), true);
    SetCurrentWord(target, true);
    (void)ShowEntry(false);
  }
  UpdateToolbar(true);
  return 0;
}

long CDictionaryWindow::OnCrossReference(CEntryView*) {
  CRefString source;
  CRefString target;
  int32_t kind = 0;
  GetSelectionTexts(source, target, kind);
  // Only a translation leads anywhere, as a headword of the opposite direction. A heading, or a
  // translation with a blank in it, just beeps.
  if (kind == dictionary_window::kItemHeading) {
    sv::Sound::Beep();
  } else if (kind == dictionary_window::kItemTranslation) {
    if (dictionary_window::HasBlank(target)) {
      sv::Sound::Beep();
    } else {
      // This window keeps its word and direction. The translation opens in a window of the other
      // direction, and one that is already open and not in editing is used again.
      const CPairSession& other = current_.IsSameLanguages(forward_) ? reversed_ : forward_;
      (void)OpenOrActivateDictionaryWindow(other, target, false, true);
    }
  }
  return 0;
}

long CDictionaryWindow::OnInflect(sv::Button*) {
  CTranslationRecord record;
  int32_t kind = 0;
  view_.GetSelection(record, kind);
  (void)OpenInflectionWindow(current_, entries_.GetAt(0), record.alternative, this);
  UpdateToolbar(true);
  return 0;
}

long CDictionaryWindow::OnCopy(sv::Button*) {
  // With the focus in the search field, copying means the text marked there, and the entry
  // selection is ignored.
  if (FieldHasFocus()) {
    panel_.GetSearchField().Copy();
    return 0;
  }
  CRefString source;
  CRefString target;
  int32_t kind = 0;
  GetSelectionTexts(source, target, kind);
  sv::Clipboard::Clear();
  // Any kind other than a translation copies the source text, which is empty when the record holds
  // none.
  sv::Clipboard::CopyString(kind == dictionary_window::kItemTranslation ? target : source);
  UpdateToolbar(true);
  return 0;
}

long CDictionaryWindow::OnEditButton(sv::Button*) {
  // The view may refuse to start or end editing. In that case the flag, the panel's buttons and
  // the entry stay as they are, so window and view agree.
  if (view_.SetEditing(!editing_)) {
    editing_ = !editing_;
    if (editing_) {
      panel_.ShowButtons();
    } else {
      panel_.HideButtons();
    }
    (void)ShowEntry(false);
  }
  UpdateToolbar(true);
  return 0;
}

long CDictionaryWindow::OnAddWord(sv::Button*) {
  // Adding a word from browsing enters editing first. If the view refuses, nothing is added and
  // only the toolbar is refreshed.
  if (!editing_ && view_.SetEditing(true)) editing_ = true;
  if (editing_) {
    panel_.ShowButtons();
    if (CEntryEditor* editor = view_.GetEditor()) editor->AddWord();
  }
  UpdateToolbar(true);
  return 0;
}

long CDictionaryWindow::OnDeleteWord(sv::Button*) {
  // Enters editing first, as OnAddWord does; the deletion itself is the editor's work, and its
  // notifications bring the window up to date.
  if (!editing_ && view_.SetEditing(true)) editing_ = true;
  if (editing_) {
    panel_.ShowButtons();
    if (CEntryEditor* editor = view_.GetEditor()) editor->DeleteWord();
  }
  UpdateToolbar(true);
  return 0;
}

long CDictionaryWindow::OnHelp(sv::Button*) {
  if (CDictionaryEditorApp* application = GetDictionaryEditorApp()) {
    application->SetDictionaryHelp();
    application->StartHelp(editing_ ? dictionary_window::kHelpEditing
                                    : dictionary_window::kHelpBrowsing);
  }
  return 0;
}

// Has nothing to do: the editor was given both buttons in the constructor.
long CDictionaryWindow::OnDecisionButton(sv::Button*) { return 0; }

// The window owns the editing flag; the view asks for it here instead of relying on a copy.
long CDictionaryWindow::OnIsEditing(CEntryView*) { return editing_ ? 1 : 0; }

long CDictionaryWindow::OnViewSelect(CEntryView*) {
  UpdateToolbar(true);
  return 0;
}

// The editor sends one kind of notification, and its owner state tells what it wants: 0 and 1
// allow and forbid deleting, 2 reports a new headword, 3 adds it to the history, 4 ends editing, 5
// and 6 move the focus. Any other state beeps.
long CDictionaryWindow::OnEditorNotify(CEntryEditor* editor) {
  if (!editor) return 0;
  const CRefString text = CRefString::FromWide(editor->GetCurrentHeadword());
  switch (editor->GetOwnerState()) {
    case 0:
      deleteEnabled_ = true;
      UpdateToolbar(true);
      break;
    case 1:
      deleteEnabled_ = false;
      UpdateToolbar(true);
      break;
    case 2:
      SetCurrentWord(text, true);
      // After a delete the editing has ended already, and what the window
      // showed was the deleted word: the headword in its place is shown.
      if (!editing_) (void)ShowEntry(false);
      break;
    case 3:
      panel_.GetSearchField().AddToHistory(text);
      break;
    case 4:
      // OnEditButton toggles, so without this test a notification arriving after editing had ended
      // would start it again.
      if (editing_) OnEditButton(nullptr);
      break;
    case 5:
      panel_.GetSearchField().GrabFocus();
      break;
    case 6:
      panel_.GetRejectButton().GrabFocus();
      panel_.GetRejectButton().Invalidate();
      break;
    default:
      sv::Sound::Beep();
      break;
  }
  return 0;
}

// ---- Commands ---------------------------------------------------------------

bool CDictionaryWindow::FieldHasFocus() { return panel_.GetSearchField().HasFocus(); }

void CDictionaryWindow::MoveFocus(int step) {
  const size_t count = tabOrder_.size();
  // The value count stands for "no control of the tab order has the focus".
  size_t current = count;
  for (size_t i = 0; i < count; ++i) {
    if (tabOrder_[i]->HasFocus()) current = i;
  }
  const size_t start = current == count ? 0 : current;
  for (size_t moved = 1; moved <= count; ++moved) {
    // A step of -1 wraps as an unsigned number, and adding count keeps the sum from falling below
    // zero: with six controls and start 0, the first try is 0 + 6 - 1 = 5. After count tries the
    // search is back at its start, so it ends even when no control can take the focus.
    const size_t index = (start + count + static_cast<size_t>(step) * moved) % count;
    sv::Window* next = tabOrder_[index];
    if (!next->IsVisible() || !next->IsEnabled()) continue;
    next->GrabFocus();
    if (next == &panel_.GetAcceptButton() || next == &panel_.GetRejectButton()) next->Invalidate();
    return;
  }
}

void CDictionaryWindow::DeleteForward() {
  CHistoryComboBox& field = panel_.GetSearchField();
  const CRefString text = field.GetText();
  const uint16_t length = static_cast<uint16_t>(text.GetLength());
  sv::Selection selection = field.GetSelection();
  // The selection may have been made backwards, with min behind max, so its ends are put in order
  // first.
  uint16_t a = std::min(selection.min, selection.max);
  uint16_t b = std::max(selection.min, selection.max);
  // Marked text is deleted as it is. Only a bare cursor takes in the next character, and at the
  // end of the text there is none, so nothing is deleted.
  if (a == b && b < length) {
    // A line end goes as one, carriage return and line feed together; any
    // other character goes alone, also when a line end follows it.
    const bool lineEnd = text.GetText()[b] == '\r';
    // In "ab\r\nc" a cursor at 2 marks 2 to 4, and one at 0 marks 0 to 1. The limit keeps a
    // carriage return at the very end from reaching past the text.
    b = static_cast<uint16_t>(std::min<int>(b + (lineEnd ? 2 : 1), length));
  }
  field.SetSelection(sv::Selection{a, b});
  field.ReplaceSelected(CRefString());
}

// True means that the command is known here, not that it had an effect: Cut without the focus in
// the field does nothing and still answers true. Only an unknown id gives false, which
// OnAccelerator passes on as 0.
bool CDictionaryWindow::ExecuteCommand(uint16_t commandId) {
  switch (commandId) {
    case kCmdClose:
      (void)Close();
      return true;
    case kCmdCut:
    case kCmdCutAlt:
      if (FieldHasFocus()) panel_.GetSearchField().Cut();
      return true;
    case kCmdCopy:
    case kCmdCopyAlt:
      OnCopy(nullptr);
      return true;
    case kCmdPaste:
    case kCmdPasteAlt:
      if (FieldHasFocus()) {
        CRefString text = sv::Clipboard::PasteString();
        // Pasting replaces the whole search text and looks it up at once, so blanks round the
        // copied word would spoil the match: " Haus " is looked up as "Haus".
        text.TrimLeft(' ');
        text.TrimRight(' ');
        (void)LookUpWord(text, false);
      }
      return true;
    case kCmdDeleteForward:
      if (FieldHasFocus()) DeleteForward();
      return true;
    case kCmdSearch:
      OnSearchButton(nullptr);
      return true;
    case kCmdHelp:
      OnHelp(nullptr);
      return true;
    case kCmdNextControl:
      // The field has neighbours of its own: forward to the headword list, back to the entry body.
      // MoveFocus serves the other controls.
      if (FieldHasFocus()) {
        panel_.GetHeadwordList().GrabFocus();
      } else {
        MoveFocus(1);
      }
      return true;
    case kCmdPreviousControl:
      if (FieldHasFocus()) {
        view_.GetBodyPane().GrabFocus();
      } else {
        MoveFocus(-1);
      }
      return true;
    case kCmdEnter:
      // Looks nothing up, since typing has already done so through OnSearchChanged. The word goes
      // into the history and the text is selected, so that the next key typed replaces it.
      panel_.GetSearchField().AddToHistory(panel_.GetSearchField().GetText());
      panel_.GetSearchField().Select();
      return true;
    default:
      return false;
  }
}

// ---- The list of open windows ------------------------------------------------

uint32_t GetDictionaryWindowCount() {
  return static_cast<uint32_t>(dictionary_window::OpenWindows().size());
}

CDictionaryWindow* GetDictionaryWindow(uint32_t index) {
  // Positions move up when a window goes: after window 0 is deleted, the next one is window 0. The
  // application's Exit relies on this to empty the list.
  return index < dictionary_window::OpenWindows().size() ? dictionary_window::OpenWindows()[index]
                                                         : nullptr;
}

bool IsWindowLimitReached() {
  CDictionaryEditorApp* application = GetDictionaryEditorApp();
  CEngineList* engines = application ? application->GetEngineList() : nullptr;
  const int32_t pairs = engines ? engines->CountPairs() : 0;
  // Two windows are allowed for each language pair, so three pairs allow six. Without an
  // application or an engine list the count is 0, and the limit is reached before the first
  // window. The 64-bit product cannot overflow.
  return static_cast<int64_t>(dictionary_window::OpenWindows().size()) >=
         2 * static_cast<int64_t>(pairs);
}

CDictionaryWindow* FindDictionaryWindow(const CPairSession& session) {
  for (CDictionaryWindow* window : dictionary_window::OpenWindows()) {
    // A window in editing is passed over, because looking up another word there would disturb the
    // open entry.
    if (window->GetCurrentSession().IsSameLanguages(session) && !window->IsEditing()) return window;
  }
  return nullptr;
}

CDictionaryWindow* OpenDictionaryWindow(const CPairSession& session, const CRefString& word,
                                        bool notFoundMessage) {
  if (IsWindowLimitReached()) {
    ShowMessage(kStrTooManyDictionaryWindows);
    return nullptr;
  }
  auto* window = new (std::nothrow) CDictionaryWindow(session, true);
  if (!window) {
    WarnMemoryLow();
    return nullptr;
  }
  // A window whose parts could not be made is unusable: it goes at once.
  if (window->GetConstructionFailed() != 0) {
    // Deleting also takes the window out of the list, so it does not count towards the limit. The
    // constructor has already warned the user.
    delete window;
    return nullptr;
  }
  window->Show();
  (void)window->LookUpWord(word, notFoundMessage);
  return window;
}

CDictionaryWindow* OpenOrActivateDictionaryWindow(const CPairSession& session, const CRefString& word,
                                                  bool notFoundMessage, bool reuse) {
  // Without reuse a new window is made even when one for the same languages is open. With it, the
  // window found is brought to the front by LookUpWord, and the limit is not tested.
  if (reuse) {
    if (CDictionaryWindow* window = FindDictionaryWindow(session)) {
      (void)window->LookUpWord(word, notFoundMessage);
      return window;
    }
  }
  return OpenDictionaryWindow(session, word, notFoundMessage);
}
