// translate --trace end to end: the program on the core installation and
// its real rules writes, for the calls of a rule set, the nodes before and
// after each call, and translates exactly as without the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace rule_trace_test {
namespace {

struct SRun {
  int exitCode = -1;
  std::string output;
  std::vector<std::string> errors;  // standard error, line by line
};

// One call's block of the trace: the node lines before and after it.
struct SCallBlock {
  std::vector<std::string> before;
  std::vector<std::string> after;
};

class RuleTraceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.IsValid()); }

  // Runs translate on the text with the further arguments (each quoted).
  SRun Translate(const std::string& from, const std::string& to, const std::string& text,
                 const std::vector<std::string>& arguments) {
    SRun run;
    if (!scratch_.WriteFile("in", text)) return run;
    std::string command = "'" WB_TRANSLATE_PROGRAM "' --from " + from + " --to " + to +
                          " --installation '" WB_CORE_INSTALLATION "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    command += " < '" + scratch_.FilePathText("in") + "' > '" + scratch_.FilePathText("out") +
               "' 2> '" + scratch_.FilePathText("errors") + "'; echo $? > '" +
               scratch_.FilePathText("code") + "'";
    if (std::system(command.c_str()) != 0) return run;
    run.output = scratch_.ReadFile("out");
    std::istringstream errors(scratch_.ReadFile("errors"));
    for (std::string line; std::getline(errors, line);) run.errors.push_back(line);
    const std::string code = scratch_.ReadFile("code");
    run.exitCode = code.empty() ? -1 : std::atoi(code.c_str());
    return run;
  }

  CScratchDir scratch_;
};

// The headers of the trace's calls: what follows "): " on each.
std::vector<std::string> CalledRuleSets(const SRun& run) {
  std::vector<std::string> names;
  for (const std::string& line : run.errors) {
    const size_t at = line.rfind("): ");
    if (line.starts_with("trace: ") && at != std::string::npos) names.push_back(line.substr(at + 3));
  }
  return names;
}

// The block of the n-th call (from 0) whose header ends in the name.
SCallBlock Block(const SRun& run, const std::string& name, size_t n = 0) {
  SCallBlock block;
  const std::string ending = "): " + name;
  size_t i = 0;
  for (; i < run.errors.size(); ++i) {
    const std::string& line = run.errors[i];
    if (line.starts_with("trace: ") && line.ends_with(ending) && n-- == 0) break;
  }
  std::vector<std::string>* part = nullptr;
  for (++i; i < run.errors.size() && !run.errors[i].starts_with("trace: "); ++i) {
    if (run.errors[i] == "  before:") {
      part = &block.before;
    } else if (run.errors[i] == "  after:") {
      part = &block.after;
    } else if (part != nullptr) {
      part->push_back(run.errors[i]);
    }
  }
  return block;
}

// The line of the word (its quoted spelling), or the empty string.
std::string WordLine(const std::vector<std::string>& lines, const std::string& word) {
  for (const std::string& line : lines) {
    if (line.find("\"" + word + "\"  ") != std::string::npos) return line;
  }
  return std::string();
}

bool Has(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

// The rule set that reads the source forms gives the past tense of "went"
// its Target.Tense: the line before the call lacks it, the line after
// holds it and is marked changed; the reading shows part of speech,
// headword and form as the rules test them. The translation is the one
// without the trace.
TEST_F(RuleTraceTest, SourceFormsGivesAPastFormItsTense) {
  const std::string text = "He went to the house.\n";
  const SRun plain = Translate("eng", "spa", text, {});
  const SRun traced = Translate("eng", "spa", text, {"--trace", "SourceForms"});
  ASSERT_EQ(traced.exitCode, 0);
  EXPECT_EQ(traced.output, plain.output);
  ASSERT_FALSE(traced.errors.empty());
  EXPECT_EQ(traced.errors[0], "trace: line 1, sentence 1 (He went to the house .): SourceForms");
  EXPECT_EQ(CalledRuleSets(traced), std::vector<std::string>{"SourceForms"});

  const SCallBlock block = Block(traced, "SourceForms");
  const std::string before = WordLine(block.before, "went");
  const std::string after = WordLine(block.after, "went");
  EXPECT_TRUE(Has(before, "Verb \"go\":Preterite > \"ir\"")) << before;
  EXPECT_FALSE(Has(before, "Target.Tense")) << before;
  EXPECT_TRUE(after.starts_with("    ~ ")) << after;
  EXPECT_TRUE(Has(after, "Target.Tense=TNS_Preterite")) << after;
  // The words the call left alone are not marked.
  EXPECT_TRUE(WordLine(block.after, "house").starts_with("      ")) << WordLine(block.after, "house");
}

// A rule set called by another (VerbTenses, from SourceForms) is traced
// from its own entry to its own return.
TEST_F(RuleTraceTest, ARuleSetCalledByAnotherIsTracedOverItsOwnCall) {
  const SRun run = Translate("eng", "spa", "He went to the house.\n", {"--trace", "VerbTenses"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(CalledRuleSets(run), std::vector<std::string>{"VerbTenses"});
  const SCallBlock block = Block(run, "VerbTenses");
  EXPECT_FALSE(Has(WordLine(block.before, "went"), "Target.Tense"));
  EXPECT_TRUE(Has(WordLine(block.after, "went"), "Target.Tense=TNS_Preterite"));
}

// A node the call deletes is marked '-' before it and gone after it: the
// do-support of English drops "does".
TEST_F(RuleTraceTest, ADeletedNodeIsMarkedBeforeAndGoneAfter) {
  const SRun run =
      Translate("eng", "spa", "He does not go to the house.\n", {"--trace", "SourcePhrases"});
  ASSERT_EQ(run.exitCode, 0);
  const SCallBlock block = Block(run, "SourcePhrases");
  const std::string does = WordLine(block.before, "does");
  EXPECT_TRUE(does.starts_with("    - ")) << does;
  EXPECT_EQ(WordLine(block.after, "does"), "");
  EXPECT_TRUE(WordLine(block.after, "go").starts_with("    ")) << "the verb stays";
}

// Tracing main shows every rule set main calls, in order, for every
// sentence of every line, and node numbers name the nodes they stand for.
TEST_F(RuleTraceTest, MainShowsEveryCallOfEverySentence) {
  const std::string text = "He went to the house. He sees the house.\nThe house.\n";
  const SRun plain = Translate("eng", "spa", text, {});
  const SRun run = Translate("eng", "spa", text, {"--trace", "main"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, plain.output);
  const std::vector<std::string> names = CalledRuleSets(run);
  const std::vector<std::string> walk = {"SourceForms", "SourcePhrases", "SourceLinks",
                                         "TargetOrder", "TargetWords",   "Inflect"};
  for (const std::string& name : walk) {
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 3) << name;
  }
  size_t third = 0;
  for (const std::string& line : run.errors) {
    if (line.starts_with("trace: line 2, sentence 1 (The house .): ")) ++third;
  }
  EXPECT_GE(third, walk.size());
  // The subject link: the verb names its subject by the number the
  // subject's own line starts with.
  const SCallBlock links = Block(run, "SourceLinks");
  const std::string he = WordLine(links.after, "He");
  const std::string went = WordLine(links.after, "went");
  const size_t number = he.find('#');
  ASSERT_NE(number, std::string::npos) << he;
  const std::string tag = he.substr(number, he.find(' ', number) - number);
  EXPECT_TRUE(Has(went, "Target.VerbSubject=" + tag + "\"He\"")) << went;
}

// A rule set that no sentence calls is said so, once per sentence.
TEST_F(RuleTraceTest, ARuleSetNotCalledIsSaidSo) {
  const SRun run = Translate("eng", "spa", "The house.\n", {"--trace", "NoSuchRules"});
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors,
            std::vector<std::string>{"trace: line 1, sentence 1 (The house .): NoSuchRules was not called"});
}

}  // namespace
}  // namespace rule_trace_test
