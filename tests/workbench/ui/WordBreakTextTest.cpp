// A fixed text whose resource asks for word breaks: the style is read from
// the resource and reaches the control (which then wraps long texts at
// words; the pattern dialog's screenshot shows it).
#include <gtest/gtest.h>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Resources.h"
#include "workbench/ui/Window.h"

namespace {

using sv::CResourceSet;
using sv::SResource;

TEST(WordBreakTextTest, TheStyleIsReadFromTheResourceAndReachesTheText) {
  CResourceSet set;
  ASSERT_TRUE(set.LoadText("FixedText 3 \"x\" {\n  style WordBreak Center\n}\n", "inline"))
      << set.GetError();
  const SResource* text = set.Find(sv::RSC_FIXEDTEXT, 3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->style, sv::WB_WORDBREAK | sv::WB_CENTER);

  TestApp();
  // The pattern dialog's preview asks for word breaks; its label does not.
  sv::ModalDialog dialog(nullptr, 3200);
  ASSERT_TRUE(dialog.HasResource());
  sv::FixedText preview(&dialog, 6);
  sv::FixedText label(&dialog, 7);
  EXPECT_NE(preview.GetStyle() & sv::WB_WORDBREAK, 0u);
  EXPECT_EQ(label.GetStyle() & sv::WB_WORDBREAK, 0u);
}

}  // namespace
