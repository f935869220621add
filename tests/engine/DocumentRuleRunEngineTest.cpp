// Documents translated by the engine's own rule-run driver: the fixture
// installation's English to Spanish rule base is compiled by the real
// compiler, the converter library is the real one, and a plain-text and
// the two office documents come back with their words translated, their
// bold and italic runs on the same words and their inline objects in
// place.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/driver/RuleTextCompilerService.h"
#include "converter/Convert.h"
#include "converter/ZipXml.h"
#include "documents/ConverterRun.h"
#include "engine/TranslationEngine.h"
#include "model/grammar/LanguageTable.h"
#include "storage/rules/CtreeRuleBase.h"
#include "support/InstalledEngineTest.h"

namespace document_rule_run_engine_test {

CWideString Wide(const std::string& text) { return CWideString::FromText(text.c_str()); }

// The installation's general English to Spanish rule base: "main" takes
// every word node to its translation.
void WriteRuleBase(CEngineInstallation& installation) {
  CRuleTextCompilerService compiler;
  CCtreeRuleBase general(installation.FileName("ESGEN"), kLanguageEnglish, kLanguageSpanish, &compiler);
  ASSERT_EQ(general.AddRuleGroup("sentence", ""), 0);
  ASSERT_EQ(general.WriteRuleSet("sentence", "main", "Inflect();", 10), 0);
  ASSERT_EQ(general.WriteRuleSet("sentence", "Inflect", "<NodeType WordNode> ==> <1 InflectWord()>;", 12), 0);
  ASSERT_EQ(general.CompileRuleSet("main", false), 0);
  ASSERT_EQ(general.CompileRuleSet("Inflect", false), 0);
  ASSERT_EQ(general.SetModifiable(false), 0);
}

const char* const kOdtNamespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"";

// A heading, and a paragraph with a bold word, an italic word and an
// image between two words.
std::string OdtContent() {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content ") + kOdtNamespaces +
         "><office:automatic-styles>"
         "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/>"
         "</style:style>"
         "<style:style style:name=\"T2\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\"/>"
         "</style:style></office:automatic-styles><office:body><office:text>"
         "<text:h text:outline-level=\"1\">book</text:h>"
         "<text:p text:style-name=\"Standard\">house <text:span text:style-name=\"T1\">dog</text:span> "
         "<draw:frame draw:name=\"logo\"><draw:image xlink:href=\"Pictures/logo.png\"/></draw:frame>"
         "<text:span text:style-name=\"T2\">book</text:span> house</text:p>"
         "</office:text></office:body></office:document-content>";
}

std::string DocxDocument() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
         "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>book</w:t></w:r></w:p>"
         "<w:p><w:r><w:t xml:space=\"preserve\">house </w:t></w:r>"
         "<w:r><w:rPr><w:b/></w:rPr><w:t>dog</w:t></w:r><w:r><w:t xml:space=\"preserve\"> </w:t></w:r>"
         "<w:r><w:drawing/></w:r>"
         "<w:r><w:rPr><w:i/></w:rPr><w:t>book</w:t></w:r><w:r><w:t xml:space=\"preserve\"> house</w:t></w:r></w:p>"
         "<w:sectPr><w:pgSz w:w=\"8391\" w:h=\"11906\"/></w:sectPr></w:body></w:document>";
}

class DocumentRuleRunEngineTest : public CInstalledEngineTest {
 protected:
  void SetUp() override {
    Start(SEngineInstallationOptions().Pairs({"ES"}), &WriteRuleBase);
    std::error_code error;
    std::filesystem::copy_file(WB_CONVERTER_LIBRARY,
                               std::filesystem::path(installation_->Directory()) / kConverterLibraryName, error);
    ASSERT_FALSE(error) << error.message();
    session_ = engine_->OpenSession();
    ASSERT_GE(session_, 0);
    const int32_t direction =
        engine_->FindDirection(LanguageIdToLangId(kLanguageEnglish), LanguageIdToLangId(kLanguageSpanish));
    ASSERT_GE(direction, 0);
    engine_->SetSessionDirection(session_, direction);
    ASSERT_EQ(engine_->TakeSessionStatus(session_), 0);
  }

  std::string PathOf(const std::string& leaf) const {
    return (std::filesystem::path(installation_->Directory()) / leaf).string();
  }
  std::string Read(const std::string& leaf) const {
    std::string bytes;
    return installation_->ReadFile(leaf, bytes) ? bytes : "(missing)";
  }
  std::string Member(const std::string& leaf, const char* member) const {
    mdfconv::CZipReader archive(PathOf(leaf).c_str());
    std::string bytes;
    EXPECT_EQ(mdfconv::ReadMember(archive, member, bytes), mdfconv::kOk) << leaf << " " << member;
    return bytes;
  }
  // Opens the document and steps to the end; the last step's result.
  int32_t Translate(const std::string& source, const std::string& target) {
    EXPECT_EQ(engine_->OpenDocument(session_, Wide(PathOf(source)), Wide(PathOf(target))), 0);
    int32_t result = 0;
    for (int guard = 0; guard < 1000; ++guard) {
      result = engine_->TranslateDocumentStep(session_);
      if (result == 100 || result < 10 || result > 100) break;
    }
    return result;
  }

  int32_t session_ = -1;
};

// Each piece is expected in the text after the one before it.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& pieces, const std::string& what) {
  size_t at = 0;
  for (const std::string& piece : pieces) {
    const size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << what << ": \"" << piece << "\" after byte " << at << " of\n" << text;
    at = found + piece.size();
  }
}

TEST_F(DocumentRuleRunEngineTest, APlainTextDocumentComesBackInTheTargetLanguage) {
  ASSERT_TRUE(installation_->WriteFile("in.txt", "house dog\r\nbig book\r\n"));
  ASSERT_EQ(Translate("in.txt", "out.txt"), 100);
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
  EXPECT_EQ(engine_->GetDocumentSentenceCount(session_), 2);
  EXPECT_EQ(engine_->GetDocumentWordCount(session_), 4);
  // The line ends are the source's.
  EXPECT_EQ(Read("out.txt"), "casa perro\r\ngrande libro\r\n");
}

// The office documents, read back as MDF and as their own markup: the
// words are Spanish, bold stays on the dog and italic on the book, the
// heading keeps its level, and the image stays between the two words it
// stood between, in an archive that still holds the source's image.
TEST_F(DocumentRuleRunEngineTest, OfficeDocumentsComeBackTranslatedWithTheirRunsAndObjects) {
  const std::string image = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\x7f');
  ASSERT_TRUE(mdfconv::WriteZip(PathOf("in.odt").c_str(),
                                {{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                 {"content.xml", OdtContent(), false},
                                 {"Pictures/logo.png", image, false}}));
  ASSERT_TRUE(mdfconv::WriteZip(PathOf("in.docx").c_str(), {{"[Content_Types].xml", "<Types/>", false},
                                                             {"word/document.xml", DocxDocument(), false},
                                                             {"word/media/image1.png", image, false}}));
  struct SCase {
    const char* format;
    const char* textMember;
    const char* imageMember;
    std::vector<std::string> markup;  // pieces of the translated text member, in order
  };
  const std::vector<SCase> cases = {
      {"odt", "content.xml", "Pictures/logo.png",
       {"<text:h text:outline-level=\"1\">libro</text:h>", "<text:p text:style-name=\"Standard\">casa ",
        "\">perro", "</text:span>", "<draw:frame draw:name=\"logo\"><draw:image xlink:href=\"Pictures/logo.png\"/>",
        "\">libro", "</text:span>", "casa</text:p>"}},
      {"docx", "word/document.xml", "word/media/image1.png",
       {"<w:pStyle w:val=\"Heading1\"/>", "libro", "casa ", "<w:b/>", "perro", "<w:r><w:drawing/></w:r>", "<w:i/>",
        "libro", "casa", "<w:sectPr><w:pgSz w:w=\"8391\" w:h=\"11906\"/></w:sectPr>"}},
  };
  for (const SCase& c : cases) {
    const std::string source = std::string("in.") + c.format;
    const std::string target = std::string("out.") + c.format;
    ASSERT_EQ(Translate(source, target), 100) << c.format;
    EXPECT_EQ(engine_->TakeSessionStatus(session_), 0) << c.format;
    EXPECT_EQ(engine_->GetDocumentSentenceCount(session_), 2) << c.format;

    const std::string text = Member(target, c.textMember);
    ExpectInOrder(text, c.markup, c.format);
    for (const char* english : {"house", "dog", ">book"}) {
      EXPECT_EQ(text.find(english), std::string::npos) << c.format << ": " << english << " left in\n" << text;
    }
    EXPECT_EQ(Member(target, c.imageMember), image) << c.format;

    // Read back, the words carry their formats, the blanks between them
    // stay outside the runs as in the source, and the image keeps its
    // anchor (the runs' carried markup left aside).
    const std::string mdf = target + ".mdf";
    ASSERT_EQ(mdfconv::Convert(PathOf(target).c_str(), PathOf(mdf).c_str()), mdfconv::kOk) << c.format;
    std::string back = Read(mdf);
    for (size_t at = back.find("<cM1"); at != std::string::npos; at = back.find("<cM1", at)) {
      back.erase(at, back.find('>', at) + 1 - at);
    }
    ExpectInOrder(back,
                  {"<sv0n0001><pa1n1025>libro<pa1n1024>casa <ca1l1>perro<ca1l0> <cb1l1><co1n0001>libro<cb1l0> casa"},
                  c.format);
  }
}

}  // namespace document_rule_run_engine_test
