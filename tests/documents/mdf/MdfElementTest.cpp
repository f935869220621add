/*
 * Takes elements such as <pa1n0000> from text to object and back, then tries single values on
 * their own. A text holds a category letter, a code, a flag digit and typed values: n with four
 * digits, l with 0 or 1, s in quotes, v with a sign and eight digits, b with bytes up to the
 * closing bracket. Parsing goes through a small helper, and the results are written out again to
 * show that nothing was lost. Those fixed widths decide what the writer must refuse and where the
 * parser stops.
 */
#include "documents/mdf/MdfElement.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/mdf/MdfStatus.h"
#include "support/RecordingMessageHook.h"

namespace mdf_element_test {

std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

// The element comes back even when the parse fails, so a test can look at the values gathered
// before the fault as well as at the status.
CMdfElement Parsed(const std::string& text, int32_t* status = nullptr) {
  CMdfElement element;
  const int32_t result = element.Parse(text.data(), static_cast<uint32_t>(text.size()));
  if (status != nullptr) *status = result;
  return element;
}

TEST(MdfElementTest, WellFormedTextsComeBackUnchanged) {
  // These texts already have the exact widths the writer uses, n0003 and not n3, which is why they
  // can be compared byte for byte. The escape \062 must come out still escaped.
  const char* cases[] = {"<pa1n0000>", "<cz1l1>", "<cz0l0>", "<dx0s\"MDF file\">",
                         "<dh0n0003s\"Arial\"s\"\"n0024s\"x\">", "<pq1v-00000042v+00000042>",
                         "<eb1bPREFIX00ab\\062cd>"};
  for (const char* text : cases) {
    int32_t status = -1;
    CMdfElement element = Parsed(text, &status);
    EXPECT_EQ(status, 0) << text;
    EXPECT_EQ(Text(element.ToText()), text);
  }
}

TEST(MdfElementTest, ParaElementReadsItsParts) {
  CMdfElement element = Parsed("<pa1n0000>");
  EXPECT_EQ(element.GetCategory(), 'p');
  EXPECT_EQ(element.GetCode(), 'a');
  EXPECT_TRUE(element.GetFlag());
  ASSERT_EQ(element.GetValueCount(), 1u);
  EXPECT_EQ(element.GetValue(0).Type(), kMdfNumber);
  EXPECT_EQ(element.GetValue(0).GetInt(), 0);
}

TEST(MdfElementTest, HeaderElementMadeFromNameWritesOnlyGivenValues) {
  CMdfElement header("dx0", CMdfValueRef(CRefString("MDF file")));
  // The constructor sets up six value slots however few arguments it gets. The writer passes over
  // the empty ones, so the text below carries a single value.
  EXPECT_EQ(header.GetValueCount(), 6u);
  EXPECT_EQ(Text(header.ToText()), "<dx0s\"MDF file\">");
  CMdfElement back = Parsed(Text(header.ToText()));
  // The comparison goes by the values of the element on the left, here one value against the six
  // slots of header.
  EXPECT_TRUE(back.Equals(header));
  EXPECT_FALSE(back.GetFlag());

  CMdfElement two("dh0", CMdfValueRef(kMdfNumber, 7), CMdfValueRef(kMdfLogical, 1));
  EXPECT_EQ(Text(two.ToText()), "<dh0n0007l1>");
}

TEST(MdfElementTest, SignedValuesKeepTheirSign) {
  CMdfElement element("pq1", CMdfValueRef(kMdfSigned, -42), CMdfValueRef(kMdfSigned, 42));
  EXPECT_EQ(Text(element.ToText()), "<pq1v-00000042v+00000042>");
  CMdfElement back = Parsed(Text(element.ToText()));
  EXPECT_EQ(back.GetValue(0).GetInt(), -42);
  EXPECT_EQ(back.GetValue(1).GetInt(), 42);
}

TEST(MdfElementTest, WriterRefusesValuesItsTextCannotHold) {
  // n holds 0 to 9999, so 12345 and -1 do not fit; v holds eight digits, so 100000000 is one too
  // large. A quote inside a string would end it early, and > is refused there too.
  const CMdfValueRef cases[] = {
      CMdfValueRef(kMdfNumber, 12345),       CMdfValueRef(kMdfNumber, -1),
      CMdfValueRef(kMdfSigned, 100000000),   CMdfValueRef(kMdfSigned, INT32_MIN),
      CMdfValueRef(CRefString("say \"hi\"")), CMdfValueRef(CRefString("a>b")),
  };
  for (const CMdfValueRef& value : cases) {
    CMdfElement element("pq1", value);
    // A refused write must leave the output as it was; the preset text would show any partial
    // element.
    std::string out = "kept";
    EXPECT_EQ(element.WriteText(out), kMdfStatusUnwritable);
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(element.ToText().IsEmpty());
  }
  // The shown text of the most negative value is computed without overflow.
  EXPECT_EQ(Text(CMdfValueRef(kMdfSigned, INT32_MIN).GetText()), "-47483648");
  EXPECT_EQ(Text(CMdfValueRef(kMdfNumber, 9999).ToElementText()), "n9999");
  EXPECT_EQ(Text(CMdfValueRef(kMdfSigned, -99999999).ToElementText()), "v-99999999");
}

TEST(MdfElementTest, MalformedValuesEndTheValueList) {
  // The count covers what was read before the fault: <cz1l1l2> keeps l1 and stops at l2. <pa1n0001
  // has one whole value but no closing bracket, so it counts 1 and is still malformed.
  struct Case {
    const char* text;
    uint32_t values;
  } cases[] = {
      {"<pa1n00>", 0},          {"<pa1s\"open>", 0},   {"<cz1l2>", 0},
      {"<cz1l1l2>", 1},         {"<pa1v00000001>", 0}, {"<pa1x>", 0},
      {"<pa1n0001", 1},         {"<p", 0},             {"<pa1n000", 0},
  };
  for (const Case& c : cases) {
    int32_t status = 0;
    CMdfElement element = Parsed(c.text, &status);
    EXPECT_EQ(status, kMdfStatusMalformed) << c.text;
    EXPECT_EQ(element.GetValueCount(), c.values) << c.text;
  }
  CMdfElement untouched = Parsed("<cz1l1>");
  // Text that does not begin as an element fails before anything is replaced, so the earlier
  // content survives.
  EXPECT_EQ(untouched.Parse(CRefString("text")), kMdfStatusMalformed);
  EXPECT_EQ(Text(untouched.ToText()), "<cz1l1>");
}

TEST(MdfElementTest, EqualityComparesValuesButNotTheFlag) {
  EXPECT_FALSE(Parsed("<cz1l1>").Equals(Parsed("<cz1l0>")));
  EXPECT_TRUE(Parsed("<cz1l1>").Equals(Parsed("<cz0l1>")));
  EXPECT_FALSE(Parsed("<cz1l1>").Equals(Parsed("<cy1l1>")));
  EXPECT_TRUE(CMdfElement().Equals(CMdfElement()));
  EXPECT_FALSE(CMdfElement().Equals(Parsed("<cz1l1>")));
  EXPECT_FALSE(Parsed("<cz1l1>").Equals(CMdfElement()));
  // Missing values of the other element read as empty references.
  EXPECT_FALSE(Parsed("<cz1l1>").Equals(Parsed("<cz1>")));
  // With no values on the left there is nothing to compare, so the l1 on the right goes unnoticed.
  // With the sides swapped, as in the check above, the answer is unequal.
  EXPECT_TRUE(Parsed("<cz1>").Equals(Parsed("<cz1l1>")));
}

TEST(MdfElementTest, ChangingACopyLeavesTheOriginal) {
  CMdfElement original = Parsed("<cz1l1>");
  CMdfElement copy = original;
  copy.SetFlag(false);
  // Index 2 leaves slot 1 empty, and the writer closes the gap: l1 is followed directly by n0005.
  copy.SetValue(2, CMdfValueRef(kMdfNumber, 5));
  EXPECT_EQ(Text(original.ToText()), "<cz1l1>");
  EXPECT_EQ(Text(copy.ToText()), "<cz0l1n0005>");
  EXPECT_FALSE(copy.SetValue(kMdfMaxValues, CMdfValueRef(kMdfNumber, 1)));
}

TEST(MdfElementTest, ValueConversions) {
  CMdfValueRef text(CRefString("x"));
  auto value = CMdfValue::Make(kMdfString);
  // A number given to a string value becomes the character with that code, 65 being A, while 0
  // gives empty text and not a NUL character.
  value->SetInt(65);
  EXPECT_EQ(Text(value->GetText()), "A");
  value->SetInt(0);
  EXPECT_TRUE(value->GetText().IsEmpty());
  auto logical = CMdfValue::Make(kMdfLogical);
  logical->SetText(CRefString());
  EXPECT_EQ(logical->GetInt(), 1);
  logical->SetText(CRefString("0"));
  EXPECT_EQ(logical->GetInt(), 0);
  EXPECT_TRUE(CMdfValueRef(kMdfString, 3).IsEmpty());
  EXPECT_TRUE(CMdfValueRef(kMdfNumber, 3).Equals(CMdfValueRef(kMdfNumber, 3)));
  EXPECT_FALSE(CMdfValueRef(kMdfNumber, 3).Equals(CMdfValueRef(kMdfSigned, 3)));
  EXPECT_FALSE(CMdfValueRef(kMdfNumber, 3).Equals(CMdfValueRef()));
}

TEST(MdfElementTest, BytesDecodeAfterTheirPrefix) {
  // Decoding skips eight characters, then turns a backslash and three decimal digits into one
  // byte: \010 is a line feed, \092 a backslash. The code 123 is not accepted, so its digits
  // vanish and the backslash stays. An escape cut short by the end is kept as written.
  struct Case {
    std::string raw;
    std::string bytes;
  } cases[] = {
      {"PREFIX00a\\000b", std::string("a\0b", 3)},
      {"PREFIX00\\092\\060\\062\\010\\013", "\\<>\n\r"},
      {"PREFIX00\\123x", "\\x"},
      {"short", ""},
      {"PREFIX00", ""},
      {"PREFIX00ab\\", "ab\\"},
      {"PREFIX00ab\\06", "ab\\06"},
  };
  for (const Case& c : cases) {
    CMdfValueRef ref = CMdfValueRef::Bytes(CRefString::FromBytes(c.raw.data(), static_cast<uint32_t>(c.raw.size())));
    std::vector<uint8_t> bytes = ref.GetBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.raw;
  }
  EXPECT_TRUE(CMdfValueRef(kMdfNumber, 1).GetBytes().empty());
}

TEST(MdfElementTest, LongBytesValueParsesWithoutWrapping) {
  // A picture: longer than a 16-bit position can count.
  std::string text = "<eb1bPREFIX00" + std::string(70000, 'x') + "l1>";
  int32_t status = -1;
  CMdfElement element = Parsed(text, &status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(element.GetValueCount(), 1u);
  // A b value runs to the closing bracket, so the l1 counts as bytes and not as a second value:
  // 70000 + 2, without the prefix.
  EXPECT_EQ(element.GetValue(0).GetBytes().size(), 70002u);
  EXPECT_EQ(element.ToText().GetLength(), text.size());
}

TEST(MdfElementTest, AbsurdValueCountIsRefused) {
  std::string text = "<cz1";
  for (int i = 0; i < 70000; ++i) text += "l1";
  text += ">";
  int32_t status = 0;
  CMdfElement element = Parsed(text, &status);
  EXPECT_EQ(status, kMdfStatusOutOfRoom);
  EXPECT_EQ(element.GetValueCount(), kMdfMaxValues);
}

TEST(MdfElementTest, CodeNumbers) {
  struct Case {
    char category, code;
    int number;
  } cases[] = {{'p', 'A', 0},   {'p', 'z', 51},  {'d', 'A', 52},  {'s', 'a', 130},
               {'c', 'Z', 181}, {'e', 's', 252}, {'e', 'z', 259}};
  // Each category spans 52 numbers, in the order p, d, s, c, e, with capitals before small
  // letters. For s and a that is 2 * 52 + 26 = 130; for e and z it is 4 * 52 + 51 = 259.
  for (const Case& c : cases) EXPECT_EQ(MdfCodeNumber(c.category, c.code), c.number);
  CRecordingMessageHook hook;
  // Bad letters give 0, which is also the number of p with A, so only the message tells the two
  // apart.
  EXPECT_EQ(MdfCodeNumber('x', 'A'), 0);
  EXPECT_EQ(MdfCodeNumber('p', '1'), 0);
  ASSERT_EQ(hook.Messages().size(), 2u);
  EXPECT_EQ(hook.Messages()[0], "Invalid format code: <xA...>");
}

}  // namespace mdf_element_test
