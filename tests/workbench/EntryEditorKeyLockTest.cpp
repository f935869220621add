// The entry editor adding a word that no dictionary holds yet while a
// second process holds that word for editing: the save is refused with the
// lock message and writes nothing, and goes through once the other process
// has let go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/TableStatus.h"
#include "support/ChildOutcome.h"
#include "support/ChildProcess.h"
#include "workbench/EditorFixture.h"

namespace {

using Strings = std::vector<std::string>;

std::string Message(EStringId id) { return ToUtf8(GetResString(id)); }

enum : char { kGo = 'G', kLocked = 'L', kEnd = 'E' };
enum : int { kChildNotLocked = 20 };

// The child starts an engine of its own and fetches the new word for
// editing, which finds nothing and locks its key, then holds it until told
// to end.
int HoldNewWord(const CChildChannel& channel, const char* headword) {
  char signal = 0;
  if (!channel.Receive(signal, kChildWaitMs) || signal != kGo) return kChildNoGo;
  CTranslationEngine engine;
  engine.Initialize(CWideString());
  const int32_t s = engine.OpenSession();
  engine.SetSessionDirection(s, engine.FindDirection(kLangEnglish, kLangGerman));
  const CDictionaryEntry entry =
      engine.GetEntryForEdit(s, kMemberOverlay, CWideString::FromText(headword));
  if (engine.TakeSessionStatus(s) != 0 || entry.GetReadings().GetCount() != 0) {
    return kChildNotLocked;
  }
  channel.Send(kLocked);
  if (!channel.Receive(signal, kChildWaitMs) || signal != kEnd) return kChildNoGo;
  return kChildDone;
}

class EntryEditorKeyLockTest : public CEditorTest {};

TEST_F(EntryEditorKeyLockTest, ANewWordAnotherProcessHoldsCannotBeSavedUntilItLetsGo) {
  ASSERT_NO_FATAL_FAILURE(Install());
  // Forked before this process's engine holds any lock.
  CChildProcess child;
  ASSERT_TRUE(
      child.Start([](const CChildChannel& channel) { return HoldNewWord(channel, "yak"); }));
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

}  // namespace
