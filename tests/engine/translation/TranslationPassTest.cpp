// The rule-run driver: the option globals, a missing "main", a runaway
// sentence, the paused debugging run and a sentence assembled after its
// rules ran.
#include "engine/translation/TranslationPass.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "analysis/analyser/AnalysisServices.h"
#include "analysis/sentence/InputSentence.h"
#include "model/elements/TransElement.h"
#include "model/sentence/SentenceContext.h"
#include "model/sentence/SharedWordList.h"
#include "support/InertWordAnalyser.h"
#include "support/MachineFixtures.h"
#include "support/RecordingMessageHook.h"

namespace translation_pass_test {

using namespace machine_fixtures;

// A driver over a rule base the test fills.
class CTestDriver : public CRuleRunDriver {
 public:
  CTestDriver(CCompiledProcedureCache& compiled, CSecondProcedureCache& second,
              std::unique_ptr<CRuleBase> ruleBase)
      : CRuleRunDriver("englspan.VPR", kLanguageEnglish, kLanguageSpanish, compiled, second,
                       std::move(ruleBase)) {}
  using CRuleRunDriver::UseInstructionHandlers;
};

// Answers every token with one unknown piece of its own text, whose
// target word is that text already (as if inflected), so that a "main"
// that changes nothing gives the source words back.
class CEchoAnalyser : public CInertWordAnalyser {
 public:
  CEchoAnalyser() : CInertWordAnalyser(kLanguageEnglish, kLanguageSpanish, nullptr) {}

  CTransWordArray AnalyseToken(const CRefString& token, uint8_t,
                               CAttributeRecordListRef*) override {
    CTransWord word;
    word.SetSinglePair(token, 1, 0, token, GetLanguage(), GetOtherLanguage());
    word.SetSlotValue(CObjectPath(), kSlotUnknownWord, CTaggedValue(1008));
    CObjectPath target;
    target.side = kPathSideTarget;
    word.SetSlotValue(target, kSlotTargetWord, CTaggedValue(token));
    CTransWordArray words;
    EXPECT_TRUE(words.Add(word));
    return words;
  }
};

// Option values by English option name.
class COptions : public COptionValueSource {
 public:
  std::map<std::string, std::string> values;

  CRefString GetSelectedValueNameOf(const CRefString& name) const override {
    const auto found = values.find(Text(name));
    return found == values.end() ? CRefString() : CRefString(found->second.c_str());
  }
};

CSharedWordList Words(std::initializer_list<const char*> texts) {
  CSharedWordList words;
  bool first = true;
  for (const char* text : texts) {
    EXPECT_TRUE(words.AppendPair(text, first ? "" : " "));
    first = false;
  }
  return words;
}

std::string Joined(const CSharedWordList& words) {
  std::string joined;
  for (uint32_t i = 0; i < words.GetCount(); ++i) {
    joined += Text(words.GetInfo(i));
    joined += Text(words.GetText(i));
  }
  return joined;
}

// The globals 5, 6 and 7 as main saw them when its first instruction ran.
std::string& SeenGlobals() {
  static std::string seen;
  return seen;
}

int32_t NoteGlobals(CMachineRegisters& registers) {
  const CObjectRef node = registers.Machine().GetRootNode();
  SeenGlobals() = Text(node.GetGlobalVariable(5).GetText()) + "/" +
                  Text(node.GetGlobalVariable(6).GetText()) + "/" +
                  Text(node.GetGlobalVariable(7).GetText());
  return kGoOn;
}

class TranslationPassTest : public ::testing::Test {
 protected:
  // A driver whose rule base holds the procedures put into `rules_` so far
  // and later; the rule base belongs to the driver.
  CTestDriver& Driver() {
    if (driver_ == nullptr) {
      auto rules = std::make_unique<CImageRuleBase>();
      rules_ = rules.get();
      driver_ = std::make_unique<CTestDriver>(compiled_, second_, std::move(rules));
      driver_->SetSourceLanguageData(CWordAnalyserRef(new CEchoAnalyser()));
    }
    return *driver_;
  }
  CImageRuleBase& Rules() {
    (void)Driver();
    return *rules_;
  }
  CSharedWordList Run(const CSharedWordList& source, const COptionValueSource& options) {
    CSharedWordList input = source;
    CSharedWordList output;
    Driver().RunSentence(nullptr, input, output, context_, CObjectRef(), options, nullptr, nullptr);
    return output;
  }
  // The driver's runs from now on take `handler` for kRecordOp.
  void RecordWith(InstructionHandler handler) {
    handlers_[kRecordOp] = handler;
    Driver().UseInstructionHandlers(handlers_);
  }

  CInstructionHandlerTable handlers_ = DefaultInstructionHandlers();
  CCompiledProcedureCache compiled_;
  CSecondProcedureCache second_;
  CSentenceContextRef context_;
  CImageRuleBase* rules_ = nullptr;
  std::unique_ptr<CTestDriver> driver_;
};

TEST_F(TranslationPassTest, OptionsSetTheGlobalsBeforeMainStarts) {
  RecordWith(&NoteGlobals);
  CAssembler main(kProcedurePlain, "main");
  main.Op(kRecordOp).Return();
  Rules().Put(main, "main");
  const struct {
    const char* gender;
    const char* audience;
    const char* address;
    const char* globals;
  } cases[] = {
      {"Feminine", "Direct Audience", "Formal", "1066/1042/1087"},
      {"Masculine", "Indirect Audience", "Familiar", "1067/1043/1088"},
      {"feminine", "", "Formal Plural", "1068/1043/1088"},
      {"", "Direct Audience", "Familiar Plural", "1069/1043/1087"},
      {"Feminine", "", "Informal", "1092/1042/1088"},
      {"Feminine", "", "Informal Plural", "1093/1042/1088"},
      {"Feminine", "", "Formal Masculine", "1094/1042/1088"},
      {"Feminine", "", "Formal Masculine Plural", "1095/1042/1088"},
      {"Feminine", "", "Formal Feminine", "1096/1042/1088"},
      {"Feminine", "", "Formal Feminine Plural", "1097/1042/1088"},
      // A value outside the table leaves the address empty.
      {"Feminine", "", "Royal", "/1042/1088"},
      {"Feminine", "", "", "/1042/1088"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    COptions options;
    options.values = {{"Author Gender", c.gender}, {"Audience", c.audience}, {"Address", c.address}};
    SeenGlobals().clear();
    (void)Run(Words({"dogs", "bark"}), options);
    EXPECT_EQ(SeenGlobals(), c.globals);
    EXPECT_EQ(Driver().GetStatus(), 0);
  }
}

TEST_F(TranslationPassTest, MainThatDoesNothingAssemblesTheSourceWords) {
  CAssembler main(kProcedurePlain, "main");
  main.Return();
  Rules().Put(main, "main");
  CSharedWordList source = Words({"Dogs", "bark", "."});
  source.SetDefaultInfo(" tail");
  const CSharedWordList output = Run(source, COptions());
  EXPECT_EQ(Driver().GetStatus(), 0);
  EXPECT_EQ(Joined(output), "Dogs bark.");
  EXPECT_EQ(Text(output.GetDefaultInfo()), " tail");
}

// Stands in for a rule that retexts a word: the first node of the tree
// whose text is "Dogs" gets the target word "Perros".
int32_t RetextDogs(CMachineRegisters& registers) {
  CObjectPath target;
  target.side = kPathSideTarget;
  for (CObjectRef node = registers.Machine().GetRootNode().GetFirstChild(); !node.IsEmpty();
       node = node.GetNextSibling()) {
    if (Text(node.GetText()) != "Dogs") continue;
    node.SetSlotValueAt(target, kSlotTargetWord, CTaggedValue(CRefString("Perros")));
    break;
  }
  return kGoOn;
}

TEST_F(TranslationPassTest, WhatMainChangesInTheTreeIsWhatIsAssembled) {
  RecordWith(&RetextDogs);
  CAssembler main(kProcedurePlain, "main");
  main.Op(kRecordOp).Return();
  Rules().Put(main, "main");
  EXPECT_EQ(Joined(Run(Words({"Dogs", "bark", "."}), COptions())), "Perros bark.");
  EXPECT_EQ(Driver().GetStatus(), 0);
}

TEST_F(TranslationPassTest, WithoutMainTheStatusStaysAndNothingIsAssembled) {
  CRecordingMessageHook messages;
  CSharedWordList output;
  ASSERT_TRUE(output.AppendPair("kept", ""));
  CSharedWordList input = Words({"dogs"});
  Driver().RunSentence(nullptr, input, output, context_, CObjectRef(), COptions(), nullptr,
                       nullptr);
  ASSERT_FALSE(messages.Messages().empty());
  EXPECT_EQ(messages.Messages()[0], "Ruleset not found: main");
  EXPECT_EQ(Driver().GetStatus(), 5001) << "the whole code, not its low byte";
  EXPECT_EQ(Joined(output), "kept");

  // The driver never clears its status: a later sentence is not run, even
  // once "main" exists.
  CAssembler main(kProcedurePlain, "main");
  main.Return();
  Rules().Put(main, "main");
  Rules().Write();
  EXPECT_EQ(Run(Words({"cats"}), COptions()).GetCount(), 0u);
  // Once the engine takes the status, the next sentence runs.
  EXPECT_EQ(Driver().TakeStatus(), 5001);
  EXPECT_EQ(Joined(Run(Words({"cats"}), COptions())), "cats");
}

TEST_F(TranslationPassTest, RunawaySentenceKeepsItsStatusAndLeavesTheOutput) {
  CRecordingMessageHook messages;
  CAssembler main(kProcedurePlain, "main");
  main.Jump(kOpJump, 0);
  Rules().Put(main, "main");
  EXPECT_EQ(Run(Words({"dogs", "bark"}), COptions()).GetCount(), 0u);
  EXPECT_EQ(Driver().TakeStatus(), 500);
}

TEST_F(TranslationPassTest, WithoutARuleBaseNothingRuns) {
  CTestDriver driver(compiled_, second_, nullptr);
  EXPECT_EQ(driver.GetStatus(), 3000);
  CSharedWordList input = Words({"dogs"});
  CSharedWordList output;
  driver.RunSentence(nullptr, input, output, context_, CObjectRef(), COptions(), nullptr, nullptr);
  EXPECT_EQ(output.GetCount(), 0u);
  CRuleInterpreterHandle handle;
  driver.RunSentenceStepwise(nullptr, input, output, context_, CObjectRef(), handle, COptions());
  EXPECT_TRUE(handle.IsNull());
}

TEST_F(TranslationPassTest, StepwiseRunIsLeftPausedAtMainInTheCallersHandle) {
  CAssembler main(kProcedurePlain, "main");
  main.Return();
  Rules().Put(main, "main");
  CSharedWordList input = Words({"dogs", "bark"});
  CSharedWordList output;
  CRuleInterpreterHandle handle;
  COptions options;
  options.values = {{"Address", "Formal"}};
  Driver().RunSentenceStepwise(nullptr, input, output, context_, CObjectRef(), handle, options);
  ASSERT_FALSE(handle.IsNull());
  EXPECT_EQ(Driver().GetStatus(), 0);
  EXPECT_EQ(Text(handle.GetStatusText()).rfind("Ruleset: main        Rule #0\n", 0), 0u)
      << Text(handle.GetStatusText());
  EXPECT_EQ(handle.GetRootNode().GetGlobalVariable(5).GetNumber(), 1066);
  // The direction's languages, for rules shared between directions.
  EXPECT_EQ(handle.GetRootNode().GetGlobalVariable(3).GetNumber(), Driver().GetSourceLanguage());
  EXPECT_EQ(handle.GetRootNode().GetGlobalVariable(4).GetNumber(), Driver().GetTargetLanguage());
  EXPECT_NE(Driver().GetSourceLanguage(), Driver().GetTargetLanguage());
  EXPECT_EQ(output.GetCount(), 0u) << "a stepping run assembles nothing";
  // The run goes on to its end through the handle.
  EXPECT_EQ(handle.Get()->Continue(0), CRuleMachine::kEnded);

  // A second stepwise start releases the earlier interpreter first.
  const CRuleInterpreterHandle earlier = handle;
  Driver().RunSentenceStepwise(nullptr, input, output, context_, CObjectRef(), handle, options);
  EXPECT_NE(handle.Get(), earlier.Get());
}

}  // namespace translation_pass_test
