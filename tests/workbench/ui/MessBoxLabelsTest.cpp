// The message boxes' buttons take their labels from the installation's
// resources, so they speak the workbench's language instead of the
// toolkit's English.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Services.h"

namespace {

TEST(MessBoxLabelsTest, EveryButtonOfABoxHasTheShippedGermanLabel) {
  const struct {
    short answer;
    const char* label;
  } kCases[] = {
      {sv::RET_OK, "OK"},
      {sv::RET_CANCEL, "Abbrechen"},
      {sv::RET_YES, "~Ja"},
      {sv::RET_NO, "~Nein"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ToUtf8(sv::GetMessBoxButtonLabel(c.answer)), c.label) << c.answer;
  }
}

TEST(MessBoxLabelsTest, AnAnswerWithoutAButtonHasNoLabel) {
  EXPECT_TRUE(sv::GetMessBoxButtonLabel(99).IsEmpty());
}

}  // namespace

namespace mess_box_text_test {

TEST(MessBoxTextTest, ABoxJoinsTheLinesOfAParagraphAndKeepsItsParagraphs) {
  const struct {
    const char* text;
    const char* shown;
  } kCases[] = {
      // The shipped refusal: its lines were broken for another box, one
      // of them before a single word.
      {"Das Ursprungswort \"Haus\" existiert schon\nim Wörterbuch \"Basis\".  Sie dürfen ein schon "
       "existierendes\n Wort nicht hinzufügen.\n\nUm das Wort zu ändern, suchen Sie es\nund wählen "
       "Sie \"Wort bearbeiten\".",
       "Das Ursprungswort \"Haus\" existiert schon im Wörterbuch \"Basis\".  Sie dürfen ein schon "
       "existierendes Wort nicht hinzufügen.\n\nUm das Wort zu ändern, suchen Sie es und wählen "
       "Sie \"Wort bearbeiten\"."},
      {"Jede Wortklasse muß mindestens eine \r\n Übersetzung haben.",
       "Jede Wortklasse muß mindestens eine Übersetzung haben."},
      {"% Datenbankfehler.\n", "% Datenbankfehler."},
      {"Erster Absatz.\n \n\nZweiter Absatz.", "Erster Absatz.\n\nZweiter Absatz."},
      {"Eine Zeile ohne Umbruch", "Eine Zeile ohne Umbruch"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ToUtf8(sv::FlowMessageText(FromUtf8(c.text))), c.shown) << c.text;
  }
}

}  // namespace mess_box_text_test
