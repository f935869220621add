/*
 * Shows a window-high slice of the dictionary's headwords and lets keys, mouse, timer and scroll
 * bar move through it. A fill looks up a text, makes the result the only line and then asks the
 * pair session for neighbours one at a time, above and below, until the window is full or an empty
 * answer ends that direction. The lines and the current headword are separate state: scrolling
 * changes the lines alone, while selecting changes the current headword and fetches lines as
 * needed. The highlight is an inversion of pixels, so it has to be taken off before the current
 * headword changes and put on again afterwards.
 */
#include "workbench/search/HeadwordList.h"

#include <algorithm>
#include <cstdlib>

#include "base/strings/CharTables.h"
#include "base/strings/ExactText.h"
#include "model/elements/TransWord.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"
#include "workbench/common/BaseApplication.h"
#include "workbench/common/PairSession.h"

namespace {

// The wait pointer for the length of a look-up; nests.
class CWaitScope {
 public:
  CWaitScope() : app_(GetBaseApp()) {
    // Without an application there is no pointer to change, and the scope does nothing. The
    // pointer kept here makes the end go to the same application as the begin.
    if (app_ != nullptr) app_->BeginWait();
  }
  ~CWaitScope() {
    if (app_ != nullptr) app_->EndWait();
  }
  // A copy would end the wait twice for one begin and upset the nesting.
  CWaitScope(const CWaitScope&) = delete;
  CWaitScope& operator=(const CWaitScope&) = delete;

 private:
  CBaseApplication* app_;
};

// Byte for byte, as the user typed it: case and accents count.
// The letter's offset from 'a' after mapping it to its base letter in
// lower case.
int32_t LetterOffset(char c) {
  // The cast keeps characters above 127 from becoming negative table indexes. 'H' gives 7; a
  // character that maps to no letter from a to z gives a value outside 0 to 25.
  return int32_t(ToLowerChar(BaseLetter(static_cast<uint8_t>(c)))) - 'a';
}

// The key code with its modifier bits, as the list compares it.
uint16_t ExactCode(const sv::KeyEvent& event) { return event.GetKeyCode().GetFullCode() & 0x7FFF; }

}  // namespace

CHeadwordList::CHeadwordList(sv::Window* parent, const sv::ResId& resId) : sv::Window(parent, resId) {
  ChangeBackgroundBrush(sv::Brush(sv::Color(sv::COL_WINDOW)));
  autoScroll_.ChangeTimeout(kHeadwordAutoScrollMilliseconds);
  autoScroll_.ChangeTimeoutHdl(sv::Link::Of<&CHeadwordList::OnAutoScroll>(this));
}

// The bar outlives the list, so its link must be emptied here or it would call into a destroyed
// object.
CHeadwordList::~CHeadwordList() {
  autoScroll_.Stop();
  if (scrollBar_ != nullptr) scrollBar_->ChangeScrollHdl(sv::Link());
}

void CHeadwordList::SetPairSession(CPairSession* session, sv::ScrollBar* scrollBar) {
  session_ = session;
  // A bar that is being replaced must stop calling this list; passing the same bar again just sets
  // its range and link anew.
  if (scrollBar_ != nullptr && scrollBar_ != scrollBar) scrollBar_->ChangeScrollHdl(sv::Link());
  scrollBar_ = scrollBar;
  if (scrollBar_ == nullptr) return;
  scrollBar_->ChangeRange(sv::Range{0, kHeadwordThumbRange});
  scrollBar_->ChangeScrollHdl(sv::Link::Of<&CHeadwordList::OnScroll>(this));
}

bool CHeadwordList::SelectWord(const CWideString& text) {
  // The fill only invalidates the window, so the painting that follows already finds the new
  // current headword. The fill has also set exact_, which is the answer here.
  current_ = FillAround(CRefString::FromWide(text));
  return exact_;
}

// Compares texts instead of keeping an index, so the answer stays right when lines are inserted or
// removed. With equal lines the topmost one counts.
int32_t CHeadwordList::FindCurrentLine() const {
  for (uint32_t i = 0; i < lines_.GetCount(); ++i) {
    if (SameText(lines_.GetAt(i), current_)) return int32_t(i);
  }
  return -1;
}

sv::Rectangle CHeadwordList::GetLineRect(int32_t index) const {
  const int32_t top = indent_ + index * lineHeight_;
  return sv::Rectangle(indent_, top, GetOutputSizePixel().width - indent_, top + lineHeight_ - 1);
}

int32_t CHeadwordList::ThumbOfLine(const CRefString& line) {
  if (line.IsEmpty()) return 0;
  // Base 26 with the first letter as the high digit: "ha" gives 26 * 7 + 0 = 182, and a lone "h"
  // gives the same.
  int32_t position = 26 * LetterOffset(line.GetAt(0));
  if (line.GetLength() > 1) position += LetterOffset(line.GetAt(1));
  return position;
}

CRefString CHeadwordList::KeyOfThumb(int32_t position) {
  // The inverse of ThumbOfLine for two plain letters: 182 / 26 = 7 is 'h' and 182 % 26 = 0 is 'a'.
  const char key[3] = {char('a' + position / 26), char('a' + position % 26), '\0'};
  return CRefString(key);
}

// ---- look-ups -------------------------------------------------------------

CRefString CHeadwordList::Next(const CRefString& key) const {
  // Without a session the answer is empty, which callers treat as the end of the dictionary.
  return session_ != nullptr ? CRefString::FromWide(session_->GetNextHeadword(key.ToWide())) : CRefString();
}

CRefString CHeadwordList::Previous(const CRefString& key) const {
  return session_ != nullptr ? CRefString::FromWide(session_->GetPreviousHeadword(key.ToWide()))
                             : CRefString();
}

// Sets exact_ as well as answering. A text that is no entry yields the next headword, or the
// previous one when nothing follows; the result is empty only if both are, or if the entry's own
// text is.
CRefString CHeadwordList::FindHeadword(const CRefString& text) {
  const CWaitScope wait;
  const CTransWordArray readings =
      session_ != nullptr ? session_->FindEntries(text.ToWide()) : CTransWordArray();
  if (readings.GetCount() == 0) {
    exact_ = false;
    const CRefString next = Next(text);
    return next.IsEmpty() ? Previous(text) : next;
  }
  exact_ = true;
  // An inflected form shows the dictionary's own spelling; among several
  // alternatives the one spelt as typed wins.
  const CTransWord& first = readings.GetAt(0);
  // Index 0 supplies the fallback spelling; the loop then tries the alternatives, which count from
  // 1.
  CObjectPath path;
  path.pairIndex = kPathIndexFirst;
  path.side = kPathSideSource;
  path.transIndex = 0;
  const CRefString candidate = first.GetInfoHandle(path).GetEntryText();
  const int32_t count = first.GetAlternativeCount(path);
  for (int32_t i = 1; i <= count; ++i) {
    path.transIndex = i;
    const CRefString alternative = first.GetInfoHandle(path).GetEntryText();
    if (SameText(alternative, text)) return alternative;
  }
  return candidate;
}

int32_t CHeadwordList::MeasureLineHeight(const CRefString& text) const { return GetTextSize(text).height; }

int32_t CHeadwordList::MeasureLines(const CRefString& text) {
  // A zero height would divide by zero below and in every hit test.
  lineHeight_ = int16_t(std::clamp<int32_t>(MeasureLineHeight(text), 1, 0x7FFF));
  indent_ = int16_t(lineHeight_ / 4);
  return GetOutputSizePixel().height / lineHeight_;
}

CRefString CHeadwordList::StartFill(const CRefString& text, int32_t& lines) {
  // The look-up and the measuring both come before the lines are cleared. The found headword is
  // added even if empty, so after a fill there is always at least one line, as ExtendBelow and
  // ExtendAbove require.
  ++fillCount_;
  const CRefString found = FindHeadword(text);
  lines = MeasureLines(text);
  lines_.RemoveAll();
  lines_.Add(found);
  return found;
}

void CHeadwordList::ExtendBelow(int32_t limit) {
  while (int32_t(lines_.GetCount()) < limit) {
    const CRefString key = Next(lines_.GetAt(lines_.GetCount() - 1));
    if (key.IsEmpty()) return;
    lines_.Add(key);
  }
}

void CHeadwordList::ExtendAbove(int32_t limit) {
  while (int32_t(lines_.GetCount()) < limit) {
    const CRefString key = Previous(lines_.GetAt(0));
    if (key.IsEmpty()) return;
    lines_.InsertAt(0, key);
  }
}

CRefString CHeadwordList::FillAround(const CRefString& text) {
  const CWaitScope wait;
  int32_t n = 0;
  const CRefString found = StartFill(text, n);
  // The extra one is the found headword itself. With room for 10 lines GetLinesAbove gives 4, so
  // this stops at 5 lines with the word at index 4, and the next step adds up to 5 below. Near the
  // start, fewer lines above leave more to be added below.
  ExtendAbove(1 + GetLinesAbove(n));
  ExtendBelow(n);
  // Near the dictionary's end more lines above keep the window full.
  ExtendAbove(n);
  Invalidate();
  return found;
}

CRefString CHeadwordList::FillDown(const CRefString& text) {
  const CWaitScope wait;
  int32_t n = 0;
  const CRefString found = StartFill(text, n);
  ExtendBelow(n);
  Invalidate();
  return found;
}

CRefString CHeadwordList::FillUp(const CRefString& text) {
  const CWaitScope wait;
  int32_t n = 0;
  const CRefString found = StartFill(text, n);
  ExtendAbove(n);
  Invalidate();
  return found;
}

// ---- moving ---------------------------------------------------------------

bool CHeadwordList::ScrollLines(int32_t delta) {
  bool moved = false;
  if (lines_.GetCount() == 0) return false;
  for (int32_t i = 0; i < delta; ++i) {
    const CRefString key = Previous(lines_.GetAt(0));
    if (key.IsEmpty()) break;
    lines_.RemoveAt(lines_.GetCount() - 1);
    lines_.InsertAt(0, key);
    moved = true;
  }
  for (int32_t i = 0; i < -delta; ++i) {
    const CRefString key = Next(lines_.GetAt(lines_.GetCount() - 1));
    if (key.IsEmpty()) break;
    lines_.RemoveAt(0);
    lines_.Add(key);
    moved = true;
  }
  return moved;
}

// Called after ScrollLines has changed the lines; the rectangles still fit because they depend on
// the line count, which that call keeps. The margins above and below the lines are not part of the
// moved area and are repainted.
void CHeadwordList::ScrollPicture(int32_t delta) {
  const int32_t count = int32_t(lines_.GetCount());
  if (count == 0) return;
  const sv::Rectangle first = GetLineRect(0);
  const sv::Rectangle last = GetLineRect(count - 1);
  Scroll(0, delta * lineHeight_, sv::Rectangle(first.left, first.top, last.right, last.bottom));
  const sv::Size output = GetOutputSizePixel();
  if (first.top > 0) Invalidate(sv::Rectangle(0, 0, output.width - 1, first.top - 1));
  if (last.bottom + 1 < output.height) {
    Invalidate(sv::Rectangle(0, last.bottom + 1, output.width - 1, output.height - 1));
  }
}

void CHeadwordList::MoveSelection(int32_t delta) {
  if (lines_.GetCount() == 0) return;
  int32_t i = FindCurrentLine();
  if (i < 0) {
    // The current headword lies outside the lines (after a drag of the
    // thumb): fetch the lines from it onwards in the direction it lies.
    const bool before = current_.Compare(lines_.GetAt(0), 0) == kCompareLess;
    if (before) {
      // The returned headword is ignored on purpose of keeping current_: filling down puts it on
      // the first line, filling up on the last. If the look-up yields another text, the line at
      // that end becomes current instead.
      FillDown(current_);
    } else {
      FillUp(current_);
    }
    i = FindCurrentLine();
    if (i < 0) {
      i = before ? 0 : int32_t(lines_.GetCount()) - 1;
      current_ = lines_.GetAt(uint32_t(i));
    }
  }
  const int32_t last = int32_t(lines_.GetCount()) - 1;
  if (delta == 1 && i == 0) {
    // The highlight comes off before the pixels move, or the inverted line would travel with them.
    // If nothing could be fetched, the second toggle puts it back.
    ToggleHighlight(true);
    if (ScrollLines(1)) {
      current_ = lines_.GetAt(0);
      ScrollPicture(1);
    } else {
      ToggleHighlight(true);
    }
  } else if (delta == -1 && i == last) {
    ToggleHighlight(true);
    if (ScrollLines(-1)) {
      current_ = lines_.GetAt(uint32_t(last));
      ScrollPicture(-1);
    } else {
      ToggleHighlight(true);
    }
  } else if (delta == 1 || delta == -1) {
    ToggleHighlight(true);
    current_ = lines_.GetAt(uint32_t(i - delta));
    ToggleHighlight(true);
  } else {
    const int32_t step = delta > 0 ? -1 : 1;
    for (int32_t n = std::abs(delta); n > 0; --n) {
      if (i + step >= 0 && i + step <= last) {
        i += step;
      } else {
        ScrollLines(-step);
      }
    }
    current_ = lines_.GetAt(uint32_t(i));
    Invalidate();
    Update();
  }
}

int32_t CHeadwordList::LineAt(const sv::Point& point) const {
  if (point.y < 0) return -1;
  const int32_t line = point.y / std::max<int32_t>(lineHeight_, 1);
  return line < int32_t(lines_.GetCount()) ? line : -1;
}

void CHeadwordList::SelectAt(const sv::Point& point) {
  const int32_t line = LineAt(point);
  if (line < 0 || line == FindCurrentLine()) return;
  // Removes the old inversion while current_ still names the old line; the toggle after the change
  // marks the new one. If the old headword is outside the lines, the first toggle does nothing.
  ToggleHighlight(true);
  current_ = lines_.GetAt(uint32_t(line));
  ToggleHighlight(true);
}

void CHeadwordList::ToggleHighlight(bool update) {
  const int32_t line = FindCurrentLine();
  if (line < 0) return;
  // Pending painting has to finish first, since Paint draws the highlight itself and would
  // otherwise overwrite or double this inversion. Paint passes false because it is that painting.
  if (update) Update();
  HighlightRect(GetLineRect(line));
}

void CHeadwordList::SetThumb() {
  if (scrollBar_ == nullptr) return;
  // The same index at which a fill places the word it looked up, so after a drag the thumb stays
  // close to the key it was dragged to.
  const int32_t middle = GetLinesAbove(int32_t(lines_.GetCount()));
  scrollBar_->ChangeThumbPos(ThumbOfLine(lines_.GetAt(uint32_t(middle))));
}

// ---- events ---------------------------------------------------------------

void CHeadwordList::Paint(const sv::Rectangle& rect) {
  Push();
  ChangePen(sv::Pen(sv::PEN_NULL));
  ChangeFillInBrush(GetBackgroundBrush());
  DrawRect(rect);
  Pop();
  for (uint32_t i = 0; i < lines_.GetCount(); ++i) {
    DrawText(sv::Point(indent_, indent_ + int32_t(i) * lineHeight_), lines_.GetAt(i));
  }
  ToggleHighlight(false);
}

void CHeadwordList::KeyInput(const sv::KeyEvent& event) {
  StopAutoScroll();
  const int32_t count = int32_t(lines_.GetCount());
  switch (ExactCode(event)) {
    case sv::KEY_DOWN:
      MoveSelection(-1);
      break;
    case sv::KEY_UP:
      MoveSelection(1);
      break;
    case sv::KEY_PAGEUP:
      // One line less than a full page. With 10 lines the selection moves by 9.
      MoveSelection(count - 1);
      break;
    case sv::KEY_PAGEDOWN:
      MoveSelection(1 - count);
      break;
    case sv::KEY_HOME:
      // A blank sorts before every headword.
      SelectWord(CWideString::FromText(" "));
      break;
    case sv::KEY_END:
      SelectWord(CWideString::FromText("zzzz"));
      break;
    default:
      sv::Window::KeyInput(event);
      // Keys not handled here leave without calling the select handler or moving the thumb.
      return;
  }
  // Called even if the key could not move the selection any further. The thumb follows afterwards,
  // so it reflects lines the handler may have refilled.
  selectHdl_.Call(this);
  SetThumb();
}

void CHeadwordList::MouseButtonDown(const sv::MouseEvent& event) {
  if (!HasFocus()) GrabFocus();
  if (!event.IsLeft()) return;
  CaptureMouse();
  captured_ = true;
  SelectAt(event.GetPosPixel());
}

void CHeadwordList::MouseMove(const sv::MouseEvent& event) {
  if (!captured_) return;
  // Any move ends the auto-scroll of the move before.
  StopAutoScroll();
  const sv::Point& position = event.GetPosPixel();
  if (position.y < 0) {
    StartAutoScroll(1);
  } else if (position.y >= GetOutputSizePixel().height) {
    StartAutoScroll(-1);
  } else {
    SelectAt(position);
  }
  SetThumb();
}

void CHeadwordList::MouseButtonUp(const sv::MouseEvent& event) {
  if (!captured_) return;
  StopAutoScroll();
  SelectAt(event.GetPosPixel());
  // A release with a click count of 2 calls the double-click handler in place of the select
  // handler, not in addition to it.
  if (event.GetClicks() == 2) {
    doubleClickHdl_.Call(this);
  } else {
    selectHdl_.Call(this);
  }
  // A handler may have replaced the list's content; the capture ends anyway.
  ReleaseMouse();
  captured_ = false;
  SetThumb();
}

void CHeadwordList::GetFocus() {
  // Focus changes leave the highlight as it is.
  sv::Window::GetFocus();
}

void CHeadwordList::LoseFocus() {
  StopAutoScroll();
  sv::Window::LoseFocus();
}

// ---- auto-scroll ------------------------------------------------------------

void CHeadwordList::StartAutoScroll(int32_t direction) {
  autoScrollDirection_ = direction;
  // Remembered so that the timer handler can tell whether the pointer has moved since.
  autoScrollPointer_ = sv::Pointer::GetPosPixel();
  // One line at once, the rest on the timer, so the event loop keeps
  // running and sees the pointer and the keys.
  const CRefString before = current_;
  MoveSelection(direction);
  if (!SameText(before, current_)) autoScroll_.Start();
}

void CHeadwordList::StopAutoScroll() {
  autoScroll_.Stop();
  autoScrollDirection_ = 0;
}

long CHeadwordList::OnAutoScroll(sv::Timer*) {
  // Ends the scrolling if the button is up, the direction was cleared or the pointer has moved,
  // even when no mouse event has reported it yet.
  if (!captured_ || autoScrollDirection_ == 0 || !(sv::Pointer::GetPosPixel() == autoScrollPointer_)) {
    StopAutoScroll();
    return 0;
  }
  const CRefString before = current_;
  MoveSelection(autoScrollDirection_);
  SetThumb();
  // At the dictionary's end there is nothing more to scroll.
  if (SameText(before, current_)) {
    StopAutoScroll();
  } else {
    // The timer is started again after each line that moved, so the selection advances one line
    // per tick.
    autoScroll_.Start();
  }
  return 0;
}

// ---- the scroll bar ---------------------------------------------------------

long CHeadwordList::OnScroll(sv::ScrollBar* bar) {
  GrabFocus();
  const int32_t count = int32_t(lines_.GetCount());
  switch (bar->GetType()) {
    case sv::SCROLL_LINEUP:
    case sv::SCROLL_LINEDOWN: {
      const int32_t delta = bar->GetType() == sv::SCROLL_LINEUP ? 1 : -1;
      scrolling_ = true;
      // Paints what is pending while the old lines are still in place, because ScrollPicture then
      // shifts the pixels as they stand.
      Update();
      if (ScrollLines(delta)) {
        ScrollPicture(delta);
        SetThumb();
      }
      scrolling_ = false;
      break;
    }
    case sv::SCROLL_PAGEUP:
    case sv::SCROLL_PAGEDOWN:
      scrolling_ = true;
      ScrollLines(bar->GetType() == sv::SCROLL_PAGEUP ? count : -count);
      Invalidate();
      SetThumb();
      scrolling_ = false;
      break;
    case sv::SCROLL_DRAG:
      // A drag that arrives while a line or page step is under way is dropped, so it cannot refill
      // the lines in the middle of that step.
      if (scrolling_) break;
      // The found headword is not stored, so the user's selection survives the drag; MoveSelection
      // fetches its lines again when the next key needs them.
      FillAround(KeyOfThumb(bar->GetThumbPos()));
      SetThumb();
      // SetThumb may have put the thumb at an end of the range; this keeps it between 1 and 675
      // after a drag.
      bar->ChangeThumbPos(std::clamp(bar->GetThumbPos(), int32_t(1), kHeadwordThumbRange - 1));
      break;
    default:
      break;
  }
  return 0;
}
