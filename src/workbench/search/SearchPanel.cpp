#include "workbench/search/SearchPanel.h"

#include "base/strings/ExactText.h"

#include "workbench/common/BaseApplication.h"
#include "workbench/common/Messages.h"
#include "workbench/common/PairSession.h"
#include "workbench/controls/RowSizer.h"
#include "workbench/ui/Application.h"

using namespace attach;

namespace {

// The field, the buttons and the labels of the layout, by their tags.
enum : int {
  kTagFrame = 1,
  kTagLabel,
  kTagField,
  kTagAccept,
  kTagReject,
  kTagListLabel,
  kTagList,
  kTagScrollBar,
};

void SizeToText(sv::Control& control) {
  CRowSizer sizer;
  sizer.Start(kSizeKindText, kSizeKindText);
  sizer.Add(control, kSizeKindDefault, kSizeKindDefault);
  sizer.Equalize();
}

}  // namespace

CSearchPanel::CSearchPanel(sv::Window& owner, const CWideString& text, uint16_t frameId,
                           uint16_t labelId, uint16_t fieldId, uint16_t listLabelId, uint16_t listId,
                           uint16_t scrollBarId, uint16_t acceptId, uint16_t rejectId)
    : frame_(&owner, sv::ResId(frameId)),
      label_(&owner, sv::ResId(labelId)),
      field_(&owner, sv::ResId(fieldId)),
      listLabel_(&owner, sv::ResId(listLabelId)),
      scrollBar_(&owner, sv::ResId(scrollBarId)),
      list_(&owner, sv::ResId(listId)),
      accept_(&owner, sv::ResId(acceptId)),
      reject_(&owner, sv::ResId(rejectId)),
      layout_(owner, 10) {
  labelText_ = label_.GetText();
  mark_ = labelText_;
  SizeControls();
  field_.SetText(CRefString::FromWide(text));
  AddConstraints();
  field_.SetHistoryLimit(kSearchHistoryLimit);
  field_.ChangeModifyHdl(sv::Link::Of<&CSearchPanel::OnSearchModify>(this));
  field_.ChangeSelectHdl(sv::Link::Of<&CSearchPanel::OnSearchSelect>(this));
  field_.SetArrowHdl(sv::Link::Of<&CSearchPanel::OnFieldArrow>(this));
  list_.SetSelectHdl(sv::Link::Of<&CSearchPanel::OnHeadwordSelect>(this));
  list_.SetDoubleClickHdl(sv::Link::Of<&CSearchPanel::OnHeadwordDoubleClick>(this));
  frame_.SetResizeHdl(sv::Link::Of<&CSearchPanel::OnFrameResize>(this));
  pauseTimer_.ChangeTimeout(kSearchPauseMilliseconds);
  pauseTimer_.ChangeTimeoutHdl(sv::Link::Of<&CSearchPanel::OnPauseTimeout>(this));
}

CSearchPanel::~CSearchPanel() {
  // The controls go with the panel; none may call back into it meanwhile.
  pauseTimer_.Stop();
  frame_.SetResizeHdl(sv::Link());
  field_.ChangeModifyHdl(sv::Link());
  field_.ChangeSelectHdl(sv::Link());
  field_.SetArrowHdl(sv::Link());
  list_.SetSelectHdl(sv::Link());
  list_.SetDoubleClickHdl(sv::Link());
}

void CSearchPanel::SizeControls() {
  SizeToText(label_);
  SizeToText(listLabel_);
  {
    // A drop-down of four rows.
    CRowSizer sizer;
    sizer.Start(kSizeKindText, kSizeKindText);
    sizer.SetRows(4);
    sizer.SetMinimumRows(4);
    sizer.Add(field_, kSizeKindText, kSizeKindComboBox);
  }
  {
    CRowSizer sizer;
    sizer.Start(kSizeKindButton, kSizeKindButton);
    sizer.Add(accept_, kSizeKindDefault, kSizeKindDefault);
    sizer.Add(reject_, kSizeKindDefault, kSizeKindDefault);
    sizer.Equalize();
  }
  accept_.Hide();
  reject_.Hide();
  {
    CRowSizer sizer;
    sizer.SetHeightInLines(list_, 5);
  }
  const sv::Size listSize = list_.GetSizePixel();
  const sv::Size listLabelSize = listLabel_.GetSizePixel();
  frame_.ChangeSizePixel(
      sv::Size(listLabelSize.width + 12, listSize.height + listLabelSize.height + 16));
  SetBarWidth(scrollBar_);
}

void CSearchPanel::AddConstraints() {
  bool added = layout_.Add(frame_, kTagFrame, Free(), Free(), Free(), Free());
  added = layout_.Add(label_, kTagLabel, On(kEdgeInsideEven, frame_), Free(), On(kEdgeInsideEven, frame_),
                      Free()) && added;
  added = layout_.Add(field_, kTagField, On(kEdgeAligned, label_), CEdgeAttachment(kEdgeParentCentre),
                      On(kEdgeBeside, label_), On(kEdgeInsideEven, frame_)) && added;
  added = layout_.Add(accept_, kTagAccept, On(kEdgeAligned, field_), Free(), Free(),
                      On(kEdgeInside, frame_)) && added;
  added = layout_.Add(reject_, kTagReject, On(kEdgeBeside, accept_), Free(), Free(),
                      On(kEdgeInside, frame_)) && added;
  added = layout_.Add(listLabel_, kTagListLabel, CEdgeAttachment(kEdgeParentCentre), Free(),
                      On(kEdgeInsideEven, frame_), Free()) && added;
  added = layout_.Add(list_, kTagList, On(kEdgeAligned, listLabel_), On(kEdgeOverlap, scrollBar_),
                      On(kEdgeBeside, listLabel_), On(kEdgeInsideEven, frame_)) && added;
  added = layout_.Add(scrollBar_, kTagScrollBar, Free(), On(kEdgeInsideEven, frame_), On(kEdgeAligned, list_),
                      On(kEdgeAligned, list_)) && added;
  // A layout that could not take every control leaves them where the
  // resource put them; the panel works all the same.
  (void)added;
}

void CSearchPanel::SolveLayout() {
  layout_.Solve();
  KeepFieldHeight();
}

void CSearchPanel::KeepFieldHeight() {
  if (!layout_.IsSolved()) return;
  const sv::Size size = field_.GetSizePixel();
  field_.ChangeSizePixel(sv::Size(size.width, GetSharedFieldHeight()));
}

void CSearchPanel::SetPairSession(CPairSession* session) {
  layout_.Link();
  SolveLayout();
  session_ = session;
  list_.SetPairSession(session, &scrollBar_);
  SyncList();
}

void CSearchPanel::ShowLayout() {
  layout_.ShowAll();
  KeepFieldHeight();
  if (!buttonsShown_) {
    accept_.Hide();
    reject_.Hide();
  }
}

void CSearchPanel::HideLayout() { layout_.HideAll(); }

void CSearchPanel::ShowButtons() {
  accept_.Show();
  reject_.Show();
  buttonsShown_ = true;
}

void CSearchPanel::HideButtons() {
  accept_.Hide();
  reject_.Hide();
  buttonsShown_ = false;
}

CWideString CSearchPanel::FieldText() const { return field_.GetText().ToWide(); }

bool CSearchPanel::SyncList() {
  // Text outside Windows-1252 reaches the dictionary as '?'s, whose
  // neighbours have nothing to do with what the user typed.
  noNeighbour_ = field_.HasUnspellableText();
  exact_ = list_.SelectWord(FieldText());
  if (noNeighbour_) exact_ = false;
  if (!exact_) currentWord_ = noNeighbour_ ? CWideString() : list_.GetCurrentHeadword();
  return exact_;
}

void CSearchPanel::UpdateMark(bool typed) {
  // The mark is a message and, at its end, the headword it names.
  sv::String message = labelText_;
  sv::String word;
  if (typed && noNeighbour_) {
    message = GetResString(kStrNoNeighbour);
  } else if (typed && !exact_ && !field_.GetText().IsEmpty()) {
    // The typed text stands right below: the mark names the word shown.
    message = GetResString(kStrNotInDictionary);
    word = CRefString::FromWide(currentWord_);
  } else if (typed && exact_ && IsFormOfHeadword()) {
    // An inflected form finds its headword's entry: the mark names both.
    message = GetResString(kStrFormOfHeadword);
    ReplacePlaceholder(message, '%', CRefString::FromWide(FieldText()));
    word = CRefString::FromWide(list_.GetCurrentHeadword());
  }
  const sv::String mark = message + word;
  if (mark_ == mark) return;
  mark_ = mark;
  label_.SetText(mark);
  SizeToText(label_);
  // The mark stays above the field rather than running into the list's
  // label. A longer one keeps its message whole, which says what the word
  // is, and shortens the headword: its first whole characters stay, behind
  // them an ellipsis. (Cut at the field's edge, the word lost its end, and
  // a letter cut in half read as another, an "o" as a "c"; cut at its
  // start, the message lost its first words, a German "Nicht" among them.)
  // A message too long for the room by itself stays whole.
  const int32_t room = field_.GetPosPixel().x + field_.GetSizePixel().width - label_.GetPosPixel().x;
  if (room <= 0 || label_.GetSizePixel().width <= room) return;
  const auto fits = [&](const sv::String& text) {
    return label_.LogicToPixel(label_.GetCtrlTextSize(text)).width <= room;
  };
  const sv::String ellipsis("\x85");  // the ellipsis of Windows-1252
  if (word.IsEmpty() || !fits(message + ellipsis)) return;
  sv::String kept = word;
  while (kept.GetLength() > 0 && !fits(message + kept + ellipsis)) {
    kept = kept.Left(kept.GetLength() - 1);
  }
  label_.SetText(message + kept + ellipsis);
  const sv::Size size = label_.GetSizePixel();
  label_.ChangeSizePixel(sv::Size(room, size.height));
}

bool CSearchPanel::IsFormOfHeadword() const {
  // A headword typed in other capitals is the headword, not a form of it.
  CRefString typed = CRefString::FromWide(FieldText());
  CRefString headword = CRefString::FromWide(list_.GetCurrentHeadword());
  typed.MakeLower();
  headword.MakeLower();
  return !headword.IsEmpty() && !SameText(typed, headword);
}

void CSearchPanel::NotifyChange() { changeHdl_.Call(this); }

void CSearchPanel::SetSearchText(const CWideString& text, bool clearHistory) {
  if (clearHistory) field_.Clear();
  const CRefString shown = CRefString::FromWide(text);
  field_.SetText(shown);
  field_.SetSelection(sv::Selection{0, uint16_t(shown.GetLength())});
  currentWord_ = text;
  SyncList();
  // The owner shows this word itself: nothing was typed to be marked.
  noNeighbour_ = false;
  UpdateMark(false);
  if (session_ == nullptr) return;
  CRefString source;
  CRefString target;
  session_->GetAccentClasses(source, target);
  field_.SetAccentClasses(source);
}

bool CSearchPanel::LookUpTypedText() {
  if (sv::Application* app = sv::GetpApp(); app != nullptr && app->AnyInput(sv::INPUT_KEYBOARD)) return false;
  pauseTimer_.Stop();
  const CWideString old = currentWord_;
  if (SyncList()) currentWord_ = FieldText();
  UpdateMark(true);
  if (!currentWord_.IsEqual(old)) NotifyChange();
  return true;
}

long CSearchPanel::OnSearchModify(sv::Edit*) {
  // While keys are still waiting nothing is looked up. The waiting input
  // need not change the text again (a key's release, a Shift), so the
  // change is looked up once the user pauses, whoever comes first.
  if (!LookUpTypedText()) pauseTimer_.Start();
  return 0;
}

long CSearchPanel::OnPauseTimeout(sv::Timer*) {
  if (!LookUpTypedText()) pauseTimer_.Start();
  return 0;
}

long CSearchPanel::OnSearchSelect(sv::ComboBox*) {
  field_.SetSelection(sv::Selection{0, uint16_t(field_.GetText().GetLength())});
  if (SyncList()) {
    currentWord_ = FieldText();
  } else {
    field_.GrabFocus();
  }
  UpdateMark(true);
  NotifyChange();
  return 0;
}

long CSearchPanel::OnHeadwordSelect(CHeadwordList*) {
  field_.SetText(list_.GetCurrentText());
  currentWord_ = list_.GetCurrentHeadword();
  exact_ = true;
  noNeighbour_ = false;
  UpdateMark(false);
  NotifyChange();
  return 0;
}

long CSearchPanel::OnHeadwordDoubleClick(CHeadwordList* list) {
  field_.AddToHistory(list_.GetCurrentText());
  return OnHeadwordSelect(list);
}

long CSearchPanel::OnFieldArrow(CHistoryComboBox*) {
  // A look-up still waiting for the user's pause runs first, so that the
  // list holds the neighbourhood of what was typed.
  if (pauseTimer_.IsActive()) (void)LookUpTypedText();
  list_.GrabFocus();
  return 0;
}

long CSearchPanel::OnFrameResize(CSearchPanelFrame*) {
  SolveLayout();
  return 0;
}
