// The engine's document operations end to end: a document goes through the
// converter library, record by record through a fake rule-run driver, and
// back into a document of its format.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/AllocationFailure.h"
#include "converter/Convert.h"
#include "documents/ConverterRun.h"
#include "documents/DocumentTranslation.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/EngineInternals.h"
#include "interpreter/InterpreterServices.h"
#include "model/sentence/TokenSourceMap.h"
#include "model/sentence/WordLink.h"
#include "converter/OfficeFixtures.h"
#include "support/EmptyRuleBase.h"
#include "support/InstalledEngineTest.h"
#include "support/OptionFileText.h"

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
                   CSentenceContextRef& wordMap, const CObjectRef&, const COptionSelection&,
                   ProgressCallback, void*) override {
    if (++calls == failAt) {
      SetStatus(4);
      return;
    }
    output.SetDefaultInfo(input.GetDefaultInfo());
    std::vector<int32_t> unfound;
    for (uint32_t i = 0; i < input.GetCount(); ++i) {
      std::string word = Text(input.GetText(i));
      if (word.find("zz") != std::string::npos) unfound.push_back(static_cast<int32_t>(i));
      if (upper) {
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
      (void)output.AppendPair(CRefString(word.c_str()), input.GetInfo(i));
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
                           const CObjectRef&, CRuleInterpreterHandle&, const COptionSelection&) override {}

  bool upper = false;
  int calls = 0;
  int failAt = 0;
};

class EngineDocumentTest : public CInstalledEngineTest {
 protected:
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
    std::FILE* file = std::fopen(PathOf(leaf).c_str(), "rb");
    if (file == nullptr) return "(missing)";
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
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
       "b-out.html", {"<h2>TITLE</h2>", "<p>SOME <b>BOLD </b>AND <i>ITALIC </i>TEXT.</p>"}},
      {"c.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}\\pard Some {\\b bold} text.\\par}",
       "c-out.rtf", {"SOME \\b BOLD \\b0 TEXT.\\par"}},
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
    const std::string mdf = Read("out." + format + ".mdf");
    for (const char* piece : {"<pa1n1026>A TITLE", "SOME <ca1l1>BOLD <ca1l0>AND <cb1l1>ITALIC <cb1l0>CAF\xE9",
                              "<pa1n1031>ONE<pa1n1031>TWO<pa1n1033>CELL"}) {
      EXPECT_NE(mdf.find(piece), std::string::npos) << format << ": " << piece << "\n" << mdf;
    }
  }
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
  // A path the converter cannot take whole.
  const std::string longName = std::string(200, 'x') + ".txt";
  ASSERT_EQ(engine_->OpenDocument(session_, Wide(longName), Wide(PathOf("out.txt"))), 0);
  EXPECT_EQ(engine_->TranslateDocumentStep(session_), -1);
  EXPECT_EQ(engine_->TakeSessionStatus(session_), kConverterPathTooLong);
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

}  // namespace engine_document_test
