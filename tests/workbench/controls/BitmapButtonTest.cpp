/*
 * Drives toolbar buttons with synthetic mouse and key events and checks the pictures, clicks,
 * latching and tooltips that follow. Each test gets a new window, built from resource text that is
 * loaded once. Pictures are compared pixel by pixel with the bitmaps the buttons were given, and
 * clicks are counted through handlers. Tooltip tests put the pointer on the button, send the mouse
 * move that starts the delay, and then advance a manual clock.
 */
#include "workbench/controls/BitmapButton.h"

#include <gtest/gtest.h>

#include <memory>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/controls/TooltipWindow.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Resources.h"
#include "workbench/ui/Screenshot.h"
#include "workbench/ui/SyntheticInput.h"
#include "workbench/ui/Timer.h"

namespace {

using sv::Point;
using sv::Size;

// Must match the number after WorkWindow in the resource text, as the window is built from that
// entry.
constexpr uint16_t kToolbarWindow = 9310;

// A window with three toolbar buttons: "Suchen" (a toggle), "Kopieren" and
// one without a text.
constexpr const char kToolbarResources[] = R"(
WorkWindow 9310 "Knopfleiste" {
  size 200 60
  PushButton 1 "Suchen" {
    pos 10 10
    size 30 30
  }
  PushButton 4 "Kopieren" {
    pos 50 10
    size 30 30
  }
  PushButton 9 {
    pos 90 10
    size 30 30
  }
}
)";

// SetUp calls this for each test, but the text is loaded once per process. The flag is set only
// after success, so a failed load is tried again by the next test.
void LoadToolbarResources() {
  static bool loaded = false;
  if (loaded) return;
  ASSERT_TRUE(sv::GetResources().LoadText(kToolbarResources, "toolbar test resources"))
      << sv::GetResources().GetError();
  loaded = true;
}

struct SClicks {
  int count = 0;
  void OnClick(sv::Button*) { ++count; }
};

// The numbers 1, 4 and 9 pick the buttons' entries in the resource text. The bitmaps follow in the
// order normal, pressed, disabled and, for the toggle button, latched. The counters are declared
// before the buttons, so they are destroyed after the buttons linked to them.
class CToolbarWindow : public sv::WorkWindow {
 public:
  CToolbarWindow()
      : sv::WorkWindow(nullptr, kToolbarWindow),
        search(this, 1, 610, 611, 612, 613),
        copy(this, 4, 620, 621, 622),
        silent(this, 9, 588, 589, 590) {
    search.ChangeClickHdl(sv::Link::Of<&SClicks::OnClick>(&searchClicks));
    copy.ChangeClickHdl(sv::Link::Of<&SClicks::OnClick>(&copyClicks));
  }

  SClicks searchClicks;
  SClicks copyClicks;
  CBitmapToggleButton search;
  CBitmapButton copy;
  CBitmapClickButton silent;
};

// True when the button's picture is the bitmap, pixel for pixel.
bool Shows(const CBitmapButton& button, const sv::Bitmap& bitmap) {
  const Size size = bitmap.GetSizePixel();
  // A bitmap without a width would make the loops compare nothing and pass, so it counts as not
  // shown.
  if (!(button.GetPictureSizePixel() == size) || size.width == 0) return false;
  for (int32_t y = 0; y < size.height; ++y) {
    for (int32_t x = 0; x < size.width; ++x) {
      // The mask drops the top byte of the bitmap's pixel, so only its low 24 bits are compared
      // with the button's pixel.
      if (button.GetPixel(Point(x, y)) != (bitmap.GetPixel(Point(x, y)) & 0xFFFFFF)) return false;
    }
  }
  return true;
}

class BitmapButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    LoadToolbarResources();
    window_ = std::make_unique<CToolbarWindow>();
    window_->ChangePosPixel(Point(100, 100));
    window_->Show();
    sv::GetpApp()->Reschedule();
    // The tests read pixels at once, so they must not begin before a picture has been drawn; the
    // first button's stands for the others.
    ASSERT_TRUE(sv::GetpApp()->RunEventsUntil([&] { return window_->search.GetShownPicture() != 0; }, 2000));
  }
  // The window goes first, because the check expects that no tooltip outlives it. The tracking
  // flag is kept outside the window, so it is cleared here for the next test.
  void TearDown() override {
    window_.reset();
    EXPECT_EQ(GetOpenTooltipWindow(), nullptr);
    SetTooltipTracking(false);
  }

  // Rests the pointer on the button, as the user's pointer would be.
  void RestPointerOn(CBitmapButton& button) {
    // The button checks the pointer's own position when the delay runs out, so tooltip tests place
    // the pointer as well as sending a move. (12, 12) is the middle of a 24 x 24 picture.
    sv::Pointer::SetPosPixel(button.OutputToScreenPixel(Point(12, 12)));
    sv::GetpApp()->Reschedule();
  }

  // The tooltip delay runs on this clock: the tests move time on exactly,
  // so they neither wait nor depend on the machine's speed. Made before
  // the window and gone after it.
  sv::CManualClock clock_;
  std::unique_ptr<CToolbarWindow> window_;
};

TEST_F(BitmapButtonTest, AButtonTakesTheSizeOfItsPictureAndItsTextAsTooltip) {
  CBitmapButton& copy = window_->copy;
  // The resource asks for 30 x 30, but the picture's 24 x 24 wins. The other tests therefore use
  // points beyond 24 as outside.
  EXPECT_EQ(copy.GetOutputSizePixel(), Size(24, 24));
  EXPECT_EQ(copy.GetState(), kBitmapButtonNormal);
  EXPECT_STREQ(copy.GetTooltipText().GetText(), "Kopieren");
  EXPECT_TRUE(copy.IsTooltipEnabled());
  EXPECT_EQ(copy.GetResourceId(), 4);
  EXPECT_TRUE(Shows(copy, sv::Bitmap(620)));
  EXPECT_TRUE(Shows(window_->search, sv::Bitmap(610)));

  // Without a text there is never a tooltip.
  EXPECT_FALSE(window_->silent.IsTooltipEnabled());
  window_->silent.EnableTooltip(true);
  EXPECT_FALSE(window_->silent.IsTooltipEnabled());
}

TEST_F(BitmapButtonTest, PressingShowsThePressedPictureAndReleasingInsideClicks) {
  CBitmapButton& copy = window_->copy;
  sv::SendMouseButtonDown(copy, Point(5, 5));
  EXPECT_TRUE(copy.IsPressed());
  EXPECT_TRUE(Shows(copy, sv::Bitmap(621)));
  // Dragging out and back in switches the picture.
  sv::SendMouseMove(copy, Point(40, 5), sv::MOUSE_LEFT);
  EXPECT_TRUE(Shows(copy, sv::Bitmap(620)));
  sv::SendMouseMove(copy, Point(6, 6), sv::MOUSE_LEFT);
  EXPECT_TRUE(Shows(copy, sv::Bitmap(621)));
  sv::SendMouseButtonUp(copy, Point(6, 6));
  EXPECT_FALSE(copy.IsPressed());
  EXPECT_EQ(window_->copyClicks.count, 1);
  EXPECT_TRUE(Shows(copy, sv::Bitmap(620)));
  EXPECT_EQ(copy.GetState(), kBitmapButtonNormal);
}

TEST_F(BitmapButtonTest, ReleasingOutsideDoesNotClickAndRestoresTheNormalPicture) {
  CBitmapButton& copy = window_->copy;
  sv::SendMouseButtonDown(copy, Point(5, 5));
  // No move comes before the release, so the button-up alone must notice that (30, 30) is outside,
  // put back the normal picture and let the mouse go.
  sv::SendMouseButtonUp(copy, Point(30, 30));
  EXPECT_EQ(window_->copyClicks.count, 0);
  EXPECT_TRUE(Shows(copy, sv::Bitmap(620)));
  EXPECT_FALSE(copy.IsMouseCaptured());
  EXPECT_FALSE(IsTooltipTracking());
}

TEST_F(BitmapButtonTest, ADisabledButtonIgnoresClicksAndKeysAndDrawsItsDisabledPicture) {
  CBitmapButton& copy = window_->copy;
  copy.SetState(kBitmapButtonDisabled);
  copy.Invalidate();
  copy.Update();
  EXPECT_TRUE(Shows(copy, sv::Bitmap(622)));
  sv::SendClick(copy, Point(5, 5));
  // Keys go straight to KeyInput, without needing the focus, so the refusal has to come from the
  // button itself.
  copy.KeyInput(sv::KeyEvent(sv::KeyCode(sv::KEY_RETURN), 0));
  copy.KeyInput(sv::KeyEvent(sv::KeyCode(sv::KEY_SPACE), ' '));
  EXPECT_EQ(window_->copyClicks.count, 0);
  EXPECT_FALSE(copy.IsPressed());
  EXPECT_TRUE(Shows(copy, sv::Bitmap(622)));

  copy.SetState(kBitmapButtonNormal);
  copy.Invalidate();
  copy.Update();
  sv::SendClick(copy, Point(5, 5));
  EXPECT_EQ(window_->copyClicks.count, 1);
}

TEST_F(BitmapButtonTest, AToggleButtonLatchesOnTheFirstClickAndLetsGoOnTheSecond) {
  CBitmapToggleButton& search = window_->search;
  sv::SendClick(search, Point(5, 5));
  EXPECT_TRUE(search.IsLatched());
  EXPECT_TRUE(Shows(search, sv::Bitmap(613)));
  EXPECT_EQ(window_->searchClicks.count, 1);
  // Pressed while latched: the pressed picture; dragged out: the latched one.
  sv::SendMouseButtonDown(search, Point(5, 5));
  EXPECT_TRUE(Shows(search, sv::Bitmap(611)));
  sv::SendMouseMove(search, Point(60, 5), sv::MOUSE_LEFT);
  EXPECT_TRUE(Shows(search, sv::Bitmap(613)));
  sv::SendMouseButtonUp(search, Point(60, 5));
  EXPECT_TRUE(search.IsLatched());
  EXPECT_EQ(window_->searchClicks.count, 1);

  // A completed click toggles the state whichever way it stands, so this one unlatches. The
  // release outside did not count, which makes this click number 2.
  sv::SendClick(search, Point(5, 5));
  EXPECT_EQ(search.GetState(), kBitmapButtonNormal);
  EXPECT_TRUE(Shows(search, sv::Bitmap(610)));
  EXPECT_EQ(window_->searchClicks.count, 2);
  // A repaint keeps the state's picture.
  sv::SendClick(search, Point(5, 5));
  search.Invalidate();
  search.Update();
  EXPECT_TRUE(Shows(search, sv::Bitmap(613)));
}

TEST_F(BitmapButtonTest, EnterAndSpaceClickWithoutChangingTheToggle) {
  window_->copy.KeyInput(sv::KeyEvent(sv::KeyCode(sv::KEY_RETURN), 0));
  window_->copy.KeyInput(sv::KeyEvent(sv::KeyCode(sv::KEY_SPACE), ' '));
  EXPECT_EQ(window_->copyClicks.count, 2);
  EXPECT_TRUE(Shows(window_->copy, sv::Bitmap(620)));
  // A mouse click would latch this button. A key calls the click handler but leaves the state
  // normal.
  window_->search.KeyInput(sv::KeyEvent(sv::KeyCode(sv::KEY_RETURN), 0));
  EXPECT_EQ(window_->searchClicks.count, 1);
  EXPECT_EQ(window_->search.GetState(), kBitmapButtonNormal);
}

TEST_F(BitmapButtonTest, AClickButtonLetsTheMouseGoAfterItsClick) {
  CBitmapClickButton& silent = window_->silent;
  SClicks clicks;
  silent.ChangeClickHdl(sv::Link::Of<&SClicks::OnClick>(&clicks));
  sv::SendMouseButtonDown(silent, Point(5, 5));
  EXPECT_TRUE(silent.IsMouseCaptured());
  sv::SendMouseButtonUp(silent, Point(5, 5));
  EXPECT_EQ(clicks.count, 1);
  EXPECT_FALSE(silent.IsMouseCaptured());
  EXPECT_FALSE(IsTooltipTracking());
}

TEST_F(BitmapButtonTest, RestingThePointerShowsTheTooltipAfterTheDelay) {
  CBitmapButton& copy = window_->copy;
  RestPointerOn(copy);
  sv::SendMouseMove(copy, Point(12, 12));
  EXPECT_TRUE(IsTooltipTracking());
  EXPECT_TRUE(copy.IsTooltipTimerRunning());
  // The clock stops one step short of the delay and then takes the last step, which pins the
  // opening to exactly kTooltipDelayMilliseconds.
  clock_.Advance(kTooltipDelayMilliseconds - 1);
  EXPECT_EQ(GetOpenTooltipWindow(), nullptr);
  EXPECT_TRUE(copy.IsTooltipTimerRunning());
  clock_.Advance(1);
  const CTooltipWindow* tip = GetOpenTooltipWindow();
  ASSERT_NE(tip, nullptr);
  EXPECT_STREQ(tip->GetTipText().GetText(), "Kopieren");
  EXPECT_TRUE(tip->IsVisible());
  EXPECT_TRUE(tip->IsFloating());
  const Point pointer = sv::Pointer::GetPosPixel();
  EXPECT_EQ(tip->GetPosPixel(), CTooltipWindow::PlaceBelowPointer(pointer, tip->GetTipSize(),
                                                                   sv::System::GetScreenSizePixel().width));
  EXPECT_FALSE(copy.IsTooltipTimerRunning());

  // Leaving the button closes it.
  sv::SendMouseMove(copy, Point(60, 12));
  // x = 60 is beyond the 24 wide picture, yet the move is sent to copy, as happens while a window
  // has the mouse captured. Leaving must end the tooltip, the tracking and the capture together.
  EXPECT_EQ(GetOpenTooltipWindow(), nullptr);
  EXPECT_FALSE(IsTooltipTracking());
  EXPECT_FALSE(copy.IsMouseCaptured());
}

TEST_F(BitmapButtonTest, AMovingPointerPutsTheTooltipOffByAnotherDelay) {
  // Moves within the first delay beyond the limit start the delay again.
  const struct {
    // Moves sent after the one that starts the delay. Exactly kTooltipMaxMoves still open the
    // tooltip after one delay; one more costs a second delay.
    int moves;
    int delays;
  } cases[] = {{kTooltipMaxMoves, 1}, {kTooltipMaxMoves + 1, 2}};
  CBitmapButton& copy = window_->copy;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moves);
    RestPointerOn(copy);
    sv::SendMouseMove(copy, Point(12, 12));
    for (int i = 0; i < c.moves; ++i) sv::SendMouseMove(copy, Point(10 + i % 3, 12));
    // Runs only for the second case: a full delay passes, no tooltip opens and the timer goes on.
    // No moves come during the next delay, so that one ends with the tooltip.
    for (int delay = 1; delay < c.delays; ++delay) {
      clock_.Advance(kTooltipDelayMilliseconds);
      EXPECT_EQ(GetOpenTooltipWindow(), nullptr);
      EXPECT_TRUE(copy.IsTooltipTimerRunning());
    }
    clock_.Advance(kTooltipDelayMilliseconds - 1);
    EXPECT_EQ(GetOpenTooltipWindow(), nullptr);
    clock_.Advance(1);
    ASSERT_NE(GetOpenTooltipWindow(), nullptr);
    sv::SendMouseMove(copy, Point(60, 12));
    EXPECT_EQ(GetOpenTooltipWindow(), nullptr);
  }
}

TEST_F(BitmapButtonTest, PressingClosesTheTooltip) {
  CBitmapButton& copy = window_->copy;
  RestPointerOn(copy);
  sv::SendMouseMove(copy, Point(12, 12));
  clock_.Advance(kTooltipDelayMilliseconds);
  ASSERT_NE(GetOpenTooltipWindow(), nullptr);
  sv::SendMouseButtonDown(copy, Point(12, 12));
  EXPECT_EQ(GetOpenTooltipWindow(), nullptr);
  sv::SendMouseButtonUp(copy, Point(12, 12));
  // Closing the tooltip must not use up the press: the release still clicks.
  EXPECT_EQ(window_->copyClicks.count, 1);
}

TEST_F(BitmapButtonTest, ARepaintClosesTheTooltipButNotTheOneJustShown) {
  CBitmapButton& copy = window_->copy;
  RestPointerOn(copy);
  sv::SendMouseMove(copy, Point(12, 12));
  clock_.Advance(kTooltipDelayMilliseconds);
  ASSERT_NE(GetOpenTooltipWindow(), nullptr);
  copy.Invalidate();
  copy.Update();  // the repaint that showing the tooltip may cause
  EXPECT_NE(GetOpenTooltipWindow(), nullptr);
  // The allowance covers a single repaint, so this second one closes the tooltip although the
  // pointer has not moved.
  copy.Invalidate();
  copy.Update();
  EXPECT_EQ(GetOpenTooltipWindow(), nullptr);
}

TEST_F(BitmapButtonTest, NoTooltipWithoutTextOrWhileTurnedOff) {
  // Two separate reasons for no tooltip: silent has no text, while copy has one but is turned off.
  // In both cases the delay must not even start.
  RestPointerOn(window_->silent);
  sv::SendMouseMove(window_->silent, Point(12, 12));
  EXPECT_FALSE(window_->silent.IsTooltipTimerRunning());
  EXPECT_FALSE(IsTooltipTracking());

  window_->copy.EnableTooltip(false);
  RestPointerOn(window_->copy);
  sv::SendMouseMove(window_->copy, Point(12, 12));
  EXPECT_FALSE(window_->copy.IsTooltipTimerRunning());
  clock_.Advance(10 * kTooltipDelayMilliseconds);
  EXPECT_EQ(GetOpenTooltipWindow(), nullptr);
}

TEST_F(BitmapButtonTest, APointerThatLeftBeforeTheDelayGetsNoTooltip) {
  CBitmapButton& copy = window_->copy;
  RestPointerOn(copy);
  sv::SendMouseMove(copy, Point(12, 12));
  // The pointer is elsewhere when the time runs out.
  sv::Pointer::SetPosPixel(Point(5, 5));
  // The window stands at (100, 100), so (5, 5) on the screen is off the button, but no move event
  // has told it so. It has to check the pointer itself when the delay ends, and must not start
  // another delay.
  clock_.Advance(kTooltipDelayMilliseconds);
  EXPECT_EQ(GetOpenTooltipWindow(), nullptr);
  EXPECT_FALSE(copy.IsTooltipTimerRunning());
  sv::SendMouseMove(copy, Point(60, 12));
}

TEST_F(BitmapButtonTest, ToolbarScreenshotShowsThePictures) {
  sv::SScreenshot shot;
  // Captures the whole window, where the other tests read single buttons; without a picture the
  // checks on shot would mean nothing, so a failure ends the test.
  ASSERT_TRUE(sv::TakeScreenshot(*window_, "BitmapButtons.png", 5000, shot));
  EXPECT_EQ(shot.size, window_->GetOutputSizePixel());
  // The window's face and the pictures' light, shadow and symbol colours.
  EXPECT_GE(shot.distinctColors, 4u);
}

}  // namespace
