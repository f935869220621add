// The engine's document operations end to end: a document goes through the
// converter library, record by record through a fake rule-run driver, and
// back into a document of its format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/core/AllocationFailure.h"
#include "converter/Convert.h"
#include "documents/ConverterRun.h"
#include "documents/DocumentTranslation.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/EngineInternals.h"
#include "engine/translation/TranslationPass.h"
#include "model/sentence/TokenSourceMap.h"
#include "model/sentence/WordLink.h"
#include "platform/FileSystem.h"
#include "converter/ZipXml.h"
#include "support/DocumentOracle.h"
#include "support/EmptyRuleBase.h"
#include "support/InstalledEngineTest.h"
#include "support/OfficeFixtures.h"
#include "support/OptionFileText.h"
#include "support/RichDocuments.h"

namespace engine_document_test {

CWideString Wide(const std::string& text) { return CWideString::FromText(text.c_str()); }
std::string Text(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

// Copies each word (or upper-cases it) with its formats; marks words that
// hold "zz" as not found; fails at the chosen call.
class CDocumentDriver final : public CRuleRunDriver {
 public:
  CDocumentDriver(CCompiledProcedureCache& compiled, CSecondProcedureCache& second)
      : CRuleRunDriver("fake.VPR", 1000, 1002, compiled, second, std::make_unique<CEmptyRuleBase>()) {}

  void RunSentence(CEngineSession*, CSharedWordList& input, CSharedWordList& output,
                   CSentenceContextRef& wordMap, const CObjectRef&, const COptionValueSource&,
                   ProgressCallback, void*) override {
    if (++calls == failAt) {
      SetStatus(4);
      return;
    }
    output.SetDefaultInfo(input.GetDefaultInfo());
    std::vector<int32_t> unfound;
    std::string sentence;
    for (uint32_t i = 0; i < input.GetCount(); ++i) sentence += (i == 0 ? "" : "|") + Text(input.GetText(i));
    sentences.push_back(sentence);
    // The rules move the third word in front of the second.
    std::vector<uint32_t> order;
    for (uint32_t i = 0; i < input.GetCount(); ++i) order.push_back(i);
    if (swap && order.size() > 3) std::swap(order[1], order[2]);
    for (const uint32_t i : order) {
      std::string word = Text(input.GetText(i));
      if (!dropped.empty() && word == dropped) continue;
      if (word.find("zz") != std::string::npos) unfound.push_back(static_cast<int32_t>(i));
      if (upper) {
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      // The rules write the sentence's final mark anew, without formats.
      const bool anew = markAnew && i + 1 == input.GetCount() && word == ".";
      (void)output.AppendPair(CRefString(word.c_str()), anew ? CRefString() : input.GetInfo(i));
    }
    CTokenSourceMap map;
    (void)map.Build(output);
    wordMap.SetTargetTokenMap(map);
    for (uint32_t k = 0; k < unfound.size(); ++k) {
      CWordLinkRef link;
      link.SetTargetPosition(unfound[k]);
      link.SetFlag2(true);
      wordMap.SetWordLink(k, link);
    }
  }
  void RunSentenceStepwise(CEngineSession*, CSharedWordList&, CSharedWordList&, CSentenceContextRef&,
                           const CObjectRef&, CRuleInterpreterHandle&, const COptionValueSource&) override {}

  bool upper = false;
  bool swap = false;
  // A word the rules leave out.
  std::string dropped;
  // Each sentence the driver was given, its words joined by "|".
  std::vector<std::string> sentences;
  bool markAnew = false;
  int calls = 0;
  int failAt = 0;
};

class EngineDocumentTest : public CInstalledEngineTest {
 protected:
  // Writes `content` as the document `name`, translates it to the file
  // `prefix` + `name` and expects that to read `expected`.
  void ExpectTranslated(const std::string& name, const std::string& content, const std::string& expected,
                        const std::string& prefix) {
    Write(name, content);
    ASSERT_EQ(RunToEnd(name, prefix + name).back(), 100) << name;
    EXPECT_EQ(Read(prefix + name), expected) << name;
  }

  void SetUp() override {
    SEngineInstallationOptions options;
    options.tinyMorphology = true;
    // The directions offer the unfound-word marker option.
    Start(options, [](CEngineInstallation& installation) {
      const std::string file = option_text::File(
          option_text::SimpleOption("Unfound Word Marker", {"None", "*", "[]"}, "0"));
      ASSERT_TRUE(installation.WriteFile("EG.bop", file));
      ASSERT_TRUE(installation.WriteFile("ES.bop", file));
    });
    std::error_code error;
    std::filesystem::copy_file(WB_CONVERTER_LIBRARY,
                               std::filesystem::path(installation_->Directory()) / kConverterLibraryName, error);
    ASSERT_FALSE(error) << error.message();
    session_ = engine_->OpenSession();
    ASSERT_GE(session_, 0);
    driver_ = std::make_unique<CDocumentDriver>(compiled_, second_);
    CEngineSession& record = *CEngineInternals::GetSession(*engine_, session_);
    record.direction = CDirectionSettings(record.direction.GetSourceAnalyser(), record.direction.GetTargetAnalyser(),
                                          nullptr, nullptr, driver_.get(), record.direction.GetOptionSet());
  }
  void TearDown() override {
    CAllocationFailures::Arm(kDocumentAllocation, 0);
    engine_.reset();
    CInstalledEngineTest::TearDown();
  }

  std::string PathOf(const std::string& leaf) const {
    return (std::filesystem::path(installation_->Directory()) / leaf).string();
  }
  void Write(const std::string& leaf, const std::string& bytes) {
    ASSERT_TRUE(installation_->WriteFile(leaf, bytes));
  }
  std::string Read(const std::string& leaf) const {
    std::string bytes;
    return installation_->ReadFile(leaf, bytes) ? bytes : "(missing)";
  }
  int32_t RecordCount() {
    const auto& document = CEngineInternals::GetSession(*engine_, session_)->document.document;
    return document != nullptr ? document->GetCount() : -1;
  }
  void SelectMarker(const std::string& value) {
    for (int32_t option = 0; option < engine_->GetOptionCount(session_); ++option) {
      if (Text(CRefString::FromWide(engine_->GetOptionName(session_, option))) == "Unfound Word Marker") {
        engine_->SelectOptionValueByName(session_, option, Wide(value));
        return;
      }
    }
    FAIL() << "no marker option";
  }
  // Steps until 100 or a failure; the results in order.
  std::vector<int32_t> RunToEnd(const std::string& source, const std::string& target) {
    EXPECT_EQ(engine_->OpenDocument(session_, Wide(PathOf(source)), Wide(PathOf(target))), 0);
    std::vector<int32_t> results;
    for (int guard = 0; guard < 10000; ++guard) {
      results.push_back(engine_->TranslateDocumentStep(session_));
      if (results.back() == 100 || results.back() < 10 || results.back() > 100) break;
    }
    return results;
  }

  CCompiledProcedureCache compiled_;
  CSecondProcedureCache second_;
  std::unique_ptr<CDocumentDriver> driver_;
  int32_t session_ = -1;
};

TEST_F(EngineDocumentTest, StepsImportTranslateEachRecordAndExport) {
  Write("in.txt", "One line.\nTwo lines here.\nThree.\nFour.\nFive.\n");
  ASSERT_EQ(engine_->OpenDocument(session_, Wide(PathOf("in.txt")), Wide(PathOf("out.txt"))), 0);
  ASSERT_EQ(engine_->TranslateDocumentStep(session_), 10);
  const int32_t count = RecordCount();
  ASSERT_EQ(count, 6);
  EXPECT_EQ(engine_->GetDocumentSentenceCount(session_), 5);
  EXPECT_EQ(engine_->GetDocumentWordCount(session_), 13);
  for (int32_t index = 1; index < count; ++index) {
    const int32_t expected = index == count - 1 ? 90 : 10 + 80 * index / count;
    EXPECT_EQ(engine_->TranslateDocumentStep(session_), expected) << index;
  }
  EXPECT_EQ(engine_->TranslateDocumentStep(session_), 100);
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
  EXPECT_EQ(Read("out.txt"), "One line.\nTwo lines here.\nThree.\nFour.\nFive.\n");
  EXPECT_EQ(driver_->calls, 5);
  EXPECT_EQ(engine_->CloseDocument(session_), 7501);
}

// Every format the converter knows, through the upper-casing driver: the
// words change, their formats stay on them.
TEST_F(EngineDocumentTest, EachFormatComesBackTranslatedWithItsFormats) {
  driver_->upper = true;
  struct SCase {
    std::string source;
    std::string content;
    std::string target;
    std::vector<std::string> expected;
  };
  const std::vector<SCase> cases = {
      {"a.txt", "plain words\r\nsecond line\r\n", "a-out.txt", {"PLAIN WORDS\r\nSECOND LINE\r\n"}},
      {"b.html", "<html><body><h2>Title</h2><p>Some <b>bold</b> and <i>italic</i> text.</p></body></html>",
       "b-out.html", {"<html><body><h2>TITLE</h2><p>SOME <b>BOLD</b> AND <i>ITALIC</i> TEXT.</p></body></html>"}},
      {"c.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}\\pard Some {\\b bold} text.\\par}",
       "c-out.rtf", {"\\pard SOME \\b BOLD\\b0  TEXT.\\par}"}},
  };
  for (const SCase& c : cases) {
    Write(c.source, c.content);
    const std::vector<int32_t> steps = RunToEnd(c.source, c.target);
    ASSERT_EQ(steps.back(), 100) << c.source;
    EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
    const std::string out = Read(c.target);
    for (const std::string& piece : c.expected) EXPECT_NE(out.find(piece), std::string::npos) << c.source << "\n" << out;
  }
}

// The office formats, read back through the converter: the words of every
// paragraph changed, their runs' formats and the paragraphs' styles kept.
TEST_F(EngineDocumentTest, OfficeDocumentsComeBackTranslatedWithTheirFormats) {
  driver_->upper = true;
  ASSERT_TRUE(office_fixtures::WriteOdt(PathOf("in.odt"), office_fixtures::OdtBody()));
  ASSERT_TRUE(office_fixtures::WriteDocx(PathOf("in.docx"), office_fixtures::DocxDocument(office_fixtures::DocxBody())));
  for (const std::string& format : {std::string("odt"), std::string("docx")}) {
    const std::vector<int32_t> steps = RunToEnd("in." + format, "out." + format);
    ASSERT_EQ(steps.back(), 100) << format;
    EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
    ASSERT_EQ(mdfconv::Convert(PathOf("out." + format).c_str(), PathOf("out." + format + ".mdf").c_str()), 0);
    const std::string mdf = office_fixtures::WithoutContexts(Read("out." + format + ".mdf"));
    for (const char* piece : {"<pa1n1026>A TITLE", "SOME <ca1l1>BOLD<ca1l0> AND <cb1l1>ITALIC<cb1l0> CAF\xE9",
                              "<pa1n1031>ONE<pa1n1031>TWO<pa1n1033>CELL"}) {
      EXPECT_NE(mdf.find(piece), std::string::npos) << format << ": " << piece << "\n" << mdf;
    }
  }
}

// The words of an MDF body in order, markup aside (an element inside a word
// does not end it, as the text segmenter reads it) and spacing aside.
std::vector<std::string> WordsOf(const std::string& mdf) {
  const size_t start = mdf.find("<sv0n0001>");
  std::vector<std::string> words;
  std::string word;
  bool inElement = false;
  for (size_t i = start == std::string::npos ? 0 : start; i < mdf.size(); ++i) {
    const char c = mdf[i];
    if (c == '<') inElement = true;
    if (inElement) {
      if (c == '>') inElement = false;
      continue;
    }
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      continue;
    }
    word += c;
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The members of the fixtures that an archive holds, by name.
std::vector<std::pair<std::string, std::string>> MembersOf(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> members;
  mdfconv::CZipReader archive(path.c_str());
  if (!archive.IsOpen()) return members;
  for (const char* name : {"mimetype", "META-INF/manifest.xml", "content.xml", "styles.xml", "Pictures/logo.png",
                           "[Content_Types].xml", "word/document.xml", "word/styles.xml", "word/media/image1.png"}) {
    std::string bytes;
    if (archive.Has(name) && mdfconv::ReadMember(archive, name, bytes) == mdfconv::kOk) {
      members.emplace_back(name, bytes);
    }
  }
  return members;
}

// What a translated office document carries over from its source: images,
// styles and page layout stay byte for byte, the paragraphs keep their own
// markup, only the text is the translation's.
TEST_F(EngineDocumentTest, OfficeDocumentsKeepTheirImagesStylesAndLayout) {
  const std::string image = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(1, '\0') + std::string(300, '\x7f');
  const std::string odtContent = [] {
    std::string content = office_fixtures::OdtContent(
        std::string("<text:p text:style-name=\"P1\">See <draw:frame draw:name=\"logo\"><draw:image "
                    "xlink:href=\"Pictures/logo.png\"/></draw:frame>the <text:span text:style-name=\"T1\">logo"
                    "</text:span> here.</text:p>") +
        office_fixtures::OdtBody());
    const std::string namespaces = "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                                   "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:fo=";
    content.replace(content.find("xmlns:fo="), 9, namespaces);
    return content;
  }();
  const std::string odtStyles =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
      "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"><office:automatic-styles>"
      "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"14.8cm\" "
      "fo:page-height=\"21cm\"/></style:page-layout></office:automatic-styles></office:document-styles>";
  ASSERT_TRUE(mdfconv::WriteZip(PathOf("keep.odt").c_str(),
                                {{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                 {"META-INF/manifest.xml", "<manifest:manifest/>", false},
                                 {"content.xml", odtContent, false},
                                 {"styles.xml", odtStyles, false},
                                 {"Pictures/logo.png", image, false}}));
  const std::string docxDocument = office_fixtures::DocxDocument(
      std::string("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t xml:space=\"preserve\">See </w:t></w:r>"
                  "<w:r><w:drawing/></w:r><w:r><w:t>the logo here.</w:t></w:r></w:p>") +
      office_fixtures::DocxBody() +
      "<w:sectPr><w:pgSz w:w=\"8391\" w:h=\"11906\"/><w:pgMar w:top=\"720\" w:bottom=\"720\"/></w:sectPr>");
  ASSERT_TRUE(mdfconv::WriteZip(PathOf("keep.docx").c_str(),
                                {{"[Content_Types].xml", "<Types/>", false},
                                 {"word/document.xml", docxDocument, false},
                                 {"word/styles.xml", "<w:styles><w:style w:styleId=\"BodyText\"/></w:styles>", false},
                                 {"word/media/image1.png", image, false}}));

  struct SCase {
    const char* format;
    const char* textMember;
    std::vector<const char*> kept;  // pieces of the source's text member
    const char* firstParagraph;     // its MDF, read back
    std::vector<const char*> order;  // pieces of the text member, in this order
  };
  const std::vector<SCase> cases = {
      {"odt", "content.xml",
       {"<draw:frame draw:name=\"logo\"><draw:image xlink:href=\"Pictures/logo.png\"/></draw:frame>",
        "text:style-name=\"P1\"", "<text:h text:outline-level=\"2\">", "<table:table-cell>"},
       "See <co1n0001>the <ca1l1>logo",
       {"See ", "<draw:frame draw:name=\"logo\">", "the ", "logo"}},
      {"docx", "word/document.xml",
       {"<w:sectPr><w:pgSz w:w=\"8391\" w:h=\"11906\"/><w:pgMar w:top=\"720\" w:bottom=\"720\"/></w:sectPr>",
        "<w:r><w:drawing/></w:r>", "<w:jc w:val=\"center\"/>", "<w:pStyle w:val=\"BodyText\"/>"},
       "See <co1n0001>the logo here.",
       {"See ", "<w:r><w:drawing/></w:r>", "the logo here."}},
  };
  for (const SCase& c : cases) {
    const std::string source = std::string("keep.") + c.format;
    const std::string target = std::string("kept.") + c.format;
    const std::vector<int32_t> steps = RunToEnd(source, target);
    ASSERT_EQ(steps.back(), 100) << c.format;
    EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);

    const auto before = MembersOf(PathOf(source));
    const auto after = MembersOf(PathOf(target));
    ASSERT_EQ(before.size(), after.size()) << c.format;
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i].first, before[i].first) << c.format;
      if (before[i].first != c.textMember) {
        EXPECT_EQ(after[i].second, before[i].second) << before[i].first;
      }
    }
    std::string text;
    for (const auto& [name, bytes] : after) {
      if (name == c.textMember) text = bytes;
    }
    for (const char* piece : c.kept) EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    // The image stays between the words it stood between.
    size_t from = 0;
    for (const char* piece : c.order) {
      const size_t at = text.find(piece, from);
      ASSERT_NE(at, std::string::npos) << piece << "\n" << text;
      from = at + std::string(piece).size();
    }

    // The same words in the same paragraphs, read back from either file.
    ASSERT_EQ(mdfconv::Convert(PathOf(source).c_str(), PathOf(source + ".mdf").c_str()), 0);
    ASSERT_EQ(mdfconv::Convert(PathOf(target).c_str(), PathOf(target + ".mdf").c_str()), 0);
    const std::string original = office_fixtures::WithoutContexts(Read(source + ".mdf"));
    const std::string translated = office_fixtures::WithoutContexts(Read(target + ".mdf"));
    EXPECT_EQ(WordsOf(translated), WordsOf(original)) << original << "\n" << translated;
    const auto paragraphs = [](const std::string& mdf) {
      size_t count = 0;
      for (size_t at = mdf.find("<pa"); at != std::string::npos; at = mdf.find("<pa", at + 1)) ++count;
      return count;
    };
    EXPECT_EQ(paragraphs(translated), paragraphs(original));
    EXPECT_NE(translated.find(c.firstParagraph), std::string::npos) << translated;
  }
}

// ---- Every part of a document --------------------------------------------

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Facts "target|text": the text upper-cased.
std::vector<std::string> UpperTexts(std::vector<std::string> facts) {
  for (std::string& fact : facts) {
    const size_t bar = fact.find('|');
    fact = fact.substr(0, bar + 1) + Upper(fact.substr(bar + 1));
  }
  return facts;
}

// One document per format with links, images, spans, notes, text boxes,
// fields, line breaks, headers, content controls and protected text,
// translated through the upper-casing driver and read back by the outside
// reader: the paragraphs are as many, every link keeps its target and image
// its source, every span its class, and their texts, the notes', the
// boxes', the headers', the controls' and the title are translated; protected text stays; the language is the target's; the
// output reads (XML well formed, RTF groups balanced).
TEST_F(EngineDocumentTest, EveryPartOfADocumentComesBackTranslated) {
  if (!DocumentOracleRuns()) GTEST_SKIP() << "python3 is not there to read the documents";
  driver_->upper = true;
  for (const std::string format : {"html", "rtf", "odt", "docx"}) {
    const std::string source = "rich." + format;
    ASSERT_TRUE(rich_documents::WriteRichDocument(PathOf(source), format));
    const std::string target = "rich-out." + format;
    ASSERT_EQ(RunToEnd(source, target).back(), 100) << format;
    std::vector<std::string> before;
    std::vector<std::string> after;
    ASSERT_TRUE(DescribeDocument(PathOf(source), before)) << format;
    ASSERT_TRUE(DescribeDocument(PathOf(target), after)) << format << ": " << (after.empty() ? "" : after[0]);
    EXPECT_EQ(FactsNamed(after, "paragraphs "), FactsNamed(before, "paragraphs ")) << format;
    EXPECT_EQ(FactsNamed(after, "link "), UpperTexts(FactsNamed(before, "link "))) << format;
    EXPECT_EQ(FactsNamed(after, "image "), UpperTexts(FactsNamed(before, "image "))) << format;
    EXPECT_EQ(FactsNamed(after, "span "), FactsNamed(before, "span ")) << format;
    EXPECT_EQ(FactsNamed(after, "emphasis "), FactsNamed(before, "emphasis ")) << format;
    EXPECT_EQ(FactsNamed(after, "protected "), FactsNamed(before, "protected ")) << format;
    EXPECT_EQ(FactsNamed(after, "groups "), FactsNamed(before, "groups ")) << format;
    for (const char* translated : {"note ", "frame ", "title ", "header ", "control "}) {
      std::vector<std::string> expected = FactsNamed(before, translated);
      for (std::string& text : expected) text = Upper(text);
      EXPECT_EQ(FactsNamed(after, translated), expected) << format << " " << translated;
    }
    // The same words in the same order, translated but for the protected.
    const std::vector<std::string> words = FactsNamed(after, "word ");
    std::vector<std::string> expected = FactsNamed(before, "word ");
    for (std::string& word : expected) {
      if (word != "print" && word != "value" && word != "Keep" && word != "Me") word = Upper(word);
    }
    EXPECT_EQ(words, expected) << format;
  }
  std::vector<std::string> html;
  ASSERT_TRUE(DescribeDocument(PathOf("rich-out.html"), html));
  for (const std::string& language : FactsNamed(html, "lang ")) EXPECT_NE(language, "en");
  EXPECT_NE(Read("rich-out.html").find("<style>p { color: red }</style>"), std::string::npos);
  EXPECT_NE(Read("rich-out.html").find("<script>var a = \"<p>not text</p>\";</script>"), std::string::npos);
  EXPECT_NE(Read("rich-out.html").find("<!-- a comment -->"), std::string::npos);
}

TEST_F(EngineDocumentTest, ARecordWhoseRuleRunFailsStaysUntranslatedAndTheStatusStays) {
  driver_->upper = true;
  driver_->failAt = 1;
  Write("in.txt", "first\nsecond\nthird\n");
  const std::vector<int32_t> steps = RunToEnd("in.txt", "out.txt");
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps.back(), 100);
  // 11 after the failing step, and still at the end.
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 11);
  EXPECT_EQ(Read("out.txt"), "first\nSECOND\nTHIRD\n");
}

TEST_F(EngineDocumentTest, MarkupOnlyRecordsAreStepsWithoutTranslation) {
  Write("in.txt", "\n\n\n");
  const std::vector<int32_t> steps = RunToEnd("in.txt", "out.txt");
  EXPECT_EQ(steps, (std::vector<int32_t>{10, 30, 50, 90, 100}));
  EXPECT_EQ(engine_->GetDocumentSentenceCount(session_), 0);
  EXPECT_EQ(engine_->GetDocumentWordCount(session_), 0);
  EXPECT_EQ(driver_->calls, 0);
  EXPECT_EQ(Read("out.txt"), "\n\n\n");
}

TEST_F(EngineDocumentTest, UnfoundWordsTakeTheMarkersOfTheOption) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"None", "a buzz word\n"}, {"*", "a *buzz word\n"}, {"[]", "a [buzz] word\n"}};
  for (const auto& [marker, expected] : cases) {
    SelectMarker(marker);
    Write("in.txt", "a buzz word\n");
    ASSERT_EQ(RunToEnd("in.txt", "out.txt").back(), 100) << marker;
    EXPECT_EQ(Read("out.txt"), expected) << marker;
  }
}

TEST_F(EngineDocumentTest, FailuresEndTheDocumentWithTheirStatus) {
  Write("in.txt", "text\n");
  Write("broken.rtf", "{\\rtf1 {\\b never closed");
  // A converter that fails on the document.
  EXPECT_EQ(RunToEnd("broken.rtf", "out.txt"), (std::vector<int32_t>{-1}));
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 5);
  EXPECT_EQ(engine_->CloseDocument(session_), 7501);
  // A path longer than the system takes.
  const std::string longName = std::string(PlatformMaxPathLength() + 1, 'x') + ".txt";
  ASSERT_EQ(engine_->OpenDocument(session_, Wide(longName), Wide(PathOf("out.txt"))), 0);
  EXPECT_EQ(engine_->TranslateDocumentStep(session_), -1);
  EXPECT_EQ(engine_->TakeSessionStatus(session_), kConverterPathTooLong);
  // A target whose directory is not there fails at the first step, before
  // anything is translated.
  EXPECT_EQ(RunToEnd("in.txt", "no such directory/out.txt"), (std::vector<int32_t>{-1}));
  EXPECT_EQ(engine_->TakeSessionStatus(session_), kConverterTargetUnwritable);
  EXPECT_EQ(driver_->calls, 0);
  // A document object that cannot be made.
  CAllocationFailures::Arm(kDocumentAllocation, 1);
  EXPECT_EQ(RunToEnd("in.txt", "out.txt"), (std::vector<int32_t>{-1}));
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 3000);
  EXPECT_EQ(engine_->CloseDocument(session_), 7501);
  // No converter library at all.
  std::filesystem::remove(std::filesystem::path(installation_->Directory()) / kConverterLibraryName);
  EXPECT_EQ(RunToEnd("in.txt", "out.txt"), (std::vector<int32_t>{-1}));
  EXPECT_EQ(engine_->TakeSessionStatus(session_), kConverterNotLoaded);
}

// A translation that gives each sentence back unchanged gives the document
// back byte for byte: every character (letters Windows-1252 lacks inside a
// word, symbols and emoji, spaces of other kinds, references, quotes and
// paths) and every blank and line end stays where it stood.
TEST_F(EngineDocumentTest, AnUnchangedTranslationGivesEveryCharacterAndBlankBack) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      // Letters outside Windows-1252 in their words, beside symbols.
      {"letters.txt", "Is Wroc\xC5\x82" "aw big?\nI love Krak\xC3\xB3w and Gda\xC5\x84sk.\n"},
      {"symbols.txt", "\xC5\x81\xC3\xB3" "d\xC5\xBA \xF0\x9F\x98\x80 en la casa.\nThe house is big \xE2\x86\x92 "
                      "\xC5\x81\xC3\xB3" "d\xC5\xBA \xF0\x9F\x98\x80.\n\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 "
                      "\xE6\x9D\xB1\xE4\xBA\xAC sleeps.\n"},
      {"letters.html", "<p>Is Wroc\xC5\x82" "aw big?</p>\n<p>\xC5\x81\xC3\xB3" "d\xC5\xBA \xF0\x9F\x98\x80 en la "
                       "casa.</p>\n<p>The house is big \xE2\x86\x92 \xC5\x81\xC3\xB3" "d\xC5\xBA.</p>\n"},
      {"letters.rtf", "{\\rtf1\\ansi Is Wroc\\u322?aw big?\\par The dog \\u26481?\\u20140? sleeps.\\par "
                      "\\u-21504?\\u-21504? x \\u8594? y.\\par}"},
      // Spaces of other kinds part words; the no-break byte of Windows-1252.
      {"spaces.rtf", "{\\rtf1\\ansi The\\u8239?cat is small.\\par The house\\u160?is big.\\par The house\\~is "
                     "big.\\par The house\xA0is big.\\par The house\\'a0is big.\\par}"},
      {"spaces.txt", "The\xE2\x80\xAF" "cat is small.\nThe house\xC2\xA0is big.\n"},
      {"cp1252.html", "<p>The house\xA0is big, caf\xE9.</p>\n"},
      // References kept as they were written where no character of
      // Windows-1252 stands for them; alt texts in the page's encoding.
      {"entities.html", "<p>The house &rarr; the dog &hearts; &NotEqualTilde; &#x1F600; end.</p>\n"},
      {"alt.html", "<p><img src=\"a.png\" alt=\"The caf\xC3\xA9 \xC5\x81\xC3\xB3" "d\xC5\xBA\"> is big.</p>\n"},
      // Quotes and paths.
      {"quotes.txt", "See \xE2\x80\x98the dog\xE2\x80\x99 now.\nThe house is \xE2\x80\x98" "big\xE2\x80\x99.\n"
                     "Open \"~/.bashrc\" now.\nUse --no-floppy and /var/run or http://x.org/a?b=c now.\n"},
      {"quotes.html", "<p>See \xE2\x80\x98the dog\xE2\x80\x99 now. Open \"~/.bashrc\" now.</p>\n"},
      // Blanks beside control words stay blanks of the text.
      {"words.rtf", "{\\rtf1\\ansi The \\cf1 dog sleeps.\\par The\\b  dog\\b0  sleeps.\\par The \\foo dog\\bar  "
                    "sleeps.\\par The {\\*\\bkmkstart x} dog sleeps.\\par The dog \\line sleeps.\\par}"},
      // Line ends: each line its own.
      {"cr.txt", "The house is big.\rThe dog sleeps.\r"},
      {"mixed.txt", "The house is big.\r\nThe dog sleeps.\nThe cat is small.\r\n"},
      {"mixed-open.txt", "one\rtwo\nthree\r\nfour"},
      // Signs the spacing tables set against a word keep the blanks the
      // text gave them, between blanks and without.
      {"signs.html", "<p>If 1 &lt; 5 and 3 &gt; 2 then x = y + z * w, a -- b, # 2 and $ 5; 1&lt;5, $5.</p>\n"},
      {"signs.txt", "If 1 < 5 and 3 > 2 then x = y + z * w, a -- b, # 2 and $ 5; 1<5, $5.\n"},
      {"signs.rtf", "{\\rtf1\\ansi If 1 < 5 and 3 > 2 then x = y + z * w, a -- b and \\'a3 5.\\par}"},
      // Straight single quotes around words and apostrophes in words.
      {"single-quotes.txt", "He said 'big house' now. ('yes'), 'no'.\nThe students' rock 'n' roll, don't tell 'em.\n"},
      {"single-quotes.html", "<p>He said '<b>big</b> house' now. L'homme dell'acqua c'est 'a. b'</p>\n"},
  };
  for (const auto& [name, content] : cases) {
    Write(name, content);
    const std::string target = "back-" + name;
    ASSERT_EQ(RunToEnd(name, target).back(), 100) << name;
    EXPECT_EQ(engine_->TakeSessionStatus(session_), 0) << name;
    EXPECT_EQ(Read(target), content) << name;
  }
}

// A line break between two words of a sentence parts them as a blank
// does: the sentence reaches the translation whole, and the break comes
// back in front of the word it stood before, also where the rules moved
// that word. A tab lays out columns: each is read on its own and the tab
// stays where it stood, as one at a line's start or after a sentence's end.
TEST_F(EngineDocumentTest, ALineBreakInsideASentenceStaysBetweenItsWordsAndATabBetweenColumns) {
  driver_->upper = true;
  const struct {
    std::string name;
    std::string content;
    std::string expected;
    std::vector<std::string> sentences;
  } cases[] = {
      {"layout.txt", "\tIndented line.\nOne.\tTwo.\nName\tAge\tCity\n",
       "\tINDENTED LINE.\nONE.\tTWO.\nNAME\tAGE\tCITY\n",
       {"Indented|line|.", "One|.", "Two|.", "Name", "Age", "City"}},
      {"br.html", "<p>The<br>dog sleeps.</p>\n<p>The <br> cat eats.<br>The dog.</p>\n",
       "<p>THE<br>DOG SLEEPS.</p>\n<p>THE <br> CAT EATS.<br>THE DOG.</p>\n",
       {"The|dog|sleeps|.", "The|cat|eats|.", "The|dog|."}},
      // An object right before a break stays before it.
      {"object.html", "<p>The house<img src=\"a.png\"><br>is big.</p>", "<p>THE HOUSE<img src=\"a.png\"><br>IS BIG.</p>",
       {"The|house|is|big|."}},
      {"line.rtf", "{\\rtf1\\ansi Red\\tab car. The\\line cat eats.\\par The big\\line house is old.\\par}",
       "{\\rtf1\\ansi RED\\tab CAR. THE\\line CAT EATS.\\par THE BIG\\line HOUSE IS OLD.\\par}",
       {"Red", "car|.", "The|cat|eats|.", "The|big|house|is|old|."}},
  };
  for (const auto& c : cases) {
    driver_->sentences.clear();
    Write(c.name, c.content);
    ASSERT_EQ(RunToEnd(c.name, "up-" + c.name).back(), 100) << c.name;
    EXPECT_EQ(Read("up-" + c.name), c.expected) << c.name;
    EXPECT_EQ(driver_->sentences, c.sentences) << c.name;
  }
  // The rules put "house" in front of "big": the break goes with "house".
  driver_->swap = true;
  Write("swap.rtf", "{\\rtf1\\ansi The big\\line house is old.\\par}");
  ASSERT_EQ(RunToEnd("swap.rtf", "up-swap.rtf").back(), 100);
  EXPECT_EQ(Read("up-swap.rtf"), "{\\rtf1\\ansi THE\\line HOUSE BIG IS OLD.\\par}");
  Write("swap.html", "<p>The big<br>house is old.</p>");
  ASSERT_EQ(RunToEnd("swap.html", "up-swap.html").back(), 100);
  EXPECT_EQ(Read("up-swap.html"), "<p>THE<br>HOUSE BIG IS OLD.</p>");
  // The rules leave out the word after the break: it goes with the next.
  driver_->swap = false;
  driver_->dropped = "do";
  Write("drop.html", "<p>I<br>do not go.</p>");
  ASSERT_EQ(RunToEnd("drop.html", "up-drop.html").back(), 100);
  EXPECT_EQ(Read("up-drop.html"), "<p>I<br>NOT GO.</p>");
}

// The office formats' line breaks inside a sentence and tabs too.
TEST_F(EngineDocumentTest, AnOfficeLineBreakInsideASentenceStaysBetweenItsWords) {
  driver_->upper = true;
  const std::vector<std::string> sentences = {"The", "dog|sleeps|.", "The|cat|eats|."};
  ASSERT_TRUE(office_fixtures::WriteOdt(
      PathOf("tab.odt"), "<text:p>The<text:tab/>dog sleeps. The<text:line-break/>cat eats.</text:p>"));
  ASSERT_TRUE(office_fixtures::WriteDocx(
      PathOf("tab.docx"), office_fixtures::DocxDocument("<w:p><w:r><w:t>The</w:t><w:tab/><w:t xml:space=\"preserve\">dog "
                                                        "sleeps. The</w:t><w:br/><w:t>cat eats.</w:t></w:r></w:p>")));
  for (const std::string format : {"odt", "docx"}) {
    driver_->sentences.clear();
    ASSERT_EQ(RunToEnd("tab." + format, "up-tab." + format).back(), 100) << format;
    EXPECT_EQ(driver_->sentences, sentences) << format;
    ASSERT_EQ(mdfconv::Convert(PathOf("up-tab." + format).c_str(), PathOf("up-tab." + format + ".mdf").c_str()), 0);
    const std::string mdf = office_fixtures::WithoutContexts(Read("up-tab." + format + ".mdf"));
    EXPECT_NE(mdf.find("THE\tDOG SLEEPS. THE<pL1"), std::string::npos) << format << "\n" << mdf;
    EXPECT_NE(mdf.find(">CAT EATS."), std::string::npos) << format << "\n" << mdf;
  }
}

// Each word reaches the translation whole, whatever its letters, and the
// translation's word comes back whole in its place.
TEST_F(EngineDocumentTest, AWordOfLettersWindows1252LacksIsTranslatedWhole) {
  driver_->upper = true;
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"w.txt", "Is Wroc\xC5\x82" "aw big?\n", "IS WROC\xC5\x82" "AW BIG?\n"},
      {"w.html", "<p>Is Wroc\xC5\x82" "aw big?</p>", "<p>IS WROC\xC5\x82" "AW BIG?</p>"},
      {"w.rtf", "{\\rtf1\\ansi Is Wroc\\u322?aw big?\\par}", "{\\rtf1\\ansi IS WROC\\u322?AW BIG?\\par}"},
      {"cjk.rtf", "{\\rtf1\\ansi The dog \\u26481?\\u20140? sleeps.\\par}",
       "{\\rtf1\\ansi THE DOG \\u26481?\\u20140? SLEEPS.\\par}"},
      {"alt.html", "<p><img src=\"a.png\" alt=\"Das Haus ist gro\xC3\x9F und sch\xC3\xB6n.\"></p>",
       "<p><img src=\"a.png\" alt=\"DAS HAUS IST GRO\xC3\x9F UND SCH\xC3\xB6N.\"></p>"},
      {"arrow.html", "<p>The house &rarr; the dog.</p>", "<p>THE HOUSE &rarr; THE DOG.</p>"},
      {"hyphen.html", "<p>A tall\xE2\x80\x91tree.</p>", "<p>A TALL\xE2\x80\x91TREE.</p>"},
      {"hyphen.txt", "A tall\xE2\x80\x91tree.\n", "A TALL\xE2\x80\x91TREE.\n"},
  };
  for (const auto& [name, content, expected] : cases) {
    ExpectTranslated(name, content, expected, "up-");
  }
}

}  // namespace engine_document_test

namespace engine_document_test {

// A document whose every sentence comes back unchanged comes back byte for
// byte: the links (RTF fields among them, touching the word before them or
// each other), formats and objects stay on the words they held, and the
// sentence's final mark, which the rules write anew, stays outside a link
// that ended in a full stop of its own.
TEST_F(EngineDocumentTest, TheIdentityGivesEachDocumentBackByteForByte) {
  driver_->markAnew = true;
  const std::string field = "{\\field{\\*\\fldinst HYPERLINK \"http://x.org/\"}{\\fldrslt ";
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard ";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"field.rtf", rtf + "The house" + field + "x}} is big.\\par\n}"},
      {"fields.rtf", rtf + "See " + field + "ext2}}/" + field + "ext3}} now.\\par\n}"},
      {"permalink.rtf", rtf + "Main packages" + field + "\\'b6}}\\par\n}"},
      {"grouped-permalink.rtf", rtf + "Abstract{" + field + "\\'b6}}}\\par\n}"},
      {"permalink.html", "<html><body><h3>Main packages<a href=\"#m\">\xC2\xB6</a></h3></body></html>"},
      {"quoted.html", "<html><body><p>On \"x\", use <a href=\"a\">dm-crypt</a>/<a href=\"b\">LUKS</a>.</p></body></html>"},
      {"stop.html", "<html><body><p>See <a href=\"c\">\xE2\x80\x9C" "Checksums.\xE2\x80\x9D</a> for the files.</p></body></html>"},
      {"phrase.html", "<html><body><p>The <a href=\"d\">big house</a> is old.</p></body></html>"},
      // Objects stay in the elements they stood in, not in the next run's.
      {"image.html", "<html><body><p>See <img src=\"i.png\"><a href=\"e\">the manual</a> and "
                     "<a href=\"e\"><img src=\"i.png\">this</a>.</p></body></html>"},
      {"space.html", "<html><body><p>Read&nbsp;<a href=\"f\">the manual</a> and&nbsp;<b>this</b>.</p></body></html>"},
      {"emoji.html", "<html><body><p>Look at <a href=\"g\">the dog \xF0\x9F\x98\x80</a> now.</p></body></html>"},
  };
  for (const auto& [name, content] : cases) {
    ExpectTranslated(name, content, content, "out-");
  }
}

// The sentences of a preformatted paragraph after its first are kept as
// they stand too, and a link around a run of a code style stays, one link
// where the code stands among its words.
TEST_F(EngineDocumentTest, OpenDocumentKeepsCodeAndTheLinksAroundIt) {
  driver_->upper = true;
  const std::string body =
      "<text:p text:style-name=\"Preformatted_20_Text\">/* zpipe.c: example of inflate() and deflate(). "
      "Use it: now. */</text:p>"
      "<text:p>See <text:a xlink:type=\"simple\" xlink:href=\"../zpipe.c\"><text:span "
      "text:style-name=\"Teletype\">zpipe.c</text:span></text:a>: here.</text:p>"
      "<text:p>Read <text:a xlink:type=\"simple\" xlink:href=\"m\">the <text:span "
      "text:style-name=\"Teletype\">zlib</text:span> manual</text:a> now.</text:p>";
  ASSERT_TRUE(office_fixtures::WriteOdt(PathOf("code.odt"), body));
  ASSERT_EQ(RunToEnd("code.odt", "code-out.odt").back(), 100);
  std::string content;
  mdfconv::CZipReader archive(PathOf("code-out.odt").c_str());
  ASSERT_TRUE(archive.IsOpen());
  ASSERT_EQ(mdfconv::ReadMember(archive, "content.xml", content), mdfconv::kOk);
  EXPECT_NE(content.find("/* zpipe.c: example of inflate() and deflate(). Use it: now. */"), std::string::npos)
      << content;
  EXPECT_NE(content.find("<text:a xlink:type=\"simple\" xlink:href=\"../zpipe.c\"><text:span "
                         "text:style-name=\"Teletype\">zpipe.c</text:span></text:a>"),
            std::string::npos)
      << content;
  EXPECT_NE(content.find("SEE"), std::string::npos) << content;
  EXPECT_NE(content.find("<text:a xlink:type=\"simple\" xlink:href=\"m\">THE <text:span "
                         "text:style-name=\"Teletype\">zlib</text:span> MANUAL</text:a>"),
            std::string::npos)
      << content;
}

}  // namespace engine_document_test

namespace engine_document_test {

// The office formats under the identity, read back through the converter:
// the same paragraphs, runs, links and objects (the writer spells the XML
// in its own way, so the members themselves are not compared).
TEST_F(EngineDocumentTest, TheIdentityGivesOfficeDocumentsBackWithTheirLinks) {
  driver_->markAnew = true;
  const std::string odt = office_fixtures::OdtContent(
      "<text:h text:outline-level=\"3\">Main packages<text:a xlink:href=\"#m\">\xC2\xB6</text:a></text:h>"
      "<text:p>On \"x\", use <text:a xlink:href=\"a\">dm-crypt</text:a>/<text:a xlink:href=\"b\">LUKS</text:a>.</text:p>"
      "<text:p>See <text:a xlink:href=\"c\">\xE2\x80\x9C" "Checksums.\xE2\x80\x9D</text:a> for the files.</text:p>"
      "<text:p>The <text:a xlink:href=\"d\">big house</text:a> is old.</text:p>");
  const std::string docx = office_fixtures::DocxDocument(
      "<w:p><w:r><w:t>Main packages</w:t></w:r><w:hyperlink w:anchor=\"m\"><w:r><w:t>\xC2\xB6</w:t></w:r>"
      "</w:hyperlink></w:p>"
      "<w:p><w:r><w:t xml:space=\"preserve\">On \"x\", use </w:t></w:r><w:hyperlink w:anchor=\"a\"><w:r>"
      "<w:t>dm-crypt</w:t></w:r></w:hyperlink><w:r><w:t>/</w:t></w:r><w:hyperlink w:anchor=\"b\"><w:r>"
      "<w:t>LUKS</w:t></w:r></w:hyperlink><w:r><w:t>.</w:t></w:r></w:p>");
  const std::vector<std::pair<std::string, std::string>> cases = {{"odt", odt}, {"docx", docx}};
  const auto body = [](const std::string& mdf) { return mdf.substr(std::min(mdf.find("<sv0n0001>"), mdf.size())); };
  for (const auto& [format, member] : cases) {
    ASSERT_TRUE(office_fixtures::WriteOffice(PathOf("links." + format), format, member)) << format;
    ASSERT_EQ(RunToEnd("links." + format, "links-out." + format).back(), 100) << format;
    ASSERT_EQ(mdfconv::Convert(PathOf("links." + format).c_str(), PathOf("links.mdf").c_str()), 0) << format;
    ASSERT_EQ(mdfconv::Convert(PathOf("links-out." + format).c_str(), PathOf("links-out.mdf").c_str()), 0) << format;
    EXPECT_EQ(body(Read("links-out.mdf")), body(Read("links.mdf"))) << format;
  }
}

}  // namespace engine_document_test

namespace engine_document_test {

// Documents in code pages other than Windows-1252, RTF under every unicode
// skip and RTF with binary data, through the upper-casing translation: each
// word lands where it stood, the letters of the page come back as its own
// bytes, each \u with as many fallback characters as its group's skip asks,
// and the binary data byte for byte, NUL bytes and count included.
TEST_F(EngineDocumentTest, EveryCodePageUnicodeSkipAndBinaryDataComesBackInPlace) {
  driver_->upper = true;
  const std::string data("\0\x01\0{\0", 5);
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"meta.html", "<meta charset=\"windows-1251\"><p>\xD1\xE0\xE4 is a garden.</p>",
       "<meta charset=\"windows-1251\"><p>\xD1\xE0\xE4 IS A GARDEN.</p>"},
      {"equiv.html",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\"><p>\xA3\xF3\x64\xBC is big.</p>",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\"><p>\xA3\xF3" "D\xBC IS BIG.</p>"},
      {"ansicpg.rtf", "{\\rtf1\\ansi\\ansicpg1251 \\pard \\'d1\\'e0\\'e4 is a garden.\\par}",
       "{\\rtf1\\ansi\\ansicpg1251 \\pard \\'d1\\'e0\\'e4 IS A GARDEN.\\par}"},
      {"fcharset.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial CE;}}\\pard\\f0 \\'b3\\'f3d\\'9f is big.\\par}",
       "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial CE;}}\\pard\\f0 \\'b3\\'f3D\\'9f IS BIG.\\par}"},
      {"footer.rtf",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}"
       "{\\footer \\pard\\plain\\f1 \\'d1\\'e0\\'e4 is a garden.\\par}\\pard Caf\\'e9 is open.\\par}",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}"
       "{\\footer \\pard\\plain\\f1 \\'d1\\'e0\\'e4 IS A GARDEN.\\par}\\pard CAF\\'e9 IS OPEN.\\par}"},
      {"uc0.rtf", "{\\rtf1\\ansi\\uc0 \\pard The garden of \\u321 ukasz.\\par}",
       "{\\rtf1\\ansi\\uc0 \\pard THE GARDEN OF \\u321 UKASZ.\\par}"},
      {"uc2.rtf", "{\\rtf1\\ansi\\uc2 \\pard The garden of \\u321??ukasz.\\par}",
       "{\\rtf1\\ansi\\uc2 \\pard THE GARDEN OF \\u321??UKASZ.\\par}"},
      {"bin.rtf", "{\\rtf1\\ansi\\pard The garden {\\pict\\pngblip\\bin5 " + data + "} is small.\\par}",
       "{\\rtf1\\ansi\\pard THE GARDEN {\\pict\\pngblip\\bin5 " + data + "} IS SMALL.\\par}"},
  };
  for (const auto& [name, content, expected] : cases) {
    ExpectTranslated(name, content, expected, "up-");
  }
}

}  // namespace engine_document_test

namespace engine_document_test {

// Layout characters stay where they stood: a run of blanks (a text table's
// columns, ODT's <text:s text:c="7"/>), a form feed or a vertical tab
// between words, at a line's start or in a run of blanks, and the blank
// before an RTF control word that stands before a character Windows-1252
// lacks. The identity gives each document back byte for byte; upper-casing
// with the rules' swap shows each run going with the word after it.
TEST_F(EngineDocumentTest, LayoutCharactersStayWhereTheyStood) {
  driver_->markAnew = true;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"table.txt", "|mc       |V:54, |\n\fThe house is big.\nThe house\fis big.\nThe\vhouse is  big.\n"
                    "The dog  \f sleeps.\n"},
      {"table.rtf", "{\\rtf1\\ansi |mc       |V:54, |\\par The dog sleeps \\uc0 \\u8594 .\\par "
                    "The dog sleeps \\uc0\\u8594 , the cat eats.\\par}"},
      // In HTML, outside pre too, a run of blanks shows as one blank and
      // still comes back as the page wrote it, in the elements it stood in.
      {"table.html", "<p>|mc       |V:54, |</p>\n<p>The big\n   house is old. The  <b>dog</b>\tsleeps.</p>\n"},
      // A zero-width space parts the words it stands between, as a blank
      // does, and stays between them; a blank after a space of another
      // kind stays after it.
      {"zwsp.txt", "The house\xE2\x80\x8Bis old.\n"},
      {"zwsp.html", "<p>The house&#8203;is old. The house is&nbsp; old.</p>"},
      {"zwsp.rtf", "{\\rtf1\\ansi The house\\u8203?is old. The house is\\u160? old.\\par}"},
      // A space of another kind between two blanks keeps them both.
      {"zwsp-blanks.txt", "The house \xE2\x80\x8B is big.\n"},
      {"zwsp-blanks.html", "<p>The house &#8203; is big. The house &#8195; is big.</p>"},
      {"zwsp-blanks.rtf", "{\\rtf1\\ansi The house \\u8203? is big. The house \\u8195? is big.\\par}"},
      // So does a group holding a character between two blanks.
      {"group.rtf", "{\\rtf1\\ansi The dog {\\u8594?} sleeps. The big {\\uc0 \\u8594} house is old.\\par}"},
  };
  for (const auto& [name, content] : cases) {
    ExpectTranslated(name, content, content, "out-");
  }
  driver_->markAnew = false;
  driver_->upper = true;
  driver_->swap = true;
  const std::vector<std::tuple<std::string, std::string, std::string>> moved = {
      {"columns.txt", "The big  house is old.\nThe big\fhouse is old.\n",
       "THE  HOUSE BIG IS OLD.\nTHE\fHOUSE BIG IS OLD.\n"},
      {"columns.rtf", "{\\rtf1\\ansi The big   house is old.\\par}", "{\\rtf1\\ansi THE   HOUSE BIG IS OLD.\\par}"},
      {"columns.html", "<p>The big\n  house is old.</p>", "<p>THE\n  HOUSE BIG IS OLD.</p>"},
      {"zwsp-up.txt", "The big\xE2\x80\x8Bhouse is old.\n", "THE\xE2\x80\x8BHOUSE BIG IS OLD.\n"},
      {"zwsp-blanks-up.txt", "The big \xE2\x80\x8B house is old.\n", "THE \xE2\x80\x8B HOUSE BIG IS OLD.\n"},
      {"zwsp-blanks-up.rtf", "{\\rtf1\\ansi The big \\u8203? house is old.\\par}",
       "{\\rtf1\\ansi THE \\u8203? HOUSE BIG IS OLD.\\par}"},
      {"group-up.rtf", "{\\rtf1\\ansi The big {\\uc0 \\u8594} house is old.\\par}",
       "{\\rtf1\\ansi THE {\\uc0 \\u8594} HOUSE BIG IS OLD.\\par}"},
  };
  for (const auto& [name, content, expected] : moved) {
    ExpectTranslated(name, content, expected, "up-");
  }
  // The office formats: the run comes back as a run, read back the same.
  driver_->swap = false;
  ASSERT_TRUE(office_fixtures::WriteOdt(PathOf("table.odt"), "<text:p>|mc<text:s text:c=\"7\"/>|V:54, |</text:p>"));
  ASSERT_TRUE(office_fixtures::WriteDocx(
      PathOf("table.docx"),
      office_fixtures::DocxDocument("<w:p><w:r><w:t xml:space=\"preserve\">|mc       |V:54, |</w:t></w:r></w:p>")));
  for (const std::string format : {"odt", "docx"}) {
    ASSERT_EQ(RunToEnd("table." + format, "up-table." + format).back(), 100) << format;
    ASSERT_EQ(mdfconv::Convert(PathOf("up-table." + format).c_str(), PathOf("up-table." + format + ".mdf").c_str()),
              0);
    const std::string mdf = Read("up-table." + format + ".mdf");
    EXPECT_NE(mdf.find("|MC       |V:54, |"), std::string::npos) << format << "\n" << mdf;
  }
}

}  // namespace engine_document_test

namespace engine_document_test {

// Text in a code style or set only in a font of fixed pitch is code: the
// identity gives it back byte for byte, the upper-casing leaves it as it
// stands in the elements around it (a link, a bold span) and its blanks,
// and translates the words around it.
TEST_F(EngineDocumentTest, CodeInACodeStyleOrAFixedFontStaysAsItStands) {
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}{\\f6\\fmodern Courier New;}"
                          "{\\f7\\fswiss DejaVu Sans Mono;}}{\\stylesheet{\\s0 Normal;}"
                          "{\\*\\cs18\\additive\\f6 Source Text;}}\\pard ";
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"link.html", "<html><body><p>Run <a href=\"x\"><code>apt-get</code> and <code>dpkg</code></a> now.</p></body></html>",
       "<html><body><p>RUN <a href=\"x\"><code>apt-get</code> AND <code>dpkg</code></a> NOW.</p></body></html>"},
      {"style.rtf", rtf + "Use {\\cs18\\f6 apt-get} to install it.\\par\n}",
       rtf + "USE {\\cs18\\f6 apt-get} TO INSTALL IT.\\par\n}"},
      {"first.rtf", rtf + "{\\cs18\\f6 apt-get} installs it.\\par\n}",
       rtf + "{\\cs18\\f6 apt-get} INSTALLS IT.\\par\n}"},
      {"font.rtf", rtf + "Type {\\f7 ls -la} in a shell.\\par\n}", rtf + "TYPE {\\f7 ls -la} IN A SHELL.\\par\n}"},
      {"tt.html", "<html><body><p>Use <tt>fopen()</tt> and <span style=\"font-family: 'DejaVu Sans Mono', monospace\">"
                  "read it</span> or <font face=\"Courier New\">make install</font> here.</p></body></html>",
       "<html><body><p>USE <tt>fopen()</tt> AND <span style=\"font-family: 'DejaVu Sans Mono', monospace\">"
       "read it</span> OR <font face=\"Courier New\">make install</font> HERE.</p></body></html>"},
      // A font of fixed pitch set with no group of its own: up to the next
      // font, \plain or the paragraph's end, with the formats set just
      // before it.
      {"bare.rtf", rtf + "Type \\f6 apt-get install\\f0  now, the house.\\par\n}",
       rtf + "TYPE \\f6 apt-get install\\f0  NOW, THE HOUSE.\\par\n}"},
      {"bare-end.rtf", rtf + "\\f0 The house \\f6 ls -la\\par\n\\pard\\f0 The dog \\b\\f6 cat file\\plain  is here.\\par\n}",
       rtf + "\\f0 THE HOUSE \\f6 ls -la\\par\n\\pard\\f0 THE DOG \\b\\f6 cat file\\plain  IS HERE.\\par\n}"},
      // Format words between the font or the style and the code's text,
      // and a code style set with no group of its own, up to the word after
      // which neither the style nor the font is code.
      {"bare-size.rtf", rtf + "Type \\f6\\fs20 apt-get install\\f0  now.\\par\n}",
       rtf + "TYPE \\f6\\fs20 apt-get install\\f0  NOW.\\par\n}"},
      {"bare-words.rtf", rtf + "Type \\f6\\b\\fs20\n apt-get install\\f0\\b0  now.\\par\n}",
       rtf + "TYPE \\f6\\b\\fs20\n apt-get install\\f0\\b0  NOW.\\par\n}"},
      {"bare-style.rtf", rtf + "Run \\cs18\\f6 apt-get\\cs0\\f0  now.\\par\n}",
       rtf + "RUN \\cs18\\f6 apt-get\\cs0\\f0  NOW.\\par\n}"},
      {"style-only.rtf", rtf + "Run \\cs18 apt-get\\cs0  now.\\par\n}", rtf + "RUN \\cs18 apt-get\\cs0  NOW.\\par\n}"},
  };
  for (const auto& [name, content, upper] : cases) {
    driver_->upper = false;
    ExpectTranslated(name, content, content, "same-");
    driver_->upper = true;
    ASSERT_EQ(RunToEnd(name, "upper-" + name).back(), 100) << name;
    EXPECT_EQ(Read("upper-" + name), upper) << name;
  }
}

// The office formats: a code span inside a bold span keeps the bold, and a
// span or run set only in a font of fixed pitch is kept as it stands.
TEST_F(EngineDocumentTest, OfficeCodeKeepsItsBoldAndAFixedFontIsCode) {
  driver_->upper = true;
  const std::string odt =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
      "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
      "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
      "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\">"
      "<office:font-face-decls><style:font-face style:name=\"Mono1\" svg:font-family=\"Hack\" "
      "style:font-pitch=\"fixed\"/></office:font-face-decls><office:automatic-styles>"
      "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/>"
      "</style:style><style:style style:name=\"T2\" style:family=\"text\"><style:text-properties "
      "style:font-name=\"Mono1\"/></style:style><style:style style:name=\"T3\" style:family=\"text\">"
      "<style:text-properties fo:font-family=\"'Liberation Mono'\"/></style:style>"
      "</office:automatic-styles><office:body><office:text>"
      "<text:p>Type <text:span text:style-name=\"T1\"><text:span text:style-name=\"Source_20_Text\">apt-get "
      "update</text:span></text:span> now.</text:p>"
      "<text:p>Then <text:span text:style-name=\"T2\">ls</text:span> and <text:span "
      "text:style-name=\"T3\">cat file</text:span> here.</text:p>"
      "</office:text></office:body></office:document-content>";
  ASSERT_TRUE(office_fixtures::WriteOffice(PathOf("code.odt"), "odt", odt));
  ASSERT_EQ(RunToEnd("code.odt", "code-out.odt").back(), 100);
  std::string content;
  {
    mdfconv::CZipReader archive(PathOf("code-out.odt").c_str());
    ASSERT_TRUE(archive.IsOpen());
    ASSERT_EQ(mdfconv::ReadMember(archive, "content.xml", content), mdfconv::kOk);
  }
  EXPECT_NE(content.find("TYPE <text:span text:style-name=\"T1\"><text:span text:style-name=\"Source_20_Text\">"
                         "apt-get update</text:span></text:span> NOW."),
            std::string::npos)
      << content;
  EXPECT_NE(content.find("<text:span text:style-name=\"T2\">ls</text:span>"), std::string::npos) << content;
  EXPECT_NE(content.find("<text:span text:style-name=\"T3\">cat file</text:span>"), std::string::npos) << content;
  EXPECT_NE(content.find("THEN"), std::string::npos) << content;

  const std::string docx = office_fixtures::DocxDocument(
      "<w:p><w:r><w:t xml:space=\"preserve\">Type </w:t></w:r><w:r><w:rPr><w:rFonts w:ascii=\"Courier New\" "
      "w:hAnsi=\"Courier New\"/></w:rPr><w:t>apt-get</w:t></w:r><w:r><w:t xml:space=\"preserve\"> now.</w:t>"
      "</w:r></w:p>");
  ASSERT_TRUE(office_fixtures::WriteOffice(PathOf("code.docx"), "docx", docx));
  ASSERT_EQ(RunToEnd("code.docx", "code-out.docx").back(), 100);
  mdfconv::CZipReader archive(PathOf("code-out.docx").c_str());
  ASSERT_TRUE(archive.IsOpen());
  ASSERT_EQ(mdfconv::ReadMember(archive, "word/document.xml", content), mdfconv::kOk);
  EXPECT_NE(content.find("<w:t>apt-get</w:t>"), std::string::npos) << content;
  EXPECT_NE(content.find("TYPE"), std::string::npos) << content;
  EXPECT_EQ(content.find("APT-GET"), std::string::npos) << content;
}

}  // namespace engine_document_test

namespace engine_document_test {

// RTF formats that no run of text writes again: bold set before a group
// that a paragraph's end cuts holds for the next paragraph after the
// group's end, and a note's mark keeps its superscript.
TEST_F(EngineDocumentTest, RtfFormatsSetBeforeAGroupOrForAMarkAlone) {
  driver_->upper = true;
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"bold.rtf", "{\\rtf1 a \\b{b\\par} c\\par}", "{\\rtf1 A {\\b B\\par}\\b  C\\par}"},
      {"note.rtf", "{\\rtf1\\ansi\\pard The text{\\super \\chftn}{\\footnote \\pard {\\super \\chftn} A note.\\par} goes on.\\par\n}",
       "{\\rtf1\\ansi\\pard THE TEXT{\\super \\chftn}{\\footnote \\pard {\\super \\chftn} A NOTE.\\par} GOES ON.\\par\n}"},
  };
  for (const auto& [name, content, upper] : cases) {
    ExpectTranslated(name, content, upper, "upper-");
  }
}

}  // namespace engine_document_test

namespace engine_document_test {

// In the office formats a symbol or an emoji is an object among the words,
// as in HTML, not a word the rules move (the third word goes in front of
// the second here); a letter Windows-1252 lacks stays in its word, and the
// hyphens that join two parts of a word stay between them.
TEST_F(EngineDocumentTest, OfficeSymbolsStayInPlaceAndHyphensJoinTheirWords) {
  driver_->upper = true;
  const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases = {
      {"emoji.docx", "<w:p><w:r><w:t>The big \xF0\x9F\x98\x80 house is old.</w:t></w:r></w:p>", "The|big|house|is|old|.",
       "<w:body><w:p><w:r><w:t xml:space=\"preserve\">THE </w:t></w:r><w:r><w:t xml:space=\"preserve\">\xF0\x9F"
       "\x98\x80</w:t></w:r><w:r><w:t xml:space=\"preserve\"> </w:t></w:r><w:r><w:t xml:space=\"preserve\">HOUSE "
       "</w:t></w:r><w:r><w:t xml:space=\"preserve\">BIG </w:t></w:r><w:r><w:t xml:space=\"preserve\">IS OLD.</w:t>"
       "</w:r></w:p></w:body></w:document>"},
      {"emoji.odt", "<text:p>The big \xF0\x9F\x98\x80 house is old.</text:p>", "The|big|house|is|old|.",
       "<office:text><text:p>THE \xF0\x9F\x98\x80 HOUSE BIG IS OLD.</text:p></office:text></office:body>"
       "</office:document-content>"},
      {"letter.odt", "<text:p>The big Wroc\xC5\x82" "aw house.</text:p>", "",
       "<office:text><text:p>THE BIG WROC\xC5\x82" "AW HOUSE.</text:p></office:text></office:body>"
       "</office:document-content>"},
      {"hyphen.docx", "<w:p><w:r><w:t>A big</w:t><w:noBreakHyphen/><w:t>house is old.</w:t></w:r></w:p>", "",
       "<w:body><w:p><w:r><w:t xml:space=\"preserve\">A BIG</w:t></w:r><w:r><w:noBreakHyphen/></w:r><w:r><w:t "
       "xml:space=\"preserve\">HOUSE IS OLD.</w:t></w:r></w:p></w:body></w:document>"},
      {"hyphen.odt", "<text:p>A big\xC2\xADhouse and a tall\xE2\x80\x91tree.</text:p>", "",
       "<office:text><text:p>A BIG\xC2\xADHOUSE AND A TALL\xE2\x80\x91TREE.</text:p></office:text></office:body>"
       "</office:document-content>"},
      {"hyphen2.docx", "<w:p><w:r><w:t>A tall\xE2\x80\x91tree is old.</w:t></w:r></w:p>", "",
       "<w:body><w:p><w:r><w:t xml:space=\"preserve\">A TALL\xE2\x80\x91TREE IS OLD.</w:t></w:r></w:p></w:body>"
       "</w:document>"},
  };
  for (const auto& [name, body, sentence, expected] : cases) {
    const std::string format = name.substr(name.find('.') + 1);
    const std::string member = format == "odt" ? office_fixtures::OdtContent(body) : office_fixtures::DocxDocument(body);
    ASSERT_TRUE(office_fixtures::WriteOffice(PathOf(name), format, member)) << name;
    driver_->sentences.clear();
    driver_->swap = name.starts_with("emoji");
    ASSERT_EQ(RunToEnd(name, "up-" + name).back(), 100) << name;
    if (!sentence.empty()) {
      ASSERT_FALSE(driver_->sentences.empty()) << name;
      EXPECT_EQ(driver_->sentences.front(), sentence) << name;
    }
    std::string content;
    mdfconv::CZipReader archive(PathOf("up-" + name).c_str());
    ASSERT_TRUE(archive.IsOpen()) << name;
    ASSERT_EQ(mdfconv::ReadMember(archive, format == "odt" ? "content.xml" : "word/document.xml", content),
              mdfconv::kOk);
    const size_t body_at = content.find(format == "odt" ? "<office:text>" : "<w:body>");
    EXPECT_EQ(content.substr(std::min(body_at, content.size())), expected) << name;
  }
}

}  // namespace engine_document_test

namespace engine_document_test {

// RTF format words the runs carry (a colour, a strike-through) are a state
// like bold: when the rules move a word out of their run ("The big house"
// as "the house big"), the word keeps its place and its format, and the
// words that had the format keep it.
TEST_F(EngineDocumentTest, RtfCarriedFormatsStayOnTheirWordsInTheirPlaces) {
  driver_->upper = true;
  driver_->swap = true;
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"colour.rtf", "{\\rtf1\\ansi The big \\cf1 house is old.\\par}",
       "{\\rtf1\\ansi THE \\cf1 HOUSE\\plain  BIG \\cf1 IS OLD.\\par}"},
      {"strike.rtf", "{\\rtf1\\ansi The big \\strike house is old.\\par}",
       "{\\rtf1\\ansi THE \\strike HOUSE\\plain  BIG \\strike IS OLD.\\par}"},
      {"bold.rtf", "{\\rtf1\\ansi The big \\b house is old.\\par}", "{\\rtf1\\ansi THE \\b HOUSE\\b0  BIG \\b IS OLD.\\par}"},
  };
  for (const auto& [name, content, expected] : cases) {
    ExpectTranslated(name, content, expected, "up-");
  }
}

}  // namespace engine_document_test
