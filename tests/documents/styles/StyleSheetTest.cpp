/*
 * Builds tables of fonts and styles and checks the numbers they hand out and the text they write.
 * Both reuse an entry that already matches and otherwise add one under a new number, refusing
 * politely with a status when they are full. A style names the one it is based on, and resolving
 * it walks that line and merges the attributes. One test sends a style through its text, the lexer
 * and a second sheet to show that it survives the trip.
 */
#include "documents/styles/StyleSheet.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/mdf/MdfLexer.h"
#include "documents/mdf/MdfStatus.h"
#include "documents/styles/FontTable.h"

namespace style_sheet_test {

std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

CMdfElementList List(const std::string& text) {
  CMdfElementList list;
  (void)list.FromText(text.data(), static_cast<uint32_t>(text.size()));
  return list;
}

TEST(FontTableTest, IndexesStartAt4096AndStayAboveStoredOnes) {
  CMdfFontTable table;
  CMdfFontEntry arial{"Arial", "", 24, ""};
  CMdfFontEntry times{"Times", "x", 12, "y"};
  EXPECT_EQ(table.FindOrAdd(arial), 4096);
  EXPECT_EQ(table.FindOrAdd(times), 4097);
  EXPECT_EQ(table.FindOrAdd(arial), 4096);
  EXPECT_EQ(table.GetCount(), 2u);

  CMdfFontTable read;
  // Entries stored under chosen indexes below 4096 do not affect new numbers, which start at 4096.
  // After index 5000 is stored, the next new one is 5001, one above the highest.
  for (uint32_t i = 0; i < 3; ++i) EXPECT_TRUE(read.SetAt(i, arial));
  EXPECT_EQ(read.FindOrAdd(times), 4096);
  EXPECT_TRUE(read.SetAt(5000, arial));
  EXPECT_EQ(read.FindOrAdd(CMdfFontEntry{"Other", "", 24, ""}), 5001);
}

TEST(FontTableTest, ElementsComeMostRecentFirst) {
  CMdfFontTable table;
  ASSERT_TRUE(table.SetAt(3, CMdfFontEntry{"Three", "", 24, ""}));
  ASSERT_TRUE(table.SetAt(1, CMdfFontEntry{"One", "b", 10, "c"}));
  // Setting index 3 again replaces the entry in place: the count stays 2 and it does not move to
  // the front, so index 1, added later, is still written first.
  ASSERT_TRUE(table.SetAt(3, CMdfFontEntry{"Drei", "", 24, ""}));
  EXPECT_EQ(table.GetCount(), 2u);
  EXPECT_EQ(Text(table.GetElement(0).ToText()), "<dh0n0001s\"One\"s\"b\"n0010s\"c\">");
  EXPECT_EQ(Text(table.GetElement(1).ToText()), "<dh0n0003s\"Drei\"s\"\"n0024s\"\">");
  EXPECT_TRUE(table.GetElement(2).IsEmpty());
  EXPECT_EQ(table.GetAt(5).number, 24);
}

TEST(FontTableTest, IndexesPastFourDigitsAreRefused) {
  CMdfFontTable table;
  ASSERT_TRUE(table.SetAt(kMdfMaxFontIndex, CMdfFontEntry{"Last", "", 24, ""}));
  // The last index is taken and a higher one would not fit the four digits of an n value, so 0
  // comes back, the status is set and the table keeps its single entry.
  EXPECT_EQ(table.FindOrAdd(CMdfFontEntry{"More", "", 24, ""}), 0);
  EXPECT_EQ(table.GetStatus(), kMdfStatusOutOfRoom);
  EXPECT_EQ(table.GetCount(), 1u);
}

TEST(StyleSheetTest, DefinitionBecomesOneStyle) {
  CMdfStyleSheet sheet;
  // The first two numbers are the style's own number and the one it is based on; naming itself
  // makes it a root. The name and the flag follow, and the elements between de and df become the
  // attributes.
  ASSERT_TRUE(sheet.AddStyleFromList(List("<de0n0003n0003n0000s\"Normal\"l1><cz1l1><df0>")));
  ASSERT_EQ(sheet.GetCount(), 1u);
  CMdfStyle style = sheet.GetStyle(0);
  EXPECT_EQ(style.number, 3);
  EXPECT_EQ(style.basedOn, 3);
  EXPECT_EQ(Text(style.name), "Normal");
  EXPECT_TRUE(style.flag);
  EXPECT_EQ(Text(style.attributes.ToText()), "<cz1l1>");
  // New numbers start at 1024 even when the stored ones are small; once 2000 is stored, the next
  // is 2001.
  EXPECT_EQ(sheet.GetNextNumber(), 1024);
  // A list that does not open with de is refused.
  EXPECT_FALSE(sheet.AddStyleFromList(List("<cz1l1><df0>")));
  EXPECT_TRUE(sheet.AddStyleFromList(List("<de0n2000n2000n0000s\"Big\"l0><df0>")));
  EXPECT_EQ(sheet.GetNextNumber(), 2001);
}

TEST(StyleSheetTest, ResolutionInBothModes) {
  struct Case {
    bool override;
    const char* result;
  } cases[] = {{true, "<cb1l1><cz1l1>"}, {false, "<cz1l1><cb1l1>"}};
  // The child's cz1l1 wins over the parent's cz1l0 in both modes, and cb1l1 is inherited; only the
  // order differs. A new sheet is needed for each case because the first result is kept and
  // returned whatever mode is asked for later.
  for (const Case& c : cases) {
    CMdfStyleSheet sheet;
    ASSERT_TRUE(sheet.AddStyle("Parent", 0, 1, 1, List("<cz1l0><cb1l1>"), true));
    ASSERT_TRUE(sheet.AddStyle("Child", 0, 2, 1, List("<cz1l1>"), false));
    EXPECT_EQ(Text(sheet.ResolveStyle(2, c.override).ToText()), c.result);
    // Cached: the other mode answers the first result.
    EXPECT_EQ(Text(sheet.ResolveStyle(2, !c.override).ToText()), c.result);
  }
  CMdfStyleSheet sheet;
  EXPECT_TRUE(sheet.ResolveStyle(7, false).IsEmpty());
  EXPECT_EQ(sheet.GetStyleClass(7), 0);
  EXPECT_EQ(sheet.IndexOfNumber(7), -1);
}

TEST(StyleSheetTest, CycleEndsTheWalk) {
  for (bool override : {true, false}) {
    CMdfStyleSheet sheet;
    ASSERT_TRUE(sheet.AddStyle("A", 0, 1, 2, List("<ca1l1>"), false));
    ASSERT_TRUE(sheet.AddStyle("B", 0, 2, 1, List("<cb1l1>"), false));
    // The two styles are based on each other. The walk stops on meeting a style again, so each
    // adds its element once and the result has two.
    EXPECT_EQ(sheet.ResolveStyle(1, override).GetCount(), 2u);
    EXPECT_EQ(sheet.ResolveStyle(2, override).GetCount(), 2u);
  }
}

TEST(StyleSheetTest, FindOrAddStyleReusesOrDerives) {
  CMdfStyleSheet sheet;
  sheet.AddRootStyle("Root", 1, List("<cz1l1>"));
  EXPECT_EQ(sheet.GetCount(), 1u);
  EXPECT_EQ(sheet.GetStyle(0).number, 1024);
  // The match goes by class and attributes and not by name, so Same gets the number of Root.
  EXPECT_EQ(sheet.FindOrAddStyle("Same", 1, List("<cz1l1>")), 1024);
  EXPECT_EQ(sheet.GetCount(), 1u);
  const uint16_t derived = sheet.FindOrAddStyle("More", 1, List("<cz1l1><cb1l0>"));
  EXPECT_EQ(derived, 1025);
  CMdfStyle style = sheet.GetStyle(1);
  EXPECT_EQ(style.basedOn, 1024);
  // Only the difference from the base is stored; cz1l1 is left out because it comes from style
  // 1024.
  EXPECT_EQ(Text(style.attributes.ToText()), "<cb1l0>");
  EXPECT_EQ(sheet.FindOrAddStyle("Other class", 2, List("<cb1l0>")), 1026);
  // Class 2 had no style to derive from, so the new one is based on itself and becomes a root.
  EXPECT_EQ(sheet.GetStyle(2).basedOn, 1026);

  // The definition text reads back through the lexer to the same style.
  CMdfMemorySource source(Text(style.ToText()));
  CMdfMarkupLexer lexer(&source);
  ASSERT_EQ(lexer.Next(), kMdfTokenStyleDefinition);
  CMdfStyleSheet back;
  ASSERT_TRUE(back.AddStyleFromList(List(lexer.TokenText())));
  CMdfStyle again = back.GetStyle(0);
  EXPECT_EQ(again.number, style.number);
  EXPECT_EQ(again.basedOn, style.basedOn);
  EXPECT_EQ(again.styleClass, style.styleClass);
  EXPECT_EQ(Text(again.name), "More");
  EXPECT_EQ(again.flag, style.flag);
  EXPECT_TRUE(again.attributes.Equals(style.attributes));
}

TEST(StyleSheetTest, SheetPastItsBoundIsRefused) {
  CMdfStyleSheet sheet;
  for (uint32_t i = 0; i < kMdfMaxStyles; ++i) {
    ASSERT_TRUE(sheet.AddStyle("s", 0, static_cast<uint16_t>(i), static_cast<uint16_t>(i),
                               CMdfElementList(), false));
  }
  EXPECT_FALSE(sheet.AddStyle("s", 0, 9000, 9000, CMdfElementList(), false));
  EXPECT_EQ(sheet.GetStatus(), kMdfStatusOutOfRoom);
  EXPECT_EQ(sheet.GetCount(), kMdfMaxStyles);
  // The styles in the full sheet have no attributes, so cz1l1 matches none of them; a new style
  // would be needed, and 0 says it could not be added.
  EXPECT_EQ(sheet.FindOrAddStyle("x", 0, List("<cz1l1>")), 0);
  EXPECT_TRUE(sheet.GetStyle(0).ToText().IsEmpty());
}

}  // namespace style_sheet_test
