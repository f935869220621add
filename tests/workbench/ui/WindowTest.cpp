/*
 * Checks how windows paint, scroll, resize, take keys and clicks, read their resources and close.
 * Most tests put a CRecordingWindow into a CHostWindow, drive it with calls or with synthetic
 * input from SendKey and SendClick, and then compare what its overridden handlers wrote down. The
 * closing tests use a window that deletes itself, and report that through a flag outside it, since
 * the window can no longer be asked. The dialog test runs a modal dialog and clicks its buttons
 * from within.
 */
#include "workbench/ui/Window.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/SyntheticInput.h"

namespace {

using sv::Point;
using sv::Rectangle;
using sv::Size;

// Must stay the same colour as the brush in CRecordingWindow::Paint, since the pixel checks
// compare against it.
constexpr uint32_t kPaintColor = 0x3366CC;

// Paints everything it is asked to in one colour and records what it gets.
class CRecordingWindow : public sv::Window {
 public:
  explicit CRecordingWindow(sv::Window* parent) : sv::Window(parent) {}

  void Paint(const Rectangle& rect) override {
    paints.push_back(rect);
    ChangeFillInBrush(sv::Brush(sv::Color(0x33, 0x66, 0xCC)));
    // Without a pen there is no outline, so every pixel painted has the fill colour.
    ChangePen(sv::Pen(sv::PEN_NULL));
    // Deliberately far larger than the area asked for: pixels outside it keep their old colour
    // only if the window clips the drawing to the invalidated area.
    DrawRect(Rectangle(-100000, -100000, 100000, 100000));
  }
  void KeyInput(const sv::KeyEvent& event) override {
    keys.push_back(event.GetKeyCode().GetFullCode());
    // Returning here consumes the key. Calling the base class is what hands it on to the parent.
    if (!passKeys) return;
    sv::Window::KeyInput(event);
  }
  void MouseButtonDown(const sv::MouseEvent& event) override { downs.push_back(event); }
  void MouseButtonUp(const sv::MouseEvent& event) override { ups.push_back(event); }
  // Reads the size from inside the handler, which shows that the new size is already in force when
  // Resize runs.
  void Resize() override { sizes.push_back(GetOutputSizePixel()); }

  std::vector<Rectangle> paints;
  std::vector<uint16_t> keys;
  std::vector<sv::MouseEvent> downs;
  std::vector<sv::MouseEvent> ups;
  std::vector<Size> sizes;
  bool passKeys = false;
};

class CHostWindow : public sv::WorkWindow {
 public:
  CHostWindow() : sv::WorkWindow(nullptr) { ChangeOutputSizePixel(Size(300, 200)); }
  // Does not call the base class, so a key that reaches the host ends here.
  void KeyInput(const sv::KeyEvent& event) override { keys.push_back(event.GetKeyCode().GetFullCode()); }
  std::vector<uint16_t> keys;
};

TEST(WindowTest, UpdatePaintsOnlyTheInvalidatedArea) {
  CHostWindow host;
  CRecordingWindow window(&host);
  window.SetPosSizePixel(Point(0, 0), Size(100, 80));
  // Gets the first full paint out of the way. Erase then removes the paint colour, so that
  // wherever it shows up later it comes from the second Update, and clearing the list drops the
  // first paint's record.
  window.Update();
  window.Erase();
  window.paints.clear();
  // Both corners are included: columns 10 to 29 and rows 20 to 39. The checks therefore find (29,
  // 39) painted but (30, 39) and (9, 20) not.
  window.Invalidate(Rectangle(10, 20, 29, 39));
  EXPECT_TRUE(window.HasPendingPaint());
  window.Update();
  ASSERT_EQ(window.paints.size(), 1u);
  EXPECT_EQ(window.paints[0], Rectangle(10, 20, 29, 39));
  EXPECT_EQ(window.GetPixel(Point(10, 20)), kPaintColor);
  EXPECT_EQ(window.GetPixel(Point(29, 39)), kPaintColor);
  EXPECT_NE(window.GetPixel(Point(30, 39)), kPaintColor);
  EXPECT_NE(window.GetPixel(Point(9, 20)), kPaintColor);
  window.Update();
  EXPECT_EQ(window.paints.size(), 1u);  // nothing pending, no paint
}

TEST(WindowTest, ScrollMovesThePixelsAndLeavesTheUncoveredStripToPaint) {
  CHostWindow host;
  CRecordingWindow window(&host);
  window.SetPosSizePixel(Point(0, 0), Size(50, 40));
  window.Update();
  window.paints.clear();
  // Inverts rows 30 to 39 so that the band can be told from the painted colour. Scrolling by -10
  // moves it to rows 20 to 29, where row 25 is tested, and uncovers rows 30 to 39, which become
  // the one area waiting for paint.
  window.HighlightRect(Rectangle(0, 30, 49, 39));  // a dark band at the bottom
  window.Scroll(0, -10);
  EXPECT_NE(window.GetPixel(Point(5, 25)), kPaintColor);  // the band moved up
  ASSERT_TRUE(window.HasPendingPaint());
  window.Update();
  ASSERT_EQ(window.paints.size(), 1u);
  EXPECT_EQ(window.paints[0], Rectangle(0, 30, 49, 39));
  EXPECT_EQ(window.GetPixel(Point(5, 35)), kPaintColor);
}

TEST(WindowTest, AKeyTheWindowLeavesGoesToItsParent) {
  CHostWindow host;
  CRecordingWindow child(&host);
  child.SetPosSizePixel(Point(0, 0), Size(50, 40));
  child.GrabFocus();
  sv::SendKey(child, sv::KeyCode(sv::KEY_F1 + 7, 0));
  EXPECT_EQ(child.keys, std::vector<uint16_t>{uint16_t(sv::KEY_F1 + 7)});
  EXPECT_TRUE(host.keys.empty());
  child.passKeys = true;
  // Shift+F9 now passes through the child and must reach the host with its modifier still set.
  sv::SendKey(child, sv::KeyCode(sv::KEY_F1 + 8, sv::KEY_SHIFT));
  EXPECT_EQ(host.keys, std::vector<uint16_t>{uint16_t((sv::KEY_F1 + 8) | sv::KEY_SHIFT)});
}

TEST(WindowTest, MouseButtonsArriveWithTheirClickCount) {
  CHostWindow host;
  CRecordingWindow window(&host);
  window.SetPosSizePixel(Point(0, 0), Size(50, 40));
  // A click count of 2 sends two pairs of press and release at the same point; the second pair
  // carries the count 2.
  sv::SendClick(window, Point(7, 9), 2);
  ASSERT_EQ(window.downs.size(), 2u);
  ASSERT_EQ(window.ups.size(), 2u);
  EXPECT_EQ(window.downs[0].GetClicks(), 1);
  EXPECT_EQ(window.downs[1].GetClicks(), 2);
  EXPECT_EQ(window.ups[1].GetClicks(), 2);
  EXPECT_EQ(window.ups[1].GetPosPixel(), Point(7, 9));
  EXPECT_TRUE(window.ups[1].IsLeft());
}

TEST(WindowTest, ResizeRunsOncePerNewSizeWithTheNewOutputSize) {
  CHostWindow host;
  CRecordingWindow window(&host);
  window.SetPosSizePixel(Point(0, 0), Size(50, 40));
  // Only the position changes here, so Resize must not run; the list below has no second entry of
  // 50 by 40.
  window.SetPosSizePixel(Point(5, 5), Size(50, 40));
  window.ChangeOutputSizePixel(Size(70, 10));
  EXPECT_EQ(window.sizes, (std::vector<Size>{Size(50, 40), Size(70, 10)}));
  EXPECT_EQ(window.GetPictureSizePixel(), Size(70, 10));
}

TEST(WindowTest, ControlsComeFromTheParentsResourceByTypeAndId) {
  sv::WorkWindow host(nullptr, kTestWindow);
  ASSERT_TRUE(host.HasResource());
  EXPECT_EQ(ToUtf8(host.GetText()), "Testfenster");
  EXPECT_EQ(host.GetOutputSizePixel(), Size(400, 300));
  // The same id is used with different types, and each control finds the resource of its own type.
  // FixedText 2 has none, so that control is still constructed but stays without a resource and
  // with zero size.
  sv::PushButton button(&host, 1);
  sv::FixedText label(&host, 1);
  sv::Window hidden(&host, sv::ResId(1));
  sv::FixedText missing(&host, 2);
  EXPECT_EQ(ToUtf8(button.GetText()), "~Knopf");
  EXPECT_EQ(ToUtf8(label.GetText()), "Größe:");
  EXPECT_EQ(label.GetPosPixel(), Point(10, 40));
  EXPECT_EQ(label.GetSizePixel(), Size(80, 18));
  EXPECT_TRUE(label.IsVisible());
  EXPECT_FALSE(hidden.IsVisible());
  EXPECT_FALSE(missing.HasResource());
  EXPECT_EQ(missing.GetSizePixel(), Size(0, 0));
}

// Deletes itself when the user closes it, as document windows do.
class CSelfDeletingWindow : public sv::WorkWindow {
 public:
  // The flag belongs to the caller and must outlive the window, because the destructor writes to
  // it.
  explicit CSelfDeletingWindow(bool* deleted) : sv::WorkWindow(nullptr), deleted_(deleted) {
    ChangeOutputSizePixel(Size(100, 100));
  }
  ~CSelfDeletingWindow() override { *deleted_ = true; }
  bool Close() override {
    // Needs a window created with new. Nothing after this line may touch a member, so the function
    // returns a constant.
    delete this;
    return true;
  }

 private:
  bool* deleted_;
};

TEST(WindowTest, AWindowMayDeleteItselfWhileItCloses) {
  bool deleted = false;
  auto* window = new CSelfDeletingWindow(&deleted);
  window->Show();
  // The window is gone after this call and the pointer dangles; only the flag may be read.
  sv::SendClose(*window);
  EXPECT_TRUE(deleted);
  sv::GetpApp()->Reschedule();  // the toolkit's peer goes once the event is done
}

TEST(WindowTest, TheEventLoopEndsWhenTheLastWorkWindowIsClosed) {
  bool deleted = false;
  auto* window = new CSelfDeletingWindow(&deleted);
  window->Show();
  // Has to exist before the timer starts, so that the timer is held by this clock and not by the
  // real one.
  sv::CManualClock clock;
  sv::Timer closer;
  closer.ChangeTimeout(10);
  struct SCloser {
    sv::Window* window;
    void Close(sv::Timer*) { sv::SendClose(*window); }
  } request{window};
  closer.ChangeTimeoutHdl(sv::Link::Of<&SCloser::Close>(&request));
  closer.Start();
  // Must be arranged before Execute, which does not return until the window has closed. Once the
  // loop runs, the clock moves on by 10 ms, the timer falls due and its handler closes the window.
  clock.AdvanceWhenTheLoopRuns(10);
  sv::GetpApp()->Execute();
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(sv::GetpApp()->IsInExecute());
}

TEST(WindowTest, ADialogReturnsWhatEndDialogWasGiven) {
  sv::ModalDialog dialog(nullptr, kTestDialog);
  ASSERT_TRUE(dialog.HasResource());
  sv::OKButton ok(&dialog, 1);
  sv::CancelButton cancel(&dialog, 1);
  EXPECT_EQ(ToUtf8(ok.GetText()), "OK");
  EXPECT_EQ(ToUtf8(cancel.GetText()), "Abbrechen");
  // The click happens while the dialog is executing, since a click ends it and sets the result: 1
  // for OK, 0 for Cancel. The second call shows that the same dialog can be run again.
  EXPECT_EQ(ExecuteAndAct(dialog, [&] { ok.Click(); }), 1);
  EXPECT_EQ(ExecuteAndAct(dialog, [&] { cancel.Click(); }), 0);
}

}  // namespace
