// Lexical records: multi-word expressions replaced by one word node, the
// conditions a run must meet, and the parts of a split source word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/EngineContainers.h"
#include "model/elements/AttributeRecords.h"
#include "model/elements/TransWord.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/WordNode.h"
#include "support/MachineFixtures.h"

namespace lexical_records_test {

using namespace machine_fixtures;

// "text" or "text/lower/source" (attributes 0, 61 and 65; '-' for none).
CObjectRef WordNode(const std::string& description) {
  // Cuts the description at its slashes: "de/-/del" gives "de", "-" and "del". The first part
  // serves as both source and target of a noun pair, so it is also the word's reading, and it
  // stays the reading when attribute 0 is overwritten later.
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    // Without a further slash the rest of the string is the last part, so a description with no
    // slash at all still yields one part.
    const size_t slash = description.find('/', start);
    parts.push_back(description.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  CTransWord word;
  word.SetSinglePair(parts[0].c_str(), kPosNoun, 0, parts[0].c_str(), kLanguageEnglish,
                     kLanguageSpanish);
  const CObjectRef node = MakeWordNode(word);
  const int32_t slots[] = {0, 61, 65};
  for (size_t i = 0; i < parts.size() && i < 3; ++i) {
    // A "-" leaves the attribute as MakeWordNode made it, which is not the same as storing an
    // empty text. Parts after the third are ignored.
    if (parts[i] != "-") node.SetSlotValueAt(CObjectPath(), slots[i], CTaggedValue(CRefString(parts[i].c_str())));
  }
  return node;
}

std::string Attribute(const CObjectRef& node, int32_t slot) {
  return Text(node.GetSlotValueAt(CObjectPath(), slot).GetText());
}

// The top level as the texts of attribute 0, "*" for a replaced word.
std::string Top(const CObjectRef& root) {
  std::string text;
  for (CObjectRef node = root.GetFirstChild(); !node.IsEmpty(); node = node.GetNextSibling()) {
    if (!text.empty()) text += " ";
    // Attribute 66 marks a word that replaced a run. Showing it as "*" keeps the expected strings
    // independent of the new word's own text.
    const bool replaced = node.GetSlotValueAt(CObjectPath(), 66).GetNumber() == kValueTrue;
    text += replaced ? "*" : Attribute(node, 0);
  }
  return text;
}

// An expression, its base-form flag, and the word class and text of its
// translation.
struct SRecord {
  const char* expression;
  // 0 compares the expression with the words' texts, 1 with their readings.
  char baseForm;
  // The defaults describe a noun translated as "x", which differs from the expressions used here,
  // so a record that gives just the first two fields does produce a word.
  uint8_t category = kPosNoun;
  const char* target = "x";
};

// Turns the short descriptions into the record list that Begin takes. The checks are EXPECT and
// not ASSERT because a gtest ASSERT returns without a value and does not compile in a function
// that returns one.
CAttributeRecordListRef Records(const std::vector<SRecord>& expressions) {
  CAttributeRecordListRef list;
  auto* array = new CAttributeRecordArray();
  // The array is attached while still empty and then filled through the raw pointer, so the list
  // sees the records appended below. Nothing here deletes the array.
  EXPECT_TRUE(AttachAttributeRecordArray(list, array));
  for (const auto& [expression, baseForm, category, target] : expressions) {
    CTransWord translation;
    translation.SetSinglePair(expression, category, 0, target, kLanguageEnglish, kLanguageSpanish);
    // The record itself is marked as a phrase whatever word class its translation has. Its fifth
    // argument is the expression with a colon added, as in "ice cream:".
    const CAttributeRecord record(kLanguageEnglish, expression, static_cast<char>(kPosPhrase),
                                  baseForm, CRefString(expression) + CRefString(":"),
                                  translation, 0);
    EXPECT_TRUE(array->Append(record));
  }
  return list;
}

// The words are in WordNode's notation and the expected text is in Top's.
struct SLexicalCase {
  const char* what;
  std::vector<std::string> words;
  std::vector<SRecord> records;
  const char* expected;
};

TEST(LexicalRecordsTest, RunsThatSpellAnExpressionBecomeOneWord) {
  // Most sentences begin with "<" and end with a further word because a run can neither start at
  // the root's first child nor end at its last. The cases for those two rules drop one of the two:
  // "ice cream now" and "< ice cream" both stay as they were.
  const SLexicalCase cases[] = {
      {"two words and a node after them", {"<", "ice", "cream", "now"}, {{"ice cream", 0}},
       "< * now"},
      {"second word differs", {"<", "ice", "tea", "now"}, {{"ice cream", 0}}, "< ice tea now"},
      {"the next record is tried at the same place", {"<", "ice", "tea", "now"},
       {{"ice cream", 0}, {"ice tea", 0}}, "< * now"},
      {"no node after the run", {"<", "ice", "cream"}, {{"ice cream", 0}}, "< ice cream"},
      {"the first child never starts a run", {"ice", "cream", "now"}, {{"ice cream", 0}},
       "ice cream now"},
      {"two runs in one sentence", {"<", "ice", "cream", "and", "ice", "cream", "."},
       {{"ice cream", 0}}, "< * and * ."},
      {"a capital-initial word needs attribute 61", {"<", "New", "york", "now"},
       {{"New york", 0}}, "< New york now"},
      {"attribute 61 matches whatever the case", {"<", "New/New", "york", "now"},
       {{"New york", 0}}, "< * now"},
      {"attribute 0 is not a base form", {"<", "ices", "cream", "now"}, {{"ice cream", 0}},
       "< ices cream now"},
      {"an expression translated as its own words with no word class leaves its words",
       {"<", "ice", "cream", "now"}, {{"ice cream", 0, kPosUnknown, "ice cream"}},
       "< ice cream now"},
      {"and the next record is tried in its place", {"<", "ice", "cream", "now"},
       {{"ice cream", 0, kPosUnknown, "ice cream"}, {"ice cream", 0}}, "< * now"},
      {"a translation with no word class but words of its own is one word",
       {"<", "ice", "cream", "now"}, {{"ice cream", 0, kPosUnknown, "helado"}}, "< * now"},
      {"as is a translation of the same words with a word class",
       {"<", "ice", "cream", "now"}, {{"ice cream", 0, kPosNoun, "ice cream"}}, "< * now"},
  };
  for (const SLexicalCase& c : cases) {
    SCOPED_TRACE(c.what);
    CImageRuleBase rules;
    CAssembler main(kProcedurePlain, "main");
    // No keyed rule is listed for stage 6 in this rule base, so a change to the tree can come just
    // from the records.
    main.Op(kOpCallKeyedRules).Word(6).Return();
    rules.Put(main, "main");
    CObjectRef root = MakeParseTree();
    for (const std::string& word : c.words) root.AppendChild(WordNode(word));
    SRun run;
    ASSERT_TRUE(run.machine->Begin(Records(c.records), &rules, "main", root, false));
    EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
    EXPECT_EQ(run.machine->GetStatus(), 0);
    // The run edits the tree it was given, so the same root is read back afterwards.
    EXPECT_EQ(Top(root), c.expected);
  }
}

// "del" was split into "de" and "el" (both keep "del" in attribute 65): the
// run takes only the parts right after its node, and a later "de" of
// another "del" stays; words that were never split share nothing.
TEST(LexicalRecordsTest, SplitWordPartsGoWithTheirRunOnly) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Op(kOpCallKeyedRules).Word(6).Return();
  rules.Put(main, "main");
  CObjectRef root = MakeParseTree();
  // No node has "del" as its attribute 0, so the expression "del coche" can match just through
  // attribute 65. The first "de" and "el" stand for "del" and go with "coche", which makes one
  // word of three nodes. The second pair is followed by "mar", does not spell the expression, and
  // stays.
  for (const char* word : {"<", "de/-/del", "el/-/del", "coche", "y", "de/-/del", "el/-/del", "mar"}) {
    root.AppendChild(WordNode(word));
  }
  SRun run;
  ASSERT_TRUE(run.machine->Begin(Records({{"del coche", 0}}), &rules, "main", root, false));
  EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
  EXPECT_EQ(Top(root), "< * y de el mar");
}

TEST(LexicalRecordsTest, BaseFormFlagMatchesReadingsInsteadOfTexts) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Op(kOpCallKeyedRules).Word(6).Return();
  rules.Put(main, "main");
  CObjectRef root = MakeParseTree();
  // Readings "ice" and "cream" under surface texts that differ.
  for (const char* word : {"<", "ice/-", "cream/-", "now"}) root.AppendChild(WordNode(word));
  // Child numbers start at 1, so these are the second and third words. Overwriting attribute 0
  // changes the surface text and leaves the noun pair behind it, which WordNode set to "ice" and
  // "cream".
  root.GetChild(2).SetSlotValueAt(CObjectPath(), 0, CTaggedValue(CRefString("ICE")));
  root.GetChild(3).SetSlotValueAt(CObjectPath(), 0, CTaggedValue(CRefString("CREAM")));
  // The run by texts must come first: it leaves the tree as it was, so the second run can use the
  // same root. In the other order the words would already be replaced.
  SRun plain;
  ASSERT_TRUE(plain.machine->Begin(Records({{"ice cream", 0}}), &rules, "main", root, false));
  EXPECT_EQ(plain.machine->Continue(0), CRuleMachine::kEnded);
  EXPECT_EQ(Top(root), "< ICE CREAM now");
  SRun byBase;
  ASSERT_TRUE(byBase.machine->Begin(Records({{"ice cream", 1}}), &rules, "main", root, false));
  EXPECT_EQ(byBase.machine->Continue(0), CRuleMachine::kEnded);
  EXPECT_EQ(Top(root), "< * now");
}

TEST(LexicalRecordsTest, NothingHappensWithoutRecords) {
  CImageRuleBase rules;
  CAssembler main(kProcedurePlain, "main");
  main.Op(kOpCallKeyedRules).Word(6).Return();
  rules.Put(main, "main");
  CObjectRef root = MakeParseTree();
  for (const char* word : {"<", "ice", "cream", "now"}) root.AppendChild(WordNode(word));
  SRun run;
  // The sentence and main are those that give "< * now" with a record for "ice cream", so the
  // empty list is what makes the difference.
  ASSERT_TRUE(run.machine->Begin({}, &rules, "main", root, false));
  EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
  EXPECT_EQ(Top(root), "< ice cream now");
}

}  // namespace lexical_records_test

namespace lexical_records_test {

// The new word takes the word link of the run's head (its last node with a
// reading of the translation's part of speech); without a head it has
// none.
TEST(LexicalRecordsTest, NewWordTakesTheHeadsWordLink) {
  struct {
    uint8_t category;
    int32_t link;
  } const cases[] = {{kPosNoun, 7}, {kPosVerb, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    CImageRuleBase rules;
    CAssembler main(kProcedurePlain, "main");
    main.Op(kOpCallKeyedRules).Word(6).Return();
    rules.Put(main, "main");
    CObjectRef root = MakeParseTree();
    for (const char* word : {"<", "ice", "cream", "now"}) root.AppendChild(WordNode(word));
    // The two links differ so that the result shows which word was taken as the head: 3 would mean
    // the first one.
    root.GetChild(2).SetSlotValueAt(CObjectPath(), 45, CTaggedValue(3));
    root.GetChild(3).SetSlotValueAt(CObjectPath(), 45, CTaggedValue(7));
    CAttributeRecordListRef list;
    auto* array = new CAttributeRecordArray();
    ASSERT_TRUE(AttachAttributeRecordArray(list, array));
    CTransWord translation;
    translation.SetSinglePair("ice cream", c.category, 0, "helado", kLanguageEnglish,
                              kLanguageSpanish);
    ASSERT_TRUE(array->Append(CAttributeRecord(kLanguageEnglish, "ice cream",
                                               static_cast<char>(kPosPhrase), 0, "ice cream:",
                                               translation, 0)));
    SRun run;
    ASSERT_TRUE(run.machine->Begin(list, &rules, "main", root, false));
    EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
    // This has to hold before the link is read: if nothing was replaced, child 2 would still be
    // "ice" with its own link 3.
    ASSERT_EQ(Top(root), "< * now");
    EXPECT_EQ(root.GetChild(2).GetSlotValueAt(CObjectPath(), 45).GetNumber(), c.link);
  }
}

}  // namespace lexical_records_test

namespace lexical_records_test {

// A document's words carry their formats (a link, a bold run): an
// expression whose words share them becomes one word in them, and one
// whose words stand in different formats stays its words, each in its
// own. A word without formats (typed text marks only a run's first word)
// goes with the first's.
TEST(LexicalRecordsTest, AnExpressionKeepsTheFormatsItsWordsShare) {
  struct {
    const char* what;
    const char* iceFormats;
    const char* creamFormats;
    const char* expected;
  } const cases[] = {
      {"both in one link", "<link>", "<link>", "< * now"},
      {"the link ends inside the expression", "<link>", "<plain>", "< ice cream now"},
      {"the link begins inside it", "<plain>", "<link>", "< ice cream now"},
      {"only the first word has formats", "<link>", "", "< * now"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CImageRuleBase rules;
    CAssembler main(kProcedurePlain, "main");
    main.Op(kOpCallKeyedRules).Word(6).Return();
    rules.Put(main, "main");
    CObjectRef root = MakeParseTree();
    for (const char* word : {"<", "ice", "cream", "now"}) root.AppendChild(WordNode(word));
    root.GetChild(2).SetSlotValueAt(CObjectPath(), kSlotFormatData, CTaggedValue(CRefString(c.iceFormats)));
    // An empty string here means that the attribute is not set at all, so the second word is one
    // without formats and not one with an empty format text.
    if (*c.creamFormats != '\0') {
      root.GetChild(3).SetSlotValueAt(CObjectPath(), kSlotFormatData, CTaggedValue(CRefString(c.creamFormats)));
    }
    SRun run;
    ASSERT_TRUE(run.machine->Begin(Records({{"ice cream", 0}}), &rules, "main", root, false));
    EXPECT_EQ(run.machine->Continue(0), CRuleMachine::kEnded);
    ASSERT_EQ(Top(root), c.expected);
    // Child 2 is either the new word or "ice" left in place, and both must carry the formats of
    // the first word.
    EXPECT_EQ(Attribute(root.GetChild(2), kSlotFormatData), c.iceFormats);
  }
}

}  // namespace lexical_records_test
