#include "model/rules/RuleSymbolTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/grammar/AttributeTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/LexicalAttributeKeywords.h"
#include "model/rules/ParseValue.h"
#include "support/RecordingMessageHook.h"
#include "support/RefStringText.h"

namespace {

class RuleSymbolTableTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CAllocationFailures::Arm(kRuleSymbolAllocations, 0);
    RuleTraceSwitch() = 0;
  }
};

// A table holding every keyword (the part-of-speech names read "***" while
// no text table is loaded, which does not matter here).
struct SKeywordTable {
  SKeywordTable() { table.AddKeywords(); }
  CRuleSymbolTable table;
};

int32_t ClassOf(CRuleSymbolTable& table, const char* name) {
  int32_t tokenClass = 0;
  CParseValue value;
  return table.Find(name, tokenClass, value) ? tokenClass : -1;
}

int32_t ValueOf(CRuleSymbolTable& table, const char* name) {
  int32_t tokenClass = 0;
  CParseValue value;
  return table.Find(name, tokenClass, value) ? value.GetInteger() : -99999;
}

TEST_F(RuleSymbolTableTest, HashesNamesIntoSixtyOneBuckets) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"if", 13}, {"else", 59}, {"Word", 13}, {"CheckVerbAntecedent", 24}, {"", 0},
  };
  for (const auto& [name, bucket] : cases) {
    EXPECT_EQ(CRuleSymbolTable::Hash(name), bucket) << name;
  }
  EXPECT_EQ(CRuleSymbolTable::Hash(CRefString()), 0u);
}

TEST_F(RuleSymbolTableTest, KeywordsCarryTheirClassAndValue) {
  SKeywordTable keywords;
  CRuleSymbolTable& table = keywords.table;
  const struct {
    const char* name;
    int32_t tokenClass;
    int32_t value;
  } cases[] = {
      {"Question", kTokAttributeName, 18},  // registered last as an attribute
      {"Case", kTokAttributeName, 23},      {"IsFromPhrase", kTokAttributeName, 66},
      {"AgreeWith", kTokLinkAttribute, 29}, {"AddressType", kTokGlobalVariable, 5},
      {"True", kTokConstant, 1008},         {"CASE_Nominative", kTokConstant, 1034},
      {"TNS_AdjFromPastPart", kTokConstant, 1099},
      {"Diminutive", kTokFormCode, 71},     {"N_Human", kTokLexicalAttribute, 14},
      {"Unit", kTokLexicalAttribute, 31},   {"PrepGenitive", kTokLexicalAttribute, 2},
      {"WordNode", kTokNodeKind, 50},       {"IntensifierBar", kTokNodeKind, 153},
      {"P_Or", kTokPunctuation, -90},       {"P_Tilde", kTokPunctuation, 126},
      {"InflectVerb", kTokBuiltIn, 301},    {"if", 287, 0},
      {"NonGrammatical", kTokPartOfSpeech, 17}, {"Particle", 342, 101},
      {"Phrasal", 291, 1},                  {"Delete", 329, 105},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassOf(table, c.name), c.tokenClass) << c.name;
    EXPECT_EQ(ValueOf(table, c.name), c.value) << c.name;
  }
  // Case counts: "If" is no keyword.
  EXPECT_EQ(ClassOf(table, "If"), -1);
}

// The lexical-attribute keywords and the attribute table give every
// attribute one bit: a keyword holds the bit of the row it names, a keyword
// no row lists holds a bit no row of its part of speech has, and a keyword
// spelled as a row of its own part of speech means that very row.
TEST_F(RuleSymbolTableTest, LexicalAttributeKeywordsAgreeWithTheAttributeTable) {
  SKeywordTable keywords;
  BuildPartOfSpeechAndAttributeTables();
  for (const SLexicalAttributeKeyword& attribute : kLexicalAttributeKeywords) {
    SCOPED_TRACE(attribute.keyword);
    EXPECT_EQ(ClassOf(keywords.table, attribute.keyword), kTokLexicalAttribute);
    EXPECT_EQ(ValueOf(keywords.table, attribute.keyword), attribute.bit);
    const uint32_t mask = 1u << attribute.bit;
    if (attribute.rowName != nullptr) {
      EXPECT_EQ(FindAttributeMask(attribute.rowName, attribute.partOfSpeech), mask);
    }
    for (uint32_t row = 1; row < kAttributeClosingRow; ++row) {
      const CAttributeInfo& info = GetAttributeInfo(row);
      if (info.partOfSpeech != attribute.partOfSpeech) continue;
      if (attribute.rowName == nullptr) {
        EXPECT_NE(info.mask, mask) << Text(info.name);
      }
      if (Text(info.name) == attribute.keyword) {
        EXPECT_EQ(info.mask, mask) << row;
      }
    }
  }
  // Spot checks of bits that rules depend on, one per part of speech.
  const struct {
    const char* keyword;
    int32_t bit;
  } known[] = {{"N_Human", 14}, {"PronounHuman", 6}, {"PProThird", 3}, {"TakesDative", 5},
               {"Adj_Nationality", 10}, {"LocativeAdv", 7}, {"PrepDative", 0},
               {"Subordinate", 1}, {"Female", 1}, {"Ordinal", 1}, {"Indefinite", 1}};
  for (const auto& c : known) EXPECT_EQ(ValueOf(keywords.table, c.keyword), c.bit) << c.keyword;
}

TEST_F(RuleSymbolTableTest, HoldsEveryKeywordOnce) {
  SKeywordTable keywords;
  // 491 distinct keywords, plus the "***" that stands for every
  // part-of-speech name while no text table is loaded.
  EXPECT_EQ(keywords.table.GetEntryCount(), 492u);
  EXPECT_EQ(ClassOf(keywords.table, "***"), kTokPartOfSpeech);
}

TEST_F(RuleSymbolTableTest, UnknownNamesAreEnteredAsIdentifiers) {
  CRuleSymbolTable table;
  const CParseValue looked = table.Lookup("Haus");
  EXPECT_EQ(looked.GetType(), CParseValue::kTypeString);
  EXPECT_EQ(Text(looked.ToString()), "Haus");
  EXPECT_EQ(table.GetToken("Haus"), kTokIdentifier);
  // GetToken enters a name with the empty value, which Lookup then answers.
  EXPECT_EQ(table.GetToken("Maus"), kTokIdentifier);
  EXPECT_EQ(table.Lookup("Maus").GetType(), CParseValue::kTypeNone);
  EXPECT_EQ(table.GetEntryCount(), 2u);
}

// Thousands of names share the slots of the recently found ones: each is
// still found with its own class and value, the first time and again.
TEST_F(RuleSymbolTableTest, ManyNamesAreEachFoundWithTheirOwnValue) {
  CRuleSymbolTable table;
  for (int32_t i = 0; i < 3000; ++i) {
    table.Insert(CRefString(("n" + std::to_string(i)).c_str()), kTokAttributeName, CParseValue(i));
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t i = 2999; i >= 0; --i) {
      CParseValue value;
      const std::string name = "n" + std::to_string(i);
      ASSERT_EQ(table.TakeIdentifier(CRefString(name.c_str()), value), kTokAttributeName) << name;
      EXPECT_EQ(value.GetInteger(), i) << name;
    }
  }
  EXPECT_EQ(table.GetEntryCount(), 3000u);
}

// A name found during a compile and dropped with its scope is not found
// afterwards, however recently it was found; the lasting names are.
TEST_F(RuleSymbolTableTest, NamesACompileEnteredAreGoneWhenItsScopeCloses) {
  CRuleSymbolTable table;
  table.Insert("Tense", kTokAttributeName, CParseValue(2));
  table.OpenCompileScope();
  CParseValue value;
  EXPECT_EQ(table.TakeIdentifier("Haus", value), kTokIdentifier);
  EXPECT_EQ(table.TakeIdentifier("Haus", value), kTokIdentifier);
  EXPECT_EQ(table.TakeIdentifier("Tense", value), kTokAttributeName);
  EXPECT_EQ(table.GetEntryCount(), 2u);
  table.CloseCompileScope();
  int32_t tokenClass = 0;
  EXPECT_FALSE(table.Find("Haus", tokenClass, value));
  EXPECT_EQ(ClassOf(table, "Tense"), kTokAttributeName);
  EXPECT_EQ(table.GetEntryCount(), 1u);
  // Entered again, it is a new identifier that lasts.
  EXPECT_EQ(table.TakeIdentifier("Haus", value), kTokIdentifier);
  EXPECT_EQ(Text(value.ToString()), "Haus");
  EXPECT_EQ(table.GetEntryCount(), 2u);
}

TEST_F(RuleSymbolTableTest, InsertReplacesWithoutASecondEntry) {
  CRuleSymbolTable table;
  table.Insert("Case", kTokIdentifier, CParseValue(1));
  table.Insert("Case", kTokAttributeName, CParseValue(23));
  EXPECT_EQ(table.GetEntryCount(), 1u);
  EXPECT_EQ(table.GetToken("Case"), kTokAttributeName);
  EXPECT_EQ(table.Lookup("Case").GetInteger(), 23);
}

TEST_F(RuleSymbolTableTest, AFailedAllocationInsertsNothingAndSetsStatusOne) {
  CRuleSymbolTable table;
  CAllocationFailures::Arm(kRuleSymbolAllocations, 2);
  table.Insert("Case", kTokAttributeName, CParseValue(23));
  EXPECT_EQ(table.GetStatus(), 1);
  EXPECT_EQ(table.GetToken("Maus"), kTokIdentifier);
  EXPECT_EQ(table.GetEntryCount(), 0u);
  // Lookup still answers the name as a string.
  EXPECT_EQ(Text(table.Lookup("Maus").ToString()), "Maus");
  EXPECT_EQ(table.GetStatus(), 1);
}

TEST_F(RuleSymbolTableTest, TracingTellsWhichNameIsRecognised) {
  CRuleSymbolTable table;
  CRecordingMessageHook hook;
  EXPECT_EQ(table.GetToken("x"), kTokIdentifier);
  EXPECT_TRUE(hook.Messages().empty());
  RuleTraceSwitch() = 1;
  table.GetToken("Haus");
  EXPECT_EQ(hook.Messages(), std::vector<std::string>{"recognizing symbol: \"Haus\"\n"});
}

TEST_F(RuleSymbolTableTest, RegistrationFillsTheProcessWideTableOnce) {
  CRuleSymbolTable::RegisterKeywords();
  EXPECT_EQ(RuleSymbols().GetToken("Question"), kTokAttributeName);
  RuleSymbols().Insert("Case", kTokIdentifier, CParseValue(5));
  CRuleSymbolTable::RegisterKeywords();
  // A second call changes nothing.
  EXPECT_EQ(RuleSymbols().GetToken("Case"), kTokIdentifier);
  RuleSymbols().Insert("Case", kTokAttributeName, CParseValue(23));
}

TEST_F(RuleSymbolTableTest, LowestSetBitIndex) {
  const struct {
    uint32_t mask;
    int32_t index;
  } cases[] = {{1, 0},          {0x800, 11},       {0x1000, 12}, {0x1000000, 24},
               {0x80000000u, 31}, {0x6, 1}, {0xFFFFFFFFu, 0}};
  CRecordingMessageHook hook;
  for (const auto& c : cases) {
    EXPECT_EQ(LowestSetBitIndex(static_cast<int32_t>(c.mask)), c.index) << c.mask;
  }
  EXPECT_TRUE(hook.Messages().empty());
  EXPECT_EQ(LowestSetBitIndex(0), 0);
  EXPECT_EQ(hook.Messages(), std::vector<std::string>{"b()"});
}

TEST_F(RuleSymbolTableTest, ParseValuesConvertByTheirKind) {
  EXPECT_EQ(CParseValue(42).GetInteger(), 42);
  EXPECT_EQ(Text(CParseValue(-7).ToString()), "-7");
  EXPECT_EQ(CParseValue(CRefString("123")).GetInteger(), 123);
  EXPECT_EQ(CParseValue().GetInteger(), 0);
  EXPECT_EQ(Text(CParseValue().ToString()), "");
  const CTaggedValue integer = CParseValue(1034).ToTaggedValue();
  EXPECT_EQ(integer.GetType(), CTaggedValue::kTypeInteger);
  EXPECT_EQ(integer.GetNumber(), 1034);
  const CTaggedValue text = CParseValue(CRefString("Haus")).ToTaggedValue();
  EXPECT_EQ(text.GetType(), CTaggedValue::kTypeText);
  EXPECT_EQ(Text(text.GetText()), "Haus");
  EXPECT_EQ(CParseValue().ToTaggedValue().GetType(), CTaggedValue::kTypeEmpty);
}

}  // namespace
