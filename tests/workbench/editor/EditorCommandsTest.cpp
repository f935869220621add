// The entry editor's section commands on a real engine: inserting word
// classes and translation lines where they belong (or moving to an empty
// one instead), deleting them with and without a question and never the
// last one, moving sections among their siblings, the morphology and
// attribute dialogs through installed answers, and the structure written
// back by a save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/EditorFixture.h"
#include "workbench/editor/EditorCommands.h"
#include "workbench/editor/TargetWords.h"
#include "workbench/editor/NameLists.h"

namespace editor_commands_test {

using Strings = std::vector<std::string>;

std::string Message(EStringId id) { return ToUtf8(GetResString(id)); }

// Dialog answers given in place of the user.
class CAnsweringDialogs final : public IEditorDialogs {
 public:
  bool RunMorphology(sv::Window*, const CPairSession& session, const CRefString& headword,
                     uint8_t wordClass, int32_t, uint8_t& pattern,
                     CFeatureSpecSet& morphology) override {
    ++morphologyRuns;
    seenHeadword = ToUtf8(headword);
    seenClass = wordClass;
    seenLanguage = session.GetSourceLanguage();
    pattern = 7;
    morphology = CFeatureSpecSet(CRefString::FromText("+GerNounPl=2"));
    return true;
  }
  bool RunAttributes(const CPairSession&, uint8_t, CFeatureSpecSet& common,
                     CFeatureSpecSet& varying) override {
    ++attributeRuns;
    seenCommon = ToUtf8(common.Format());
    seenVarying = ToUtf8(varying.Format());
    common = CFeatureSpecSet(CRefString::FromText(newCommon.c_str()));
    varying = CFeatureSpecSet(CRefString::FromText(newVarying.c_str()));
    return true;
  }

  int morphologyRuns = 0;
  int attributeRuns = 0;
  std::string seenHeadword;
  uint8_t seenClass = 0;
  int32_t seenLanguage = 0;
  std::string seenCommon;
  std::string seenVarying;
  std::string newCommon;
  std::string newVarying;
};

class EditorCommandsTest : public CEditorTest {
 protected:
  void SetUp() override { previous_ = SetEditorDialogs(&dialogs_); }
  void TearDown() override {
    SetEditorDialogs(previous_);
    CEditorTest::TearDown();
  }

  CTranslationSection* LineAt(int32_t row) const {
    return static_cast<CTranslationSection*>(editor_->GetSectionAt(row));
  }

  CAnsweringDialogs dialogs_;
  IEditorDialogs* previous_ = nullptr;
};

TEST_F(EditorCommandsTest, NewLinesGoWhereTheCurrentSectionSays) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Edit("quill");
  ASSERT_EQ(Shape(), "hwtt");
  ASSERT_EQ(Translations(), (Strings{"Feder", "Kiel"}));
  // In a line: a new line after it.
  editor_->SelectRow(2, false, true);
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdNewLineOrSection));
  EXPECT_EQ(Shape(), "hwttt");
  EXPECT_EQ(editor_->GetCurrentRow(), 3);
  EXPECT_EQ(Translations(), (Strings{"Feder", "", "Kiel"}));
  EXPECT_EQ(ToUtf8(LineAt(3)->GetCodeString()), "GNK");
  EXPECT_EQ(LineAt(3)->GetFlag(), ' ');
  EXPECT_TRUE(editor_->IsModified());
  // While an empty line exists, asking for another moves there instead.
  editor_->SelectRow(0, false, true);
  editor_->GetHeadwordRow().GetNewLineButton().Click();
  EXPECT_EQ(Shape(), "hwttt");
  EXPECT_EQ(editor_->GetCurrentRow(), 3);
  // Filled, a new line on the headword goes first in its first word class.
  editor_->GetTranslationRow().GetEdit().SetText(FromUtf8("Spule"));
  editor_->SelectRow(0, false, true);
  editor_->GetHeadwordRow().GetNewLineButton().Click();
  EXPECT_EQ(Translations(), (Strings{"", "Feder", "Spule", "Kiel"}));
  EXPECT_EQ(editor_->GetCurrentRow(), 2);
}

TEST_F(EditorCommandsTest, NewWordClassesGoWhereTheCurrentSectionSays) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Edit("quill");
  // On a line: after the line's word class, with one empty line.
  editor_->SelectRow(3, false, true);
  editor_->GetTranslationRow().GetNewSectionButton().Click();
  EXPECT_EQ(Shape(), "hwttwt");
  EXPECT_EQ(editor_->GetCurrentRow(), 4);
  auto* added = static_cast<CWordClassSection*>(editor_->GetSectionAt(4));
  EXPECT_EQ(added->GetWordClass(), 0);
  EXPECT_EQ(added->GetPattern(), 0);
  // A word class whose only line is empty is filled before another comes:
  // Ctrl+Return on the headword moves to it.
  editor_->SelectRow(0, false, true);
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdNewLineOrSection));
  EXPECT_EQ(Shape(), "hwttwt");
  EXPECT_EQ(editor_->GetCurrentRow(), 4);
  TypeLine(5, "Stachel");
  editor_->SelectRow(0, false, true);
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdNewLineOrSection));
  // On the headword: before its first word class.
  EXPECT_EQ(Shape(), "hwtwttwt");
  EXPECT_EQ(editor_->GetCurrentRow(), 1);
}

TEST_F(EditorCommandsTest, DeletingNeverTakesTheLastLineOrWordClass) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  Edit("quiet");
  ASSERT_EQ(Shape(), "hwt");
  editor_->SelectRow(2, false, true);
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdDeleteSection));
  editor_->SelectRow(1, false, true);
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdDeleteSection));
  EXPECT_EQ(boxes.Texts(),
            (Strings{Message(kStrClassWithoutTranslation), Message(kStrHeadwordWithoutClass)}));
  EXPECT_EQ(Shape(), "hwt");
  EXPECT_EQ(editor_->GetCurrentRow(), 1);
  EXPECT_FALSE(editor_->IsModified());
}

TEST_F(EditorCommandsTest, AFilledLineIsDeletedOnlyAfterYesAndAnEmptyOneAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  Edit("quill");
  editor_->SelectRow(2, false, true);
  boxes.QueueAnswer(sv::RET_NO);
  editor_->ExecuteCommand(kEditorCmdDeleteSection);
  std::string question = Message(kStrAskDeleteTranslation);
  question.replace(question.find('%'), 1, "Feder");
  EXPECT_EQ(boxes.Texts(), Strings{question});
  EXPECT_EQ(Translations(), (Strings{"Feder", "Kiel"}));

  boxes.QueueAnswer(sv::RET_YES);
  editor_->ExecuteCommand(kEditorCmdDeleteSection);
  EXPECT_EQ(Translations(), Strings{"Kiel"});
  // The neighbour takes the row.
  EXPECT_EQ(editor_->GetCurrentRow(), 2);
  EXPECT_EQ(editor_->GetCurrentSection(), editor_->GetSectionAt(2));
  EXPECT_TRUE(editor_->IsModified());

  editor_->ExecuteCommand(kEditorCmdNewLineOrSection);
  ASSERT_EQ(Translations(), (Strings{"Kiel", ""}));
  editor_->ExecuteCommand(kEditorCmdDeleteSection);
  EXPECT_EQ(Translations(), Strings{"Kiel"});
  EXPECT_EQ(boxes.Texts().size(), 2u);
}

TEST_F(EditorCommandsTest, AWordClassWithLinesIsDeletedAfterYesAndAnEmptyOneAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  Edit("quill");
  editor_->SelectRow(1, false, true);
  editor_->GetWordClassRow().GetNewSectionButton().Click();
  ASSERT_EQ(Shape(), "hwttwt");
  editor_->ExecuteCommand(kEditorCmdDeleteSection);
  EXPECT_EQ(Shape(), "hwtt");
  EXPECT_EQ(boxes.Texts(), Strings{});

  editor_->SelectRow(1, false, true);
  editor_->GetWordClassRow().GetNewSectionButton().Click();
  TypeLine(5, "Stachel");
  editor_->SelectRow(1, false, true);
  boxes.QueueAnswer(sv::RET_YES);
  editor_->ExecuteCommand(kEditorCmdDeleteSection);
  std::string question = Message(kStrAskDeleteSection);
  question.replace(question.find('%'), 1, ToUtf8(session_.GetWordClassName(1)));
  EXPECT_EQ(boxes.Texts(), Strings{question});
  EXPECT_EQ(Shape(), "hwt");
  EXPECT_EQ(Translations(), Strings{"Stachel"});
  EXPECT_EQ(editor_->GetCurrentRow(), 1);
}

TEST_F(EditorCommandsTest, SectionsMoveAmongTheirSiblingsOnly) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Edit("quill");
  editor_->SelectRow(2, false, true);
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdMoveSectionDown));
  EXPECT_EQ(Translations(), (Strings{"Kiel", "Feder"}));
  EXPECT_EQ(editor_->GetCurrentRow(), 3);
  EXPECT_TRUE(editor_->IsModified());
  // The spin button moves the line back.
  editor_->GetTranslationRow().GetSpinButton().Up();
  EXPECT_EQ(Translations(), (Strings{"Feder", "Kiel"}));
  EXPECT_EQ(editor_->GetCurrentRow(), 2);
  // The first line, the only word class and the headword stay put.
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdMoveSectionUp));
  EXPECT_EQ(Translations(), (Strings{"Feder", "Kiel"}));
  EXPECT_EQ(editor_->GetCurrentRow(), 2);
  editor_->SelectRow(1, false, true);
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdMoveSectionUp));
  EXPECT_EQ(Shape(), "hwtt");
  EXPECT_EQ(editor_->GetCurrentRow(), 1);
}

TEST_F(EditorCommandsTest, TheMorphologyDialogSetsAWordClassesPatternOnly) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Edit("quill");
  editor_->SelectRow(0, false, true);
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdEditMorphology));
  EXPECT_EQ(dialogs_.morphologyRuns, 0);
  EXPECT_FALSE(editor_->IsModified());

  editor_->SelectRow(1, false, true);
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdEditMorphology));
  EXPECT_EQ(dialogs_.morphologyRuns, 1);
  EXPECT_EQ(dialogs_.seenHeadword, "quill");
  EXPECT_EQ(dialogs_.seenClass, 1);
  auto* wordClass = static_cast<CWordClassSection*>(editor_->GetSectionAt(1));
  EXPECT_EQ(wordClass->GetPattern(), 7);
  EXPECT_EQ(ToUtf8(wordClass->GetMorphology().Format()), "+GerNounPl=2");
  EXPECT_TRUE(editor_->IsModified());
}

TEST_F(EditorCommandsTest, WordClassAttributesChangeEveryLineAndKeepTheVaryingOnes) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Edit("quill");
  // The lines' attributes as a developer would have typed them.
  editor_->SelectRow(1, false, true);
  LineAt(2)->SetAttributes(CFeatureSpecSet(CRefString::FromText("+Human+Animate")));
  LineAt(3)->SetAttributes(CFeatureSpecSet(CRefString::FromText("+Human+Plural+Count")));
  // Human stays common, Animate comes to all, Plural goes, Count stays
  // where it was.
  dialogs_.newCommon = "+Animate+Human";
  dialogs_.newVarying = "+Count";
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdEditAttributes));
  EXPECT_EQ(dialogs_.seenCommon, "+Human");
  EXPECT_EQ(dialogs_.seenVarying, "+Animate+Count+Plural");
  EXPECT_EQ(ToUtf8(LineAt(2)->GetAttributes().Format()), "+Animate+Human");
  EXPECT_EQ(ToUtf8(LineAt(3)->GetAttributes().Format()), "+Animate+Count+Human");
  EXPECT_TRUE(editor_->IsModified());

  // A line's own attributes, sorted.
  dialogs_.newCommon = "+Zoo+Abstract";
  dialogs_.newVarying = "";
  editor_->SelectRow(2, false, true);
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdEditAttributes));
  EXPECT_EQ(dialogs_.seenCommon, "+Animate+Human");
  EXPECT_EQ(dialogs_.seenVarying, "");
  EXPECT_EQ(ToUtf8(LineAt(2)->GetAttributes().Format()), "+Abstract+Zoo");
}

TEST_F(EditorCommandsTest, TheChangedStructureIsWhatTheSaveWrites) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  Edit("quill");
  editor_->SelectRow(3, false, true);
  editor_->ExecuteCommand(kEditorCmdNewLineOrSection);
  editor_->GetTranslationRow().GetEdit().SetText(FromUtf8("Spule"));
  editor_->SelectRow(2, false, true);
  editor_->ExecuteCommand(kEditorCmdMoveSectionDown);
  ChoosePattern(1, kPatternNone);
  editor_->Accept();
  EXPECT_EQ(boxes.Texts(), Strings{});
  EXPECT_EQ(Lines(kMemberOverlay, "quill"), (Strings{"Kiel", "Feder", "Spule"}));
  EXPECT_EQ(Translations(), (Strings{"Kiel", "Feder", "Spule"}));
  EXPECT_FALSE(editor_->IsModified());
}

TEST_F(EditorCommandsTest, TheMorphologyDialogOfALineIsItsWordsInTheTargetLanguage) {
  // F5 on a translation opens the dialog of the translation's word in the
  // target language (the reverse direction's session), and the class
  // chosen there is the line's; the save stores the word with it in the
  // target language's user dictionary, translated back by the headword.
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  Edit("quill");
  editor_->SelectRow(2, false, true);
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdEditMorphology));
  EXPECT_EQ(dialogs_.morphologyRuns, 1);
  EXPECT_EQ(dialogs_.seenHeadword, "Feder");
  EXPECT_EQ(dialogs_.seenClass, 1);
  EXPECT_EQ(dialogs_.seenLanguage, kLangGerman);
  const CTargetWordClass& chosen = LineAt(2)->GetTargetClass();
  EXPECT_TRUE(chosen.chosen);
  EXPECT_EQ(chosen.pattern, 7);
  EXPECT_EQ(ToUtf8(chosen.morphology.Format()), "+GerNounPl=2");
  // The word class keeps its own pattern.
  EXPECT_NE(static_cast<CWordClassSection*>(editor_->GetSectionAt(1))->GetPattern(), 7);
  EXPECT_TRUE(editor_->IsModified());

  ChoosePattern(1, kPatternNone);
  editor_->Accept();
  EXPECT_EQ(boxes.Texts(), Strings{});
  CPairSession reverse(session_);
  ASSERT_TRUE(reverse.ReverseDirection());
  CTargetWordClass stored;
  ASSERT_TRUE(FindTargetWordClass(reverse, CRefString("Feder"), 1, stored));
  EXPECT_EQ(stored.pattern, 7);
  EXPECT_EQ(ToUtf8(stored.morphology.Format()), "+GerNounPl=2");
  // F5 again shows the class the word has now.
  Edit("quill");
  editor_->SelectRow(2, false, true);
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdEditMorphology));
  EXPECT_EQ(dialogs_.morphologyRuns, 2);
}

}  // namespace editor_commands_test
