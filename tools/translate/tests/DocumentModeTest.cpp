// translate's file mode end to end: the program itself, on the core
// installation and its real rules, translates one document per format,
// and an outside reader compares the document before and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/DocumentOracle.h"
#include "support/RichDocuments.h"
#include "support/ScratchDir.h"

namespace {

class DocumentModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    if (!DocumentOracleRuns()) GTEST_SKIP() << "python3 is not there to read the documents";
  }

  // Runs translate English to Spanish with the further arguments (each
  // quoted) in the scratch directory; its exit code, its standard error in
  // errors_.
  int Translate(const std::vector<std::string>& arguments) {
    std::string command = "cd '" + scratch_.PathText() + "' && '" WB_TRANSLATE_PROGRAM
                          "' --from eng --to spa --installation '" WB_CORE_INSTALLATION "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    // The shell writes the exit code where the test reads it, beside the
    // standard error, both outside the scratch directory's listing.
    command += " 2> '" + records_.FilePathText("errors") + "'; echo $? > '" + records_.FilePathText("code") + "'";
    if (std::system(command.c_str()) != 0) return -1;
    errors_ = records_.ReadFile("errors");
    const std::string code = records_.ReadFile("code");
    return code.empty() ? -1 : std::atoi(code.c_str());
  }

  std::vector<std::string> Leaves() const {
    std::vector<std::string> leaves;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path())) {
      leaves.push_back(entry.path().filename().string());
    }
    std::sort(leaves.begin(), leaves.end());
    return leaves;
  }

  std::vector<std::string> Facts(const std::string& leaf, const std::string& format = std::string()) {
    std::vector<std::string> facts;
    EXPECT_TRUE(DescribeDocument(scratch_.FilePathText(leaf), facts, format))
        << leaf << ": " << (facts.empty() ? "" : facts[0]);
    return facts;
  }

  CScratchDir scratch_;
  CScratchDir records_;
  std::string errors_;
};

bool Holds(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The links', images' and note's targets stay, their texts translated.
std::vector<std::string> Targets(std::vector<std::string> facts) {
  for (std::string& fact : facts) fact = fact.substr(0, fact.find('|'));
  return facts;
}

// Each format comes back as a document of its format that the outside
// reader opens, with as many paragraphs, the same links, images, spans,
// emphasis and protected text, the text translated ("house" is "casa"
// inside and outside every link, note, box, header and content control),
// and nothing else left in the directory.
TEST_F(DocumentModeTest, EveryFormatComesBackTranslatedWithAllItHeld) {
  for (const std::string format : {"txt", "html", "rtf", "odt", "docx"}) {
    SCOPED_TRACE(format);
    const std::string source = "in." + format;
    const std::string target = "out." + format;
    ASSERT_TRUE(rich_documents::WriteRichDocument(scratch_.FilePathText(source), format));
    EXPECT_EQ(Translate({source, target}), 0) << errors_;
    EXPECT_EQ(errors_, "");
    EXPECT_EQ(Leaves(), (std::vector<std::string>{source, target}));
    const std::vector<std::string> before = Facts(source);
    const std::vector<std::string> after = Facts(target);
    for (const char* kept : {"paragraphs ", "span ", "emphasis ", "protected ", "groups "}) {
      EXPECT_EQ(FactsNamed(after, kept), FactsNamed(before, kept)) << kept;
    }
    for (const char* retold : {"link ", "image "}) {
      EXPECT_EQ(Targets(FactsNamed(after, retold)), Targets(FactsNamed(before, retold))) << retold;
      if (!FactsNamed(before, retold).empty()) {
        EXPECT_NE(FactsNamed(after, retold), FactsNamed(before, retold)) << retold;
      }
    }
    for (const char* translated : {"link ", "note ", "frame ", "title ", "header ", "control "}) {
      for (const std::string& text : FactsNamed(after, translated)) {
        EXPECT_EQ(text.find("house"), std::string::npos) << translated << text;
      }
    }
    const std::vector<std::string> words = FactsNamed(after, "word ");
    EXPECT_FALSE(Holds(words, "house"));
    EXPECT_TRUE(Holds(words, "casa"));
    if (format == "html") {
      EXPECT_TRUE(Holds(words, "print") && Holds(words, "Keep"));
      EXPECT_EQ(FactsNamed(after, "lang "), std::vector<std::string>{"es"});
      // The blank between two runs stays between them.
      EXPECT_NE(scratch_.ReadFile(target).find("</em> <strong>"), std::string::npos) << scratch_.ReadFile(target);
    }
    std::filesystem::remove(scratch_.FilePath(source));
    std::filesystem::remove(scratch_.FilePath(target));
  }
}

// --format names the format of an input whose name does not; the output
// may then go without an ending too.
TEST_F(DocumentModeTest, FormatNamesWhatTheNameDoesNot) {
  ASSERT_TRUE(rich_documents::WriteRichDocument(scratch_.FilePathText("page"), "html"));
  EXPECT_EQ(Translate({"--format", "html", "page", "translated"}), 0) << errors_;
  EXPECT_EQ(Leaves(), (std::vector<std::string>{"page", "translated"}));
  const std::vector<std::string> words = FactsNamed(Facts("translated", "html"), "word ");
  EXPECT_TRUE(Holds(words, "casa"));
  EXPECT_EQ(Translate({"page", "translated"}), 2);
  EXPECT_NE(errors_.find("--format"), std::string::npos) << errors_;
}

// A run that cannot finish says why, with its exit code, and leaves the
// directory as it was: an existing target keeps its bytes, and no part
// file stays behind.
TEST_F(DocumentModeTest, AFailedRunLeavesTheTargetAsItWas) {
  ASSERT_TRUE(rich_documents::WriteRichDocument(scratch_.FilePathText("in.html"), "html"));
  ASSERT_TRUE(scratch_.WriteFile("broken.docx", "PK\x03\x04 not an archive"));
  ASSERT_TRUE(scratch_.WriteFile("out.docx", "what was there"));
  ASSERT_TRUE(scratch_.WriteFile("out.html", "what was there"));
  struct SCase {
    std::vector<std::string> arguments;
    int exitCode;
    const char* says;
  };
  const SCase cases[] = {
      {{"in.html", "no such directory/out.html"}, 4, "does not exist"},
      {{"broken.docx", "out.docx"}, 5, "broken.docx"},
      {{"missing.html", "out.html"}, 5, "missing.html"},
      {{"in.html", "out.rtf"}, 2, "keeps its document's format"},
      {{"in.html"}, 2, "both an input and an output"},
  };
  const std::vector<std::string> leaves = Leaves();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    EXPECT_EQ(Translate(c.arguments), c.exitCode);
    EXPECT_NE(errors_.find(c.says), std::string::npos) << errors_;
    EXPECT_EQ(Leaves(), leaves);
    EXPECT_EQ(scratch_.ReadFile("out.docx"), "what was there");
    EXPECT_EQ(scratch_.ReadFile("out.html"), "what was there");
  }
}

// A document of many pages reports how far it is, a line per tenth when
// standard error is no terminal, and ends at 100%; a short one says
// nothing.
TEST_F(DocumentModeTest, ALongDocumentReportsItsProgress) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "They go to Madrid.\n";
  ASSERT_TRUE(scratch_.WriteFile("long.txt", text));
  EXPECT_EQ(Translate({"long.txt", "long-es.txt"}), 0);
  EXPECT_NE(errors_.find("translate: long.txt: 10% translated\n"), std::string::npos) << errors_;
  EXPECT_TRUE(errors_.ends_with("translate: long.txt: 100% translated\n")) << errors_;
  const std::string translated = scratch_.ReadFile("long-es.txt");
  EXPECT_EQ(std::count(translated.begin(), translated.end(), '\n'), 300);
  EXPECT_EQ(translated.find("They"), std::string::npos);
}

}  // namespace
