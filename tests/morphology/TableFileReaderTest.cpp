/*
 * Checks how .VER and .MOD table files and .NAM name lists are loaded: from which directory, with
 * what status and message a missing or damaged file is refused, and what look-ups give afterwards.
 * The table tests build intact images from a source, alter the bytes in memory, install them
 * through the fixture and then make an engine or a rule table reference, which does the loading. A
 * message hook has to exist before that load to record what it reports. Damage functions work out
 * their offsets from the counts in the image, so these must still be intact when they are read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "MorphologyFixtures.h"
#include "base/strings/ByteCoding.h"
#include "base/files/FileRoles.h"
#include "base/files/OpenByRole.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/InflectionTableImage.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyRuleTable.h"
#include "support/RecordingMessageHook.h"

namespace table_file_reader_test {

// Builds the image afresh on each call, so a test can cut or overwrite its vector without changing
// the bytes another test gets.
std::vector<uint8_t> EnglishVer() {
  return BuildTables(kEnglishSource).ver;
}
std::vector<uint8_t> EnglishMod() {
  return BuildTables(kEnglishSource).mod;
}

// Adds the sizes of the blocks that lie before the wanted one to the header size; the enumerator
// values give the order of the blocks in the file. The sizes depend on the header counts in the
// given bytes, so take the offset before overwriting a count.
uint32_t BlockOffset(const std::vector<uint8_t>& ver, ETableBlock block) {
  const SInflectionCounts counts =
      ReadInflectionCounts(ver.data(), static_cast<uint32_t>(ver.size()));
  uint32_t offset = kVerHeaderSize;
  for (uint32_t b = 0; b < block; ++b)
    offset += GetBlockByteSize(counts, static_cast<ETableBlock>(b));
  return offset;
}

// Reads the header again on each call and so reflects a count that has been overwritten since.
SInflectionCounts Counts(const std::vector<uint8_t>& ver) {
  return ReadInflectionCounts(ver.data(), static_cast<uint32_t>(ver.size()));
}

// The size of the vector is not passed on, so the caller has to see to it that two bytes exist at
// the offset.
void Put16(std::vector<uint8_t>& bytes, uint32_t offset, uint16_t value) {
  PutUInt16Unchecked(bytes.data() + offset, value);
}

// The first row value of a row (1-based) and value index.
uint32_t RowValueOffset(const std::vector<uint8_t>& ver, uint32_t row, uint32_t value) {
  // Of the eight values in a row, 0 is the stem list, 1 to 6 are the endings and 7 is the fallback
  // row. Value 7 of row 1 lies 14 bytes into the block, and row 2 starts at 16.
  return BlockOffset(ver, kBlockRows) + 16 * (row - 1) + 2 * value;
}

struct SDamage {
  const char* name;
  // Changes the bytes in place and may also shorten them. The .VER and .MOD suites share this
  // type, each handing in its own kind of image.
  std::function<void(std::vector<uint8_t>&)> damage;
};

void PrintTo(const SDamage& damage, std::ostream* out) {
  *out << damage.name;
}

TEST_F(CMorphologyTest, AFileWithoutClassVectorsLoads) {
  std::vector<uint8_t> ver = EnglishVer();
  // The vectors close the file as a 16-bit count and 27 bytes a class. For 12 classes that is 2 +
  // 324 bytes, and this is the offset of the count. It has to be worked out from the full length,
  // before the cut.
  const uint32_t vectorsAt = static_cast<uint32_t>(ver.size()) - 2 - 27u * Counts(ver).classEntries;
  // The count field stays and is set to zero; just the 324 bytes of vectors go. Zero is a count
  // the reader accepts, and classes can still be selected without their vectors.
  ver.resize(vectorsAt + 2);
  Put16(ver, vectorsAt, 0);
  InstallBytes(kLanguageEnglish, "VER", ver);
  CInflectorRef engine = MakeEngine(kLanguageEnglish);
  EXPECT_EQ(engine.GetStatus(), 0);
  EXPECT_EQ(engine.Get()->GetClassVectors().GetCount(), 0u);
  EXPECT_TRUE(engine.Get()->SelectClass(kPosNoun, 1));
}

TEST_F(CMorphologyTest, AnotherVersionIsRefusedWithItsMessage) {
  std::vector<uint8_t> ver = EnglishVer();
  // Byte 0 is the length of the version text and byte 1 its first character. Flipping one bit of
  // the character leaves the length right, so the load has to fail on the text itself.
  ver[1] ^= 0x20;
  InstallBytes(kLanguageEnglish, "VER", ver);
  CRecordingMessageHook hook;
  CInflectorRef engine = MakeEngine(kLanguageEnglish);
  EXPECT_EQ(engine.GetStatus(), kInflectorTablesFailed);
  EXPECT_EQ(hook.Messages(), std::vector<std::string>{"Table Version mismatch!"});
}

TEST_F(CMorphologyTest, AMissingFileNamesTheProgramDirectory) {
  CRecordingMessageHook hook;
  // No Spanish file has been written. The engine object exists all the same and carries the
  // failure in its status, so the calls below can be made on it.
  CInflectorRef engine = MakeEngine(kLanguageSpanish);
  EXPECT_EQ(engine.GetStatus(), kInflectorTablesFailed);
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_EQ(hook.Messages()[0], "Couldn't open " + root_ + "Spanish.VER");
  // Without tables nothing is generated.
  CRefString word = "hablar";
  CRefString prefix;
  // Starts as true, so the false expected below has to come from GenerateForm. The word is passed
  // in as the base form and must come back unchanged.
  bool ok = true;
  engine.Get()->GenerateForm(word,
                             MakeEntryInfoHandle("hablar", kPosVerb, 1, GetZeroFeatureVector(),
                                                 CAttributeSet(), "", "", ""),
                             2, 1, ok, prefix);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Text(word), "hablar");
}

TEST_F(CMorphologyTest, AFileOnlyInTheSharedDirectoryIsFound) {
  ASSERT_TRUE(scratch_.MakeDirectory("shared"));
  // The file is written to the shared directory alone, so a load that succeeds must have gone on
  // to look there after the program directory.
  SetSharedDirectory(CRefString((root_ + "shared/").c_str()));
  const std::vector<uint8_t> ver = EnglishVer();
  ASSERT_TRUE(scratch_.WriteFile("shared/English.VER", std::string(ver.begin(), ver.end())));
  CInflectorRef engine = MakeEngine(kLanguageEnglish);
  EXPECT_EQ(engine.GetStatus(), 0);
}

// Damaged .VER files: every count, index, offset and length is checked and
// the file refused (status 3, no message); nothing reads outside a table.
class CDamagedVerTest : public CMorphologyTest, public ::testing::WithParamInterface<SDamage> {};

// The engine has to be left empty as well as marked as failed: no class can be selected and there
// are no ending records, even when the blocks before the damaged one could be read.
TEST_P(CDamagedVerTest, IsRefusedWithoutAMessage) {
  std::vector<uint8_t> ver = EnglishVer();
  GetParam().damage(ver);
  InstallBytes(kLanguageEnglish, "VER", ver);
  CRecordingMessageHook hook;
  CInflectorRef engine = MakeEngine(kLanguageEnglish);
  EXPECT_EQ(engine.GetStatus(), kInflectorTablesFailed);
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_FALSE(engine.Get()->SelectClass(kPosNoun, 1));
  EXPECT_EQ(engine.Get()->GetEndingRecords().GetCount(), 0u);
}

// The cases run from cut files through header counts to single entries of the blocks. Row, stem
// and ending numbers count from 1, so for them the count plus one is the first value out of range.
INSTANTIATE_TEST_SUITE_P(Files, CDamagedVerTest,
                         ::testing::Values(SDamage{"TruncatedHeader",
                                                   [](std::vector<uint8_t>& v) { v.resize(1000); }},
                                           SDamage{"TruncatedInTheRows",
                                                   [](std::vector<uint8_t>& v) {
                                                     // Leaves the first row whole, 16 bytes, and 4 bytes
                                                     // of the second, so the file ends within a row and
                                                     // not between blocks.
                                                     v.resize(BlockOffset(v, kBlockRows) + 20);
                                                   }},
                                           SDamage{"TruncatedInTheVectors",
                                                   [](std::vector<uint8_t>& v) {
                                                     // Takes the last vector, 27 bytes, and 3 bytes of
                                                     // the one before, while the count still promises
                                                     // twelve.
                                                     v.resize(v.size() - 30);
                                                   }},
                                           SDamage{"NegativeClassCount",
                                                   [](std::vector<uint8_t>& v) {
                                                     // Counts are read as signed 16-bit numbers, in which
                                                     // 0xFFFF is -1.
                                                     Put16(v, kVerClassEntriesOffset, 0xFFFF);
                                                   }},
                                           SDamage{"NegativePoolCount",
                                                   [](std::vector<uint8_t>& v) {
                                                     // 0x8000 is -32768, the lowest value the field can
                                                     // hold.
                                                     Put16(v, kVerPoolBytesOffset, 0x8000);
                                                   }},
                                           SDamage{"CountPastTheFile",
                                                   [](std::vector<uint8_t>& v) {
                                                     // A count that is positive and fits its field, but
                                                     // 30,000 rows of 16 bytes would take 480,000 bytes.
                                                     // It can be refused only by comparing it with what
                                                     // the file holds.
                                                     Put16(v, kVerRowCountOffset, 30000);
                                                   }},
                                           SDamage{"ClassBasePastTheGroups",
                                                   [](std::vector<uint8_t>& v) {
                                                     // With 12 classes there are 288 group entries, so
                                                     // this base is 289. The count has to be read from
                                                     // the still intact header.
                                                     Put16(v, BlockOffset(v, kBlockClassBases),
                                                           static_cast<uint16_t>(
                                                               Counts(v).groupEntries + 1));
                                                   }},
                                           SDamage{"NegativeClassBase",
                                                   [](std::vector<uint8_t>& v) {
                                                     // Two bytes on is the base of the second class, so
                                                     // the check must go beyond the first entry and look
                                                     // at the sign.
                                                     Put16(v, BlockOffset(v, kBlockClassBases) + 2,
                                                           0x8000);
                                                   }},
                                           SDamage{"GroupEntryPastTheRows",
                                                   [](std::vector<uint8_t>& v) {
                                                     // Skips the 24 two-byte slots of the one Unk. class
                                                     // and lands on group 1 of the first noun class. With
                                                     // 11 rows the value written is 12.
                                                     Put16(
                                                         v, BlockOffset(v, kBlockGroups) + 2 * 24,
                                                         static_cast<uint16_t>(Counts(v).rows + 1));
                                                   }},
                                           SDamage{"RowStemPastTheStems",
                                                   [](std::vector<uint8_t>& v) {
                                                     // Value 0 of the first row, its stem list number.
                                                     Put16(v, RowValueOffset(v, 1, 0),
                                                           static_cast<uint16_t>(
                                                               Counts(v).stemEntries + 1));
                                                   }},
                                           SDamage{"RowEndingPastTheEndings",
                                                   [](std::vector<uint8_t>& v) {
                                                     // Value 2 of the first row, its second ending.
                                                     Put16(v, RowValueOffset(v, 1, 2),
                                                           static_cast<uint16_t>(
                                                               Counts(v).endingEntries + 1));
                                                   }},
                                           SDamage{"FallbackPastTheRows",
                                                   [](std::vector<uint8_t>& v) {
                                                     // Value 7 of the first row, the row it falls back
                                                     // to.
                                                     Put16(
                                                         v, RowValueOffset(v, 1, 7),
                                                         static_cast<uint16_t>(Counts(v).rows + 1));
                                                   }},
                                           SDamage{"StemTextPastThePool",
                                                   [](std::vector<uint8_t>& v) {
                                                     // A text reference packs the length into the top 4
                                                     // bits and the pool offset into the lower 12, which
                                                     // is where the limits of 15 characters and 4,096
                                                     // bytes come from. This one asks for one character
                                                     // at the offset just behind the pool.
                                                     Put16(v, BlockOffset(v, kBlockStems),
                                                           static_cast<uint16_t>(
                                                               Counts(v).poolBytes | (1 << 12)));
                                                   }},
                                           SDamage{"EndingStemNumberPastTheStems",
                                                   [](std::vector<uint8_t>& v) {
                                                     // An ending entry has four bytes: the stem number is
                                                     // the single byte at 1, and the text reference takes
                                                     // bytes 2 and 3.
                                                     v[BlockOffset(v, kBlockEndingSources) + 1] =
                                                         static_cast<uint8_t>(
                                                             Counts(v).stemEntries + 1);
                                                   }},
                                           SDamage{
                                               "EndingTextPastThePool",
                                               [](std::vector<uint8_t>& v) {
                                                 // The text starts on the last byte of the pool and
                                                 // is two long, so its start is in range and its end
                                                 // is one byte past. A check of the offset alone
                                                 // would let it through.
                                                 Put16(v, BlockOffset(v, kBlockEndingSources) + 2,
                                                       static_cast<uint16_t>(
                                                           (Counts(v).poolBytes - 1) | (2 << 12)));
                                               }},
                                           SDamage{"EndingRuleLengthOver11",
                                                   [](std::vector<uint8_t>& v) {
                                                     // The first byte of a rule is the length of its
                                                     // text, and 12 is the first length over the limit.
                                                     v[BlockOffset(v, kBlockEndingRules)] = 12;
                                                   }},
                                           SDamage{"ClassNamesLengthOver125",
                                                   [](std::vector<uint8_t>& v) {
                                                     // The length byte in front of the noun class names,
                                                     // set one over the limit of 125.
                                                     v[kVerPartOfSpeechOffset +
                                                       kVerPartOfSpeechRecordSize * kPosNoun +
                                                       kVerClassNamesOffset] = 126;
                                                   }},
                                           SDamage{"ClassCountOver254",
                                                   [](std::vector<uint8_t>& v) {
                                                     // Class ids run from 1 to 254, so a count of 255 is
                                                     // the first one refused.
                                                     Put16(
                                                         v,
                                                         kVerPartOfSpeechOffset +
                                                             kVerPartOfSpeechRecordSize * kPosNoun +
                                                             kVerClassCountOffset,
                                                         255);
                                                   }}),
                         [](const ::testing::TestParamInfo<SDamage>& info) {
                           // GoogleTest appends this to the test name, so the names must differ
                           // from each other and hold letters, digits and underscores alone.
                           return std::string(info.param.name);
                         });

TEST_F(CMorphologyTest, ABufferAlreadyThereMustHoldItsBlock) {
  Install(kEnglishSource, kLanguageEnglish);
  // The rows of the English tables take 11 * 16 = 176 bytes; the two halves of the test offer the
  // reader 175 and 276.
  const uint32_t rowBytes = 16u * Counts(EnglishVer()).rows;
  {
    CInflectionTableImage image;
    // One byte short. The reader has to refuse the buffer and neither overrun it nor replace it
    // with a larger one.
    ASSERT_TRUE(image.Block(kBlockRows).Allocate(rowBytes - 1));
    CFileBase* file = OpenFileByRole(kRoleProgram, "English.VER");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(ReadInflectionTableFile(*file, image));
    // The reader does not take over the file, so the test deletes it, and opens it again for the
    // second half to read from the start.
    delete file;
  }
  CInflectionTableImage image;
  ASSERT_TRUE(image.Block(kBlockRows).Allocate(rowBytes + 100));
  CFileBase* file = OpenFileByRole(kRoleProgram, "English.VER");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(ReadInflectionTableFile(*file, image));
  delete file;
  // The larger buffer is kept, not allocated anew, so its capacity is unchanged. The size is that
  // of the block read, without the 100 spare bytes.
  EXPECT_EQ(image.Block(kBlockRows).GetCapacity(), rowBytes + 100);
  EXPECT_EQ(image.Block(kBlockRows).GetSize(), rowBytes);
}

// --- .MOD ------------------------------------------------------------------------

TEST_F(CMorphologyTest, TwoRecordsOf112BytesAreFound) {
  Install(kEnglishSource, kLanguageEnglish);
  CMorphologyRuleTableRef table(&provider_, kLanguageEnglish);
  ASSERT_NE(table.Get(), nullptr);
  EXPECT_EQ(table.GetStatus(), 0);
  EXPECT_EQ(table.Get()->GetRecordCount(), 2);
  EXPECT_EQ(table.Get()->GetRecordBytes(), 112);
  // FindRecord goes by part of speech and code and gives the pattern text, empty when no record
  // fits. GetRecord goes by position from 0, so GetRecord(1) is the record with code 3.
  EXPECT_EQ(Text(table.Get()->FindRecord(kPosNoun, 1)), "-s");
  EXPECT_EQ(Text(table.Get()->FindRecord(kPosNoun, 3)), "-ies");
  EXPECT_EQ(Text(table.Get()->GetRecord(1).condition), "y");
  // A code of another part of speech only, and a code no record has.
  EXPECT_EQ(Text(table.Get()->FindRecord(kPosVerb, 1)), "");
  EXPECT_EQ(Text(table.Get()->FindRecord(kPosNoun, 2)), "");
  EXPECT_EQ(provider_.GetStatus(), 0);
}

TEST_F(CMorphologyTest, LookUpsStayWithinTheCountedRecords) {
  std::vector<uint8_t> mod = EnglishMod();
  // Lowers the count to 1 and leaves the byte size at 112. The second record is still in the file,
  // but look-ups must stop at the count. Fewer records than the bytes have room for is accepted;
  // more is refused.
  Put16(mod, 0, 1);
  InstallBytes(kLanguageEnglish, "MOD", mod);
  CMorphologyRuleTableRef table(&provider_, kLanguageEnglish);
  EXPECT_EQ(Text(table.Get()->FindRecord(kPosNoun, 1)), "-s");
  EXPECT_EQ(Text(table.Get()->FindRecord(kPosNoun, 3)), "");
}

// Unlike a missing .VER file, this one is reported by the provider's status alone. The reference
// still gives a table, one without records.
TEST_F(CMorphologyTest, AMissingModFileSetsTheProviderStatusSilently) {
  CRecordingMessageHook hook;
  CMorphologyRuleTableRef table(&provider_, kLanguageItalian);
  EXPECT_EQ(provider_.GetStatus(), kProviderTablesFailed);
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(table.Get()->GetRecordCount(), 0);
}

// Separate from the .VER suite because the cases alter a different layout and the refusal differs
// too: here a message is expected.
class CDamagedModTest : public CMorphologyTest, public ::testing::WithParamInterface<SDamage> {};

TEST_P(CDamagedModTest, IsRefusedAsAnInputError) {
  std::vector<uint8_t> mod = EnglishMod();
  GetParam().damage(mod);
  InstallBytes(kLanguageEnglish, "MOD", mod);
  CRecordingMessageHook hook;
  CMorphologyRuleTableRef table(&provider_, kLanguageEnglish);
  // The failure shows in the provider and in one message, and the table must still answer a
  // look-up, with an empty text.
  EXPECT_EQ(provider_.GetStatus(), kProviderTablesFailed);
  EXPECT_EQ(hook.Messages(), std::vector<std::string>{"File I/O error"});
  EXPECT_EQ(table.Get()->GetRecordCount(), 0);
  EXPECT_EQ(Text(table.Get()->FindRecord(kPosNoun, 1)), "");
}

// The intact file has a 4-byte head and 112 bytes of records. Cutting to 3 bytes leaves the head
// incomplete, and cutting 10 leaves 102 of the 112 bytes announced. As a signed number 0xFF90 is
// -112, a multiple of 56, so the sign itself has to be checked. A size of 100 is no whole number
// of records, and a count of 3 would need 168 bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, CDamagedModTest,
    ::testing::Values(
        SDamage{"TruncatedHead", [](std::vector<uint8_t>& m) { m.resize(3); }},
        SDamage{"TruncatedRecords", [](std::vector<uint8_t>& m) { m.resize(m.size() - 10); }},
        SDamage{"NegativeCount", [](std::vector<uint8_t>& m) { Put16(m, 0, 0xFFFF); }},
        SDamage{"NegativeSize", [](std::vector<uint8_t>& m) { Put16(m, 2, 0xFF90); }},
        SDamage{"SizeNotAMultipleOf56", [](std::vector<uint8_t>& m) { Put16(m, 2, 100); }},
        SDamage{"MoreRecordsThanBytes", [](std::vector<uint8_t>& m) { Put16(m, 0, 3); }}),
    [](const ::testing::TestParamInfo<SDamage>& info) { return std::string(info.param.name); });

TEST_F(CMorphologyTest, OverlongLengthBytesAreCutToTheirFields) {
  std::vector<uint8_t> mod = EnglishMod();
  // Record 1: a pattern text claiming 200 characters, a condition 255.
  mod[4 + 4] = 200;
  // Fills all 21 characters of the field, a to u, so the text read back shows exactly where it was
  // cut. The byte after it is the length of the condition and must not end up in the text.
  for (uint32_t i = 0; i < 21; ++i) mod[4 + 5 + i] = static_cast<uint8_t>('a' + i);
  mod[4 + 26] = 255;
  // The 29 characters run to the last byte of the record, 27 + 29 = 56. Taking the claimed 255
  // would go on into the second record.
  for (uint32_t i = 0; i < 29; ++i) mod[4 + 27 + i] = 'c';
  InstallBytes(kLanguageEnglish, "MOD", mod);
  CRecordingMessageHook hook;
  CMorphologyRuleTableRef table(&provider_, kLanguageEnglish);
  EXPECT_EQ(provider_.GetStatus(), 0);
  EXPECT_TRUE(hook.Messages().empty());
  ASSERT_EQ(table.Get()->GetRecordCount(), 2);
  EXPECT_EQ(Text(table.Get()->GetRecord(0).text), "abcdefghijklmnopqrstu");
  EXPECT_EQ(Text(table.Get()->GetRecord(0).condition), std::string(29, 'c'));
  // The next record starts where its 56 bytes say, untouched.
  EXPECT_EQ(Text(table.Get()->FindRecord(kPosNoun, 3)), "-ies");
}

// The name list of a language: read once, a line a name, carriage returns
// and empty lines dropped; a language without a file has none.
TEST_F(CMorphologyTest, TheNameListIsReadLineByLineAndKept) {
  // Covers both line ends, an empty line and a last line that has no line end, which still counts
  // as a name.
  ASSERT_TRUE(scratch_.WriteFile("English.NAM", "Bill\r\nMary\n\nTom"));
  const CWordSet* names = provider_.FindNames(kLanguageEnglish);
  ASSERT_NE(names, nullptr);
  for (const char* name : {"Bill", "Mary", "Tom"}) EXPECT_TRUE(names->Contains(name)) << name;
  // The carriage return is not part of the stored name, the empty line adds no empty name, and
  // upper and lower case are told apart.
  EXPECT_FALSE(names->Contains("Bill\r"));
  EXPECT_FALSE(names->Contains(""));
  EXPECT_FALSE(names->Contains("tom"));
  // The file is changed after the first look-up. The second must give the same set by the same
  // pointer, without the new name, so callers can hold on to the pointer while the provider lives.
  ASSERT_TRUE(scratch_.WriteFile("English.NAM", "Anna\n"));
  EXPECT_EQ(provider_.FindNames(kLanguageEnglish), names);
  EXPECT_FALSE(names->Contains("Anna"));
  // No Spanish list was written, and kLanguageNone has none either. Both give a null pointer and
  // not an empty set, so callers have to test for it.
  EXPECT_EQ(provider_.FindNames(kLanguageSpanish), nullptr);
  EXPECT_EQ(provider_.FindNames(kLanguageNone), nullptr);
}

}  // namespace table_file_reader_test
