/*
 * Checks a command-line parser base that keeps its results in a table of strings indexed by a
 * one-byte key. ParseAll passes the whole argument array and a position to ParseArgument, which
 * moves the position past what it used, until the end or a refusal. SwitchParser overrides that
 * step and stores a switch's value through the inherited SetValue.
 */
#include "base/files/CommandLineBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A parser that knows one switch, "-N value", and stores the value as key 2.
class SwitchParser : public CCommandLineBase {
 public:
  // The counter belongs to the test and must outlive the parser; it shows that deleting through a
  // base pointer runs this destructor.
  explicit SwitchParser(int* deaths) : deaths_(deaths) {}
  ~SwitchParser() override { ++*deaths_; }

  bool ParseArgument(int32_t count, const CRefString* arguments, int32_t& position) override {
    const CRefString& argument = arguments[position++];
    if (argument == "-N") {
      // The position already stands behind "-N". When the switch comes last there is no value to
      // read, and refusing it keeps the next line inside the array.
      if (position >= count) return false;
      SetValue(2, arguments[position++]);
      return true;
    }
    // Other arguments that begin with a minus sign are refused as unknown; plain ones are accepted
    // without being stored.
    return argument.GetText()[0] != '-';
  }

 private:
  int* deaths_;
};

bool ParseAll(CCommandLineBase& parser, const std::vector<CRefString>& arguments) {
  const int32_t count = static_cast<int32_t>(arguments.size());
  int32_t position = 0;
  while (position < count) {
    const int32_t before = position;
    if (!parser.ParseArgument(count, arguments.data(), position)) return false;
    // An accepting step must use up at least one argument, or this loop would not end.
    EXPECT_GT(position, before);
  }
  return true;
}

TEST(CommandLineBaseTest, FreshParserHasNoValuesAndNoFailure) {
  CCommandLineBase parser;
  EXPECT_FALSE(parser.IsFailed());
  EXPECT_EQ(parser.GetValues().GetCount(), 0u);
  for (int key : {0, 1, 255}) {
    EXPECT_FALSE(parser.HasValue(static_cast<uint8_t>(key)));
    EXPECT_TRUE(parser.GetValue(static_cast<uint8_t>(key)).IsEmpty());
  }
}

TEST(CommandLineBaseTest, ValuesArePresentOnlyWhenStoredAndNotEmpty) {
  CCommandLineBase parser;
  ASSERT_TRUE(parser.SetValue(5, "T"));
  ASSERT_TRUE(parser.SetValue(3, ""));
  EXPECT_TRUE(parser.HasValue(5));
  EXPECT_EQ(parser.GetValue(5), "T");
  EXPECT_FALSE(parser.HasValue(3));  // stored, but empty
  EXPECT_FALSE(parser.HasValue(4));  // inside the table, never stored
  EXPECT_FALSE(parser.HasValue(6));  // past the end
  // The table reaches up to the highest key stored: key 5 makes six entries, and key 255 makes
  // 256.
  EXPECT_EQ(parser.GetValues().GetCount(), 6u);

  ASSERT_TRUE(parser.SetValue(255, "top"));
  EXPECT_TRUE(parser.HasValue(255));
  EXPECT_EQ(parser.GetValues().GetCount(), 256u);
  ASSERT_TRUE(parser.SetValue(5, "replaced"));
  EXPECT_EQ(parser.GetValue(5), "replaced");
}

TEST(CommandLineBaseTest, BaseAcceptsEveryArgumentOneByOne) {
  CCommandLineBase parser;
  EXPECT_TRUE(ParseAll(parser, {"-X", "plain", "/Y"}));
  EXPECT_EQ(parser.GetValues().GetCount(), 0u);
}

TEST(CommandLineBaseTest, DerivedParserIsReachedThroughTheBase) {
  int deaths = 0;
  CCommandLineBase* parser = new SwitchParser(&deaths);
  EXPECT_TRUE(ParseAll(*parser, {"first", "-N", "value", "last"}));
  EXPECT_EQ(parser->GetValue(2), "value");
  EXPECT_FALSE(ParseAll(*parser, {"-Q"}));
  EXPECT_FALSE(ParseAll(*parser, {"-N"}));
  delete parser;
  EXPECT_EQ(deaths, 1);
}

TEST(CommandLineBaseTest, TakeFailedAnswersAndClearsTheFlag) {
  CCommandLineBase parser;
  parser.SetFailed(true);
  EXPECT_TRUE(parser.IsFailed());
  EXPECT_TRUE(parser.TakeFailed());
  EXPECT_FALSE(parser.IsFailed());
  EXPECT_FALSE(parser.TakeFailed());
}

TEST(CommandLineBaseTest, ValueThatCannotBeStoredSetsTheStatus) {
  CCommandLineBase parser;
  ASSERT_TRUE(parser.SetValue(0, "kept"));
  // Only the next block allocation fails. Key 40 lies far beyond the single entry, so the table
  // has to grow and runs into it.
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(parser.SetValue(40, "lost"));
  // Takes the arming away even if it was not used up, so that it cannot fail an allocation in a
  // later test.
  CAllocationFailures::Arm(kArrayBlockAllocations, 0);
  EXPECT_EQ(parser.GetStatus(), kStatusOutOfMemory);
  EXPECT_FALSE(parser.HasValue(40));
  EXPECT_EQ(parser.GetValue(0), "kept");
}

}  // namespace
