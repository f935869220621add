#include "documents/MdfDocument.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "converter/Convert.h"
#include "documents/ConverterRun.h"
#include "documents/mdf/MdfStatus.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "support/TempDirectoryTest.h"

namespace mdf_document_test {

// The scratch directory is the program directory and the temporary one;
// each test puts the converter library it wants into it.
class MdfDocumentTest : public CTempDirectoryTest {
 protected:
  void Install(const char* library) {
    std::error_code error;
    std::filesystem::copy_file(library, scratch_.FilePath(kConverterLibraryName),
                               std::filesystem::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << error.message();
  }
  CRefString Path(const std::string& leaf) const { return Name(leaf); }
  // The MDF body the converter makes of a file, to compare documents by
  // their paragraphs, styles, formats and text.
  std::string BodyOf(const std::string& leaf) {
    const std::string mdf = leaf + ".compare.mdf";
    EXPECT_EQ(mdfconv::Convert(scratch_.FilePathText(leaf).c_str(), scratch_.FilePathText(mdf).c_str()), 0);
    std::string bytes;
    EXPECT_TRUE(scratch_.ReadFile(mdf, bytes));
    const size_t at = bytes.find("<sv0n0001>");
    return at == std::string::npos ? std::string() : bytes.substr(at);
  }
};

std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

bool Exists(const CRefString& name) {
  return PlatformPathTaken(ToNativePath(std::string(name.GetText(), name.GetLength())));
}

// Upper-cases the text outside markup and escapes, as a translation that
// keeps every format on its word would.
std::string UpperOutsideMarkup(const std::string& mdf) {
  std::string out = mdf;
  bool inElement = false;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '<') inElement = true;
    if (!inElement) out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i])));
    if (out[i] == '>') inElement = false;
  }
  return out;
}

const char kHtml[] =
    "<html><head><title>Notes</title></head><body><h1>A title</h1>"
    "<p>Some <b>bold <i>and italic</i></b> words.</p><ul><li>one</li><li>two</li></ul></body></html>";
const char kRtf[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1\\sbasedon0 heading 1;}}"
    "\\pard\\s1 A title\\par\\pard Some {\\b bold {\\i and italic}} words.\\par}";
const char kText[] = "First line. Second sentence.\r\n\r\nLast line\r\n";

TEST_F(MdfDocumentTest, ANewDocumentStartsWithItsStyleTable) {
  CMdfDocument document;
  ASSERT_FALSE(document.HasFailed());
  EXPECT_EQ(Text(document.GetFileName()), "M2");
  ASSERT_EQ(document.GetCount(), 2);
  ASSERT_TRUE(document.MoveTo(0));
  EXPECT_EQ(Text(document.GetCurrent().fields[0]), "<sv0n0001><si0v+00003600v+00003600v+00023400v+00032400>");
  ASSERT_TRUE(document.MoveTo(1));
  EXPECT_EQ(Text(document.GetCurrent().fields[0]), "<pa1n1024>");
  const CRefString resolved = document.GetDocumentFile()->GetStyleSheet().ResolveStyle(1024, true).ToText();
  EXPECT_NE(Text(resolved).find("<pS0n0256>"), std::string::npos) << Text(resolved);
}

// Import, export with the records as they came: the same document.
TEST_F(MdfDocumentTest, DocumentsComeBackUnchangedThroughTheRecords) {
  Install(WB_CONVERTER_LIBRARY);
  struct SCase {
    std::string source;
    std::string content;
    std::string target;
  };
  const std::vector<SCase> cases = {
      {"in.txt", kText, "out.txt"}, {"in.html", kHtml, "out.html"}, {"in.rtf", kRtf, "out.rtf"}};
  for (const SCase& c : cases) {
    ASSERT_TRUE(scratch_.WriteFile(c.source, c.content));
    CMdfDocument document;
    document.Import(Path(c.source));
    ASSERT_FALSE(document.HasFailed()) << c.source << " " << document.TakeStatus();
    EXPECT_GE(document.GetCount(), 3) << c.source;
    EXPECT_EQ(document.GetIndex(), 0);
    EXPECT_FALSE(Exists(document.GetWorkFileName()));
    document.Export(1, Path(c.target), CRefString());
    ASSERT_FALSE(document.HasFailed()) << c.target << " " << document.TakeConverterError();
    EXPECT_FALSE(Exists(document.GetWorkFileName()));
    if (c.target == "out.txt") {
      EXPECT_EQ(scratch_.ReadFile(c.target), c.content);
    } else {
      EXPECT_EQ(BodyOf(c.target), BodyOf(c.source)) << c.target;
    }
  }
}

// A translation that changes every word but keeps the markup: the words
// change, the formats stay on the same words, the unfound-word marks go.
TEST_F(MdfDocumentTest, TranslatedRecordsKeepTheirFormatsOnTheirWords) {
  Install(WB_CONVERTER_LIBRARY);
  ASSERT_TRUE(scratch_.WriteFile("in.html", kHtml));
  CMdfDocument document;
  document.Import(Path("in.html"));
  ASSERT_FALSE(document.HasFailed());
  for (int32_t i = 0; i < document.GetCount(); ++i) {
    ASSERT_TRUE(document.MoveTo(i));
    CSegmentRecord& record = document.GetCurrent();
    record.fields[1] = CRefString(("<cz1l1>" + UpperOutsideMarkup(Text(record.fields[0])) + "<cz1l0>").c_str());
  }
  document.Export(1, Path("out.html"), CRefString("Translated"));
  ASSERT_FALSE(document.HasFailed());
  const std::string html = scratch_.ReadFile("out.html");
  EXPECT_NE(html.find("<title>Translated</title>"), std::string::npos) << html;
  EXPECT_NE(html.find("<h1>A TITLE</h1>"), std::string::npos) << html;
  EXPECT_NE(html.find("<p>SOME <b>BOLD </b><b><i>AND ITALIC</i></b> WORDS.</p>"), std::string::npos) << html;
  EXPECT_NE(html.find("<li>ONE</li>"), std::string::npos) << html;
  EXPECT_EQ(html.find("cz1"), std::string::npos);
}

TEST_F(MdfDocumentTest, ConverterFailuresKeepTheirResult) {
  ASSERT_TRUE(scratch_.WriteFile("in.txt", kText));
  ASSERT_TRUE(scratch_.WriteFile("broken.rtf", "{\\rtf1 {\\b never closed"));
  struct SCase {
    const char* library;  // null: none installed
    const char* source;
    int32_t result;
  };
  const std::vector<SCase> cases = {
      {nullptr, "in.txt", kConverterNotLoaded},
      {WB_NOENTRY_CONVERTER_LIBRARY, "in.txt", kConverterNoEntry},
      {WB_CONVERTER_LIBRARY, "broken.rtf", 5},
  };
  for (const SCase& c : cases) {
    std::filesystem::remove(scratch_.FilePath(kConverterLibraryName));
    if (c.library != nullptr) Install(c.library);
    CMdfDocument document;
    document.Import(Path(c.source));
    EXPECT_TRUE(document.HasConverterError()) << c.source;
    EXPECT_EQ(document.TakeConverterError(), c.result) << c.source;
    EXPECT_EQ(document.TakeStatus(), kDocumentConverterFailed);
    EXPECT_FALSE(Exists(document.GetWorkFileName())) << "the work file holds the document's text";
  }
}

// A path the converter cannot take whole is refused before anything is
// touched: the records stay, and no file of that name is read or made.
TEST_F(MdfDocumentTest, APathTooLongIsRefusedWhole) {
  Install(WB_CONVERTER_LIBRARY);
  const std::string longLeaf = std::string(196 - root_.size(), 'x') + ".txt";
  ASSERT_EQ((root_ + longLeaf).size(), 200u);
  CMdfDocument document;
  document.Import(Path(longLeaf));
  EXPECT_EQ(document.TakeConverterError(), kConverterPathTooLong);
  EXPECT_EQ(document.TakeStatus(), kDocumentConverterFailed);
  EXPECT_EQ(document.GetCount(), 2);
  document.Export(0, Path(longLeaf), CRefString());
  EXPECT_EQ(document.TakeConverterError(), kConverterPathTooLong);
  EXPECT_FALSE(scratch_.Exists(longLeaf.substr(0, 127 - root_.size())));
}

// Work files whose text the engine cannot rely on fail the import with a
// status instead of giving a shortened document.
TEST_F(MdfDocumentTest, AWorkFileThatBreaksTheRulesFailsTheImport) {
  Install(WB_COPY_CONVERTER_LIBRARY);
  struct SCase {
    const char* name;
    std::string mdf;
  };
  const std::vector<SCase> cases = {
      {"element in body", "<dx0s\"MDF file\"><da0s\"x\"><sv0n0001><pa1n1024>text<da0s\"again\">more"},
      {"style in body", "<dx0s\"MDF file\"><da0s\"x\"><sv0n0001><pa1n1024>t<de0n0003n0003n0000s\"N\"l1><df0>u"},
      {"cut element", "<dx0s\"MDF file\"><da0s\"x\"><sv0n0001><pa1n1024>text<cb1"},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(scratch_.WriteFile("in.mdf", c.mdf));
    CMdfDocument document;
    document.Import(Path("in.mdf"));
    EXPECT_TRUE(document.HasFailed()) << c.name;
    EXPECT_NE(document.TakeStatus(), 0) << c.name;
    EXPECT_FALSE(document.HasConverterError()) << c.name;
  }
}

TEST_F(MdfDocumentTest, TwoDocumentsConvertAtOnce) {
  Install(WB_CONVERTER_LIBRARY);
  ASSERT_TRUE(scratch_.WriteFile("a.txt", "alpha\n"));
  ASSERT_TRUE(scratch_.WriteFile("b.txt", "beta\n"));
  CMdfDocument first;
  CMdfDocument second;
  EXPECT_NE(Text(first.GetWorkFileName()), Text(second.GetWorkFileName()));
  first.Import(Path("a.txt"));
  second.Import(Path("b.txt"));
  ASSERT_FALSE(first.HasFailed());
  ASSERT_FALSE(second.HasFailed());
  first.Export(0, Path("a-out.txt"), CRefString());
  second.Export(0, Path("b-out.txt"), CRefString());
  EXPECT_EQ(scratch_.ReadFile("a-out.txt"), "alpha\n");
  EXPECT_EQ(scratch_.ReadFile("b-out.txt"), "beta\n");
}

}  // namespace mdf_document_test
