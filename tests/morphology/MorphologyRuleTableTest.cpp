/*
 * Checks how rule records are chosen for a word, from a single condition up to a whole table. The
 * parameterised cases pass hand-made rules straight to RuleMatches and need no files. The table
 * test installs a small German source first and then reads it back through the provider, which
 * exercises collecting and finding records. The last test opens a table with no provider and
 * expects empty answers.
 */
#include "morphology/MorphologyRuleTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MorphologyFixtures.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace morphology_rule_table_test {

// Each gender is a separate bit, so a test can combine them with "|" to give a word several
// genders at once.
constexpr uint32_t kMasculine = 0x800;
constexpr uint32_t kFeminine = 0x1000;
constexpr uint32_t kNeuter = 0x2000;

// One condition tried on one word. The expected answer covers the part of speech as well as the
// condition, since both must agree for a rule to match.
struct SConditionCase {
  const char* condition;
  uint8_t partOfSpeech;
  const char* word;  // UTF-8
  uint32_t attributes;
  bool expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SConditionCase; otherwise a failure would show the raw bytes of the struct.
void PrintTo(const SConditionCase& c, std::ostream* out) {
  *out << "'" << c.condition << "' on '" << c.word << "'";
}

class CConditionTest : public ::testing::TestWithParam<SConditionCase> {};

TEST_P(CConditionTest, HoldsExactlyForTheWordsItDescribes) {
  const SConditionCase& c = GetParam();
  SMorphologyRule rule;
  // The rule is a noun rule in every case, so a case that passes another part of speech expects
  // false even when its ending fits.
  rule.partOfSpeech = kPosNoun;
  rule.code = 1;
  rule.text = "pattern";
  // Condition and word both go through Cp, so that "ß" is one character in each, as the position
  // and length limits count it.
  rule.condition = Cp(c.condition);
  EXPECT_EQ(CMorphologyRuleTable::RuleMatches(rule, Cp(c.word), c.partOfSpeech,
                                              CAttributeSet(c.attributes)),
            c.expected);
}

// For "^", places count from 0. In "abend" the limit is 5 - 3 = 2 and "ab" stands at 0, so it
// holds; in "grab" the limit is 1 but "ab" stands at 2, so it fails. For the length limit,
// "bcdefghijklm" has 12 letters and never compares equal, which makes "+" false and "&" true,
// while "cdefghijklm" with 11 still compares.
INSTANTIATE_TEST_SUITE_P(
    Conditions, CConditionTest,
    ::testing::Values(
        // Attribute letters before a ':' ask for one of their genders.
        SConditionCase{"MF:+ung", kPosNoun, "Zeitung", kFeminine, true},
        SConditionCase{"MF:+ung", kPosNoun, "Zeitung", kNeuter, false},
        SConditionCase{"MF:+ung", kPosNoun, "Haus", kFeminine, false},
        SConditionCase{"MF:", kPosNoun, "Tisch", kMasculine, true},
        SConditionCase{"MF:", kPosNoun, "Kind", kNeuter, false},
        // Without a ':' the letters ask nothing.
        SConditionCase{"M+ung", kPosNoun, "Zeitung", kNeuter, true},
        // "&S": no final s, ß or z, and no final "S" either.
        SConditionCase{"&S", kPosNoun, "Haus", 0, false},
        SConditionCase{"&S", kPosNoun, "Glas", 0, false},
        SConditionCase{"&S", kPosNoun, "Fuß", 0, false},
        SConditionCase{"&S", kPosNoun, "Salz", 0, false},
        SConditionCase{"&S", kPosNoun, "HAUS", 0, false},
        SConditionCase{"&S", kPosNoun, "Baum", 0, true},
        // "^": the first occurrence no later than the length minus 3.
        SConditionCase{"^ab", kPosNoun, "abend", 0, true},
        SConditionCase{"^ab", kPosNoun, "grab", 0, false},
        SConditionCase{"^ab", kPosNoun, "xabyz", 0, true},
        SConditionCase{"^ab", kPosNoun, "xab", 0, false},
        SConditionCase{"^ab", kPosNoun, "abxab", 0, true},
        // Words of one or two characters have no such place.
        SConditionCase{"^ab", kPosNoun, "ab", 0, false},
        SConditionCase{"^a", kPosNoun, "a", 0, false},
        SConditionCase{"!Haus", kPosNoun, "Haus", 0, true},
        SConditionCase{"!Haus", kPosNoun, "Hausx", 0, false},
        SConditionCase{"&e", kPosNoun, "Rose", 0, false},
        SConditionCase{"&e", kPosNoun, "Rosa", 0, true},
        // Several tokens all hold; "AND", "-..." and other tokens ask nothing.
        SConditionCase{"+e,AND;=e", kPosNoun, "Rose", 0, true},
        SConditionCase{"+e,AND;=e", kPosNoun, "Rosa", 0, false},
        SConditionCase{"xyz,+a", kPosNoun, "Oma", 0, true},
        SConditionCase{"-was", kPosNoun, "Oma", 0, true},
        SConditionCase{"", kPosNoun, "Oma", 0, true},
        // Endings of 12 characters or more never compare equal.
        SConditionCase{"+bcdefghijklm", kPosNoun, "abcdefghijklm", 0, false},
        SConditionCase{"&bcdefghijklm", kPosNoun, "abcdefghijklm", 0, true},
        SConditionCase{"+cdefghijklm", kPosNoun, "abcdefghijklm", 0, true},
        // Exact comparison; an ending longer than the word.
        SConditionCase{"+UNG", kPosNoun, "Zeitung", 0, false},
        SConditionCase{"+ung", kPosNoun, "ng", 0, false},
        // Another part of speech never matches, nor do letters of it.
        SConditionCase{"+ung", kPosVerb, "Zeitung", 0, false}),
    [](const ::testing::TestParamInfo<SConditionCase>& info) {
      // Conditions hold characters that GoogleTest does not allow in test names, so the index
      // serves instead. Inserting a case renumbers those after it.
      return "Case" + std::to_string(info.index);
    });

TEST(MorphologyRuleTable, AttributeLettersExistForNounsOnly) {
  SMorphologyRule rule;
  rule.partOfSpeech = kPosVerb;
  rule.condition = "MF:+en";
  // Both genders asked for are set and the ending fits, so only the letters in front of the colon
  // can make this fail for a verb.
  EXPECT_FALSE(CMorphologyRuleTable::RuleMatches(rule, "laufen", kPosVerb,
                                                 CAttributeSet(kMasculine | kFeminine)));
  // The same word and ending without the letters match, even with no attributes set.
  rule.condition = "+en";
  EXPECT_TRUE(CMorphologyRuleTable::RuleMatches(rule, "laufen", kPosVerb, CAttributeSet()));
}

TEST_F(CMorphologyTest, MatchRulesCollectsTheMatchingPatternsInRecordOrder) {
  // Each record tests one reason to match or not. "verb" has a fitting ending but the wrong part
  // of speech, "any" has no condition, and "not-ung" refuses the very ending the word has. Code
  // 266 is 256 + 10, so its low byte is 10.
  Install(R"(language German
pos Unk.
class 1 none
mod Noun 1   fem-ung   MF:+ung
mod Verb 1   verb      +ung
mod Noun 2   any       .
mod Noun 266 low-byte  +ung
mod Noun 3   not-ung   &ung
)",
          kLanguageGerman);
  CMorphologyRuleTableRef table(&provider_, kLanguageGerman);
  ASSERT_NE(table.Get(), nullptr);
  CStringBytePairArray items;
  CMatchCollector collector(items);
  // An item already present shows that matching appends to the collector instead of starting
  // afresh.
  ASSERT_TRUE(collector.Add("earlier", 99));
  // The answer is the collector's total, not the number of new matches: 1 earlier item plus 3
  // matching records gives 4.
  EXPECT_EQ(table.Get()->MatchRules("Zeitung", kPosNoun, CAttributeSet(kFeminine), collector), 4);
  ASSERT_EQ(items.GetCount(), 4u);
  std::vector<std::string> found;
  for (const CStringBytePair& item : items) {
    found.push_back(Text(item.text) + "/" + std::to_string(item.code));
  }
  EXPECT_EQ(found, (std::vector<std::string>{"earlier/99", "fem-ung/1", "any/2", "low-byte/10"}));
  // FindRecord answers by the code's low byte and the part of speech.
  EXPECT_EQ(Text(table.Get()->FindRecord(kPosNoun, 10)), "low-byte");
  // Code 2 exists in this source for a noun only, so asking for it as a verb finds nothing and
  // gives an empty text.
  EXPECT_EQ(Text(table.Get()->FindRecord(kPosVerb, 2)), "");
}

TEST(MorphologyRuleTable, ATableWithoutProviderAnswersNothing) {
  CMorphologyRuleTableRef table(nullptr, kLanguageGerman);
  // Even without a provider there is a table object to call, so callers get empty answers rather
  // than a null pointer.
  ASSERT_NE(table.Get(), nullptr);
  CStringBytePairArray items;
  CMatchCollector collector(items);
  // The collector starts empty here, so a total of 0 means that no record matched.
  EXPECT_EQ(table.Get()->MatchRules("Zeitung", kPosNoun, CAttributeSet(kFeminine), collector), 0);
  EXPECT_EQ(Text(table.Get()->FindRecord(kPosNoun, 1)), "");
}

}  // namespace morphology_rule_table_test
