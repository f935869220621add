/*
 * Checks the message helpers of the workbench: filling placeholders, showing boxes, asking
 * questions, translating the engine's English messages and converting text between narrow and wide
 * strings. CMessBoxRecorder stands between the code and the screen: it is created before the call
 * under test, collects the text, kind and style of the boxes, and supplies queued answers to
 * questions. Expected texts are compared in UTF-8, so results pass through ToUtf8 first. One test
 * runs a real engine on an installation that lacks a file, to see the translation at work from the
 * engine's report to the box.
 */
#include "workbench/common/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/core/MessageHook.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

// An empty replacement still consumes the placeholder: "# und #" becomes " und #". A message
// without the placeholder comes back unchanged, and so does an empty one.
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
    // ReplacePlaceholder changes its first argument in place, so each row works on its own copy.
    CRefString message(c.message);
    ReplacePlaceholder(message, c.placeholder, c.text);
    EXPECT_STREQ(message.GetText(), c.expected) << c.message;
  }
}

TEST(MessagesTest, WordAndDictionaryNameAreReplacedByTwoCalls) {
  CRefString message = GetResString(kStrAskDeleteChanges);
  // The second call searches the text that the first one produced; the two placeholders use
  // different characters, so the calls do not compete for the same mark.
  ReplacePlaceholder(message, '%', "Haus");
  ReplacePlaceholder(message, '#', "Benutzer");
  EXPECT_EQ(ToUtf8(message), "Alle Änderungen zum originalen Ursprungswort \"Haus\"\nim Wörterbuch \"Benutzer\" löschen?");
}

TEST(MessagesTest, ShowMessageWithArgumentFillsTheWordIntoAnErrorBox) {
  CMessBoxRecorder recorder;
  ShowMessageWithArgument(kStrWordNotFound, "Haus");
  // This string has no placeholder, so the argument is dropped without a trace.
  ShowMessageWithArgument(kStrNoEngines, "Haus");
  EXPECT_EQ(recorder.Texts(), (Texts{"Das Wort 'Haus' wurde nicht im Wörterbuch gefunden.",
                                     "Keine Übersetzungs-Engines verfügbar."}));
  ASSERT_EQ(recorder.Boxes().size(), 2u);
  EXPECT_EQ(recorder.Boxes()[0].kind, sv::EMessBoxKind::kError);
  EXPECT_EQ(recorder.Boxes()[0].style, 528u);
}

TEST(MessagesTest, TheMessageHookShowsAnErrorBoxInTheInterfaceLanguage) {
  TestApp();
  CMessBoxRecorder recorder;
  WarnMemoryLow();
  // The literal is split because a hex escape takes every hex digit that follows: "\xDFe" would be
  // read as one escape.
  CallMessageHook("Gr\xFC\xDF" "e");
  // A message the workbench knows is said in the interface language (the
  // tests' resources speak German); any other text stands as it is.
  EXPECT_EQ(recorder.Texts(), (Texts{ToUtf8(GetResString(kStrEngineMemoryLow)), "Grüße"}));
  // Without this check the test would also pass if the resource merely repeated the English text.
  EXPECT_NE(recorder.Texts()[0], "Memory is dangerously low.  Save all work and close some windows");
}

TEST(MessagesTest, TheEnginesMessagesTakeTheInterfaceLanguageAroundTheirFileNames) {
  // The id is a plain int so that 0 can mean "not an engine message"; it is cast to EStringId only
  // after that test.
  struct SCase {
    const char* message;  // as the engine writes it
    int id;               // the string that says it, 0 for none
    const char* argument;
  };
  const SCase cases[] = {
      {"Couldn't open /opt/lorin/Spanish.VER", kStrEngineCannotOpen, "/opt/lorin/Spanish.VER"},
      {"Couldn't read /opt/lorin/German.MOD", kStrEngineCannotRead, "/opt/lorin/German.MOD"},
      {"File I/O error: German.MOD", kStrEngineFileErrorIn, "German.MOD"},
      {"File I/O error", kStrEngineFileError, ""},
      {"Table Version mismatch!", kStrEngineTableVersion, ""},
      {"Dictionary skipped, it does not open: SEUSER", kStrEngineDictionarySkipped, "SEUSER"},
      {"Dictionary part skipped, it does not open: SEGEN2", kStrEnginePartSkipped, "SEGEN2"},
      {"Error reading ESGEN.IDD", kStrEngineErrorReading, "ESGEN.IDD"},
      {"ESGEN.IDD is wrong version", kStrEngineWrongVersion, "ESGEN.IDD"},
      {"ESGEN.IDD is damaged", kStrEngineDamaged, "ESGEN.IDD"},
      {"Ruleset not found: SE.bop", kStrEngineRulesetMissing, "SE.bop"},
      {"Engine initialization failed", kStrEngineStartFailed, ""},
      // Without the text around it, or with nothing in the place of the
      // name, a message is not one of them.
      {"Couldn't open ", 0, ""},
      {"is damaged", 0, ""},
      {"File I/O error!", 0, ""},
      {"Das Wörterbuch ist voll.", 0, ""},
  };
  // The expected text is rebuilt from the resource instead of being written out. For "ESGEN.IDD is
  // damaged" the string kStrEngineDamaged is loaded and its '%' replaced by "ESGEN.IDD". Rows with
  // id 0 expect the message back unchanged.
  for (const SCase& c : cases) {
    const CRefString message = FromUtf8(c.message);
    std::string expected = c.message;
    if (c.id != 0) {
      CRefString text = GetResString(EStringId(c.id));
      ASSERT_FALSE(text.IsEmpty()) << c.id;
      ReplacePlaceholder(text, '%', FromUtf8(c.argument));
      expected = ToUtf8(text);
      EXPECT_NE(expected, c.message);
    }
    EXPECT_EQ(ToUtf8(TranslateEngineMessage(message)), expected) << c.message;
  }
}

class EngineMessagesTest : public CWorkbenchEngineTest {};

TEST_F(EngineMessagesTest, AFileTheEngineCannotOpenIsNamedInTheInterfaceLanguage) {
  TestApp();
  // Recording begins before the engine starts, so messages from the start itself are caught as
  // well.
  CMessBoxRecorder recorder;
  // The engine asks for the Spanish tables while it counts its pairs.
  ASSERT_NO_FATAL_FAILURE(
      CInstalledEngineTest::Start(SEngineInstallationOptions().Pairs({"ES"}).Omit("Spanish.VER")));
  // The directory gets a raw pointer from engine_.get(); the fixture's engine_ keeps the ownership
  // and has to outlive the list.
  CEngineList list(new CSingleEngineDirectory(engine_.get()));
  (void)list.CountPairs();
  // The string of the interface language around the file's path, which
  // names the installation's folder.
  const std::string pattern = ToUtf8(GetResString(kStrEngineCannotOpen));
  // The pattern is split at its placeholder. A matching box starts with the part before it, ends
  // with "Spanish.VER" plus the part after it, and has the installation's folder somewhere in the
  // text, so the exact spelling of the path does not matter.
  const size_t mark = pattern.find('%');
  ASSERT_NE(mark, std::string::npos);
  const std::string before = pattern.substr(0, mark);
  const std::string after = "Spanish.VER" + pattern.substr(mark + 1);
  const Texts texts = recorder.Texts();
  const auto said = std::find_if(texts.begin(), texts.end(), [&](const std::string& text) {
    return text.starts_with(before) && text.ends_with(after) &&
           text.find(Installation().Directory()) != std::string::npos;
  });
  EXPECT_NE(said, texts.end()) << (texts.empty() ? std::string("no message") : texts.front());
  // A translated box is not enough: no recorded text may still carry the engine's English wording.
  for (const std::string& text : texts) EXPECT_EQ(text.find("Couldn't"), std::string::npos) << text;
}

TEST(MessagesTest, QuestionsUseTheirStylesAndAnswerYesOnlyForYes) {
  CMessBoxRecorder recorder;
  // Answers are handed out in the order of the questions. AskYesNo maps both NO and CANCEL to
  // false, while AskYesNoCancel passes CANCEL through to its caller.
  recorder.QueueAnswer(sv::RET_YES);
  recorder.QueueAnswer(sv::RET_NO);
  recorder.QueueAnswer(sv::RET_CANCEL);
  recorder.QueueAnswer(sv::RET_CANCEL);
  EXPECT_TRUE(AskYesNo(kStrAskDropChanges, true));
  EXPECT_FALSE(AskYesNo(kStrAskDropChanges, false));
  EXPECT_FALSE(AskYesNo(CRefString("Geschlossen?"), true));
  EXPECT_EQ(AskYesNoCancel(kStrAskSaveChanges), sv::RET_CANCEL);
  ASSERT_EQ(recorder.Boxes().size(), 4u);
  // The flag of AskYesNo shows up in the style: true gives 4160, false gives 8256.
  EXPECT_EQ(recorder.Boxes()[0].style, 4160u);
  EXPECT_EQ(recorder.Boxes()[1].style, 8256u);
  EXPECT_EQ(recorder.Boxes()[3].style, 4224u);
  EXPECT_EQ(recorder.Boxes()[3].kind, sv::EMessBoxKind::kQuery);
}

TEST(MessagesTest, TextsCrossTheBoundaryUnchangedOrConverted) {
  const CRefString text("Stra\xDF" "e");
  const CWideString wide = StringToWide(text);
  ASSERT_EQ(wide.GetLength(), 6u);
  // The sharp s has the same number, 0xDF, in Windows-1252 and in Unicode, so the plain conversion
  // keeps it.
  EXPECT_EQ(wide.GetBuffer()[4], char16_t(0xDF));
  EXPECT_STREQ(WideToString(wide).GetText(), text.GetText());
  // Windows ANSI to DOS: the sharp s is 0xE1 in code page 437.
  EXPECT_EQ(RefStringToWide(text, 1, 0).GetBuffer()[4], char16_t(0xE1));
  // The two flags change places for the way back, which turns 0xE1 into 0xDF again and restores
  // the original text.
  EXPECT_STREQ(WideToRefString(RefStringToWide(text, 1, 0), 0, 1).GetText(), text.GetText());
}

}  // namespace
