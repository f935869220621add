/*
 * Checks a set of words that is filled one word at a time or from a list separated by '|', and
 * read back through ToString. The expected texts show which slot each word took, not just whether
 * it is present. A derived set layered over another one shows that adding goes through the virtual
 * Contains. The last test works on the program-wide set, which outlives it and so has to be left
 * without the test's word.
 */
#include "base/containers/WordSet.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <string>

#include "base/strings/RefString.h"

namespace {

struct SListCase {
  const char* list;
  const char* words;  // ToString afterwards
};

const SListCase kListCases[] = {
    {"  x |y| |x", "x|y"},
    {"a | b||c", "a|b|c"},
    {" lone ", "lone"},
    {"two words|  ", "two words"},
    {"", ""},
    {"|||", ""},
    {"   ", ""},
};

TEST(WordSetTest, AddListAddsEveryTrimmedNonEmptyItemOnce) {
  for (const SListCase& c : kListCases) {
    CWordSet set(7);
    set.AddList(CRefString(c.list));
    EXPECT_EQ(Text(set.ToString()), c.words) << '"' << c.list << '"';
  }
}

TEST(WordSetTest, AddListLeavesBlanksInsideAnItem) {
  CWordSet set(7);
  set.AddList(CRefString(" e. g. |z. B."));
  EXPECT_TRUE(set.Contains(CRefString("e. g.")));
  EXPECT_TRUE(set.Contains(CRefString("z. B.")));
  EXPECT_FALSE(set.Contains(CRefString("e.")));
}

TEST(WordSetTest, WordsDifferingOnlyInCaseAreDifferentWords) {
  CWordSet set(7);
  set.Add(CRefString("Dr"));
  EXPECT_TRUE(set.Contains(CRefString("Dr")));
  EXPECT_FALSE(set.Contains(CRefString("dr")));
  set.Add(CRefString("dr"));
  EXPECT_EQ(Text(set.ToString()), "Dr|dr");
}

TEST(WordSetTest, ToStringShowsAnEmptyItemForARemovedWordUntilItsSlotIsReused) {
  CWordSet set(7);
  set.AddList(CRefString("a|b|c"));
  EXPECT_TRUE(set.Remove(CRefString("a")));
  EXPECT_FALSE(set.Remove(CRefString("a")));
  EXPECT_EQ(Text(set.ToString()), "|b|c");
  // The free slot at the front is filled before the set grows, so d lands where a was and the text
  // is "d|b|c", not "|b|c|d".
  set.Add(CRefString("d"));
  EXPECT_EQ(Text(set.ToString()), "d|b|c");
}

TEST(WordSetTest, ClearEmptiesTheSet) {
  CWordSet set(7);
  set.AddList(CRefString("a|b"));
  set.Clear();
  EXPECT_FALSE(set.Contains(CRefString("a")));
  EXPECT_EQ(Text(set.ToString()), "");
  set.Add(CRefString("c"));
  EXPECT_EQ(Text(set.ToString()), "c");
}

// A set that counts every word of another set as present too.
class CLayeredWordSet : public CWordSet {
 public:
  explicit CLayeredWordSet(const CWordSet& base) : CWordSet(8), base_(base) {}
  bool Contains(const CRefString& word) const override {
    return base_.Contains(word) || CWordSet::Contains(word);
  }

 private:
  // Held by reference, not copied: the base set must outlive this one.
  const CWordSet& base_;
};

TEST(WordSetTest, AddAsksTheOverriddenContainsFirst) {
  CWordSet base(7);
  base.Add(CRefString("shared"));
  CLayeredWordSet layered(base);
  // The override finds "shared" in the base, so it is not stored a second time here; "own" is in
  // neither set and is stored.
  layered.AddList(CRefString("shared|own"));
  EXPECT_EQ(Text(layered.ToString()), "own");
  EXPECT_TRUE(layered.Contains(CRefString("shared")));
  EXPECT_EQ(layered.GetCode(), 8);
}

TEST(WordSetTest, ProgramWideSetExistsFromStartUpWithCode999) {
  CWordSet* global = GetGlobalWordSet();
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global->GetCode(), 999);
  // A repeated initialisation answers true and keeps the same object, so pointers fetched earlier
  // stay valid.
  EXPECT_TRUE(InitGlobalWordSet());
  EXPECT_EQ(GetGlobalWordSet(), global);

  global->Add(CRefString("etc."));
  EXPECT_TRUE(GetGlobalWordSet()->Contains(CRefString("etc.")));
  global->Remove(CRefString("etc."));
}

}  // namespace
