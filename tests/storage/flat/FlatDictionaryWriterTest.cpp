#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/grammar/ByteVector.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "storage/TableStatus.h"
#include "storage/flat/FlatDictionaryFile.h"
#include "storage/flat/FlatDictionaryWriter.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

namespace flat_dictionary_writer_test {

using namespace flat_format;
using Bytes = std::vector<uint8_t>;

CRefString Ref(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

bool Add(CFlatDictionaryWriter& writer, const std::string& key, const std::string& record) {
  return writer.Add(Ref(key), reinterpret_cast<const uint8_t*>(record.data()),
                    static_cast<uint32_t>(record.size()));
}

Bytes Slice(const CBlockDyn& image, uint32_t offset, uint32_t count) {
  return Bytes(image.GetData() + offset, image.GetData() + offset + count);
}

std::string Z(const std::string& text) { return text + std::string(1, '\0'); }

// Where the records begin, from the header.
uint32_t RecordStart(const CBlockDyn& image) {
  const uint8_t* data = image.GetData();
  const uint32_t n = GetUInt16Unchecked(data + kBlockSizeOffset);
  const uint32_t m = GetUInt16Unchecked(data + kLevel2CountOffset);
  return kHeaderSize + kLevel1EntrySize * n + kLevel2EntrySize * n * m +
         GetUInt32Unchecked(data + kLevel3SizeOffset);
}

// --- The layout, byte by byte ---

// A companion index of two entries in blocks of two: one level-1 entry
// in use, one level-2 block with one key block, no filler keys in it.
TEST(FlatDictionaryWriterTest, ACompanionIndexIsLaidOutByteForByte) {
  CFlatDictionaryWriter writer(kFlatCompanionRecords);
  ASSERT_TRUE(writer.SetBlockSize(2));
  ASSERT_TRUE(writer.SetDescription("forms"));
  ASSERT_TRUE(writer.SetAbbreviations("usw.|z.B."));
  ASSERT_TRUE(Add(writer, "HAUS", Z("ab")));
  ASSERT_TRUE(Add(writer, "HAUSES", Z("c")));
  CBlockDyn image;
  ASSERT_TRUE(writer.Build(image));

  const Bytes version = {15,  '7', '.', '0', '0', ' ', 'D', 'i',
                         'c', 't', 'i', 'o', 'n', 'a', 'r', 'y'};
  EXPECT_EQ(Slice(image, 0, 16), version);
  EXPECT_EQ(Slice(image, kEntryCountOffset, 4), (Bytes{2, 0, 0, 0}));
  EXPECT_EQ(Slice(image, kDescriptionOffset, 6), (Bytes{5, 'f', 'o', 'r', 'm', 's'}));
  EXPECT_EQ(Slice(image, kBlockSizeOffset, 8), (Bytes{2, 0, 1, 0, 17, 0, 0, 0}));  // N, M, L
  EXPECT_EQ(Slice(image, kAbbreviationsOffset, 10),
            (Bytes{'u', 's', 'w', '.', '|', 'z', '.', 'B', '.', 0}));

  // Level 1: the block's first key cut to 11, its number; then filler.
  const uint32_t level1 = kHeaderSize;
  EXPECT_EQ(Slice(image, level1, 14), (Bytes{4, 'H', 'A', 'U', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  const Bytes filler1 = {11,   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0,    0};
  EXPECT_EQ(Slice(image, level1 + 14, 14), filler1) << "filler names the last real block";
  // Level 2: the key block at offset 0; filler pointing at it.
  const uint32_t level2 = level1 + 2 * 14;
  EXPECT_EQ(Slice(image, level2, 16),
            (Bytes{4, 'H', 'A', 'U', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Slice(image, level2 + 16, 16), (Bytes{11, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                  0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
  // Level 3: the base, then length, shared count, the rest of the key and
  // the 16-bit offset from the base; HAUSES shares HAUS.
  const uint32_t level3 = level2 + 2 * 16;
  const Bytes block = {0, 0, 0, 4, 0, 'H', 'A', 'U', 'S', 0, 0, 6, 4, 'E', 'S', 3, 0};
  EXPECT_EQ(Slice(image, level3, static_cast<uint32_t>(block.size())), block);
  // The records as they were given.
  const uint32_t records = level3 + 17;
  EXPECT_EQ(RecordStart(image), records);
  EXPECT_EQ(Slice(image, records, 5), (Bytes{'a', 'b', 0, 'c', 0}));
  EXPECT_EQ(image.GetLength(), records + 5);
}

// The table holds the 30 most frequent bytes: here the 30 letters of the
// second record, each less often than the one before. Record "A" then
// codes 'A' (position 0) in one nibble, 'P' (position 15) and '^'
// (position 29) in two and a blank (not in the table) in four; its final
// zero in one nibble, and the half byte left is 0.
TEST(FlatDictionaryWriterTest, MainDictionaryRecordsAreCodedInNibbles) {
  std::string frequent;
  for (char c = 'A'; c <= '^'; ++c) frequent += std::string(100 - 2 * (c - 'A'), c);
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  ASSERT_TRUE(Add(writer, "A", Z("AP^ ")));
  ASSERT_TRUE(Add(writer, "B", Z(frequent)));
  CBlockDyn image;
  ASSERT_TRUE(writer.Build(image));

  Bytes table;
  for (char c = 'A'; c <= '^'; ++c) table.push_back(static_cast<uint8_t>(c));
  EXPECT_EQ(Slice(image, kCodeTableOffset, kCodeTableSize), table);
  // Length 5; nibbles 0, F 0, F E, F F 2 0, 0 (the zero).
  EXPECT_EQ(Slice(image, RecordStart(image), 6), (Bytes{5, 0x0F, 0x0F, 0xEF, 0xF2, 0x00}));
  CFlatDictionaryFile file(image, "AB.IDD", nullptr, kFlatEntryRecords);
  CBlockDyn record;
  ASSERT_TRUE(file.FindRecordBytes("B", record));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.GetData()), record.GetLength()),
            Z(frequent));
}

TEST(FlatDictionaryWriterTest, ARecordOf128BytesOrMoreTakesATwoByteLength) {
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  ASSERT_TRUE(Add(writer, "A", Z(std::string(299, 'a'))));  // 300 bytes
  CBlockDyn image;
  ASSERT_TRUE(writer.Build(image));
  EXPECT_EQ(Slice(image, RecordStart(image), 2), (Bytes{300 % 128 | 0x80, 300 >> 7}));
  CFlatDictionaryFile file(image, "A.IDD", nullptr, kFlatEntryRecords);
  CBlockDyn record;
  ASSERT_TRUE(file.FindRecordBytes("A", record));
  EXPECT_EQ(record.GetLength(), 300u);
}

TEST(FlatDictionaryWriterTest, TheBlockSizeIsTheSmallestThatAddressesTheEntries) {
  const struct {
    uint32_t entries;
    uint32_t blockSize;
  } cases[] = {{0, 16}, {1, 16}, {4096, 16}, {4097, 17}, {5000, 18}};
  for (const auto& c : cases) {
    CFlatDictionaryWriter writer(kFlatCompanionRecords);
    for (uint32_t i = 0; i < c.entries; ++i) {
      char key[16];
      std::snprintf(key, sizeof key, "K%05u", i);
      ASSERT_TRUE(Add(writer, key, Z("r")));
    }
    CBlockDyn image;
    ASSERT_TRUE(writer.Build(image));
    EXPECT_EQ(writer.GetBuiltBlockSize(), c.blockSize) << c.entries << " entries";
    CFlatDictionaryFile file(image, "K.IID", nullptr, kFlatCompanionRecords);
    EXPECT_EQ(file.GetEntryCount(), c.entries);
    if (c.entries > 0) {
      EXPECT_TRUE(file.FindExact("K00000"));
    }
  }
}

TEST(FlatDictionaryWriterTest, AnEmptyMainDictionaryHoldsOneEntryWithoutReadings) {
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  CBlockDyn image;
  ASSERT_TRUE(writer.Build(image));
  EXPECT_EQ(Slice(image, kEntryCountOffset, 4), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(Slice(image, kLevel2CountOffset, 2), (Bytes{1, 0})) << "one filler level-2 block";
  // The filler record: length 4, then 04 00 00 and the final zero coded.
  CFlatDictionaryFile file(image, "E.IDD", nullptr, kFlatEntryRecords);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetEntryCount(), 0u);
}

// --- Refusals ---

struct SRefusalCase {
  const char* name;
  std::string key;
  std::string record;
  int32_t status;
  const char* message;
};

TEST(FlatDictionaryWriterTest, EntriesTheLayoutCannotHoldAreRefusedByName) {
  const SRefusalCase cases[] = {
      {"KeyOver40", std::string(41, 'K'), Z("r"), TBL_BAD_WRITE_PARAMETERS,
       "the key is longer than 40 characters"},
      {"EmptyKey", "", Z("r"), TBL_BAD_WRITE_PARAMETERS, "the key is empty"},
      {"FillerByte",
       "\xFF"
       "A",
       Z("r"), TBL_BAD_WRITE_PARAMETERS,
       "the key begins with the byte 0xFF, which marks filler entries"},
      {"OutOfOrder", "ALPHA", Z("r"), TBL_BAD_ADDKEY_PARAMETERS,
       "the key sorts before the key before it, \"BETA\""},
      {"Twice", "BETA", Z("r"), TBL_KEY_ALREADY_EXISTS, "the key is given twice"},
      {"RecordOverTheLimit", "GAMMA", Z(std::string(kMaxRecordLength, 'r')),
       TBL_BAD_WRITE_PARAMETERS, "the record of 16385 bytes is longer than 16384 bytes"},
      {"EmptyRecord", "GAMMA", "", TBL_BAD_WRITE_PARAMETERS, "the record is empty"},
      {"NoFinalZero", "GAMMA", "r", TBL_BAD_WRITE_PARAMETERS,
       "the record does not end in a zero byte"},
  };
  for (const SRefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    CFlatDictionaryWriter writer(kFlatEntryRecords);
    ASSERT_TRUE(Add(writer, "BETA", Z("first")));
    EXPECT_FALSE(Add(writer, c.key, c.record));
    EXPECT_EQ(writer.GetStatus(), c.status);
    EXPECT_EQ(Text(writer.GetMessage()), "entry 2 \"" + c.key + "\": " + c.message);
    // The first refusal sticks.
    EXPECT_FALSE(Add(writer, "ZULU", Z("r")));
    CBlockDyn image;
    EXPECT_FALSE(writer.Build(image));
    EXPECT_EQ(writer.GetStatus(), c.status);
  }
}

TEST(FlatDictionaryWriterTest, ACompanionRecordEndsAtItsFirstZero) {
  CFlatDictionaryWriter writer(kFlatCompanionRecords);
  EXPECT_FALSE(Add(writer, "A", std::string("a\0b\0", 4)));
  EXPECT_EQ(writer.GetStatus(), TBL_BAD_WRITE_PARAMETERS);
  EXPECT_EQ(Text(writer.GetMessage()),
            "entry 1 \"A\": the record holds a zero byte before its end");
}

TEST(FlatDictionaryWriterTest, HeaderTextsThatDoNotFitAreRefused) {
  CFlatDictionaryWriter description(kFlatEntryRecords);
  EXPECT_TRUE(description.SetDescription(Ref(std::string(41, 'd'))));
  EXPECT_FALSE(description.SetDescription(Ref(std::string(42, 'd'))));
  EXPECT_EQ(description.GetStatus(), TBL_BAD_WRITE_PARAMETERS);

  CFlatDictionaryWriter abbreviations(kFlatEntryRecords);
  EXPECT_TRUE(abbreviations.SetAbbreviations(Ref(std::string(2999, 'a'))));
  EXPECT_FALSE(abbreviations.SetAbbreviations(Ref(std::string(3000, 'a'))));
  EXPECT_EQ(abbreviations.GetStatus(), TBL_BAD_WRITE_PARAMETERS);

  CFlatDictionaryWriter blocks(kFlatEntryRecords);
  EXPECT_FALSE(blocks.SetBlockSize(256));
  EXPECT_EQ(blocks.GetStatus(), TBL_BAD_WRITE_PARAMETERS);
}

TEST(FlatDictionaryWriterTest, MoreEntriesThanTheIndexAddressesAreRefused) {
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  ASSERT_TRUE(writer.SetBlockSize(2));
  for (char c = 'A'; c <= 'I'; ++c) ASSERT_TRUE(Add(writer, std::string(1, c), Z("r")));
  CBlockDyn image;
  EXPECT_FALSE(writer.Build(image)) << "9 entries, 8 places";
  EXPECT_EQ(writer.GetStatus(), TBL_INDEX_FULL);
  EXPECT_EQ(Text(writer.GetMessage()), "9 entries do not fit an index of blocks of 2 entries");
}

TEST(FlatDictionaryWriterTest, ACompanionBlockSpanningMoreThan64KBIsRefused) {
  CFlatDictionaryWriter writer(kFlatCompanionRecords);
  ASSERT_TRUE(writer.SetBlockSize(16));
  const std::string record = Z(std::string(kMaxRecordLength - 1, 'r'));
  for (char c = 'A'; c <= 'E'; ++c) ASSERT_TRUE(Add(writer, std::string(1, c), record));
  CBlockDyn image;
  EXPECT_FALSE(writer.Build(image));
  EXPECT_EQ(writer.GetStatus(), TBL_INDEX_FULL);
  EXPECT_EQ(
      Text(writer.GetMessage()),
      "entry 5: the records of its key block span more than 64 KB; choose a smaller block size");

  CFlatDictionaryWriter smaller(kFlatCompanionRecords);
  ASSERT_TRUE(smaller.SetBlockSize(2));
  for (char c = 'A'; c <= 'E'; ++c) ASSERT_TRUE(Add(smaller, std::string(1, c), record));
  EXPECT_TRUE(smaller.Build(image)) << Text(smaller.GetMessage());
}

// --- Entries through the record store ---

CEntryWordHandle EntryOf(CDict700RecordStore& store, const CRefString& headword,
                         const CRefString& translation, int readings = 1) {
  store.Clear();
  CEntryWordHandle word;
  store.GetEntry(word);
  for (int i = 0; i < readings; ++i) {
    EXPECT_TRUE(word.AppendReading(MakeEntryInfoExHandle(
        headword, kPosNoun, 0, GetZeroFeatureVector(), CAttributeSet(), translation, "", "")));
  }
  return word;
}

TEST(FlatDictionaryWriterTest, AnEntryWithTooLongAKeyOrRecordIsRefusedByName) {
  CDict700RecordStore store(kLanguageEnglish, kLanguageGerman);
  CFlatDictionaryWriter longKey(kFlatEntryRecords);
  const std::string headword(41, 'a');
  EXPECT_FALSE(longKey.AddEntry(store, EntryOf(store, Ref(headword), "x")));
  EXPECT_EQ(Text(longKey.GetMessage()),
            "entry 1 \"" + std::string(41, 'A') + "\": the key is longer than 40 characters");

  // 70 readings of about 255 bytes: a record over 16384 bytes.
  CFlatDictionaryWriter longRecord(kFlatEntryRecords);
  EXPECT_FALSE(longRecord.AddEntry(store, EntryOf(store, "big", Ref(std::string(250, 't')), 70)));
  EXPECT_EQ(longRecord.GetStatus(), TBL_BAD_WRITE_PARAMETERS);
  EXPECT_NE(Text(longRecord.GetMessage()).find("entry 1 \"BIG\": the record of "),
            std::string::npos)
      << Text(longRecord.GetMessage());

  CFlatDictionaryWriter longText(kFlatEntryRecords);
  EXPECT_FALSE(longText.AddEntry(store, EntryOf(store, "big", Ref(std::string(256, 't')))));
  EXPECT_EQ(
      Text(longText.GetMessage()),
      "entry 1 \"BIG\": the entry cannot be coded: a text over 255 bytes or too many readings");
  EXPECT_EQ(store.GetStatus(), 0) << "the writer took the store's status";
}

// --- Writing the file ---

class FlatDictionaryWriterFileTest : public CFileLayerTest {};

TEST_F(FlatDictionaryWriterFileTest, TheWrittenFileOpensByName) {
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  ASSERT_TRUE(Add(writer, "EINS", Z("1")));
  ASSERT_TRUE(Add(writer, "ZWEI", Z("2")));
  ASSERT_TRUE(writer.Write(kRoleProgram, Name("ENDE.IDD")));
  CFlatDictionaryFile file(Name("ENDE.IDD"), nullptr, kFlatEntryRecords);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(Text(file.GetKeyAt(1)), "ZWEI");
}

TEST_F(FlatDictionaryWriterFileTest, AFileThatCannotBeCreatedIsReported) {
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  EXPECT_FALSE(writer.Write(kRoleProgram, Name("no/such/dir/ENDE.IDD")));
  EXPECT_EQ(writer.GetStatus(), TBL_CANT_CREATE);
}

}  // namespace flat_dictionary_writer_test
