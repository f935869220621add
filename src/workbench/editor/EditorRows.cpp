/*
 * Lays out, places and paints a row of the entry editor, and supplies the date, clock and gender
 * helpers and the accent-cycling edit that the rows use. A derived row adds its controls from its
 * constructor, names the one that sets the height and calls PlaceAt, which solves the layout. The
 * solved positions serve twice: they place the live controls, and they give the x where a line is
 * painted without them. Adding controls must therefore come before placing.
 */
#include "workbench/editor/EditorRows.h"

#include <cassert>
#include <ctime>

#include "engine/TranslationEngine.h"
#include "platform/Clock.h"
#include "workbench/common/PairSession.h"
#include "workbench/controls/BitmapButton.h"

namespace {

// Gaps of the row layout: after the mark, between controls, and between a
// spin button and the mark to its right.
constexpr int32_t kGapAfterMark = 10;
constexpr int32_t kGapBetweenControls = 5;
constexpr int32_t kGapBeforeMark = 4;
// The mark's column: room for a spin button on its left.
constexpr int32_t kMarkX = 24;
// The mark takes one place. The word-class row adds nine controls, so it uses 10 of the 12.
constexpr int32_t kLayoutCapacity = 12;

// Local clock ticks (100 ns since 1601) in a day, and the days from
// 1 January 1601 to 1 January 1970.
constexpr int64_t kTicksPerDay = int64_t(864000000000);
// The 369 years from 1601 to 1969 have 369 * 365 = 134685 days plus 89 leap days: 92 years
// divisible by four, less 1700, 1800 and 1900.
constexpr int64_t kDaysFrom1601To1970 = 134774;

struct SCivilDate {
  int64_t year;
  int32_t month;
  int32_t day;
};

// The proleptic Gregorian date of a day counted from 1 January 1970.
SCivilDate CivilFromDays(int64_t days) {
  // Moves day zero to 1 March of year 0, so that a leap day is the last day of its year. Day 0
  // becomes 719468, which lies in era 4 as day 135080, in year 369 of the era, on day 306 of that
  // year: 1 January 1970.
  days += 719468;
  // Division truncates towards zero, so a negative day is first lowered by 146096 to round down.
  // An era is 400 years, or 146097 days, and dayOfEra then runs from 0 to 146096.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0, and each five months from there have 153 days. Day 306 gives
  // 1532 / 153 = 10, which is January.
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const int32_t day = int32_t(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  const int32_t month = int32_t(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  // January and February end the shifted year, so they belong to the next calendar year.
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

}  // namespace

// ---- helpers ---------------------------------------------------------------

CRefString FormatRecordDate(int64_t seconds) {
  // The whole-number division drops the time of day; the subtraction moves the count from 1601 to
  // the 1970 start that CivilFromDays expects.
  const uint64_t ticks = LocalFileTimeOf(seconds, 0);
  const SCivilDate date = CivilFromDays(int64_t(ticks / uint64_t(kTicksPerDay)) - kDaysFrom1601To1970);
  CRefString text = CRefString::FromLong(date.month, 2, 0, ' ');
  text.AppendChar('/');
  text.Append(CRefString::FromLong(date.day, 2, 0, ' '));
  text.AppendChar('/');
  // The whole year: a count since 1900 would read 126 for 2026.
  text.Append(CRefString::FromLong(int32_t(date.year), 2, 0, ' '));
  return text;
}

int64_t CurrentTimeStamp() { return int64_t(std::time(nullptr)); }

bool SourceMarksGender(const CPairSession* session) {
  if (session == nullptr || session->GetEngine() == nullptr) return false;
  return session->GetEngine()->GetLanguageFlag(session->GetSourceLanguage()) != 0;
}

// ---- CRowEdit --------------------------------------------------------------

void CRowEdit::KeyInput(const sv::KeyEvent& event) {
  const sv::KeyCode accentKey(sv::KEY_A, sv::KEY_SHIFT | sv::KEY_MOD1);
  // When CycleAccent changes nothing, the key goes on to the ordinary edit.
  if (event.GetKeyCode() == accentKey && CycleAccent()) return;
  sv::Edit::KeyInput(event);
}

// Replaces the character left of the cursor with the one that follows it in accentClasses_. With
// "eé" there and the cursor at 4, "cafe" becomes "café". A selection, a cursor at the start, an
// unknown character or the last one in the string returns false.
bool CRowEdit::CycleAccent() {
  const sv::Selection selection = GetSelection();
  if (!selection.IsEmpty() || selection.min == 0) return false;
  CRefString text = GetText();
  const uint16_t cursor = selection.min;
  if (cursor > text.GetLength()) return false;
  uint16_t found = 0;
  if (!accentClasses_.FindChar(text.GetAt(cursor - 1u), found, 0, 0)) return false;
  if (uint32_t(found) + 1 >= accentClasses_.GetLength()) return false;
  text.SetAt(cursor - 1u, accentClasses_.GetAt(found + 1u));
  SetText(text);
  // Puts the cursor back where it was before SetText, so that pressing the key again works on the
  // same character.
  SetSelection(selection);
  return true;
}

// ---- CEditorRow ------------------------------------------------------------

CEditorRow::CEditorRow(sv::Window& pane, const sv::Font* fonts, uint16_t markId, uint16_t pictureId)
    : pane_(pane),
      fonts_(fonts),
      mark_(std::make_unique<sv::FixedBitmap>(&pane, markId)),
      markPicture_(pictureId),
      layout_(pane, kLayoutCapacity) {
  mark_->ChangeBitmap(markPicture_);
  mark_->Hide();
  mark_->ChangePosPixel(sv::Point(kMarkX, 0));
  const CEdgeAttachment free(kEdgeFree, kMarginNone);
  (void)layout_.Add(*mark_, 0, free, free, free, free);
}

CEditorRow::~CEditorRow() = default;

// Chains the control to the right of the last one added, or of the mark for the first, with its
// top level with the mark. The layout keeps referring to the control, so it must live as long as
// the row uses it.
void CEditorRow::AddAfter(sv::Window& control) {
  control.Hide();
  const bool first = lastControl_ == nullptr;
  sv::Window* before = first ? mark_.get() : lastControl_;
  const CEdgeAttachment left =
      CEdgeAttachment::WithMargin(kEdgeBeside, before, first ? kGapAfterMark : kGapBetweenControls);
  const CEdgeAttachment free(kEdgeFree, kMarginNone);
  const CEdgeAttachment top(kEdgeAligned, mark_.get(), kMarginNone);
  (void)layout_.Add(control, 0, left, free, top, free);
  lastControl_ = &control;
}

void CEditorRow::AddBeforeMark(sv::Window& control) {
  control.Hide();
  const CEdgeAttachment free(kEdgeFree, kMarginNone);
  const CEdgeAttachment right = CEdgeAttachment::WithMargin(kEdgeBeside, mark_.get(), kGapBeforeMark);
  const CEdgeAttachment top(kEdgeAligned, mark_.get(), kMarginNone);
  (void)layout_.Add(control, 0, free, right, top, free);
}

void CEditorRow::PlaceAt(int32_t y) {
  y_ = y;
  // The mark goes to y first because the tops of the controls align with it. It is lowered only
  // after Solve, or the controls would move down with it: with a height of 20 the mark ends at y +
  // 5.
  mark_->ChangePosPixel(sv::Point(kMarkX, y));
  layout_.Link();
  layout_.Solve();
  // The mark is smaller than the fields: a quarter of their height down it
  // stands level with their text.
  mark_->ChangePosPixel(sv::Point(kMarkX, y + GetRowHeight() / 4));
}

void CEditorRow::Layout() { PlaceAt(y_); }

void CEditorRow::Unplace() {
  placed_ = false;
  layout_.HideAll();
}

int32_t CEditorRow::GetRowHeight() const {
  return heightControl_ != nullptr ? heightControl_->GetSizePixel().height : mark_->GetSizePixel().height;
}

// Prefers the left edge the layout computed and falls back on the window's actual position when
// there is none.
int32_t CEditorRow::GetControlX(const sv::Window& control) const {
  for (uint16_t i = 0; i < layout_.GetCount(); ++i) {
    const CAttachConstraint& constraint = layout_.GetConstraint(i);
    if (constraint.control != &control) continue;
    const CEdgeAttachment& left = constraint.edges[kEdgeLeft];
    if (left.computed) return left.position;
  }
  return control.GetPosPixel().x;
}

void CEditorRow::PaintPieces(sv::OutputDevice& device, int32_t y, const CRowLinePieces& pieces) const {
  device.DrawBitmap(sv::Point(GetControlX(*mark_), y + GetRowHeight() / 4), markPicture_);
  int32_t x = GetControlX(*mark_);
  for (const SRowLinePiece& piece : pieces) {
    // A piece with its own x starts there; otherwise it continues where the last one ended. A
    // piece at 60 that is 40 wide puts its follower at 100.
    if (piece.x != SRowLinePiece::kAfterPrevious) x = piece.x;
    x = PaintText(device, piece.font, x, y, piece.text);
  }
}

// Centres the text in the row, so the device must already have the piece's font. A row of 20 and a
// line of 14 give y + 3.
int32_t CEditorRow::TextTop(const sv::OutputDevice& device, int32_t y) const {
  const int32_t textHeight = device.GetFontMetric().GetLineHeight();
  return y + (GetRowHeight() - textHeight) / 2;
}

int32_t CEditorRow::PaintText(sv::OutputDevice& device, int font, int32_t x, int32_t y,
                              const CRefString& text) const {
  assert(font >= 0 && font < kRowFontCount);
  if (text.IsEmpty()) return x;
  device.Push();
  if (fonts_ != nullptr) device.ChangeFont(fonts_[font]);
  device.DrawText(sv::Point(x, TextTop(device, y)), text);
  // Measured before Pop, while the piece's font is still set; the caller uses the sum as the next
  // x.
  const int32_t width = device.GetTextSize(text).width;
  device.Pop();
  return x + width;
}

std::unique_ptr<CBitmapButton> CEditorRow::MakeButton(uint16_t id, const uint16_t (&bitmaps)[3]) const {
  return std::make_unique<CBitmapButton>(&pane_, id, bitmaps[0], bitmaps[1], bitmaps[2]);
}

bool CEditorRow::HandleEditCommand(sv::Edit& edit, uint16_t commandId) {
  if (!edit.IsVisible() || !edit.HasFocus()) return false;
  switch (commandId) {
    case kCommandCut:
      edit.Cut();
      return true;
    case kCommandCopy:
      edit.Copy();
      return true;
    case kCommandPaste:
      edit.Paste();
      return true;
    case kCommandDelete: {
      sv::Selection selection = edit.GetSelection();
      // With nothing selected, Delete takes the character right of the cursor: a cursor at 3
      // becomes the selection 3 to 4. At the end of the text the selection stays empty, and the
      // command still counts as handled.
      if (selection.IsEmpty() && selection.max < edit.GetText().GetLength()) {
        ++selection.max;
        edit.SetSelection(selection);
      }
      edit.ReplaceSelected(sv::String());
      return true;
    }
    default:
      return false;
  }
}
