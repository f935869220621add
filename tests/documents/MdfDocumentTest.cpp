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
// change, the markup around them comes back as it was, the unfound-word
// marks go.
TEST_F(MdfDocumentTest, TranslatedRecordsKeepTheirMarkupAroundTheirWords) {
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
  EXPECT_EQ(scratch_.ReadFile("out.html"),
            "<html><head><title>NOTES</title></head><body><h1>A TITLE</h1>"
            "<p>SOME <b>BOLD <i>AND ITALIC</i></b> WORDS.</p><ul><li>ONE</li><li>TWO</li></ul></body></html>");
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

// Paths as long as the system takes go to the converter whole; a longer
// one is refused before anything is touched: the records stay, and no
// file of that name is read or made.
TEST_F(MdfDocumentTest, PathsGoWholeUpToTheSystemsLimit) {
  Install(WB_CONVERTER_LIBRARY);
  const std::string deep = "deep/" + std::string(100, 'd') + "/" + std::string(100, 'e') + "/";
  ASSERT_TRUE(scratch_.WriteFile(deep + "in.txt", kText));
  ASSERT_GT((root_ + deep + "in.txt").size(), 200u);
  CMdfDocument document;
  document.Import(Path(deep + "in.txt"));
  ASSERT_FALSE(document.HasFailed()) << document.TakeConverterError();
  document.Export(0, Path(deep + "out.txt"), CRefString());
  ASSERT_FALSE(document.HasFailed()) << document.TakeConverterError();
  EXPECT_EQ(scratch_.ReadFile(deep + "out.txt"), kText);

  const std::string tooLong = std::string(PlatformMaxPathLength() + 10 - root_.size(), 'x') + ".txt";
  CMdfDocument refused;
  refused.Import(Path(tooLong));
  EXPECT_EQ(refused.TakeConverterError(), kConverterPathTooLong);
  EXPECT_EQ(refused.TakeStatus(), kDocumentConverterFailed);
  EXPECT_EQ(refused.GetCount(), 2);
}

// The target is written beside it under a name of the document's own and
// renamed at the end: a target whose directory cannot take a file fails
// before any work, and a failed export leaves the file that was there as it
// was, with nothing beside it.
TEST_F(MdfDocumentTest, ATargetIsReplacedWholeOrNotAtAll) {
  Install(WB_CONVERTER_LIBRARY);
  ASSERT_TRUE(scratch_.WriteFile("in.txt", kText));
  ASSERT_TRUE(scratch_.WriteFile("out.txt", "what was there\n"));
  CMdfDocument missing;
  EXPECT_FALSE(missing.ReserveTarget(Path("no such directory/out.txt")));
  EXPECT_EQ(missing.TakeConverterError(), kConverterTargetUnwritable);

  CMdfDocument document;
  document.Import(Path("in.txt"));
  ASSERT_FALSE(document.HasFailed());
  ASSERT_TRUE(document.ReserveTarget(Path("out.txt")));
  // The converter fails: an ending it does not know and no format to go by.
  std::filesystem::remove(scratch_.FilePath(kConverterLibraryName));
  Install(WB_NOENTRY_CONVERTER_LIBRARY);
  document.Export(0, Path("out.txt"), CRefString());
  EXPECT_EQ(document.TakeConverterError(), kConverterNoEntry);
  EXPECT_EQ(scratch_.ReadFile("out.txt"), "what was there\n");
  for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path())) {
    EXPECT_EQ(entry.path().filename().string().find("out.txt.part"), std::string::npos) << entry.path();
  }

  std::filesystem::remove(scratch_.FilePath(kConverterLibraryName));
  Install(WB_CONVERTER_LIBRARY);
  CMdfDocument again;
  again.Import(Path("in.txt"));
  again.Export(0, Path("out.txt"), CRefString());
  ASSERT_FALSE(again.HasFailed()) << again.TakeConverterError();
  EXPECT_EQ(scratch_.ReadFile("out.txt"), kText);
}

// A target of any name the system takes is written, in a folder of any
// name: a leaf up to the longest name (whose file beside it must be
// shorter), a long ending, letters outside Windows-1252. A file that was
// there keeps its permissions; nothing stays beside the target.
TEST_F(MdfDocumentTest, AnyTargetTheSystemTakesIsWrittenKeepingWhatItWas) {
  Install(WB_CONVERTER_LIBRARY);
  ASSERT_TRUE(scratch_.WriteFile("in.txt", kText));
  const std::string polish = "\xC5\x81\xC3\xB3" "d\xC5\xBA";
  const size_t longest = PlatformMaxNameLength();
  const struct {
    std::string leaf;  // native, below the scratch directory
    bool there;        // a file of mode 0600 is there before
  } cases[] = {
      {std::string(longest - 4, 'n') + ".txt", false},
      {std::string(longest - 4, 'o') + ".txt", true},
      {std::string(longest - 4, 'p') + ".odt", false},
      {std::string(longest - 100, 'q') + "." + std::string(99, 'e'), false},
      // Two-byte letters where the name beside it must be cut.
      {std::string(longest - 31, 'r') + "\xC5\x81\xC5\x81" + std::string(23, 's') + ".txt", false},
      {"\xD0\x94\xD0\xBE/" + polish + ".txt", true},
      {"\xD0\x94\xD0\xBE/" + polish + ".docx", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaf.substr(0, 12) + "... (" + std::to_string(c.leaf.size()) + " bytes)");
    ASSERT_LE(c.leaf.size() - c.leaf.rfind('/') - 1, longest);
    const std::filesystem::path target = scratch_.FilePath(c.leaf);
    std::filesystem::create_directories(target.parent_path());
    if (c.there) {
      ASSERT_TRUE(scratch_.WriteFile(c.leaf, "what was there\n"));
      std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    CMdfDocument document;
    document.Import(Path("in.txt"));
    ASSERT_FALSE(document.HasFailed());
    document.Export(0, Path(FromNativePath(c.leaf)), CRefString());
    ASSERT_FALSE(document.HasFailed()) << document.TakeConverterError();
    const std::string ending = c.leaf.substr(c.leaf.rfind('.'));
    if (ending == ".odt" || ending == ".docx") {
      std::filesystem::copy_file(target, scratch_.FilePath("check" + ending));
      EXPECT_NE(BodyOf("check" + ending).find("Second sentence."), std::string::npos);
      std::filesystem::remove(scratch_.FilePath("check" + ending));
    } else {
      EXPECT_EQ(scratch_.ReadFile(c.leaf), kText);
    }
    if (c.there) {
      EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path())) {
      EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
    }
    std::filesystem::remove(target);
  }
}

// A target that is a loop of symbolic links names no file: it is refused
// and the links stay. A full device is a full disk, said as such.
TEST_F(MdfDocumentTest, ALoopOfLinksIsNoTargetAndAFullDiskIsSaid) {
  Install(WB_CONVERTER_LIBRARY);
  ASSERT_TRUE(scratch_.WriteFile("in.txt", kText));
  std::filesystem::create_symlink("loop-b.txt", scratch_.FilePath("loop-a.txt"));
  std::filesystem::create_symlink("loop-a.txt", scratch_.FilePath("loop-b.txt"));
  CMdfDocument looped;
  EXPECT_FALSE(looped.ReserveTarget(Path("loop-a.txt")));
  EXPECT_EQ(looped.TakeConverterError(), kConverterTargetLoop);
  EXPECT_TRUE(std::filesystem::is_symlink(scratch_.FilePath("loop-a.txt")));
  if (PlatformPathFacts("/dev/full").kind == kPathOther) {
    CMdfDocument full;
    full.Import(Path("in.txt"));
    ASSERT_FALSE(full.HasFailed());
    full.Export(0, CRefString("/dev/full"), CRefString());
    EXPECT_EQ(full.TakeConverterError(), kConverterDiskFull);
  }
}

// Definitions that come after the body has begun are the document's all
// the same: the import keeps the body whole and the export writes them in
// the header.
TEST_F(MdfDocumentTest, LateDefinitionsJoinTheHeader) {
  Install(WB_COPY_CONVERTER_LIBRARY);
  ASSERT_TRUE(scratch_.WriteFile(
      "in.mdf", "<dx0s\"MDF file\"><da0s\"x\"><sv0n0001><pa1n1024>text<dq0n0007>"
                "<de0n1030n1030n0000s\"Late\"l1><ca1l1><df0>more<pa1n1030>styled"));
  CMdfDocument document;
  document.Import(Path("in.mdf"));
  ASSERT_FALSE(document.HasFailed()) << document.TakeStatus();
  std::string body;
  for (int32_t i = 0; i < document.GetCount(); ++i) {
    ASSERT_TRUE(document.MoveTo(i));
    body += Text(document.GetCurrent().fields[0]);
  }
  // The paragraph after the s group comes with its flag cleared.
  EXPECT_EQ(body, "<sv0n0001><pa0n1024>textmore<pa1n1030>styled");
  document.Export(0, Path("out.mdf"), CRefString());
  ASSERT_FALSE(document.HasFailed());
  const std::string out = scratch_.ReadFile("out.mdf");
  const size_t start = out.find("<sv0n0001>");
  ASSERT_NE(start, std::string::npos) << out;
  EXPECT_LT(out.find("<dq0n0007>"), start) << out;
  EXPECT_LT(out.find("<de0n1030n1030n0000s\"Late\"l1><ca1l1><df0>"), start) << out;
  EXPECT_EQ(out.substr(start), body);
}

// Work files whose text the engine cannot rely on fail the import with a
// status instead of giving a shortened document.
TEST_F(MdfDocumentTest, AWorkFileThatBreaksTheRulesFailsTheImport) {
  Install(WB_COPY_CONVERTER_LIBRARY);
  const std::vector<std::string> cases = {
      "<dx0s\"MDF file\"><da0s\"x\"><sv0n0001><pa1n1024>text<cb1",
      "<dx0s\"MDF file\"><da0s\"x\"><sv0n0001><pa1n1024>t<de0n0003n0003n0000s\"N\"l1><ca1l1>u",
  };
  for (const std::string& mdf : cases) {
    ASSERT_TRUE(scratch_.WriteFile("in.mdf", mdf));
    CMdfDocument document;
    document.Import(Path("in.mdf"));
    EXPECT_TRUE(document.HasFailed()) << mdf;
    EXPECT_NE(document.TakeStatus(), 0) << mdf;
    EXPECT_FALSE(document.HasConverterError()) << mdf;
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
