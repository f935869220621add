/*
 * Checks the pixel sizes that a row sizer works out from control texts and the fixed allowances it
 * adds for each kind of control. A round begins with Start, which sets the default width and
 * height kinds; limits and row counts follow, then Add measures each control and Equalize gives
 * all of them the common size. Expected values are computed from text sizes measured at run time,
 * so the tests don't depend on a particular font. The shared text, button and field heights are
 * read through free functions outside the sizer.
 */
#include "workbench/controls/RowSizer.h"

#include <gtest/gtest.h>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Services.h"

namespace {

using sv::Size;

class RowSizerTest : public ::testing::Test {
 protected:
  RowSizerTest() : host_(nullptr, kTestWindow) {}

  // The text size of a control, as the sizer measures it.
  static Size TextOf(const sv::Control& control, const char* text) {
    // GetCtrlTextSize answers in the control's logical units, while the sizer's results are
    // compared in pixels, hence the conversion.
    return control.LogicToPixel(control.GetCtrlTextSize(text));
  }

  sv::WorkWindow host_;
  CRowSizer sizer_;
};

TEST_F(RowSizerTest, ButtonsGetTextPlus32AtLeast64AndTheButtonHeight) {
  sv::PushButton shortButton(&host_, 1);
  shortButton.SetText("OK");
  sv::PushButton longButton(&host_);
  longButton.SetText("Einstellungen und noch mehr");
  const Size shortText = TextOf(shortButton, "OK");
  const Size longText = TextOf(longButton, "Einstellungen und noch mehr");
  // The minimum of 64 only shows if the short text stays below it with its 32 extra pixels; a
  // wider font would make the next expectation meaningless.
  ASSERT_LT(shortText.width + 32, 64);
  sizer_.Start(kSizeKindButton, kSizeKindButton);
  // Zero for both kinds takes the defaults given to Start, here the button formulas.
  sizer_.Add(shortButton, 0, 0);
  EXPECT_EQ(sizer_.GetSize(), Size(64, shortText.height + 10));
  sizer_.Add(longButton, 0, 0);
  sizer_.Equalize();
  const Size common(longText.width + 32, longText.height + 10);
  EXPECT_EQ(shortButton.GetSizePixel(), common);
  EXPECT_EQ(longButton.GetSizePixel(), common);
  EXPECT_EQ(GetSharedTextHeight(), longText.height);
  EXPECT_EQ(GetSharedButtonHeight(), longText.height + 10);
  EXPECT_EQ(GetSharedFieldHeight(), longText.height + 9);
}

TEST_F(RowSizerTest, WidthAndHeightKindsFollowTheirFormulas) {
  sv::FixedText label(&host_, 1);
  const Size text = label.LogicToPixel(label.GetCtrlTextSize(label.GetText()));
  struct SCase {
    int width;
    int height;
    Size expected;
  };
  const SCase cases[] = {
      {kSizeKindText, kSizeKindText, Size(text.width, text.height)},
      {kSizeKindField, kSizeKindField, Size(text.width, text.height + 9)},
      {kSizeKindCheckBox, kSizeKindRadioButton, Size(text.width + 27, text.height)},
      {kSizeKindRadioButton, kSizeKindButton, Size(text.width + 27, text.height + 10)},
      {kSizeKindEntries, kSizeKindEntries, Size(text.width, 3 * text.height)},
  };
  for (const SCase& c : cases) {
    // Start is repeated for each case because GetSize reports the largest size so far, and an
    // earlier, larger case would hide a smaller one. SetRows has to come after it, since Start
    // also drops the row limit.
    sizer_.Start(kSizeKindText, kSizeKindText);
    sizer_.SetRows(3);
    sizer_.Add(label, c.width, c.height);
    EXPECT_EQ(sizer_.GetSize(), c.expected) << c.width << "/" << c.height;
  }
}

TEST_F(RowSizerTest, AComboBoxShowsItsRowsAsADropDownAndTakesItsWidestEntry) {
  sv::ComboBox combo(&host_, 1);
  combo.Clear();
  combo.InsertEntry("kurz");
  combo.InsertEntry("ein langer Eintrag");
  const Size widest = TextOf(combo, "ein langer Eintrag");
  const int32_t h = widest.height;
  sizer_.Start(kSizeKindText, kSizeKindText);
  sizer_.SetRows(4);
  sizer_.SetMinimumRows(4);
  sizer_.Add(combo, kSizeKindComboBox, kSizeKindComboBox);
  // Two entries raised to four rows: four lines and the field.
  EXPECT_EQ(combo.GetSizePixel(), Size(widest.width + 32, 5 * h + 9));
}

TEST_F(RowSizerTest, AListBoxShowsAtMostItsRows) {
  sv::ListBox list(&host_, 1);
  // The list already holds two entries of its own, so these three make five.
  for (const char* entry : {"drei", "vier", "fünf"}) list.InsertEntry(FromUtf8(entry));
  const int32_t h = TextOf(list, "x").height;
  sizer_.Start(kSizeKindText, kSizeKindText);
  sizer_.SetRows(3);
  sizer_.Add(list, kSizeKindListBox, kSizeKindListBox);
  // Three of the five entries are counted, plus one more line and 9 pixels: with a line height of
  // 16 that is 48 + 25 = 73.
  EXPECT_EQ(list.GetSizePixel().height, 3 * h + h + 9);
  sizer_.Start(kSizeKindText, kSizeKindText);
  sizer_.Add(list, kSizeKindListBox, kSizeKindListBox);  // no row limit: all five
  EXPECT_EQ(list.GetSizePixel().height, 5 * h + h + 9);
}

TEST_F(RowSizerTest, EqualizeClampsToTheLimitsAndFitFrameAddsTheGaps) {
  sv::FixedText first(&host_);
  first.SetText("eins");
  sv::FixedText second(&host_);
  second.SetText("zwei zwei zwei");
  sizer_.Start(kSizeKindText, kSizeKindField);
  sizer_.Add(first, 0, 0);
  sizer_.Add(second, 0, 0);
  sizer_.SetMaximumSize(Size(30, 0));
  sizer_.SetMinimumSize(Size(0, 50));
  sizer_.Equalize();
  EXPECT_EQ(first.GetSizePixel(), Size(30, 50));
  EXPECT_EQ(second.GetSizePixel(), Size(30, 50));
  sv::Window frame(&host_);
  sizer_.FitFrame(frame);
  // Two controls of 30 by 50 stacked in the frame give 42 by 116: 12 extra in width, and 4 for
  // each control plus 8 in height.
  EXPECT_EQ(frame.GetSizePixel(), Size(30 + 12, 50 + 50 + 2 * 4 + 8));
}

TEST_F(RowSizerTest, HeightsInLinesAddAQuarterLineAboveAndBelow) {
  sv::FixedText label(&host_, 1);
  sizer_.Start(kSizeKindText, kSizeKindText);
  sizer_.Add(label, 0, 0);
  const int32_t h = GetSharedTextHeight();
  sv::Window list(&host_);
  list.ChangeSizePixel(Size(77, 10));
  sizer_.SetHeightInLines(list, 5);
  // The quarter is rounded down before it is doubled: for h = 15 it is 3, so the height is 75 + 6
  // = 81. The width of 77 stays.
  EXPECT_EQ(list.GetSizePixel(), Size(77, 5 * h + 2 * (h / 4)));
}

TEST_F(RowSizerTest, SizeButtonKeepsTheButtonsWidthAsItsMinimum) {
  sv::PushButton button(&host_, 1);
  button.ChangeSizePixel(Size(200, 5));
  SizeButton(button);
  // Only the width acts as a minimum; the old height of 5 is replaced by the button formula.
  EXPECT_EQ(button.GetSizePixel(), Size(200, TextOf(button, "Knopf").height + 10));
}

TEST_F(RowSizerTest, TheLargestOfSeveralTextsIsKept) {
  sv::FixedText label(&host_, 1);
  CTextSizeMax largest(label);
  largest.Add("kurz");
  // The escape ends after E4 because n is not a hexadecimal digit.
  largest.Add("viel l\xE4nger");
  largest.Add("mittel");
  EXPECT_EQ(largest.GetWidth(), TextOf(label, "viel l\xE4nger").width);
  sv::Window target(&host_);
  largest.ApplyTo(&target);
  EXPECT_EQ(target.GetSizePixel(), Size(largest.GetWidth(), largest.GetHeight()));
  largest.ApplyTo(nullptr);  // nothing to size
}

}  // namespace
