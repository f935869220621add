// CHeadwordList: the alphabetical neighbourhood of the word being looked
// up, a self-drawn list that holds exactly the headwords that fit into its
// window. Lines are fetched one by one from the engine (through the pair
// session) around a key, and more are fetched whenever the user moves past
// the first or last line; the list never holds the whole dictionary.
//
// The current headword is the selection the owner shows; it need not be one
// of the lines (a scroll-bar drag refills the lines around a two-letter key
// and keeps it). An empty engine answer ends fetching in that direction and
// is never an error; with an empty dictionary the list holds one empty line.
//
// The scroll bar beside the list does not measure the dictionary: its range
// is 0..676 and the thumb stands for a two-letter key (aa..zz), set after
// every move from the middle line.
//
// The line height comes from the font at every fill and is never below 1.
// Pressing the button and dragging above or below the list scrolls it on a
// timer, one line per tick, until the pointer moves, a key is pressed or
// the button goes up; handlers always return to the event loop.
//
// The pair session and the scroll bar are not owned; both must outlive the
// list. A window: not copyable.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Link.h"
#include "workbench/ui/Services.h"
#include "workbench/ui/Window.h"

class CPairSession;

// The scroll bar's range: 26 x 26 two-letter keys.
inline constexpr int32_t kHeadwordThumbRange = 676;
// Milliseconds between two lines of the auto-scroll.
inline constexpr uint32_t kHeadwordAutoScrollMilliseconds = 50;

class CHeadwordList : public sv::Window {
 public:
  CHeadwordList(sv::Window* parent, const sv::ResId& resId);
  ~CHeadwordList() override;

  // Stores both, gives the bar its range and takes its scroll Link (a bar
  // replaced here gets its Link back empty). REQUIRES: both outlive the
  // list, or are replaced first (null lets go of them).
  void SetPairSession(CPairSession* session, sv::ScrollBar* scrollBar);
  // Fills the lines around the text and makes the headword found current;
  // true when the text is an entry.
  bool SelectWord(const CWideString& text);
  CWideString GetCurrentHeadword() const { return current_.ToWide(); }
  const CRefString& GetCurrentText() const { return current_; }
  bool IsExact() const { return exact_; }

  // Called with the list when the user changed the current headword, and
  // on a double click.
  void SetSelectHdl(const sv::Link& link) { selectHdl_ = link; }
  void SetDoubleClickHdl(const sv::Link& link) { doubleClickHdl_ = link; }

  // The lines as they are now, line 0 at the top.
  uint32_t GetLineCount() const { return lines_.GetCount(); }
  const CRefString& GetLine(uint32_t index) const { return lines_.GetAt(index); }
  // The index of the current headword among the lines, or -1.
  int32_t FindCurrentLine() const;
  int16_t GetLineHeight() const { return lineHeight_; }
  int16_t GetIndent() const { return indent_; }
  // Line i's rectangle in the window.
  sv::Rectangle GetLineRect(int32_t index) const;
  // Fills made since the list was built (each asks the engine anew).
  uint32_t GetFillCount() const { return fillCount_; }
  bool IsAutoScrolling() const { return autoScroll_.IsActive(); }

  // The number of lines shown above the word looked up in a window of n
  // lines, so that the word sits just above the middle.
  static int32_t GetLinesAbove(int32_t n) { return n > 1 ? n / 2 - 1 : n / 2; }
  // The thumb position of a line (its first two letters, base letters in
  // lower case; 0 for an empty line), and the two-letter key of a position.
  static int32_t ThumbOfLine(const CRefString& line);
  static CRefString KeyOfThumb(int32_t position);

  // Events.
  void Paint(const sv::Rectangle& rect) override;
  void KeyInput(const sv::KeyEvent& event) override;
  void MouseButtonDown(const sv::MouseEvent& event) override;
  void MouseMove(const sv::MouseEvent& event) override;
  void MouseButtonUp(const sv::MouseEvent& event) override;
  void GetFocus() override;
  void LoseFocus() override;

  // The scroll bar's handler.
  long OnScroll(sv::ScrollBar* bar);
  // The auto-scroll timer's handler.
  long OnAutoScroll(sv::Timer* timer);

  // Moves the selection: 1 up one line, -1 down one line, larger values by
  // pages; fetches lines past either end.
  void MoveSelection(int32_t delta);

 protected:
  // The height of the text in the list's font; the list never uses less
  // than 1 whatever this answers.
  virtual int32_t MeasureLineHeight(const CRefString& text) const;

 private:
  // Look-ups, each inside the wait pointer.
  CRefString FindHeadword(const CRefString& text);
  CRefString FillAround(const CRefString& text);
  CRefString FillDown(const CRefString& text);
  CRefString FillUp(const CRefString& text);
  // The found headword as the only line; `lines` is how many fit.
  CRefString StartFill(const CRefString& text, int32_t& lines);
  // Headwords after the last line, or before the first, until the list
  // holds `limit` lines or the dictionary ends.
  void ExtendBelow(int32_t limit);
  void ExtendAbove(int32_t limit);
  // Takes the line height from the font; answers the lines that fit.
  int32_t MeasureLines(const CRefString& text);
  CRefString Next(const CRefString& key) const;
  CRefString Previous(const CRefString& key) const;
  // Whether anything moved; d >= 1 towards the start.
  bool ScrollLines(int32_t delta);
  void ScrollPicture(int32_t delta);
  int32_t LineAt(const sv::Point& point) const;
  void SelectAt(const sv::Point& point);
  // Inverts the current headword's line (a second call restores it).
  void ToggleHighlight(bool update);
  void SetThumb();
  void StartAutoScroll(int32_t direction);
  void StopAutoScroll();

  CPairSession* session_ = nullptr;
  sv::ScrollBar* scrollBar_ = nullptr;
  CRefStringArray lines_;
  CRefString current_;
  sv::Link selectHdl_;
  sv::Link doubleClickHdl_;
  int16_t lineHeight_ = 1;
  int16_t indent_ = 0;
  bool exact_ = false;
  bool captured_ = false;
  bool scrolling_ = false;
  sv::Timer autoScroll_;
  int32_t autoScrollDirection_ = 0;
  sv::Point autoScrollPointer_;
  uint32_t fillCount_ = 0;
};
