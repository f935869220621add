// The entry editor's rows: the section shown on each row, the current row
// and its row control, moving among the rows and scrolling them.
#include <algorithm>

#include "workbench/editor/EditorRows.h"
#include "workbench/editor/EntryEditorPane.h"
#include "workbench/editor/EntrySections.h"

// Numbers the sections of the tree depth-first as rows and keeps one of them current for editing.
// The row controls are shared by all rows of their kind, so SelectRow commits the current control
// to its section before it loads and places the next. It holds the selection to the visible page,
// which is why MoveRow and GoToRow call ScrollRows first for a target outside it. In MoveRow,
// ScrollRows and ScrollWindow a positive delta goes towards the first row. UpdateScrollBar derives
// the row count and scroll range that the other methods use as limits.
CEntrySection* CEntryEditor::GetSectionAt(int32_t row) const {
  if (root_->GetFirstChild() == nullptr || row < 0) return nullptr;
  return static_cast<CEntrySection*>(root_->Advance(row + 1, true));
}

// Counts the steps of a depth-first walk that starts just after the root, so the numbers match
// GetSectionAt. The cost grows with the size of the tree.
int32_t CEntryEditor::GetRowOf(const CEntrySection* section) const {
  int32_t row = 0;
  for (CTreeItem* node = root_->GetNextInTree(); node != nullptr; node = node->GetNextInTree(), ++row) {
    if (node == section) return row;
  }
  return -1;
}

int32_t CEntryEditor::CountRows() const {
  int32_t rows = 0;
  for (CTreeItem* node = root_->GetNextInTree(); node != nullptr; node = node->GetNextInTree()) ++rows;
  return rows;
}

CEditorRow* CEntryEditor::GetRowControl(const CEntrySection* section) const {
  if (section == nullptr) return nullptr;
  switch (section->GetKind()) {
    case kSectionHeadword: return headwordRow_.get();
    case kSectionWordClass: return wordClassRow_.get();
    case kSectionTranslation: return translationRow_.get();
    default: return nullptr;
  }
}

bool CEntryEditor::MarksGender() const { return SourceMarksGender(session_); }

// Does nothing without a current row. It only ever sets modified_, so storing an unchanged row
// does not clear an earlier change.
void CEntryEditor::CommitRow(bool reset) {
  if (currentRowControl_ == nullptr || currentSection_ == nullptr) return;
  bool changed = false;
  switch (currentSection_->GetKind()) {
    case kSectionHeadword: {
      auto* section = static_cast<CHeadwordSection*>(currentSection_);
      changed = headwordRow_->Store(*section);
      // The dictionary last stored from a headword row becomes the pane's default dictionary.
      defaultDictionary_ = section->GetDictionaryIndex();
      break;
    }
    case kSectionWordClass:
      changed = wordClassRow_->Store(*static_cast<CWordClassSection*>(currentSection_));
      break;
    case kSectionTranslation:
      changed = translationRow_->Store(*static_cast<CTranslationSection*>(currentSection_));
      break;
    default:
      break;
  }
  if (changed) modified_ = true;
  if (reset) currentRowControl_->Unplace();
  InvalidateRow(currentRow_);
}

void CEntryEditor::LoadRow() {
  if (currentSection_ == nullptr) return;
  switch (currentSection_->GetKind()) {
    case kSectionHeadword: headwordRow_->Load(*static_cast<CHeadwordSection*>(currentSection_)); break;
    case kSectionWordClass: wordClassRow_->Load(*static_cast<CWordClassSection*>(currentSection_)); break;
    case kSectionTranslation:
      translationRow_->Load(*static_cast<CTranslationSection*>(currentSection_));
      break;
    default: break;
  }
}

void CEntryEditor::InvalidateRow(int32_t row) {
  // With a margin of 5, rows 20 high and first visible row 3, row 5 starts at 5 + (5 - 3) * 20 =
  // 45.
  const int32_t y = topMargin_ + (row - firstVisibleRow_) * rowHeight_;
  const sv::Size size = GetOutputSizePixel();
  Invalidate(sv::Rectangle(sv::Point(0, y), sv::Size(size.width, rowHeight_)));
}

void CEntryEditor::SelectRow(int32_t row, bool force, bool focus) {
  if (row != 0) SetState(kEditorStateRowSelected);
  row = std::min(row, rowCount_ - 1);
  // The limits apply in this order so that the visible page wins: with first visible row 4 and 5
  // rows per page, a request for row 12 of 20 ends at row 8. With no rows at all, the -1 from the
  // step before is raised to the first visible row.
  row = std::max(row, firstVisibleRow_);
  row = std::min(row, firstVisibleRow_ + rowsPerPage_ - 1);
  if (!editable_) return;
  if (force || row != currentRow_ || currentRowControl_ == nullptr) {
    // Must run before currentSection_ and currentRow_ change, because CommitRow stores into the
    // old section and repaints the old row.
    if (currentRowControl_ != nullptr) CommitRow(true);
    currentSection_ = GetSectionAt(row);
    currentRowControl_ = GetRowControl(currentSection_);
    if (currentRowControl_ != nullptr) {
      LoadRow();
      // The current row changes only when the new row has a control; otherwise the old number
      // stays while section and control become null.
      currentRow_ = row;
      currentRowControl_->ShowAt(topMargin_ + (row - firstVisibleRow_) * rowHeight_);
      InvalidateRow(row);
      Update();
    } else {
      currentSection_ = nullptr;
    }
  }
  if (focus && currentRowControl_ != nullptr) currentRowControl_->Focus();
}

void CEntryEditor::SelectRowAt(const sv::Point& point) {
  // The height test guards the division below. With a margin of 5 and rows 20 high, y = 50 gives
  // 45 / 20 = 2, the third visible row; a point inside the margin rounds to 0, the first one.
  if (!editable_ || rowHeight_ <= 0) return;
  SelectRow((point.y - topMargin_) / rowHeight_ + firstVisibleRow_, false, true);
}

void CEntryEditor::MoveRow(int32_t delta) {
  const int32_t lastVisible = firstVisibleRow_ + rowsPerPage_ - 1;
  // Scrolling can leave the current row outside the page, so it is first brought back to the
  // nearer edge and the move counts from there.
  if (currentRow_ < firstVisibleRow_) SelectRow(firstVisibleRow_, false, true);
  if (currentRow_ > lastVisible) SelectRow(lastVisible, false, true);
  if (delta == 1 && currentRow_ == firstVisibleRow_) {
    // The page has to move before the selection, since SelectRow would clamp the new row back to
    // the old page. At the first row nothing scrolls, the clamp returns the same row and
    // currentRow_ stays as it was.
    if (ScrollRows(1)) ScrollWindow(1);
    SelectRow(currentRow_ - 1, false, true);
  } else if (delta == -1 && currentRow_ == lastVisible) {
    if (ScrollRows(-1)) ScrollWindow(-1);
    SelectRow(currentRow_ + 1, false, true);
  } else if (delta == 1 || delta == -1) {
    SelectRow(currentRow_ - delta, false, true);
  } else {
    // The inner maximum keeps the upper limit at 0 or more for an empty tree, as std::clamp needs
    // ordered limits.
    const int32_t target = std::clamp(currentRow_ - delta, 0, std::max(rowCount_ - 1, 0));
    if (target < firstVisibleRow_ || target > lastVisible) {
      // Asks for the target as the new first visible row: from first row 10, target 8 scrolls by
      // 2. Near the end the scroll range stops it earlier, with the target still on the page.
      static_cast<void>(ScrollRows(firstVisibleRow_ - target));
    }
    SelectRow(target, false, true);
    Invalidate();
    Update();
  }
}

void CEntryEditor::GoToRow(int32_t row) {
  row = std::clamp(row, 0, std::max(rowCount_ - 1, 0));
  if (row < firstVisibleRow_) {
    static_cast<void>(ScrollRows(firstVisibleRow_ - row));
  } else if (row > firstVisibleRow_ + rowsPerPage_ - 1) {
    // Scrolls just far enough to make the row the last visible one: with first row 0, 5 rows per
    // page and row 7, the delta is 4 - 7 = -3, so rows 3 to 7 show.
    static_cast<void>(ScrollRows(firstVisibleRow_ + rowsPerPage_ - 1 - row));
  }
  SelectRow(row, false, true);
  Invalidate();
}

// Changes the position without moving the picture: after true the caller has to call ScrollWindow
// or repaint. False means that the position was already at its limit or that there is nothing to
// scroll.
bool CEntryEditor::ScrollRows(int32_t delta) {
  const int32_t first = std::clamp(firstVisibleRow_ - delta, 0, std::max(scrollRange_, 0));
  if (scrollRange_ <= 0 || first == firstVisibleRow_) return false;
  // Commits and repaints while firstVisibleRow_ still has its old value, because InvalidateRow
  // works out the line's place from it.
  CommitRow(true);
  Update();
  firstVisibleRow_ = first;
  UpdateScrollBar();
  return true;
}

void CEntryEditor::ScrollWindow(int32_t delta) {
  const sv::Size size = GetOutputSizePixel();
  const int32_t height = rowsPerPage_ * rowHeight_;
  Scroll(0, delta * rowHeight_,
         sv::Rectangle(sv::Point(0, topMargin_), sv::Size(size.width, height)));
  // The strips above and below the scrolled rows are not moved with them, so they are painted
  // anew.
  Invalidate(sv::Rectangle(sv::Point(0, 0), sv::Size(size.width, topMargin_)));
  const int32_t below = topMargin_ + height;
  if (below < size.height) {
    Invalidate(sv::Rectangle(sv::Point(0, below), sv::Size(size.width, size.height - below)));
  }
}

void CEntryEditor::ComputeMetrics() {
  // At least 1, since the row height is a divisor here and in SelectRowAt.
  rowHeight_ = std::max<int32_t>(headwordRow_ ? headwordRow_->GetRowHeight() : 1, 1);
  topMargin_ = rowHeight_ / 4;
  rowsPerPage_ = std::max<int32_t>(GetOutputSizePixel().height / rowHeight_, 1);
}

void CEntryEditor::UpdateScrollBar() {
  ComputeMetrics();
  rowCount_ = CountRows();
  // The range is the highest first visible row: 30 rows with 10 per page give 20. It never falls
  // below the present position, so a shrinking tree does not leave firstVisibleRow_ beyond it.
  const int32_t range = std::max(rowCount_ - rowsPerPage_, firstVisibleRow_);
  // The row count is already refreshed at this point. SetScrollBar and Resize set scrollRange_ to
  // -1, which no computed range equals, to get past this test.
  if (range == scrollRange_) return;
  scrollRange_ = range;
  if (scrollBar_ == nullptr) return;
  if (range > 0) {
    scrollBar_->Enable();
    scrollBar_->ChangeRange(sv::Range{0, range});
    scrollBar_->ChangeLineSize(1);
    scrollBar_->ChangePageSize(rowsPerPage_);
    scrollBar_->ChangeThumbPos(firstVisibleRow_);
  } else {
    scrollBar_->Disable();
  }
}

void CEntryEditor::SetThumb() {
  if (scrollBar_ == nullptr) return;
  // While the flag is set, the drag case of OnScroll returns at once, so moving the thumb from
  // here cannot start another selection.
  scrolling_ = true;
  scrollBar_->ChangeThumbPos(firstVisibleRow_);
  scrolling_ = false;
}

long CEntryEditor::OnScroll(sv::ScrollBar* bar) {
  if (bar == nullptr) return 0;
  switch (bar->GetType()) {
    case sv::SCROLL_LINEUP:
    case sv::SCROLL_LINEDOWN: {
      const int32_t delta = bar->GetType() == sv::SCROLL_LINEUP ? 1 : -1;
      scrolling_ = true;
      if (ScrollRows(delta)) ScrollWindow(delta);
      scrolling_ = false;
      break;
    }
    case sv::SCROLL_PAGEUP:
    case sv::SCROLL_PAGEDOWN:
      scrolling_ = true;
      static_cast<void>(ScrollRows(bar->GetType() == sv::SCROLL_PAGEUP ? rowsPerPage_ : -rowsPerPage_));
      // A page changes most lines, so the whole pane is repainted instead of shifted by
      // ScrollWindow.
      Invalidate();
      scrolling_ = false;
      break;
    case sv::SCROLL_DRAG:
      if (scrolling_) return 0;
      CommitRow(true);
      firstVisibleRow_ = std::clamp(bar->GetThumbPos(), 0, std::max(scrollRange_, 0));
      Invalidate();
      // Forced, because the row number may be unchanged although its place on the screen is not;
      // SelectRow also pulls the row onto the new page. The thumb already stands where the user
      // dragged it, so this case returns without SetThumb.
      SelectRow(currentRow_, true, true);
      return 1;
    default:
      return 0;
  }
  SetThumb();
  return 1;
}

