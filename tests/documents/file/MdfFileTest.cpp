/*
 * Reads MDF texts through the document file, from memory or from disk, and checks the tokens, the
 * tables filled from the definitions and the header written from them. Import returns a file that
 * is opened and ready; ReadDocumentHeader then takes the definitions ahead of the body, and
 * ReadToken or ReadParagraphText walks the body. Definitions met in the body still change the
 * tables, so a header written after the reading contains them. A read that returns false can mean
 * the end or a fault, and the file's status tells which.
 */
#include "documents/file/MdfDocumentFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "documents/mdf/MdfStatus.h"
#include "platform/Environment.h"
#include "support/FileLayerTest.h"

namespace mdf_file_test {

// The length is passed on so that a NUL byte inside the text does not cut it short.
std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

// Reads the header of an MDF text and writes a new header from it.
class MdfFileTest : public CFileLayerTest {
 protected:
  // The source has to be opened before BeginRead, and both before any other read. The checks are
  // EXPECT, since ASSERT cannot be used in a function that returns a value.
  std::unique_ptr<CMdfDocumentFile> Import(const std::string& mdf) {
    auto file = std::make_unique<CMdfDocumentFile>("out.mdf");
    EXPECT_EQ(file->GetStatus(), 0);
    EXPECT_TRUE(file->OpenSource(std::make_unique<CMdfMemorySource>(mdf)));
    EXPECT_TRUE(file->BeginRead());
    return file;
  }
  std::string Header(CMdfDocumentFile& file) {
    CMdfStringSink sink;
    // Header and styles go to the same sink in this order, so the styles stand last in the text
    // the tests expect.
    EXPECT_TRUE(file.WriteHeader(&sink));
    EXPECT_TRUE(file.WriteStyles(&sink));
    return sink.Text();
  }
};

TEST_F(MdfFileTest, HeaderIsReadAndWrittenAgain) {
  auto file = Import(
      "<dx0s\"MDF file\"><da0s\"Report\"><dh0n0003s\"Arial\"s\"\"n0024s\"\">"
      "<dq0n0007><dh0n0001s\"Times\"s\"\"n0010s\"\"><ek1l1>"
      "<de0n0003n0003n0000s\"Normal\"l1><cz1l1><df0>Body text");
  ASSERT_TRUE(file->ReadDocumentHeader());
  EXPECT_EQ(Text(file->GetDocumentName()), "Report");
  EXPECT_EQ(file->GetFontTable().GetCount(), 2u);
  EXPECT_EQ(file->GetStyleSheet().GetCount(), 1u);
  // The header reading stops at the first body text without losing it: the next token is that
  // text.
  ASSERT_TRUE(file->ReadToken());
  EXPECT_EQ(file->GetTokenKind(), kMdfTokenText);
  EXPECT_EQ(Text(file->GetTokenText()), "Body text");
  EXPECT_FALSE(file->ReadToken());
  // The output is not in input order. The other elements, dq and ek, come first, then the fonts by
  // number, 1 before 3 although 3 was read first, and then the style with its contents.
  EXPECT_EQ(Header(*file),
            "<dx0s\"MDF file\"><da0s\"Report\"><dq0n0007><ek1l1>"
            "<dh0n0001s\"Times\"s\"\"n0010s\"\"><dh0n0003s\"Arial\"s\"\"n0024s\"\">"
            "<de0n0003n0003n0000s\"Normal\"l1><cz1l1><df0>");
  EXPECT_EQ(file->GetStatus(), 0);
}

TEST_F(MdfFileTest, BodyFirstLeavesTheNameEmpty) {
  auto file = Import("Just text<pa1n0000>");
  // A text without any header elements is no error: the call succeeds and leaves the first body
  // text for ReadToken.
  ASSERT_TRUE(file->ReadDocumentHeader());
  EXPECT_TRUE(file->GetDocumentName().IsEmpty());
  ASSERT_TRUE(file->ReadToken());
  EXPECT_EQ(Text(file->GetTokenText()), "Just text");
  ASSERT_TRUE(file->ReadToken());
  EXPECT_EQ(file->GetTokenKind(), kMdfTokenParagraph);
}

TEST_F(MdfFileTest, BodyTokensByKind) {
  auto file = Import("<sa1><sZ1><pa1n0000>a<cb1l1>b<dq0>c");
  ASSERT_TRUE(file->ReadDocumentHeader());
  // The two s elements come as one token, which is why the next read already gives the paragraph.
  ASSERT_TRUE(file->ReadToken());
  EXPECT_EQ(file->GetTokenKind(), kMdfTokenStyleRun);
  ASSERT_TRUE(file->ReadToken());
  // A paragraph right after a style run comes with its flag cleared.
  EXPECT_EQ(Text(file->GetTokenElements().ToText()), "<pa0n0000>");
  // This read takes the text "a", which is not checked; the one after it gives the character
  // element.
  ASSERT_TRUE(file->ReadToken());
  ASSERT_TRUE(file->ReadToken());
  EXPECT_EQ(file->GetTokenKind(), kMdfTokenCharacter);
  ASSERT_TRUE(file->ReadToken());
  EXPECT_EQ(Text(file->GetTokenText()), "b");
  // A d element in the body is the header's: the body goes on past it.
  ASSERT_TRUE(file->ReadToken());
  EXPECT_EQ(Text(file->GetTokenText()), "c");
  EXPECT_FALSE(file->ReadToken());
  EXPECT_EQ(file->GetStatus(), 0);
}

// Fonts, styles and the name defined in the body go to the file's tables,
// other document elements to those it preserves; the body's text is whole.
TEST_F(MdfFileTest, LateDefinitionsJoinTheTables) {
  auto file = Import(
      "<pa1n1024>one<dh0n0007s\"Late Font\"s\"\"n0020s\"\">two<de0n1040n1040n0000s\"Late\"l1><cb1l1><df0>"
      "three<da0s\"Renamed\">four<dq0n0003>five");
  ASSERT_TRUE(file->ReadDocumentHeader());
  std::string text;
  while (file->ReadToken()) text += Text(file->GetTokenText());
  EXPECT_EQ(file->GetStatus(), 0);
  EXPECT_EQ(text, "onetwothreefourfive");
  EXPECT_EQ(Text(file->GetDocumentName()), "Renamed");
  // The argument is a position in the table, not the font's number, which is 7.
  EXPECT_EQ(Text(file->GetFontTable().GetAt(0).name), "Late Font");
  EXPECT_EQ(Text(file->GetStyleSheet().ResolveStyle(1040, true).ToText()), "<cb1l1>");
  const std::string header = Header(*file);
  EXPECT_NE(header.find("<dq0n0003>"), std::string::npos) << header;
  EXPECT_NE(header.find("<de0n1040n1040n0000s\"Late\"l1><cb1l1><df0>"), std::string::npos) << header;
}

TEST_F(MdfFileTest, MalformedBodyLeavesAStatus) {
  auto file = Import("Text<cb2l1>more");
  ASSERT_TRUE(file->ReadDocumentHeader());
  ASSERT_TRUE(file->ReadToken());
  // The text ahead of the bad element was still handed out; the failure comes with the read that
  // reaches it.
  EXPECT_FALSE(file->ReadToken());
  EXPECT_EQ(file->GetStatus(), kMdfStatusMalformed);
}

TEST_F(MdfFileTest, UnterminatedStyleInHeaderLeavesAStatus) {
  // The style opened by de has no closing df, so the header reading runs into the text and fails
  // there, before any body token is asked for.
  auto file = Import("<da0s\"x\"><de0n0003n0003n0000s\"N\"l1><cz1l1>" + std::string(1000, 'x'));
  EXPECT_FALSE(file->ReadDocumentHeader());
  EXPECT_EQ(file->GetStatus(), kMdfStatusMalformed);
}

TEST_F(MdfFileTest, PreservedChainIsWrittenWholeInPieces) {
  // An element over 4095 bytes with a NUL byte inside its string value.
  std::string value(9000, 'v');
  value[5000] = '\0';
  const std::string element = "<dq0s\"" + value + "\">";
  auto file = Import("<da0s\"N\">" + element + "<dr0>body");
  ASSERT_TRUE(file->ReadDocumentHeader());
  // The leading dx element is not in the input; the writer puts it there itself. The long element
  // must come back byte for byte, 9008 bytes with its markup.
  EXPECT_EQ(Header(*file), "<dx0s\"MDF file\"><da0s\"N\">" + element + "<dr0>");
}

TEST_F(MdfFileTest, UnreadableFileFailsToOpen) {
  CMdfFile file(Name("missing.mdf"), false);
  // A failed open does not throw. It leaves a status, and the reads that follow return false.
  EXPECT_EQ(file.GetStatus(), kMdfStatusOutOfRoom);
  EXPECT_FALSE(file.BeginRead());
  CMdfElement element;
  EXPECT_FALSE(file.ReadHeader(element));
}

TEST_F(MdfFileTest, ReadsAFileFromDisk) {
  ASSERT_TRUE(scratch_.WriteFile("in.mdf", "<da0s\"Disk\">Hello"));
  CMdfDocumentFile file("out.mdf");
  ASSERT_TRUE(file.Open(Name("in.mdf")));
  ASSERT_TRUE(file.BeginRead());
  ASSERT_TRUE(file.ReadDocumentHeader());
  EXPECT_EQ(Text(file.GetDocumentName()), "Disk");
  CRefString segment;
  ASSERT_TRUE(file.ReadParagraphText(nullptr, 0, segment));
  EXPECT_EQ(Text(segment), "Hello");
  // The single text was handed out by the first call, so the second finds the end of the body.
  EXPECT_FALSE(file.ReadParagraphText(nullptr, 0, segment));
}

}  // namespace mdf_file_test
