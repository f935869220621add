#include "model/elements/TransWordArchive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/elements/Compound.h"
#include "support/RefStringText.h"

namespace trans_word_archive_test {

// Expected archive bytes, spelled out value by value.
class CBytes {
 public:
  CBytes& Byte(uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  CBytes& Int(int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
      bytes_.push_back(static_cast<uint8_t>(bits >> shift));
    }
    return *this;
  }
  const std::vector<uint8_t>& Get() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

std::vector<uint8_t> Written(const CParseArchive& archive) {
  const uint8_t* bytes = archive.GetBytes();
  if (bytes == nullptr) return std::vector<uint8_t>();
  return std::vector<uint8_t>(bytes, bytes + archive.GetSize());
}

uint32_t Size(const std::vector<uint8_t>& bytes) { return static_cast<uint32_t>(bytes.size()); }

CPairRef Pair(const char* source, const char* target, uint8_t category = kPosNoun) {
  CTransInfoHandle sourceReading;
  CTransInfoHandle targetReading;
  sourceReading.SetLiteral(CRefString(source), category, 0, kLanguageEnglish);
  targetReading.SetLiteral(CRefString(target), category, 0, kLanguageGerman);
  return CPairRef(sourceReading, targetReading);
}

// A word of two alternatives without elements, one excluded, scored 5 and
// -3, resolved: every byte of its archive form is known.
CTransWord BareWord() {
  CTransWord word;
  word.AddAlternative(CPairRef());
  word.AddAlternative(CPairRef());
  CTransWordBody* body = word.MakeUnique();
  body->ExcludedRef().ItemAt(1) = 1;
  body->ScoresRef().ItemAt(0) = 5;
  body->ScoresRef().ItemAt(1) = -3;
  body->SetResolved(1);
  return word;
}

CBytes BareWordBytes() {
  CBytes bytes;
  bytes.Byte(1).Int(0);                             // has a body; word status
  bytes.Int(0);                                     // body status
  bytes.Int(2).Int(0).Byte(0).Byte(0);              // alternatives: two without element
  bytes.Int(2).Int(0).Byte(0).Byte(1);              // excluded flags
  bytes.Int(2).Int(0).Int(5).Int(-3);               // scores
  bytes.Int(kTransWordNoSelection).Int(1);          // selected, resolved
  return bytes;
}

// A word with pairs, a compound, flags, scores and a selection.
CTransWord RichWord() {
  CTransWord word;
  word.AddAlternative(Pair("house", "Haus"));
  CPairRef compound;
  CTransWord position;
  position.AddAlternative(Pair("door", "Tuer"));
  compound.AppendCompound(position);
  compound.AppendCompound(position);
  word.AddAlternative(compound);
  word.AddAlternative(Pair("home", "Heim", kPosVerb));
  const CReadingOp isHome(ReadingOpEntryText, 0, CTaggedValue(CRefString("home")));
  word.DropPassing(CObjectPath(), isHome);
  word.RaiseScore(CObjectPath(), CReadingOp(ReadingOpCategory, 0, CTaggedValue()), 7);
  CTransWordBody* body = word.MakeUnique();
  body->ScoresRef().ItemAt(0) = -2;
  body->SetSelected(1);
  return word;
}

TEST(TransWordArchiveTest, AWordIsWrittenValueByValueLittleEndian) {
  CParseArchive archive;
  ASSERT_TRUE(WriteTransWord(archive, BareWord()));
  EXPECT_EQ(Written(archive), BareWordBytes().Get());
}

TEST(TransWordArchiveTest, AWordWithoutABodyIsItsMarkAndStatus) {
  CParseArchive archive;
  ASSERT_TRUE(WriteTransWord(archive, CTransWord()));
  EXPECT_EQ(Written(archive), CBytes().Byte(0).Int(0).Get());

  // A word that ran out of memory keeps its status through the archive.
  CAllocationFailures::Arm(kTransWordBodyAllocations, 1);
  CTransWord failed;
  failed.SwapSides();
  ASSERT_EQ(failed.GetStatus(), kStatusOutOfMemory);
  CParseArchive second;
  ASSERT_TRUE(WriteTransWord(second, failed));
  EXPECT_EQ(Written(second), CBytes().Byte(0).Int(kStatusOutOfMemory).Get());
  CTransWord read = BareWord();  // its body is released by the read
  ASSERT_TRUE(ReadTransWord(second, read));
  EXPECT_TRUE(read.IsNull());
  EXPECT_EQ(read.GetStatus(), kStatusOutOfMemory);
}

TEST(TransWordArchiveTest, AWordComesBackWithItsAlternativesAndState) {
  const CTransWord word = RichWord();
  CParseArchive archive;
  ASSERT_TRUE(WriteTransWord(archive, word));
  CTransWord read;
  ASSERT_TRUE(ReadTransWord(archive, read));
  EXPECT_EQ(archive.GetBytesLeft(), 0u);

  ASSERT_FALSE(read.IsNull());
  EXPECT_NE(read.GetBody(), word.GetBody());
  EXPECT_EQ(read.GetBody()->GetRefCount(), 1);
  ASSERT_EQ(read.GetCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.IsExcluded(i), word.IsExcluded(i)) << i;
    EXPECT_EQ(read.GetScore(i), word.GetScore(i)) << i;
    EXPECT_EQ(Text(read.GetAlternative(i).Format()), Text(word.GetAlternative(i).Format())) << i;
  }
  EXPECT_TRUE(read.IsExcluded(2));
  EXPECT_EQ(read.GetScore(0), -2);
  EXPECT_EQ(read.GetScore(1), 7);
  EXPECT_TRUE(read.GetAlternative(1).IsCompound());
  EXPECT_EQ(read.GetSelected(), 1);
  EXPECT_EQ(Text(read.Format()), Text(word.Format()));

  // Written again, the bytes are the same.
  CParseArchive again;
  ASSERT_TRUE(WriteTransWord(again, read));
  EXPECT_EQ(Written(again), Written(archive));
}

TEST(TransWordArchiveTest, AWordArrayKeepsItsOrderAndItsEmptyWords) {
  CTransWordArray words;
  ASSERT_TRUE(words.Add(BareWord()));
  ASSERT_TRUE(words.Add(CTransWord()));
  ASSERT_TRUE(words.Add(RichWord()));
  CParseArchive archive;
  ASSERT_TRUE(WriteTransWordArray(archive, words));
  const std::vector<uint8_t> bytes = Written(archive);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), CBytes().Int(3).Int(0).Get());

  CTransWordArray read;
  ASSERT_TRUE(read.Add(RichWord()));  // replaced by what is read
  ASSERT_TRUE(ReadTransWordArray(archive, read));
  ASSERT_EQ(read.GetCount(), 3u);
  EXPECT_EQ(Text(read.GetAt(0).Format()), Text(words.GetAt(0).Format()));
  EXPECT_TRUE(read.GetAt(1).IsNull());
  EXPECT_EQ(Text(read.GetAt(2).Format()), Text(words.GetAt(2).Format()));
  CParseArchive again;
  ASSERT_TRUE(WriteTransWordArray(again, read));
  EXPECT_EQ(Written(again), bytes);
}

TEST(TransWordArchiveTest, TheArraysOfABodyHaveTheirOwnByteForms) {
  CFlagArray flags;
  flags.Add(1);
  flags.Add(0);
  flags.Add(7);
  CIntArray scores;
  scores.Add(-1);
  scores.Add(0x01020304);
  CParseArchive archive;
  ASSERT_TRUE(WriteFlagArray(archive, flags));
  ASSERT_TRUE(WriteScoreArray(archive, scores));
  ASSERT_TRUE(WritePairRefArray(archive, CPairRefArray()));
  EXPECT_EQ(Written(archive), CBytes()
                                  .Int(3).Int(0).Byte(1).Byte(0).Byte(7)
                                  .Int(2).Int(0).Int(-1).Int(0x01020304)
                                  .Int(0).Int(0)
                                  .Get());
  CFlagArray readFlags;
  CIntArray readScores;
  CPairRefArray readAlternatives;
  readAlternatives.Add(Pair("a", "b"));  // emptied by the read
  ASSERT_TRUE(ReadFlagArray(archive, readFlags));
  ASSERT_TRUE(ReadScoreArray(archive, readScores));
  ASSERT_TRUE(ReadPairRefArray(archive, readAlternatives));
  ASSERT_EQ(readFlags.GetCount(), 3u);
  EXPECT_EQ(readFlags.GetAt(2), 7);
  ASSERT_EQ(readScores.GetCount(), 2u);
  EXPECT_EQ(readScores.GetAt(0), -1);
  EXPECT_EQ(readScores.GetAt(1), 0x01020304);
  EXPECT_EQ(readAlternatives.GetCount(), 0u);
}

TEST(TransWordArchiveTest, AStoredArrayFailureComesBack) {
  const std::vector<uint8_t> bytes = CBytes().Int(1).Int(kStatusOutOfMemory).Byte(1).Get();
  CParseArchive archive(bytes.data(), Size(bytes));
  CFlagArray flags;
  ASSERT_TRUE(ReadFlagArray(archive, flags));
  EXPECT_EQ(flags.GetStatus(), kStatusOutOfMemory);
  ASSERT_EQ(flags.GetCount(), 1u);
  EXPECT_EQ(flags.GetAt(0), 1);
  CParseArchive again;
  ASSERT_TRUE(WriteFlagArray(again, flags));
  EXPECT_EQ(Written(again), bytes);
}

TEST(TransWordArchiveTest, CountsBeyondTheBytesLeftAreRefusedBeforeAnythingIsSized) {
  struct Case {
    const char* what;
    int32_t leastItemBytes;
    // Reads the array; true when the read succeeded or sized anything.
    bool (*readSizes)(CParseArchive&);
  };
  const Case cases[] = {
      {"words", 5,
       [](CParseArchive& a) {
         CTransWordArray x;
         return ReadTransWordArray(a, x) || x.GetCapacity() != 0;
       }},
      {"alternatives", 1,
       [](CParseArchive& a) {
         CPairRefArray x;
         return ReadPairRefArray(a, x) || x.GetCapacity() != 0;
       }},
      {"flags", 1,
       [](CParseArchive& a) {
         CFlagArray x;
         return ReadFlagArray(a, x) || x.GetCapacity() != 0;
       }},
      {"scores", 4,
       [](CParseArchive& a) {
         CIntArray x;
         return ReadScoreArray(a, x) || x.GetCapacity() != 0;
       }},
  };
  for (const Case& c : cases) {
    // Four bytes follow the head: one item more than they can hold, and a
    // count near the 32-bit limit.
    for (const int32_t count : {4 / c.leastItemBytes + 1, -16}) {
      const std::vector<uint8_t> bytes = CBytes().Int(count).Int(0).Int(0).Get();
      CParseArchive archive(bytes.data(), Size(bytes));
      EXPECT_FALSE(c.readSizes(archive)) << c.what << " " << count;
      EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged) << c.what << " " << count;
    }
  }
}

// A word whose first alternative is a compound whose first position is a
// word whose first alternative is a compound ..., `levels` deep, followed
// by zero bytes up to `size`. Every count is as large as the bytes left
// after it allow for its items alone.
std::vector<uint8_t> HugeNestedCounts(int levels, uint32_t size) {
  std::vector<uint8_t> bytes;
  auto put = [&bytes](int32_t value) {
    CBytes field;
    field.Int(value);
    bytes.insert(bytes.end(), field.Get().begin(), field.Get().end());
  };
  auto left = [&bytes, size] { return static_cast<int32_t>(size - bytes.size() - 8); };
  for (int level = 0; level < levels; ++level) {
    bytes.push_back(1);
    put(0);
    put(0);  // a word with a body
    put(left());
    put(0);  // alternatives, one byte each at least
    bytes.push_back(kElementKindCompound);
    put(0);
    bytes.push_back(0);
    put(left() / 5);
    put(0);  // word positions, five bytes each at least
  }
  bytes.resize(size, 0);
  return bytes;
}

TEST(TransWordArchiveTest, NestedCountsCannotClaimTheSameBytesTwice) {
  constexpr uint32_t kSize = 62 * 1024;
  const std::vector<uint8_t> bytes = HugeNestedCounts(200, kSize);
  const auto start = std::chrono::steady_clock::now();
  CParseArchive archive(bytes.data(), Size(bytes));
  CTransWord word;
  EXPECT_FALSE(ReadTransWord(archive, word));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged);
  EXPECT_TRUE(word.IsNull());
  // The first count alone may take the whole input; nothing nested in it
  // may count those bytes again.
  EXPECT_LE(archive.GetClaimedBytes(), 32u * kSize);
  EXPECT_LT(elapsed, std::chrono::seconds(2));
}

TEST(TransWordArchiveTest, AWordCutShortAnywhereIsRefusedWithoutABody) {
  const std::vector<uint8_t> bytes = BareWordBytes().Get();
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    CParseArchive archive(prefix.data(), Size(prefix));
    CTransWord word = BareWord();
    EXPECT_FALSE(ReadTransWord(archive, word)) << cut;
    EXPECT_TRUE(word.IsNull()) << cut;
    EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged) << cut;
  }
}

TEST(TransWordArchiveTest, AnInconsistentBodyIsRefused) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  auto word = [](int32_t flagCount, int32_t selected, uint8_t mark) {
    CBytes bytes;
    bytes.Byte(mark).Int(0).Int(0);
    bytes.Int(1).Int(0).Byte(0);
    bytes.Int(flagCount).Int(0);
    for (int32_t i = 0; i < flagCount; ++i) bytes.Byte(0);
    bytes.Int(1).Int(0).Int(0);
    bytes.Int(selected).Int(0);
    return bytes.Get();
  };
  const Case cases[] = {
      {"fewer flags than alternatives", word(0, kTransWordNoSelection, 1)},
      {"more flags than alternatives", word(2, kTransWordNoSelection, 1)},
      {"selection past the end", word(1, 1, 1)},
      {"negative selection", word(1, -1, 1)},
      {"several-survivors mark", word(1, 0xFFFE, 1)},
      {"body mark other than 0 and 1", word(1, 0, 2)},
  };
  for (const Case& c : cases) {
    CParseArchive archive(c.bytes.data(), Size(c.bytes));
    CTransWord read;
    EXPECT_FALSE(ReadTransWord(archive, read)) << c.what;
    EXPECT_TRUE(read.IsNull()) << c.what;
    EXPECT_EQ(archive.GetStatus(), kArchiveStatusDamaged) << c.what;
  }
  // The same bytes with one flag and selection 0 are sound.
  const std::vector<uint8_t> soundBytes = word(1, 0, 1);
  CParseArchive sound(soundBytes.data(), Size(soundBytes));
  CTransWord read;
  EXPECT_TRUE(ReadTransWord(sound, read));
  EXPECT_EQ(read.GetSelected(), 0);
}

TEST(TransWordArchiveTest, AWordArrayCutShortKeepsTheWordsBeforeTheDamage) {
  CTransWordArray words;
  ASSERT_TRUE(words.Add(BareWord()));
  ASSERT_TRUE(words.Add(BareWord()));
  CParseArchive archive;
  ASSERT_TRUE(WriteTransWordArray(archive, words));
  std::vector<uint8_t> bytes = Written(archive);
  bytes.pop_back();
  CParseArchive cut(bytes.data(), Size(bytes));
  CTransWordArray read;
  EXPECT_FALSE(ReadTransWordArray(cut, read));
  ASSERT_EQ(read.GetCount(), 1u);
  EXPECT_EQ(Text(read.GetAt(0).Format()), Text(BareWord().Format()));
}

TEST(TransWordArchiveTest, ABodyThatCannotBeAllocatedMarksTheArchive) {
  CParseArchive archive;
  ASSERT_TRUE(WriteTransWord(archive, BareWord()));
  CAllocationFailures::Arm(kTransWordBodyAllocations, 1);
  CTransWord read;
  EXPECT_FALSE(ReadTransWord(archive, read));
  EXPECT_TRUE(read.IsNull());
  EXPECT_EQ(archive.GetStatus(), kStatusOutOfMemory);
}

}  // namespace trans_word_archive_test
