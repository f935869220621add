#include "workbench/common/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/core/MessageHook.h"
#include "fixtures/WorkbenchTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

TEST(MessagesTest, OnlyTheFirstOccurrenceOfAPlaceholderIsReplaced) {
  struct SCase {
    const char* message;
    char placeholder;
    const char* text;
    const char* expected;
  };
  const SCase cases[] = {
      {"Das Wort '%' fehlt.", '%', "Haus", "Das Wort 'Haus' fehlt."},
      {"% und %", '%', "eins", "eins und %"},
      {"ohne Platzhalter", '%', "x", "ohne Platzhalter"},
      {"\"%\" in \"#\"", '#', "Benutzer", "\"%\" in \"Benutzer\""},
      {"# und #", '#', "", " und #"},
      {"%", '%', "alles", "alles"},
      {"", '%', "x", ""},
  };
  for (const SCase& c : cases) {
    CRefString message(c.message);
    ReplacePlaceholder(message, c.placeholder, c.text);
    EXPECT_STREQ(message.GetText(), c.expected) << c.message;
  }
}

TEST(MessagesTest, WordAndDictionaryNameAreReplacedByTwoCalls) {
  CRefString message = GetResString(kStrAskDeleteChanges);
  ReplacePlaceholder(message, '%', "Haus");
  ReplacePlaceholder(message, '#', "Benutzer");
  EXPECT_EQ(ToUtf8(message), "Alle Änderungen zum originalen Ursprungswort \"Haus\"\nim Wörterbuch \"Benutzer\" löschen?");
}

TEST(MessagesTest, ShowMessageWithArgumentFillsTheWordIntoAnErrorBox) {
  CMessBoxRecorder recorder;
  ShowMessageWithArgument(kStrWordNotFound, "Haus");
  ShowMessageWithArgument(kStrNoEngines, "Haus");
  EXPECT_EQ(recorder.Texts(), (Texts{"Das Wort 'Haus' wurde nicht im Wörterbuch gefunden.",
                                     "Keine Übersetzungs-Engines verfügbar."}));
  ASSERT_EQ(recorder.Boxes().size(), 2u);
  EXPECT_EQ(recorder.Boxes()[0].kind, sv::EMessBoxKind::kError);
  EXPECT_EQ(recorder.Boxes()[0].style, 528u);
}

TEST(MessagesTest, TheMessageHookShowsAnErrorBox) {
  CMessBoxRecorder recorder;
  WarnMemoryLow();
  CallMessageHook("Gr\xFC\xDF" "e");
  EXPECT_EQ(recorder.Texts(),
            (Texts{"Memory is dangerously low.  Save all work and close some windows", "Grüße"}));
}

TEST(MessagesTest, QuestionsUseTheirStylesAndAnswerYesOnlyForYes) {
  CMessBoxRecorder recorder;
  recorder.QueueAnswer(sv::RET_YES);
  recorder.QueueAnswer(sv::RET_NO);
  recorder.QueueAnswer(sv::RET_CANCEL);
  recorder.QueueAnswer(sv::RET_CANCEL);
  EXPECT_TRUE(AskYesNo(kStrAskDropChanges, true));
  EXPECT_FALSE(AskYesNo(kStrAskDropChanges, false));
  EXPECT_FALSE(AskYesNo(CRefString("Geschlossen?"), true));
  EXPECT_EQ(AskYesNoCancel(kStrAskSaveChanges), sv::RET_CANCEL);
  ASSERT_EQ(recorder.Boxes().size(), 4u);
  EXPECT_EQ(recorder.Boxes()[0].style, 4160u);
  EXPECT_EQ(recorder.Boxes()[1].style, 8256u);
  EXPECT_EQ(recorder.Boxes()[3].style, 4224u);
  EXPECT_EQ(recorder.Boxes()[3].kind, sv::EMessBoxKind::kQuery);
}

TEST(MessagesTest, TextsCrossTheBoundaryUnchangedOrConverted) {
  const CRefString text("Stra\xDF" "e");
  const CWideString wide = StringToWide(text);
  ASSERT_EQ(wide.GetLength(), 6u);
  EXPECT_EQ(wide.GetBuffer()[4], char16_t(0xDF));
  EXPECT_STREQ(WideToString(wide).GetText(), text.GetText());
  // Windows ANSI to DOS: the sharp s is 0xE1 in code page 437.
  EXPECT_EQ(RefStringToWide(text, 1, 0).GetBuffer()[4], char16_t(0xE1));
  EXPECT_STREQ(WideToRefString(RefStringToWide(text, 1, 0), 0, 1).GetText(), text.GetText());
}

}  // namespace
