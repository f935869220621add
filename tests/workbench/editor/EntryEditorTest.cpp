// The entry editor pane on a real engine: loading a word from every
// dictionary once (an overlay's two tables count once, under the user
// table), editing, validating, storing and reading back, adding a word to
// the user dictionary, deleting, the refused save that writes nothing, and
// the lock messages when a second process holds an entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/TableStatusCodes.h"
#include "fixtures/EditorFixture.h"
#include "storage/TableStatus.h"
#include "support/ChildOutcome.h"
#include "support/ChildProcess.h"
#include "workbench/editor/EntryValidation.h"
#include "workbench/editor/NameLists.h"
#include "workbench/ui/Resources.h"
#include "workbench/ui/Screenshot.h"
#include "workbench/ui/SyntheticInput.h"

namespace entry_editor_test {

using Strings = std::vector<std::string>;

std::string Message(EStringId id) { return ToUtf8(GetResString(id)); }

int CountOf(const Strings& texts, const std::string& text) {
  return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

class EntryEditorTest : public CEditorTest {};

TEST_F(EntryEditorTest, AWordIsShownOncePerDictionaryUnderItsWritableItemAndLocked) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Edit("quark");
  // GEN and USER are one member: one headword for both, kept under USER;
  // the further dictionary gives the second.
  EXPECT_EQ(Shape(), "hwthwt");
  ASSERT_EQ(editor_->GetEntryList().GetCount(), 2u);
  EXPECT_EQ(editor_->GetEntryList().GetAt(0).dictionary, kItemUser);
  EXPECT_EQ(editor_->GetEntryList().GetAt(1).dictionary, kItemTech);
  EXPECT_EQ(Translations(), (Strings{"Quark", "Quarkspeise"}));
  EXPECT_TRUE(editor_->IsEditable());
  EXPECT_FALSE(editor_->IsAddMode());
  EXPECT_FALSE(editor_->IsModified());
  // The first translation is current, without a question.
  EXPECT_EQ(editor_->GetCurrentRow(), 2);
  EXPECT_EQ(editor_->GetCurrentSection()->GetKind(), kSectionTranslation);
  EXPECT_TRUE(editor_->IsAcceleratorInstalled());
  EXPECT_EQ(ToUtf8(CRefString::FromWide(editor_->GetCurrentHeadword())), "quark");

  editor_->HideEditor();
  EXPECT_FALSE(editor_->IsEditable());
  EXPECT_FALSE(editor_->IsAcceleratorInstalled());
  EXPECT_EQ(editor_->GetOwnerState(), kEditorStateLoaded);
  // Hiding gave the lock back: the placeholder of the main entry is gone.
  EXPECT_EQ(EntryStatus(kMemberOverlay, "quark"), kEntryStatusOriginal);
}

TEST_F(EntryEditorTest, AnEditedLineIsValidatedStoredInTheUserTableAndReadBack) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  Edit("quiet");
  ASSERT_EQ(Shape(), "hwt");
  TypeLine(2, "still  (leise)");
  ChoosePattern(1, kPatternNone);
  editor_->Accept();
  EXPECT_EQ(boxes.Texts(), Strings{});
  EXPECT_EQ(Lines(kMemberOverlay, "quiet"), Strings{"still"});
  EXPECT_EQ(EntryStatus(kMemberOverlay, "quiet"), kEntryStatusChanged);
  // The pane reads the word again, locked, unmodified.
  EXPECT_EQ(editor_->GetOwnerState(), kEditorStateReloaded);
  EXPECT_TRUE(editor_->IsEditable());
  EXPECT_FALSE(editor_->IsModified());
  EXPECT_EQ(Translations(), Strings{"still"});
  auto* line = static_cast<CTranslationSection*>(editor_->GetSectionAt(2));
  EXPECT_EQ(ToUtf8(line->GetComment()), "leise");
  // Untouched dictionaries are not written: TECH's entry of another word
  // stays, and the main table's own entry is still there under USER.
  EXPECT_EQ(Lines(kMemberTech, "quail"), Strings{"Wachtel"});
}

TEST_F(EntryEditorTest, AnInvalidLineIsNotStoredAndItsRowIsSelected) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  Edit("quiet");
  TypeLine(2, "a : b : c");
  ChoosePattern(1, kPatternNone);
  editor_->Accept();
  EXPECT_EQ(boxes.Texts(), Strings{Message(kStrSecondColon)});
  EXPECT_EQ(Lines(kMemberOverlay, "quiet"), Strings{"ruhig"});
  EXPECT_EQ(editor_->GetCurrentRow(), 2);
  EXPECT_TRUE(editor_->IsModified());
}

// An imported main dictionary holds lines the user could not type (FreeDict
// writes alternatives as "a/b"), and a further dictionary holds the word
// too. A change to another line of the entry is stored all the same, the
// untouched lines with it, and the rules still hold for a line the user
// types. Like imported entries, the records carry their inflection pattern.
class ImportedLinesEditorTest : public CEditorTest {
 protected:
  void Start() {
    CInstalledEngineTest::Install(
        SEngineInstallationOptions().Pairs({"EG"}).Entries(
            "EG", {"quay\tNoun\tKai\t\t\t\t255", "quay\tNoun\tAnlegestelle/Pier\t\t\t\t255"}),
        [](CEngineInstallation& installation) {
          ASSERT_TRUE(
              installation.WriteFlatDictionary("EGTECH", "EG", {"quay\tNoun\tKaje\t\t\t\t255"}));
        });
    ASSERT_NO_FATAL_FAILURE(StartEditor());
  }
};

TEST_F(ImportedLinesEditorTest, AnEditBesideAnImportedLineIsStoredWithIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  Edit("quay");
  ASSERT_EQ(Shape(), "hwtthwt");
  ASSERT_EQ(Translations(), (Strings{"Kai", "Anlegestelle/Pier", "Kaje"}));
  TypeLine(2, "Mole");
  editor_->Accept();
  EXPECT_EQ(boxes.Texts(), Strings{});
  EXPECT_EQ(Lines(kMemberOverlay, "quay"), (Strings{"Mole", "Anlegestelle/Pier"}));
  EXPECT_EQ(EntryStatus(kMemberOverlay, "quay"), kEntryStatusChanged);
  EXPECT_EQ(Lines(kMemberTech, "quay"), Strings{"Kaje"});
  EXPECT_EQ(editor_->GetOwnerState(), kEditorStateReloaded);
  EXPECT_EQ(Translations(), (Strings{"Mole", "Anlegestelle/Pier", "Kaje"}));
}

TEST_F(ImportedLinesEditorTest, ASlashTypedIntoTheImportedLineIsStillRefused) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  Edit("quay");
  ASSERT_EQ(Shape(), "hwtthwt");
  TypeLine(3, "Anlegestelle/Steg");
  editor_->Accept();
  CRefString characters = GetResString(kStrBadTranslationCharacter);
  ReplacePlaceholder(characters, '%', kTranslationForbiddenCharacters);
  EXPECT_EQ(boxes.Texts(), Strings{ToUtf8(characters)});
  EXPECT_EQ(Lines(kMemberOverlay, "quay"), (Strings{"Kai", "Anlegestelle/Pier"}));
  EXPECT_EQ(EntryStatus(kMemberOverlay, "quay"), kEntryStatusOriginal);
  EXPECT_EQ(editor_->GetCurrentRow(), 3);
  EXPECT_TRUE(editor_->IsModified());
}

TEST_F(EntryEditorTest, ANewWordLandsInTheUserDictionary) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  editor_->AddWord();
  EXPECT_EQ(Shape(), "hwt");
  EXPECT_TRUE(editor_->IsAddMode());
  EXPECT_TRUE(editor_->IsEditable());
  EXPECT_EQ(editor_->GetCurrentRow(), 0);
  EXPECT_EQ(states_.front(), kEditorStateAdding);
  // The main table is no target: the new word starts in the user table.
  auto* headword = static_cast<CHeadwordSection*>(editor_->GetSectionAt(0));
  EXPECT_EQ(headword->GetDictionaryIndex(), kItemUser);
  EXPECT_EQ(static_cast<CTranslationSection*>(editor_->GetSectionAt(2))->GetFlag(), '*');

  editor_->GetHeadwordRow().GetEdit().SetText(FromUtf8("yak"));
  editor_->SelectRow(1, false, true);
  editor_->GetWordClassRow().GetClassList().SelectClass(2);
  TypeLine(2, "Jak");
  editor_->Accept();
  EXPECT_EQ(boxes.Texts(), Strings{});
  EXPECT_EQ(Lines(kMemberOverlay, "yak"), Strings{"Jak"});
  EXPECT_EQ(EntryStatus(kMemberOverlay, "yak"), kEntryStatusAdded);
  EXPECT_FALSE(session_.HasHeadword(kMemberTech, Wide("yak")));
  // The pane now edits the stored word.
  EXPECT_FALSE(editor_->IsAddMode());
  EXPECT_EQ(editor_->GetOwnerState(), kEditorStateReloaded);
  EXPECT_EQ(ToUtf8(CRefString::FromWide(editor_->GetCurrentHeadword())), "yak");
  ASSERT_EQ(editor_->GetEntryList().GetCount(), 1u);
  EXPECT_EQ(editor_->GetEntryList().GetAt(0).dictionary, kItemUser);
}

TEST_F(EntryEditorTest, AHeadwordInEveryDictionaryIsNotAdded) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  editor_->AddWord();
  editor_->GetHeadwordRow().GetEdit().SetText(FromUtf8("quark"));
  TypeLine(2, "Neu");
  editor_->Accept();
  std::string expected = Message(kStrHeadwordInEveryDictionary);
  expected.replace(expected.find('%'), 1, "quark");
  EXPECT_EQ(boxes.Texts(), Strings{expected});
  EXPECT_EQ(Lines(kMemberOverlay, "quark"), Strings{"Quark"});
  EXPECT_EQ(EntryStatus(kMemberOverlay, "quark"), kEntryStatusOriginal);
  EXPECT_TRUE(editor_->IsAddMode());
}

TEST_F(EntryEditorTest, ASaveThatOneDictionaryRefusesWritesNoneAndKeepsTheEdits) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  Edit("quark");
  ASSERT_EQ(Shape(), "hwthwt");
  TypeLine(2, "Topfen");
  TypeLine(5, "Topfenspeise");
  ChoosePattern(1, kPatternNone);
  ChoosePattern(4, kPatternNone);
  states_.clear();
  editor_->Accept();
  // TECH is read-only: checked before anything is written, named, and
  // the user table keeps its old state.
  std::string expected = Message(kStrSaveRefused);
  expected.replace(expected.find('%'), 1, "quark");
  expected.replace(expected.find('#'), 1, "TECH");
  EXPECT_EQ(boxes.Texts(), Strings{expected});
  EXPECT_EQ(EntryStatus(kMemberOverlay, "quark"), kEntryStatusOriginal);
  EXPECT_EQ(Lines(kMemberOverlay, "quark"), Strings{"Quark"});
  EXPECT_EQ(Lines(kMemberTech, "quark"), Strings{"Quarkspeise"});
  // No reload: the edits are still in the pane, unsaved.
  EXPECT_EQ(Translations(), (Strings{"Topfen", "Topfenspeise"}));
  EXPECT_TRUE(editor_->IsModified());
  EXPECT_TRUE(editor_->IsEditable());
  for (int32_t state : states_) EXPECT_NE(state, kEditorStateReloaded);

}

TEST_F(EntryEditorTest, DeletingAUserWordAsksAndTakesItOut) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(session_.StoreEntry(kMemberOverlay, Wide("yak"), NounEntry("yak", {"Jak"})), 0);
  CMessBoxRecorder boxes;
  Edit("yak");
  ASSERT_EQ(Shape(), "hwt");
  editor_->SelectRow(0, false, true);
  boxes.QueueAnswer(sv::RET_YES);
  editor_->DeleteWord();
  std::string expected = Message(kStrAskDeleteWord);
  expected.replace(expected.find('%'), 1, "yak");
  expected.replace(expected.find('#'), 1, Message(kStrUserDictionary));
  EXPECT_EQ(boxes.Texts(), Strings{expected});
  EXPECT_FALSE(session_.HasHeadword(kMemberOverlay, Wide("yak")));
  // The editing of the deleted word ends; the window is then told the
  // headword that stands in its place, as a search for "yak" shows it.
  ASSERT_GE(states_.size(), 2u);
  EXPECT_EQ(states_[states_.size() - 2], kEditorStateDone);
  EXPECT_EQ(states_.back(), kEditorStateReloaded);
  const CTransWordArray found = session_.FindEntries(Wide("yak"));
  EXPECT_EQ(found.GetCount(), 0u);
  CWideString next = session_.GetNextHeadword(Wide("yak"));
  if (next.GetLength() == 0) next = session_.GetPreviousHeadword(Wide("yak"));
  const std::string neighbour = ToUtf8(CRefString::FromWide(next));
  ASSERT_FALSE(neighbour.empty());
  EXPECT_EQ(ToUtf8(CRefString::FromWide(editor_->GetCurrentHeadword())), neighbour);
  EXPECT_FALSE(editor_->IsModified());
}

TEST_F(EntryEditorTest, AnOriginalWordCannotBeDeletedAndTheEngineIsNotAsked) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  Edit("quiet");
  editor_->DeleteWord();
  // The word is the installation's, and the message names that dictionary.
  std::string expected = Message(kStrCannotDeleteOriginal);
  expected.replace(expected.find('%'), 1, "quiet");
  expected.replace(expected.find('#'), 1, Message(kStrMainDictionary));
  EXPECT_EQ(boxes.Texts(), Strings{expected});
  EXPECT_EQ(Lines(kMemberOverlay, "quiet"), Strings{"ruhig"});
}

TEST_F(EntryEditorTest, DeletingInAddModeAsksNothingAndDeletesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  editor_->AddWord();
  editor_->GetHeadwordRow().GetEdit().SetText(FromUtf8("quiet"));
  editor_->CommitRow(false);
  editor_->DeleteWord();
  EXPECT_EQ(boxes.Texts(), Strings{});
  EXPECT_TRUE(session_.HasHeadword(kMemberOverlay, Wide("quiet")));
}

TEST_F(EntryEditorTest, RejectWithoutChangesEndsAndWithChangesAsksThenReloads) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  Edit("quiet");
  editor_->Reject();
  EXPECT_EQ(editor_->GetOwnerState(), kEditorStateDone);
  EXPECT_EQ(boxes.Texts(), Strings{});

  Edit("quiet");
  TypeLine(2, "laut");
  boxes.QueueAnswer(sv::RET_YES);
  editor_->Reject();
  EXPECT_EQ(boxes.Texts(), Strings{Message(kStrAskDropChanges)});
  EXPECT_EQ(Translations(), Strings{"ruhig"});
  EXPECT_FALSE(editor_->IsModified());
}

TEST_F(EntryEditorTest, UnsavedChangesAreAskedForBeforeAnotherWord) {
  ASSERT_NO_FATAL_FAILURE(Start());
  CMessBoxRecorder boxes;
  Edit("quiet");
  TypeLine(2, "leise");
  // Cancel keeps everything and refuses the other word.
  boxes.QueueAnswer(sv::RET_CANCEL);
  Edit("quark");
  EXPECT_EQ(ToUtf8(CRefString::FromWide(editor_->GetCurrentHeadword())), "quiet");
  EXPECT_TRUE(editor_->IsModified());
  // No drops the changes; the other word is shown.
  boxes.QueueAnswer(sv::RET_NO);
  Edit("quill");
  EXPECT_EQ(ToUtf8(CRefString::FromWide(editor_->GetCurrentHeadword())), "quill");
  EXPECT_EQ(Lines(kMemberOverlay, "quiet"), Strings{"ruhig"});
  // Yes saves first.
  TypeLine(2, "Spule");
  ChoosePattern(1, kPatternNone);
  boxes.QueueAnswer(sv::RET_YES);
  Edit("quiet");
  EXPECT_EQ(Lines(kMemberOverlay, "quill"), (Strings{"Spule", "Kiel"}));
  EXPECT_EQ(ToUtf8(CRefString::FromWide(editor_->GetCurrentHeadword())), "quiet");
  EXPECT_EQ(boxes.Texts().size(), 3u);
}

TEST_F(EntryEditorTest, TabLeavesThePaneOnlyFromTheLastRow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Edit("quill");
  ASSERT_EQ(Shape(), "hwtt");
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdNextControl));
  EXPECT_EQ(editor_->GetCurrentRow(), 3);
  EXPECT_FALSE(editor_->ExecuteCommand(kEditorCmdNextControl));
  EXPECT_EQ(editor_->GetOwnerState(), kEditorStateTabOut);
  EXPECT_FALSE(editor_->IsAcceleratorInstalled());
  editor_->InstallAccelerator();
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdFirstRow));
  EXPECT_EQ(editor_->GetCurrentRow(), 0);
  EXPECT_FALSE(editor_->ExecuteCommand(kEditorCmdPreviousControl));
  EXPECT_EQ(editor_->GetOwnerState(), kEditorStateBackTabOut);
  EXPECT_TRUE(editor_->ExecuteCommand(kEditorCmdLastRow));
  EXPECT_EQ(editor_->GetCurrentRow(), 3);
}

TEST_F(EntryEditorTest, EveryRowsButtonsStandLeftOfTheScrollBarAtTheWindowsSize) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Edit("quark");
  ASSERT_EQ(Shape(), "hwthwt");
  const struct {
    int32_t row;
    const sv::Window* last;
  } kRows[] = {
      {0, &editor_->GetHeadwordRow().GetNewLineButton()},
      {1, &editor_->GetWordClassRow().GetNewLineButton()},
      {2, &editor_->GetTranslationRow().GetNewLineButton()},
  };
  // The dictionary list grows with the user dictionary's name: the room
  // it needs in the interface language that names it longest is kept.
  const CNameListBox& list = editor_->GetHeadwordRow().GetDictionaryList();
  const int32_t shown = list.GetTextSize(GetResString(kStrUserDictionary)).width;
  int32_t longest = shown;
  for (const char* letter : {"E", "S", "F", "I", "P"}) {
    sv::CResourceSet texts;
    ASSERT_TRUE(texts.LoadDirectory(WB_WORKBENCH_RESOURCES)) << texts.GetError();
    ASSERT_TRUE(texts.LoadTranslationNamed(letter)) << texts.GetError();
    CRefString name;
    ASSERT_TRUE(texts.GetString(kStrUserDictionary, name));
    longest = std::max(longest, list.GetTextSize(name).width);
  }
  const int32_t barLeft = bar_->GetPosPixel().x;
  for (const auto& r : kRows) {
    editor_->SelectRow(r.row, true, false);
    ASSERT_TRUE(r.last->IsVisible()) << r.row;
    int32_t right = editor_->GetPosPixel().x + r.last->GetPosPixel().x + r.last->GetSizePixel().width;
    if (r.row == 0) right += longest - shown;
    EXPECT_LE(right, barLeft) << "row " << r.row;
  }
}

TEST_F(EntryEditorTest, ThePaneShowsInAScreenshot) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Edit("quark");
  editor_->Update();
  const std::string picture = (std::filesystem::current_path() / "EntryEditor.png").string();
  sv::SScreenshot shot;
  ASSERT_TRUE(sv::TakeScreenshot(*window_, picture, 5000, shot));
  EXPECT_GT(shot.size.width, 0);
  EXPECT_GT(shot.distinctColors, 2u);
}

// ---- Locks held by another process ---------------------------------------------------

// The child starts an engine of its own on the installation, fetches the
// word for editing (which locks it, or its key when no dictionary holds the
// word) and holds it until told to end.
enum : char { kGo = 'G', kLocked = 'L', kEnd = 'E' };
enum : int { kChildNotLocked = 20, kChildNotStored = 21 };

int HoldWordLocked(const CChildChannel& channel, const char* headword, bool storeFirst,
                   bool newWord = false) {
  char signal = 0;
  if (!channel.Receive(signal, kParentWaitMs) || signal != kGo) return kChildNoGo;
  CTranslationEngine engine;
  engine.Initialize(CWideString());
  const int32_t s = engine.OpenSession();
  engine.SetSessionDirection(s, engine.FindDirection(kLangEnglish, kLangGerman));
  const CWideString word = CWideString::FromText(headword);
  if (storeFirst && engine.StoreEntry(s, kMemberOverlay, word,
                                      EditorNounEntry(headword, {"Jak"})) != 0) {
    return kChildNotStored;
  }
  const CDictionaryEntry entry = engine.GetEntryForEdit(s, kMemberOverlay, word);
  if (engine.TakeSessionStatus(s) != 0 || (entry.GetReadings().GetCount() == 0) != newWord) {
    return kChildNotLocked;
  }
  channel.Send(kLocked);
  if (!channel.Receive(signal, kParentWaitMs) || signal != kEnd) return kChildNoGo;
  return kChildDone;
}

TEST_F(EntryEditorTest, AWordLockedElsewhereIsShownButRefusesEditDeleteAndSave) {
  ASSERT_NO_FATAL_FAILURE(Install());
  // Forked before this process opens the user dictionary.
  CChildProcess child;
  ASSERT_TRUE(child.Start(
      [](const CChildChannel& channel) { return HoldWordLocked(channel, "yak", false); }));
  ASSERT_NO_FATAL_FAILURE(StartEditor());
  ASSERT_EQ(session_.StoreEntry(kMemberOverlay, Wide("yak"), NounEntry("yak", {"Jak"})), 0);
  ASSERT_EQ(session_.ReleaseEntry(kMemberOverlay, Wide("yak")), 0);
  ASSERT_TRUE(child.Send(kGo));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs)) << "child ended with " << ChildExitCode(child);
  ASSERT_EQ(signal, kLocked);

  CMessBoxRecorder boxes;
  Edit("yak");
  EXPECT_EQ(boxes.Texts(), Strings{});
  EXPECT_EQ(Shape(), "hwt");
  EXPECT_FALSE(editor_->IsEditable());
  // No row can be selected.
  editor_->SelectRow(2, true, true);
  EXPECT_EQ(editor_->GetCurrentSection(), nullptr);

  editor_->DeleteWord();
  EXPECT_EQ(boxes.Texts(), Strings{Message(kStrCannotDeleteLocked)});
  EXPECT_FALSE(editor_->Save());
  EXPECT_EQ(boxes.Texts().back(), Message(kStrCannotSaveLocked));
  // A click into the pane tries again and tells why it cannot.
  const sv::Point inside(40, editor_->GetTopMargin() + editor_->GetRowHeight() * 2 + 2);
  sv::SendMouseButtonDown(*editor_, inside);
  sv::SendMouseButtonUp(*editor_, inside);
  EXPECT_EQ(boxes.Texts().back(), Message(kStrCannotEditLocked));
  EXPECT_EQ(boxes.Texts().size(), 3u);
  EXPECT_FALSE(editor_->IsEditable());
  EXPECT_EQ(Lines(kMemberOverlay, "yak"), Strings{"Jak"});

  ASSERT_TRUE(child.Send(kEnd));
  ExpectChildEnds(child);
  // Once the other process is gone, the click gets the word.
  sv::SendMouseButtonDown(*editor_, inside);
  sv::SendMouseButtonUp(*editor_, inside);
  EXPECT_TRUE(editor_->IsEditable());
  EXPECT_EQ(boxes.Texts().size(), 3u);
}

TEST_F(EntryEditorTest, AWordAnotherProcessAddedAndHoldsCannotBeAddedAgain) {
  ASSERT_NO_FATAL_FAILURE(Install());
  CChildProcess child;
  ASSERT_TRUE(child.Start(
      [](const CChildChannel& channel) { return HoldWordLocked(channel, "yak", true); }));
  ASSERT_NO_FATAL_FAILURE(StartEditor());
  // This process's user table exists before the other one adds the word.
  ASSERT_EQ(session_.StoreEntry(kMemberOverlay, Wide("gnu"), NounEntry("gnu", {"Gnu"})), 0);
  ASSERT_EQ(session_.ReleaseEntry(kMemberOverlay, Wide("gnu")), 0);

  CMessBoxRecorder boxes;
  editor_->AddWord();
  editor_->GetHeadwordRow().GetEdit().SetText(FromUtf8("yak"));
  TypeLine(2, "Grunzochse");
  ASSERT_TRUE(child.Send(kGo));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs)) << "child ended with " << ChildExitCode(child);
  ASSERT_EQ(signal, kLocked);

  editor_->Accept();
  EXPECT_EQ(boxes.Texts(), Strings{Message(kStrCannotSaveLocked)});
  EXPECT_EQ(Lines(kMemberOverlay, "yak"), Strings{"Jak"});
  EXPECT_TRUE(editor_->IsAddMode());
  EXPECT_TRUE(editor_->IsModified());
  EXPECT_EQ(Translations(), Strings{"Grunzochse"});
  ASSERT_TRUE(child.Send(kEnd));
  ExpectChildEnds(child);
}

// Neither process's dictionaries hold the word: the other process's fetch
// locked its key, so the save is refused and writes nothing until it lets
// go.
TEST_F(EntryEditorTest, ANewWordAnotherProcessHoldsCannotBeSavedUntilItLetsGo) {
  ASSERT_NO_FATAL_FAILURE(Install());
  // Forked before this process's engine holds any lock.
  CChildProcess child;
  ASSERT_TRUE(child.Start(
      [](const CChildChannel& channel) { return HoldWordLocked(channel, "yak", false, true); }));
  ASSERT_NO_FATAL_FAILURE(StartEditor());
  ASSERT_TRUE(child.Send(kGo));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs)) << "child ended with " << ChildExitCode(child);
  ASSERT_EQ(signal, kLocked);

  CMessBoxRecorder boxes;
  editor_->AddWord();
  editor_->GetHeadwordRow().GetEdit().SetText(FromUtf8("yak"));
  editor_->SelectRow(1, false, true);
  editor_->GetWordClassRow().GetClassList().SelectClass(2);
  TypeLine(2, "Grunzochse");
  editor_->Accept();
  EXPECT_EQ(boxes.Texts(), Strings{Message(kStrCannotSaveLocked)});
  EXPECT_EQ(Lines(kMemberOverlay, "yak"), Strings{});
  EXPECT_TRUE(editor_->IsAddMode());
  EXPECT_TRUE(editor_->IsModified());
  EXPECT_EQ(Translations(), Strings{"Grunzochse"});

  ASSERT_TRUE(child.Send(kEnd));
  ExpectChildEnds(child);
  editor_->Accept();
  EXPECT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(Lines(kMemberOverlay, "yak"), Strings{"Grunzochse"});
  EXPECT_FALSE(editor_->IsAddMode());
  EXPECT_TRUE(editor_->IsEditable());
}

// ---- a source language whose nouns have genders -----------------------------

class GenderedEntryEditorTest : public CEditorTest {
 protected:
  void StartSpanish() {
    ASSERT_NO_FATAL_FAILURE(CInstalledEngineTest::Install(
        SEngineInstallationOptions().Pairs({"ES"}).Entries("SE", {"casa\tNoun\thouse\t+Feminine"})));
    ASSERT_NO_FATAL_FAILURE(StartEditor(kLangSpanish, kLangEnglish, 2));
  }

  // Tab, as the editor's accelerator gives it, until the row is current.
  void TabToRow(int32_t row) {
    for (int step = 0; step < 8 && editor_->GetCurrentRow() != row; ++step) {
      ASSERT_TRUE(editor_->ExecuteCommand(kEditorCmdNextControl));
    }
    ASSERT_EQ(editor_->GetCurrentRow(), row);
  }

  CWordClassSection& WordClassAt(int32_t row) {
    CEntrySection* section = editor_->GetSectionAt(row);
    EXPECT_EQ(section->GetKind(), kSectionWordClass);
    return *static_cast<CWordClassSection*>(section);
  }
};

TEST_F(GenderedEntryEditorTest, ANewNounTabbedThroughWithoutAGenderIsRefusedUntilOneIsChosen) {
  ASSERT_NO_FATAL_FAILURE(StartSpanish());
  CMessBoxRecorder boxes;
  editor_->AddWord();
  ASSERT_EQ(Shape(), "hwt");
  editor_->GetHeadwordRow().GetEdit().SetText(FromUtf8("ciberestafa"));
  // Through the headword row, the word class (a noun) and the gender box
  // with nothing chosen, to the translation.
  ASSERT_NO_FATAL_FAILURE(TabToRow(1));
  EXPECT_EQ(editor_->GetWordClassRow().GetClassList().GetSelectedClass(), kWordClassNoun);
  ASSERT_TRUE(editor_->ExecuteCommand(kEditorCmdNextControl));
  EXPECT_TRUE(editor_->GetWordClassRow().GetGenderList().HasFocus());
  ASSERT_NO_FATAL_FAILURE(TabToRow(2));
  EXPECT_EQ(WordClassAt(1).GetGender(), kGenderNone);
  TypeLine(2, "cyberscam");
  ChoosePattern(1, kPatternNone);

  // Neither Accept nor the question before another word stores it.
  editor_->Accept();
  EXPECT_EQ(CountOf(boxes.Texts(), Message(kStrNounWithoutGender)), 1);
  EXPECT_FALSE(session_.HasHeadword(kMemberOverlay, Wide("ciberestafa")));
  EXPECT_TRUE(editor_->IsAddMode());
  EXPECT_EQ(editor_->GetCurrentRow(), 1);
  boxes.QueueAnswer(sv::RET_YES);
  EXPECT_FALSE(editor_->QuerySaveChanges(true));
  EXPECT_EQ(CountOf(boxes.Texts(), Message(kStrNounWithoutGender)), 2);
  EXPECT_FALSE(session_.HasHeadword(kMemberOverlay, Wide("ciberestafa")));

  // The gender chosen, the word is stored with it.
  CGenderListBox& genders = editor_->GetWordClassRow().GetGenderList();
  const std::vector<int32_t>& listed = genders.GetListedGenders();
  const auto feminine = std::find(listed.begin(), listed.end(), kGenderFeminine);
  ASSERT_NE(feminine, listed.end());
  genders.SelectEntryPos(static_cast<uint16_t>(feminine - listed.begin()));
  genders.Select();
  editor_->SelectRow(2, false, true);
  ChoosePattern(1, kPatternNone);
  const size_t before = boxes.Texts().size();
  editor_->Accept();
  EXPECT_EQ(boxes.Texts().size(), before) << boxes.Texts().back();
  EXPECT_TRUE(session_.HasHeadword(kMemberOverlay, Wide("ciberestafa")));
  EXPECT_FALSE(editor_->IsAddMode());
  EXPECT_EQ(WordClassAt(1).GetGender(), kGenderFeminine);
}

TEST_F(GenderedEntryEditorTest, ANewWordGivenUpEndsTheEditingWithoutShowingANeighbour) {
  ASSERT_NO_FATAL_FAILURE(StartSpanish());
  CMessBoxRecorder boxes;
  editor_->AddWord();
  editor_->GetHeadwordRow().GetEdit().SetText(FromUtf8("casb"));
  TypeLine(2, "something");
  states_.clear();
  boxes.QueueAnswer(sv::RET_YES);
  editor_->Reject();
  EXPECT_EQ(boxes.Texts(), Strings{Message(kStrAskDropChanges)});
  EXPECT_EQ(states_, (std::vector<int32_t>{kEditorStateDone}));
  EXPECT_FALSE(editor_->IsModified());
  EXPECT_FALSE(session_.HasHeadword(kMemberOverlay, Wide("casb")));
}

}  // namespace entry_editor_test
