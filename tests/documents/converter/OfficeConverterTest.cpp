#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "converter/Convert.h"
#include "converter/DocumentEvents.h"
#include "converter/ZipXml.h"
#include "OfficeFixtures.h"
#include "support/ScratchDir.h"

namespace office_converter_test {

class OfficeConverterTest : public ::testing::Test {
 protected:
  void TearDown() override { mdfconv::SetMaxZipMemberForTests(mdfconv::kMaxZipMember); }

  int Convert(const std::string& in, const std::string& out) {
    return mdfconv::Convert(scratch_.FilePathText(in).c_str(), scratch_.FilePathText(out).c_str());
  }
  // The body of the MDF the converter makes of the file.
  std::string Body(const std::string& leaf) {
    EXPECT_EQ(Convert(leaf, leaf + ".mdf"), 0) << leaf;
    const std::string mdf = scratch_.ReadFile(leaf + ".mdf");
    const size_t at = mdf.find("<sv0n0001>");
    return at == std::string::npos ? mdf : mdf.substr(at + 10);
  }

  CScratchDir scratch_;
};

// The same document in both office formats reads as the same MDF body;
// writing it back and reading again keeps it.
TEST_F(OfficeConverterTest, OfficeDocumentsKeepStylesRunsAndTextBothWays) {
  ASSERT_TRUE(office_fixtures::WriteOdt(scratch_.FilePathText("in.odt"), office_fixtures::OdtBody()));
  ASSERT_TRUE(office_fixtures::WriteDocx(scratch_.FilePathText("in.docx"),
                                         office_fixtures::DocxDocument(office_fixtures::DocxBody())));
  const std::string odt = Body("in.odt");
  const std::string docx = Body("in.docx");
  EXPECT_EQ(odt.substr(0, odt.find("<pa1n1034>")), "<pa1n1026>A title");
  EXPECT_NE(odt.find("Some <ca1l1>bold<ca1l0> and <cb1l1>italic<cb1l0> caf\xE9\tx  y<eb1>z"), std::string::npos) << odt;
  EXPECT_NE(odt.find("<pa1n1031>one<pa1n1031>two<pa1n1033>cell"), std::string::npos) << odt;
  EXPECT_NE(docx.find("Some <ca1l1>bold<ca1l0> and <cb1l1>italic<cb1l0> caf\xE9\tx  y<eb1>z"), std::string::npos)
      << docx;
  EXPECT_NE(docx.find("<pa1n1031>one<pa1n1031>two<pa1n1033>cell"), std::string::npos) << docx;
  // The named paragraph styles come through by name.
  EXPECT_NE(scratch_.ReadFile("in.odt.mdf").find("s\"Text body\""), std::string::npos);
  EXPECT_NE(scratch_.ReadFile("in.docx.mdf").find("s\"BodyText\""), std::string::npos);

  for (const std::string& source : {std::string("in.odt"), std::string("in.docx")}) {
    for (const std::string& target : {std::string("out.odt"), std::string("out.docx")}) {
      ASSERT_EQ(Convert(source + ".mdf", target), 0) << source << " " << target;
      const std::string again = Body(target);
      // Paragraph styles are numbered by first use; compare the text and
      // formats paragraph by paragraph.
      EXPECT_NE(again.find("Some <ca1l1>bold<ca1l0> and <cb1l1>italic<cb1l0> caf\xE9\tx  y<eb1>z"),
                std::string::npos)
          << source << " -> " << target << "\n" << again;
      EXPECT_NE(again.find("<pa1n1031>one<pa1n1031>two<pa1n1033>cell"), std::string::npos) << again;
      EXPECT_EQ(again.substr(0, 17), "<pa1n1026>A title");
    }
  }
}

// The source archive is carried into the written one only while it still
// matches the document read from it; otherwise a new archive holds the
// text alone.
TEST_F(OfficeConverterTest, ASourceThatNoLongerMatchesGivesANewArchive) {
  const std::string source = scratch_.FilePathText("in.odt");
  ASSERT_TRUE(office_fixtures::WriteOdt(source, office_fixtures::OdtBody()));
  (void)Body("in.odt");
  const auto hasLogo = [this](const std::string& leaf) {
    return mdfconv::CZipReader(scratch_.FilePathText(leaf).c_str()).Has("Pictures/logo.png");
  };
  struct SCase {
    const char* target;
    const char* change;  // null: the source is removed
    bool carried;
  };
  const std::vector<SCase> cases = {
      {"same.odt", "", true},
      {"changed.odt", "<text:p>added</text:p>", false},
      {"gone.odt", nullptr, false},
  };
  for (const SCase& c : cases) {
    if (c.change == nullptr) {
      ASSERT_EQ(std::remove(source.c_str()), 0);
    } else {
      ASSERT_TRUE(office_fixtures::WriteOdt(source, std::string(c.change) + office_fixtures::OdtBody()));
    }
    ASSERT_EQ(Convert("in.odt.mdf", c.target), 0) << c.target;
    EXPECT_EQ(hasLogo(c.target), c.carried) << c.target;
    const std::string again = Body(c.target);
    EXPECT_EQ(again.find("added"), std::string::npos) << c.target;
    EXPECT_NE(again.find("Some <ca1l1>bold<ca1l0> and <cb1l1>italic<cb1l0> caf\xE9\tx  y<eb1>z"), std::string::npos)
        << c.target << "\n" << again;
    EXPECT_NE(again.find("<pa1n1031>one<pa1n1031>two<pa1n1033>cell"), std::string::npos) << again;
  }
}

TEST_F(OfficeConverterTest, BrokenOrOversizedOfficeDocumentsAreRefused) {
  struct SCase {
    const char* name;
    std::vector<mdfconv::SZipMember> members;
    int result;
  };
  const std::string big = office_fixtures::DocxDocument(
      "<w:p><w:r><w:t>" + std::string(4000, 'x') + "</w:t></w:r></w:p>");
  const std::vector<SCase> cases = {
      {"malformed.docx", {{"word/document.xml", "<w:document><w:body><w:p></w:body>", false}}, mdfconv::kMalformed},
      {"empty.docx", {{"other.xml", "<x/>", false}}, mdfconv::kMalformed},
      {"oversized.docx", {{"word/document.xml", big, false}}, mdfconv::kPastLimit},
  };
  mdfconv::SetMaxZipMemberForTests(2000);
  for (const SCase& c : cases) {
    ASSERT_TRUE(mdfconv::WriteZip(scratch_.FilePathText(c.name).c_str(), c.members)) << c.name;
    EXPECT_EQ(Convert(c.name, std::string(c.name) + ".mdf"), c.result) << c.name;
    EXPECT_FALSE(scratch_.Exists(std::string(c.name) + ".mdf")) << c.name;
  }
  mdfconv::SetMaxZipMemberForTests(mdfconv::kMaxZipMember);
  // Well-formed, but nested past the bound (the XML library's own, which
  // lies just below ours, answers first).
  std::string deep = "x";
  for (int i = 0; i < 300; ++i) deep = "<text:span>" + deep + "</text:span>";
  ASSERT_TRUE(office_fixtures::WriteOdt(scratch_.FilePathText("deep.odt"), "<text:p>" + deep + "</text:p>"));
  EXPECT_EQ(Convert("deep.odt", "deep.mdf"), mdfconv::kMalformed);
  EXPECT_FALSE(scratch_.Exists("deep.mdf"));
  ASSERT_TRUE(scratch_.WriteFile("text.docx", "not a zip archive"));
  EXPECT_EQ(Convert("text.docx", "text.mdf"), mdfconv::kMalformed);
}

}  // namespace office_converter_test
