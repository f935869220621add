/*
 * Checks how one typed name/value resource is laid out as bytes and read back, and how a list of
 * such resources grows, copies and reports running out of memory. The record tests compare written
 * bytes with hand-made vectors, or write a record through Stored and feed it to ReadStored on a
 * second object. The list tests use a fixture, because they arm allocation failures that are not
 * tied to any one list and have to be disarmed after each test.
 */
#include "storage/keyed/FileResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RefStringText.h"

namespace file_resource_test {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int value : values) bytes.push_back(static_cast<uint8_t>(value));
  return bytes;
}

// Sizes the buffer from GetStoredLength, then shrinks it to the count WriteStored returns. A
// refused write returns 0 and so gives an empty vector, not a run of zeros that could pass for a
// record.
std::vector<uint8_t> Stored(const CFileResource& resource) {
  std::vector<uint8_t> out(resource.GetStoredLength());
  const uint32_t written = resource.WriteStored(out.data(), static_cast<uint32_t>(out.size()));
  out.resize(written);
  return out;
}

struct StoredCase {
  int32_t type;
  const char* name;
  const char* value;
  std::vector<uint8_t> expected;
};

// The fixed part is 11 bytes: four for the type, four zeros, a NUL after each text and one pad
// byte. With "version" and "7" that makes 11 + 7 + 1 = 19. 66000 is 0x000101D0, so its low byte
// 0xD0 comes first; -2 shows that the sign survives as two's complement.
TEST(FileResourceTest, StoredFormIsTypeZeroNameValueAndPadLittleEndian) {
  const StoredCase cases[] = {
      {66000, "version", "7",
       Bytes({0xD0, 0x01, 0x01, 0x00, 0, 0, 0, 0, 'v', 'e', 'r', 's', 'i', 'o', 'n', 0, '7', 0, 0})},
      {66003, "desc", "",
       Bytes({0xD3, 0x01, 0x01, 0x00, 0, 0, 0, 0, 'd', 'e', 's', 'c', 0, 0, 0})},
      {0, "", "", Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {-2, "a", "\xC4\xFF", Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 'a', 0, 0xC4, 0xFF, 0, 0})},
  };
  for (const StoredCase& c : cases) {
    const CFileResource resource(c.type, c.name, c.value, false);
    EXPECT_EQ(resource.GetStoredLength(), c.expected.size()) << c.name;
    EXPECT_EQ(Stored(resource), c.expected) << c.name;
  }
}

TEST(FileResourceTest, RequestRecordIsTheStoredFormWithoutTheValue) {
  const CFileResource resource(66001, "journal", "on", true);
  std::vector<uint8_t> out(32, 0xEE);
  const uint32_t written = resource.WriteRequest(out.data(), static_cast<uint32_t>(out.size()));
  // The value "on" adds nothing here: 11 fixed bytes plus the 7 of "journal". The 0xEE fill makes
  // a byte that was counted but not written show up in the comparison.
  ASSERT_EQ(written, 11u + 7u);
  out.resize(written);
  EXPECT_EQ(out, Bytes({0xD1, 0x01, 0x01, 0x00, 0, 0, 0, 0, 'j', 'o', 'u', 'r', 'n', 'a', 'l', 0, 0, 0}));
}

TEST(FileResourceTest, WritingRefusesASmallBufferAndTouchesNothing) {
  const CFileResource resource(66000, "version", "7.00", true);
  // The record needs 11 + 7 + 4 = 22 bytes and gets 21. The fill of 0xEE proves that the size is
  // checked before the first byte is stored, so no half record is left behind.
  std::vector<uint8_t> out(resource.GetStoredLength() - 1, 0xEE);
  EXPECT_EQ(resource.WriteStored(out.data(), static_cast<uint32_t>(out.size())), 0u);
  EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0xEE));
  EXPECT_EQ(resource.WriteStored(nullptr, 100), 0u);
}

TEST(FileResourceTest, AStoredFormLongerThanTheReadBackBufferIsRefused) {
  // 11 + 4 + 3985 = 4000 bytes still reads back; one byte more never could.
  const std::string longest(3985, 'x');
  // Larger than both records, so the second refusal comes from the limit on the record itself and
  // not from the room offered.
  std::vector<uint8_t> out(5000);
  const CFileResource fits(66003, "desc", longest.c_str(), false);
  EXPECT_EQ(fits.WriteStored(out.data(), static_cast<uint32_t>(out.size())), 4000u);
  const CFileResource tooLong(66003, "desc", (longest + "x").c_str(), false);
  EXPECT_EQ(tooLong.WriteStored(out.data(), static_cast<uint32_t>(out.size())), 0u);
}

TEST(FileResourceTest, ReadingTakesTypeNameAndValueAndKeepsRequired) {
  const std::vector<uint8_t> record =
      Stored(CFileResource(66002, "abbr", "Abk.\xE4", false));
  // Starts with other texts and with required set, while the record was written from a resource
  // that has it clear. The flag is not part of the stored bytes, so reading has to leave the
  // reader's own setting alone.
  CFileResource resource(1, "old", "old", true);
  ASSERT_TRUE(resource.ReadStored(record.data(), static_cast<uint32_t>(record.size())));
  EXPECT_EQ(resource.type, 66002);
  EXPECT_EQ(Text(resource.name), "abbr");
  EXPECT_EQ(Text(resource.value), "Abk.\xE4");
  EXPECT_TRUE(resource.required);
}

TEST(FileResourceTest, ReadingAnEmptyValueGivesTheAbsentText) {
  const std::vector<uint8_t> record = Stored(CFileResource(66003, "desc", "", false));
  CFileResource resource(0, "", "expected", false);
  ASSERT_TRUE(resource.ReadStored(record.data(), static_cast<uint32_t>(record.size())));
  // An empty value comes back as a text without a body, not as an allocated empty one, and it
  // replaces the earlier "expected".
  EXPECT_EQ(resource.value.GetBody(), nullptr);
}

TEST(FileResourceTest, ReadingStopsAtTheEndOfTheRecord) {
  // Every record shorter than the value's NUL is refused, read from a
  // buffer of exactly that size so that a read past it would show.
  const std::vector<uint8_t> full = Stored(CFileResource(66000, "version", "7.00", true));
  // The full record has 22 bytes, so the lengths run from 0 to 20. The longest cut ends right
  // after "7.00" and lacks only the value's NUL and the pad.
  for (size_t length = 0; length + 1 < full.size(); ++length) {
    const std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(length));
    CFileResource resource(5, "keep", "keep", false);
    EXPECT_FALSE(resource.ReadStored(cut.data(), static_cast<uint32_t>(cut.size()))) << length;
    // A refused read changes none of the fields, even when the cut record already held a whole
    // type and name.
    EXPECT_EQ(resource.type, 5) << length;
    EXPECT_EQ(Text(resource.name), "keep") << length;
    EXPECT_EQ(Text(resource.value), "keep") << length;
  }
  // Without its pad byte the record still holds both texts.
  const std::vector<uint8_t> unpadded(full.begin(), full.end() - 1);
  CFileResource resource;
  EXPECT_TRUE(resource.ReadStored(unpadded.data(), static_cast<uint32_t>(unpadded.size())));
  EXPECT_EQ(Text(resource.value), "7.00");
}

class FileResourceListTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT leaves a test early, so an armed failure cannot reach the next test.
  void TearDown() override { CAllocationFailures::DisarmAll(); }
};

TEST_F(FileResourceListTest, ReadingPastTheCountAnswersTheEmptyResource) {
  CFileResourceList list;
  list.Append(CFileResource(66000, "version", "1", true));
  // With one item, index 1 is the first one past the end. Such reads answer a reference to one
  // shared empty resource, which is why index 7 gives the same address.
  const CFileResource& past = list.GetAt(1);
  EXPECT_EQ(past.type, 0);
  EXPECT_TRUE(past.name.IsEmpty());
  EXPECT_TRUE(past.value.IsEmpty());
  EXPECT_FALSE(past.required);
  EXPECT_EQ(&past, &list.GetAt(7));
}

TEST_F(FileResourceListTest, SetAtRaisesTheCountAndLeavesSkippedItemsEmpty) {
  CFileResourceList list;
  // Setting index 2 of an empty list makes the count 3, and items 0 and 1 exist as empty
  // resources. Setting index 0 later fills a gap and leaves the count alone.
  ASSERT_TRUE(list.SetAt(2, CFileResource(66003, "desc", "d", false)));
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(list.GetAt(0).type, 0);
  EXPECT_EQ(list.GetAt(2).type, 66003);
  ASSERT_TRUE(list.SetAt(0, CFileResource(66000, "version", "v", true)));
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(Text(list.GetAt(0).name), "version");
}

TEST_F(FileResourceListTest, AssignSharesTextsAndTakesOverAFailure) {
  CFileResourceList source;
  source.Append(CFileResource(66000, "version", "7.00", true));
  CFileResourceList copy;
  copy.Assign(source);
  ASSERT_EQ(copy.GetCount(), 1u);
  // Equal body pointers show that the copy refers to the same text storage instead of duplicating
  // it.
  EXPECT_EQ(copy.GetAt(0).value.GetBody(), source.GetAt(0).value.GetBody());
  EXPECT_TRUE(copy.GetAt(0).required);

  CFileResourceList failed;
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(failed.Append(CFileResource(66001, "journal", "", false)));
  // Set back before the Assign, so the status seen in heir is the one taken over from failed and
  // not an allocation failure of its own.
  CAllocationFailures::Arm(kArrayBlockAllocations, 0);
  EXPECT_EQ(failed.GetStatus(), kStatusOutOfMemory);
  CFileResourceList heir;
  heir.Assign(failed);
  EXPECT_EQ(heir.GetStatus(), kStatusOutOfMemory);
}

TEST_F(FileResourceListTest, AFailedGrowthReportsToTheSinkAndKeepsTheItems) {
  int32_t sink = 0;
  CFileResourceList list;
  list.SetStatusSink(&sink);
  ASSERT_TRUE(list.Append(CFileResource(66000, "version", "1", true)));
  // Fill the first block (a handful of items) so that the next Append grows.
  while (list.GetCount() + 1 < list.GetCapacity()) {
    ASSERT_TRUE(list.Append(CFileResource(66002, "abbr", "", false)));
  }
  // The loop stops with the count one below the capacity, for example 3 of 4, and the list already
  // grows at that point. The count is noted here because the failed Append must not change it.
  const uint32_t count = list.GetCount();
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  EXPECT_FALSE(list.Append(CFileResource(66003, "desc", "", false)));
  EXPECT_EQ(list.GetStatus(), kStatusOutOfMemory);
  EXPECT_EQ(sink, kStatusOutOfMemory);
  EXPECT_EQ(list.GetCount(), count);
  EXPECT_EQ(Text(list.GetAt(0).name), "version");
}

TEST_F(FileResourceListTest, TheSharedEmptyListIsOneEmptyList) {
  EXPECT_EQ(&CFileResourceList::Empty(), &CFileResourceList::Empty());
  EXPECT_EQ(CFileResourceList::Empty().GetCount(), 0u);
}

TEST_F(FileResourceListTest, FindTypeAnswersTheFirstResourceOfThatType) {
  CFileResourceList list;
  list.Append(CFileResource(66001, "journal", "first", false));
  list.Append(CFileResource(66001, "modifiable", "second", false));
  // Starts at a value that is no valid index, so the 0 below must have been written by FindType.
  // Both items have type 66001, and the earlier one wins.
  uint32_t index = 99;
  ASSERT_TRUE(list.FindType(66001, index));
  EXPECT_EQ(index, 0u);
  EXPECT_FALSE(list.FindType(66003, index));
}

}  // namespace file_resource_test
