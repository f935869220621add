// The entry section tree: navigation between the kinds, ownership, the
// values the rows compare, and the checks that need the engine: a headword
// being added that a dictionary already holds, and the morphology of a word
// class.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "support/EditorEntries.h"
#include "workbench/common/CommandLine.h"
#include "workbench/common/Messages.h"
#include "workbench/editor/EntrySections.h"
#include "workbench/editor/NameLists.h"

namespace entry_sections_test {

// Builds small trees of editor sections by hand and checks what they find, copy, compare and
// refuse. The tree tests need no dictionary and mostly run with a null session, while the look-up
// and morphology tests open a language pair through the engine fixture. Validate is the main path:
// it reads the section and its neighbours, may write a trimmed text or a pattern back, and reports
// faults as message boxes when its argument is true. CMessBoxRecorder stands in for the screen, so
// a test compares the return value, the recorded boxes and the stored values. Tests that read box
// counts depend on the order of their calls, since one recorder collects them all.
CWideString Wide(const char* text) { return CWideString::FromText(text); }

// The entry holds exactly one reading, a count that the test of SetEntry relies on.
CDictionaryEntry OneTranslation(const char* headword, const char* translation) {
  return MakeEditorEntry(kLangEnglish, kLangGerman, headword, {translation});
}

// root - headword - word class - translation, with a second word class.
struct STree {
  // The order of appending matters: wordClass goes in before secondClass, so it is the first child
  // and the one that the headword's GetWordClassSection returns. A null session is enough for
  // tests that look nothing up.
  explicit STree(CPairSession* session)
      : root(new CEntrySection(session)),
        headword(new CHeadwordSection(session)),
        wordClass(new CWordClassSection(session)),
        translation(new CTranslationSection(session)),
        secondClass(new CWordClassSection(session)) {
    root->AppendChild(headword);
    headword->AppendChild(wordClass);
    wordClass->AppendChild(translation);
    headword->AppendChild(secondClass);
  }
  // Deleting the root deletes every section still attached below it, so the other four pointers
  // are never deleted here. A test may delete a section early because it detaches itself from its
  // parent, but the matching pointer, and those of its children, must not be used afterwards.
  ~STree() { delete root; }
  // A copy would hold the same root and delete it a second time.
  STree(const STree&) = delete;
  STree& operator=(const STree&) = delete;

  CEntrySection* root;
  CHeadwordSection* headword;
  CWordClassSection* wordClass;
  CTranslationSection* translation;
  CWordClassSection* secondClass;
};

// ---- The tree --------------------------------------------------------------

TEST(EntrySections, EachKindFindsTheSectionsOfItsBranch) {
  STree tree(nullptr);
  EXPECT_EQ(tree.root->GetKind(), 'd');
  EXPECT_EQ(tree.headword->GetKind(), 'e');
  EXPECT_EQ(tree.wordClass->GetKind(), 'f');
  EXPECT_EQ(tree.translation->GetKind(), 'g');

  // The root answers null for all three, even though a headword hangs directly below it: the
  // search does not start downwards from the root.
  EXPECT_EQ(tree.root->GetHeadwordSection(), nullptr);
  EXPECT_EQ(tree.root->GetWordClassSection(), nullptr);
  EXPECT_EQ(tree.root->GetTranslationSection(), nullptr);
  EXPECT_TRUE(tree.root->Validate(true));

  // From the headword the search goes down to the first word class and that class's first line.
  // From a translation it goes up through the parents, and a section asked for its own kind
  // returns itself.
  EXPECT_EQ(tree.headword->GetHeadwordSection(), tree.headword);
  EXPECT_EQ(tree.headword->GetWordClassSection(), tree.wordClass);
  EXPECT_EQ(tree.headword->GetTranslationSection(), tree.translation);
  EXPECT_EQ(tree.wordClass->GetHeadwordSection(), tree.headword);
  EXPECT_EQ(tree.wordClass->GetWordClassSection(), tree.wordClass);
  EXPECT_EQ(tree.wordClass->GetTranslationSection(), tree.translation);
  EXPECT_EQ(tree.translation->GetHeadwordSection(), tree.headword);
  EXPECT_EQ(tree.translation->GetWordClassSection(), tree.wordClass);
  EXPECT_EQ(tree.translation->GetTranslationSection(), tree.translation);
  // A class without lines gives null and does not borrow the line of the class beside it.
  EXPECT_EQ(tree.secondClass->GetTranslationSection(), nullptr);
  EXPECT_EQ(tree.headword->GetChildCount(), 2);
  EXPECT_EQ(tree.wordClass->GetNextSection(), tree.secondClass);
  EXPECT_EQ(tree.secondClass->GetPreviousSection(), tree.wordClass);
}

TEST(EntrySections, DeletingASectionTakesItsChildrenAndLeavesItsParent) {
  STree tree(nullptr);
  // The translation goes with its word class. The second class then moves up to first place, so
  // the headword finds it as its word class, has no translation left to find, and the second class
  // has no previous section.
  delete tree.wordClass;
  EXPECT_EQ(tree.headword->GetChildCount(), 1);
  EXPECT_EQ(tree.headword->GetWordClassSection(), tree.secondClass);
  EXPECT_EQ(tree.headword->GetTranslationSection(), nullptr);
  EXPECT_EQ(tree.secondClass->GetPreviousSection(), nullptr);
}

TEST(EntrySections, TheSessionReachesEverySectionBelow) {
  STree tree(nullptr);
  CPairSession session;
  // The sections were all built with a null session, so the pointers found further down can only
  // have come from this one call on the root.
  tree.root->SetSession(&session);
  EXPECT_EQ(tree.translation->GetSession(), &session);
  EXPECT_EQ(tree.secondClass->GetSession(), &session);
}

TEST(EntrySections, NewSectionsStartEmpty) {
  CWordClassSection wordClass(nullptr);
  EXPECT_EQ(wordClass.GetWordClass(), 0);
  EXPECT_EQ(wordClass.GetGender(), 0);
  // Not chosen is a state of its own, which the word-class check later replaces with a pattern or
  // reports as missing.
  EXPECT_EQ(wordClass.GetPattern(), kPatternNotChosen);
  EXPECT_TRUE(wordClass.GetMorphology().IsEmpty());
  EXPECT_TRUE(wordClass.IsEmpty());
  CTranslationSection line(nullptr);
  // The flag and the code string do not start out blank or zero-length, yet the line counts as
  // empty below: these starting values are not taken as content.
  EXPECT_EQ(line.GetFlag(), ' ');
  EXPECT_EQ(ToUtf8(line.GetCodeString()), "GNK");
  EXPECT_EQ(line.GetTimeStamp(), 0);
  EXPECT_TRUE(line.IsEmpty());
  CHeadwordSection headword(nullptr);
  // Dictionary items count from 0, so -1 is the value that selects none.
  EXPECT_EQ(headword.GetDictionaryIndex(), -1);
  EXPECT_FALSE(headword.IsAddMode());
}

TEST(EntrySections, AssignCopiesWhatIsEqualCompares) {
  CHeadwordSection headword(nullptr);
  headword.SetDictionaryIndex(2);
  headword.SetText("house");
  headword.SetAddMode(true);
  headword.SetEntryStatus(kEntryStatusChanged);
  CHeadwordSection headwordCopy(nullptr);
  EXPECT_FALSE(headwordCopy.IsEqual(headword));
  headwordCopy.Assign(headword);
  EXPECT_TRUE(headwordCopy.IsEqual(headword));
  EXPECT_TRUE(headwordCopy.IsAddMode());
  // Assign leaves the entry status behind, and the copy was still equal to its source just above.
  // The status is therefore neither copied nor compared, unlike the add mode, which is copied.
  EXPECT_EQ(headwordCopy.GetEntryStatus(), 0);
  // Only the case of the first letter differs, so the comparison is case-sensitive.
  headwordCopy.SetText("House");
  EXPECT_FALSE(headwordCopy.IsEqual(headword));

  CWordClassSection wordClass(nullptr);
  wordClass.SetWordClass(1);
  wordClass.SetGender(3);
  wordClass.SetPattern(17);
  CWordClassSection classCopy(nullptr);
  classCopy.Assign(wordClass);
  EXPECT_TRUE(classCopy.IsEqual(wordClass));
  classCopy.SetGender(2);
  EXPECT_FALSE(classCopy.IsEqual(wordClass));

  CTranslationSection line(nullptr);
  line.SetTranslation("Haus");
  line.SetComment("Bau");
  line.SetSourcePhrase("ins Haus*");
  line.SetFlag('*');
  line.SetCodeString("XYZ");
  line.SetTimeStamp(1234);
  line.SetAttributes(CFeatureSpecSet(CRefString("+Human")));
  CTranslationSection lineCopy(nullptr);
  lineCopy.Assign(line);
  EXPECT_TRUE(lineCopy.IsEqual(line));
  EXPECT_EQ(ToUtf8(lineCopy.GetCodeString()), "XYZ");
  // One row per changed field; the name is printed on failure so that the field at fault can be
  // told from the loop's output.
  struct SChange {
    const char* what;
    void (*apply)(CTranslationSection&);
  };
  // Each row changes one field by as little as possible: the case of a letter, a dropped asterisk,
  // 1234 to 1235. The attributes are tried with fewer and with more than the source has, because a
  // comparison that only looked for the features of one side would miss one of the two.
  const SChange changes[] = {
      {"translation", [](CTranslationSection& s) { s.SetTranslation("haus"); }},
      {"comment", [](CTranslationSection& s) { s.SetComment("bau"); }},
      {"source", [](CTranslationSection& s) { s.SetSourcePhrase("ins Haus"); }},
      {"flag", [](CTranslationSection& s) { s.SetFlag(' '); }},
      {"code", [](CTranslationSection& s) { s.SetCodeString("GNK"); }},
      {"time", [](CTranslationSection& s) { s.SetTimeStamp(1235); }},
      {"attributes", [](CTranslationSection& s) { s.SetAttributes(CFeatureSpecSet()); }},
      {"more attributes",
       [](CTranslationSection& s) { s.SetAttributes(CFeatureSpecSet(CRefString("+Human+A"))); }},
  };
  // Every round starts from a fresh copy, so the two lines differ in one field only. Comparing in
  // both directions shows that the result does not depend on which side is asked.
  for (const SChange& change : changes) {
    CTranslationSection changed(nullptr);
    changed.Assign(line);
    change.apply(changed);
    EXPECT_FALSE(changed.IsEqual(line)) << change.what;
    EXPECT_FALSE(line.IsEqual(changed)) << change.what;
  }
}

TEST(EntrySections, AWordClassIsEmptyWithoutLinesOrWithOneEmptyLine) {
  STree tree(nullptr);
  EXPECT_TRUE(tree.wordClass->IsEmpty());
  // A comment alone is content, even with no translation text.
  tree.translation->SetComment("nur Kommentar");
  EXPECT_FALSE(tree.wordClass->IsEmpty());
  tree.translation->SetComment(CRefString());
  // The class now has two empty lines and no longer counts as empty: the exception covers a single
  // blank line only. The tree owns the new line and deletes it.
  tree.wordClass->AppendChild(new CTranslationSection(nullptr));
  EXPECT_FALSE(tree.wordClass->IsEmpty());
  EXPECT_TRUE(tree.secondClass->IsEmpty());
}

TEST(EntrySections, TheEntryIsKeptWithoutItsReadings) {
  CHeadwordSection headword(nullptr);
  CDictionaryEntry entry = OneTranslation("house", "Haus");
  entry.SetEntryStatus(kEntryStatusOriginal);
  headword.SetEntry(entry);
  // The section keeps its own copy of the entry and drops the readings from that copy, while the
  // status and languages stay. The caller's entry still has its one reading, as the last check
  // shows.
  EXPECT_EQ(headword.GetEntry().GetReadings().GetCount(), 0u);
  EXPECT_EQ(headword.GetEntry().GetEntryStatus(), kEntryStatusOriginal);
  EXPECT_EQ(headword.GetEntry().GetFirstLanguageId(), kLangEnglish);
  EXPECT_EQ(entry.GetReadings().GetCount(), 1u);
}

// ---- The headword check ----------------------------------------------------

TEST(EntrySections, TheHeadwordIsTrimmedAndItsRulesShowInOrder) {
  CMessBoxRecorder recorder;
  // The character rules are relaxed in developer mode, so it is switched off here whatever the
  // setting was before.
  CDeveloperModeScope developer(false);
  STree tree(nullptr);
  tree.headword->SetText("  house ");
  EXPECT_TRUE(tree.headword->Validate(true));
  EXPECT_EQ(ToUtf8(tree.headword->GetText()), "house");
  EXPECT_TRUE(recorder.Boxes().empty());

  tree.headword->SetText(" a/b c ");
  // After trimming, "a/b c" breaks two rules, the slash and the blank. Both are reported in one
  // call, the characters first.
  EXPECT_FALSE(tree.headword->Validate(true));
  CRefString characters = GetResString(kStrBadHeadwordCharacter);
  // A hex escape takes in every hex digit that follows it. Here '?' and '<' end the two escapes; a
  // digit or a letter from a to f placed directly after one would change the character.
  ReplacePlaceholder(characters, '%', "\"\\/,!\xA1?\xBF<>{}[]()*;:/+=|$%^&&");
  EXPECT_EQ(recorder.Texts(), (std::vector<std::string>{
                                  ToUtf8(characters), ToUtf8(GetResString(kStrBlankInHeadword))}));
  // A failed check still stores the trimmed text.
  EXPECT_EQ(ToUtf8(tree.headword->GetText()), "a/b c");

  // Blanks only are trimmed to nothing and count as an empty headword.
  tree.headword->SetText("   ");
  EXPECT_FALSE(tree.headword->Validate(true));
  EXPECT_EQ(recorder.Texts().back(), ToUtf8(GetResString(kStrEmptyHeadword)));

  tree.headword->SetText("a,b");
  EXPECT_FALSE(tree.headword->Validate(false));
  {
    // The same text that failed just before passes in developer mode; the block limits the mode to
    // this one call.
    CDeveloperModeScope expert(true);
    EXPECT_TRUE(tree.headword->Validate(false));
  }

  CHeadwordSection alone(nullptr);
  alone.SetText("house");
  EXPECT_FALSE(alone.Validate(true));
  EXPECT_EQ(recorder.Texts().back(), ToUtf8(GetResString(kStrHeadwordWithoutClass)));
  // Two boxes for "a/b c", one for the empty text, none for the silent "a,b" calls and one for the
  // missing word class make four.
  EXPECT_EQ(recorder.Boxes().size(), 4u);
}

// A headword read from a dictionary (an imported phrase with blanks and a
// slash) passes the text rules while it stays as read; a headword being
// added, or one whose text changed, meets them, and a headword without a
// word class fails either way.
TEST(EntrySections, AHeadwordAsReadPassesTheTextRulesOutsideAddMode) {
  CMessBoxRecorder recorder;
  CDeveloperModeScope developer(false);
  STree tree(nullptr);
  tree.headword->SetText("take a/the walk");
  // It is the text held at this moment that counts as read, so the call must follow SetText. A
  // later SetText with other words brings the rules back.
  tree.headword->MarkAsRead();
  EXPECT_TRUE(tree.headword->Validate(true));
  EXPECT_TRUE(recorder.Boxes().empty());

  tree.headword->SetAddMode(true);
  EXPECT_FALSE(tree.headword->Validate(false));
  tree.headword->SetAddMode(false);
  tree.headword->SetText("take a/the stroll");
  EXPECT_FALSE(tree.headword->Validate(false));

  CHeadwordSection alone(nullptr);
  alone.SetText("take a walk");
  alone.MarkAsRead();
  EXPECT_FALSE(alone.Validate(true));
  // "take a walk" contains blanks, but they are not reported because the text is as read. The
  // missing word class is the only message.
  EXPECT_EQ(recorder.Texts(),
            std::vector<std::string>{ToUtf8(GetResString(kStrHeadwordWithoutClass))});
}

// GEN with its USER overlay (items 0 and 1, member 0) and a further user
// dictionary "Mine" (item 2, member 1).
class HeadwordCheckTest : public CWorkbenchEngineTest {
 protected:
  void SetUp() override {
    TestApp();
    Start();
    session_ = OpenPair("EG");
    ASSERT_FALSE(session_.IsEmpty());
  }
  void TearDown() override {
    // The test object's members live on until after TearDown, so the session is released by hand
    // before the base class cleans up.
    session_ = CPairSession();
    CWorkbenchEngineTest::TearDown();
  }
  void AddMine() {
    ASSERT_EQ(session_.CreateUserDictionary(Wide("Mine"), false, Wide("my words")), 0);
    ASSERT_EQ(session_.GetDictionaryCount(), 3);
  }
  // The message the check formats for the headword and the item's name.
  std::string Message(EStringId id, const char* headword, int32_t item) {
    CRefString text = GetResString(id);
    ReplacePlaceholder(text, '%', headword);
    ReplacePlaceholder(text, '#', session_.GetDictionaryTitle(item));
    return ToUtf8(text);
  }

  CPairSession session_;
};

TEST_F(HeadwordCheckTest, AddingAWordTheOwnDictionaryHoldsIsRefusedNamingIt) {
  AddMine();
  // StoreEntry takes a member number, while SetDictionaryIndex takes an item number. Member 0 is
  // GEN together with USER, and a word stored there lands in USER, which is item 1.
  ASSERT_EQ(session_.StoreEntry(0, Wide("yak"), OneTranslation("yak", "Jak")), 0);
  CMessBoxRecorder recorder;
  STree tree(&session_);
  tree.headword->SetAddMode(true);
  tree.headword->SetDictionaryIndex(1);  // USER, which holds it
  tree.headword->SetText("yak");
  EXPECT_FALSE(tree.headword->Validate(true));
  ASSERT_EQ(recorder.Boxes().size(), 1u);
  EXPECT_EQ(recorder.Texts()[0], Message(kStrHeadwordInOwnDictionary, "yak", 1));
  EXPECT_EQ(recorder.Boxes()[0].style, kStyleErrorOk);
  // The silent call gives the same refusal and adds no box.
  EXPECT_FALSE(tree.headword->Validate(false));
  EXPECT_EQ(recorder.Boxes().size(), 1u);

  // Not being added, the word is simply edited.
  tree.headword->SetAddMode(false);
  EXPECT_TRUE(tree.headword->Validate(true));
  EXPECT_EQ(recorder.Boxes().size(), 1u);
}

TEST_F(HeadwordCheckTest, AddingTheInstallationsWordNamesItsDictionaryAndHowToChangeIt) {
  // "house" is GEN's only: the user's dictionary over it does not hold it.
  // The message names the installation's dictionary, then says that the
  // word is changed by editing it, into the user's dictionary.
  const CRefString installations = session_.GetDictionaryTitle(0);
  const CRefString users = session_.GetDictionaryTitle(1);
  // If both titles were the same, the test could not tell which dictionary the message names.
  ASSERT_NE(ToUtf8(installations), ToUtf8(users));
  CRefString hint = GetResString(kStrChangeInstalledWord);
  ReplacePlaceholder(hint, '#', users);
  // The expected text has two parts, separated by an empty line: the refusal with the title of
  // item 0, where the word is, and the hint with the title of item 1, where a change would go.
  const std::string expected =
      Message(kStrHeadwordInOwnDictionary, "house", 0) + "\n\n" + ToUtf8(hint);
  EXPECT_NE(expected.find(ToUtf8(installations)), std::string::npos);

  CMessBoxRecorder recorder;
  STree tree(&session_);
  tree.headword->SetAddMode(true);
  // The word is to go into item 1 although item 0 holds it. Both belong to one member, so this
  // still counts as the own dictionary.
  tree.headword->SetDictionaryIndex(1);
  tree.headword->SetText("house");
  EXPECT_FALSE(tree.headword->Validate(true));
  ASSERT_EQ(recorder.Boxes().size(), 1u);
  EXPECT_EQ(recorder.Texts()[0], expected);
  EXPECT_EQ(recorder.Boxes()[0].style, kStyleErrorOk);

  // Once the user has changed the word, it is the user's dictionary's.
  ASSERT_EQ(session_.StoreEntry(0, Wide("house"), OneTranslation("house", "Heim")), 0);
  // The comparison below is for the whole text, so it also shows that the hint is gone once the
  // word is in the user's dictionary.
  EXPECT_FALSE(tree.headword->Validate(true));
  ASSERT_EQ(recorder.Boxes().size(), 2u);
  EXPECT_EQ(recorder.Texts()[1], Message(kStrHeadwordInOwnDictionary, "house", 1));
}

TEST_F(HeadwordCheckTest, AddingAWordAnotherDictionaryHoldsIsAsked) {
  AddMine();
  CMessBoxRecorder recorder;
  STree tree(&session_);
  tree.headword->SetAddMode(true);
  tree.headword->SetDictionaryIndex(2);  // Mine
  tree.headword->SetText("house");
  // The answer has to be queued before Validate opens the box. No makes the check fail and yes
  // lets it pass with the same headword.
  recorder.QueueAnswer(sv::RET_NO);
  EXPECT_FALSE(tree.headword->Validate(true));
  recorder.QueueAnswer(sv::RET_YES);
  EXPECT_TRUE(tree.headword->Validate(true));
  ASSERT_EQ(recorder.Boxes().size(), 2u);
  // The question names item 2, the dictionary being added to, and not the one that already has the
  // word.
  EXPECT_EQ(recorder.Texts()[0], Message(kStrHeadwordInOtherDictionary, "house", 2));
  EXPECT_EQ(recorder.Boxes()[0].style, kStyleYesNoDefaultYes);
  // Without show nothing is asked and the check passes.
  EXPECT_TRUE(tree.headword->Validate(false));
  EXPECT_EQ(recorder.Boxes().size(), 2u);
}

TEST_F(HeadwordCheckTest, AWordEveryDictionaryHoldsCannotBeAdded) {
  AddMine();
  // Member 1 is "Mine". With GEN holding the word already, both members now have it and there is
  // nowhere left to add it.
  ASSERT_EQ(session_.StoreEntry(1, Wide("house"), OneTranslation("house", "Haus")), 0);
  CMessBoxRecorder recorder;
  STree tree(&session_);
  tree.headword->SetAddMode(true);
  // The result is the same from either dictionary, and the message names the one selected in that
  // round.
  for (const int32_t item : {1, 2}) {
    tree.headword->SetDictionaryIndex(item);
    tree.headword->SetText("house");
    EXPECT_FALSE(tree.headword->Validate(true)) << item;
    EXPECT_EQ(recorder.Texts().back(), Message(kStrHeadwordInEveryDictionary, "house", item));
  }
  EXPECT_EQ(recorder.Boxes().size(), 2u);
}

TEST_F(HeadwordCheckTest, WithOneChainMemberTheOwnHitIsNotEveryDictionary) {
  // GEN and USER are two items but one dictionary.
  ASSERT_EQ(session_.GetDictionaryCount(), 2);
  CMessBoxRecorder recorder;
  STree tree(&session_);
  tree.headword->SetAddMode(true);
  tree.headword->SetDictionaryIndex(1);
  tree.headword->SetText("house");
  EXPECT_FALSE(tree.headword->Validate(true));
  ASSERT_EQ(recorder.Boxes().size(), 1u);
  // Position 0 means that the message starts with this text; the hint about changing an installed
  // word follows it, so a comparison for equality would fail.
  EXPECT_EQ(recorder.Texts()[0].find(Message(kStrHeadwordInOwnDictionary, "house", 0)), 0u);

  // A word that no dictionary holds passes in add mode without a box, so the count stays at one.
  tree.headword->SetText("qqqzzx");
  EXPECT_TRUE(tree.headword->Validate(true));
  EXPECT_EQ(recorder.Boxes().size(), 1u);
}

TEST_F(HeadwordCheckTest, ACharacterFaultSkipsTheDictionaryLookUp) {
  AddMine();
  CMessBoxRecorder recorder;
  STree tree(&session_);
  tree.headword->SetAddMode(true);
  tree.headword->SetDictionaryIndex(1);
  tree.headword->SetText("house!");
  // One box with only an OK button, and no answer queued: the check ends at the character fault
  // and no question about another dictionary follows.
  EXPECT_FALSE(tree.headword->Validate(true));
  ASSERT_EQ(recorder.Boxes().size(), 1u);
  EXPECT_EQ(recorder.Boxes()[0].style, kStyleErrorOk);
  EXPECT_NE(recorder.Texts()[0].find("Stichwort"), std::string::npos);
}

// ---- The word-class check -------------------------------------------------

class WordClassCheckTest : public CWorkbenchEngineTest {
 protected:
  void SetUp() override {
    TestApp();
    Start();
  }
  void TearDown() override {
    session_ = CPairSession();
    CWorkbenchEngineTest::TearDown();
  }
  // A tree of the headword with one word class and one line.
  void Build(const char* pair, const char* headword, uint8_t wordClass, int32_t gender) {
    // May be called several times in one test. The session object is reused and the previous tree
    // is deleted when tree_ takes the new one.
    session_ = OpenPair(pair);
    ASSERT_FALSE(session_.IsEmpty());
    tree_ = std::make_unique<STree>(&session_);
    tree_->headword->SetText(FromUtf8(headword));
    tree_->wordClass->SetWordClass(wordClass);
    tree_->wordClass->SetGender(gender);
    // The text only has to be non-empty, so that the class is not refused for lacking a
    // translation.
    tree_->translation->SetTranslation("x");
  }

  CPairSession session_;
  // Declared after session_ and so destroyed before it, because the sections hold the session's
  // address.
  std::unique_ptr<STree> tree_;
};

constexpr uint8_t kAdjective = 4;

TEST_F(WordClassCheckTest, TheOnlyPatternIsTheClassByteTheEndingRulesPropose) {
  Build("SE", "azul", kAdjective, 0);
  // With a single pattern there is nothing to choose, so Validate fills in the value itself. Build
  // leaves the pattern as not chosen, which is what makes it do so.
  ASSERT_EQ(session_.GetInflectionPatternCount(Wide("azul"), kAdjective, 0), 1);
  const uint8_t proposed = session_.MatchesEndingRule(Wide("azul"), kAdjective, 0);
  ASSERT_NE(proposed, kPatternNone);
  CMessBoxRecorder recorder;
  EXPECT_TRUE(tree_->wordClass->Validate(true));
  EXPECT_TRUE(recorder.Boxes().empty());
  EXPECT_EQ(tree_->wordClass->GetPattern(), proposed);
  // It is the one pattern's own number, not a yes.
  EXPECT_EQ(tree_->wordClass->GetPattern(),
            session_.GetInflectionPattern(kAdjective, Wide("azul"), 0, 0).code);
  // The pattern count is also 1, so a stored 1 could be the count or a truth value instead of the
  // pattern's code.
  EXPECT_NE(tree_->wordClass->GetPattern(), 1);
}

TEST_F(WordClassCheckTest, NoProposedRuleStoresNone) {
  Build("SE", "casa", kAdjective, 0);
  ASSERT_EQ(session_.GetInflectionPatternCount(Wide("casa"), kAdjective, 0), 1);
  ASSERT_EQ(session_.MatchesEndingRule(Wide("casa"), kAdjective, 0), kPatternNone);
  // One pattern exists but no ending rule proposes it. The check still passes and stores
  // kPatternNone, which is a settled result and not the same as not chosen; the silent call stores
  // it too.
  EXPECT_TRUE(tree_->wordClass->Validate(false));
  EXPECT_EQ(tree_->wordClass->GetPattern(), kPatternNone);
}

TEST_F(WordClassCheckTest, SeveralPatternsMustBeChosenByTheUser) {
  Build("GE", "Haus", kWordClassNoun, kGenderNeuter);
  ASSERT_GT(session_.GetInflectionPatternCount(Wide("Haus"), kWordClassNoun, kGenderNeuter), 1);
  CMessBoxRecorder recorder;
  // With more than one pattern Validate does not pick one: it fails and leaves the value as not
  // chosen.
  EXPECT_FALSE(tree_->wordClass->Validate(true));
  EXPECT_EQ(recorder.Texts(),
            std::vector<std::string>{ToUtf8(GetResString(kStrMorphologyMissing))});
  EXPECT_EQ(tree_->wordClass->GetPattern(), kPatternNotChosen);

  // A chosen pattern is kept and not asked about.
  tree_->wordClass->SetPattern(42);
  EXPECT_TRUE(tree_->wordClass->Validate(true));
  EXPECT_EQ(tree_->wordClass->GetPattern(), 42);
  // Nor is a word combination's.
  tree_->wordClass->SetPattern(kPatternNotChosen);
  // The source phrase makes this line a word combination, and the missing pattern is then
  // accepted. The recorder still holds only the box from the first call.
  tree_->translation->SetSourcePhrase("ins Haus* gehen");
  EXPECT_TRUE(tree_->wordClass->Validate(true));
  EXPECT_EQ(recorder.Boxes().size(), 1u);
}

TEST_F(WordClassCheckTest, AClassWithoutLinesFailsWhateverItsMorphology) {
  Build("GE", "Haus", kWordClassNoun, kGenderNeuter);
  CMessBoxRecorder recorder;
  // The line detaches itself from its class, so the tree can still be destroyed normally, but
  // tree_->translation must not be used again.
  delete tree_->translation;
  EXPECT_FALSE(tree_->wordClass->Validate(true));
  // The check does not stop at the first fault: the missing morphology is reported, then the
  // missing translation.
  EXPECT_EQ(recorder.Texts(),
            (std::vector<std::string>{ToUtf8(GetResString(kStrMorphologyMissing)),
                                      ToUtf8(GetResString(kStrClassWithoutTranslation))}));
  // A chosen pattern removes the first fault only. The class still fails, and the silent call
  // leaves the count at two.
  tree_->wordClass->SetPattern(42);
  EXPECT_FALSE(tree_->wordClass->Validate(false));
  EXPECT_EQ(recorder.Boxes().size(), 2u);
}

TEST_F(WordClassCheckTest, ANounOfALanguageWithGendersIsNotStoredWithoutOne) {
  struct SCase {
    const char* pair;
    const char* headword;
    int32_t gender;
    bool asked;
  };
  // The headword's language decides: the same missing gender is refused for a German or Spanish
  // noun and accepted for an English one.
  const SCase cases[] = {
      {"GE", "Haus", kGenderNone, true},
      {"GE", "Haus", kGenderNeuter, false},
      {"SE", "casa", kGenderNone, true},
      {"EG", "house", kGenderNone, false},  // English nouns have none
  };
  const std::string question = ToUtf8(GetResString(kStrNounWithoutGender));
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.pair) + " " + c.headword);
    Build(c.pair, c.headword, kWordClassNoun, c.gender);
    // With a pattern already set, the morphology cannot cause a failure, so the result depends on
    // the gender alone.
    tree_->wordClass->SetPattern(42);
    CMessBoxRecorder recorder;
    EXPECT_EQ(tree_->wordClass->Validate(true), !c.asked);
    const std::vector<std::string> texts = recorder.Texts();
    // Only this message is counted, and the recorder is new in each round, so the count is 1 or 0
    // for the case at hand.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), question), c.asked ? 1 : 0);
  }
}

}  // namespace entry_sections_test
