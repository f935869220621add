// The layer's floating popup, its wait for events and the pointer setter.
#include "workbench/ui/PopupWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Services.h"

namespace {

using sv::Point;
using sv::Size;

TEST(PopupWindowTest, APopupFloatsHiddenUntilShownWithOrWithoutAnOwner) {
  TestApp();
  sv::PopupWindow alone(nullptr);
  EXPECT_TRUE(alone.IsFloating());
  EXPECT_FALSE(alone.IsVisible());
  // Without a resource or a set size the popup starts at zero by zero.
  EXPECT_EQ(alone.GetOutputSizePixel(), Size(0, 0));
  alone.SetPosSizePixel(Point(5, 5), Size(30, 10));
  alone.Show();
  EXPECT_TRUE(alone.IsVisible());
  EXPECT_EQ(alone.GetOutputSizePixel(), Size(30, 10));
  EXPECT_EQ(alone.GetPosPixel(), Point(5, 5));

  sv::WorkWindow owner(nullptr);
  owner.ChangeOutputSizePixel(Size(100, 50));
  owner.Show();
  sv::PopupWindow owned(&owner);
  EXPECT_TRUE(owned.IsFloating());
  owned.Show();
  EXPECT_TRUE(owned.IsVisible());
  // The popup takes neither the focus nor the activation from its owner.
  EXPECT_FALSE(owned.HasFocus());
}

TEST(PopupWindowTest, APopupThatOutlivesItsOwnerIsSafeToDelete) {
  TestApp();
  auto owner = std::make_unique<sv::WorkWindow>(nullptr);
  // The popup keeps living when owner.reset() deletes its owner below, so its destructor runs at
  // the end of the test with the owner already gone. By then it must also be hidden.
  sv::PopupWindow popup(owner.get());
  popup.Show();
  owner.reset();
  EXPECT_FALSE(popup.IsVisible());
}

TEST(PopupWindowTest, RunEventsUntilWaitsForATimerAndGivesUpAtItsDeadline) {
  TestApp();
  // Declared before the timer so that it outlives it: the link holds a plain pointer to this
  // object.
  struct SFired {
    bool fired = false;
    void OnTimeout(sv::Timer*) { fired = true; }
  } state;
  sv::Timer timer;
  timer.ChangeTimeout(50);
  timer.ChangeTimeoutHdl(sv::Link::Of<&SFired::OnTimeout>(&state));
  timer.Start();
  const auto start = std::chrono::steady_clock::now();
  // The loop returns true as soon as the condition holds, so 5000 is just an upper limit. The
  // check for 40 ms leaves some slack below the timer's 50.
  EXPECT_TRUE(sv::GetpApp()->RunEventsUntil([&] { return state.fired; }, 5000));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));

  const auto again = std::chrono::steady_clock::now();
  // The condition never holds, so the result is false once the 80 ms are over. The upper bound is
  // wide to let slow machines pass.
  EXPECT_FALSE(sv::GetpApp()->RunEventsUntil([] { return false; }, 80));
  const auto waited = std::chrono::steady_clock::now() - again;
  EXPECT_GE(waited, std::chrono::milliseconds(75));
  EXPECT_LT(waited, std::chrono::milliseconds(5000));
}

TEST(PopupWindowTest, ThePointerGoesWhereItIsPut) {
  TestApp();
  sv::Pointer::SetPosPixel(Point(37, 41));
  EXPECT_EQ(sv::Pointer::GetPosPixel(), Point(37, 41));
}

}  // namespace
