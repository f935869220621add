/*
 * Checks the reference-counted string itself: how bodies are created, shared, moved and detached,
 * and what each editing, number and conversion method makes of ordinary and extreme input. Copies
 * point to one counted body, and a change through one holder must first give that holder a body of
 * its own. Many checks therefore look at the body pointer and its count as well as the text. Empty
 * strings need care throughout, because they may have no body at all or a body holding only the
 * terminator. The last group packs several texts into one string and takes them out again.
 */
#include "base/strings/RefString.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// Built by static initialisers, in whatever order the run time picks relative
// to the allocator's own start-up; released after main has returned.
const CRefString gStaticWord("built before main");
// Objects in one source file are initialised in the order they are defined, so gStaticWord is
// ready when it is copied here.
const CRefString gStaticCopy(gStaticWord);
const CRefString gStaticLong = CRefString::FromFill('s', 300);

// ---------------------------------------------------------------------------
// Construction and sharing

TEST(RefStringTest, StringsBuiltByStaticInitialisersWork) {
  EXPECT_EQ(Text(gStaticWord), "built before main");
  EXPECT_EQ(gStaticCopy.GetBody(), gStaticWord.GetBody());
  // Change a copy, so the test can run again in the same process.
  CRefString changed = gStaticCopy;
  // The append must detach this copy, since both static strings share the old body and are checked
  // again below.
  changed.AppendChar('!');
  EXPECT_EQ(Text(changed), "built before main!");
  EXPECT_EQ(Text(gStaticCopy), "built before main");
  EXPECT_EQ(Text(gStaticWord), "built before main");
  EXPECT_EQ(gStaticLong.GetLength(), 300u);
}

TEST(RefStringTest, NullAndEmptyTextsGiveTheNullBody) {
  // A null pointer and an empty text both end up without a body, so callers must be ready for
  // GetBody to answer null.
  EXPECT_EQ(CRefString::FromText(nullptr).GetBody(), nullptr);
  EXPECT_EQ(CRefString::FromText("").GetBody(), nullptr);
  const CRefString empty;
  EXPECT_STREQ(empty.GetText(), "");
  EXPECT_EQ(empty.GetLength(), 0u);
  EXPECT_EQ(empty.GetCapacity(), 0u);
}

TEST(RefStringTest, FromTextCountsTheTerminatorInTheBodyLength) {
  const CRefString text("abc");
  ASSERT_NE(text.GetBody(), nullptr);
  // The body counts three characters plus the terminator, while GetLength leaves the terminator
  // out. Mixing up the two numbers gives errors of one.
  EXPECT_EQ(text.GetBody()->length, 4u);
  EXPECT_EQ(text.GetLength(), 3u);
  // Capacity comes in steps rather than to measure, so even three characters get 28.
  EXPECT_EQ(text.GetCapacity(), 28u);
  EXPECT_STREQ(text.GetText(), "abc");
}

TEST(RefStringTest, FromFillAndFromChar) {
  // Filling with zero characters gives no body, whereas a count of zero gives a body without
  // characters. Both read as empty, but only the second has a body pointer.
  EXPECT_EQ(CRefString::FromFill('\0', 5).GetBody(), nullptr);
  const CRefString none = CRefString::FromFill('x', 0);
  EXPECT_NE(none.GetBody(), nullptr);
  EXPECT_EQ(none.GetLength(), 0u);
  EXPECT_EQ(Text(CRefString::FromFill('x', 3)), "xxx");
  const CRefString one = CRefString::FromChar('q');
  EXPECT_EQ(one.GetBody()->length, 2u);
  EXPECT_EQ(Text(one), "q");
}

TEST(RefStringTest, FromBytesKeepsZeroBytes) {
  // The count decides the length, not the first zero byte, so the 'b' behind it survives. The
  // expected text needs an explicit count for the same reason.
  const CRefString text = CRefString::FromBytes("a\0b", 3);
  EXPECT_EQ(text.GetLength(), 3u);
  EXPECT_EQ(Text(text), std::string("a\0b", 3));
  EXPECT_EQ(CRefString::FromBytes("abc", 0).GetBody(), nullptr);
  EXPECT_EQ(CRefString::FromBytes(nullptr, 3).GetBody(), nullptr);
}

TEST(RefStringTest, FromBytesCopiesIntoATerminatedBodyOfItsOwn) {
  char buffer[] = "Haus und Hof";
  CRefString text = CRefString::FromBytes(buffer + 5, 3);
  // Changing the source afterwards proves that the bytes were copied.
  buffer[5] = 'X';
  EXPECT_EQ(Text(text), "und");
  // The source has a blank behind "und", so this terminator must have been written by FromBytes.
  EXPECT_EQ(text.GetText()[3], '\0');
  EXPECT_EQ(text.GetBody()->refCount, 1);
  text.AppendText("!");
  EXPECT_EQ(Text(text), "und!");
}

TEST(RefStringTest, CopiesShareTheBodyAndCountIt) {
  const CRefString original("shared");
  {
    const CRefString copy(original);
    EXPECT_EQ(copy.GetBody(), original.GetBody());
    EXPECT_EQ(original.GetBody()->refCount, 2);
    CRefString assigned;
    assigned = original;
    // Three holders exist now: original, copy and assigned. The last two end with the block, which
    // brings the count back to 1.
    EXPECT_EQ(original.GetBody()->refCount, 3);
  }
  EXPECT_EQ(original.GetBody()->refCount, 1);
}

TEST(RefStringTest, AssignmentReleasesTheOldBodyAndIgnoresSelfAssignment) {
  CRefString first("first");
  const CRefString keeper(first);
  const CRefString second("second");
  first = second;
  // The assignment made first give up its old body, so keeper is the only holder left.
  EXPECT_EQ(keeper.GetBody()->refCount, 1);
  EXPECT_EQ(Text(first), "second");
  CRefString& alias = first;
  // Assigning a string to itself must neither free the body nor count it twice; the count stays 2,
  // for first and second.
  first = alias;
  EXPECT_EQ(second.GetBody()->refCount, 2);
  first.Empty();
  EXPECT_EQ(first.GetBody(), nullptr);
  EXPECT_EQ(second.GetBody()->refCount, 1);
}

TEST(RefStringTest, MovingHandsTheBodyOver) {
  CRefString source("moved");
  const SBody* body = source.GetBody();
  CRefString target(std::move(source));
  EXPECT_EQ(target.GetBody(), body);
  // A count of 1 shows that the source let go of the body; a plain copy would have made it 2.
  EXPECT_EQ(body->refCount, 1);
  CRefString other;
  other = std::move(target);
  EXPECT_EQ(other.GetBody(), body);
  EXPECT_EQ(Text(other), "moved");
}

// Every change made through one holder leaves the other holders' text alone.
TEST(RefStringTest, EveryChangeUnsharesTheBodyFirst) {
  using Change = std::function<void(CRefString&)>;
  // One entry stands for one changing method, and its name appears in the failure message. Reserve
  // belongs here too: it leaves the text as it is but must still detach the copy, even for 2
  // characters.
  const std::vector<std::pair<const char*, Change>> changes = {
      {"Append", [](CRefString& s) { s.Append("!"); }},
      {"AppendText", [](CRefString& s) { s.AppendText("!"); }},
      {"AppendChar", [](CRefString& s) { s.AppendChar('!'); }},
      {"Insert", [](CRefString& s) { s.Insert(1, "!"); }},
      {"InsertChar", [](CRefString& s) { s.InsertChar(1, '!'); }},
      {"Delete", [](CRefString& s) { s.Delete(1, 2); }},
      {"KeepMid", [](CRefString& s) { s.KeepMid(1, 3); }},
      {"DropRight", [](CRefString& s) { s.DropRight(2); }},
      {"SetAt", [](CRefString& s) { s.SetAt(2, '!'); }},
      {"MakeUpper", [](CRefString& s) { s.MakeUpper(); }},
      {"MakeLower", [](CRefString& s) { s.MakeLower(); }},
      {"RemoveAccents", [](CRefString& s) { s.RemoveAccents(); }},
      {"CapitalizeFirst", [](CRefString& s) { s.CapitalizeFirst(); }},
      {"TrimLeft", [](CRefString& s) { s.TrimLeft('\xE9'); }},
      {"TrimRight", [](CRefString& s) { s.TrimRight(' '); }},
      {"Pad", [](CRefString& s) { s.Pad(30, '*', 1); }},
      {"Reserve", [](CRefString& s) { s.Reserve(2); }},
      {"ReplaceAll", [](CRefString& s) { s.ReplaceAll({"o", "0", 0, 0}); }},
      {"ConvertCodePage", [](CRefString& s) { s.ConvertCodePage(1, 0); }},
  };
  for (const auto& [name, change] : changes) {
    // The text gives each change something to act on: an accented letter in front, lower-case
    // letters, an 'o' to replace and a blank at the end. Without that, a method such as MakeUpper
    // could rightly go on sharing.
    const CRefString original("\xE9t\xE9 Hello World ");
    CRefString copy(original);
    change(copy);
    EXPECT_EQ(Text(original), "\xE9t\xE9 Hello World ") << name;
    EXPECT_NE(copy.GetBody(), original.GetBody()) << name;
    // A count of 1 shows that the changed copy released the old body instead of leaking its share.
    EXPECT_EQ(original.GetBody()->refCount, 1) << name;
  }
}

TEST(RefStringTest, CaseMappingOfATextThatDoesNotChangeKeepsSharing) {
  const CRefString original("ALREADY UPPER");
  CRefString copy(original);
  // No letter needs changing, so no new body is made and both strings go on sharing.
  copy.MakeUpper();
  EXPECT_EQ(copy.GetBody(), original.GetBody());
}

// ---------------------------------------------------------------------------
// Numbers

TEST(RefStringTest, NumbersFormatWithRadixWidthAndPad) {
  struct SCase {
    CRefString actual;
    const char* expected;
  };
  // The arguments are value, minimum width, format (0 decimal, 1 upper-case and 2 lower-case
  // hexadecimal) and pad character. A short is widened with its sign first, so -1 shows eight
  // digits. Case is applied after padding: 255 at width 4 becomes "xxFF" and then "XXFF".
  const SCase cases[] = {
      {CRefString::FromLong(-1, 0, 1, ' '), "FFFFFFFF"},
      {CRefString::FromLong(-1, 0, 2, ' '), "ffffffff"},
      {CRefString::FromShort(42, 5, 0, '0'), "00042"},
      {CRefString::FromLong(7, 3, 0, ' '), "  7"},
      {CRefString::FromShort(-1, 0, 1, ' '), "FFFFFFFF"},
      {CRefString::FromShort(-300, 6, 0, ' '), "  -300"},
      {CRefString::FromLong(INT32_MIN, 0, 0, ' '), "-2147483648"},
      {CRefString::FromUnsigned(4294967295u, 0, 0, ' '), "4294967295"},
      {CRefString::FromUnsigned(0, 0, 0, ' '), "0"},
      {CRefString::FromLong(255, 4, 1, 'x'), "XXFF"},  // pad characters upper-cased too
      {CRefString::FromLong(255, 4, 2, 'x'), "xxff"},
      {CRefString::FromLong(12345, 2, 0, ' '), "12345"},
  };
  for (const SCase& c : cases) EXPECT_EQ(Text(c.actual), c.expected);
  // Width 40 takes 39 pad characters and one digit.
  EXPECT_EQ(Text(CRefString::FromLong(5, 40, 0, '.')), std::string(39, '.') + "5");
}

TEST(RefStringTest, ParseDecimalSkipsBlanksAndHighBytes) {
  struct SCase {
    const char* text;
    int32_t value;
  };
  // Blanks, tabs and bytes from 0x80 up are skipped even between digits, and any other character
  // ends the number. In " -7" the sign is no longer the first byte, so it ends the number before a
  // digit is read. 4294967297 is 2^32 + 1 and wraps to 1.
  const SCase cases[] = {
      {"12x", 12},
      {"-7", -7},
      {"+5", 5},
      {" -7", 0},  // the sign counts only as the very first byte
      {"1 2", 12},
      {"\x80" "3\xFF" "4\t5", 345},
      {"--1", 0},
      {"", 0},
      {"abc", 0},
      {"-2147483648", INT32_MIN},
      {"2147483648", INT32_MIN},  // the accumulation wraps
      {"4294967297", 1},
  };
  for (const SCase& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
  EXPECT_EQ(ParseDecimal(nullptr), 0);
}

TEST(RefStringTest, GetShortTreatsZeroAsNoNumber) {
  struct SCase {
    const char* text;
    bool ok;
    int16_t value;
  };
  // The answer tells whether the 32-bit value is nonzero, so a plain "0" looks the same as a text
  // without a number. 65536 passes that test but its low 16 bits are 0; 70000 keeps 70000 - 65536
  // = 4464.
  const SCase cases[] = {{"0", false, 0},   {"12x", true, 12},  {"-7", true, -7},
                         {" -7", false, 0}, {"1 2", true, 12},  {"", false, 0},
                         {"65536", true, 0},  // the 32-bit value is tested, 16 bits stored
                         {"70000", true, 4464}};
  for (const SCase& c : cases) {
    // The starting value 99 shows that the result is written even when the answer is false.
    int16_t value = 99;
    EXPECT_EQ(CRefString(c.text).GetShort(value, 0), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(RefStringTest, GetWordTestsTheTruncatedValue) {
  uint16_t value = 99;
  // Unlike GetShort, the test comes after cutting to 16 bits, so 65536 counts as zero and fails.
  EXPECT_FALSE(CRefString("65536").GetWord(value, 0));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(CRefString("65535").GetWord(value, 0));
  EXPECT_EQ(value, 65535);
}

TEST(RefStringTest, NumberGettersRefuseHexadecimal) {
  int16_t shortValue = 9;
  uint16_t wordValue = 9;
  int32_t intValue = 9;
  uint32_t unsignedValue = 9;
  const CRefString text("12");
  EXPECT_FALSE(text.GetShort(shortValue, 1));
  EXPECT_FALSE(text.GetWord(wordValue, 1));
  EXPECT_FALSE(text.GetInt(intValue, 1));
  EXPECT_FALSE(text.GetUnsigned(unsignedValue, 1));
  // All started at 9, so a refusal stores zero and does not keep the old value.
  EXPECT_EQ(shortValue + wordValue + intValue, 0);
  EXPECT_EQ(unsignedValue, 0u);
}

TEST(RefStringTest, GetIntAndGetUnsignedKeepThirtyTwoBits) {
  int32_t intValue = 0;
  uint32_t unsignedValue = 0;
  EXPECT_TRUE(CRefString("65536").GetInt(intValue, 0));
  EXPECT_EQ(intValue, 65536);
  // The negative number is kept as its 32-bit pattern, so -1 becomes 0xFFFFFFFF and still counts
  // as a number.
  EXPECT_TRUE(CRefString("-1").GetUnsigned(unsignedValue, 0));
  EXPECT_EQ(unsignedValue, 0xFFFFFFFFu);
  EXPECT_FALSE(CRefString("0").GetInt(intValue, 0));
  EXPECT_EQ(CRefString("-42").ToInt(), -42);
  EXPECT_EQ(CRefString().ToInt(), 0);
}

// ---------------------------------------------------------------------------
// Pascal texts and reservation

TEST(RefStringTest, AssignPascalTakesTheCountedBytes) {
  // The first byte is the count, so the 'd' behind the three counted characters must not be read.
  const uint8_t bytes[] = {3, 'a', 'b', 'c', 'd'};
  CRefString text("old");
  EXPECT_EQ(text.AssignPascal(bytes), 3u);
  EXPECT_EQ(Text(text), "abc");
  const uint8_t none[] = {0};
  EXPECT_EQ(text.AssignPascal(none), 0u);
  // A count of zero drops the old text and its body altogether.
  EXPECT_EQ(text.GetBody(), nullptr);
}

TEST(RefStringTest, ReserveMakesRoomAndKeepsTheText) {
  CRefString empty;
  empty.Reserve(50);
  ASSERT_NE(empty.GetBody(), nullptr);
  // The new body holds nothing but its terminator, which counts as 1 in the body length.
  EXPECT_EQ(empty.GetBody()->length, 1u);
  // Room for 50 characters needs 51 bytes with the terminator.
  EXPECT_GE(empty.GetCapacity(), 51u);
  EXPECT_STREQ(empty.GetText(), "");

  CRefString text("keep");
  text.Reserve(200);
  EXPECT_EQ(text.GetCapacity(), 256u);
  EXPECT_EQ(Text(text), "keep");
}

// ---------------------------------------------------------------------------
// Characters

TEST(RefStringTest, GetAtAndSetAtIgnorePositionsPastTheEnd) {
  CRefString text("abc");
  EXPECT_EQ(text.GetAt(2), 'c');
  EXPECT_EQ(text.GetAt(3), '\0');
  text.SetAt(1, 'X');
  // Position 3 is where the terminator stands; writing there would leave the text without an end.
  text.SetAt(3, 'Y');
  EXPECT_EQ(Text(text), "aXc");
  CRefString null;
  null.SetAt(0, 'Z');
  // The body is made before the position is checked, so even a write that is ignored turns a null
  // body into an empty one.
  EXPECT_NE(null.GetBody(), nullptr);
  EXPECT_EQ(null.GetLength(), 0u);
}

TEST(RefStringTest, DropRightCutsToTheCount) {
  CRefString text("abcdef");
  text.DropRight(2);
  EXPECT_EQ(Text(text), "abcd");
  // Dropping more than there is empties the string; the subtraction must not wrap below zero.
  text.DropRight(10);
  EXPECT_EQ(text.GetLength(), 0u);
  CRefString null;
  null.DropRight(1);
  EXPECT_EQ(null.GetBody(), nullptr);
}

// ---------------------------------------------------------------------------
// Concatenation

TEST(RefStringTest, ConcatenationJoinsEveryKindOfOperand) {
  const CRefString left("ab");
  const CRefString right("cd");
  EXPECT_EQ(Text(CRefString::Concat(left, right)), "abcd");
  EXPECT_EQ(Text(CRefString::ConcatText(left, "xy")), "abxy");
  EXPECT_EQ(Text(CRefString::TextConcat("xy", right)), "xycd");
  EXPECT_EQ(Text(CRefString::ConcatChar(left, 'z')), "abz");
  EXPECT_EQ(Text(CRefString::CharConcat('z', right)), "zcd");
  // Each step builds a new string from the result before it, so left and right stay unchanged, as
  // checked below.
  EXPECT_EQ(Text(left + right + "!" + '?'), "abcd!?");
  EXPECT_EQ(Text("<" + left), "<ab");
  EXPECT_EQ(Text(CRefString::Concat(CRefString(), CRefString())), "");
  // A zero character adds nothing, the same rule as in AppendChar.
  EXPECT_EQ(Text(CRefString::ConcatChar(left, '\0')), "ab");
  EXPECT_EQ(Text(left), "ab");
  EXPECT_EQ(Text(right), "cd");
}

TEST(RefStringTest, AppendCharIgnoresZeroAndGrowsAcrossCapacities) {
  CRefString text;
  text.AppendChar('\0');
  // Ignoring the zero character also means that no body is made for it.
  EXPECT_EQ(text.GetBody(), nullptr);
  std::string expected;
  // Growing one character at a time crosses each capacity step on the way to 300, and the changing
  // letters reveal any character lost or shifted while the text moves to a larger body.
  for (int i = 0; i < 300; ++i) {
    const char c = static_cast<char>('a' + i % 26);
    text.AppendChar(c);
    expected.push_back(c);
  }
  EXPECT_EQ(Text(text), expected);
  // 300 characters and the terminator need 301 bytes, which end up in a capacity of 384.
  EXPECT_EQ(text.GetCapacity(), 384u);
}

TEST(RefStringTest, AppendingAStringToItselfDoublesIt) {
  CRefString text("abc");
  // Source and target are the same text, so the count to copy must be fixed before the length
  // grows.
  text.Append(text);
  EXPECT_EQ(Text(text), "abcabc");
  const CRefString big(std::string(20, 'x').c_str());
  CRefString grown(big);
  grown.Append(grown);  // outgrows capacity 28 while reading itself
  EXPECT_EQ(Text(grown), std::string(40, 'x'));
  // The pointer leads into the string's own body, 30 characters in, so the last 10 are appended to
  // the 40. The old body must stay readable until they are copied.
  grown.AppendText(grown.GetText() + 30);
  EXPECT_EQ(Text(grown), std::string(50, 'x'));
  // big shared its body with grown at the start and must not have followed any of the changes.
  EXPECT_EQ(Text(big), std::string(20, 'x'));
}

// ---------------------------------------------------------------------------
// Editing

TEST(RefStringTest, InsertMovesTheRestRightAndAppendsPastTheEnd) {
  struct SCase {
    const char* text;
    uint32_t position;
    const char* inserted;
    const char* expected;
  };
  // A position past the end appends instead of failing, and inserting nothing leaves the text as
  // it is.
  const SCase cases[] = {
      {"hello", 0, ">", ">hello"},   {"hello", 2, "--", "he--llo"}, {"hello", 5, "!", "hello!"},
      {"hello", 99, "!", "hello!"},  {"", 3, "new", "new"},         {"hello", 1, "", "hello"},
  };
  for (const SCase& c : cases) {
    CRefString text(c.text);
    text.Insert(c.position, c.inserted);
    EXPECT_EQ(Text(text), c.expected) << c.text << " @" << c.position;
  }
  CRefString self("abc");
  self.Insert(1, self);
  // The whole old text goes in behind its first letter: "a", then "abc", then "bc". Moving the
  // rest right before reading the source would spoil the inserted part.
  EXPECT_EQ(Text(self), "aabcbc");
  CRefString chars("ac");
  chars.InsertChar(1, 'b');
  chars.InsertChar(7, 'd');
  chars.InsertChar(0, '\0');
  EXPECT_EQ(Text(chars), "abcd");
}

TEST(RefStringTest, DeleteCutsTheCountAndIgnoresPositionsPastTheEnd) {
  struct SCase {
    uint32_t position;
    uint32_t count;
    const char* expected;
  };
  // Counts are cut to what remains, so {3, 10} removes just "lo". A position equal to the length
  // has nothing behind it and changes nothing.
  const SCase cases[] = {{0, 2, "llo"}, {3, 10, "hel"}, {5, 1, "hello"}, {9, 1, "hello"},
                         {1, 0, "hello"}, {0, 5, ""}};
  for (const SCase& c : cases) {
    CRefString text("hello");
    text.Delete(c.position, c.count);
    EXPECT_EQ(Text(text), c.expected) << c.position << "," << c.count;
  }
}

TEST(RefStringTest, MidAndKeepMidCutTheRange) {
  struct SCase {
    uint32_t position;
    uint32_t count;
    const char* mid;
    const char* kept;
  };
  // Mid returns a new string and KeepMid cuts in place, but both must choose the same range. {3,
  // 0xFFFF} is cut to the two characters left, and a position at or past the end gives an empty
  // text.
  const SCase cases[] = {
      {1, 3, "ell", "ell"},   {3, 0xFFFF, "lo", "lo"}, {5, 1, "", ""},
      {7, 2, "", ""},         {0, 0, "", ""},          {0, 5, "hello", "hello"},
  };
  const CRefString text("hello");
  for (const SCase& c : cases) {
    EXPECT_EQ(Text(text.Mid(c.position, c.count)), c.mid) << c.position << "," << c.count;
    CRefString kept(text);
    kept.KeepMid(c.position, c.count);
    EXPECT_EQ(Text(kept), c.kept) << c.position << "," << c.count;
    if (*c.kept == '\0') {
      // An empty range releases the body completely; here KeepMid differs from DropRight, whose
      // test looks only at the length.
      EXPECT_EQ(kept.GetBody(), nullptr);
    }
  }
  EXPECT_EQ(Text(text.Left(2)), "he");
}

TEST(RefStringTest, PadFillsOnEitherSide) {
  CRefString left("ab");
  // A last argument of 1 pads on the left and 0 on the right; a text already wider than asked is
  // never shortened.
  left.Pad(5, '.', 1);
  EXPECT_EQ(Text(left), "...ab");
  CRefString right("ab");
  right.Pad(5, '.', 0);
  EXPECT_EQ(Text(right), "ab...");
  CRefString wide("abcdef");
  wide.Pad(3, '.', 1);
  EXPECT_EQ(Text(wide), "abcdef");
}

TEST(RefStringTest, TrimmingRemovesOnlyThatCharacter) {
  CRefString text("  \"quoted\"  ");
  text.TrimLeft(' ');
  EXPECT_EQ(Text(text), "\"quoted\"  ");
  // TrimRight answers the new length: the two quotes and six letters that remain make 8.
  EXPECT_EQ(text.TrimRight(' '), 8u);
  text.TrimLeft('"');
  EXPECT_EQ(text.TrimRight('"'), 6u);
  EXPECT_EQ(Text(text), "quoted");
  CRefString all("xxxx");
  // A text made up only of the trimmed character ends at zero, and the search from the right must
  // stop at the front.
  EXPECT_EQ(all.TrimRight('x'), 0u);
  EXPECT_EQ(all.GetLength(), 0u);
}

// ---------------------------------------------------------------------------
// Case, accents, code pages

TEST(RefStringTest, CaseAndAccentsFollowTheCharacterTables) {
  struct SCase {
    const char* text;
    const char* upper;
    const char* lower;
    const char* plain;
  };
  // Sharp s has no upper-case form and stays, but loses its special form to a single 's' when
  // accents go. The bytes 0x9E and 0x8E are in no mapping and pass through all three conversions
  // unchanged.
  const SCase cases[] = {
      {"\xE9t\xE9", "\xC9T\xC9", "\xE9t\xE9", "ete"},
      {"Gr\xF6\xDF" "e", "GR\xD6\xDF" "E", "gr\xF6\xDF" "e", "Grose"},
      {"\xFF\x9E\x8E", "\x9F\x9E\x8E", "\xFF\x9E\x8E", "y\x9E\x8E"},
      {"\x8C\x9C", "\x8C\x8C", "\x9C\x9C", "Oo"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Text(CRefString(c.text).GetUpper()), c.upper) << c.text;
    EXPECT_EQ(Text(CRefString(c.text).GetLower()), c.lower) << c.text;
    CRefString plain(c.text);
    plain.RemoveAccents();
    EXPECT_EQ(Text(plain), c.plain) << c.text;
  }
}

TEST(RefStringTest, CapitalizeFirstTouchesOnlyTheFirstCharacter) {
  CRefString text("\xE9l\xE9phant");
  text.CapitalizeFirst();
  EXPECT_EQ(Text(text), "\xC9l\xE9phant");
  CRefString empty;
  empty.CapitalizeFirst();
  // With no first character to change, the string must not gain a body.
  EXPECT_EQ(empty.GetBody(), nullptr);
}

TEST(RefStringTest, ConvertCodePageMapsThroughTheTableOfThePair) {
  CRefString text("\xC4" "a");
  text.ConvertCodePage(1, 0);
  // Only the byte above the ASCII range changes; 'a' keeps its value.
  EXPECT_EQ(Text(text), "\x8E" "a");
  CRefString same("\xC4");
  // Converting a page to itself, or to the number 7 for which there is no table, leaves the text
  // alone.
  same.ConvertCodePage(1, 1);
  same.ConvertCodePage(1, 7);
  EXPECT_EQ(Text(same), "\xC4");
}

// ---------------------------------------------------------------------------
// Counted fields

TEST(RefStringTest, CountedFieldsComeOffInTheOrderTheyWentOn) {
  CRefString record;
  record.AppendCountedField("Hallo");
  record.AppendCountedField("Tag");
  record.AppendCountedField("");
  // This field looks like a header itself. It is read by its count of 4 and not by its content, so
  // it comes back whole.
  record.AppendCountedField("~3#x");
  // A field is a tilde, the decimal character count, a hash and then the characters; an empty text
  // still leaves "~0#", which keeps its place in the order.
  EXPECT_EQ(Text(record), "~5#Hallo~3#Tag~0#~4#~3#x");
  // Taking a field returns it and cuts it with its header off the front, so the next field stands
  // first.
  EXPECT_EQ(Text(record.TakeCountedField()), "Hallo");
  EXPECT_EQ(Text(record), "~3#Tag~0#~4#~3#x");
  EXPECT_EQ(Text(record.TakeCountedField()), "Tag");
  EXPECT_EQ(Text(record.TakeCountedField()), "");
  EXPECT_EQ(Text(record.TakeCountedField()), "~3#x");
  EXPECT_EQ(record.GetLength(), 0u);
}

TEST(RefStringTest, HasCountedFieldNeedsTildeDigitsAndHash) {
  struct SCase {
    const char* text;
    bool has;
  };
  // Only the form of the header is tested. "~12#ab" passes although two characters follow, because
  // an overlong count is dealt with when the field is taken.
  const SCase cases[] = {{"~5#Hallo", true}, {"~0#", true},   {"~12#ab", true}, {"~#abc", false},
                         {"~x#abc", false},  {"5#abc", false}, {"~5", false},    {"", false}};
  for (const SCase& c : cases) EXPECT_EQ(CRefString(c.text).HasCountedField(), c.has) << c.text;
}

TEST(RefStringTest, TakeCountedFieldLeavesAStringWithoutAFieldAlone) {
  CRefString text("~x#abc");
  // The empty answer is the same as for a field of no characters, so HasCountedField has to be
  // asked first where the difference matters.
  EXPECT_EQ(Text(text.TakeCountedField()), "");
  EXPECT_EQ(Text(text), "~x#abc");
}

TEST(RefStringTest, TakeCountedFieldCutsAnOverlongCountToWhatIsThere) {
  CRefString text("~9#abc");
  EXPECT_EQ(Text(text.TakeCountedField()), "abc");
  EXPECT_EQ(text.GetLength(), 0u);
  // The count has twenty digits, more than 32 bits can hold, and must still end up as the two
  // characters that are there.
  CRefString huge("~99999999999999999999#ab");
  EXPECT_EQ(Text(huge.TakeCountedField()), "ab");
}

}  // namespace
