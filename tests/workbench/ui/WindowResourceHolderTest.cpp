// A child window described in another window's resource than its
// parent's: a control placed inside a control but listed beside it in
// their owner's resource.
#include <gtest/gtest.h>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Resources.h"
#include "workbench/ui/Window.h"

namespace {

TEST(WindowResourceHolderTest, AChildIsMadeFromTheResourceItsIdNames) {
  (void)TestApp();
  sv::WorkWindow window(nullptr, sv::ResId(1293));
  ASSERT_TRUE(window.HasResource());
  sv::Control inner(&window, sv::ResId(22));
  ASSERT_TRUE(inner.HasResource());
  // Control 201 and ScrollBar 202 are the window's children, not inner's.
  sv::Control plain(&inner, sv::ResId(201));
  EXPECT_FALSE(plain.HasResource());
  sv::Control held(&inner, sv::ResId(201, window.GetResource()));
  ASSERT_TRUE(held.HasResource());
  EXPECT_EQ(held.GetParent(), &inner);
  EXPECT_EQ(held.GetSizePixel(), sv::Size(616, 290));
  EXPECT_FALSE(held.IsVisible());  // its resource says Hide
  sv::ScrollBar bar(&inner, sv::ResId(202, window.GetResource()));
  EXPECT_TRUE(bar.HasResource());
  EXPECT_FALSE(bar.IsHorizontal());
  // The type still decides: there is no ScrollBar 201.
  sv::ScrollBar none(&inner, sv::ResId(201, window.GetResource()));
  EXPECT_FALSE(none.HasResource());
}

}  // namespace
