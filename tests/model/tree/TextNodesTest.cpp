// Punctuation, string, auxiliary and number nodes.
#include "model/tree/TextNodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseTree.h"
#include "model/tree/ReferentMemory.h"
#include "model/tree/WordNode.h"
#include "support/RefStringText.h"

namespace text_nodes_test {

constexpr int32_t kTrue = kValueTrue;

CObjectPath Side(int32_t side) {
  CObjectPath path;
  path.side = side;
  return path;
}

CObjectRef Verb(const char* text) {
  CTransWord word;
  word.SetSinglePair(text, kPosVerb, 0, text, kLanguageEnglish, kLanguageGerman);
  return MakeWordNode(word);
}

// A row must match the whole text: ~" gives 34, but ~"- has no row and gives 0. Quote, hyphen and
// comma answer with their character codes 34, 45 and 44, while -- and ... have the codes 2 and 1.
// The byte 0xA6 gives 166 - 256 = -90, its value as a signed 8-bit number.
TEST(TextNodesTest, PunctuationCodesComeFromTheFirstMatchingRow) {
  const struct {
    const char* text;
    int32_t code;
  } cases[] = {
      {"--", 2},   {"-", 45},    {"\"", 34},   {"\"-", 34},  {"-\"", 34},  {"...", 1},
      {"~-~", 45}, {"~--~", 2},  {"-,", 44},   {",-", 44},   {"~--~~", 2}, {"~~~-", 45},
      {"~~~--", 2}, {"~\"", 34}, {"~,", 44},   {"\xA6", -90}, {"-\xA6", -90}, {"~\xA6", -90},
      {"xyz", 0},  {"", 0},      {"-\"-", 0},  {"~\"-", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindPunctuationCode(c.text), c.code) << c.text;
    EXPECT_EQ(MakePunctNode(c.text).GetPunctuationType(), c.code) << c.text;
  }
}

// Several texts share a code, so the way back is not exact: "- and -" also give 34, but 34 gives
// the bare quote. Codes are looked up, not cast to a character: 65 is A in ASCII and still gives
// an empty text.
TEST(TextNodesTest, PunctuationTextsComeFromTheFirstRowOfTheCode) {
  const struct {
    int32_t code;
    const char* text;
  } cases[] = {{34, "\""}, {45, "-"}, {2, "--"}, {1, "..."}, {-90, "\xA6"}, {126, "~"},
               {0, ""},    {999, ""}, {-1, ""},  {65, ""}};
  for (const auto& c : cases) EXPECT_EQ(Text(GetPunctuationText(c.code)), c.text) << c.code;
}

TEST(TextNodesTest, APunctuationNodeShowsItsTargetWordOnlyWhenItIsAText) {
  const CObjectRef node = MakePunctNode(",");
  EXPECT_EQ(node.GetNodeType(), kNodeKindPunct);
  EXPECT_EQ(Text(node.GetSlotValueAt(Side(kPathSideSource), 0).GetText()), ",");
  EXPECT_EQ(Text(node.GetSlotValueAt(Side(kPathSideTarget), 0).GetText()), ",");
  // A number in target slot 1 is no text, so the node falls back to its own comma. The text stored
  // next replaces the comma in GetText, but not in the dump.
  node.SetSlotValueAt(Side(kPathSideTarget), 1, CTaggedValue(7));
  EXPECT_EQ(Text(node.GetText()), ",");
  node.SetSlotValueAt(Side(kPathSideTarget), 1, CTaggedValue(CRefString(";")));
  EXPECT_EQ(Text(node.GetText()), ";");
  EXPECT_EQ(Text(node.Format()), "Punct \",\"");
  // The source side keeps its own table.
  EXPECT_EQ(node.GetSlotValueAt(Side(kPathSideSource), 1).GetType(), CTaggedValue::kTypeEmpty);
  // Slot 67 is outside the table: the write is dropped without an error and the read gives an
  // empty value.
  node.SetSlotValueAt(Side(kPathSideSource), 67, CTaggedValue(1));
  EXPECT_EQ(node.GetSlotValueAt(Side(kPathSideSource), 67).GetType(), CTaggedValue::kTypeEmpty);
}

TEST(TextNodesTest, AStringNodesTextFormRestoresTextAndTables) {
  const CObjectRef node = MakeStringNode("a b");
  node.SetSlotValueAt(Side(kPathSideSource), 3, CTaggedValue(5));
  node.SetSlotValueAt(Side(kPathSideTarget), 1, CTaggedValue(CRefString("x")));
  // A field is written as ~, its length, # and its characters, so the text a b becomes ~3#a b. The
  // length ends the field, so the space needs no escape.
  CRefString form = node.ToTextForm();
  EXPECT_TRUE(form.StartsWith("~2#56~3#a b~", 0));
  // FromTextForm starts at the text's field, so the leading 56 has to be taken off first.
  EXPECT_EQ(Text(form.TakeCountedField()), "56");

  const CObjectRef copy = MakeStringNode("");
  copy.FromTextForm(form);
  EXPECT_EQ(Text(copy.GetText()), "a b");
  EXPECT_EQ(Text(copy.Format()), "String(\"a b\")");
  EXPECT_EQ(copy.GetSlotValueAt(Side(kPathSideSource), 3).GetNumber(), 5);
  EXPECT_EQ(Text(copy.GetSlotValueAt(Side(kPathSideTarget), 1).GetText()), "x");
}

TEST(TextNodesTest, AStringNodeTakesNoFieldWhoseCountRunsPastTheText) {
  // A refused field leaves the old value: ~9#abc claims 9 characters where 3 follow. In
  // ~3#abc~99#x the text is complete and is taken, although the next field is refused. 4294967296
  // is 2 to the 32nd; cut to 32 bits it would be 0 and give an empty text in place of old.
  const struct {
    const char* form;
    const char* text;
  } cases[] = {{"~9#abc", "old"},       {"~3#abc~99#x", "abc"}, {"~4294967296#a", "old"},
               {"no field", "old"},     {"~3#abc", "abc"}};
  for (const auto& c : cases) {
    const CObjectRef node = MakeStringNode("old");
    node.FromTextForm(c.form);
    EXPECT_EQ(Text(node.GetText()), c.text) << c.form;
  }
}

// An auxiliary node of the kind under a root that registers `verb`.
struct SAuxTree {
  // The auxiliary holds a position in the root's registry, not the verb itself, and looks it up
  // through the root it stands under. It therefore has to be appended to the root before its link
  // can be followed.
  SAuxTree(int32_t kind) : root(MakeParseTree()), verb(Verb("go")) {
    root.AppendChild(verb);
    aux = MakeAuxNode(root, verb, kind);
    root.AppendChild(aux);
  }
  CObjectRef root;
  CObjectRef verb;
  CObjectRef aux;
};

// Kinds 1, 2 and 3 read target attributes 20, 21 and 22 of the verb. Kind 9 reads 20 like kind 1
// but has no name, so its dump starts right at the text. The verb is read at each call: the text
// appears once the attribute is set and goes when a number replaces it.
TEST(TextNodesTest, AuxiliariesShowTheirLinkedNodesAuxiliaryTexts) {
  const struct {
    int32_t kind;
    int32_t attribute;
    const char* format;
  } cases[] = {{1, 20, "Auxiliary(\"has\")"},
               {2, 21, "Auxiliary2(\"has\")"},
               {3, 22, "Auxiliary3(\"has\")"},
               {9, 20, "has\")"}};
  for (const auto& c : cases) {
    SAuxTree tree(c.kind);
    EXPECT_TRUE(tree.aux.GetLinkedNode().IsSame(tree.verb));
    EXPECT_EQ(Text(tree.aux.GetText()), "");
    tree.verb.SetSlotValueAt(Side(kPathSideTarget), c.attribute, CTaggedValue(CRefString("has")));
    EXPECT_EQ(Text(tree.aux.Format()), c.format) << c.kind;
    tree.verb.SetSlotValueAt(Side(kPathSideTarget), c.attribute, CTaggedValue(3));
    EXPECT_EQ(Text(tree.aux.GetText()), "") << c.kind;
  }
}

TEST(TextNodesTest, AnAuxiliaryWithoutARootHasNoLink) {
  const CObjectRef verb = Verb("go");
  const CObjectRef aux = MakeAuxNode(CObjectRef(), verb, 1);
  EXPECT_TRUE(aux.GetLinkedNode().IsEmpty());
  EXPECT_EQ(Text(aux.GetText()), "");
  // Registry positions count from one, so 0 means that the verb was not registered.
  EXPECT_EQ(static_cast<const CAuxNode*>(aux.GetObject())->GetPosition(), 0);
  // Under a node that is no root the link is empty as well.
  const CObjectRef top = MakeStringNode("top");
  const SAuxTree other(1);
  top.AppendChild(other.aux);
  EXPECT_TRUE(other.aux.GetLinkedNode().IsEmpty());
}

// Each source attribute of the verb that holds True adds its text, joined with a slash: 34 gives
// I, 35 gives we, both give I/we. Target slots 47 to 50 stay empty here, so there is no antecedent
// to ask.
TEST(TextNodesTest, SubjectPronounsComeFromTheVerbFormsWhenTheAntecedentHasNone) {
  const struct {
    std::vector<int32_t> persons;
    const char* text;
  } cases[] = {{{35}, "we"},
               {{38}, "you/he/she"},
               {{34}, "I"},
               {{39}, "you/they"},
               {{34, 35}, "I/we"},
               {{}, ""}};
  for (const auto& c : cases) {
    SAuxTree tree(kAuxKindSubjectPronoun);
    for (const int32_t attribute : c.persons) {
      tree.verb.SetSlotValueAt(Side(kPathSideSource), attribute, CTaggedValue(kTrue));
    }
    EXPECT_EQ(Text(tree.aux.GetText()), c.text);
  }
  // A text "1008" is not the integer True.
  SAuxTree text(kAuxKindSubjectPronoun);
  text.verb.SetSlotValueAt(Side(kPathSideSource), 35, CTaggedValue(CRefString("1008")));
  EXPECT_EQ(Text(text.aux.GetText()), "");
}

TEST(TextNodesTest, SubjectPronounsFollowTheAntecedent) {
  SAuxTree tree(kAuxKindSubjectPronoun);
  tree.verb.SetSlotValueAt(Side(kPathSideSource), 35, CTaggedValue(kTrue));
  // The values fill target slots 47 to 50 in the order of the key's fields: person, number,
  // gender, human. Slot 35 alone would give we; with these slots filled, the key decides.
  const int32_t values[] = {1049, 1015, 1042, 1070};
  for (int32_t i = 0; i < 4; ++i) {
    tree.verb.SetSlotValueAt(Side(kPathSideTarget), 47 + i, CTaggedValue(values[i]));
  }
  const CRefString expected = CReferentKey(1049, 1015, 1042, 1070).GetPronounText(1034);
  // Two empty texts would compare equal and prove nothing.
  ASSERT_FALSE(expected.IsEmpty());
  EXPECT_EQ(Text(tree.aux.GetText()), Text(expected));
  EXPECT_EQ(Text(tree.aux.Format()), "SubjectPPro(\"" + Text(expected) + "\")");
}

TEST(TextNodesTest, ANumberAnswersAsAQuantifier) {
  const CObjectRef number = MakeNumberNode("1", kLanguageEnglish);
  EXPECT_EQ(number.GetNodeType(), kNodeKindWord);
  EXPECT_EQ(number.GetClassId(), kClassIdNumber);
  const CObjectPath path;
  // A numeral takes category 20 and refuses 1, even when the entry text fits. Attribute tests pass
  // for operand 0 and fail for 4, and the feature name is compared with its case.
  const struct {
    int32_t kind;
    uint8_t category;
    CTaggedValue operand;
    bool expected;
  } cases[] = {
      {ReadingOpCategory, 20, CTaggedValue(0), true},
      {ReadingOpCategory, 1, CTaggedValue(0), false},
      {ReadingOpAttribute, 20, CTaggedValue(0), true},
      {ReadingOpAttribute, 20, CTaggedValue(4), false},
      {ReadingOpFeatureSpec, 20, CTaggedValue(CRefString("Cardinal")), true},
      {ReadingOpFeatureSpec, 20, CTaggedValue(CRefString("cardinal")), false},
      {ReadingOpEntryText, 20, CTaggedValue(CRefString("1")), true},
      {ReadingOpEntryText, 20, CTaggedValue(CRefString("2")), false},
      {ReadingOpEntryText, 1, CTaggedValue(CRefString("1")), false},
      {ReadingOpReserved, 20, CTaggedValue(0), false},
  };
  for (const auto& c : cases) {
    const CReadingOp op(c.kind, c.category, c.operand);
    // A uint8_t would print as a character, hence the int.
    EXPECT_EQ(number.TestOpAt(path, op), c.expected) << c.kind << "/" << int(c.category);
    EXPECT_EQ(number.TestOpExAt(path, op), c.expected) << c.kind << "/" << int(c.category);
  }
}

TEST(TextNodesTest, ANumberKeepsItsTextAndOrdinalFlagInBothTables) {
  // The ending st is dropped from the text and survives as 1 in slot 62, where a plain numeral
  // such as 7 holds 0.
  const CObjectRef ordinal = MakeNumberNode("21st", kLanguageEnglish);
  EXPECT_EQ(Text(ordinal.GetText()), "21");
  EXPECT_EQ(Text(ordinal.Format()), "Number(\"21\")");
  for (const int32_t side : {kPathSideSource, kPathSideTarget}) {
    EXPECT_EQ(Text(ordinal.GetSlotValueAt(Side(side), 0).GetText()), "21");
    EXPECT_EQ(ordinal.GetSlotValueAt(Side(side), 62).GetNumber(), 1);
    EXPECT_EQ(ordinal.GetSlotValueAt(Side(side), 63).GetNumber(), 0);
  }
  EXPECT_EQ(ordinal.GetSlotValueAt(Side(kPathSideSource), 1).GetType(), CTaggedValue::kTypeEmpty);
  const CObjectRef plain = MakeNumberNode("7", kLanguageEnglish);
  EXPECT_EQ(plain.GetSlotValueAt(Side(kPathSideTarget), 62).GetNumber(), 0);
}

// A node that answers the agreement test for one form and records every
// form it was asked about.
class CAgreeingNode : public CParseNode {
 public:
  explicit CAgreeingNode(int32_t form) : form_(form) {}
  bool TestOpEx(const CObjectPath&, const CReadingOp& op) const override {
    asked.push_back(std::to_string(op.GetKind()) + "/" + std::to_string(op.GetCategory()) + "/" +
                    std::to_string(op.GetOperand().GetNumber()));
    return op.GetOperand().GetNumber() == form_;
  }
  mutable std::vector<std::string> asked;

 private:
  int32_t form_;
};

// The agreement forms 1 and 2 the numeral holds, as its own test sees them.
std::vector<int32_t> AgreementForms(const CObjectRef& number) {
  std::vector<int32_t> forms;
  for (const int32_t form : {1, 2}) {
    // Asking for both forms finds out which one a numeral holds, so the agreement test need not
    // assume which of 1 and 2 belongs to which numeral.
    if (number.TestOpAt(CObjectPath(), CReadingOp(ReadingOpVectorForm, 1, CTaggedValue(form)))) {
      forms.push_back(form);
    }
  }
  return forms;
}

TEST(TextNodesTest, ANumeralAgreesWithANodeOfItsNumber) {
  const CObjectRef one = MakeNumberNode("1", kLanguageEnglish);
  const CObjectRef two = MakeNumberNode("2", kLanguageEnglish);
  const std::vector<int32_t> oneForms = AgreementForms(one);
  const std::vector<int32_t> twoForms = AgreementForms(two);
  ASSERT_EQ(oneForms.size(), 1u);
  ASSERT_EQ(twoForms.size(), 1u);
  ASSERT_NE(oneForms[0], twoForms[0]);
  const CObjectRef likeOne(new CAgreeingNode(oneForms[0]));
  const CObjectRef likeTwo(new CAgreeingNode(twoForms[0]));
  // The numeral asks the other node about its own form. One asks likeOne for oneForms[0] and gets
  // a yes; likeTwo gets the same question and says no, as it answers only to twoForms[0].
  EXPECT_TRUE(one.CompareSlotValues(likeOne, 0, 65));
  EXPECT_FALSE(one.CompareSlotValues(likeTwo, 0, 65));
  EXPECT_TRUE(two.CompareSlotValues(likeTwo, 0, 65));
  EXPECT_FALSE(two.CompareSlotValues(likeOne, 0, 65));
  // Agreement tests ask with kind 148, part of speech 1 and the form.
  const auto* asked = static_cast<const CAgreeingNode*>(likeTwo.GetObject());
  // The first to ask likeTwo was one, so the front record carries the form of one and not
  // likeTwo's own. Calling the comparisons in another order could change this entry.
  EXPECT_EQ(asked->asked.front(), "148/1/" + std::to_string(oneForms[0]));
  // Matches is the same test with the two values swapped.
  EXPECT_TRUE(one.Matches(likeOne, 65, 0));
  EXPECT_FALSE(one.Matches(likeTwo, 65, 0));
}

}  // namespace text_nodes_test
