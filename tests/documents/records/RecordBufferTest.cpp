/*
 * Drives a record list that can be walked both ways, and the file-backed stack buffer that stores
 * items by length. The list owns two temporary files for as long as it lives and shows one current
 * record at a time, whose contents change as it moves. The buffer returns items in the reverse
 * order of pushing and spills to its file once its window is full. Further tests cover how names
 * for the temporary files are chosen when some are already taken.
 */
#include "documents/records/RecordBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/records/SegmentRecord.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "support/TempDirectoryTest.h"

namespace record_buffer_test {

// The temporary directory is pointed at the scratch directory, so every
// file a buffer makes is visible to the test.
class RecordBufferTest : public CTempDirectoryTest {};

bool Exists(const CRefString& name) {
  return PlatformPathTaken(ToNativePath(std::string(name.GetText(), name.GetLength())));
}

std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

std::string Record(int n, size_t length) {
  // The start letter moves by 7 with each n: record 0 begins with A, record 1 with H. Neighbours
  // therefore differ, but the pattern repeats after 26 records, so a position is proved only
  // together with GetIndex.
  std::string text(length, ' ');
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('A' + (n * 7 + i) % 26);
  return text;
}

TEST_F(RecordBufferTest, TenThousandRecordsSurviveAWalkBackAndForth) {
  CRefString before;
  CRefString after;
  {
    CSegmentRecordList list;
    ASSERT_FALSE(list.HasFailed());
    for (int n = 0; n < 10000; ++n) list.AppendText(CRefString(Record(n, 100).c_str()));
    ASSERT_EQ(list.GetCount(), 10000);
    // The names are copied out while the list is alive, because the checks after the block need
    // them once its destructor has removed the files.
    before = list.GetBeforeFileName();
    after = list.GetAfterFileName();
    EXPECT_TRUE(Exists(before));
    EXPECT_TRUE(Exists(after));
    // Backward one by one, forward again one by one.
    for (int n = 9999; n >= 0; --n) {
      ASSERT_EQ(list.GetIndex(), n);
      ASSERT_EQ(Text(list.GetCurrent().fields[0]), Record(n, 100));
      // No move is made at record 0, so the failing MovePrevious after the loop is the first step
      // past the start.
      if (n > 0) {
        ASSERT_TRUE(list.MovePrevious());
      }
    }
    EXPECT_FALSE(list.MovePrevious());
    // The list still stands on record 0, so the first GetNextRecord yields record 1. It moves and
    // returns the record in one step, or null at the end, after which the list can still be moved.
    for (int n = 1; n < 10000; ++n) {
      CSegmentRecord* record = list.GetNextRecord();
      ASSERT_NE(record, nullptr);
      ASSERT_EQ(Text(record->fields[0]), Record(n, 100));
    }
    EXPECT_EQ(list.GetNextRecord(), nullptr);
    EXPECT_TRUE(list.MoveTo(4321));
    EXPECT_EQ(Text(list.GetCurrent().fields[0]), Record(4321, 100));
    EXPECT_FALSE(list.HasFailed());
  }
  EXPECT_FALSE(Exists(before));
  EXPECT_FALSE(Exists(after));
}

TEST_F(RecordBufferTest, StringsComeBackByTheirLength) {
  CFileRecordBuffer buffer(0, CRefString(root_.c_str()));
  ASSERT_EQ(buffer.GetStatus(), 0);
  const std::string withZero("a\0b", 3);
  // A string takes its length plus 5 bytes in the buffer, so three bytes take 8. PushBytes, used
  // further down, adds 4.
  EXPECT_EQ(buffer.PushString(CRefString("")), 5u);
  EXPECT_EQ(buffer.PushString(CRefString::FromBytes(withZero.data(), 3)), 8u);
  CRefString text("left over");
  ASSERT_TRUE(buffer.PopString(text));
  EXPECT_EQ(Text(text), withZero);
  ASSERT_TRUE(buffer.PopString(text));
  EXPECT_TRUE(text.IsEmpty());
  // Popping an empty buffer returns false but is no error: the status stays 0.
  EXPECT_FALSE(buffer.PopString(text));
  EXPECT_EQ(buffer.GetStatus(), 0);
}

// Items at, just under and far over the window's size, between small ones,
// pushed until the window has spilled several times and popped back.
TEST_F(RecordBufferTest, ItemsOfAnySizeAreKeptWhole) {
  CFileRecordBuffer buffer(0, CRefString(root_.c_str()));
  ASSERT_EQ(buffer.GetStatus(), 0);
  const uint32_t window = buffer.GetWindowSize();
  // Even positions are pushed as strings and odd ones as bytes, so the overhead decides what fits.
  // The last item takes window - 4 + 4, exactly one window; the second takes window - 2 + 4, two
  // bytes more than a window.
  const std::vector<size_t> sizes = {10, window - 2, 3, window, 0, 3 * size_t{window} + 17, 40, window - 4};
  for (size_t i = 0; i < sizes.size(); ++i) {
    const std::string item = Record(static_cast<int>(i), sizes[i]);
    if (i % 2 == 0) {
      ASSERT_EQ(buffer.PushString(CRefString::FromBytes(item.data(), static_cast<uint32_t>(item.size()))),
                sizes[i] + 5);
    } else {
      ASSERT_EQ(buffer.PushBytes(item.data(), static_cast<uint32_t>(item.size())), sizes[i] + 4);
    }
  }
  for (size_t i = sizes.size(); i-- > 0;) {
    const std::string item = Record(static_cast<int>(i), sizes[i]);
    if (i % 2 == 0) {
      CRefString text;
      ASSERT_TRUE(buffer.PopString(text)) << i;
      EXPECT_EQ(Text(text), item) << i;
    } else {
      std::vector<char> bytes(sizes[i] + 1, '\0');
      uint32_t length = 0;
      ASSERT_TRUE(buffer.PopBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), length)) << i;
      ASSERT_EQ(length, sizes[i]);
      EXPECT_EQ(std::string(bytes.data(), length), item) << i;
    }
  }
  EXPECT_EQ(buffer.GetStackEnd(), 0);
  EXPECT_EQ(buffer.GetStatus(), 0);
}

TEST_F(RecordBufferTest, AskingForALargeWindowGivesIt) {
  CFileRecordBuffer buffer(0x20000, CRefString(root_.c_str()));
  EXPECT_EQ(buffer.GetWindowSize(), 0x20000u);
  // A size below the default is raised to it.
  CFileRecordBuffer small(100, CRefString(root_.c_str()));
  EXPECT_EQ(small.GetWindowSize(), kRecordBufferDefaultWindow);
}

TEST_F(RecordBufferTest, MoveToTheCountStopsAtTheLastRecord) {
  CSegmentRecordList list;
  for (int n = 0; n < 5; ++n) list.AppendText(CRefString(Record(n, 3).c_str()));
  ASSERT_TRUE(list.MoveTo(1));
  // An index out of range returns false yet still moves the list to the nearest end: 5 goes to
  // record 4, -1 to record 0. A caller must not expect the position to be unchanged, and HasFailed
  // stays false.
  EXPECT_FALSE(list.MoveTo(5));
  EXPECT_EQ(list.GetIndex(), 4);
  EXPECT_FALSE(list.MoveTo(-1));
  EXPECT_EQ(list.GetIndex(), 0);
  EXPECT_TRUE(list.IsAtStart());
  EXPECT_FALSE(list.HasFailed());
}

TEST_F(RecordBufferTest, RecordsKeepKindAndAllFourFields) {
  CSegmentRecordList list;
  // One pointer serves the whole test: the list keeps a single current record object and refills
  // it when it moves. Whatever is needed from a record has to be copied before the next move.
  CSegmentRecord* current = &list.GetCurrent();
  list.AppendText(CRefString(""));
  current->fields[1] = CRefString("translated");
  current->fields[2] = CRefString("two");
  current->fields[3] = CRefString("three");
  list.AppendText(CRefString("<pa1n1024>text"));
  // Going back to record 0 also proves that the fields set directly through the pointer were saved
  // when the list moved on.
  ASSERT_TRUE(list.MoveTo(0));
  EXPECT_EQ(current->kind, kSegmentEmpty);
  EXPECT_EQ(Text(current->fields[2]), "two");
  EXPECT_EQ(Text(current->fields[3]), "three");
  bool flag = false;
  EXPECT_EQ(Text(current->GetField(1, flag)), "translated");
  EXPECT_TRUE(flag);
  ASSERT_TRUE(list.MoveNext());
  EXPECT_EQ(current->kind, kSegmentWithText);
  // Field 1 is still empty here and the kind says there is text, so field 0 is returned and the
  // flag is false. With the kind changed to empty, further down, the flag is true although field 1
  // has no content.
  EXPECT_EQ(Text(current->GetField(1, flag)), "<pa1n1024>text");
  EXPECT_FALSE(flag);
  current->fields[1] = CRefString();
  current->kind = kSegmentEmpty;
  (void)current->GetField(1, flag);
  EXPECT_TRUE(flag);
}

// Names are taken in turn; a file that is there already, whoever made it,
// is skipped and left as it was.
TEST_F(RecordBufferTest, TakenNamesAreSkippedAndLeftAlone) {
  const CRefString directory(root_.c_str());
  CRefString first;
  ASSERT_TRUE(CreateTempRecordFile(directory, first));
  const std::string firstName = Text(first);
  const int digits = std::stoi(firstName.substr(firstName.size() - 8, 4));
  // Adding 10000 and dropping the first digit pads with zeros: digits 12 and k 1 give 10013, then
  // 0013. The remainder makes the numbers run from 0 to 9998 and then start again at 0000.
  auto nameAt = [&](int k) {
    return root_ + "TEMP" + std::to_string(10000 + (digits + k) % 9999).substr(1) + ".$$$";
  };
  ASSERT_TRUE(scratch_.WriteFile(nameAt(1).substr(root_.size()), "foreign"));
  ASSERT_TRUE(scratch_.WriteFile(nameAt(2).substr(root_.size()), "foreign"));
  CRefString next;
  ASSERT_TRUE(CreateTempRecordFile(directory, next));
  EXPECT_EQ(Text(next), nameAt(3));
  std::string content;
  ASSERT_TRUE(scratch_.ReadFile(nameAt(1).substr(root_.size()), content));
  EXPECT_EQ(content, "foreign");
  // The last call took number 3, so the search goes on from 4. With 33 names in a row taken it
  // gives up and clears the output name, so the search is bounded and does not try the whole
  // range.
  for (int k = 4; k < 4 + 33; ++k) ASSERT_TRUE(scratch_.WriteFile(nameAt(k).substr(root_.size()), "x"));
  EXPECT_FALSE(CreateTempRecordFile(directory, next));
  EXPECT_TRUE(next.IsEmpty());
}

TEST_F(RecordBufferTest, TwoListsAtOnceUseFilesOfTheirOwn) {
  CSegmentRecordList one;
  CSegmentRecordList two;
  ASSERT_FALSE(one.HasFailed());
  ASSERT_FALSE(two.HasFailed());
  EXPECT_NE(Text(one.GetBeforeFileName()), Text(two.GetBeforeFileName()));
  one.AppendText(CRefString("one"));
  two.AppendText(CRefString("two"));
  one.AppendText(CRefString("one more"));
  ASSERT_TRUE(one.MoveTo(0));
  // Reading one list back must not disturb the other, which still stands on its own record.
  EXPECT_EQ(Text(one.GetCurrent().fields[0]), "one");
  EXPECT_EQ(Text(two.GetCurrent().fields[0]), "two");
}

}  // namespace record_buffer_test
