/*
 * Checks that parse elements, readings and their parts are stored in an exact byte layout and come
 * back equal, and that damaged, cut or oversized input is refused. Values go through an archive's
 * writers and are compared with bytes that CBytes builds by hand; the same bytes are then read
 * into objects that often hold old content, so a reader has to replace it. Reading normally begins
 * straight after writing on the same archive, since writing leaves the read position alone. An
 * archive's first failure stays in its status and stops later reads and writes, so failure cases
 * use fresh archives. The allocation-failure counters are shared by the tests, and the fixture
 * resets them.
 */
#include "model/elements/ParseArchive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "base/containers/BitSet.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/elements/Compound.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransElement.h"
#include "model/elements/TransWord.h"
#include "model/reading/ReadingHandles.h"
#include "support/RefStringText.h"

namespace parse_archive_test {

class ParseArchiveTest : public ::testing::Test {
 protected:
  // The counters outlive a single test. A failure armed for an allocation that never came would
  // otherwise strike in whichever test allocates next, so every kind used here is set back to 0.
  void TearDown() override {
    CAllocationFailures::Arm(kArchiveBufferAllocations, 0);
    CAllocationFailures::Arm(kElementAllocations, 0);
    CAllocationFailures::Arm(kReadingBodyAllocations, 0);
  }
};

// Returns a copy, so later writes to the archive cannot change what a test compares. The null
// check keeps an archive without a buffer from being used as a pointer range; it counts as no
// bytes.
std::vector<uint8_t> BytesOf(const CParseArchive& archive) {
  const uint8_t* bytes = archive.GetBytes();
  return bytes == nullptr ? std::vector<uint8_t>()
                          : std::vector<uint8_t>(bytes, bytes + archive.GetSize());
}

// Expected archive bytes, spelled out record by record from the stored
// layout (never through the archive's own writers).
class CBytes {
 public:
  // Like the other writers of this class it returns the object itself, so a whole record can be
  // chained in one expression in stored order.
  CBytes& Byte(uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  CBytes& Int(int32_t value) {
    // The shifts work on the unsigned form, so negative numbers give their two's complement bytes,
    // lowest first: -2 becomes 0xFFFFFFFE and is appended as FE FF FF FF.
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
      bytes_.push_back(static_cast<uint8_t>(bits >> shift));
    }
    return *this;
  }
  CBytes& Raw(const std::vector<uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // Length without terminator, then the characters.
  CBytes& Str(const std::string& text) {
    // The length counts bytes, not letters, so a letter encoded in two bytes adds two to it.
    Int(static_cast<int32_t>(text.size()));
    for (const char c : text) bytes_.push_back(static_cast<uint8_t>(c));
    return *this;
  }
  // A bit set with storage: status, bit count, present byte, then byte
  // count, bit count and bytes.
  CBytes& Bits(uint32_t bitCount, const std::vector<uint8_t>& bytes) {
    // The bit count goes into the record twice, once for the set and once for its storage.
    // Bits(10, {0x00, 0x02}) gives 4 + 4 + 1 + 4 + 4 + 2 = 19 bytes.
    const auto bitWord = static_cast<int32_t>(bitCount);
    return Int(0).Int(bitWord).Byte(1).Int(static_cast<int32_t>(bytes.size())).Int(bitWord).Raw(
        bytes);
  }
  // A bit set without storage: status, bit count, present byte.
  CBytes& NoBits(uint32_t bitCount) { return Int(0).Int(static_cast<int32_t>(bitCount)).Byte(0); }
  // Type, status, text, number.
  CBytes& Value(uint8_t type, int32_t status, const std::string& text, int32_t number) {
    // Text and number are both stored whatever the type, so even an empty value takes 1 + 4 + 4 +
    // 4 = 13 bytes. The tests use type 0 for empty, 1 for an integer, 2 for text, 3 for a flag and
    // 4 for other text.
    return Byte(type).Int(status).Str(text).Int(number);
  }
  // The reference is valid only as long as the object, so an archive built from Get().data() has
  // to be constructed while the CBytes is still alive.
  const std::vector<uint8_t>& Get() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// `count` zero bytes but for the (index, value) pairs given.
std::vector<uint8_t> Sized(uint32_t count,
                           std::initializer_list<std::pair<uint32_t, uint8_t>> set) {
  // Each index must be below `count`, as the vector is not grown: Sized(25, {{0, 0x81}, {24,
  // 0x07}}) sets the first and the last of 25 bytes.
  std::vector<uint8_t> bytes(count, 0);
  for (const auto& [index, value] : set) bytes[index] = value;
  return bytes;
}

uint32_t Size(const std::vector<uint8_t>& bytes) { return static_cast<uint32_t>(bytes.size()); }

// A reading with every member set to something other than its default.
CTransInfoHandle FullReading() {
  // Bytes 0 and 24 are the two ends of the 200-bit main vector, so a copy that is one byte short
  // or shifted shows up.
  CFeatureVector features;
  features.SetByte(0, 0x81);
  features.SetByte(24, 0x7);
  // The mask sets bits 0, 4 and 31, which makes its first and last stored bytes differ from zero.
  // The text "extra" has no place in the stored record, as the layout test shows.
  const CEntryInfoHandle entry =
      MakeEntryInfoHandle("Häuser", kPosNoun, 7, features, CAttributeSet(0x80000011u), "extra",
                          "second", "");
  CTransInfoHandle reading;
  reading.AssignFrom("", entry, 1, kLanguageGerman);
  reading.EntryTextRef() = "Haus";
  // This parses to two specs: Gender with the text value "f" and the integer value 2, and Flag
  // with no values. That covers both a filled and an empty value list.
  reading.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Gender=f,2+Flag"));
  reading.SetIndex(4);
  CSlotTable& slots = reading.SlotTableRef();
  // The slots set below cover value types 1 to 4 and leave the other slots empty, so the table
  // mixes filled slots with runs of empty ones.
  slots.SetSlot(0, CTaggedValue(CRefString("haeuser")));
  CTaggedValue behind(CRefString("behind"));
  // A value carries its own status beside its content. Setting one here shows that it is stored
  // with the slot and does not turn into a status of the archive.
  behind.SetStatus(kStatusOutOfMemory);
  slots.SetSlot(40, behind);
  slots.SetSlot(5, CTaggedValue(-3));
  CTaggedValue flag(CRefString("kept text"));
  // Turning the text value into a flag leaves its text in place. The record therefore holds type
  // 3, "kept text" and 9, and a reader that dropped the text of a flag would be caught.
  flag.SetFlag(9);
  slots.SetSlot(6, flag);
  CTaggedValue other(12);
  other.SetOtherText("other");
  slots.SetSlot(66, other);
  // The second and third arguments end up in bytes 1 and 9 of the 128-bit vector, as the layout
  // test spells out. The person vector below uses byte 9 with another value, so mixing up the two
  // would be noticed.
  reading.AgreementFeaturesRef() = CFeatureVector(0, 0x21, 0x2);
  reading.PersonFeaturesRef() = CFeatureVector(0, 0, 0x3F);
  // This sets the status of the body, while the handle's own status stays 0. The two are stored
  // next to each other, and the different values would reveal a swap.
  reading.MakeUnique()->SetStatus(17);
  return reading;
}

// The ASSERT here ends only this helper, not the calling test. The bodies must be different
// objects, because comparing a body with itself would prove nothing.
void ExpectSameReading(const CTransInfoHandle& read, const CTransInfoHandle& written) {
  ASSERT_FALSE(read.IsNull());
  EXPECT_NE(read.GetBody(), written.GetBody());
  EXPECT_EQ(read.GetBody()->GetStatus(), written.GetBody()->GetStatus());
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
  // Number and text are compared for every slot whatever its type, so content left over under
  // another type, such as the text behind a flag, must survive as well.
  for (int32_t slot = 0; slot < CSlotTable::kSlotCount; ++slot) {
    SCOPED_TRACE(slot);
    const CTaggedValue a = readSlots.GetSlot(slot);
    const CTaggedValue b = writtenSlots.GetSlot(slot);
    EXPECT_EQ(a.GetType(), b.GetType());
    EXPECT_EQ(a.GetStatus(), b.GetStatus());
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
  // The groups are 0x01020304, then -2, the single byte, 0x80000000 with its high byte last, and
  // the string as length 2 followed by its two characters: 19 bytes in all.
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
  // Nothing has been read yet, so this must leave the position at the first byte. The tests that
  // read right after writing do without the call.
  archive.Rewind();
  for (int32_t i = 0; i < 100; ++i) {
    int32_t value = 0;
    ASSERT_TRUE(archive.ReadInt32(value));
    EXPECT_EQ(value, i * -12345);
  }
  // Starts with text in it, so reading a string of length 0 has to clear it and not merely leave
  // it untouched.
  CRefString empty("x");
  CRefString text;
  EXPECT_TRUE(archive.ReadString(empty));
  EXPECT_TRUE(archive.ReadString(text));
  EXPECT_EQ(Text(empty), "");
  EXPECT_EQ(Text(text), "Straße");
  EXPECT_EQ(archive.GetBytesLeft(), 0u);
}

TEST_F(ParseArchiveTest, ZeroBytesCanBeReadEvenFromAnArchiveWithoutBytes) {
  CParseArchive empty;
  uint8_t none = 0;
  // Nothing is asked for, so the missing buffer is no error and the status stays 0. The four-byte
  // read below does need bytes and marks the archive damaged.
  EXPECT_TRUE(empty.ReadBytes(&none, 0));
  EXPECT_TRUE(empty.IsOk());
  int32_t value = 0;
  EXPECT_FALSE(empty.ReadInt32(value));
  EXPECT_EQ(empty.GetStatus(), kArchiveStatusDamaged);
}

TEST_F(ParseArchiveTest, ReadingPastTheEndReadsNothingAndMarksTheArchiveDamaged) {
  const uint8_t bytes[] = {1, 2, 3};
  CParseArchive archive(bytes, sizeof bytes);
  int32_t value = 77;
  // A read is all or nothing: three bytes are too few for a four-byte value, so neither `value`
  // nor the position changes.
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
  // Taken as a signed number this length is -16, which would pass a signed comparison with the one
  // byte left. It must be treated as a large unsigned count and refused before the target string
  // is touched.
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
  // With 12 bytes left, three items of 4 bytes just fit and four do not. 0x40000000 items of 4
  // bytes make 2 to the power of 32, which is 0 in 32 bits and would look like a fit. A minimum of
  // 0 must not be used as a divisor.
  const Case cases[] = {
      {0, 4, true},           {3, 4, true},       {4, 4, false}, {12, 1, true},
      {13, 1, false},         {12, 0, true},      {0xFFFFFFFFu, 1, false},
      {0x40000000u, 4, false},  // the product wraps in 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Each case needs its own archive, because the damaged status left by a refused count would
    // spoil the cases after it.
    CParseArchive archive(bytes, sizeof bytes);
    EXPECT_EQ(archive.CheckCount(c.count, c.minItemBytes), c.accepted);
    EXPECT_EQ(archive.GetStatus(), c.accepted ? 0 : kArchiveStatusDamaged);
  }
}

TEST_F(ParseArchiveTest, RunningOutOfMemoryStopsTheWrites) {
  CParseArchive archive;
  // Arming with 1 makes the next buffer allocation fail. The byte write further down fails because
  // of the status that stays behind, not because of a second allocation failure.
  CAllocationFailures::Arm(kArchiveBufferAllocations, 1);
  EXPECT_FALSE(archive.WriteInt32(1));
  EXPECT_EQ(archive.GetStatus(), kStatusOutOfMemory);
  EXPECT_FALSE(archive.WriteByte(1));
  EXPECT_EQ(archive.GetSize(), 0u);

  const uint8_t bytes[] = {1};
  CAllocationFailures::Arm(kArchiveBufferAllocations, 1);
  // A constructor cannot return a failure, so the status is the way to learn that the bytes were
  // not taken over. The size stays 0, so it never promises bytes that are not there.
  const CParseArchive copy(bytes, sizeof bytes);
  EXPECT_EQ(copy.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(copy.GetSize(), 0u);
}

TEST_F(ParseArchiveTest, ALongWriteKeepsEveryByte) {
  CParseArchive archive;
  // As 7 is odd, the low byte of i * 7 takes 256 different values before it repeats, so a byte
  // lost or doubled when the buffer grows shifts the pattern and fails the comparison.
  for (uint32_t i = 0; i < 5000; ++i) archive.WriteByte(static_cast<uint8_t>(i * 7));
  ASSERT_EQ(archive.GetSize(), 5000u);
  for (uint32_t i = 0; i < 5000; ++i) {
    uint8_t byte = 0;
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
  // The status 0x0BB8, which is 3000, is the whole record. The reference count is not stored,
  // since it describes the holders in memory and not the element.
  EXPECT_EQ(BytesOf(archive), (std::vector<uint8_t>{0xB8, 0x0B, 0x00, 0x00}));
  CPair read;
  // Begins at 5 so that a reader leaving the count alone would be noticed. An element just read
  // has one holder, hence the 1 expected below.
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
  // Nothing may be left over: a reader that took fewer bytes than the writer stored would make the
  // next record start in the wrong place.
  EXPECT_EQ(archive.GetBytesLeft(), 0u);
}

TEST_F(ParseArchiveTest, AnEmptyReadingIsAZeroByteAndItsStatus) {
  CParseArchive archive;
  ASSERT_TRUE(WriteInfoHandle(archive, CTransInfoHandle()));
  EXPECT_EQ(BytesOf(archive), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
  // The handle starts with a shared body, so the zero byte has to make it let go of that body.
  // Clearing the body in place would also empty the reading of the other holder.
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
  // Armed only after the write, because FullReading() allocates reading bodies itself and would
  // use up the failure before the read begins.
  CAllocationFailures::Arm(kReadingBodyAllocations, 1);
  EXPECT_FALSE(ReadInfoHandle(archive, read));
  EXPECT_TRUE(read.IsNull());
  EXPECT_EQ(archive.GetStatus(), kStatusOutOfMemory);
}

TEST_F(ParseArchiveTest, APairComesBackWithBothReadings) {
  CTransInfoHandle target;
  target.SetLiteral("house", kPosNoun, 0, kLanguageEnglish);
  // Source and target differ in text, language and most of their members, so reading them back in
  // the wrong order could not pass.
  CPair written(FullReading(), target);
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
  // An empty reference is stored as its kind byte alone, with no status after it, which is why the
  // second reference starts at index 1.
  EXPECT_EQ(archive.GetBytes()[0], kElementKindNone);
  EXPECT_EQ(archive.GetBytes()[1], kElementKindPair);

  // Sharing the element raises its count to 2. Reading the empty record into this reference must
  // give that share back, and the count of 1 at the end of the test checks it.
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
  // Fixing the target word also changes the type of the compound to kCompoundFixedTarget. The test
  // reads back both the type and the word, as either could be lost without the other.
  written.SetFixedTargetWord("Hausvon");
  CParseArchive archive;
  ASSERT_TRUE(WritePairRef(archive, written));
  CPairRef read;
  ASSERT_TRUE(ReadPairRef(archive, read));
  ASSERT_TRUE(read.IsCompound());
  // The cast is valid only because the assertion before it has established that the element is a
  // compound.
  const CCompound& compound = static_cast<const CCompound&>(*read.GetElement());
  EXPECT_EQ(compound.GetType(), kCompoundFixedTarget);
  EXPECT_EQ(compound.GetSourceCount(), 2);
  EXPECT_EQ(compound.GetTargetCount(), 2);
  EXPECT_EQ(compound.GetPositionCount(), 2);
  EXPECT_EQ(Text(read.Format()), Text(written.Format()));
  CObjectPath target;
  target.side = kPathSideTarget;
  EXPECT_EQ(Text(read.GetSlotValue(target, kSlotTargetWord).GetText()), "Hausvon");
  EXPECT_EQ(archive.GetBytesLeft(), 0u);
}

TEST_F(ParseArchiveTest, AnUnknownKindByteMakesNoElementAndMarksTheArchiveDamaged) {
  // The zero bytes after the kind leave enough to read a status, so the refusal comes from the
  // unknown kind 7 and not from a lack of bytes.
  const uint8_t bytes[] = {7, 0, 0, 0, 0};
  CParseArchive archive(bytes, sizeof bytes);
  CPairRef ref;
  EXPECT_FALSE(ReadPairRef(archive, ref));
  EXPECT_TRUE(ref.IsNull());
  EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged);
}

TEST_F(ParseArchiveTest, AnElementThatCannotBeAllocatedLeavesTheReferenceEmpty) {
  // This is a complete pair: the kind byte, a status of 4 bytes and two empty readings of 5 bytes
  // each, 15 bytes in all. With sound input, the failed allocation is the one thing that can go
  // wrong, and it must be reported as lack of memory and not as damage.
  const uint8_t bytes[] = {kElementKindPair, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  CParseArchive archive(bytes, sizeof bytes);
  CPairRef ref;
  CAllocationFailures::Arm(kElementAllocations, 1);
  EXPECT_FALSE(ReadPairRef(archive, ref));
  EXPECT_TRUE(ref.IsNull());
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
  // The second record holds two full readings, so the cuts also fall inside feature specs, bit
  // sets and slot tables, and not just inside the compound.
  ASSERT_TRUE(WritePairRef(written, CPairRef(FullReading(), FullReading())));
  // Covers every proper prefix, starting with no bytes at all. A cut exactly between the two
  // records lets the first read succeed and must make the second one fail.
  for (uint32_t size = 0; size < written.GetSize(); ++size) {
    SCOPED_TRACE(size);
    CParseArchive archive(written.GetBytes(), size);
    CPairRef first;
    CPairRef second;
    const bool whole = ReadPairRef(archive, first) && ReadPairRef(archive, second);
    EXPECT_FALSE(whole);
    EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged);
  }
}

// --- The stored layout of every record ---

TEST_F(ParseArchiveTest, AReadingIsStoredExactlyInItsRecordLayout) {
  CBytes expected;
  expected.Byte(1).Int(0);  // the handle has a body; the handle's status
  expected.Int(17);         // the body's status
  expected.Str("Häuser").Str("Haus").Byte(kPosNoun).Byte(7);
  // The mask 0x80000011 is stored lowest byte first: bits 0 and 4 give 0x11 in the first byte and
  // bit 31 gives 0x80 in the last.
  expected.Bits(32, {0x11, 0x00, 0x00, 0x80});  // attribute set
  expected.Int(2).Int(0);                       // two feature specs, status
  // After its name a spec holds its value count and a status, then the values: "f" as text (type
  // 2) and 2 as an integer (type 1).
  expected.Str("Gender").Int(2).Int(0).Value(2, 0, "f", 0).Value(1, 0, "", 2);
  expected.Str("Flag").Int(0).Int(0);
  expected.Bits(200, Sized(25, {{0, 0x81}, {24, 0x07}}));  // main features
  expected.Str("second").Int(4).Int(kLanguageGerman);
  expected.Byte(1).Int(0).Int(0);  // slot table: a body, its status, the body's status
  // Every slot is stored in order, empty ones included, so a value's slot number follows from its
  // place and is not written.
  for (int32_t slot = 0; slot < CSlotTable::kSlotCount; ++slot) {
    switch (slot) {
      case 0: expected.Value(2, 0, "haeuser", 0); break;
      case 5: expected.Value(1, 0, "", -3); break;
      case 6: expected.Value(3, 0, "kept text", 9); break;
      case 40: expected.Value(2, kStatusOutOfMemory, "behind", 0); break;
      case 66: expected.Value(4, 0, "other", 12); break;
      default: expected.Value(0, 0, "", 0); break;
    }
  }
  expected.Bits(128, Sized(16, {{1, 0x21}, {9, 0x02}}));  // agreement
  expected.Bits(128, Sized(16, {{9, 0x3F}}));             // person

  CParseArchive archive;
  ASSERT_TRUE(WriteInfoHandle(archive, FullReading()));
  EXPECT_EQ(BytesOf(archive), expected.Get());

  // The hand-built record reads as the reading and writes back unchanged.
  CParseArchive given(expected.Get().data(), Size(expected.Get()));
  CTransInfoHandle read;
  ASSERT_TRUE(ReadInfoHandle(given, read));
  EXPECT_EQ(given.GetBytesLeft(), 0u);
  ExpectSameReading(read, FullReading());
  CParseArchive again;
  ASSERT_TRUE(WriteInfoHandle(again, read));
  EXPECT_EQ(BytesOf(again), expected.Get());
}

TEST_F(ParseArchiveTest, BitSetsAreStoredWithStatusSizesAndStorage) {
  CBitSet odd(10);
  // Ten bits need two bytes, and bit 9 is bit 1 of the second byte, hence the expected 0x00, 0x02.
  odd.SetBit(9, true);
  CBitSet zeroBody(16);
  // Gives the set storage although no bit is set. Such a set is stored with present byte 1 and
  // zero bytes, while a set without storage ends after present byte 0; the difference has to
  // survive a round trip.
  ASSERT_TRUE(zeroBody.MakeUnique());
  struct Case {
    const char* name;
    CBitSet bits;
    CBytes expected;
  };
  const Case cases[] = {
      {"no storage", CAttributeSet(), CBytes().NoBits(32)},
      {"mask", CAttributeSet(0x80000102u), CBytes().Bits(32, {0x02, 0x01, 0x00, 0x80})},
      {"odd bit count", odd, CBytes().Bits(10, {0x00, 0x02})},
      {"zero storage", zeroBody, CBytes().Bits(16, {0x00, 0x00})},
      {"empty set", CBitSet(0), CBytes().NoBits(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CParseArchive archive;
    ASSERT_TRUE(WriteBitSet(archive, c.bits));
    EXPECT_EQ(BytesOf(archive), c.expected.Get());
    // The target has another size and a set bit, so reading must replace the bit count, the
    // storage and the content, even where the stored set has no storage.
    CBitSet read(77);
    read.SetBit(3, true);
    ASSERT_TRUE(ReadBitSet(archive, read));
    EXPECT_EQ(read.GetBitCount(), c.bits.GetBitCount());
    EXPECT_EQ(read.IsNull(), c.bits.IsNull());
    EXPECT_TRUE(read.IsEqual(c.bits));
  }
}

TEST_F(ParseArchiveTest, TaggedValuesAreTypeStatusTextAndNumber) {
  // Holds a text, then a number, and is then made empty. Only the type changes in that last step,
  // so the record still carries "left" and 5 behind type 0.
  CTaggedValue empty(CRefString("left"));
  empty.SetInteger(5);
  empty.SetEmpty();
  CTaggedValue integer(-9);
  integer.SetStatus(4);
  CTaggedValue flag(CRefString("kept"));
  flag.SetFlag(1);
  CTaggedValue other(3);
  other.SetOtherText("x");
  struct Case {
    CTaggedValue value;
    CBytes expected;
  };
  const Case cases[] = {
      {empty, CBytes().Value(0, 0, "left", 5)},
      {integer, CBytes().Value(1, 4, "", -9)},
      {CTaggedValue(CRefString("Noun")), CBytes().Value(2, 0, "Noun", 0)},
      {flag, CBytes().Value(3, 0, "kept", 1)},
      {other, CBytes().Value(4, 0, "x", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.GetType());
    CParseArchive archive;
    ASSERT_TRUE(WriteTaggedValue(archive, c.value));
    EXPECT_EQ(BytesOf(archive), c.expected.Get());
    // The old text must also disappear when the stored text is empty, as in the integer case.
    CTaggedValue read(CRefString("old"));
    ASSERT_TRUE(ReadTaggedValue(archive, read));
    EXPECT_EQ(read.GetType(), c.value.GetType());
    EXPECT_EQ(read.GetStatus(), c.value.GetStatus());
    EXPECT_EQ(read.GetStoredNumber(), c.value.GetStoredNumber());
    EXPECT_EQ(Text(read.GetStoredText()), Text(c.value.GetStoredText()));
  }
}

TEST_F(ParseArchiveTest, ValueArraysAndFeatureSpecsCarryCountAndStatus) {
  const CFeatureSpecSet specs(CRefString("+Case=nom,3+Empty"));
  CParseArchive archive;
  ASSERT_TRUE(WriteFeatureSpecSet(archive, specs));
  ASSERT_TRUE(WriteTaggedValueArray(archive, CTaggedValueArray()));
  CBytes expected;
  expected.Int(2).Int(0);
  expected.Str("Case").Int(2).Int(0).Value(2, 0, "nom", 0).Value(1, 0, "", 3);
  expected.Str("Empty").Int(0).Int(0);
  // An empty array is still stored as its count and status, so it takes 8 bytes.
  expected.Int(0).Int(0);
  EXPECT_EQ(BytesOf(archive), expected.Get());

  // Both targets start with an entry of their own. Reading must replace these entries, not append
  // to them, as the count of 0 for the array shows.
  CFeatureSpecSet read(CRefString("+Old"));
  CTaggedValueArray values;
  values.Append(CTaggedValue(1));
  ASSERT_TRUE(ReadFeatureSpecSet(archive, read));
  ASSERT_TRUE(ReadTaggedValueArray(archive, values));
  EXPECT_EQ(Text(read.Format()), "+Case=nom,3+Empty");
  EXPECT_TRUE(read.Equals(specs));
  EXPECT_EQ(values.GetCount(), 0u);
}

TEST_F(ParseArchiveTest, ASlotTableWithoutABodyIsItsByteAndStatus) {
  CParseArchive archive;
  ASSERT_TRUE(WriteSlotTable(archive, CSlotTable()));
  EXPECT_EQ(BytesOf(archive), CBytes().Byte(0).Int(0).Get());
  CSlotTable read;
  read.SetSlot(3, CTaggedValue(1));
  // Shares the table's body, so reading the empty table must detach `read` and leave slot 3 of
  // this holder at 1.
  const CSlotTable sharer = read;
  ASSERT_TRUE(ReadSlotTable(archive, read));
  EXPECT_TRUE(read.IsNull());
  EXPECT_EQ(sharer.GetSlot(3).GetNumber(), 1);
}

// Empty slots are passed over on reading; a table of nothing but empty
// slots, or with an empty value that still carries a status or a number,
// must come back the same.
TEST_F(ParseArchiveTest, SlotTablesOfEmptyValuesReadBackUnchanged) {
  struct Case {
    const char* name;
    int32_t slot;
    int32_t status;
    int32_t number;
  };
  const Case cases[] = {
      {"every slot empty", -1, 0, 0},
      {"an empty value with a status", 12, kStatusOutOfMemory, 0},
      {"an empty value with a number", 66, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBytes bytes;
    bytes.Byte(1).Int(0).Int(0);
    for (int32_t slot = 0; slot < CSlotTable::kSlotCount; ++slot) {
      if (slot == c.slot) {
        bytes.Value(0, c.status, "", c.number);
      } else {
        bytes.Value(0, 0, "", 0);
      }
    }
    CParseArchive given(bytes.Get().data(), Size(bytes.Get()));
    CSlotTable read;
    ASSERT_TRUE(ReadSlotTable(given, read));
    EXPECT_EQ(given.GetBytesLeft(), 0u);
    // A table whose slots are all empty still has a body. Dropping the body would make it write
    // back as 5 bytes, and the comparison with the given bytes would fail.
    EXPECT_FALSE(read.IsNull());
    if (c.slot >= 0) {
      EXPECT_EQ(read.GetSlot(c.slot).GetStatus(), c.status);
      EXPECT_EQ(read.GetSlot(c.slot).GetStoredNumber(), c.number);
    }
    CParseArchive again;
    ASSERT_TRUE(WriteSlotTable(again, read));
    EXPECT_EQ(BytesOf(again), bytes.Get());

    // Cut inside the run of empty slots, the table is refused.
    CParseArchive cut(bytes.Get().data(), Size(bytes.Get()) - 20);
    // The 20 missing bytes are the last value, 13 bytes long, and 7 bytes of the one before it.
    // Passing over empty slots must not skip the check that their bytes are there.
    CSlotTable refused;
    EXPECT_FALSE(ReadSlotTable(cut, refused));
    EXPECT_EQ(cut.GetStatus(), kArchiveStatusDamaged);
  }
}

TEST_F(ParseArchiveTest, AStringIsItsLengthAndCharactersWithoutTerminator) {
  CParseArchive archive;
  archive.WriteString("ab");
  archive.WriteString("");
  EXPECT_EQ(BytesOf(archive), CBytes().Str("ab").Int(0).Get());
}

// --- Damaged records ---

TEST_F(ParseArchiveTest, DamagedBitSetsAreRefused) {
  struct Case {
    const char* name;
    CBytes bytes;
  };
  // A set of 32 bits needs exactly 4 bytes, so 3 and 5 are both refused. The case with 31 storage
  // bits also needs 4 bytes, so only a comparison of the two bit counts catches it.
  const Case cases[] = {
      {"bit count past the limit",
       CBytes().Int(0).Int(static_cast<int32_t>(kArchiveMaxBitSetBits + 1)).Byte(0)},
      {"present byte 2", CBytes().Int(0).Int(32).Byte(2)},
      {"byte count too small", CBytes().Int(0).Int(32).Byte(1).Int(3).Int(32).Raw({1, 2, 3, 4})},
      {"byte count too large", CBytes().Int(0).Int(32).Byte(1).Int(5).Int(32).Raw({1, 2, 3, 4, 5})},
      {"storage bits differ", CBytes().Int(0).Int(32).Byte(1).Int(4).Int(31).Raw({1, 2, 3, 4})},
      {"storage cut short", CBytes().Int(0).Int(32).Byte(1).Int(4).Int(32).Raw({1, 2, 3})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CParseArchive archive(c.bytes.Get().data(), Size(c.bytes.Get()));
    // Starts with bits set, because a refused read must leave the set at 0. This differs from
    // ReadString, which keeps the old text when it fails.
    CAttributeSet read(0xFFu);
    EXPECT_FALSE(ReadBitSet(archive, read));
    EXPECT_EQ(read.GetMask(), 0u);
    EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged);
  }
}

TEST_F(ParseArchiveTest, DamagedCountsTypesAndSizesInAReadingAreRefused) {
  // A reading up to its attribute set, then the rest of each case.
  auto head = [] {
    // Each call builds a new object, so one case can append its own fields without affecting the
    // others.
    CBytes bytes;
    bytes.Byte(1).Int(0).Int(0).Str("text").Str("entry").Byte(kPosNoun).Byte(0);
    return bytes;
  };
  struct Case {
    const char* name;
    CBytes bytes;
  };
  // Each case is correct up to one bad field. The counts 0x7FFFFFFF and -1, which is 0xFFFFFFFF
  // when unsigned, are far beyond the bytes left, and type 9 lies outside the types 0 to 4 used
  // for values.
  const Case cases[] = {
      {"handle present byte", CBytes().Byte(2).Int(0)},
      {"attribute storage size", head().Int(0).Int(32).Byte(1).Int(9).Int(32)},
      {"feature spec count",
       head().Bits(32, {0, 0, 0, 0}).Int(0x7FFFFFFF).Int(0).Str("Gender")},
      {"value count",
       head().Bits(32, {0, 0, 0, 0}).Int(1).Int(0).Str("Gender").Int(-1).Int(0)},
      {"value type",
       head().Bits(32, {0, 0, 0, 0}).Int(1).Int(0).Str("Gender").Int(1).Int(0).Value(9, 0, "f", 0)},
      {"main features bit count",
       head().Bits(32, {0, 0, 0, 0}).Int(0).Int(0).NoBits(0xFFFFFFF8u)},
      {"slot table present byte",
       head().Bits(32, {0, 0, 0, 0}).Int(0).Int(0).NoBits(200).Str("").Int(-1).Int(
           kLanguageGerman).Byte(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBytes bytes = c.bytes;
    // Adds 1200 zero bytes, so that a bad flag, type or size is refused for what it is and not
    // because the archive happens to end there.
    for (int i = 0; i < 300; ++i) bytes.Int(0);
    CParseArchive archive(bytes.Get().data(), Size(bytes.Get()));
    // Starts with a full reading, because a refused read must leave the handle empty and neither
    // keep the old reading nor hold a half-filled one.
    CTransInfoHandle read = FullReading();
    EXPECT_FALSE(ReadInfoHandle(archive, read));
    EXPECT_TRUE(read.IsNull());
    EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged);
  }
  // The same head with a sound rest is a reading.
  const CBytes sound = head().Bits(32, {0, 0, 0, 0}).Int(0).Int(0).NoBits(200).Str("").Int(-1).Int(
      kLanguageGerman).Byte(0).Int(0).NoBits(128).NoBits(128);
  // Without this counterpart, a mistake in the shared head could make all the cases above fail for
  // the wrong reason.
  CParseArchive archive(sound.Get().data(), Size(sound.Get()));
  CTransInfoHandle read;
  ASSERT_TRUE(ReadInfoHandle(archive, read));
  EXPECT_EQ(Text(read.GetEntryText()), "entry");
  EXPECT_EQ(archive.GetBytesLeft(), 0u);
}

// --- What reading may cost ---

TEST_F(ParseArchiveTest, AnnouncedItemsHoldTheirLeastBytesBackUntilEachIsBegun) {
  const uint8_t bytes[12] = {};
  CParseArchive archive(bytes, sizeof bytes);
  {
    CArchiveItems items(archive, 4);
    // Two items of at least 4 bytes hold back 8 of the 12 bytes, which leaves 4 free. Beginning
    // the first item releases its 4 bytes, and reading them brings the free bytes back to 4, as
    // the second item's share is still held.
    ASSERT_TRUE(items.Announce(2));
    EXPECT_EQ(archive.GetFreeBytes(), 4u);
    items.BeginItem();
    EXPECT_EQ(archive.GetFreeBytes(), 8u);
    int32_t value = 0;
    ASSERT_TRUE(archive.ReadInt32(value));
    EXPECT_EQ(archive.GetFreeBytes(), 4u);
    // Inside the first item, a nested count sees only the bytes the second
    // item does not need.
    EXPECT_TRUE(archive.CheckCount(4, 1));
    // Five items of one byte exceed the 4 free bytes, although 8 bytes are left in the archive.
    // The nested list may not use up what the second outer item needs.
    CArchiveItems nested(archive, 1);
    EXPECT_FALSE(nested.Announce(5));
  }
  EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged);
  // Both item lists are gone by now, and their destructors have returned what they held back, even
  // after the failure.
  EXPECT_EQ(archive.GetFreeBytes(), archive.GetBytesLeft());
}

TEST_F(ParseArchiveTest, ClaimsPastTheAllowanceForTheSizeAreRefused) {
  const uint8_t bytes[10] = {};
  CParseArchive archive(bytes, sizeof bytes);
  // The allowance is a fixed base plus a share for each of the 10 bytes, so a small archive cannot
  // demand unlimited memory. Claims add up: the first two reach the allowance exactly, and one
  // byte more is refused.
  const uint64_t allowance = kArchiveAllowanceBase + 10 * kArchiveAllowancePerByte;
  EXPECT_TRUE(archive.Claim(allowance - 1));
  EXPECT_TRUE(archive.Claim(1));
  EXPECT_EQ(archive.GetClaimedBytes(), allowance);
  EXPECT_FALSE(archive.Claim(1));
  EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged);
}

// A chain of `depth` compounds, each the only alternative of the only word
// position of the one around it; the innermost has no positions.
std::vector<uint8_t> CompoundChain(int32_t depth) {
  // A compound's record encloses those of its alternatives, so the opening fields of the outer
  // levels come first, then the innermost compound, then the closing fields. The closing fields
  // are the same at every level, so their order does not matter. Each outer level takes 31 + 37 =
  // 68 bytes and the innermost 22.
  CBytes bytes;
  for (int32_t level = 0; level < depth - 1; ++level) {
    bytes.Byte(kElementKindCompound).Int(0).Byte(0);  // kind, status, type
    bytes.Int(1).Int(0);                              // one position
    bytes.Byte(1).Int(0).Int(0);                      // a word with a body
    bytes.Int(1).Int(0);                              // one alternative
  }
  bytes.Byte(kElementKindCompound).Int(0).Byte(0).Int(0).Int(0).Int(0).Int(0);
  for (int32_t level = 0; level < depth - 1; ++level) {
    bytes.Int(1).Int(0).Byte(0);                  // excluded flags
    bytes.Int(1).Int(0).Int(0);                   // scores
    bytes.Int(kTransWordNoSelection).Int(0);      // selected, resolved
    bytes.Int(0).Int(0);                          // source and target counts
  }
  return bytes.Get();
}

TEST_F(ParseArchiveTest, CompoundsNestUpToTheLimitAndComeBackUnchanged) {
  const std::vector<uint8_t> bytes = CompoundChain(kArchiveMaxNesting);
  CParseArchive archive(bytes.data(), Size(bytes));
  CPairRef read;
  ASSERT_TRUE(ReadPairRef(archive, read));
  EXPECT_EQ(archive.GetBytesLeft(), 0u);
  CParseArchive again;
  ASSERT_TRUE(WritePairRef(again, read));
  EXPECT_EQ(BytesOf(again), bytes);

  // One level more cannot be written: it could not be read back.
  CTransWord word;
  // Wraps the deepest readable chain in one more compound, giving kArchiveMaxNesting + 1 levels,
  // which the writer has to refuse by itself.
  word.AddAlternative(read);
  CPairRef outer;
  outer.AppendCompound(word);
  CParseArchive deeper;
  EXPECT_FALSE(WritePairRef(deeper, outer));
  EXPECT_EQ(deeper.GetStatus(), kArchiveStatusDamaged);
}

TEST_F(ParseArchiveTest, NestingPastTheLimitIsRefusedWithoutExhaustingTheStack) {
  // The first depth tests the exact limit. The second is a well-formed record of about 2 MB, 68 *
  // 29999 + 22 bytes, so the nesting must be checked on the way down, before the recursion gets
  // deep.
  for (const int32_t depth : {kArchiveMaxNesting + 1, 30000}) {
    SCOPED_TRACE(depth);
    const std::vector<uint8_t> bytes = CompoundChain(depth);
    CParseArchive archive(bytes.data(), Size(bytes));
    CPairRef read;
    EXPECT_FALSE(ReadPairRef(archive, read));
    EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged);
  }
}

}  // namespace parse_archive_test
