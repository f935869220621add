/*
 * Checks the binary archive in which parse elements are stored, from single bytes and numbers up
 * to readings, pairs, references and compounds. Writes append at the end while reads advance a
 * position of their own from the first byte, so most tests write and then read the same archive in
 * the same order. A failed read or write leaves a status that also stops later calls, and damaged
 * bytes are told apart from short memory. Some tests pin the exact byte layout, others compare a
 * full reading with its round trip, and the rest feed in damaged or cut-off bytes.
 */
#include "model/tree/ParseArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/elements/Compound.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransElement.h"
#include "model/elements/TransWord.h"
#include "model/reading/ReadingHandles.h"
#include "support/RefStringText.h"

namespace {

class ParseArchiveTest : public ::testing::Test {
 protected:
  // The archive, the elements and the readings each have their own failure injection, and all
  // three are global, so each is set back to 0 for the next test.
  void TearDown() override {
    archive_detail::InjectAllocationFailures(0);
    element_detail::InjectAllocationFailures(0);
    reading_detail::InjectAllocationFailures(0);
  }
};

// The byte pointer can be null, and then the result is an empty vector instead of a range built on
// a null pointer.
std::vector<uint8_t> BytesOf(const CParseArchive& archive) {
  const uint8_t* bytes = archive.GetBytes();
  return bytes == nullptr ? std::vector<uint8_t>()
                          : std::vector<uint8_t>(bytes, bytes + archive.GetSize());
}

// A reading with every member set to something other than its default.
CTransInfoHandle FullReading() {
  CFeatureVector features;
  features.SetByte(0, 0x81);
  features.SetByte(24, 0x7);
  const CEntryInfoHandle entry =
      MakeEntryInfoHandle("Häuser", kPosNoun, 7, features, CAttributeSet(0x80000011u), "extra",
                          "second", "");
  CTransInfoHandle reading;
  reading.AssignFrom("", entry, 1, kLanguageGerman);
  reading.EntryTextRef() = "Haus";
  // Gives one spec with two values and one with none, so both a filled and an empty value list are
  // stored.
  reading.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Gender=f,2+Flag"));
  reading.SetIndex(4);
  CSlotTable& slots = reading.SlotTableRef();
  slots.SetSlot(40, CTaggedValue(CRefString("behind")));
  slots.SetSlot(5, CTaggedValue(-3));
  // This value holds a text besides its flag, and the one in slot 66 a text besides its number.
  // Storing only the part that matches the type would lose the other.
  CTaggedValue flag(CRefString("kept text"));
  flag.SetFlag(9);
  slots.SetSlot(6, flag);
  CTaggedValue other(12);
  other.SetOtherText("other");
  slots.SetSlot(66, other);
  reading.AgreementFeaturesRef() = CFeatureVector(0, 0x21, 0x2);
  reading.PersonFeaturesRef() = CFeatureVector(0, 0, 0x3F);
  return reading;
}

// Compares two readings member by member. A failed ASSERT leaves only this helper, so the calling
// test goes on after a null reading.
void ExpectSameReading(const CTransInfoHandle& read, const CTransInfoHandle& written) {
  ASSERT_FALSE(read.IsNull());
  // Different bodies show that the reading was rebuilt from the bytes and does not merely share
  // the written one.
  EXPECT_NE(read.GetBody(), written.GetBody());
  EXPECT_EQ(Text(read.GetText()), Text(written.GetText()));
  EXPECT_EQ(Text(read.GetEntryText()), Text(written.GetEntryText()));
  EXPECT_EQ(read.GetCategory(), written.GetCategory());
  EXPECT_EQ(read.GetMark(), written.GetMark());
  EXPECT_EQ(read.GetAttributes().GetMask(), written.GetAttributes().GetMask());
  EXPECT_EQ(Text(read.GetFeatureSpecs().Format()), Text(written.GetFeatureSpecs().Format()));
  EXPECT_TRUE(read.GetFeatureSpecs().Equals(written.GetFeatureSpecs()));
  EXPECT_TRUE(read.GetFeatures().IsEqual(written.GetFeatures()));
  EXPECT_EQ(Text(read.GetString2()), Text(written.GetString2()));
  EXPECT_EQ(read.GetIndex(), written.GetIndex());
  EXPECT_EQ(read.GetLanguage(), written.GetLanguage());
  EXPECT_TRUE(read.GetAgreementFeatures().IsEqual(written.GetAgreementFeatures()));
  EXPECT_TRUE(read.GetPersonFeatures().IsEqual(written.GetPersonFeatures()));
  const CSlotTable readSlots = read.GetSlotTable();
  const CSlotTable writtenSlots = written.GetSlotTable();
  // Unset slots are compared as well, so a value that was read into the wrong slot is noticed at
  // both places.
  for (int32_t slot = 0; slot < CSlotTable::kSlotCount; ++slot) {
    SCOPED_TRACE(slot);
    const CTaggedValue a = readSlots.GetSlot(slot);
    const CTaggedValue b = writtenSlots.GetSlot(slot);
    EXPECT_EQ(a.GetType(), b.GetType());
    // The stored number and text are compared whatever the type is, which covers values that hold
    // both.
    EXPECT_EQ(a.GetStoredNumber(), b.GetStoredNumber());
    EXPECT_EQ(Text(a.GetStoredText()), Text(b.GetStoredText()));
  }
}

// --- The byte stream ---

TEST_F(ParseArchiveTest, ValuesAreWrittenLeastSignificantByteFirst) {
  CParseArchive archive;
  archive.WriteInt32(0x01020304);
  archive.WriteInt32(-2);
  archive.WriteByte(0xAB);
  archive.WriteUInt32(0x80000000u);
  archive.WriteString("ab");
  // -2 is 0xFFFFFFFE and so starts with FE. The string is a four-byte length, 2, and its
  // characters without a terminator, which makes 4 + 4 + 1 + 4 + 4 + 2 = 19 bytes.
  const std::vector<uint8_t> expected = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF,
                                         0xAB, 0x00, 0x00, 0x00, 0x80, 0x02, 0x00, 0x00,
                                         0x00, 'a',  'b'};
  EXPECT_EQ(BytesOf(archive), expected);
  EXPECT_TRUE(archive.IsOk());
}

TEST_F(ParseArchiveTest, ValuesReadBackInTheOrderWritten) {
  CParseArchive archive;
  for (int32_t i = 0; i < 100; ++i) archive.WriteInt32(i * -12345);
  archive.WriteString("");
  archive.WriteString("Straße");
  // Puts the read position back at the first byte. The stream carries no type marks, so the reads
  // below must follow the order of the writes exactly.
  archive.Rewind();
  for (int32_t i = 0; i < 100; ++i) {
    int32_t value = 0;
    ASSERT_TRUE(archive.ReadInt32(value));
    EXPECT_EQ(value, i * -12345);
  }
  // Starts with a text so that reading the empty string has to overwrite it.
  CRefString empty("x");
  CRefString text;
  EXPECT_TRUE(archive.ReadString(empty));
  EXPECT_TRUE(archive.ReadString(text));
  EXPECT_EQ(Text(empty), "");
  EXPECT_EQ(Text(text), "Straße");
  EXPECT_EQ(archive.GetBytesLeft(), 0u);
}

TEST_F(ParseArchiveTest, ReadingPastTheEndReadsNothingAndMarksTheArchiveDamaged) {
  // Three bytes are one short of a 32-bit number. The read is all or nothing: it neither changes
  // the value nor moves the position.
  const uint8_t bytes[] = {1, 2, 3};
  CParseArchive archive(bytes, sizeof bytes);
  int32_t value = 77;
  EXPECT_FALSE(archive.ReadInt32(value));
  EXPECT_EQ(value, 77);
  EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged);
  EXPECT_EQ(archive.GetPosition(), 0u);
  // The status stays: even the bytes that are there are no longer read.
  uint8_t byte = 0;
  EXPECT_FALSE(archive.ReadByte(byte));
  EXPECT_EQ(byte, 0);
}

TEST_F(ParseArchiveTest, AStringLongerThanTheBytesLeftIsRefused) {
  CParseArchive written;
  // The length claims nearly 4 GiB while a single byte follows, so it has to be refused by the
  // bytes left, with the caller's text untouched.
  written.WriteUInt32(0xFFFFFFF0u);
  written.WriteByte('a');
  CParseArchive archive(written.GetBytes(), written.GetSize());
  CRefString text("kept");
  EXPECT_FALSE(archive.ReadString(text));
  EXPECT_EQ(Text(text), "kept");
  EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged);
}

TEST_F(ParseArchiveTest, CountsAreCheckedAgainstTheBytesLeft) {
  const uint8_t bytes[12] = {};
  struct Case {
    uint32_t count;
    uint32_t minItemBytes;
    bool accepted;
  };
  // A count is accepted when its items, at their smallest size, fit into the 12 bytes: 3 of 4
  // bytes just fit, 4 would need 16. 0x40000000 times 4 is 2^32, which is 0 in 32 bits and would
  // seem to fit, so the check must not rely on a 32-bit product.
  const Case cases[] = {
      {0, 4, true},           {3, 4, true},       {4, 4, false}, {12, 1, true},
      {13, 1, false},         {12, 0, true},      {0xFFFFFFFFu, 1, false},
      {0x40000000u, 4, false},  // the product wraps in 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Each case needs a new archive, because a refused count marks the archive damaged and that
    // status stays.
    CParseArchive archive(bytes, sizeof bytes);
    EXPECT_EQ(archive.CheckCount(c.count, c.minItemBytes), c.accepted);
    EXPECT_EQ(archive.GetStatus(), c.accepted ? 0 : kArchiveStatusDamaged);
  }
}

TEST_F(ParseArchiveTest, RunningOutOfMemoryStopsTheWrites) {
  CParseArchive archive;
  archive_detail::InjectAllocationFailures(1);
  EXPECT_FALSE(archive.WriteInt32(1));
  EXPECT_EQ(archive.GetStatus(), kStatusOutOfMemory);
  // This write is refused because of the earlier failure: the status stays set, and nothing is
  // added after a gap in the stream.
  EXPECT_FALSE(archive.WriteByte(1));
  EXPECT_EQ(archive.GetSize(), 0u);

  const uint8_t bytes[] = {1};
  archive_detail::InjectAllocationFailures(1);
  // Building an archive from bytes needs memory too. A constructor has no result to return, so the
  // status is where the failure shows.
  const CParseArchive copy(bytes, sizeof bytes);
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(copy.GetSize(), 0u);
}

TEST_F(ParseArchiveTest, ALongWriteKeepsEveryByte) {
  CParseArchive archive;
  // 7 is odd, so the pattern runs through all 256 byte values before it repeats. A byte lost or
  // shifted while the buffer grows would break the comparison.
  for (uint32_t i = 0; i < 5000; ++i) archive.WriteByte(static_cast<uint8_t>(i * 7));
  ASSERT_EQ(archive.GetSize(), 5000u);
  for (uint32_t i = 0; i < 5000; ++i) {
    uint8_t byte = 0;
    // ASSERT stops at the first wrong byte instead of reporting thousands that follow from it.
    ASSERT_TRUE(archive.ReadByte(byte));
    ASSERT_EQ(byte, static_cast<uint8_t>(i * 7));
  }
}

// --- Elements and readings ---

TEST_F(ParseArchiveTest, TheBaseFieldsAreTheStatusAndReadingSetsTheCountToOne) {
  CPair written;
  written.SetStatus(kStatusOutOfMemory);
  CParseArchive archive;
  ASSERT_TRUE(WriteTransElementBase(archive, written));
  // B8 0B is 0x0BB8, or 3000, the value of the status, lowest byte first. These four bytes are
  // everything written: the reference count is left out, since it describes live holders and not
  // content.
  EXPECT_EQ(BytesOf(archive), (std::vector<uint8_t>{0xB8, 0x0B, 0x00, 0x00}));
  CPair read;
  // A count other than 1 is set first, so the 1 below can only come from the read.
  read.SetRefCount(5);
  ASSERT_TRUE(ReadTransElementBase(archive, read));
  EXPECT_EQ(read.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(read.GetRefCount(), 1);
}

TEST_F(ParseArchiveTest, AReadingComesBackWithEveryMember) {
  const CTransInfoHandle written = FullReading();
  CParseArchive archive;
  ASSERT_TRUE(WriteInfoHandle(archive, written));
  CTransInfoHandle read;
  ASSERT_TRUE(ReadInfoHandle(archive, read));
  ExpectSameReading(read, written);
  // The reader must use up exactly what the writer produced, or the next item in a longer archive
  // would be read from the wrong position.
  EXPECT_EQ(archive.GetBytesLeft(), 0u);
}

TEST_F(ParseArchiveTest, AnEmptyReadingIsAZeroByteAndItsStatus) {
  CParseArchive archive;
  ASSERT_TRUE(WriteInfoHandle(archive, CTransInfoHandle()));
  // The first byte says that no body follows, and the other four are the handle's status of 0.
  EXPECT_EQ(BytesOf(archive), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
  // The handle starts out full and its body has a second holder, so the read must drop a share and
  // not clear the body itself.
  CTransInfoHandle read = FullReading();
  const CTransInfoHandle sharer = read;
  ASSERT_TRUE(ReadInfoHandle(archive, read));
  EXPECT_TRUE(read.IsNull());
  // The body the handle gave up is its other holder's still.
  EXPECT_EQ(Text(sharer.GetEntryText()), "Haus");
}

TEST_F(ParseArchiveTest, AReadingThatCannotBeAllocatedLeavesTheHandleEmpty) {
  CParseArchive archive;
  ASSERT_TRUE(WriteInfoHandle(archive, FullReading()));
  CTransInfoHandle read;
  // Armed only after the reading was built and written, since building it allocates a reading too
  // and would use up the failure.
  reading_detail::InjectAllocationFailures(1);
  EXPECT_FALSE(ReadInfoHandle(archive, read));
  EXPECT_TRUE(read.IsNull());
  EXPECT_EQ(archive.GetStatus(), kStatusOutOfMemory);
}

TEST_F(ParseArchiveTest, APairComesBackWithBothReadings) {
  CTransInfoHandle target;
  target.SetLiteral("house", kPosNoun, 0, kLanguageEnglish);
  CPair written(FullReading(), target);
  // A status other than 0 shows that the pair stores its own base fields besides its two readings.
  written.SetStatus(kStatusOutOfMemory);
  CParseArchive archive;
  ASSERT_TRUE(written.Write(archive));
  CPair read;
  ASSERT_TRUE(read.Read(archive));
  EXPECT_EQ(read.GetStatus(), kStatusOutOfMemory);
  ExpectSameReading(read.GetSource(), written.GetSource());
  ExpectSameReading(read.GetTarget(), written.GetTarget());
}

TEST_F(ParseArchiveTest, AReferenceIsItsKindByteAndItsElement) {
  CTransInfoHandle source;
  source.SetLiteral("casa", kPosNoun, 0, kLanguageSpanish);
  const CPairRef pair(source, CTransInfoHandle());
  CParseArchive archive;
  ASSERT_TRUE(WritePairRef(archive, CPairRef()));
  ASSERT_TRUE(WritePairRef(archive, pair));
  // The second record starts at byte 1, so an empty reference takes up its kind byte alone and has
  // no element data behind it.
  EXPECT_EQ(archive.GetBytes()[0], kElementKindNone);
  EXPECT_EQ(archive.GetBytes()[1], kElementKindPair);

  // Begins as a second holder of the element of `pair`; reading an empty reference into it has to
  // give that share back.
  CPairRef empty = pair;
  CPairRef read;
  ASSERT_TRUE(ReadPairRef(archive, empty));
  ASSERT_TRUE(ReadPairRef(archive, read));
  EXPECT_TRUE(empty.IsNull());
  ASSERT_FALSE(read.IsNull());
  EXPECT_EQ(read.GetElement()->GetKind(), kElementKindPair);
  EXPECT_EQ(read.GetElement()->GetRefCount(), 1);
  EXPECT_EQ(Text(read.Format()), "(casa, NULL)");
  // The reference that was overwritten let go of its share.
  EXPECT_EQ(pair.GetElement()->GetRefCount(), 1);
}

TEST_F(ParseArchiveTest, ACompoundComesBackWithItsPositionsTypeAndCounts) {
  CTransWord first;
  first.SetSinglePair("casa", kPosNoun, 0, "Haus", kLanguageSpanish, kLanguageGerman);
  CTransWord second;
  second.SetSinglePair("de", kPosPreposition, 0, "von", kLanguageSpanish, kLanguageGerman);
  CPairRef written;
  written.AppendCompound(first);
  written.AppendCompound(second);
  // The fixed word replaces the joined target text and makes this a compound of the fixed-target
  // type, so type and word must both survive the round trip.
  written.SetFixedTargetWord("Hausvon");
  CParseArchive archive;
  ASSERT_TRUE(WritePairRef(archive, written));
  CPairRef read;
  ASSERT_TRUE(ReadPairRef(archive, read));
  ASSERT_TRUE(read.IsCompound());
  // The cast is valid only because the ASSERT above has established that the element is a
  // compound.
  const CCompound& compound = static_cast<const CCompound&>(*read.GetElement());
  EXPECT_EQ(compound.GetType(), kCompoundFixedTarget);
  EXPECT_EQ(compound.GetSourceCount(), 2);
  EXPECT_EQ(compound.GetTargetCount(), 2);
  EXPECT_EQ(compound.GetPositionCount(), 2);
  EXPECT_EQ(Text(read.Format()), Text(written.Format()));
  // The path has to name the target side, because the fixed word is looked up there and not among
  // the source slots.
  CObjectPath target;
  target.side = kPathSideTarget;
  EXPECT_EQ(Text(read.GetSlotValue(target, kSlotTargetWord).GetText()), "Hausvon");
  EXPECT_EQ(archive.GetBytesLeft(), 0u);
}

TEST_F(ParseArchiveTest, AnUnknownKindByteMakesNoElementAndMarksTheArchiveDamaged) {
  // Four more bytes follow the kind, as many as an element's status takes, so the refusal comes
  // from the kind 7 and not from a short archive.
  const uint8_t bytes[] = {7, 0, 0, 0, 0};
  CParseArchive archive(bytes, sizeof bytes);
  CPairRef ref;
  EXPECT_FALSE(ReadPairRef(archive, ref));
  EXPECT_TRUE(ref.IsNull());
  EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged);
}

TEST_F(ParseArchiveTest, AnElementThatCannotBeAllocatedLeavesTheReferenceEmpty) {
  // A complete pair: the kind byte, four bytes of status and two empty readings of five bytes
  // each, 15 in all. With nothing wrong in the bytes, only the allocation can fail.
  const uint8_t bytes[] = {kElementKindPair, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  CParseArchive archive(bytes, sizeof bytes);
  CPairRef ref;
  element_detail::InjectAllocationFailures(1);
  EXPECT_FALSE(ReadPairRef(archive, ref));
  EXPECT_TRUE(ref.IsNull());
  // The failure is reported twice, on the reference for its holder and on the archive so that
  // reading stops.
  EXPECT_EQ(ref.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(archive.GetStatus(), kStatusOutOfMemory);
}

TEST_F(ParseArchiveTest, EveryTruncationOfAStoredAlternativeIsReportedAsDamage) {
  CTransWord word;
  word.SetSinglePair("casa", kPosNoun, 0, "Haus", kLanguageSpanish, kLanguageGerman);
  CPairRef compound;
  compound.AppendCompound(word);
  CParseArchive written;
  ASSERT_TRUE(WritePairRef(written, compound));
  ASSERT_TRUE(WritePairRef(written, CPairRef(FullReading(), FullReading())));
  // Tries each length short of the whole, from no bytes to all but the last. With a compound first
  // and a full pair after it, the cuts fall into every part of both records.
  for (uint32_t size = 0; size < written.GetSize(); ++size) {
    SCOPED_TRACE(size);
    CParseArchive archive(written.GetBytes(), size);
    CPairRef first;
    CPairRef second;
    // The second reference is read only if the first came back whole, so short lengths test the
    // compound and longer ones the pair.
    const bool whole = ReadPairRef(archive, first) && ReadPairRef(archive, second);
    EXPECT_FALSE(whole);
    EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged);
  }
}

// The stored reading up to its feature specs.
void WriteReadingHead(CParseArchive& archive) {
  archive.WriteByte(1);   // the handle has a body
  archive.WriteInt32(0);  // its status
  archive.WriteString("text");
  archive.WriteString("entry");
  // Category, then mark and attribute mask left at 0. The next thing the reader expects is the
  // number of feature specs, which is where each `writeRest` takes over.
  archive.WriteByte(kPosNoun);
  archive.WriteByte(0);
  archive.WriteUInt32(0);
}

TEST_F(ParseArchiveTest, DamagedCountsTypesAndSizesInAReadingAreRefused) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*writeRest)(CParseArchive&);
  };
  const Case cases[] = {
      {"feature spec count",
       [](CParseArchive& a) {
         a.WriteUInt32(0x7FFFFFFFu);
         a.WriteString("Gender");
       }},
      {"value count",
       [](CParseArchive& a) {
         a.WriteUInt32(1);
         a.WriteString("Gender");
         a.WriteUInt32(0xFFFFFFFFu);
       }},
      {"value type",
       [](CParseArchive& a) {
         a.WriteUInt32(1);
         a.WriteString("Gender");
         a.WriteUInt32(1);
         // The number and the text after the type are well formed, so the type 9 is the only thing
         // wrong.
         a.WriteByte(9);
         a.WriteInt32(0);
         a.WriteString("f");
       }},
      {"vector size",
       [](CParseArchive& a) {
         // No feature specs, so the next number is taken as the size of the feature vector. 0x0FFF
         // is 4095, far more than the 257 bytes that follow it.
         a.WriteUInt32(0);
         a.WriteUInt32(0x0FFF);
         a.WriteByte(0);
       }},
      {"vector body byte",
       [](CParseArchive& a) {
         a.WriteUInt32(0);
         a.WriteUInt32(25);
         a.WriteByte(2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CParseArchive archive;
    WriteReadingHead(archive);
    c.writeRest(archive);
    // These 256 bytes of padding keep the archive from ending right after the damaged field, so a
    // refusal comes from the field itself and not from missing bytes.
    for (int i = 0; i < 64; ++i) archive.WriteInt32(0);
    // The handle starts full, so being null afterwards shows that a failed read keeps neither the
    // old reading nor a half-read one.
    CTransInfoHandle read = FullReading();
    EXPECT_FALSE(ReadInfoHandle(archive, read));
    EXPECT_TRUE(read.IsNull());
    EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged);
  }
}

}  // namespace
