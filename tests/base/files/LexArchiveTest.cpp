/*
 * Checks how LEX archives are mounted, how their members are found and read, and which archives
 * are refused. The tests build an archive in memory with CLexArchiveWriter, write it to the
 * scratch directory, load it, and then look at the global archive list or read through CLexMember
 * objects. The same writer also makes damaged archives, by changing header fields and offsets
 * after the members were added. The archive list is shared state: a test that mounts in a loop has
 * to release it between rounds. LexMemberTest adds a ready mounted archive with an open member for
 * the tests of positions, ends and errors.
 */
#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/files/LexArchive.h"
#include "base/files/Stream.h"
#include "platform/Path.h"
#include "support/LexArchiveWriter.h"
#include "support/RecordingMessageHook.h"
#include "support/FileLayerTest.h"

namespace {

// MemberBytes() reads from the archive at index 0, so a test that uses it must mount the archive
// under test first, into an empty list.
class LexArchiveTest : public CFileLayerTest {
 protected:
  // Writes the archive into the program directory and mounts it.
  bool Mount(const CLexArchiveWriter& writer, const std::string& leaf = "DATA.LEX") {
    // A failed write is only recorded here and the load is still tried; the result tells about the
    // load alone.
    EXPECT_TRUE(writer.WriteTo(scratch_, leaf));
    return LoadLexArchive(CRefString(leaf.c_str()));
  }

  // The cast is unchecked and the index is passed on as it is, so it has to be below the count of
  // the list.
  CLexArchive* Mounted(uint32_t index) const {
    return static_cast<CLexArchive*>(ArchiveList().GetAt(index));
  }

  // The whole member, read through a member object of the first archive;
  // "<missing>" when the archive does not hold it.
  std::string MemberBytes(const std::string& name) {
    // The member starts at position 0, so a single Read() of GetSize() bytes covers it whole.
    CLexMember member(Name(name), Mounted(0));
    if (!member.IsFound()) return "<missing>";
    std::string bytes(static_cast<size_t>(member.GetSize()), '\0');
    EXPECT_TRUE(member.Read(bytes.data(), static_cast<uint32_t>(bytes.size()))) << name;
    return bytes;
  }

};

// In the reversed round GAMMA.TXT lies before BETA.DAT, so the next directory entry does not tell
// where a member ends; the lengths have to come out right in both layouts.
TEST_F(LexArchiveTest, MembersReadBackWhateverTheOrderOfTheirData) {
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "data stored last entry first" : "data in directory order");
    CLexArchiveWriter writer;
    writer.AddMember("ALPHA.TXT", "first member");
    // The explicit length 7 keeps the zero byte in the middle; without it the string would stop
    // after "bin".
    writer.AddMember("BETA.DAT", std::string("bin\0ary", 7));
    writer.AddMember("GAMMA.TXT", "third");
    if (reversed) writer.ReverseDataOrder();
    ASSERT_TRUE(Mount(writer));
    ASSERT_EQ(ArchiveList().GetCount(), 1u);
    EXPECT_EQ(Mounted(0)->GetEntryCount(), 3u);
    EXPECT_EQ(MemberBytes("ALPHA.TXT"), "first member");
    EXPECT_EQ(MemberBytes("BETA.DAT"), std::string("bin\0ary", 7));
    EXPECT_EQ(MemberBytes("GAMMA.TXT"), "third");
    // Without the release the second round would find two archives mounted, and Mounted(0) would
    // still be the one with the data in directory order.
    ReleaseArchiveList();
  }
}

TEST_F(LexArchiveTest, MemberWithTheLargestOffsetEndsAtTheEndOfTheFile) {
  CLexArchiveWriter writer;
  writer.AddMember("LAST.TXT", "stored at the very end");
  writer.AddMember("FIRST.TXT", "stored first");
  // Reversing puts LAST.TXT, the first directory entry, behind the data of FIRST.TXT, so no later
  // offset marks its end.
  writer.ReverseDataOrder();
  ASSERT_TRUE(Mount(writer));
  CLexMember last(Name("LAST.TXT"), Mounted(0));
  ASSERT_TRUE(last.IsFound());
  // GetStart() counts from the beginning of the archive file, so start plus size gives the length
  // of the whole file.
  EXPECT_EQ(last.GetStart() + last.GetSize(), static_cast<int32_t>(writer.Build().size()));
  EXPECT_EQ(MemberBytes("LAST.TXT"), "stored at the very end");
}

// Stored names are cut to 12 characters, while the name asked for is not: "abcdefghij.xyz" is kept
// as "ABCDEFGHIJ.X", so the full 14 characters find nothing. Case does not matter in the lookup.
TEST_F(LexArchiveTest, LongNameIsFoundUnderItsFirstTwelveCharactersInUpperCase) {
  CLexArchiveWriter writer;
  writer.AddMember("longmember.tx", "fourteen");  // 13 characters
  writer.AddMember("abcdefghij.xyz", "long");     // 14 characters
  ASSERT_TRUE(Mount(writer));
  EXPECT_EQ(MemberBytes("ABCDEFGHIJ.X"), "long");
  EXPECT_EQ(MemberBytes("abcdefghij.x"), "long");
  EXPECT_EQ(MemberBytes("ABCDEFGHIJ.XYZ"), "<missing>");
  EXPECT_EQ(MemberBytes("LONGMEMBER.T"), "fourteen");
}

// The distance between the equal offsets of ONE.TXT and TWO.TXT is 0, yet neither member is empty:
// both run up to the start of THREE.TXT.
TEST_F(LexArchiveTest, EntriesWithOneOffsetShareTheSameBytes) {
  CLexArchiveWriter writer;
  writer.AddMember("ONE.TXT", "shared bytes");
  // The 0 is the index of the entry whose offset is reused, here ONE.TXT.
  writer.AddSharedEntry("TWO.TXT", 0);
  writer.AddMember("THREE.TXT", "after");
  ASSERT_TRUE(Mount(writer));
  EXPECT_EQ(MemberBytes("ONE.TXT"), "shared bytes");
  EXPECT_EQ(MemberBytes("TWO.TXT"), "shared bytes");
  EXPECT_EQ(MemberBytes("THREE.TXT"), "after");
}

// The two names differ in case alone, which makes them equal for the lookup; the earlier directory
// entry hides the later one.
TEST_F(LexArchiveTest, FirstOfTwoEqualNamesWins) {
  CLexArchiveWriter writer;
  writer.AddMember("same.txt", "first");
  writer.AddMember("SAME.TXT", "second");
  ASSERT_TRUE(Mount(writer));
  EXPECT_EQ(MemberBytes("SAME.TXT"), "first");
}

// Construction does not fail visibly for an unknown name, so callers must ask IsFound() before
// they use the member.
TEST_F(LexArchiveTest, UnknownNameLeavesTheMemberClosedAndEmpty) {
  CLexArchiveWriter writer;
  writer.AddMember("KNOWN.TXT", "x");
  ASSERT_TRUE(Mount(writer));
  CLexMember member(Name("UNKNOWN.TXT"), Mounted(0));
  EXPECT_FALSE(member.IsFound());
  EXPECT_TRUE(member.IsClosed());
  EXPECT_EQ(member.GetSize(), 0);
}

// An absent archive counts as success and gives no message. A true result therefore does not prove
// that something was mounted; the count of the list does.
TEST_F(LexArchiveTest, MissingArchiveAnswersTrueAndMountsNothing) {
  CRecordingMessageHook messages;
  EXPECT_TRUE(LoadLexArchive(CRefString("NOSUCH.LEX")));
  EXPECT_EQ(ArchiveList().GetCount(), 0u);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(LexArchiveTest, ArchivesAreMountedInOrderAndReleasedWithTheFileLayer) {
  CLexArchiveWriter first;
  first.AddMember("A.TXT", "a");
  CLexArchiveWriter second;
  second.AddMember("B.TXT", "b");
  ASSERT_TRUE(Mount(first, "FIRST.LEX"));
  ASSERT_TRUE(Mount(second, "SECOND.LEX"));
  ASSERT_EQ(ArchiveList().GetCount(), 2u);
  EXPECT_EQ(Text(Mounted(0)->GetName()), root_ + "FIRST.LEX");
  EXPECT_EQ(Text(Mounted(1)->GetName()), root_ + "SECOND.LEX");
  EXPECT_TRUE(FileExistsByRole(kRoleProgram, CRefString("B.TXT")));
  // Releasing the file layer empties the archive list too, without a separate call of
  // ReleaseArchiveList().
  ReleaseFileLayer();
  EXPECT_EQ(ArchiveList().GetCount(), 0u);
  // The directories are set again so that the lookup by role can work; the false answer after it
  // then comes from the archive being gone.
  ASSERT_TRUE(InitDirectories(CRefString(root_.c_str())));
  EXPECT_FALSE(FileExistsByRole(kRoleProgram, CRefString("B.TXT")));
}

TEST_F(LexArchiveTest, HeaderTextsOfTheLastArchiveAreUnscrambled) {
  CLexArchiveWriter writer;
  // Both texts fill their fields: the first has 35 characters and the second 9, the largest
  // lengths accepted. Lengths of 36 and 10 are refused as damage below.
  writer.SetHeaderTexts("Licensed to a test of thirty-five c", "Serial 42");
  writer.AddMember("A.TXT", "a");
  ASSERT_TRUE(Mount(writer));
  EXPECT_EQ(Text(ArchiveHeaderTexts().text1), "Licensed to a test of thirty-five c");
  EXPECT_EQ(Text(ArchiveHeaderTexts().text2), "Serial 42");
  // Stored scrambled: the plain text is nowhere in the file.
  EXPECT_EQ(writer.Build().find("Licensed"), std::string::npos);
}

// The archive is written without Mount() here, so that the lookup can be tried while the file is
// on disk but not yet loaded. Once it is loaded, the same name is still not found under kRoleData.
TEST_F(LexArchiveTest, MemberExistsByRoleZeroOnlyWhenMounted) {
  CLexArchiveWriter writer;
  writer.AddMember("INSIDE.TXT", "x");
  EXPECT_TRUE(writer.WriteTo(scratch_, "DATA.LEX"));
  EXPECT_FALSE(FileExistsByRole(kRoleProgram, CRefString("INSIDE.TXT")));
  ASSERT_TRUE(LoadLexArchive(CRefString("DATA.LEX")));
  EXPECT_TRUE(FileExistsByRole(kRoleProgram, CRefString("INSIDE.TXT")));
  EXPECT_FALSE(FileExistsByRole(kRoleData, CRefString("INSIDE.TXT")));
  EXPECT_FALSE(FileExistsByRole(kRoleProgram, CRefString("OUTSIDE.TXT")));
}

// Each of these files fails the checks of the header and directory.
struct SDamage {
  const char* what;
  // Runs after ONE.TXT and TWO.TXT were added, so entry 0 is ONE.TXT and entry 1 is TWO.TXT.
  std::function<void(CLexArchiveWriter&)> damage;
};

// Damage has three marks: the load answers false, nothing stays mounted, and exactly one message
// names the file.
TEST_F(LexArchiveTest, DamagedArchivesAreRefusedAndReported) {
  // With two entries the directory ends at kArchiveHeaderSize + 2 * kArchiveEntrySize. An offset
  // one entry behind the header thus still points into the directory, and a cut three bytes after
  // the first entry leaves the second incomplete.
  const std::vector<SDamage> cases = {
      {"text 1 longer than its field", [](CLexArchiveWriter& w) { w.SetText1Length(36); }},
      {"text 2 longer than its field", [](CLexArchiveWriter& w) { w.SetText2Length(10); }},
      {"text 2 length far out", [](CLexArchiveWriter& w) { w.SetText2Length(255); }},
      {"directory beyond the file", [](CLexArchiveWriter& w) { w.SetEntryCount(50); }},
      {"largest entry count", [](CLexArchiveWriter& w) { w.SetEntryCount(65535); }},
      {"offset inside the header", [](CLexArchiveWriter& w) { w.SetEntryOffset(1, 10); }},
      {"offset inside the directory",
       [](CLexArchiveWriter& w) { w.SetEntryOffset(0, kArchiveHeaderSize + kArchiveEntrySize); }},
      {"negative offset", [](CLexArchiveWriter& w) { w.SetEntryOffset(1, -5); }},
      {"offset beyond the end",
       [](CLexArchiveWriter& w) {
         // One more than the file length is the smallest offset refused for being too large; the
         // length itself is accepted in the next test.
         w.SetEntryOffset(1, static_cast<int32_t>(w.Build().size()) + 1);
       }},
      {"file shorter than a header", [](CLexArchiveWriter& w) { w.CutTo(40); }},
      {"directory cut short",
       [](CLexArchiveWriter& w) { w.CutTo(kArchiveHeaderSize + kArchiveEntrySize + 3); }},
  };
  for (const SDamage& item : cases) {
    SCOPED_TRACE(item.what);
    CLexArchiveWriter writer;
    writer.AddMember("ONE.TXT", "one");
    writer.AddMember("TWO.TXT", "two");
    item.damage(writer);
    // Made anew for each case and before Mount(), so that it holds the messages of this one load.
    CRecordingMessageHook messages;
    EXPECT_FALSE(Mount(writer, "BROKEN.LEX"));
    EXPECT_EQ(ArchiveList().GetCount(), 0u);
    EXPECT_FALSE(FileExistsByRole(kRoleProgram, CRefString("ONE.TXT")));
    // Fatal on purpose: the next check reads element 0, which must exist.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0],
              "The archive " + root_ + "BROKEN.LEX is damaged and was not mounted.");
  }
}

// Each case sits on the last accepted value of a check from the test above, so a comparison that
// is off by one fails in one of the two tests.
TEST_F(LexArchiveTest, FieldsAtTheirLimitsAreAccepted) {
  const std::vector<SDamage> cases = {
      {"text lengths 35 and 9",
       [](CLexArchiveWriter& w) { w.SetHeaderTexts(std::string(35, 'a'), std::string(9, 'b')); }},
      {"member at the end of the directory",
       [](CLexArchiveWriter& w) {
         // The first byte behind a directory of two entries, the lowest offset a member may have.
         w.SetEntryOffset(0, kArchiveHeaderSize + 2 * kArchiveEntrySize);
       }},
      {"empty member at the end of the file",
       [](CLexArchiveWriter& w) { w.SetEntryOffset(1, static_cast<int32_t>(w.Build().size())); }},
  };
  for (const SDamage& item : cases) {
    SCOPED_TRACE(item.what);
    CLexArchiveWriter writer;
    writer.AddMember("ONE.TXT", "one");
    writer.AddMember("TWO.TXT", "two");
    item.damage(writer);
    CRecordingMessageHook messages;
    EXPECT_TRUE(Mount(writer, "EDGE.LEX"));
    EXPECT_EQ(ArchiveList().GetCount(), 1u);
    EXPECT_TRUE(messages.Messages().empty());
    // The next case expects a count of 1 again and writes the same EDGE.LEX anew.
    ReleaseArchiveList();
  }
}

// An empty member stored last starts where the file ends. It must still be found, and it must not
// change the three bytes of ONE.TXT before it.
TEST_F(LexArchiveTest, EmptyMemberAtTheEndOfTheFileReadsNothing) {
  CLexArchiveWriter writer;
  writer.AddMember("ONE.TXT", "one");
  writer.AddMember("EMPTY.TXT", "");
  ASSERT_TRUE(Mount(writer));
  CLexMember member(Name("EMPTY.TXT"), Mounted(0));
  ASSERT_TRUE(member.IsFound());
  EXPECT_EQ(member.GetSize(), 0);
  EXPECT_EQ(MemberBytes("ONE.TXT"), "one");
}

// A foreign version answers false like a damaged archive, but without a message. "V2.0" shows that
// a shortened text is not enough.
TEST_F(LexArchiveTest, ForeignVersionIsNotMountedAndNotReported) {
  for (const char* version : {"V2.02", "V2.0", "v2.01", ""}) {
    SCOPED_TRACE(version);
    CLexArchiveWriter writer;
    writer.SetVersionText(version);
    writer.AddMember("ONE.TXT", "one");
    CRecordingMessageHook messages;
    EXPECT_FALSE(Mount(writer, "OTHER.LEX"));
    EXPECT_EQ(ArchiveList().GetCount(), 0u);
    EXPECT_TRUE(messages.Messages().empty());
  }
}

// A directory without entries is valid: the archive takes its place in the list and each lookup in
// it simply fails.
TEST_F(LexArchiveTest, ArchiveOfNoEntriesMountsAndHoldsNothing) {
  CLexArchiveWriter writer;
  ASSERT_TRUE(Mount(writer));
  ASSERT_EQ(ArchiveList().GetCount(), 1u);
  EXPECT_EQ(MemberBytes("ANY.TXT"), "<missing>");
}

// MEMBER.TXT has a neighbour on either side, so a read that leaves its eight bytes would bring
// digits from before or capitals from behind.
class LexMemberTest : public LexArchiveTest {
 protected:
  void SetUp() override {
    // Has to come first, since Mount() needs the scratch directory the base class prepares.
    LexArchiveTest::SetUp();
    CLexArchiveWriter writer;
    writer.AddMember("BEFORE.TXT", "0123");
    writer.AddMember("MEMBER.TXT", "abcdefgh");
    writer.AddMember("AFTER.TXT", "WXYZ");
    ASSERT_TRUE(Mount(writer));
    member_ = std::make_unique<CLexMember>(Name("MEMBER.TXT"), Mounted(0));
    ASSERT_TRUE(member_->IsFound());
  }
  void TearDown() override {
    // The member works on an archive of the list, so it is destroyed before the base class cleans
    // up.
    member_.reset();
    LexArchiveTest::TearDown();
  }

  std::unique_ptr<CLexMember> member_;
};

// Position 5 plus 3 bytes read gives 8, the member's size, although the data of BEFORE.TXT and the
// directory lie in front of it in the file.
TEST_F(LexMemberTest, SeekAndTellAreRelativeToTheMember) {
  ASSERT_TRUE(member_->Seek(5));
  EXPECT_EQ(member_->Tell(), 5);
  char bytes[3] = {};
  ASSERT_TRUE(member_->Read(bytes, 3));
  EXPECT_EQ(std::string(bytes, 3), "fgh");
  EXPECT_EQ(member_->Tell(), 8);
  EXPECT_EQ(member_->GetSize(), 8);
}

TEST_F(LexMemberTest, NegativeSeekIsAnErrorAndNothingBeforeTheMemberIsRead) {
  EXPECT_FALSE(member_->Seek(-1));
  EXPECT_EQ(member_->GetError(), kStreamSeekFailed);
  EXPECT_EQ(member_->Tell(), -1);
  char bytes[4] = {'-', '-', '-', '-'};
  // Starts at 99 so that the check for 0 proves the count is written even when the read fails.
  uint32_t countRead = 99;
  EXPECT_FALSE(member_->ReadSome(bytes, 4, countRead));
  EXPECT_EQ(countRead, 0u);
  EXPECT_EQ(std::string(bytes, 4), "----");
}

// From position 6 only two of the six bytes wanted exist. Read() copies these two and still fails,
// unlike a disk file, where a short read counts as done.
TEST_F(LexMemberTest, ReadingPastTheEndSetsErrorOneAndStopsAtTheMember) {
  ASSERT_TRUE(member_->Seek(6));
  char bytes[6] = {};
  EXPECT_FALSE(member_->Read(bytes, 6));
  EXPECT_EQ(member_->GetError(), kStreamReadFailed);
  // Only the member's own two bytes came, not the next member's.
  EXPECT_EQ(std::string(bytes, 2), "gh");
  EXPECT_EQ(std::string(bytes + 2, 4), std::string(4, '\0'));
}

// ReadSome() delivers the 8 - 6 = 2 bytes left without an error. The error comes with the next
// call, which starts at position 8 and can deliver nothing.
TEST_F(LexMemberTest, ReadSomeUpToTheEndIsFineAndTheNextReadSetsErrorOne) {
  ASSERT_TRUE(member_->Seek(6));
  char bytes[10] = {};
  uint32_t countRead = 0;
  ASSERT_TRUE(member_->ReadSome(bytes, 10, countRead));
  EXPECT_EQ(countRead, 2u);
  EXPECT_EQ(std::string(bytes, 2), "gh");
  EXPECT_EQ(member_->GetError(), kStreamOk);
  // Refilled with dashes so that a stray write by the second read would show.
  std::memset(bytes, '-', sizeof bytes);
  countRead = 99;
  EXPECT_FALSE(member_->ReadSome(bytes, 10, countRead));
  EXPECT_EQ(countRead, 0u);
  EXPECT_EQ(member_->GetError(), kStreamReadFailed);
  // Nothing of the neighbour came.
  EXPECT_EQ(std::string(bytes, 10), std::string(10, '-'));
}

// Seeking behind the end is allowed; it is the read from there that fails. At the end even a count
// of 0 is an error.
TEST_F(LexMemberTest, ReadSomeStartingAtOrPastTheEndSetsErrorOne) {
  struct Case {
    int32_t position;
    uint32_t count;
  };
  for (const Case& c : {Case{8, 4}, Case{8, 0}, Case{9, 4}, Case{100, 4}}) {
    SCOPED_TRACE(::testing::Message() << "position " << c.position << ", count " << c.count);
    // A fresh member for each case, because an error once set would stay and make the next Seek()
    // fail.
    CLexMember member(Name("MEMBER.TXT"), Mounted(0));
    ASSERT_TRUE(member.Seek(c.position));
    char bytes[4] = {'-', '-', '-', '-'};
    uint32_t countRead = 99;
    EXPECT_FALSE(member.ReadSome(bytes, c.count, countRead));
    EXPECT_EQ(countRead, 0u);
    EXPECT_EQ(member.GetError(), kStreamReadFailed);
    EXPECT_EQ(std::string(bytes, 4), "----");
  }
}

// Reading "WX" from the other member in between must not move member_, which goes on with "cd" at
// position 2.
TEST_F(LexMemberTest, MembersOfOneArchiveReadInTurnKeepTheirPositions) {
  CLexMember other(Name("AFTER.TXT"), Mounted(0));
  char bytes[2] = {};
  ASSERT_TRUE(member_->Read(bytes, 2));
  EXPECT_EQ(std::string(bytes, 2), "ab");
  ASSERT_TRUE(other.Read(bytes, 2));
  EXPECT_EQ(std::string(bytes, 2), "WX");
  ASSERT_TRUE(member_->Read(bytes, 2));
  EXPECT_EQ(std::string(bytes, 2), "cd");
}

TEST_F(LexMemberTest, MembersAreReadOnlyAndNeverClosedIdle) {
  EXPECT_FALSE(member_->IsClosed());
  EXPECT_EQ(member_->GetHandle(), -1);
  EXPECT_FALSE(member_->CanCloseIdle());
  EXPECT_FALSE(member_->Write("x", 1));
  EXPECT_EQ(member_->GetError(), kStreamWriteFailed);

  // A second member is needed: member_ already carries the write error, and the first error is the
  // one kept.
  CLexMember created(Name("MEMBER.TXT"), Mounted(0));
  EXPECT_FALSE(created.Create());
  EXPECT_EQ(created.GetError(), kStreamOpenFailed);
}

TEST_F(LexMemberTest, MountedArchiveIsNotOnTheOpenStreamList) {
  // Puts the member on the list by hand. The idle closing must pass over it, and it must not find
  // the archive there either.
  RegisterOpenStream(member_.get());
  // Neither the member nor the archive behind it may be closed idle.
  EXPECT_FALSE(CloseIdleStream());
  EXPECT_FALSE(Mounted(0)->IsClosed());
  char bytes[3] = {};
  ASSERT_TRUE(member_->Read(bytes, 3));
  EXPECT_EQ(std::string(bytes, 3), "abc");
}

}  // namespace
