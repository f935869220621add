/*
 * Tests text streams against real bytes on disk. The usual path is to put bytes into a scratch
 * file, open a stream on it through one of the role factories, read or write, and compare the
 * results with literals or with the file as stored. Written bytes wait in the stream's window, so
 * tests that check the file first close or destroy the stream, or overfill the window on purpose.
 * Errors stay on the stream and are asked for separately, which is why many tests end with the
 * error state.
 */
#include "base/files/TextStream.h"

#include <gtest/gtest.h>

#include "support/RefStringText.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/files/LexArchive.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/LexArchiveWriter.h"
#include "support/FileLayerTest.h"

namespace {

// One line as ReadLine gave it, with the end-of-data flag after the call.
struct SLine {
  std::string text;
  // Comes true together with a last line that has no line end. After a final line end it takes one
  // more call, which gives an empty line.
  bool atEnd;
  bool operator==(const SLine& other) const = default;
};

// Lets a failed comparison of line lists print readable lines instead of raw object bytes.
std::ostream& operator<<(std::ostream& out, const SLine& line) {
  return out << '"' << line.text << '"' << (line.atEnd ? " (end)" : "");
}

class TextStreamTest : public CFileLayerTest {
 protected:
  // Takes ownership of the raw pointer the factory returns. A null passes through, so callers
  // assert on it before use.
  std::unique_ptr<CTextStream> OpenForReading(const char* leaf, char mode) {
    return std::unique_ptr<CTextStream>(OpenTextStreamByRole(kRoleProgram, CRefString(leaf), mode));
  }

  // Every line up to and including the one that sets the end-of-data flag.
  static std::vector<SLine> AllLines(CTextStream& stream) {
    std::vector<SLine> lines;
    // The guard ends the loop if the end flag is never set; the 100 collected lines then fail the
    // comparison instead of hanging the test run.
    for (int guard = 0; guard < 100; ++guard) {
      CRefString line;
      stream.ReadLine(line);
      lines.push_back({Text(line), stream.IsAtEnd()});
      if (stream.IsAtEnd()) break;
    }
    return lines;
  }
};

struct SLineCase {
  const char* what;
  std::string bytes;
  char mode;
  std::vector<SLine> lines;
};

TEST_F(TextStreamTest, LinesEndAsTheLineModeSays) {
  // Lines are read in pieces of 80 bytes: 79 letters and the CR fill the first piece exactly, so
  // the LF opens the second.
  const std::string cr79(79, 'x');
  const std::vector<SLineCase> cases = {
      {"CR LF lines", "A\r\nB\r\n", 't', {{"A", false}, {"B", false}, {"", true}}},
      {"bare LF ends a line in CR LF mode", "A\nB\r\n", 't', {{"A", false}, {"B", false}, {"", true}}},
      {"LF lines without a final line end", "-Q dir\nnext", 't', {{"-Q dir", false}, {"next", true}}},
      {"LF mode keeps CR", "A\r\nB\n", 'b', {{"A\r", false}, {"B", false}, {"", true}}},
      {"no final line end", "A\r\nB", 't', {{"A", false}, {"B", true}}},
      {"stray CR dropped", "A\rB\r\n", 't', {{"AB", false}, {"", true}}},
      {"zero byte ends a line", std::string("ab\0cd\r\n", 7), 't',
       {{"ab", false}, {"cd", false}, {"", true}}},
      {"CR and LF in different pieces", cr79 + "\r\ny", 't', {{cr79, false}, {"y", true}}},
      {"empty file", "", 't', {{"", true}}},
  };
  for (const SLineCase& item : cases) {
    SCOPED_TRACE(item.what);
    // The same file is rewritten for each case; the previous stream is already gone, since it dies
    // at the end of its loop round.
    ASSERT_TRUE(scratch_.WriteFile("LINES.TXT", item.bytes));
    std::unique_ptr<CTextStream> stream = OpenForReading("LINES.TXT", item.mode);
    ASSERT_NE(stream, nullptr);
    // Opening sets no end flag, not even for the empty file. Only a read that meets the end does
    // so.
    EXPECT_FALSE(stream->IsAtEnd());
    EXPECT_EQ(AllLines(*stream), item.lines);
    EXPECT_EQ(stream->GetError(), kStreamOk);
  }
}

TEST_F(TextStreamTest, VeryLongLineComesInTwoCalls) {
  // The length limit is checked between pieces, so a line is cut at 30,000 characters or up to 79
  // later.
  ASSERT_TRUE(scratch_.WriteFile("LONG.TXT", std::string(40000, 'q') + "\r\nnext\r\n"));
  std::unique_ptr<CTextStream> stream = OpenForReading("LONG.TXT", 't');
  ASSERT_NE(stream, nullptr);
  CRefString first;
  stream->ReadLine(first);
  EXPECT_GE(first.GetLength(), 30000u);
  EXPECT_LE(first.GetLength(), 30079u);
  CRefString second;
  stream->ReadLine(second);
  // The two parts must add up to 40,000: the cut loses no character, and the CR LF behind the
  // second part is not counted.
  EXPECT_EQ(first.GetLength() + second.GetLength(), 40000u);
  EXPECT_EQ(Text(first) + Text(second), std::string(40000, 'q'));
  CRefString third;
  stream->ReadLine(third);
  EXPECT_EQ(Text(third), "next");
  EXPECT_FALSE(stream->IsAtEnd());
}

TEST_F(TextStreamTest, LongLineCutBetweenCrAndLfEndsAtThatLf) {
  // A stray CR early on keeps the line at 29,999 characters after 375
  // pieces, so the first call reads one more piece and stops with the CR as
  // the last byte it read, the LF still to come.
  const std::string longText = "A" + std::string(30077, 'q');
  // Up to and including the second CR there are 1 + 1 + 30,077 + 1 = 30,080 bytes, exactly 376
  // pieces of 80. The first 375 pieces hold 30,000 bytes but one CR is dropped, leaving 29,999
  // characters, just under the limit.
  ASSERT_TRUE(scratch_.WriteFile("CUT.TXT", "A\r" + std::string(30077, 'q') + "\r\nnext\r\n"));
  std::unique_ptr<CTextStream> stream = OpenForReading("CUT.TXT", 't');
  ASSERT_NE(stream, nullptr);
  const std::vector<SLine> lines = AllLines(*stream);
  // The empty second line is the LF left over by the cut: the next call meets it first and ends
  // there.
  const std::vector<SLine> expected = {
      {longText, false}, {"", false}, {"next", false}, {"", true}};
  EXPECT_EQ(lines, expected);
}

TEST_F(TextStreamTest, WrittenLineFeedsFollowTheLineMode) {
  struct {
    char mode;
    const char* stored;
  } cases[] = {{'t', "x\r\ny"}, {'b', "x\ny"}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.mode);
    {
      // The inner scope destroys the stream before the file is compared, which brings the window
      // to disk.
      std::unique_ptr<CTextStream> stream(
          CreateTextStreamByRole(kRoleProgram, CRefString("OUT.TXT"), item.mode, 0));
      ASSERT_NE(stream, nullptr);
      // The answer counts the caller's bytes, 3, even in 't' mode where 4 bytes are stored.
      EXPECT_EQ(stream->Write("x\ny", 3), 3);
    }
    EXPECT_EQ(scratch_.ReadFile("OUT.TXT"), item.stored);
  }
}

TEST_F(TextStreamTest, WrittenLinesReadBack) {
  {
    std::unique_ptr<CTextStream> stream(
        CreateTextStreamByRole(kRoleData, CRefString("ROUND.TXT"), 't', 0));
    ASSERT_NE(stream, nullptr);
    EXPECT_GE(stream->WriteLine(CRefString("first line")), 0);
    EXPECT_GE(stream->WriteString(CRefString("sec")), 0);
    EXPECT_GE(stream->WriteChar('o'), 0);
    EXPECT_GE(stream->WriteString(CRefString("nd")), 0);
    EXPECT_GE(stream->WriteNewLine(), 0);
    // Closed by hand rather than by the destructor, so that the result of the final write-back can
    // still be asked for.
    stream->Close();
    EXPECT_EQ(stream->GetError(), kStreamOk);
  }
  EXPECT_EQ(scratch_.ReadFile("ROUND.TXT"), "first line\r\nsecond\r\n");
  // Written under the data role but read under the program role, so this works only while both
  // roles lead to the same directory.
  std::unique_ptr<CTextStream> stream = OpenForReading("ROUND.TXT", 't');
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(AllLines(*stream),
            (std::vector<SLine>{{"first line", false}, {"second", false}, {"", true}}));
}

TEST_F(TextStreamTest, WindowIsWrittenBackWhenThe4097thByteIsPut) {
  std::unique_ptr<CTextStream> stream(
      CreateTextStreamByRole(kRoleProgram, CRefString("BIG.TXT"), 'b', 0));
  ASSERT_NE(stream, nullptr);
  // Fills the window to its last byte without needing to move it, so the file stays empty.
  for (int i = 0; i < kTextWindowSize; ++i) ASSERT_GE(stream->PutByte('a' + i % 26), 0);
  EXPECT_EQ(scratch_.ReadFile("BIG.TXT").size(), 0u);
  // This byte lies outside the window: the 4096 held bytes go to disk, and '!' itself waits in the
  // new window until the stream is destroyed.
  ASSERT_GE(stream->PutByte('!'), 0);
  const std::string written = scratch_.ReadFile("BIG.TXT");
  ASSERT_EQ(written.size(), static_cast<size_t>(kTextWindowSize));
  EXPECT_EQ(written.substr(0, 3), "abc");
  stream.reset();
  const std::string whole = scratch_.ReadFile("BIG.TXT");
  ASSERT_EQ(whole.size(), static_cast<size_t>(kTextWindowSize + 1));
  EXPECT_EQ(whole.back(), '!');
}

TEST_F(TextStreamTest, FailedWriteBackStaysOnTheStream) {
  ASSERT_TRUE(scratch_.WriteFile("FIXED.TXT", "read only\r\n"));
  // A stream opened for reading has a read-only file under it.
  std::unique_ptr<CTextStream> stream = OpenForReading("FIXED.TXT", 't');
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Write("XY", 2), 2);  // still only in the window
  // The write is first tried on the file here, so this is the earliest point at which the failure
  // can show.
  stream->Close();
  EXPECT_EQ(stream->GetError(), kStreamWriteFailed);
  // Once failed, the stream does no more work.
  EXPECT_EQ(stream->Write("Z", 1), -1);
  EXPECT_EQ(stream->GetChar(), -1);
  // Filled beforehand so that an empty result proves ReadLine clears its argument even when it
  // refuses to read.
  CRefString line("stale");
  stream->ReadLine(line);
  EXPECT_TRUE(line.IsEmpty());
  stream.reset();
  EXPECT_EQ(scratch_.ReadFile("FIXED.TXT"), "read only\r\n");
}

TEST_F(TextStreamTest, FailedWriteBackWhenTheWindowMovesStopsTheWriting) {
  ASSERT_TRUE(scratch_.WriteFile("FIXED.TXT", "r"));
  std::unique_ptr<CTextStream> stream = OpenForReading("FIXED.TXT", 'b');
  ASSERT_NE(stream, nullptr);
  // These puts touch only the window and succeed although the file is read-only. The next one has
  // to write the window back first, and so it is the one that reports the failure.
  for (int i = 0; i < kTextWindowSize; ++i) ASSERT_GE(stream->PutByte('w'), 0);
  EXPECT_EQ(stream->PutByte('w'), -1);
  EXPECT_EQ(stream->GetError(), kStreamWriteFailed);
}

TEST_F(TextStreamTest, UpdateWritesIntoTheExistingText) {
  ASSERT_TRUE(scratch_.WriteFile("EDIT.TXT", "hello world\r\n"));
  {
    std::unique_ptr<CTextStream> stream(
        OpenTextStreamForUpdate(kRoleProgram, CRefString("EDIT.TXT"), 't'));
    ASSERT_NE(stream, nullptr);
    // Offset 6 is the 'w' of "world". Five bytes replace five, so the CR LF behind them stays in
    // place.
    stream->SetPosition(6);
    EXPECT_EQ(stream->WriteString(CRefString("WORLD")), 5);
    // Reading back through the same stream must show the new letters before the stream is closed.
    stream->SetPosition(0);
    CRefString line;
    stream->ReadLine(line);
    EXPECT_EQ(Text(line), "hello WORLD");
  }
  EXPECT_EQ(scratch_.ReadFile("EDIT.TXT"), "hello WORLD\r\n");
}

TEST_F(TextStreamTest, WritingPastTheEndFillsTheGapWithZeroBytes) {
  {
    std::unique_ptr<CTextStream> stream(
        CreateTextStreamByRole(kRoleProgram, CRefString("GAP.TXT"), 'b', 0));
    ASSERT_NE(stream, nullptr);
    stream->Write("ab", 2);
    // Two bytes are stored and the next goes to offset 5, so offsets 2 to 4 become zero and the
    // file is 6 bytes long.
    stream->SetPosition(5);
    stream->Write("c", 1);
  }
  EXPECT_EQ(scratch_.ReadFile("GAP.TXT"), std::string("ab\0\0\0c", 6));
}

TEST_F(TextStreamTest, GetCharSkipsCarriageReturnsInTextModeAndRewinds) {
  ASSERT_TRUE(scratch_.WriteFile("CHARS.TXT", "a\r\n\xE9"));
  std::unique_ptr<CTextStream> stream = OpenForReading("CHARS.TXT", 't');
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetChar(), 'a');
  EXPECT_EQ(stream->GetChar(), '\n');
  // Bytes above 127 come back as positive numbers (0xE9 is 233), which keeps them apart from the
  // -1 for the end.
  EXPECT_EQ(stream->GetChar(), 0xE9);
  EXPECT_FALSE(stream->IsAtEnd());
  EXPECT_EQ(stream->GetChar(), -1);
  EXPECT_TRUE(stream->IsAtEnd());
  // Moving the position clears the end flag, or the stream would still claim to be finished.
  stream->SetPosition(1);
  EXPECT_FALSE(stream->IsAtEnd());
  stream->SetLineMode('b');
  EXPECT_EQ(stream->GetChar(), '\r');
  // Positions count stored bytes, CR included: the CR at offset 1 was read, so the position is now
  // 2.
  EXPECT_EQ(stream->GetPosition(), 2);
}

TEST_F(TextStreamTest, BlockReadsCrossWindowsAndStopAtTheEnd) {
  std::string bytes;
  // The pattern repeats after 251 bytes, which does not divide 4096, so data taken from a wrong
  // window would not match.
  for (int i = 0; i < 10000; ++i) bytes.push_back(static_cast<char>(i * 7 % 251));
  ASSERT_TRUE(scratch_.WriteFile("BLOCK.BIN", bytes));
  std::unique_ptr<CTextStream> stream = OpenForReading("BLOCK.BIN", 'b');
  ASSERT_NE(stream, nullptr);
  std::string head(100, '\0');
  EXPECT_EQ(stream->Read(head.data(), 100), 100u);
  EXPECT_EQ(head, bytes.substr(0, 100));
  std::string rest(20000, '\0');
  // Asks for more than is left: 10,000 - 100 = 9,900 bytes arrive, across the window borders at
  // 4096 and 8192.
  EXPECT_EQ(stream->Read(rest.data(), 20000), 9900u);
  EXPECT_EQ(rest.substr(0, 9900), bytes.substr(100));
  EXPECT_TRUE(stream->IsAtEnd());
  // At the end nothing is copied, so a null target is accepted and running out of data is no
  // error.
  EXPECT_EQ(stream->Read(nullptr, 5), 0u);
  EXPECT_EQ(stream->GetError(), kStreamOk);
}

TEST_F(TextStreamTest, MemberOfAnArchiveIsReadThroughATextStream) {
  CLexArchiveWriter writer;
  writer.AddMember("OPTIONS.TXT", "one\r\ntwo");
  // Lies behind the first member in the archive, so the end flag must follow the member's length
  // and not the end of the archive file.
  writer.AddMember("AFTER.TXT", "must not show");
  ASSERT_TRUE(writer.WriteTo(scratch_, "DATA.LEX"));
  ASSERT_TRUE(LoadLexArchive(CRefString("DATA.LEX")));
  std::unique_ptr<CTextStream> stream = OpenForReading("OPTIONS.TXT", 't');
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(AllLines(*stream), (std::vector<SLine>{{"one", false}, {"two", true}}));
  EXPECT_EQ(stream->GetError(), kStreamOk);
  // Members are read-only: writing back fails and says so.
  stream->SetPosition(0);
  stream->Write("X", 1);
  stream->Close();
  EXPECT_EQ(stream->GetError(), kStreamWriteFailed);
}

TEST_F(TextStreamTest, FactoriesAnswerNullWhenNoFileCanBeHad) {
  EXPECT_EQ(OpenTextStreamByRole(kRoleProgram, CRefString("NONE.TXT"), 't'), nullptr);
  EXPECT_EQ(OpenTextStreamForUpdate(kRoleProgram, CRefString("NONE.TXT"), 't'), nullptr);
  EXPECT_EQ(CreateTextStreamByRole(kRoleProgram, CRefString("nodir/NONE.TXT"), 't', 0), nullptr);
}

TEST_F(TextStreamTest, RemoveDeletesTheFile) {
  ASSERT_TRUE(scratch_.WriteFile("GONE.TXT", "x"));
  std::unique_ptr<CTextStream> stream(
      OpenTextStreamForUpdate(kRoleProgram, CRefString("GONE.TXT"), 't'));
  ASSERT_NE(stream, nullptr);
  // Remove deletes the file but not the stream object, which the unique_ptr still frees
  // afterwards.
  EXPECT_TRUE(stream->Remove());
  EXPECT_FALSE(scratch_.Exists("GONE.TXT"));
}

TEST_F(TextStreamTest, FileClosedIdleUnderAStreamReadsOnWhereItWas) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  ASSERT_TRUE(scratch_.WriteFile("MANY.TXT", bytes));
  ASSERT_TRUE(scratch_.WriteFile("OTHER.TXT", "other"));
  std::unique_ptr<CTextStream> stream = OpenForReading("MANY.TXT", 't');
  ASSERT_NE(stream, nullptr);
  CRefString line;
  stream->ReadLine(line);
  ASSERT_EQ(Text(line), "line 0");

  // The limit equals the number of handles now open, so OTHER.TXT can be opened only if an idle
  // file gives up its handle.
  PlatformSetHandleLimitForTests(PlatformOpenHandleCount());
  std::unique_ptr<CTextStream> other = OpenForReading("OTHER.TXT", 't');
  ASSERT_NE(other, nullptr);
  other.reset();

  // The window holds only the first 4096 bytes: later lines need the file.
  std::vector<std::string> seen;
  for (int i = 1; i < 200; ++i) {
    stream->ReadLine(line);
    seen.push_back(Text(line));
  }
  EXPECT_EQ(seen.back(), "line 199");
  EXPECT_EQ(seen[150 - 1], "line 150");
  EXPECT_EQ(stream->GetError(), kStreamOk);
}

}  // namespace
