// The entry editor's pane: its construction and wiring, the owner's calls,
// the accelerator's commands and the window events. Loading, editing and
// moving among the rows have files of their own beside this one.
#include "workbench/editor/EntryEditorPane.h"

#include <algorithm>

#include "workbench/common/BaseApplication.h"
#include "workbench/common/Messages.h"
#include "workbench/controls/BaseWorkWindow.h"
#include "workbench/controls/BitmapButton.h"
#include "workbench/editor/EditorCommands.h"
#include "workbench/editor/EditorRows.h"
#include "workbench/editor/EntrySections.h"
#include "workbench/ui/Application.h"

// ---- Construction ------------------------------------------------------------------

CEntryEditor::CEntryEditor(sv::Window* parent, const sv::ResId& resId)
    : CScrollControl(parent, resId),
      root_(std::make_unique<CEntrySection>(nullptr)),
      accelerator_(sv::ResId(kEditorAcceleratorId)) {
  // The order matters from here on: the row controls are given the font array, WireRowButtons
  // needs the controls, and ComputeMetrics takes its row height from the headword row.
  MakeFonts();
  headwordRow_ = std::make_unique<CHeadwordRow>(*this, fonts_.data());
  wordClassRow_ = std::make_unique<CWordClassRow>(*this, fonts_.data());
  translationRow_ = std::make_unique<CTranslationRow>(*this, fonts_.data());
  commands_ = std::make_unique<CEditorCommands>(*this);
  WireRowButtons();
  accelerator_.PushSelectHdl(sv::Link::Of<&CEntryEditor::OnAccelerator>(this));
  ComputeMetrics();
}

CEntryEditor::~CEntryEditor() {
  // The application holds a pointer to accelerator_, a member of this pane, so it has to be taken
  // out before the members are destroyed.
  RemoveAccelerator();
  ReleaseEntries();
  currentRowControl_ = nullptr;
  currentSection_ = nullptr;
}

// Gives every font the application's font with a transparent background and sets a colour by
// index. Fonts 0 and 5 keep the base colour, and without an application a default font is the
// base.
void CEntryEditor::MakeFonts() {
  sv::Font base;
  if (sv::Application* app = sv::GetpApp()) base = app->GetAppFont();
  for (size_t i = 0; i < kEditorFontCount; ++i) {
    sv::Font font = base;
    font.ChangeTransparent(true);
    switch (i) {
      case 1: case 2: case 4: case 8: font.ChangeColor(sv::Color(sv::COL_RED)); break;
      case 3: case 6: case 7: font.ChangeColor(sv::Color(sv::COL_BLUE)); break;
      case 9: font.ChangeColor(sv::Color(sv::COL_YELLOW)); break;
      default: break;
    }
    fonts_[i] = font;
  }
}

// All row buttons share one handler, which tells them apart by resource id. Spin buttons are wired
// for the word class and translation rows; the headword row has none wired here.
void CEntryEditor::WireRowButtons() {
  const sv::Link button = sv::Link::Of<&CEntryEditor::OnRowButton>(this);
  CHeadwordRow& h = *headwordRow_;
  h.GetDeleteEntryButton().ChangeClickHdl(button);
  h.GetNewSectionButton().ChangeClickHdl(button);
  h.GetNewLineButton().ChangeClickHdl(button);
  CWordClassRow& w = *wordClassRow_;
  w.GetMorphologyButton().ChangeClickHdl(button);
  w.GetAttributesButton().ChangeClickHdl(button);
  w.GetDeleteButton().ChangeClickHdl(button);
  w.GetNewSectionButton().ChangeClickHdl(button);
  w.GetNewLineButton().ChangeClickHdl(button);
  CTranslationRow& t = *translationRow_;
  t.GetAttributesButton().ChangeClickHdl(button);
  t.GetDeleteButton().ChangeClickHdl(button);
  t.GetNewSectionButton().ChangeClickHdl(button);
  t.GetNewLineButton().ChangeClickHdl(button);
  const sv::Link up = sv::Link::Of<&CEntryEditor::OnRowSpinUp>(this);
  const sv::Link down = sv::Link::Of<&CEntryEditor::OnRowSpinDown>(this);
  w.GetSpinButton().ChangeUpHdl(up);
  w.GetSpinButton().ChangeDownHdl(down);
  t.GetSpinButton().ChangeUpHdl(up);
  t.GetSpinButton().ChangeDownHdl(down);
}

// Turns the button's resource id into a command for the section commands, which then work on the
// current section. A new row button needs both its wiring in WireRowButtons and a case here, or
// its click ends in the default branch.
long CEntryEditor::OnRowButton(sv::PushButton* button) {
  if (button == nullptr) return 0;
  const auto* bitmap = dynamic_cast<const CBitmapButton*>(button);
  // The bitmap button carries a disabled state of its own, so it is tested here before any command
  // is chosen.
  if (bitmap != nullptr && bitmap->GetState() == kBitmapButtonDisabled) return 0;
  uint16_t command = 0;
  switch (bitmap != nullptr ? bitmap->GetResourceId() : 0) {
    case kRowIdDeleteEntry:
    case kRowIdDeleteWordClass:
    case kRowIdDeleteTranslation: command = kEditorCmdDeleteSection; break;
    case kRowIdHeadwordNewSection:
    case kRowIdWordClassNewSection:
    case kRowIdTranslationNewSection: command = CEditorCommands::kNewSectionCommand; break;
    case kRowIdHeadwordNewLine:
    case kRowIdWordClassNewLine:
    case kRowIdTranslationNewLine: command = CEditorCommands::kNewLineCommand; break;
    case kRowIdMorphology: command = kEditorCmdEditMorphology; break;
    case kRowIdWordClassAttributes:
    case kRowIdTranslationAttributes: command = kEditorCmdEditAttributes; break;
    default: return 0;
  }
  if (currentSection_ == nullptr) return 0;
  commands_->Execute(command);
  SetThumb();
  return 1;
}

// Both spin buttons lead here, and the sender is ignored because the current section decides what
// moves.
long CEntryEditor::OnRowSpinUp(sv::SpinButton*) {
  if (currentSection_ == nullptr) return 0;
  commands_->Execute(kEditorCmdMoveSectionUp);
  SetThumb();
  return 1;
}

long CEntryEditor::OnRowSpinDown(sv::SpinButton*) {
  if (currentSection_ == nullptr) return 0;
  commands_->Execute(kEditorCmdMoveSectionDown);
  SetThumb();
  return 1;
}

// ---- The owner's calls -----------------------------------------------------------

void CEntryEditor::SetPairSession(CPairSession* session) {
  session_ = session;
  // The store, the root and each row control are given the session separately, so a change of
  // session has to reach all of them.
  store_.SetSession(session);
  root_->SetSession(session);
  headwordRow_->SetSession(session);
  wordClassRow_->SetSession(session);
  translationRow_->SetSession(session);
}

void CEntryEditor::SetScrollBar(sv::ScrollBar* bar) {
  scrollBar_ = bar;
  if (bar != nullptr) bar->ChangeScrollHdl(sv::Link::Of<&CEntryEditor::OnScroll>(this));
  // Makes UpdateScrollBar treat the range as changed, so a newly attached bar gets its range, page
  // size and thumb even when the rows are the same. A null bar detaches the pane, and the metrics
  // and row count are still refreshed.
  scrollRange_ = -1;
  UpdateScrollBar();
}

void CEntryEditor::EditWordAt(const CObjectPath& path, const CTransWord& word) {
  // The path is replaced only after the user has let go of the old entry; a refusal leaves path,
  // word and edits untouched.
  if (!QuerySaveChanges(true)) return;
  currentPath_ = path;
  EditWord(word);
}

void CEntryEditor::HideEditor() {
  RemoveAccelerator();
  ReleaseEntries();
  // The owner is called before Hide, so it hears of the new state while the pane has yet to be
  // hidden.
  SetState(kEditorStateLoaded);
  Hide();
}

void CEntryEditor::SetDecisionButtons(sv::PushButton* accept, sv::PushButton* reject) {
  acceptButton_ = accept;
  rejectButton_ = reject;
  // Either button may be null; ExecuteCommand tests them again before it moves the focus.
  if (accept != nullptr) accept->ChangeClickHdl(sv::Link::Of<&CEntryEditor::OnAcceptClick>(this));
  if (reject != nullptr) reject->ChangeClickHdl(sv::Link::Of<&CEntryEditor::OnRejectClick>(this));
}

long CEntryEditor::OnAcceptClick(sv::PushButton*) {
  Accept();
  return 1;
}

long CEntryEditor::OnRejectClick(sv::PushButton*) {
  Reject();
  return 1;
}

void CEntryEditor::AddWord() {
  if (!QuerySaveChanges(true)) return;
  LoadNewWord(CTransWord());
}

void CEntryEditor::InstallAccelerator() {
  if (!editable_) return;
  if (sv::Application* app = sv::GetpApp()) {
    // Removing first makes repeated calls harmless: GetFocus and MouseButtonUp both install, and
    // the accelerator still ends up in the list once, at the front.
    app->RemoveAccel(&accelerator_);
    app->InsertAccel(&accelerator_, sv::ACCEL_FRONT);
    acceleratorInstalled_ = true;
  }
}

void CEntryEditor::RemoveAccelerator() {
  if (sv::Application* app = sv::GetpApp()) app->RemoveAccel(&accelerator_);
  acceleratorInstalled_ = false;
}

void CEntryEditor::SetState(int32_t state) {
  // Stored before the call because the owner reads GetOwnerState from inside its handler.
  ownerState_ = state;
  ownerLink_.Call(this);
}

// ---- Commands ----------------------------------------------------------------------

long CEntryEditor::OnAccelerator(sv::Accelerator* accelerator) {
  if (accelerator == nullptr) return 0;
  // The result tells the caller whether the key was used, so a false from ExecuteCommand passes on
  // as 0.
  return ExecuteCommand(accelerator->GetCurItemId()) ? 1 : 0;
}

// Offers a command in a fixed order: help to the active window, then the current row control, then
// the pane's own cases, and last the section commands. A row control that handles a command
// therefore hides it from everything after it.
bool CEntryEditor::ExecuteCommand(uint16_t command) {
  // Help comes before the test for a current row, so it also works when no row is being edited.
  if (command == kEditorCmdHelp) {
    CBaseApplication* app = GetBaseApp();
    CBaseWorkWindow* window = app == nullptr ? nullptr : app->GetActiveWindow();
    return window != nullptr && window->ExecuteCommand(command);
  }
  if (currentRowControl_ == nullptr || currentSection_ == nullptr) return false;
  if (currentRowControl_->HandleCommand(command)) {
    SetThumb();
    return true;
  }
  bool handled = true;
  switch (command) {
    case kEditorCmdAccept:
    case kEditorCmdReject: {
      if (command == kEditorCmdAccept) {
        Accept();
      } else {
        Reject();
      }
      // The accelerator goes before the focus moves to the button, so the pane's keys no longer
      // act once the decision has been made.
      RemoveAccelerator();
      sv::PushButton* button = command == kEditorCmdAccept ? acceptButton_ : rejectButton_;
      if (button != nullptr) {
        button->GrabFocus();
        button->Invalidate();
        button->Update();
      }
      break;
    }
    // One row less than a page keeps a line of overlap: with 10 rows per page, row 25 moves to 16.
    // Page down uses the same step with the sign turned.
    case kEditorCmdPageUp: MoveRow(rowsPerPage_ - 1); break;
    case kEditorCmdPageDown: MoveRow(1 - rowsPerPage_); break;
    case kEditorCmdWordRight:
    // Nothing is done when the row control has not taken these, but they still count as handled.
    case kEditorCmdWordLeft: break;
    case kEditorCmdNextControl:
      // On the last row the pane gives up its keys, tells the owner to move on and reports the
      // command as not handled. Previous control does the same on row 0.
      if (currentRow_ >= rowCount_ - 1) {
        RemoveAccelerator();
        SetState(kEditorStateTabOut);
        return false;
      }
      SelectRow(currentRow_ + 1, false, true);
      break;
    case kEditorCmdPreviousControl:
      if (currentRow_ <= 0) {
        RemoveAccelerator();
        SetState(kEditorStateBackTabOut);
        return false;
      }
      SelectRow(currentRow_ - 1, false, true);
      break;
    case kEditorCmdFirstRow: GoToRow(0); break;
    case kEditorCmdLastRow: GoToRow(rowCount_ - 1); break;
    default: handled = commands_->Execute(command); break;
  }
  if (handled) SetThumb();
  return handled;
}

// ---- Window events -----------------------------------------------------------------

void CEntryEditor::MouseButtonDown(const sv::MouseEvent& event) {
  if (!HasFocus()) GrabFocus();
  if (event.IsLeft()) {
    // With the mouse captured, MouseMove goes on receiving the drag outside the pane, which its
    // automatic scrolling relies on.
    CaptureMouse();
    mouseCaptured_ = true;
    SelectRowAt(event.GetPosPixel());
  }
}

void CEntryEditor::MouseMove(const sv::MouseEvent& event) {
  if (!mouseCaptured_) return;
  const sv::Point p = event.GetPosPixel();
  sv::Application* app = sv::GetpApp();
  if (p.y < 0 || p.y >= GetOutputSizePixel().height) {
    // Above the pane moves one row towards the start, below it one row towards the end.
    const int32_t delta = p.y < 0 ? 1 : -1;
    const sv::Point where = sv::Pointer::GetPosPixel();
    // Keeps scrolling while the pointer rests outside and nothing else
    // happens.
    for (int32_t guard = 0; guard < rowCount_ + 1; ++guard) {
      const int32_t before = currentRow_;
      MoveRow(delta);
      // MoveRow leaves the current row alone at either end of the list, and also while the pane is
      // not editable.
      if (currentRow_ == before) break;
      // A moved pointer or waiting input ends the loop, so that the next event can be handled.
      if (!(sv::Pointer::GetPosPixel() == where)) break;
      if (app != nullptr && app->AnyInput(sv::INPUT_ANY)) break;
    }
  } else {
    SelectRowAt(p);
  }
  SetThumb();
}

// The release, not the press, starts editing: the first click on a read-only pane calls BeginEdit,
// and the message appears when the pane is still not editable afterwards.
void CEntryEditor::MouseButtonUp(const sv::MouseEvent& event) {
  if (!mouseCaptured_) return;
  // The mouse is given back first, so a message shown below does not appear while the pane still
  // holds it.
  ReleaseMouse();
  mouseCaptured_ = false;
  SetThumb();
  if (editable_) {
    InstallAccelerator();
  } else {
    BeginEdit();
    if (editable_) {
      InstallAccelerator();
    } else {
      ShowMessage(kStrCannotEditLocked, this);
    }
  }
  // Repeated after the press because SelectRowAt ignores a pane that is not editable; on the click
  // that starts editing, this is the call that selects the row.
  SelectRowAt(event.GetPosPixel());
}

void CEntryEditor::Paint(const sv::Rectangle& rect) {
  // The area is widened by one row height on both sides, so lines that are partly inside it are
  // painted too.
  const int32_t top = rect.top - rowHeight_;
  const int32_t bottom = rect.bottom + rowHeight_;
  int32_t row = 0;
  for (CTreeItem* node = root_->GetNextInTree(); node != nullptr; node = node->GetNextInTree(), ++row) {
    if (row < firstVisibleRow_) continue;
    const int32_t y = topMargin_ + (row - firstVisibleRow_) * rowHeight_;
    // Rows are walked from top to bottom, so nothing after this one can fall inside the area.
    if (y > bottom) break;
    if (y + rowHeight_ < top) continue;
    auto* section = static_cast<CEntrySection*>(node);
    // A placed control covers its line, so the text beneath is left out. After CommitRow with
    // reset the control is no longer placed and the row is painted as text again.
    const bool shownByControls = row == currentRow_ && currentRowControl_ != nullptr &&
                                 currentRowControl_->IsPlaced() && section == currentSection_;
    switch (section->GetKind()) {
      case kSectionHeadword:
        // Headword lines are painted even when their control is placed, unlike the two kinds
        // below.
        headwordRow_->PaintLine(*static_cast<CHeadwordSection*>(section), *this, y);
        break;
      case kSectionWordClass:
        if (!shownByControls) {
          wordClassRow_->PaintLine(*static_cast<CWordClassSection*>(section), *this, y);
        }
        break;
      case kSectionTranslation:
        if (!shownByControls) {
          translationRow_->PaintLine(*static_cast<CTranslationSection*>(section), *this, y);
        }
        break;
      default:
        break;
    }
  }
}

void CEntryEditor::Resize() {
  CScrollControl::Resize();
  // The row controls are laid out before UpdateScrollBar, which reads the row height from the
  // headword row.
  headwordRow_->Layout();
  wordClassRow_->Layout();
  translationRow_->Layout();
  scrollRange_ = -1;
  UpdateScrollBar();
  // Forced, because the row number is the same while the control needs a new place; SelectRow also
  // moves the row onto the page if fewer rows fit now.
  if (editable_ && currentRowControl_ != nullptr) SelectRow(currentRow_, true, true);
}

void CEntryEditor::GetFocus() {
  if (!editable_) return;
  InstallAccelerator();
  // The pane passes the focus on to the placed row's control, where the typing happens.
  if (currentRowControl_ != nullptr) currentRowControl_->Focus();
}
