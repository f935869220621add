// The entry editor's editing states: taking the word for editing or adding,
// the locks a new word needs, saving through the store, Accept and Reject,
// the question about unsaved changes, and deleting a headword.
#include "workbench/common/Messages.h"
#include "workbench/common/PairSession.h"
#include "workbench/editor/EditorRows.h"
#include "workbench/editor/EntryEditorPane.h"
#include "workbench/editor/EntrySections.h"
#include "workbench/editor/EntryValidation.h"
#include "workbench/editor/TargetWords.h"
#include "workbench/editor/NameLists.h"
#include "workbench/ui/Services.h"

// ---- Locks -----------------------------------------------------------------------

void CEntryEditor::ReleaseEntries() {
  if (!editable_) return;
  editable_ = false;
  store_.ReleaseLocks();
}

bool CEntryEditor::LockNewTargets() {
  if (session_ == nullptr) return false;
  CommitRow(false);
  for (CEntrySection* h = root_->GetFirstChildSection(); h != nullptr; h = h->GetNextSection()) {
    if (h->GetKind() != kSectionHeadword) continue;
    const auto* headword = static_cast<const CHeadwordSection*>(h);
    if (!SaveStepWent(store_.LockNewHeadword(headword->GetDictionaryIndex(), Trimmed(headword->GetText())))) {
      return false;
    }
  }
  return true;
}

// ---- Saving ----------------------------------------------------------------------

bool CEntryEditor::SaveStepWent(const CEntryStoreResult& result) {
  switch (result.stop) {
    case EEntryStoreStop::kNone: return true;
    case EEntryStoreStop::kLockedElsewhere: ShowMessage(kStrCannotSaveLocked, this); return false;
    case EEntryStoreStop::kReported: return false;
    case EEntryStoreStop::kRefused: break;
  }
  CRefString message = GetResString(kStrSaveRefused);
  ReplacePlaceholder(message, '%', result.headword);
  ReplacePlaceholder(message, '#', session_ != nullptr ? session_->GetDictionaryTitle(result.item) : CRefString());
  ShowErrorText(message, this);
  return false;
}

bool CEntryEditor::Save() {
  if (!addMode_ && !editable_) {
    ShowMessage(kStrCannotSaveLocked, this);
    return false;
  }
  if (session_ == nullptr) return false;
  CommitRow(true);
  loading_ = true;
  // Every way to a store runs the checks, and a refused one says why.
  const bool stored = CollectEntries(store_.EntriesToSave()) && ValidateAll(true) &&
                      (!addMode_ || LockNewTargets()) && SaveStepWent(store_.CheckTargets()) &&
                      SaveStepWent(store_.StoreChanged());
  if (stored) {
    // The words of its translations that the target language does not
    // know yet join it, so that they inflect there.
    StoreTargetWords(*session_, *root_);
    loading_ = false;
    ShowLoadedEntry();
    return true;
  }
  // Nothing was written: the user's edits stay as they are.
  loading_ = false;
  modified_ = true;
  SelectRow(currentRow_, true, true);
  return false;
}

// ---- Editing states ----------------------------------------------------------------

void CEntryEditor::ResetRowState() {
  if (currentRowControl_ != nullptr) currentRowControl_->Unplace();
  modified_ = false;
}

void CEntryEditor::EditWord(const CTransWord& word) {
  ResetRowState();
  loading_ = true;
  addMode_ = false;
  SetState(kEditorStateLoaded);
  currentWord_ = word;
  if (LoadEntries() && BuildSections()) {
    loading_ = false;
    editable_ = store_.LockEntries();
  }
  ShowLoadedEntry();
}

void CEntryEditor::BeginEdit() {
  ResetRowState();
  loading_ = true;
  if (LoadEntries() && BuildSections()) {
    loading_ = false;
    editable_ = store_.LockEntries();
  }
  if (loading_) ReleaseEntries();
  ShowLoadedEntry();
}

void CEntryEditor::LoadNewWord(const CTransWord& word) {
  ResetRowState();
  loading_ = true;
  addMode_ = true;
  SetState(kEditorStateAdding);
  currentWord_ = word;
  currentPath_ = CObjectPath();
  if (LoadEntries() && BuildSections()) {
    editable_ = true;
    loading_ = false;
  }
  ShowLoadedEntry();
}

void CEntryEditor::ShowLoadedEntry() {
  rowCount_ = CountRows();
  firstVisibleRow_ = 0;
  currentRow_ = 0;
  currentSection_ = nullptr;
  currentRowControl_ = nullptr;
  if (addMode_) {
    SelectRow(0, true, true);
  } else {
    SelectRow(2, true, false);
  }
  Invalidate();
  UpdateScrollBar();
  modified_ = false;
  InstallAccelerator();
}

void CEntryEditor::Reload() {
  if (editable_) {
    BeginEdit();
  } else {
    EditWord(currentWord_);
  }
}

void CEntryEditor::ReloadAfterSave() {
  if (addMode_) {
    CEntrySection* first = root_->GetFirstChildSection();
    const CRefString text = first != nullptr && first->GetKind() == kSectionHeadword
                                ? Trimmed(static_cast<CHeadwordSection*>(first)->GetText())
                                : CRefString();
    FindWord(text);
  } else {
    RefreshHeadword();
  }
  EditWord(currentWord_);
  SetState(kEditorStateReloaded);
}

bool CEntryEditor::QuerySaveChanges(bool ask) {
  if (currentRowControl_ != nullptr) CommitRow(false);
  if (!modified_) return true;
  if (!ask) return false;
  const short answer = AskYesNoCancel(kStrAskSaveChanges, this);
  if (answer == sv::RET_YES) {
    if (addMode_ && !LockNewTargets()) return false;
    if (!ValidateAll(true)) return false;
    // Going on after a failed save would drop the edits.
    return Save();
  }
  if (answer == sv::RET_NO) {
    Reload();
    return true;
  }
  return false;
}

void CEntryEditor::Accept() {
  if (QuerySaveChanges(false)) {
    if (ValidateAll(false)) {
      SetState(kEditorStateDone);
      RemoveAccelerator();
    }
    return;
  }
  if (addMode_ && !LockNewTargets()) return;
  if (!ValidateAll(true)) return;
  // Only a save that wrote everything reloads: a failed one keeps the
  // user's edits on screen.
  if (!Save()) return;
  ReloadAfterSave();
  RemoveAccelerator();
}

void CEntryEditor::Reject() {
  if (currentRowControl_ != nullptr) CommitRow(false);
  if (!modified_) {
    RemoveAccelerator();
    SetState(kEditorStateDone);
    return;
  }
  if (!AskYesNo(kStrAskDropChanges, true, this)) return;
  RemoveAccelerator();
  if (addMode_) {
    // A new word given up leaves nothing to edit: the editing ends, and the
    // window shows again what it showed before, not a neighbour of the
    // word that was never stored.
    modified_ = false;
    SetState(kEditorStateDone);
    return;
  }
  Reload();
}

bool CEntryEditor::ValidateAll(bool show) {
  int32_t row = 0;
  for (CTreeItem* node = root_->GetNextInTree(); node != nullptr; node = node->GetNextInTree(), ++row) {
    auto* section = static_cast<CEntrySection*>(node);
    if (!section->Validate(show)) {
      SelectRow(row, true, true);
      return false;
    }
  }
  return true;
}

CRefString CEntryEditor::FormatMessage(const CRefString& text) const {
  CRefString word = CRefString::FromText("<curword>");
  CRefString dictionary = CRefString::FromText("<curdict>");
  CHeadwordSection* headword = currentSection_ != nullptr ? currentSection_->GetHeadwordSection() : nullptr;
  if (headword != nullptr) {
    word = headword->GetText();
    if (session_ != nullptr) {
      dictionary = GetEntryDictionaryTitle(*session_, headword->GetDictionaryIndex(),
                                           headword->GetEntry().GetEntryStatus());
    }
  }
  CRefString message = text;
  ReplacePlaceholder(message, '%', word);
  ReplacePlaceholder(message, '#', dictionary);
  return message;
}

void CEntryEditor::DeleteWord() {
  if (!editable_) {
    ShowMessage(kStrCannotDeleteLocked, this);
    return;
  }
  if (currentSection_ == nullptr) return;
  CHeadwordSection* headword = currentSection_->GetHeadwordSection();
  if (headword == nullptr) return;
  const int32_t status = headword->GetEntry().GetEntryStatus();
  if (status == kEntryStatusOriginal) {
    ShowErrorText(FormatMessage(GetResString(kStrCannotDeleteOriginal)), this);
    return;
  }
  const CRefString question =
      FormatMessage(GetResString(status == kEntryStatusChanged ? kStrAskDeleteChanges : kStrAskDeleteWord));
  if (addMode_) return;
  if (!AskYesNo(question, true, this)) return;
  // The delete needs the record lock this pane holds; it is given back
  // with the others before the word is read again.
  const CEntryStoreResult deleted =
      store_.DeleteHeadword(headword->GetDictionaryIndex(), headword->GetText().ToWide());
  if (deleted.stop == EEntryStoreStop::kLockedElsewhere) ShowMessage(kStrCannotDeleteLocked, this);
  ReleaseEntries();
  RefreshHeadword();
  if (deleted.stop != EEntryStoreStop::kNone) {
    EditWord(currentWord_);
    SetState(kEditorStateReloaded);
    return;
  }
  // The word is gone, and with it what was being edited: the editing ends,
  // and the window shows the headword that now stands in its place, as a
  // search for the deleted word would.
  modified_ = false;
  SetState(kEditorStateDone);
  SetState(kEditorStateReloaded);
}

