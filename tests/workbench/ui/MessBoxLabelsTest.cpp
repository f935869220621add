// The message boxes' buttons take their labels from the installation's
// resources, so they speak the workbench's language instead of the
// toolkit's English.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Services.h"

namespace {

TEST(MessBoxLabelsTest, EveryButtonOfABoxHasTheShippedGermanLabel) {
  const struct {
    short answer;
    const char* label;
  } kCases[] = {
      {sv::RET_OK, "OK"},
      {sv::RET_CANCEL, "Abbrechen"},
      {sv::RET_YES, "~Ja"},
      {sv::RET_NO, "~Nein"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ToUtf8(sv::GetMessBoxButtonLabel(c.answer)), c.label) << c.answer;
  }
}

TEST(MessBoxLabelsTest, AnAnswerWithoutAButtonHasNoLabel) {
  EXPECT_TRUE(sv::GetMessBoxButtonLabel(99).IsEmpty());
}

}  // namespace
