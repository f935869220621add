/*
 * Checks the byte layout of four record codecs, how they refuse bad input, and the list of
 * numbered names that the keyed-rule codec fills. Encode lays a codec's fields into its own buffer
 * and Stored copies them out; Load takes bytes the other way through Reserve and Decode. Expected
 * records are spelled out byte by byte, so a format change shows even when Encode and Decode still
 * agree with each other. Failures stay pending on the codec, and a test that goes on using it
 * takes the status first. Rules common to the codecs run over the table from AllCodecs.
 */
#include "storage/rules/RuleRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/RefStringText.h"

namespace rule_records_test {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The record the codec's last Encode left for a keyed file to store.
Bytes Stored(CRecordCodec& codec) {
  const uint8_t* buffer = codec.GetBuffer();
  // There is no buffer before the first reservation or after a failed one. Otherwise the bytes are
  // copied, so the result survives the codec's next use of its buffer.
  if (buffer == nullptr) return {};
  return Bytes(buffer, buffer + codec.GetRecordLength());
}

// What a keyed file does when it reads a record: clear, reserve the stored
// length plus 2, copy the bytes in and decode them.
bool Load(CRecordCodec& codec, const Bytes& record, bool clearFirst = true) {
  // Skipping the clear lets a test see whether Decode adds to what the codec holds or replaces it.
  if (clearFirst) codec.Clear();
  const auto length = static_cast<uint32_t>(record.size());
  uint8_t* buffer = codec.Reserve(length + 2);
  if (buffer == nullptr) return false;
  // An empty vector may answer a null pointer, which memcpy must not be given even for 0 bytes.
  if (length != 0) std::memcpy(buffer, record.data(), length);
  // Decode gets the true record length; the two spare bytes are not part of the record.
  return codec.Decode(length);
}

std::string ImageText(const CBlockDyn& image) {
  return std::string(reinterpret_cast<const char*>(image.GetData()), image.GetLength());
}

CBlockDyn ImageOf(const std::string& bytes) {
  return CBlockDyn::FromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The items of a list as "name:number" joined by blanks.
std::string ItemsText(const CNumberedNameList& list) {
  std::string out;
  for (const CNumberedName& item : list) {
    if (!out.empty()) out += ' ';
    // An item without a name shows as ":0", which makes gaps in a list visible.
    out += Text(item.name) + ":" + std::to_string(item.number);
  }
  return out;
}

class RuleRecordsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A count of 0 lifts a failure that is still armed, so it cannot reach the next test.
    CAllocationFailures::Arm(kRecordBufferAllocations, 0);
    CAllocationFailures::Arm(kArrayBlockAllocations, 0);
  }
};

// Rule groups.

TEST_F(RuleRecordsTest, GroupRecordIsTheTextAndItsNul) {
  // An empty text still takes one byte, its NUL. The 0xC4 case shows that bytes above 127 pass
  // through unchanged.
  struct Case {
    const char* text;
    Bytes record;
  };
  const Case cases[] = {
      {"", {0}},
      {"Nouns", {'N', 'o', 'u', 'n', 's', 0}},
      {"\xC4rger", {0xC4, 'r', 'g', 'e', 'r', 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CRuleGroupCodec codec;
    codec.SetText(c.text);
    ASSERT_TRUE(codec.Encode());
    EXPECT_EQ(Stored(codec), c.record);
    EXPECT_EQ(codec.GetRecordLength(), c.record.size());

    CRuleGroupCodec reader;
    reader.SetText("stale");
    ASSERT_TRUE(Load(reader, c.record));
    EXPECT_EQ(Text(reader.GetText()), c.text);
  }
}

TEST_F(RuleRecordsTest, EmptyGroupTextDecodesAsAbsent) {
  CRuleGroupCodec codec;
  ASSERT_TRUE(Load(codec, {0}));
  // A lone NUL gives a string with no body at all, not a body of length 0.
  EXPECT_EQ(codec.GetText().GetBody(), nullptr);
}

// Rule sets.

TEST_F(RuleRecordsTest, RuleSetRecordIsKindGroupAndText) {
  // The kind takes two bytes, low byte first, so 0x1234 is stored as 34 12. Group and text follow,
  // each closed by a NUL that stays even when the text is empty: kind 17 with no group and "rule;"
  // gives 17 0, then 0, then the text and its NUL.
  struct Case {
    int32_t kind;
    const char* group;
    const char* text;
    Bytes record;
  };
  const Case cases[] = {
      {10, "", "", {0x0A, 0x00, 0x00, 0x00}},
      {0x1234, "G1", "x", {0x34, 0x12, 'G', '1', 0, 'x', 0}},
      {17, "", "rule;", {17, 0, 0, 'r', 'u', 'l', 'e', ';', 0}},
      {12, "Verbs", "", {12, 0, 'V', 'e', 'r', 'b', 's', 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CRuleSetCodec codec;
    codec.SetKind(c.kind);
    codec.SetGroup(c.group);
    codec.SetText(c.text);
    ASSERT_TRUE(codec.Encode());
    EXPECT_EQ(Stored(codec), c.record);

    CRuleSetCodec reader;
    ASSERT_TRUE(Load(reader, c.record));
    EXPECT_EQ(reader.GetKind(), c.kind);
    EXPECT_EQ(Text(reader.GetGroup()), c.group);
    EXPECT_EQ(Text(reader.GetText()), c.text);
  }
}

TEST_F(RuleRecordsTest, KindsDecodeAsUnsignedSixteenBitValues) {
  CRuleSetCodec codec;
  codec.SetKind(-1);
  ASSERT_TRUE(codec.Encode());
  EXPECT_EQ(Stored(codec), (Bytes{0xFF, 0xFF, 0, 0}));
  CRuleSetCodec reader;
  ASSERT_TRUE(Load(reader, Stored(codec)));
  // The sign is lost on the way: -1 is stored as FF FF and read back as 65535.
  EXPECT_EQ(reader.GetKind(), 0xFFFF);
}

TEST_F(RuleRecordsTest, RuleSetClearKeepsTheKind) {
  CRuleSetCodec codec;
  ASSERT_TRUE(Load(codec, {14, 0, 'G', 0, 't', 0}));
  // A codec reused for another record therefore carries the old kind until SetKind or a decode
  // replaces it.
  codec.Clear();
  EXPECT_TRUE(codec.GetGroup().IsEmpty());
  EXPECT_TRUE(codec.GetText().IsEmpty());
  EXPECT_EQ(codec.GetKind(), 14);
}

// Rule bodies.

TEST_F(RuleRecordsTest, RuleBodyRecordIsKindStateGroupAndSizedImage) {
  // Kind and state take two bytes each, then come the group with its NUL, a 16-bit image length
  // and the image. The length is needed because an image may hold zero bytes, as 01 00 03 does, so
  // a NUL could not end it.
  struct Case {
    int32_t kind;
    int32_t state;
    const char* group;
    std::string image;
    Bytes record;
  };
  const Case cases[] = {
      {12, 102, "Grp", std::string("\x01\x00\x03", 3),
       {0x0C, 0x00, 0x66, 0x00, 'G', 'r', 'p', 0, 0x03, 0x00, 0x01, 0x00, 0x03}},
      {10, 101, "", "", {0x0A, 0x00, 0x65, 0x00, 0x00, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    CRuleBodyCodec codec;
    codec.SetKind(c.kind);
    codec.SetCompileState(c.state);
    codec.SetGroup(c.group);
    codec.SetImage(ImageOf(c.image));
    ASSERT_TRUE(codec.Encode());
    EXPECT_EQ(Stored(codec), c.record);

    CRuleBodyCodec reader;
    // The case with an image length of 0 must leave no image; this one would show through if it
    // were kept.
    reader.SetImage(ImageOf("stale"));
    ASSERT_TRUE(Load(reader, c.record));
    EXPECT_EQ(reader.GetKind(), c.kind);
    EXPECT_EQ(reader.GetCompileState(), c.state);
    EXPECT_EQ(Text(reader.GetGroup()), c.group);
    EXPECT_EQ(ImageText(reader.GetImage()), c.image);
  }
}

TEST_F(RuleRecordsTest, DecodedImageIsAFreshCopyOfTheRecordBytes) {
  CRuleBodyCodec codec;
  // Both records are nine bytes long, so the second one fits the buffer of the first.
  ASSERT_TRUE(Load(codec, {10, 0, 101, 0, 0, 2, 0, 'a', 'b'}));
  const CBlockDyn image = codec.GetImage();
  // Reusing the buffer for the next record leaves the image alone.
  ASSERT_TRUE(Load(codec, {10, 0, 101, 0, 0, 2, 0, 'x', 'y'}));
  EXPECT_EQ(ImageText(image), "ab");
  EXPECT_EQ(ImageText(codec.GetImage()), "xy");
}

TEST_F(RuleRecordsTest, LargestImageRoundTripsAndALargerOneIsRefused) {
  const CBlockDyn largest = CBlockDyn::FromFill(0x5A, 0xFFFF);
  CRuleBodyCodec codec;
  codec.SetImage(largest);
  ASSERT_TRUE(codec.Encode());
  // The 7 is two bytes each for kind, state and image length plus the NUL of the empty group. The
  // total of 65542 is itself too large for 16 bits.
  EXPECT_EQ(codec.GetRecordLength(), 7u + 0xFFFF);
  CRuleBodyCodec reader;
  ASSERT_TRUE(Load(reader, Stored(codec)));
  EXPECT_EQ(reader.GetImage().GetLength(), 0xFFFFu);
  // The last byte of the image, which shows that the copy ran to its end.
  EXPECT_EQ(reader.GetImage().GetData()[0xFFFE], 0x5A);

  // A 16-bit length would claim 0 bytes and lose the image.
  codec.SetImage(CBlockDyn::FromFill(0x5A, 0x10000));
  EXPECT_FALSE(codec.Encode());
  EXPECT_EQ(codec.GetStatus(), TBL_BAD_WRITE_PARAMETERS);
  // The length of the earlier, good record must not remain, or its bytes could be stored in place
  // of the refused one.
  EXPECT_EQ(codec.GetRecordLength(), 0u);
}

TEST_F(RuleRecordsTest, RuleBodyClearReleasesImageAndGroupButKeepsKindAndState) {
  CRuleBodyCodec codec;
  ASSERT_TRUE(Load(codec, {13, 0, 102, 0, 'G', 0, 1, 0, 9}));
  codec.Clear();
  EXPECT_TRUE(codec.GetImage().IsEmpty());
  EXPECT_TRUE(codec.GetGroup().IsEmpty());
  EXPECT_EQ(codec.GetKind(), 13);
  EXPECT_EQ(codec.GetCompileState(), 102);
}

// Keyed rules.

TEST_F(RuleRecordsTest, KeyedRuleRecordIsCountThenNumberedNames) {
  CKeyedRuleCodec empty;
  ASSERT_TRUE(empty.Encode());
  // An empty list is a count of 0 with nothing after it, not an empty record.
  EXPECT_EQ(Stored(empty), (Bytes{0, 0}));

  CKeyedRuleCodec codec;
  codec.Items().Append("Alpha", 4);
  codec.Items().Append("B", 70000);  // stored as its low 16 bits
  ASSERT_TRUE(codec.Encode());
  // 70000 is 0x11170; its low 16 bits are 0x1170, stored as 70 11 and read back as 4464.
  const Bytes record = {2, 0, 4, 0, 'A', 'l', 'p', 'h', 'a', 0, 0x70, 0x11, 'B', 0};
  EXPECT_EQ(Stored(codec), record);
  // Two bytes of count, then for each item two for the number, the name and its NUL: 2 + 8 + 4 =
  // 14.
  EXPECT_EQ(codec.GetRecordLength(), 2u + (3 + 5) + (3 + 1));

  CKeyedRuleCodec reader;
  ASSERT_TRUE(Load(reader, record));
  EXPECT_EQ(ItemsText(reader.GetItems()), "Alpha:4 B:4464");
}

TEST_F(RuleRecordsTest, KeyedRuleDecodeWithoutClearAppendsToTheList) {
  CKeyedRuleCodec codec;
  codec.Items().Append("Held", 1);
  // Decode adds to the list, so an owner that reuses a codec has to clear it first or it keeps the
  // items of the record before.
  ASSERT_TRUE(Load(codec, {1, 0, 6, 0, 'N', 0}, /*clearFirst=*/false));
  EXPECT_EQ(ItemsText(codec.GetItems()), "Held:1 N:6");
  ASSERT_TRUE(Load(codec, {1, 0, 6, 0, 'N', 0}));
  EXPECT_EQ(ItemsText(codec.GetItems()), "N:6");
}

TEST_F(RuleRecordsTest, MoreItemsThanACountFieldHoldsAreRefused) {
  CKeyedRuleCodec codec;
  // Room is made up front so that the appends need not keep growing the list.
  ASSERT_TRUE(codec.Items().Grow(0x10000));
  for (uint32_t i = 0; i < 0x10000; ++i) codec.Items().Append("r", 1);
  // 0x10000 cut to the 16-bit count would be 0, and the record would read back as an empty list.
  EXPECT_FALSE(codec.Encode());
  EXPECT_EQ(codec.GetStatus(), TBL_BAD_WRITE_PARAMETERS);
  EXPECT_EQ(codec.GetRecordLength(), 0u);
}

// What every codec shares.

struct CodecCase {
  const char* name;
  // A factory and not an instance, so each test starts with a codec that has no buffer, key or
  // status.
  std::function<std::unique_ptr<CRuleRecordCodec>()> make;
  Bytes record;  // a sound record
  // The codec's value as text, to see that a failed decode changed nothing.
  std::function<std::string(CRuleRecordCodec&)> value;
};

// The literals contain NULs, so each string is built with an explicit length that has to change
// along with its literal. Each value function casts to the type its own entry makes and must not
// be used with another entry's codec.
std::vector<CodecCase> AllCodecs() {
  return {
      {"group", [] { return std::make_unique<CRuleGroupCodec>(); },
       BytesOf(std::string("Nouns\0", 6)),
       [](CRuleRecordCodec& c) { return Text(static_cast<CRuleGroupCodec&>(c).GetText()); }},
      {"rule set", [] { return std::make_unique<CRuleSetCodec>(); },
       BytesOf(std::string("\x0A\x00Grp\0text\0", 11)),
       [](CRuleRecordCodec& c) {
         auto& codec = static_cast<CRuleSetCodec&>(c);
         return std::to_string(codec.GetKind()) + Text(codec.GetGroup()) + "|" +
                Text(codec.GetText());
       }},
      {"rule body", [] { return std::make_unique<CRuleBodyCodec>(); },
       BytesOf(std::string("\x0C\x00\x65\x00Grp\0\x03\x00xyz", 13)),
       [](CRuleRecordCodec& c) {
         auto& codec = static_cast<CRuleBodyCodec&>(c);
         return std::to_string(codec.GetKind()) + "/" + std::to_string(codec.GetCompileState()) +
                Text(codec.GetGroup()) + "|" + ImageText(codec.GetImage());
       }},
      {"keyed rule", [] { return std::make_unique<CKeyedRuleCodec>(); },
       BytesOf(std::string("\x02\x00\x04\x00One\0\x05\x00Two\0", 14)),
       [](CRuleRecordCodec& c) { return ItemsText(static_cast<CKeyedRuleCodec&>(c).GetItems()); }},
  };
}

TEST_F(RuleRecordsTest, EveryTruncatedRecordIsRefusedWithoutReadingPastItsEnd) {
  for (const CodecCase& c : AllCodecs()) {
    SCOPED_TRACE(c.name);
    auto codec = c.make();
    ASSERT_TRUE(Load(*codec, c.record));
    const std::string sound = c.value(*codec);
    // Runs through each proper prefix, from 0 bytes to one short of the whole, so no field at the
    // end of a record is optional.
    for (uint32_t cut = 0; cut < c.record.size(); ++cut) {
      SCOPED_TRACE(cut);
      // The whole record stays in the buffer: a decoder that looked past
      // the length it was given would find every field complete.
      uint8_t* buffer = codec->Reserve(static_cast<uint32_t>(c.record.size()));
      ASSERT_NE(buffer, nullptr);
      std::memcpy(buffer, c.record.data(), c.record.size());
      EXPECT_FALSE(codec->Decode(cut));
      // Taking the status makes the next cut prove its own failure.
      EXPECT_EQ(codec->TakeStatus(), TBL_CORRUPT_FILE);
      // Decode has to check the whole record before it changes a field; otherwise a cut late in
      // the record would leave the early fields replaced.
      EXPECT_EQ(c.value(*codec), sound);
    }
  }
}

TEST_F(RuleRecordsTest, TruncatedRecordInAnExactBufferIsRefused) {
  // Each record in a buffer of its own length: a read past the end would
  // be caught by the sanitizer.
  for (const CodecCase& c : AllCodecs()) {
    SCOPED_TRACE(c.name);
    for (uint32_t cut = 0; cut < c.record.size(); ++cut) {
      SCOPED_TRACE(cut);
      // A new codec for each cut, since a reused one could still hold a longer buffer.
      auto codec = c.make();
      uint8_t* buffer = codec->Reserve(cut);
      // For the cut of 0 this also requires that a reservation of 0 bytes answers a buffer.
      ASSERT_NE(buffer, nullptr);
      if (cut != 0) std::memcpy(buffer, c.record.data(), cut);
      EXPECT_FALSE(codec->Decode(cut));
      EXPECT_EQ(codec->GetStatus(), TBL_CORRUPT_FILE);
    }
  }
}

TEST_F(RuleRecordsTest, CountsAndLengthsThatRunPastTheRecordAreRefused) {
  // The first record claims 65535 items and holds one. The second claims two, but its last item
  // has a number and no name. The third claims an image of 0x03E8, or 1000, bytes and holds three.
  struct Case {
    const char* name;
    std::unique_ptr<CRuleRecordCodec> codec;
    Bytes record;
  };
  Case cases[] = {
      {"item count past the end", std::make_unique<CKeyedRuleCodec>(),
       {0xFF, 0xFF, 1, 0, 'A', 0}},
      {"second item cut", std::make_unique<CKeyedRuleCodec>(), {2, 0, 1, 0, 'A', 0, 2, 0}},
      {"image length past the end", std::make_unique<CRuleBodyCodec>(),
       {10, 0, 101, 0, 0, 0xE8, 0x03, 1, 2, 3}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Load(*c.codec, c.record));
    EXPECT_EQ(c.codec->GetStatus(), TBL_CORRUPT_FILE);
  }
  // Index 1 is the record whose second item is cut; the cast depends on the order of the table.
  auto* keyed = static_cast<CKeyedRuleCodec*>(cases[1].codec.get());
  EXPECT_EQ(keyed->GetItems().GetCount(), 0u);  // the sound first item was not added
}

TEST_F(RuleRecordsTest, DecodeRefusesALengthTheBufferDoesNotHold) {
  for (const CodecCase& c : AllCodecs()) {
    SCOPED_TRACE(c.name);
    auto fresh = c.make();
    EXPECT_FALSE(fresh->Decode(0));  // no buffer yet
    EXPECT_EQ(fresh->TakeStatus(), TBL_CORRUPT_FILE);
    ASSERT_NE(fresh->Reserve(4), nullptr);
    // One byte more than was reserved: a decoder that went by the length alone would read outside
    // its reservation.
    EXPECT_FALSE(fresh->Decode(5));
    EXPECT_EQ(fresh->TakeStatus(), TBL_CORRUPT_FILE);
  }
}

TEST_F(RuleRecordsTest, EncodeThatCannotReserveItsBufferWritesNothing) {
  // Each codec, holding a value, asked to encode with no buffer to be had.
  for (const CodecCase& c : AllCodecs()) {
    SCOPED_TRACE(c.name);
    auto codec = c.make();
    ASSERT_TRUE(Load(*codec, c.record));
    // Drop the buffer through a failed growth, then fail the next one too.
    CAllocationFailures::Arm(kRecordBufferAllocations, 2);
    // 1000 is far above the length of these records, so the buffer in hand does not serve and the
    // first armed failure is used up.
    EXPECT_EQ(codec->Reserve(1000), nullptr);
    // Without this the next Encode would stop at the pending status and never try its own
    // reservation.
    codec->TakeStatus();
    EXPECT_FALSE(codec->Encode());
    EXPECT_EQ(codec->GetStatus(), TBL_MEMORY);
    EXPECT_EQ(codec->GetRecordLength(), 0u);
    EXPECT_EQ(codec->GetBuffer(), nullptr);
    // While the failure is pending nothing is written, even with memory.
    EXPECT_FALSE(codec->Encode());
    // Both armed failures are spent by now, so the refusal comes from the pending status alone.
    EXPECT_EQ(codec->GetRecordLength(), 0u);
    // Once the owner took the status, the same value encodes in full.
    EXPECT_EQ(codec->TakeStatus(), TBL_MEMORY);
    ASSERT_TRUE(codec->Encode());
    EXPECT_EQ(Stored(*codec), c.record);
  }
}

TEST_F(RuleRecordsTest, ShorterRecordAfterALongerOneIsExact) {
  CRuleSetCodec codec;
  codec.SetGroup("A very long group name");
  codec.SetText("and a long rule text");
  ASSERT_TRUE(codec.Encode());
  // Kept only to compare addresses; it is not read through after the second Encode.
  const uint8_t* buffer = codec.GetBuffer();
  codec.SetGroup("G");
  codec.SetText("t");
  codec.SetKind(16);
  ASSERT_TRUE(codec.Encode());
  EXPECT_EQ(codec.GetBuffer(), buffer);  // reused, not reallocated
  // The record length has to shrink with the values, or the tail of the longer text would be
  // stored behind the new one.
  EXPECT_EQ(Stored(codec), (Bytes{16, 0, 'G', 0, 't', 0}));
}

TEST_F(RuleRecordsTest, TextHoldingANulIsStoredUpToIt) {
  CRuleSetCodec codec;
  // Written in full, these four bytes would end the group at "Gr" when read back and make "p" the
  // start of the text.
  codec.SetGroup(CRefString::FromBytes("Gr\0p", 4));
  codec.SetText("t");
  ASSERT_TRUE(codec.Encode());
  // The kind was not set here and is stored as 0.
  EXPECT_EQ(Stored(codec), (Bytes{0, 0, 'G', 'r', 0, 't', 0}));
  CRuleSetCodec reader;
  ASSERT_TRUE(Load(reader, Stored(codec)));
  EXPECT_EQ(Text(reader.GetGroup()), "Gr");
  EXPECT_EQ(Text(reader.GetText()), "t");
}

TEST_F(RuleRecordsTest, KeyIsAnsweredAsItWasSet) {
  for (const CodecCase& c : AllCodecs()) {
    SCOPED_TRACE(c.name);
    auto codec = c.make();
    CRefString key("unset");
    codec->MakeKey(key);
    // Without a key MakeKey still overwrites its argument, so the old content does not remain.
    EXPECT_TRUE(key.IsEmpty());
    codec->SetKey("RULE\xC9");
    // Load clears as well as decodes, so the key has to survive both.
    ASSERT_TRUE(Load(*codec, c.record));  // decoding keeps the key
    codec->MakeKey(key);
    EXPECT_EQ(Text(key), "RULE\xC9");
  }
}

// The list of numbered names.

TEST_F(RuleRecordsTest, ListReadsPastTheEndAnswerAnEmptyItem) {
  CNumberedNameList list;
  list.Append("a", 3);
  const CNumberedName& past = list.GetAt(1);
  EXPECT_TRUE(past.name.IsEmpty());
  EXPECT_EQ(past.number, 0);
  // Indexes 1 and 7 answer the same address: reads past the end share one empty item, and the list
  // does not grow.
  EXPECT_EQ(&list.GetAt(7), &past);
}

TEST_F(RuleRecordsTest, ListRemovesSetsAndConcatenatesInOrder) {
  CNumberedNameList list;
  list.Append("only", 1);
  list.RemoveAt(0);
  EXPECT_EQ(list.GetCount(), 0u);
  list.RemoveAt(0);  // an empty list stays as it is
  EXPECT_EQ(list.GetCount(), 0u);

  list.Append("a", 1);
  list.Append("b", 2);
  list.Append("c", 3);
  list.RemoveAt(1);
  EXPECT_EQ(ItemsText(list), "a:1 c:3");
  // Setting index 3 in a list of two fills index 2 with an empty item, so the count becomes 4.
  ASSERT_TRUE(list.SetAt(3, {CRefString("d"), 4}));
  EXPECT_EQ(ItemsText(list), "a:1 c:3 :0 d:4");
  // An index in range replaces the item and leaves the count alone.
  ASSERT_TRUE(list.SetAt(0, {CRefString("z"), 9}));
  EXPECT_EQ(list.GetCount(), 4u);

  CNumberedNameList other;
  other.Append("x", 7);
  // The first argument's items come first, and the empty item is carried over like the others.
  EXPECT_EQ(ItemsText(ConcatNumberedNameLists(other, list)), "x:7 z:9 c:3 :0 d:4");
}

TEST_F(RuleRecordsTest, ListCopiesShareNamesAndTakeOverTheSink) {
  int32_t sink = 0;
  CNumberedNameList list;
  list.SetStatusSink(&sink);
  list.Append("name", 5);
  CNumberedNameList copy(list);
  // Equal addresses show that the copy shares the name's body and does not duplicate the text.
  EXPECT_EQ(copy.GetAt(0).name.GetBody(), list.GetAt(0).name.GetBody());
  CNumberedNameList assigned;
  assigned.Append("old", 1);
  assigned.Assign(list);
  // Assign replaces the items held before; "old" is gone.
  EXPECT_EQ(ItemsText(assigned), "name:5");

  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(copy.Grow(100));
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  // The sink was set on the first list only, so the copy must have taken it over. The status
  // itself is kept per list, which is why the first list still answers 0 below.
  EXPECT_EQ(sink, kStatusOutOfMemory);
  EXPECT_EQ(ItemsText(copy), "name:5");  // items held are kept
  EXPECT_EQ(list.GetStatus(), 0);
}

}  // namespace rule_records_test
