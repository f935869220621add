#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "converter/Convert.h"
#include "converter/DocumentEvents.h"
#include "converter/ZipXml.h"
#include "support/OfficeFixtures.h"
#include "support/RichDocuments.h"
#include "support/ScratchDir.h"

namespace office_converter_test {

class OfficeConverterTest : public ::testing::Test {
 protected:
  void TearDown() override { mdfconv::SetMaxZipMemberForTests(mdfconv::kMaxZipMember); }

  int Convert(const std::string& in, const std::string& out) {
    return mdfconv::Convert(scratch_.FilePathText(in).c_str(), scratch_.FilePathText(out).c_str());
  }
  // The body of the MDF the converter makes of the file, whole.
  std::string FullBody(const std::string& leaf) {
    EXPECT_EQ(Convert(leaf, leaf + ".mdf"), 0) << leaf;
    const std::string mdf = scratch_.ReadFile(leaf + ".mdf");
    const size_t at = mdf.find("<sv0n0001>");
    return at == std::string::npos ? mdf : mdf.substr(at + 10);
  }
  // The body without the runs' carried contexts, to compare what the
  // converter maps across formats.
  std::string Body(const std::string& leaf) { return office_fixtures::WithoutContexts(FullBody(leaf)); }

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
  EXPECT_NE(odt.find("Some <ca1l1>bold<ca1l0> and <cb1l1>italic<cb1l0> caf\xE9\tx  y<pL1>z"), std::string::npos) << odt;
  EXPECT_NE(odt.find("<pa1n1031>one<pa1n1031>two<pa1n1033>cell"), std::string::npos) << odt;
  EXPECT_NE(docx.find("Some <ca1l1>bold<ca1l0> and <cb1l1>italic<cb1l0> caf\xE9\tx  y<pL1>z"), std::string::npos)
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
      EXPECT_NE(again.find("Some <ca1l1>bold<ca1l0> and <cb1l1>italic<cb1l0> caf\xE9\tx  y<pL1>z"),
                std::string::npos)
          << source << " -> " << target << "\n" << again;
      EXPECT_NE(again.find("<pa1n1031>one<pa1n1031>two<pa1n1033>cell"), std::string::npos) << again;
      EXPECT_EQ(again.substr(0, 17), "<pa1n1026>A title");
    }
  }
}

// A style that the body first uses far into a long document, past what the
// converter keeps in memory, is still declared ahead of the body, and the
// body comes after it whole and in order.
TEST_F(OfficeConverterTest, StylesFirstUsedDeepInTheBodyAreDeclaredBeforeIt) {
  const int paragraphs = 3000;  // some 100 KB of MDF body
  std::string odt;
  std::string docx;
  for (int i = 0; i < paragraphs; ++i) {
    const std::string text = "Paragraph " + std::to_string(i) + " of a long document, kept in order.";
    const char* const style = i == paragraphs - 1 ? "Quotations" : i == 1 ? "Text_20_body" : "Standard";
    odt += std::string("<text:p text:style-name=\"") + style + "\">" + text + "</text:p>";
    const char* const id = i == paragraphs - 1 ? "Quote" : i == 1 ? "BodyText" : "Normal";
    docx += std::string("<w:p><w:pPr><w:pStyle w:val=\"") + id + "\"/></w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
  }
  ASSERT_TRUE(office_fixtures::WriteOdt(scratch_.FilePathText("long.odt"), odt));
  ASSERT_TRUE(office_fixtures::WriteDocx(scratch_.FilePathText("long.docx"), office_fixtures::DocxDocument(docx)));
  struct SCase {
    const char* leaf;
    const char* second;  // the named styles, in the order of first use
    const char* last;
  };
  for (const SCase& c : {SCase{"long.odt", "Text body", "Quotations"}, SCase{"long.docx", "BodyText", "Quote"}}) {
    ASSERT_EQ(Convert(c.leaf, std::string(c.leaf) + ".mdf"), 0) << c.leaf;
    const std::string mdf = office_fixtures::WithoutContexts(scratch_.ReadFile(std::string(c.leaf) + ".mdf"));
    const size_t body = mdf.find("<sv0n0001>");
    ASSERT_NE(body, std::string::npos) << c.leaf;
    // The ten styles every office document has (1024 to 1033), then the
    // named ones by first use.
    const std::string header = mdf.substr(0, body);
    EXPECT_NE(header.find("<de0n1034n1024n0000s\"" + std::string(c.second) + "\""), std::string::npos) << header;
    EXPECT_NE(header.find("<de0n1035n1024n0000s\"" + std::string(c.last) + "\""), std::string::npos) << header;
    EXPECT_EQ(mdf.find("<de0", body), std::string::npos) << c.leaf;
    size_t at = body + 10;  // past the text-free first group
    for (int i = 0; i < paragraphs; ++i) {
      const std::string style = i == paragraphs - 1 ? "1035" : i == 1 ? "1034" : "1024";
      const std::string paragraph =
          "<pa1n" + style + ">Paragraph " + std::to_string(i) + " of a long document, kept in order.";
      ASSERT_EQ(mdf.compare(at, paragraph.size(), paragraph), 0) << c.leaf << " paragraph " << i;
      at += paragraph.size();
    }
    EXPECT_EQ(at, mdf.size()) << c.leaf;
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
    EXPECT_NE(again.find("Some <ca1l1>bold<ca1l0> and <cb1l1>italic<cb1l0> caf\xE9\tx  y<pL1>z"), std::string::npos)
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
  // Well-formed, but nested past the bound.
  std::string deep = "x";
  for (int i = 0; i < 300; ++i) deep = "<text:span>" + deep + "</text:span>";
  ASSERT_TRUE(office_fixtures::WriteOdt(scratch_.FilePathText("deep.odt"), "<text:p>" + deep + "</text:p>"));
  EXPECT_EQ(Convert("deep.odt", "deep.mdf"), mdfconv::kPastLimit);
  EXPECT_FALSE(scratch_.Exists("deep.mdf"));
  ASSERT_TRUE(scratch_.WriteFile("text.docx", "not a zip archive"));
  EXPECT_EQ(Convert("text.docx", "text.mdf"), mdfconv::kMalformed);
}

// Where each piece lies in the text, in the order given; npos for a piece
// missing or out of order.
std::vector<size_t> PlacesInOrder(const std::string& text, const std::vector<std::string>& pieces) {
  std::vector<size_t> places;
  size_t from = 0;
  for (const std::string& piece : pieces) {
    const size_t at = from == std::string::npos ? std::string::npos : text.find(piece, from);
    places.push_back(at);
    from = at == std::string::npos ? at : at + piece.size();
  }
  return places;
}

std::string TextMember(const std::string& path, const char* member) {
  mdfconv::CZipReader archive(path.c_str());
  std::string bytes;
  EXPECT_EQ(mdfconv::ReadMember(archive, member, bytes), mdfconv::kOk) << path;
  return bytes;
}

// Images, fields and bookmarks in the middle of a paragraph are not text:
// the MDF holds the text around them with each run's anchor (the objects
// before it), and the archive written back puts every object where it
// stood among the runs, also when the text around it moved.
TEST_F(OfficeConverterTest, InlineObjectsKeepTheirPlaceAmongTheRuns) {
  struct SCase {
    const char* leaf;
    const char* member;
    std::string document;
    const char* body;                  // the MDF body read
    const char* html;                  // the body written as HTML
    std::vector<std::string> written;  // pieces of the member written back, in order
    const char* moved;                 // MDF text moved in the translation
    const char* movedTo;
    std::vector<std::string> movedWritten;
  };
  std::string odt = office_fixtures::OdtContent(
      "<text:p>Before <draw:frame draw:name=\"pic\"><draw:image xlink:href=\"Pictures/logo.png\"/></draw:frame>"
      "middle <text:span text:style-name=\"T1\">bold<text:date>1.1.2020</text:date></text:span> after"
      "<text:bookmark text:name=\"end\"/></text:p>");
  odt.replace(odt.find("xmlns:fo="), 9,
              "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
              "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:fo=");
  const std::string docx = office_fixtures::DocxDocument(
      "<w:p><w:r><w:t xml:space=\"preserve\">Before </w:t></w:r>"
      "<w:r><w:rPr><w:i/></w:rPr><w:drawing/><w:t xml:space=\"preserve\">middle </w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>3</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\"> after</w:t></w:r>"
      "<w:bookmarkStart w:id=\"0\" w:name=\"end\"/><w:bookmarkEnd w:id=\"0\"/></w:p>");
  const std::vector<SCase> cases = {
      {"objects.odt", "content.xml", odt, "<pa1n1024>Before <co1n0001>middle <ca1l1>bold<ca1l0><co1n0002> after",
       "Before middle <b>bold</b> after",
       {"Before ", "<draw:frame draw:name=\"pic\">", "middle ", "bold", "<text:date>1.1.2020</text:date>", " after",
        "<text:bookmark text:name=\"end\"/>"},
       "Before <co1n0001>middle ", "<co1n0001>middle Before ",
       {"<draw:frame draw:name=\"pic\">", "middle Before ", "bold", "<text:date>"}},
      {"objects.docx", "word/document.xml", docx,
       "<pa1n1024>Before <cb1l1><co1n0001>middle <cb1l0><co1n0004>3<ca1l1><co1n0005> after",
       "Before <i>middle </i>3<b> after</b>",
       {"Before ", "<w:r><w:rPr><w:i/></w:rPr><w:drawing/></w:r>", "middle ", "w:fldCharType=\"begin\"", " PAGE ",
        "w:fldCharType=\"separate\"", ">3</w:t>", "w:fldCharType=\"end\"", " after", "<w:bookmarkStart",
        "<w:bookmarkEnd"},
       "Before <cb1l1><co1n0001>middle ", "<cb1l1><co1n0001>middle <cb1l0>Before ",
       {"<w:drawing/>", "middle ", "Before ", "w:fldCharType=\"begin\""}},
  };
  for (const SCase& c : cases) {
    const std::string leaf = c.leaf;
    if (leaf == "objects.odt") {
      ASSERT_TRUE(mdfconv::WriteZip(scratch_.FilePathText(leaf).c_str(),
                                    {{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                     {c.member, c.document, false}}));
    } else {
      ASSERT_TRUE(office_fixtures::WriteDocx(scratch_.FilePathText(leaf), c.document));
    }
    const std::string body = Body(leaf);
    EXPECT_EQ(body, c.body) << leaf;

    ASSERT_EQ(Convert(leaf + ".mdf", "back-" + leaf), 0) << leaf;
    const std::string written = TextMember(scratch_.FilePathText("back-" + leaf), c.member);
    for (const size_t at : PlacesInOrder(written, c.written)) EXPECT_NE(at, std::string::npos) << leaf << "\n" << written;
    EXPECT_EQ(Body("back-" + leaf), c.body) << leaf;
    // A format without inline objects takes no markup for the anchors.
    ASSERT_EQ(Convert(leaf + ".mdf", leaf + ".html"), 0) << leaf;
    EXPECT_NE(scratch_.ReadFile(leaf + ".html").find(c.html), std::string::npos) << scratch_.ReadFile(leaf + ".html");

    // Text moved over an anchor: the object stays before the first run
    // whose anchor reaches it.
    std::string mdf = scratch_.ReadFile(leaf + ".mdf");
    ASSERT_NE(mdf.find(c.moved), std::string::npos) << mdf;
    mdf.replace(mdf.find(c.moved), std::string(c.moved).size(), c.movedTo);
    ASSERT_TRUE(scratch_.WriteFile("moved-" + leaf + ".mdf", mdf));
    ASSERT_EQ(Convert("moved-" + leaf + ".mdf", "moved-" + leaf), 0) << leaf;
    const std::string moved = TextMember(scratch_.FilePathText("moved-" + leaf), c.member);
    for (const size_t at : PlacesInOrder(moved, c.movedWritten)) EXPECT_NE(at, std::string::npos) << leaf << "\n" << moved;
  }
}

// A space of another kind inside a link comes back inside it: the link
// stays one.
TEST_F(OfficeConverterTest, ASpaceOfAnotherKindInALinkLeavesTheLinkWhole) {
  const std::string text = "Figure\xC2\xA0" "1 and table\xE2\x80\xAF" "2";
  const struct {
    std::string leaf;
    const char* member;
    std::string document;
    const char* link;
  } cases[] = {
      {"link.odt", "content.xml",
       office_fixtures::OdtContent("<text:p>See <text:a xlink:href=\"#f\">" + text + "</text:a>.</text:p>"),
       "<text:a "},
      {"link.docx", "word/document.xml",
       office_fixtures::DocxDocument("<w:p><w:r><w:t xml:space=\"preserve\">See </w:t></w:r>"
                                     "<w:hyperlink w:anchor=\"f\"><w:r><w:t xml:space=\"preserve\">" + text +
                                     "</w:t></w:r></w:hyperlink><w:r><w:t>.</w:t></w:r></w:p>"),
       "<w:hyperlink "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaf);
    std::string document = c.document;
    if (c.leaf == "link.odt") {
      document.replace(document.find("xmlns:fo="), 9, "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:fo=");
      ASSERT_TRUE(mdfconv::WriteZip(scratch_.FilePathText(c.leaf).c_str(),
                                    {{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                     {c.member, document, false}}));
    } else {
      ASSERT_TRUE(office_fixtures::WriteDocx(scratch_.FilePathText(c.leaf), document));
    }
    ASSERT_EQ(Convert(c.leaf, c.leaf + ".mdf"), 0);
    ASSERT_EQ(Convert(c.leaf + ".mdf", "back-" + c.leaf), 0);
    const std::string member = TextMember(scratch_.FilePathText("back-" + c.leaf), c.member);
    size_t links = 0;
    for (size_t at = member.find(c.link); at != std::string::npos; at = member.find(c.link, at + 1)) ++links;
    EXPECT_EQ(links, 1u) << member;
    EXPECT_EQ(rich_documents::OfficeBodyText(member), "See " + text + ".") << member;
  }
}

// A space of another kind is a blank to the words around it (the MDF
// holds a blank and an anchor there, no word of its own), and the archive
// written back has the space in that blank's place, also when the
// translation moved the blank to the other side of the anchor or doubled
// the spaces.
TEST_F(OfficeConverterTest, SpacesOfOtherKindsAreBlanksToTheWordsAndStandWhereTheyStood) {
  const std::string nbsp = "\xC2\xA0";
  const std::string narrow = "\xE2\x80\xAF";
  const std::string text = "Un" + nbsp + "informe y una" + narrow + "carta" + nbsp + nbsp + "!";
  struct SCase {
    std::string leaf;
    const char* member;
    std::string document;
  };
  const std::vector<SCase> cases = {
      {"spaces.odt", "content.xml",
       office_fixtures::OdtContent("<text:p><text:span text:style-name=\"T1\">" + text + "</text:span></text:p>")},
      {"spaces.docx", "word/document.xml",
       office_fixtures::DocxDocument("<w:p><w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">" + text +
                                     "</w:t></w:r></w:p>")},
  };
  const struct {
    const char* from;
    const char* to;
    std::string written;
  } moves[] = {
      {"Un <co1n0001>informe y una <co1n0002>carta", "A <co1n0001>report and a <co1n0002>letter",
       "A" + nbsp + "report and a" + narrow + "letter" + nbsp + nbsp + "!"},
      {"Un <co1n0001>informe y una <co1n0002>carta", "A<co1n0001> report and a<co1n0002> letter",
       "A" + nbsp + "report and a" + narrow + "letter" + nbsp + nbsp + "!"},
      {"Un <co1n0001>informe y una <co1n0002>carta", "<co1n0002>Letter and a <co1n0001>report",
       nbsp + narrow + "Letter and a report" + nbsp + nbsp + "!"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.leaf);
    if (c.leaf == "spaces.odt") {
      ASSERT_TRUE(mdfconv::WriteZip(scratch_.FilePathText(c.leaf).c_str(),
                                    {{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                     {c.member, c.document, false}}));
    } else {
      ASSERT_TRUE(office_fixtures::WriteDocx(scratch_.FilePathText(c.leaf), c.document));
    }
    const std::string body = Body(c.leaf);
    EXPECT_NE(body.find("Un <co1n0001>informe y una <co1n0002>carta <co1n0003> <co1n0004>!"), std::string::npos)
        << body;
    ASSERT_EQ(Convert(c.leaf + ".mdf", "back-" + c.leaf), 0);
    EXPECT_EQ(rich_documents::OfficeBodyText(TextMember(scratch_.FilePathText("back-" + c.leaf), c.member)), text);
    EXPECT_EQ(Body("back-" + c.leaf), body);
    for (const auto& move : moves) {
      SCOPED_TRACE(move.to);
      std::string mdf = scratch_.ReadFile(c.leaf + ".mdf");
      ASSERT_NE(mdf.find(move.from), std::string::npos) << mdf;
      mdf.replace(mdf.find(move.from), std::string(move.from).size(), move.to);
      ASSERT_TRUE(scratch_.WriteFile("moved-" + c.leaf + ".mdf", mdf));
      ASSERT_EQ(Convert("moved-" + c.leaf + ".mdf", "moved-" + c.leaf), 0);
      const std::string member = TextMember(scratch_.FilePathText("moved-" + c.leaf), c.member);
      EXPECT_EQ(rich_documents::OfficeBodyText(member), move.written) << member;
      // Every DOCX run, the spaces' too, keeps the properties of the runs
      // they stood in.
      if (c.leaf == "spaces.docx") {
        for (size_t at = member.find("<w:r>"); at != std::string::npos; at = member.find("<w:r>", at + 1)) {
          EXPECT_EQ(member.compare(at, 26, "<w:r><w:rPr><w:i/></w:rPr>"), 0) << member.substr(at);
        }
      }
    }
  }
}

// A run of a character style of code (by its name or, in ODF, by an
// automatic style's parent) is an object kept as it stands: its text is no
// part of the MDF, an anchor takes its place, and the archive written back
// has it whole where it stood, also when the text around it moved. A run
// of another style is text.
TEST_F(OfficeConverterTest, RunsOfCodeStylesAreKeptAsTheyStand) {
  std::string automatic = office_fixtures::OdtContent(
      "<text:p>Run <text:span text:style-name=\"T9\">ls  -l</text:span> now.</text:p>");
  automatic.replace(automatic.find("</office:automatic-styles>"), 0,
                    "<style:style style:name=\"T9\" style:family=\"text\" "
                    "style:parent-style-name=\"Source_20_Text\"/>");
  const struct {
    const char* leaf;
    const char* member;
    std::string document;
    std::string kept;  // the code run as the member written back holds it
  } cases[] = {
      {"named.odt", "content.xml",
       office_fixtures::OdtContent(
           "<text:p>Run <text:span text:style-name=\"Source_20_Text\">ls  -l</text:span> now.</text:p>"),
       "<text:span text:style-name=\"Source_20_Text\">ls  -l</text:span>"},
      {"automatic.odt", "content.xml", automatic, "<text:span text:style-name=\"T9\">ls  -l</text:span>"},
      {"code.docx", "word/document.xml",
       office_fixtures::DocxDocument("<w:p><w:r><w:t xml:space=\"preserve\">Run </w:t></w:r>"
                                     "<w:r><w:rPr><w:rStyle w:val=\"HTMLCode\"/></w:rPr>"
                                     "<w:t xml:space=\"preserve\">ls  -l</w:t></w:r>"
                                     "<w:r><w:t xml:space=\"preserve\"> now.</w:t></w:r></w:p>"),
       "<w:r><w:rPr><w:rStyle w:val=\"HTMLCode\"/></w:rPr><w:t xml:space=\"preserve\">ls  -l</w:t></w:r>"},
      {"verbatim.docx", "word/document.xml",
       office_fixtures::DocxDocument("<w:p><w:r><w:t xml:space=\"preserve\">Run </w:t></w:r>"
                                     "<w:r><w:rPr><w:rStyle w:val=\"VerbatimChar\"/><w:b/></w:rPr>"
                                     "<w:t xml:space=\"preserve\">ls  -l</w:t></w:r>"
                                     "<w:r><w:t xml:space=\"preserve\"> now.</w:t></w:r></w:p>"),
       "<w:rStyle w:val=\"VerbatimChar\"/><w:b/></w:rPr><w:t xml:space=\"preserve\">ls  -l</w:t></w:r>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaf);
    const std::string leaf = c.leaf;
    if (leaf.ends_with(".odt")) {
      ASSERT_TRUE(mdfconv::WriteZip(scratch_.FilePathText(leaf).c_str(),
                                    {{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                     {c.member, c.document, false}}));
    } else {
      ASSERT_TRUE(office_fixtures::WriteDocx(scratch_.FilePathText(leaf), c.document));
    }
    const std::string body = Body(leaf);
    EXPECT_EQ(body.find("ls"), std::string::npos) << body;
    EXPECT_NE(body.find("Run <co1n0001> now."), std::string::npos) << body;
    // The words around the code moved over it.
    std::string mdf = scratch_.ReadFile(leaf + ".mdf");
    ASSERT_NE(mdf.find("Run "), std::string::npos) << mdf;
    mdf.replace(mdf.find("Run "), 4, "Now run ");
    mdf.replace(mdf.find(" now."), 5, ".");
    ASSERT_TRUE(scratch_.WriteFile("moved-" + leaf + ".mdf", mdf));
    ASSERT_EQ(Convert("moved-" + leaf + ".mdf", "moved-" + leaf), 0);
    const std::string member = TextMember(scratch_.FilePathText("moved-" + leaf), c.member);
    for (const size_t at : PlacesInOrder(member, {"Now run ", c.kept, "."})) EXPECT_NE(at, std::string::npos) << member;
  }
  // Another character style is text to translate.
  ASSERT_TRUE(office_fixtures::WriteDocx(
      scratch_.FilePathText("emphasis.docx"),
      office_fixtures::DocxDocument("<w:p><w:r><w:rPr><w:rStyle w:val=\"Emphasis\"/></w:rPr>"
                                    "<w:t>ls -l</w:t></w:r></w:p>")));
  EXPECT_NE(Body("emphasis.docx").find("ls -l"), std::string::npos);
}

}  // namespace office_converter_test

namespace office_converter_test {

std::string OdtNamespaces() {
  return "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"";
}

std::string DocxMember(const std::string& root, const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:" + root +
         " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
         "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">" +
         body + "</w:" + root + ">";
}

// Every construct the readers take - paragraph formats, spans and run
// properties, links, notes, text boxes, captions, fields, tracked
// insertions, headers - read, written over the source and read again
// gives the same MDF; the written members hold every piece of the source.
TEST_F(OfficeConverterTest, OfficeRoundTripsKeepEveryPart) {
  struct SCase {
    const char* leaf;
    std::vector<mdfconv::SZipMember> members;
    std::vector<std::pair<std::string, std::string>> kept;  // member, piece
    std::vector<std::string> texts;                          // the body's texts
  };
  const std::string odtContent =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content " + OdtNamespaces() +
      "><office:automatic-styles><style:style style:name=\"P1\" style:family=\"paragraph\" "
      "style:parent-style-name=\"Standard\"><style:paragraph-properties fo:text-align=\"center\" "
      "fo:margin-left=\"1cm\"/></style:style><style:style style:name=\"T1\" style:family=\"text\">"
      "<style:text-properties fo:color=\"#ff0000\"/></style:style></office:automatic-styles><office:body>"
      "<office:text><text:p text:style-name=\"P1\">Centred <text:span text:style-name=\"T1\">red</text:span> and "
      "<text:span text:style-name=\"Emphasis\">named</text:span> <text:a xlink:type=\"simple\" xlink:href=\"u\">link"
      "</text:a>.<text:note text:id=\"n\" text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
      "<text:note-body><text:p>Note text.</text:p></text:note-body></text:note></text:p>"
      "<text:p>A <draw:frame draw:name=\"f\"><draw:text-box><text:p text:style-name=\"Caption\">Figure "
      "<text:sequence text:name=\"Figure\">1</text:sequence>: a caption</text:p></draw:text-box></draw:frame> and "
      "<text:bookmark text:name=\"b\"/><text:date>2020-01-01</text:date> fields.</text:p></office:text>"
      "</office:body></office:document-content>";
  const std::string odtStyles =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles " + OdtNamespaces() +
      "><office:master-styles><style:master-page style:name=\"Standard\"><style:header><text:p>Header text"
      "</text:p></style:header></style:master-page></office:master-styles></office:document-styles>";
  const std::string docxBody =
      "<w:body><w:p><w:pPr><w:jc w:val=\"center\"/><w:ind w:left=\"720\"/><w:rPr><w:b/></w:rPr></w:pPr>"
      "<w:r w:rsidR=\"00A1\"><w:rPr><w:color w:val=\"FF0000\"/><w:lang w:val=\"en-US\"/></w:rPr><w:t>Centred red"
      "</w:t></w:r><w:r><w:t xml:space=\"preserve\"> and </w:t></w:r><w:hyperlink r:id=\"rId5\"><w:r><w:rPr>"
      "<w:rStyle w:val=\"Hyperlink\"/></w:rPr><w:t>a link</w:t></w:r></w:hyperlink><w:ins w:id=\"1\" "
      "w:author=\"A\"><w:r><w:t xml:space=\"preserve\"> inserted</w:t></w:r></w:ins><w:r><w:t>.</w:t></w:r>"
      "<w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Bold</w:t></w:r>"
      "<w:r><w:rPr><w:i/><w:b/></w:rPr><w:t xml:space=\"preserve\"> both </w:t></w:r>"
      "<w:r><w:t xml:space=\"preserve\">A </w:t></w:r>"
      "<w:r><w:drawing><wps:txbx><w:txbxContent><w:p><w:pPr><w:pStyle w:val=\"Caption\"/></w:pPr><w:r><w:t>Boxed "
      "caption</w:t></w:r></w:p></w:txbxContent></wps:txbx></w:drawing></w:r><w:fldSimple w:instr=\" REF x \">"
      "<w:r><w:t>field result</w:t></w:r></w:fldSimple><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>"
      "<w:instrText> DATE </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>today"
      "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:sdt><w:sdtPr><w:alias w:val=\"Name\"/>"
      "</w:sdtPr><w:sdtContent><w:r><w:t>Control words</w:t></w:r></w:sdtContent></w:sdt></w:p>"
      "<w:sectPr><w:pgSz w:w=\"8391\"/></w:sectPr>"
      "</w:body>";
  const std::vector<SCase> cases = {
      {"parts.odt",
       {{"mimetype", "application/vnd.oasis.opendocument.text", true},
        {"content.xml", odtContent, false},
        {"styles.xml", odtStyles, false},
        {"Pictures/p.png", std::string(50, '\x89'), false}},
       {{"content.xml", "<style:paragraph-properties fo:text-align=\"center\" fo:margin-left=\"1cm\"/>"},
        {"content.xml", "<text:p text:style-name=\"P1\">Centred <text:span text:style-name=\"T1\">red</text:span>"},
        {"content.xml", "<text:span text:style-name=\"Emphasis\">named</text:span>"},
        {"content.xml", "<text:a xlink:type=\"simple\" xlink:href=\"u\">link</text:a>"},
        {"content.xml", "<text:note-body><text:p>Note text.</text:p></text:note-body>"},
        {"content.xml", "<text:sequence text:name=\"Figure\">1</text:sequence>"},
        {"content.xml", "<text:bookmark text:name=\"b\"/><text:date>2020-01-01</text:date>"},
        {"styles.xml", "<style:header><text:p>Header text</text:p></style:header>"},
        {"Pictures/p.png", std::string(50, '\x89')}},
       {"Note text.", "Header text", "aption"}},
      {"parts.docx",
       {{"[Content_Types].xml", "<Types/>", false},
        {"word/document.xml", DocxMember("document", docxBody), false},
        {"word/footnotes.xml",
         DocxMember("footnotes", "<w:footnote w:id=\"1\"><w:p><w:r><w:t>Note text.</w:t></w:r></w:p></w:footnote>"),
         false},
        {"word/header1.xml", DocxMember("hdr", "<w:p><w:r><w:t>Header text</w:t></w:r></w:p>"), false},
        {"word/endnotes.xml",
         DocxMember("endnotes", "<w:endnote w:id=\"2\"><w:p><w:r><w:t>End text.</w:t></w:r></w:p></w:endnote>"),
         false},
        {"word/media/image1.png", std::string(50, '\x89'), false}},
       {{"word/document.xml", "<w:pPr><w:jc w:val=\"center\"/><w:ind w:left=\"720\"/><w:rPr><w:b/></w:rPr></w:pPr>"},
        {"word/document.xml",
         "<w:r w:rsidR=\"00A1\"><w:rPr><w:color w:val=\"FF0000\"/><w:lang w:val=\"en-US\"/></w:rPr>"},
        {"word/document.xml", "<w:hyperlink r:id=\"rId5\"><w:r><w:rPr><w:rStyle w:val=\"Hyperlink\"/></w:rPr>"},
        {"word/document.xml", "<w:ins w:id=\"1\" w:author=\"A\">"},
        {"word/document.xml", "<w:r><w:footnoteReference w:id=\"1\"/></w:r>"},
        // A run as a writer makes it carries no markup; any other does.
        {"word/document.xml", "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Bold</w:t></w:r>"},
        {"word/document.xml", "<w:r><w:rPr><w:i/><w:b/></w:rPr><w:t xml:space=\"preserve\"> both </w:t></w:r>"},
        {"word/document.xml", "<w:txbxContent><w:p><w:pPr><w:pStyle w:val=\"Caption\"/></w:pPr>"},
        {"word/document.xml", "<w:fldSimple w:instr=\" REF x \">"},
        {"word/document.xml", "<w:instrText> DATE </w:instrText>"},
        {"word/document.xml", "<w:sectPr><w:pgSz w:w=\"8391\"/></w:sectPr>"},
        {"word/footnotes.xml", "Note text."},
        {"word/header1.xml", "Header text"},
        {"word/document.xml", "<w:sdt><w:sdtPr><w:alias w:val=\"Name\"/></w:sdtPr><w:sdtContent><w:r>"},
        {"word/document.xml", "Control words</w:t></w:r></w:sdtContent></w:sdt></w:p>"},
        {"word/endnotes.xml", "End text."},
        {"word/media/image1.png", std::string(50, '\x89')}},
       // A content control's content is a paragraph of its own.
       {"Note text.", "Header text", "aption", "<pa1n1024>Control words", "End text."}},
  };
  for (const SCase& c : cases) {
    const std::string leaf = c.leaf;
    ASSERT_TRUE(mdfconv::WriteZip(scratch_.FilePathText(leaf).c_str(), c.members)) << leaf;
    const std::string body = FullBody(leaf);
    for (const std::string& text : c.texts) {
      EXPECT_NE(body.find(text), std::string::npos) << leaf << " " << text << "\n" << body;
    }
    ASSERT_EQ(Convert(leaf + ".mdf", "back-" + leaf), 0) << leaf;
    EXPECT_EQ(FullBody("back-" + leaf), body) << leaf;
    for (const auto& [member, piece] : c.kept) {
      EXPECT_NE(TextMember(scratch_.FilePathText("back-" + leaf), member.c_str()).find(piece), std::string::npos)
          << leaf << " " << member << ": " << piece;
    }
  }
}

// A source whose directory still matches the document but whose bytes are
// damaged (a member's CRC no longer agrees) is a failure: nothing is
// written, and a file already at the target stays.
TEST_F(OfficeConverterTest, ADamagedSourceMemberIsAnError) {
  for (const char* damaged : {"Pictures/p.png", "content.xml"}) {
    const std::string content = office_fixtures::OdtContent("<text:p>Some text to keep whole.</text:p>");
    ASSERT_TRUE(mdfconv::WriteZip(scratch_.FilePathText("in.odt").c_str(),
                                  {{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                   {"content.xml", content, true},
                                   {"Pictures/p.png", "PNGPICTUREBYTES", true}}));
    ASSERT_EQ(Convert("in.odt", "in.mdf"), 0);
    std::string archive = scratch_.ReadFile("in.odt");
    const std::string piece = std::string(damaged) == "content.xml" ? "keep whole" : "PICTURE";
    const size_t at = archive.find(piece);
    ASSERT_NE(at, std::string::npos);
    archive[at] = 'X';
    ASSERT_TRUE(scratch_.WriteFile("in.odt", archive));
    ASSERT_TRUE(scratch_.WriteFile("out.odt", "what was there"));
    EXPECT_EQ(Convert("in.mdf", "out.odt"), mdfconv::kMalformed) << damaged;
    EXPECT_EQ(scratch_.ReadFile("out.odt"), "") << damaged;
  }
}

// Office text goes to Windows-1252 with a code for each character it
// lacks (and for the C1 controls whose bytes the codes use, and for the
// spaces of other kinds, between blanks), and back to the same UTF-8.
TEST(OfficeTextCodingTest, CharactersWindows1252LacksComeBackWhole) {
  const struct {
    std::string utf8;
    std::string cp1252;
  } cases[] = {
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},
      {"\xE2\x86\x92", "\x81\x90\x8D\x8F\x90\x8F\x8D\x90\x81"},  // U+2192 in base 4: 2 0 1 2 1 0 2
      {"\xC5\x81\xC3\xB3" "d", ""},
      {"\xF0\x9F\x98\x80!", ""},
      {"\xC2\x81x", ""},
      {"Un\xC2\xA0informe, mange\xE2\x80\xAF!", ""},
  };
  for (const auto& c : cases) {
    std::string coded;
    mdfconv::Utf8ToCp1252(c.utf8, coded);
    if (!c.cp1252.empty()) {
      EXPECT_EQ(coded, c.cp1252) << c.utf8;
    }
    EXPECT_EQ(coded.find('?'), std::string::npos) << c.utf8;
    std::string back;
    mdfconv::Cp1252ToXml(coded.data(), coded.size(), back);
    EXPECT_EQ(back, c.utf8) << c.utf8;
  }
}

// A member damaged before the import is the input's fault, found as the
// document is read, and nothing is written.
TEST_F(OfficeConverterTest, AMemberDamagedBeforeTheImportIsFoundByTheImport) {
  const std::string content = office_fixtures::OdtContent("<text:p>Some text to keep whole.</text:p>");
  ASSERT_TRUE(mdfconv::WriteZip(scratch_.FilePathText("in.odt").c_str(),
                                {{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                 {"content.xml", content, true},
                                 {"Pictures/p.png", "PNGPICTUREBYTES", true}}));
  std::string archive = scratch_.ReadFile("in.odt");
  const size_t at = archive.find("PICTURE");
  ASSERT_NE(at, std::string::npos);
  archive[at] = 'X';
  ASSERT_TRUE(scratch_.WriteFile("in.odt", archive));
  EXPECT_EQ(Convert("in.odt", "in.mdf"), mdfconv::kMalformed);
  EXPECT_FALSE(scratch_.Exists("in.mdf"));
}

}  // namespace office_converter_test
