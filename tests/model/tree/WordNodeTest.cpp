// The word node: its surface text, and the node operations it answers
// through its word (slots, tests, matching, copy on write).
#include "model/tree/WordNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeParseNodes.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingOp.h"
#include "support/RefStringText.h"

namespace word_node_test {

constexpr int32_t kTrue = kValueTrue;

// A default path addresses the source side, so tests that need the target side have to set it
// explicitly.
CObjectPath TargetSide() {
  CObjectPath path;
  path.side = kPathSideTarget;
  return path;
}

// A word of one noun pairing "source" -> "target".
CTransWord Noun(const char* source, const char* target) {
  CTransWord word;
  word.SetSinglePair(source, kPosNoun, 0, target, kLanguageEnglish, kLanguageGerman);
  return word;
}

CTaggedValue TextValue(const char* text) { return CTaggedValue(CRefString(text)); }

// The target-side slots the surface form reads; an empty value is left unset.
struct SSurfaceCase {
  const char* name;
  CTaggedValue targetWord;
  CTaggedValue hidden;
  CTaggedValue trailing;
  CTaggedValue capitalized;
  CTaggedValue allCaps;
  const char* expected;
};

// A hidden word drops out together with the blank, so "look" with trailing "up" gives "up", and
// capitalizing then applies to what remains, "Up". Capitalizing skips a leading backquote and
// comes after trimming, while all capitals covers the trailing words too.
TEST(WordNodeTest, SurfaceTextFollowsHiddenTrailingWordsAndCase) {
  const CTaggedValue none;
  const CTaggedValue yes(kTrue);
  const SSurfaceCase cases[] = {
      {"plain target word", TextValue("house"), none, none, none, none, "house"},
      {"trailing words after a blank", TextValue("look"), none, TextValue("up"), none, none,
       "look up"},
      {"hidden word leaves the trailing word alone", TextValue("look"), yes, TextValue("up"), none,
       none, "up"},
      {"hidden and capitalized", TextValue("look"), yes, TextValue("up"), yes, none, "Up"},
      {"hidden, nothing trailing", TextValue("look"), yes, none, none, none, ""},
      {"True read from a text", TextValue("look"), TextValue("1008"), TextValue("up"), none, none,
       "up"},
      {"False does not hide", TextValue("look"), CTaggedValue(1009), none, none, none, "look"},
      {"backquote then a capital", TextValue("`ecole"), none, none, yes, none, "`Ecole"},
      {"a lone backquote", TextValue("`"), none, none, yes, none, "`"},
      {"blanks trimmed before capitalizing", TextValue("  house "), none, none, yes, none,
       "House"},
      {"trailing number is no text", TextValue("house"), none, CTaggedValue(5), none, none,
       "house"},
      {"empty trailing text adds no blank", TextValue("house"), none, TextValue(""), none, none,
       "house"},
      {"all capitals", TextValue("look"), none, TextValue("up"), none, yes, "LOOK UP"},
  };
  for (const SSurfaceCase& c : cases) {
    // The pair's own texts are "x", which no expected result contains, so a surface text that
    // ignored the target word slot would show up at once.
    CTransWord word = Noun("x", "x");
    word.SetSlotValue(TargetSide(), kSlotTargetWord, c.targetWord);
    // The table pairs each slot number with the address of the case's value, so one loop can fill
    // all four optional slots.
    const std::pair<int32_t, const CTaggedValue*> slots[] = {{kSlotHidden, &c.hidden},
                                                             {kSlotTrailingWords, &c.trailing},
                                                             {kSlotCapitalized, &c.capitalized},
                                                             {kSlotAllCaps, &c.allCaps}};
    for (const auto& [slot, value] : slots) {
      // Unset slots are skipped and not written as empty values, so these cases cover a slot that
      // was never set.
      if (value->GetType() == CTaggedValue::kTypeEmpty) continue;
      word.SetSlotValue(TargetSide(), slot, *value);
    }
    EXPECT_EQ(Text(MakeWordNode(word).GetText()), c.expected) << c.name;
  }
}

// If the source side were read as well, the hidden slot would give an empty text and the capitals
// slot "HOUSE". Getting "house" shows that neither one counts.
TEST(WordNodeTest, SurfaceTextReadsTheTargetSideOnly) {
  CTransWord word = Noun("Haus", "house");
  word.SetSlotValue(CObjectPath(), kSlotHidden, CTaggedValue(kTrue));
  word.SetSlotValue(CObjectPath(), kSlotAllCaps, CTaggedValue(kTrue));
  word.SetSlotValue(TargetSide(), kSlotTargetWord, TextValue("house"));
  EXPECT_EQ(Text(MakeWordNode(word).GetText()), "house");
}

TEST(WordNodeTest, AWordNodeIsKind50AndDescribesItsWord) {
  const CTransWord word = Noun("Haus", "house");
  const CObjectRef node = MakeWordNode(word);
  ASSERT_FALSE(node.IsEmpty());
  // The handle returned by MakeWordNode is the sole reference to the new node.
  EXPECT_EQ(node.GetRefCount(), 1);
  EXPECT_EQ(node.GetNodeType(), kNodeKindWord);
  EXPECT_EQ(Text(node.Format()), Text(word.Format()));
}

TEST(WordNodeTest, TheNodeSharesTheWordUntilASlotIsWrittenThroughIt) {
  CTransWord word = Noun("Haus", "house");
  word.SetSlotValue(TargetSide(), kSlotTargetWord, TextValue("house"));
  const CObjectRef node = MakeWordNode(word);
  // Making the node copies no word data: both words refer to one body until the first write.
  EXPECT_EQ(node.GetTransWord().GetBody(), word.GetBody());

  // This write gives the node a body of its own. The next one, on the source side, has to build on
  // that body, since both new values are read back afterwards.
  node.SetSlotValueAt(TargetSide(), kSlotTargetWord, TextValue("houses"));
  node.SetSlotValueAt(CObjectPath(), 24, CTaggedValue(3));
  EXPECT_EQ(Text(node.GetSlotValueAt(TargetSide(), kSlotTargetWord).GetText()), "houses");
  EXPECT_EQ(node.GetSlotValueAt(CObjectPath(), 24).GetNumber(), 3);
  // The surface text follows the written slot, so it has to come from the node's present word and
  // not from the text at creation.
  EXPECT_EQ(Text(node.GetText()), "houses");
  // The caller's word kept its own body and values.
  EXPECT_NE(node.GetTransWord().GetBody(), word.GetBody());
  EXPECT_EQ(Text(word.GetSlotValue(TargetSide(), kSlotTargetWord).GetText()), "house");
  // Slot 24 was written through the node alone, so in the caller's word it must still be unset.
  EXPECT_EQ(word.GetSlotValue(CObjectPath(), 24).GetType(), CTaggedValue::kTypeEmpty);
}

TEST(WordNodeTest, ReadingTestsAndReadingsComeFromTheWord) {
  CTransWord word = Noun("Haus", "house");
  CTransWord verb;
  verb.SetSinglePair("gehen", kPosVerb, 0, "go", kLanguageGerman, kLanguageEnglish);
  // The word now has two alternatives, the noun "Haus" and after it the verb "gehen".
  word.AddAlternative(verb.GetAlternative(0));
  const CObjectRef node = MakeWordNode(word);
  const CReadingOp isVerb(ReadingOpCategory, kPosVerb, CTaggedValue());
  // With the default path TestOpExAt finds the verb among all alternatives, while TestOpAt looks
  // at the addressed one, here the noun, and fails.
  EXPECT_TRUE(node.TestOpExAt(CObjectPath(), isVerb));
  EXPECT_FALSE(node.TestOpAt(CObjectPath(), isVerb));
  CObjectPath second;
  // A path counts alternatives from 1, so 2 is the verb, although GetAlternative counts from 0.
  // The default path leads to the first alternative, as the "Haus" entry below shows.
  second.transIndex = 2;
  EXPECT_TRUE(node.TestOpAt(second, isVerb));
  EXPECT_EQ(Text(node.GetInfoHandleAt(second).GetEntryText()), "gehen");
  EXPECT_EQ(Text(node.GetInfoHandleAt(CObjectPath()).GetEntryText()), "Haus");
}

TEST(WordNodeTest, OnlyAnotherWordNodeCanMatch) {
  const CObjectRef node = MakeWordNode(Noun("Haus", "house"));
  EXPECT_FALSE(node.Matches(CObjectRef(), 64, 64));
  // The punctuation node carries the same text, "Haus", so it is the node kind that rules the
  // match out.
  EXPECT_FALSE(node.Matches(MakeFake<CFakeNode>(kNodeKindPunct, "Haus"), 64, 64));
  // The two nodes are built from separate words, so a match needs equal content and not a shared
  // body.
  EXPECT_TRUE(node.Matches(MakeWordNode(Noun("Haus", "house")), 64, 64));
}

// The node doesn't compare the values itself: it hands its own word to the other node's matching.
// Seen from there the roles are reversed, so slots 5 and 7 arrive as 7 and 5. Passing them on
// unswapped would compare the wrong slot of each word.
TEST(WordNodeTest, ComparingSlotValuesAsksTheOtherNodeWithTheValuesSwapped) {
  const CObjectRef node = MakeWordNode(Noun("Haus", "house"));
  const CObjectRef other = MakeFake<CFakeWordNode>("other");
  // The cast is unchecked and holds because the object was made as a CFakeWordNode just above; it
  // gives access to the recorded calls.
  auto* fake = static_cast<CFakeWordNode*>(other.GetObject());
  EXPECT_FALSE(node.CompareSlotValues(other, 5, 7));
  ASSERT_EQ(fake->Calls().size(), 1u);
  EXPECT_EQ(fake->Calls()[0], "Matches(Source,7,5)");
  // With an empty handle there is no node to ask, and the answer is false.
  EXPECT_FALSE(node.CompareSlotValues(CObjectRef(), 5, 7));
  // The loan of the node to the other one leaves its count as it was.
  EXPECT_EQ(node.GetRefCount(), 1);
}

}  // namespace word_node_test
