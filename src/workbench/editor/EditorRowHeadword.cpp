// The headword row of the entry editor.

#include "workbench/common/Messages.h"
#include "workbench/common/PairSession.h"
#include "workbench/controls/BitmapButton.h"
#include "workbench/editor/EditorRows.h"
#include "workbench/editor/EntrySections.h"
#include "workbench/editor/NameLists.h"

// The row keeps a private section, copy_, between its controls and the section being edited: Load
// fills it, and Store collects the controls' values in it and compares. Add mode and the state of
// the delete button are read from it too, so Load has to run before ShowAt for the same section.
CHeadwordRow::CHeadwordRow(sv::Window& pane, const sv::Font* fonts)
    : CEditorRow(pane, fonts, kRowIdHeadwordMark, kPictureSquare),
      edit_(std::make_unique<CRowEdit>(&pane, kRowIdHeadwordEdit)),
      status_(std::make_unique<sv::FixedText>(&pane, kRowIdEntryStatus)),
      dictionaries_(std::make_unique<CNameListBox>(&pane, kRowIdDictionaryList)),
      deleteEntry_(MakeButton(kRowIdDeleteEntry, kRowBitmapsEraseEntry)),
      newSection_(MakeButton(kRowIdHeadwordNewSection, kRowBitmapsNewSection)),
      newLine_(MakeButton(kRowIdHeadwordNewLine, kRowBitmapsNewLine)),
      copy_(std::make_unique<CHeadwordSection>(nullptr)) {
  // Each control is attached to the one added before it, so the order of these calls is the order
  // from left to right.
  AddAfter(*edit_);
  AddAfter(*status_);
  AddAfter(*dictionaries_);
  AddAfter(*deleteEntry_);
  AddAfter(*newSection_);
  AddAfter(*newLine_);
  // This must come before PlaceAt, which uses the edit's height to set the mark level with the
  // text.
  SetHeightControl(*edit_);
  PlaceAt(0);
}

CHeadwordRow::~CHeadwordRow() = default;

void CHeadwordRow::SetSession(CPairSession* session) {
  session_ = session;
  copy_->SetSession(session);
  CRefString source;
  CRefString target;
  if (session != nullptr) session->GetAccentClasses(source, target);
  edit_->SetAccentClasses(source);
}

bool CHeadwordRow::IsAddMode() const { return copy_->IsAddMode(); }

void CHeadwordRow::Load(CHeadwordSection& section) {
  copy_->Assign(section);
  edit_->SetText(section.GetText());
  // The status is read afresh from the entry and put into both the section and the copy, so the
  // two agree on it when Store compares them.
  const int32_t status = section.GetEntry().GetEntryStatus();
  section.SetEntryStatus(status);
  copy_->SetEntryStatus(status);
  status_->SetText(GetEntryStatusName(status));
  if (session_ != nullptr) {
    dictionaries_->FillDictionaries(*session_, section.GetText(), section.IsAddMode());
  }
  dictionaries_->SelectIndex(section.GetDictionaryIndex());
}

// True means the section was replaced by the copy; when the two are equal the section is not
// touched.
bool CHeadwordRow::Store(CHeadwordSection& section) {
  copy_->SetText(edit_->GetText());
  copy_->SetDictionaryIndex(dictionaries_->GetSelectedIndex());
  if (section.IsEqual(*copy_)) return false;
  section.Assign(*copy_);
  return true;
}

void CHeadwordRow::ShowAt(int32_t y) {
  placed_ = true;
  PlaceAt(y);
  GetMark().Show();
  status_->Show();
  deleteEntry_->Show();
  newSection_->Show();
  newLine_->Show();
  // Outside add mode the headword cannot change: the painted line shows
  // through where the edit and the list would stand.
  edit_->Show(IsAddMode());
  dictionaries_->Show(IsAddMode());
  // A grey button says in its tooltip why it is grey.
  EStringId whyNot = EStringId(0);
  if (IsAddMode()) {
    whyNot = kStrNewWordNothingToDelete;
  } else if (copy_->GetEntryStatus() == kEntryStatusOriginal) {
    whyNot = kStrInstalledEntryKept;
  }
  // A whyNot of 0 means the entry can be deleted. Both state and reason are set each time, so
  // nothing stays on the button from an entry shown before.
  deleteEntry_->SetState(whyNot == 0 ? kBitmapButtonNormal : kBitmapButtonDisabled);
  deleteEntry_->SetDisabledReason(whyNot == 0 ? sv::String() : GetResString(whyNot));
  deleteEntry_->Invalidate();
}

void CHeadwordRow::Focus() {
  if (IsAddMode()) edit_->GrabFocus();
}

// Next moves from the edit to the dictionary list and Previous moves back, in add mode only. Next
// on the list and Previous on the edit return false, as the row has no further control to go to.
bool CHeadwordRow::HandleCommand(uint16_t commandId) {
  switch (commandId) {
    case kCommandNextControl:
      if (!IsAddMode() || !edit_->HasFocus()) return false;
      dictionaries_->GrabFocus();
      return true;
    case kCommandPreviousControl:
      if (!IsAddMode() || !dictionaries_->HasFocus()) return false;
      edit_->GrabFocus();
      return true;
    default:
      return HandleEditCommand(*edit_, commandId);
  }
}

CRowLinePieces CHeadwordRow::GetLinePieces(const CHeadwordSection& section) const {
  // The entry's own status: a section the row never loaded has no copy yet.
  const int32_t status = section.GetEntry().GetEntryStatus();
  CRefString name;
  // Without a session, with a negative index or in add mode, the name comes from the list box
  // instead.
  if (session_ != nullptr && section.GetDictionaryIndex() >= 0 && !section.IsAddMode()) {
    name = GetEntryDictionaryTitle(*session_, section.GetDictionaryIndex(), status);
  } else {
    name = dictionaries_->GetDictionaryName(section.GetDictionaryIndex());
  }
  // Each piece starts at the x of the control it stands for, so a painted line and the live row
  // coincide.
  return {
      {kRowFontHeadword, GetControlX(*edit_), section.GetText()},
      {kRowFontEntryStatus, GetControlX(*status_), GetEntryStatusName(status)},
      {kRowFontDictionary, GetControlX(*dictionaries_), name},
  };
}

void CHeadwordRow::PaintLine(const CHeadwordSection& section, sv::OutputDevice& device, int32_t y) const {
  PaintPieces(device, y, GetLinePieces(section));
}
