/*
 * Checks the stream classes: the flags and errors of CStreamBase, reading and writing through
 * CWin32File, and the list of open streams that lets files share a limited number of handles. When
 * an open finds no free handle, the stream longest unused is closed with its position saved, and
 * it reopens by itself at its next use. Errors are sticky: after the first one the calls fail
 * until TakeError() clears it. The tests lower the platform's handle limit to force the closing,
 * and TearDown() lifts it again.
 */
#include "base/files/Stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/File.h"
#include "platform/Path.h"
#include "support/ScratchDir.h"

namespace {

// A stream that holds no handle: the idle closing must leave it alone.
class CPinnedStream : public CStreamBase {
 public:
  // Answering false keeps the stream open even when it is the only candidate on the list.
  bool CanCloseIdle() override { return false; }
};

// A bare stream, to see what the base class does by itself.
class CPlainStream : public CStreamBase {
 public:
  using CStreamBase::CStreamBase;
  bool CanCloseIdle() override { return true; }
};

// Streams made by OpenReader() are on the list of open streams, while a CWin32File built directly
// in a test is not until that test registers it.
class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    // Names are built by putting the leaf straight behind this text, so it has to end in a
    // separator.
    root_ = FromNativePath(scratch_.PathText());
  }
  // The limit belongs to the platform layer and not to the fixture; left in place it would make
  // opens in later tests fail.
  void TearDown() override { PlatformSetHandleLimitForTests(kNoHandleLimit); }

  CRefString Name(const std::string& leaf) const { return CRefString((root_ + leaf).c_str()); }

  // A registered reader of the file, open.
  std::unique_ptr<CWin32File> OpenReader(const std::string& leaf) {
    // The flags stand for writable, shared and readable, in this order.
    auto file = std::make_unique<CWin32File>(Name(leaf), false, true, true);
    EXPECT_TRUE(file->Open()) << leaf;
    // The list gets a plain pointer while the unique_ptr owns the stream; its destruction takes it
    // off the list again.
    RegisterOpenStream(file.get());
    return file;
  }

  std::string ReadBytes(CFileBase& file, uint32_t count) {
    // A short read counts as done, so the bytes that did not come stay zero and the text keeps the
    // length asked for.
    std::string bytes(count, '\0');
    if (!file.Read(bytes.data(), count)) return "<error>";
    return bytes;
  }

  // No handle is left beyond those open now.
  void ExhaustHandles() { PlatformSetHandleLimitForTests(PlatformOpenHandleCount()); }

  CScratchDir scratch_;
  std::string root_;
};

TEST_F(StreamTest, CreatedFileIsWrittenAndReadBack) {
  CWin32File file(Name("new.bin"), true, false, true);
  ASSERT_TRUE(file.Create());
  EXPECT_FALSE(file.IsClosed());
  EXPECT_TRUE(file.IsWritable());
  EXPECT_GE(file.GetHandle(), 0);
  ASSERT_TRUE(file.Write("hello world", 11));
  EXPECT_EQ(file.Tell(), 11);
  // Writing and reading share one position: after 11 bytes written, reading needs the step back to
  // 6, where "world" begins.
  ASSERT_TRUE(file.Seek(6));
  EXPECT_EQ(ReadBytes(file, 5), "world");
  EXPECT_EQ(file.GetError(), kStreamOk);
  file.Close();
  EXPECT_TRUE(file.IsClosed());
  EXPECT_EQ(file.GetHandle(), -1);
  EXPECT_EQ(scratch_.ReadFile("new.bin"), "hello world");
}

TEST_F(StreamTest, CreateTruncatesAndDestructionClosesTheHandle) {
  ASSERT_TRUE(scratch_.WriteFile("old.bin", "old contents"));
  // Taken as a base because other handles may already be open; only the difference of one matters.
  const int handlesBefore = PlatformOpenHandleCount();
  {
    CWin32File file(Name("old.bin"), true, true, true);
    ASSERT_TRUE(file.Create());
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(PlatformOpenHandleCount(), handlesBefore + 1);
  }
  EXPECT_EQ(PlatformOpenHandleCount(), handlesBefore);
  EXPECT_EQ(scratch_.ReadFile("old.bin"), "");
}

// Finding the size must not disturb the reader: after GetSize() the position is still 4, so "45"
// comes next.
TEST_F(StreamTest, GetSizeKeepsThePosition) {
  ASSERT_TRUE(scratch_.WriteFile("sized", "0123456789"));
  auto file = OpenReader("sized");
  ASSERT_TRUE(file->Seek(4));
  EXPECT_EQ(file->GetSize(), 10);
  EXPECT_EQ(file->Tell(), 4);
  EXPECT_EQ(ReadBytes(*file, 2), "45");
}

// Reading exactly up to the end is fine; the error comes with the next byte asked for. From then
// on Tell() answers -1 and GetSize() 0, so a size of 0 may also mean an error.
TEST_F(StreamTest, ReadingAtTheEndSetsErrorOneAndTellThenAnswersMinusOne) {
  ASSERT_TRUE(scratch_.WriteFile("two", "ab"));
  auto file = OpenReader("two");
  EXPECT_EQ(ReadBytes(*file, 2), "ab");
  char c;
  EXPECT_FALSE(file->Read(&c, 1));
  EXPECT_EQ(file->GetError(), kStreamReadFailed);
  EXPECT_EQ(file->Tell(), -1);
  EXPECT_EQ(file->GetSize(), 0);
}

// Read() fails only when bytes were wanted and none came: 4 of 10 is a success, and so is a count
// of 0 at the end. ReadSome() at the end succeeds with a count of 0.
TEST_F(StreamTest, ShortReadsAreNoError) {
  ASSERT_TRUE(scratch_.WriteFile("four", "abcd"));
  auto file = OpenReader("four");
  char buffer[10] = {};
  EXPECT_TRUE(file->Read(buffer, 10)) << "something came, so the read counts as done";
  EXPECT_EQ(std::string(buffer), "abcd");
  uint32_t got = 99;
  EXPECT_TRUE(file->ReadSome(buffer, 10, got));
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(file->Read(buffer, 0));
  EXPECT_EQ(file->GetError(), kStreamOk);
}

// The failed open leaves the open error, and neither the write nor the seek after it replaces this
// with its own.
TEST_F(StreamTest, FailedOpenMakesTheStreamIgnoreEverythingAfter) {
  CWin32File file(Name("missing"), true, true, true);
  EXPECT_FALSE(file.Open());
  EXPECT_EQ(file.GetError(), kStreamOpenFailed);
  EXPECT_TRUE(file.IsClosed());
  EXPECT_FALSE(file.Write("x", 1));
  EXPECT_FALSE(file.Seek(0));
  EXPECT_EQ(file.Tell(), -1);
  EXPECT_EQ(file.GetError(), kStreamOpenFailed) << "the first error stays";
  // Even a create does nothing until the error is taken.
  EXPECT_FALSE(file.Create());
  EXPECT_FALSE(scratch_.Exists("missing"));
  // Returns the error and clears it in one step, which is what lets the following Create() work.
  EXPECT_EQ(file.TakeError(), kStreamOpenFailed);
  EXPECT_TRUE(file.Create());
  EXPECT_TRUE(scratch_.Exists("missing"));
}

TEST_F(StreamTest, WritingAReadOnlyFileSetsErrorTwo) {
  ASSERT_TRUE(scratch_.WriteFile("ro", "r"));
  auto file = OpenReader("ro");
  EXPECT_FALSE(file->Write("x", 1));
  EXPECT_EQ(file->GetError(), kStreamWriteFailed);
  EXPECT_EQ(scratch_.ReadFile("ro"), "r");
}

TEST_F(StreamTest, SeekingToANegativePositionSetsErrorFour) {
  ASSERT_TRUE(scratch_.WriteFile("s", "abc"));
  auto file = OpenReader("s");
  EXPECT_FALSE(file->Seek(-5));
  EXPECT_EQ(file->GetError(), kStreamSeekFailed);
}

// Removing needs no Close() first. A second call finds no file and answers false.
TEST_F(StreamTest, RemoveClosesAndDeletes) {
  CWin32File file(Name("temp.bin"), true, false, true);
  ASSERT_TRUE(file.Create());
  ASSERT_TRUE(file.Write("x", 1));
  EXPECT_TRUE(file.Remove());
  EXPECT_TRUE(file.IsClosed());
  EXPECT_FALSE(scratch_.Exists("temp.bin"));
  EXPECT_FALSE(file.Remove()) << "nothing left to delete";
}

TEST_F(StreamTest, NonSharedOpenRefusesOthersWithoutClosingIdleStreams) {
  ASSERT_TRUE(scratch_.WriteFile("locked", "l"));
  ASSERT_TRUE(scratch_.WriteFile("other", "o"));
  auto bystander = OpenReader("other");
  // The false in the middle asks for the file alone, so the second open is refused although
  // handles are free.
  CWin32File owner(Name("locked"), true, false, true);
  ASSERT_TRUE(owner.Open());
  CWin32File intruder(Name("locked"), false, true, true);
  EXPECT_FALSE(intruder.Open());
  EXPECT_EQ(intruder.GetError(), kStreamOpenFailed);
  EXPECT_FALSE(bystander->IsClosed()) << "a refusal is not cured by freeing a handle";
}

// Two files take turns with one handle. Each closing saves the position, 3 for the first and 2 for
// the second, so the reads go on with "def" and "23".
TEST_F(StreamTest, WithoutAFreeHandleTheIdleStreamIsClosedAndReadsOnWhereItStopped) {
  ASSERT_TRUE(scratch_.WriteFile("first", "abcdefghij"));
  ASSERT_TRUE(scratch_.WriteFile("second", "0123456789"));
  auto first = OpenReader("first");
  EXPECT_EQ(ReadBytes(*first, 3), "abc");
  // The first file is the only registered one, so it is the one closed when the second opens.
  ExhaustHandles();

  auto second = OpenReader("second");
  EXPECT_TRUE(first->IsClosed());
  EXPECT_EQ(first->GetSavedPosition(), 3);
  EXPECT_EQ(ReadBytes(*second, 2), "01");

  // Reopening the first needs a handle in turn: the second gives up its own.
  EXPECT_EQ(ReadBytes(*first, 3), "def");
  EXPECT_TRUE(second->IsClosed());
  EXPECT_EQ(ReadBytes(*second, 2), "23");
  EXPECT_EQ(first->GetError(), kStreamOk);
  EXPECT_EQ(second->GetError(), kStreamOk);
}

TEST_F(StreamTest, OpenFailsWithErrorThreeWhenNothingCanBeClosed) {
  ASSERT_TRUE(scratch_.WriteFile("f", "f"));
  CPinnedStream pinned;
  // Marks the stream as open; a closed one would be passed over for that reason, and its refusal
  // would not be tested.
  pinned.EnsureOpen();
  RegisterOpenStream(&pinned);
  ExhaustHandles();
  CWin32File file(Name("f"), false, true, true);
  EXPECT_FALSE(file.Open());
  EXPECT_EQ(file.GetError(), kStreamOpenFailed);
  EXPECT_FALSE(pinned.IsClosed());
}

// With n handles open the limit is n - 1. Closing one stream leaves n - 1 open, which is still the
// limit, so the single retry fails too. The price is that a, the oldest, stays closed while b is
// untouched.
TEST_F(StreamTest, TheOpenIsRetriedOnceOnly) {
  for (const char* leaf : {"a", "b", "target"}) ASSERT_TRUE(scratch_.WriteFile(leaf, "t"));
  auto a = OpenReader("a");
  auto b = OpenReader("b");
  // Two handles short: one idle stream closed is not enough.
  PlatformSetHandleLimitForTests(PlatformOpenHandleCount() - 1);
  CWin32File target(Name("target"), false, true, true);
  EXPECT_FALSE(target.Open());
  EXPECT_EQ(target.GetError(), kStreamOpenFailed);
  EXPECT_TRUE(a->IsClosed());
  EXPECT_FALSE(b->IsClosed());
}

// The reopening must not repeat the Create(), which would empty the file. It goes on at position
// 3, so "def" lands behind "abc".
TEST_F(StreamTest, ACreatedFileClosedIdleIsReopenedWithoutTruncating) {
  CWin32File file(Name("log.txt"), true, false, true);
  ASSERT_TRUE(file.Create());
  RegisterOpenStream(&file);
  ASSERT_TRUE(file.Write("abc", 3));
  ASSERT_TRUE(CloseIdleStream());
  ASSERT_TRUE(file.IsClosed());
  ASSERT_TRUE(file.Write("def", 3));
  EXPECT_FALSE(file.IsClosed());
  file.Close();
  EXPECT_EQ(scratch_.ReadFile("log.txt"), "abcdef");
}

// The order of closing is a, b, c and then a again, because closing a moved it in front of the
// others. An order by first registration would take a straight after it was reopened.
TEST_F(StreamTest, IdleClosingTakesTheStreamLongestUnused) {
  for (const char* leaf : {"a", "b", "c"}) ASSERT_TRUE(scratch_.WriteFile(leaf, "xyz"));
  auto a = OpenReader("a");
  auto b = OpenReader("b");
  auto c = OpenReader("c");
  CPinnedStream pinned;  // the newest of all, but it may not be closed
  pinned.EnsureOpen();
  RegisterOpenStream(&pinned);

  ASSERT_TRUE(CloseIdleStream());
  EXPECT_TRUE(a->IsClosed());
  EXPECT_FALSE(b->IsClosed());
  EXPECT_FALSE(pinned.IsClosed());
  // Using a reopens it in place; having been closed last, it is now the
  // most recent of the three.
  EXPECT_EQ(ReadBytes(*a, 1), "x");
  ASSERT_TRUE(CloseIdleStream());
  EXPECT_TRUE(b->IsClosed());
  ASSERT_TRUE(CloseIdleStream());
  EXPECT_TRUE(c->IsClosed());
  ASSERT_TRUE(CloseIdleStream());
  EXPECT_TRUE(a->IsClosed());
  // One byte was read since the first closing, so the position saved this time is 1.
  EXPECT_EQ(a->GetSavedPosition(), 1);
  EXPECT_FALSE(CloseIdleStream()) << "only closed and pinned streams are left";
  EXPECT_FALSE(pinned.IsClosed());
}

// Closing idle gives up the hold on the file, so it can vanish meanwhile. The failure then shows
// at the next read, as an open error and not a read error.
TEST_F(StreamTest, FileDeletedWhileClosedIdleFailsWithErrorThreeAtReopening) {
  ASSERT_TRUE(scratch_.WriteFile("doomed", "data"));
  auto file = OpenReader("doomed");
  EXPECT_EQ(ReadBytes(*file, 1), "d");
  ASSERT_TRUE(CloseIdleStream());
  ASSERT_TRUE(file->IsClosed());
  ASSERT_TRUE(PlatformDeleteFile(root_ + "doomed"));
  EXPECT_EQ(ReadBytes(*file, 1), "<error>");
  EXPECT_EQ(file->GetError(), kStreamOpenFailed);
  EXPECT_EQ(file->Tell(), -1);
}

TEST_F(StreamTest, DeletedStreamsLeaveTheList) {
  ASSERT_TRUE(scratch_.WriteFile("gone", "g"));
  ASSERT_TRUE(scratch_.WriteFile("kept", "k"));
  auto kept = OpenReader("kept");
  {
    // Destroyed at the end of this block, while still registered and open.
    auto gone = OpenReader("gone");
  }
  // Walking the list must not meet the deleted stream.
  ASSERT_TRUE(CloseIdleStream());
  EXPECT_TRUE(kept->IsClosed());
}

// The base class touches no file: EnsureOpen() and Close() only switch the closed flag, while
// Open(), Create() and Remove() fail.
TEST(StreamBaseTest, BaseOperationsOnlyKeepTheFlags) {
  CPlainStream stream(CRefString("NAME.TXT"), true, false, true);
  EXPECT_TRUE(stream.IsClosed());
  EXPECT_EQ(stream.GetSavedPosition(), 0);
  EXPECT_TRUE(stream.IsWritable());
  EXPECT_TRUE(stream.IsReadable());
  EXPECT_FALSE(stream.IsShared());
  EXPECT_TRUE(stream.EnsureOpen());
  EXPECT_FALSE(stream.IsClosed());
  stream.Close();
  EXPECT_TRUE(stream.IsClosed());
  EXPECT_FALSE(stream.Remove());
  // SetName() also replaces the shared flag, which was false until here.
  stream.SetName(CRefString("OTHER.TXT"), true);
  EXPECT_TRUE(stream.GetName() == "OTHER.TXT");
  EXPECT_TRUE(stream.IsShared());
  EXPECT_FALSE(stream.Open());
  EXPECT_EQ(stream.GetError(), kStreamOpenFailed);
  // Has no effect, since the open error of the line before last is still set.
  stream.SetError(kStreamReadFailed);
  EXPECT_EQ(stream.TakeError(), kStreamOpenFailed) << "the first error is the one kept";
  EXPECT_EQ(stream.GetError(), kStreamOk);
  EXPECT_FALSE(stream.Create());
  EXPECT_EQ(stream.GetError(), kStreamOpenFailed);
}

// Streams may be registered before any start-up code has made the list.
TEST(StreamListTest, RegisteringWorksWithoutStartUpAndIgnoresNull) {
  // Null must be ignored and not end up on the list, where the later walks would meet it.
  RegisterOpenStream(nullptr);
  CPinnedStream pinned;
  CPinnedStream newer;
  RegisterOpenStream(&pinned);
  RegisterOpenStream(&newer);
  RegisterOpenStream(&pinned);  // again: it only moves to the front
  // Even the stream at the front has something before it, so the front is not recognised by a null
  // predecessor.
  ASSERT_NE(pinned.GetPrevious(), nullptr);
  EXPECT_EQ(pinned.GetNext(), &newer);
  EXPECT_EQ(newer.GetPrevious(), &pinned);
}

}  // namespace
