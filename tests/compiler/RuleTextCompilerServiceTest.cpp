/*
 * Drives the real rule compiler through a rule base kept in files: rule sets are written, compiled
 * by name and read back as object code. Two sets compile and a third has a syntax error, which
 * shows how success and failure are reported side by side.
 */
#include "compiler/driver/RuleTextCompilerService.h"

#include <gtest/gtest.h>

#include <string>

#include "model/rules/image/ObjectCode.h"
#include "storage/rules/CtreeRuleBase.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

namespace rule_text_compiler_service_test {

class RuleTextCompilerServiceTest : public CFileLayerTest {};

// The rule base stores what the real compiler makes, and the image it hands
// back reads as the procedure of the rule set's kind.
TEST_F(RuleTextCompilerServiceTest, ARuleBaseStoresAndHandsBackTheCompiledProcedure) {
  CRuleTextCompilerService compiler;
  // The base receives the compiler by pointer, so the compiler is declared first and is destroyed
  // last.
  CCtreeRuleBase base("ESGEN", 0, 1, &compiler);
  ASSERT_EQ(base.AddRuleGroup("phrases", ""), 0);
  ASSERT_EQ(base.WriteRuleSet("phrases", "main", "Helper();\nCallKeyedRules(3);", 10), 0);
  ASSERT_EQ(base.WriteRuleSet("phrases", "walk", "<Word == 1> ==> <1>;", 12), 0);
  // The lone ; stands after two line breaks, so the error line, counted from 0, is 2.
  ASSERT_EQ(base.WriteRuleSet("phrases", "broken", "<Word == 1>\n==> <1>;\n;", 12), 0);

  EXPECT_EQ(base.CompileRuleSet("main", false), 0);
  EXPECT_EQ(base.CompileRuleSet("walk", false), 0);
  EXPECT_EQ(base.CompileRuleSet("broken", false), CRuleBase::kNotDone);
  EXPECT_FALSE(base.GetCompileErrorText().IsEmpty());
  EXPECT_EQ(base.GetCompileErrorLine(), 2);
  // One set that failed is enough for the whole base to count as not compiled.
  EXPECT_FALSE(base.IsCompiled());

  for (const auto& [name, kind] : {std::pair<const char*, uint8_t>{"main", 10}, {"walk", 12}}) {
    // Read after the failed compile, so the images of the two good sets must have outlasted it.
    const CBlockDyn image = base.GetCompiledBody(name);
    ASSERT_FALSE(image.IsEmpty()) << name;
    CObjectCode code;
    ASSERT_TRUE(code.ReadImage(image)) << name;
    EXPECT_EQ(code.GetKind(), kind) << name;
  }
}

}  // namespace rule_text_compiler_service_test
