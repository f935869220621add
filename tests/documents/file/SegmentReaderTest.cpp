/*
 * Cuts MDF bodies into segments and compares the pieces with the expected ones. Segments opens a
 * text in memory, reads past its header and calls ReadParagraphText until it returns false. An
 * optional word list, faked here, can keep a full stop from ending a sentence. Further tests cover
 * the decoding of escapes, the size bound and the status left by malformed markup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "documents/file/MdfDocumentFile.h"
#include "documents/mdf/MdfStatus.h"
#include "support/FileLayerTest.h"

namespace segment_reader_test {

class CFakeKnownWords final : public IMdfKnownWords {
 public:
  explicit CFakeKnownWords(std::set<std::string> words) : words_(std::move(words)) {}
  bool IsKnownWord(int32_t session, const CWideString& word) override {
    // The session is noted before the answer, so a test can check which number the reader passed
    // on.
    sessions.push_back(session);
    return words_.count(CRefString::FromWide(word).GetText()) != 0;
  }
  std::vector<int32_t> sessions;

 private:
  std::set<std::string> words_;
};

std::vector<std::string> Segments(const std::string& mdf, IMdfKnownWords* words = nullptr,
                                  int32_t* status = nullptr) {
  CMdfDocumentFile file("out.mdf");
  EXPECT_TRUE(file.OpenSource(std::make_unique<CMdfMemorySource>(mdf)));
  EXPECT_TRUE(file.BeginRead());
  (void)file.ReadDocumentHeader();
  std::vector<std::string> segments;
  CRefString segment;
  while (file.ReadParagraphText(words, 3, segment)) {
    segments.emplace_back(segment.GetText(), segment.GetLength());
    // Keeps a reader that does not come to its end from filling the memory.
    if (segments.size() > 100000) break;
  }
  // Taken after the loop, so it tells whether the reading ended normally or at a fault.
  if (status != nullptr) *status = file.GetStatus();
  return segments;
}

using Strings = std::vector<std::string>;

// The document file's record store needs the temporary directory role.
class SegmentReaderTest : public CFileLayerTest {};

// A tab cuts (it lays out columns); a line break cuts only where a
// sentence ends or none has begun: inside a sentence it parts two words,
// as a blank does.
TEST_F(SegmentReaderTest, CutsAtSentenceEndsTabsAndGroups) {
  // Markup does not cut by itself. In "The<pL1>dog sleeps.<pL1>The<pL1>cat." the first and third
  // pL stand inside a sentence, while the second follows a full stop and so opens the next
  // segment. In "3.5 kg." no blank follows the first stop, so nothing is cut there.
  struct Case {
    std::string mdf;
    Strings segments;
  } cases[] = {
      {"One. Two.", {"One. ", "Two."}},
      {"Dr. Who", {"Dr. ", "Who"}},
      {"3.5 kg.", {"3.5 kg."}},
      {"a\tb", {"a\t", "b"}},
      {"Name\tAge\tCity", {"Name\t", "Age\t", "City"}},
      {"One.\tTwo.", {"One.\t", "Two."}},
      {"\tIndented.", {"\t", "Indented."}},
      {"Yes!\" No", {"Yes!\" ", "No"}},
      {"Hi (there.) Go", {"Hi (there.) ", "Go"}},
      {"Bold <cb1l1>word<cb1l0> here.", {"Bold <cb1l1>word<cb1l0> here."}},
      {"A <dq0>b", {"A b"}},
      {"The house<pL1b00000004\\060br\\062>is big.", {"The house<pL1b00000004\\060br\\062>is big."}},
      {"The<pL1>dog sleeps.<pL1>The<pL1>cat.", {"The<pL1>dog sleeps.", "<pL1>The<pL1>cat."}},
      {"<pL1>Line", {"<pL1>Line"}},
      {"<pa1n0000>text<pa1n0000>more", {"<pa1n0000>text", "<pa1n0000>more"}},
      {"x<sa1><sZ1>y", {"x", "<sa1><sZ1>", "y"}},
      {"\\065\\060b\\092\\062 \\12", {"A\\060b\\092\\062 \\12"}},
      {"", {}},
      {"<xq1>", {}},
      {"Wait... what?", {"Wait... ", "what?"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Segments(c.mdf), c.segments) << c.mdf;
}

TEST_F(SegmentReaderTest, KnownWordsKeepTheirFullStop) {
  CFakeKnownWords words({"Dr."});
  // Without the word list "Dr. " would be a segment, as in the table above. The word is looked up
  // with its full stop, so the set must hold "Dr." and not "Dr".
  EXPECT_EQ(Segments("Dr. Who. Yes", &words), (Strings{"Dr. Who. ", "Yes"}));
  EXPECT_FALSE(words.sessions.empty());
  for (int32_t session : words.sessions) EXPECT_EQ(session, 3);
}

TEST_F(SegmentReaderTest, UnescapeTextCases) {
  // Three decimal digits after a backslash give one byte, taken modulo 256: 321 - 256 = 65, which
  // is 'A'. Codes 060, 062 and 092 stay escaped, as they stand for '<', '>' and the backslash. A
  // backslash without three digits after it is kept as it is.
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"\\065", "A"},        {"a\\060b", "a\\060b"}, {"\\092\\062", "\\092\\062"},
      {"x\\", "x\\"},        {"x\\12", "x\\12"},     {"\\abc", "\\abc"},
      {"\\321", "A"},        {"\\\\065", "\\A"},     {"\\000", std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    CRefString text = CRefString::FromBytes(c.in.data(), static_cast<uint32_t>(c.in.size()));
    UnescapeText(text);
    EXPECT_EQ(std::string(text.GetText(), text.GetLength()), c.out) << c.in;
  }
}

TEST_F(SegmentReaderTest, BodyWithoutSentenceEndsIsCutIntoBoundedSegments) {
  std::string body;
  while (body.size() < 1024 * 1024) body += "word ";
  const Strings segments = Segments(body);
  size_t total = 0;
  for (const std::string& s : segments) {
    EXPECT_LE(s.size(), kMdfSegmentHardBound);
    total += s.size();
  }
  // The sum shows that cutting neither drops nor repeats bytes, blanks at the cuts included.
  EXPECT_EQ(total, body.size());
  // Without blanks the hard bound cuts.
  const Strings solid = Segments(std::string(100000, 'x'));
  // Four pieces can hold 100000 bytes only if the bound is at least 25000, so a change of the
  // constant can change this count.
  ASSERT_EQ(solid.size(), 4u);
  EXPECT_EQ(solid[0].size(), kMdfSegmentHardBound);
}

TEST_F(SegmentReaderTest, MalformedMarkupEndsWithStatus) {
  int32_t status = 0;
  // The finished sentence is still delivered; the text behind the bad element is not.
  EXPECT_EQ(Segments("Fine. <cb2l1>lost", nullptr, &status), (Strings{"Fine. "}));
  EXPECT_EQ(status, kMdfStatusMalformed);
}

}  // namespace segment_reader_test
