/*
 * Checks comparing, searching and replacing in strings, all steered by a mode number: 0 compares
 * exactly, 1 ignores case, 2 ignores accents, and other numbers are unsupported. Tables pin down
 * single answers, while seeded random words check rules that must hold between modes and between
 * swapped operands. One test makes body allocation fail to show that comparing and searching work
 * without temporary strings. The replacement tests build on the same modes and start positions as
 * the searches.
 */
#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <random>
#include <string>
#include <vector>

#include "base/strings/RefString.h"
#include "base/strings/ReservePool.h"

namespace {

// A string with a body even when it is empty (the null body compares by
// emptiness alone, whatever the mode).
CRefString WithBody(const char* text) {
  CRefString s(text);
  // An empty text is built without a body; reserving room creates one while the character count
  // stays zero.
  if (s.GetBody() == nullptr) s.Reserve(0);
  return s;
}

// ---------------------------------------------------------------------------
// Comparison

TEST(RefStringSearchTest, CompareOrdersByPrimaryKeyThenCollation) {
  struct SCase {
    const char* left;
    const char* right;
    int mode;
    int expected;
  };
  // The primary key ignores case and accents, and collation only breaks ties. For "\xE9t\xE9"
  // against "ETE" all three keys tie, so the first pair decides, and a lower-case accented letter
  // stands before the upper-case plain one.
  const SCase cases[] = {
      {"abc", "ABC", 0, kCompareLess},  // same keys: lower case first
      {"ABC", "abc", 0, kCompareGreater},
      {"abc", "ABC", 1, kCompareEqual},
      {"abc", "abc", 0, kCompareEqual},
      {"a", "ab", 0, kCompareLess},
      {"b", "ab", 0, kCompareGreater},
      {"\xE1", "b", 0, kCompareLess},  // base letter 'a' before 'b'
      {"a", "\xE1", 0, kCompareLess},  // plain before accented
      {"\xE1", "a", 2, kCompareEqual},
      {"\xE9", "E", 1, kCompareGreater},  // upper-cased: E before accented E
      {"Zebra", "apple", 0, kCompareGreater},
      {"\xE9t\xE9", "ETE", 0, kCompareLess},
      {"stra\xDF" "e", "strase", 0, kCompareGreater},  // sharp s sorts after s ...
      {"stra\xDF" "e", "straSe", 0, kCompareLess},     // ... and before S
      {"abc", "abd", 7, 0},
      {"abc", "abd", -1, 0},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(CRefString(c.left).Compare(c.right, c.mode), c.expected)
        << c.left << " / " << c.right << " mode " << c.mode;
  }
}

TEST(RefStringSearchTest, EmptyStringsCompareByEmptinessWhateverTheMode) {
  const CRefString null;
  const CRefString emptyBody = WithBody("");
  const CRefString word("abc");
  EXPECT_EQ(emptyBody.Compare(null, 0), kCompareEqual);
  // Mode 9 is unsupported, yet the answer is still Less: with a null body on either side emptiness
  // decides before the mode is looked at.
  EXPECT_EQ(null.Compare(word, 9), kCompareLess);
  EXPECT_EQ(word.Compare(null, 9), kCompareGreater);
  EXPECT_EQ(null.Compare(null, 9), kCompareEqual);
  // With bodies on both sides an unsupported mode answers 0 even when empty.
  EXPECT_EQ(emptyBody.Compare(word, 9), 0);
  EXPECT_EQ(emptyBody.Compare(word, 0), kCompareLess);
  EXPECT_EQ(word.Compare(emptyBody, 1), kCompareGreater);
}

TEST(RefStringSearchTest, CompareTextAndComparePascalAgreeWithCompare) {
  const char* words[] = {"", "a", "A", "ab", "\xE1", "b", "\xC9t\xE9", "ete", ("Stra\xDF" "e")};
  for (const char* left : words) {
    for (const char* right : words) {
      // A Pascal text starts with one byte holding its count and has no terminator of its own, so
      // "ab" becomes 2, 'a', 'b'. One byte limits such a text to 255 characters.
      std::string pascal(1, static_cast<char>(std::string(right).size()));
      pascal += right;
      // Mode 5 is included so that the three entry points must also agree on an unsupported mode.
      for (int mode : {0, 1, 2, 5}) {
        const int expected = CRefString(left).Compare(CRefString(right), mode);
        EXPECT_EQ(CRefString(left).CompareText(right, mode), expected) << left << "/" << right;
        EXPECT_EQ(CRefString(left).ComparePascal(reinterpret_cast<const uint8_t*>(pascal.data()), mode),
                  expected)
            << left << "/" << right;
      }
    }
  }
  // A null pointer counts as an empty text in both calls.
  EXPECT_EQ(CRefString("x").CompareText(nullptr, 0), kCompareGreater);
  EXPECT_EQ(CRefString().ComparePascal(nullptr, 0), kCompareEqual);
}

// Random words over plain and accented letters of both cases.
std::vector<CRefString> RandomWords() {
  static const char kLetters[] = "aAbBeEsSzZ\xE1\xC1\xE9\xC9\xF6\xD6\xDF\xFF\x9F";
  // The fixed seed gives the same words on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<CRefString> words;
  for (int i = 0; i < 300; ++i) {
    std::string word;
    const int length = 1 + static_cast<int>(random() % 5);
    // The terminator is left out of the choice; a zero byte inside a word would cut it short when
    // it is built from c_str().
    for (int j = 0; j < length; ++j) word.push_back(kLetters[random() % (sizeof kLetters - 1)]);
    words.push_back(CRefString(word.c_str()));
  }
  return words;
}

TEST(RefStringSearchTest, BlindModesEqualModeZeroOnConvertedCopies) {
  const std::vector<CRefString> words = RandomWords();
  // Pairs each word with its neighbour, so 300 words give 299 pairs.
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    const CRefString& a = words[i];
    const CRefString& b = words[i + 1];
    // RemoveAccents works in place, so it gets copies. The words themselves must stay as they are,
    // because b is compared again as a in the next round.
    CRefString plainA(a);
    CRefString plainB(b);
    plainA.RemoveAccents();
    plainB.RemoveAccents();
    EXPECT_EQ(a.Compare(b, 1), a.GetUpper().Compare(b.GetUpper(), 0)) << Text(a) << "/" << Text(b);
    EXPECT_EQ(a.Compare(b, 2), plainA.Compare(plainB, 0)) << Text(a) << "/" << Text(b);
  }
}

TEST(RefStringSearchTest, ModeZeroIsATotalOrderWhereOnlyEqualTextsAreEqual) {
  const std::vector<CRefString> words = RandomWords();
  for (const CRefString& a : words) {
    // The first 40 words also occur in the outer loop, so some pairs hold a word against itself
    // and the equal case is certain to come up.
    for (size_t j = 0; j < 40; ++j) {
      const CRefString& b = words[j];
      const int forward = a.Compare(b, 0);
      const int backward = b.Compare(a, 0);
      // Mode 0 may answer equal only for identical bytes; otherwise a sorted list could merge two
      // different words.
      EXPECT_EQ(forward == kCompareEqual, Text(a) == Text(b)) << Text(a) << "/" << Text(b);
      if (forward == kCompareLess) {
        EXPECT_EQ(backward, kCompareGreater);
      } else if (forward == kCompareGreater) {
        EXPECT_EQ(backward, kCompareLess);
      }
    }
  }
}

TEST(RefStringSearchTest, ComparingAndSearchingNeverMakeABody) {
  const CRefString left("\xC9t\xE9 d'\xE9t\xE9");
  const CRefString right("ETE D'ete");
  const CRefString pattern("ETE");
  uint16_t position = 0;
  // With the heap "gone" every new body would come from the pool and put
  // the string front end into reserve mode.
  FreeBlockPools();
  CAllocationFailures::Arm(kBodyHeapAllocations, 1000);
  // Modes 1 and 2 matter most here: they must convert character by character, as an upper-cased or
  // accent-free copy would need a body. The results are ignored, since only the side effects are
  // tested.
  for (int mode : {0, 1, 2}) {
    left.Compare(right, mode);
    left.CompareText("ete", mode);
    left.Find(pattern, position, mode, 0, -1, true);
    left.FindChar('E', position, mode, 0);
  }
  // Ends the forced failures before the checks, so that the tests after this one allocate
  // normally.
  CAllocationFailures::Arm(kBodyHeapAllocations, 0);
  EXPECT_FALSE(StringFrontEnd().InReserveMode());
  EXPECT_TRUE(TheReservePool().IsEmpty());
}

// ---------------------------------------------------------------------------
// Find

TEST(RefStringSearchTest, FindAnswersPositionsRelativeToStart) {
  struct SCase {
    const char* text;
    const char* pattern;
    int mode;
    uint32_t start;
    int32_t end;
    bool forward;
    bool found;
    uint16_t position;
  };
  // An end of -1 means the whole text, and any other end is exclusive: end 3 leaves "hel" of
  // "hello". Positions count from start, also when searching backward: in "abcabc" from 1 the
  // match stands at 3 and is answered as 2.
  const SCase cases[] = {
      {"hello", "lo", 0, 0, -1, true, true, 3},
      {"lololo", "lo", 0, 0, -1, false, true, 4},
      {"lololo", "lo", 0, 0, -1, true, true, 0},
      {"hello", "l", 0, 2, -1, true, true, 0},
      {"hello", "xy", 0, 0, -1, true, false, 5},   // not found: the count
      {"hello", "lo", 0, 0, 3, true, false, 5},    // the window ends before "lo"
      {"hello", "he", 0, 1, -1, true, false, 5},
      {"HeLLo", "llo", 1, 0, -1, true, true, 2},
      {"HeLLo", "llo", 0, 0, -1, true, false, 5},
      {"caf\xE9", "E", 2, 0, -1, true, false, 4},  // accents go, case stays
      {"caf\xE9", "e", 2, 0, -1, true, true, 3},
      {"CAF\xC9", "\xE9", 1, 0, -1, true, true, 3},
      {"hello", "l", 4, 0, -1, true, false, 5},    // unsupported mode
      {"abcabc", "abc", 0, 1, -1, false, true, 2},
  };
  for (const SCase& c : cases) {
    // No case expects 777, so a position that was not written shows up.
    uint16_t position = 777;
    EXPECT_EQ(CRefString(c.text).Find(c.pattern, position, c.mode, c.start, c.end, c.forward), c.found)
        << c.text << " / " << c.pattern;
    EXPECT_EQ(position, c.position) << c.text << " / " << c.pattern;
  }
}

TEST(RefStringSearchTest, FindRefusalsLeaveThePositionAlone) {
  struct SCase {
    const char* text;
    const char* pattern;
    uint32_t start;
    int32_t end;
  };
  // A refusal differs from a search that finds nothing: it leaves the position alone, where a
  // failed search stores the count. "llo" from 3 is refused because only the two characters "lo"
  // remain.
  const SCase cases[] = {
      {"hello", "", 0, -1},        // empty pattern
      {"", "a", 0, -1},            // no body
      {"hello", "l", 6, -1},       // start past the count
      {"hello", "hello!", 0, -1},  // pattern longer than the window
      {"hello", "llo", 3, -1},
      {"hello", "l", 3, 2},        // window of no characters
  };
  for (const SCase& c : cases) {
    uint16_t position = 777;
    EXPECT_FALSE(CRefString(c.text).Find(c.pattern, position, 0, c.start, c.end, true)) << c.text;
    EXPECT_EQ(position, 777) << c.text << " / " << c.pattern;
  }
}

TEST(RefStringSearchTest, FindCharScansFromStart) {
  struct SCase {
    const char* text;
    char character;
    int mode;
    uint32_t start;
    bool found;
    uint16_t position;
  };
  // A start equal to the count is still a valid search over nothing and stores 5, while a start
  // beyond it is refused, as shown below. Mode 2 strips both sides, so '\xEA' finds '\xE9'.
  const SCase cases[] = {
      {"hello", 'l', 0, 0, true, 2},     {"hello", 'l', 0, 3, true, 0},
      {"hello", 'x', 0, 0, false, 5},    {"hello", 'o', 0, 5, false, 5},
      {"HELLO", 'l', 1, 0, true, 2},     {"h\xE9llo", 'e', 2, 0, true, 1},
      {"h\xE9llo", '\xEA', 2, 0, true, 1}, {"hello", 'l', 3, 0, false, 5},
  };
  for (const SCase& c : cases) {
    uint16_t position = 777;
    EXPECT_EQ(CRefString(c.text).FindChar(c.character, position, c.mode, c.start), c.found)
        << c.text << " / " << c.character;
    EXPECT_EQ(position, c.position) << c.text << " / " << c.character;
  }
  uint16_t position = 777;
  EXPECT_FALSE(CRefString("abc").FindChar('a', position, 0, 4));
  EXPECT_FALSE(CRefString().FindChar('a', position, 0, 0));
  EXPECT_EQ(position, 777);
}

TEST(RefStringSearchTest, ContainsStartsWithAndEndsWith) {
  const CRefString text("Dictionary");
  EXPECT_TRUE(text.Contains("tion", 0, 0));
  // "tion" begins at position 3, so a search from 4 misses it.
  EXPECT_FALSE(text.Contains("tion", 0, 4));
  EXPECT_TRUE(text.Contains("TION", 1, 0));
  EXPECT_TRUE(text.ContainsChar('y', 0, 9));
  EXPECT_FALSE(text.ContainsChar('D', 0, 1));
  EXPECT_TRUE(text.StartsWith("Dict", 0));
  EXPECT_FALSE(text.StartsWith("dict", 0));
  EXPECT_TRUE(text.StartsWith("dict", 1));
  // "ction" does occur, but at position 2; a match anywhere is not enough for a prefix.
  EXPECT_FALSE(text.StartsWith("ction", 0));
  // An empty pattern is no prefix of anything, in line with Find refusing it.
  EXPECT_FALSE(text.StartsWith("", 0));
  EXPECT_TRUE(text.EndsWith("nary", 0));
  EXPECT_TRUE(text.EndsWith("Dictionary", 0));
  EXPECT_FALSE(text.EndsWith("XDictionary", 0));
  EXPECT_FALSE(text.EndsWith("nar", 0));
  EXPECT_TRUE(text.EndsWith("NARY", 1));
  EXPECT_FALSE(CRefString().StartsWith("a", 0));
}

// ---------------------------------------------------------------------------
// ReplaceAll

TEST(RefStringSearchTest, ReplaceAllNeverSearchesReplacedText) {
  struct SCase {
    const char* text;
    CRefString::SReplace request;
    bool replaced;
    const char* expected;
  };
  // The search goes on behind the inserted text. In "aba" each 'a' becomes "aa" once, giving
  // "aabaa"; searching the new text again would never end. With start 2 the '-' at 1 stays and the
  // one at 3 is replaced.
  const SCase cases[] = {
      {"aba", {"a", "aa", 0, 0}, true, "aabaa"},
      {"aaaa", {"aa", "a", 0, 0}, true, "aa"},
      {"a-b-c", {"-", "", 0, 0}, true, "abc"},
      {"a-b-c", {"-", "+", 0, 2}, true, "a-b+c"},
      {"Hello HELLO", {"hello", "bye", 1, 0}, true, "bye bye"},
      {"Hello HELLO", {"hello", "bye", 0, 0}, false, "Hello HELLO"},
      {"abc", {"", "x", 0, 0}, false, "abc"},
      {"abc", {"c", "cc", 0, 9}, false, "abc"},
  };
  for (const SCase& c : cases) {
    CRefString text(c.text);
    EXPECT_EQ(text.ReplaceAll(c.request), c.replaced) << c.text;
    EXPECT_EQ(Text(text), c.expected) << c.text;
  }
}

TEST(RefStringSearchTest, ReplaceAllWithAPatternSharingTheBody) {
  CRefString text("same");
  // The text is its own pattern, so the characters searched for must stay readable while the text
  // is being rewritten.
  EXPECT_TRUE(text.ReplaceAll({text, "other", 0, 0}));
  EXPECT_EQ(Text(text), "other");
}

}  // namespace
