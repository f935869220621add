/*
 * Checks that a text tagged with a language folds its accented letters by that language's rule and
 * that the tag survives folding, joining and cutting. The table test runs each text under two
 * tags, since the tag alone decides between two-letter and one-letter replacements. The later
 * tests cover empty texts, copies that share one string body, and a subclass that replaces the
 * folding rule.
 */
#include "base/strings/LangString.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kFrench = 1001;

struct SFoldCase {
  const char* text;
  const char* german;
  const char* other;
};

TEST(LangStringTest, FoldingWritesGermanUmlautsAsTwoLettersAndOtherLanguagesAsBaseLetters) {
  // Some literals are split because a hex escape takes in every hex digit behind it: \xDFe would
  // be read as one number instead of sharp s followed by e.
  const SFoldCase cases[] = {
      {"Gr\xF6\xDF" "e", "Groesse", "Grose"},
      {"\xC4rger", "AErger", "Arger"},
      {"\xD6l \xDC" "bel", "OEl UEbel", "Ol Ubel"},
      {"m\xFC" "de", "muede", "mude"},
      {"\xE4" "a", "aea", "aa"},
      {"\x8C" "uvre \x9C", "OEuvre oe", "Ouvre o"},  // Œ œ
      {"\xC6sop \xE6", "AEsop ae", "Asop a"},        // Æ æ
      {"Caf\xE9 na\xEFve", "Cafe naive", "Cafe naive"},
      {"\xDE\xF0\xF8", "Ddo", "Ddo"},                // Þ ð ø
      {"plain", "plain", "plain"},
  };
  for (const SFoldCase& c : cases) {
    SCOPED_TRACE(c.text);
    CLangString german(c.text, CLangString::kGerman);
    german.FoldToPlainLetters();
    EXPECT_STREQ(german.GetText().GetText(), c.german);
    EXPECT_EQ(german.GetLanguage(), CLangString::kGerman);

    CLangString french(c.text, kFrench);
    french.FoldToPlainLetters();
    EXPECT_STREQ(french.GetText().GetText(), c.other);
    EXPECT_EQ(french.GetLanguage(), kFrench);
  }
}

TEST(LangStringTest, FoldingAnEmptyTextLeavesItEmpty) {
  CLangString german("", CLangString::kGerman);
  german.FoldToPlainLetters();
  EXPECT_TRUE(german.GetText().IsEmpty());
  CLangString none;
  none.FoldToPlainLetters();
  EXPECT_TRUE(none.GetText().IsEmpty());
  EXPECT_EQ(none.GetLanguage(), CLangString::kNoLanguage);
}

TEST(LangStringTest, FoldingOneCopyLeavesTheOtherUnchanged) {
  const CLangString original("Gr\xF6\xDF" "e", CLangString::kGerman);
  CLangString copy(original);
  // Both objects hold one body here, so the checks below prove that folding detaches the copy
  // before writing.
  EXPECT_EQ(copy.GetText().GetBody(), original.GetText().GetBody());
  copy.FoldToPlainLetters();
  EXPECT_STREQ(copy.GetText().GetText(), "Groesse");
  EXPECT_STREQ(original.GetText().GetText(), "Gr\xF6\xDF" "e");

  CLangString other(original.GetText(), kFrench);
  other.FoldToPlainLetters();
  EXPECT_STREQ(original.GetText().GetText(), "Gr\xF6\xDF" "e");
}

TEST(LangStringTest, FoldingDispatchesThroughTheBaseClass) {
  // A language-specific subclass replaces the folding rule.
  class CUpperFold : public CLangString {
   public:
    using CLangString::CLangString;
    void FoldToPlainLetters() override {
      CRefString text = GetText();
      text.MakeUpper();
      SetText(text);
    }
  };
  CUpperFold special("abc", kFrench);
  // The call goes through the base type, so it reaches CUpperFold only if the method is virtual.
  CLangString& asBase = special;
  asBase.FoldToPlainLetters();
  EXPECT_STREQ(special.GetText().GetText(), "ABC");
}

TEST(LangStringTest, ConcatKeepsTheLeftLanguage) {
  const CLangString left("Haus", CLangString::kGerman);
  const CLangString joined = CLangString::Concat(left, CRefString("t\xFC" "r"));
  EXPECT_STREQ(joined.GetText().GetText(), "Haust\xFC" "r");
  EXPECT_EQ(joined.GetLanguage(), CLangString::kGerman);
  EXPECT_STREQ(left.GetText().GetText(), "Haus");
}

TEST(LangStringTest, MidTakesASubstringInTheSameLanguage) {
  const CLangString word("Haust\xFC" "r", CLangString::kGerman);
  // Only three characters stand from position 4 on, so the count 0xFFFF is cut down to 3.
  const CLangString tail = word.Mid(4, 0xFFFF);
  EXPECT_STREQ(tail.GetText().GetText(), "t\xFC" "r");
  EXPECT_EQ(tail.GetLanguage(), CLangString::kGerman);
  EXPECT_STREQ(word.Mid(0, 4).GetText().GetText(), "Haus");
  // Position 7 equals the length, which gives an empty text that still carries the language.
  const CLangString past = word.Mid(7, 3);
  EXPECT_TRUE(past.GetText().IsEmpty());
  EXPECT_EQ(past.GetLanguage(), CLangString::kGerman);
}

}  // namespace
