// The language-definition requests against a small English-Spanish
// installation that carries the installation's English.idf and Spanish.idf
// (converted as the build converts them): names per source language and
// per UI language, a file that appears or is repaired after the engine
// started, and the attribute slots an inflection fills.
#include <gtest/gtest.h>

#include <string>

#include "WordOperationsFixture.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleSymbolTable.h"

namespace language_definition_operations_test {

using namespace word_operations;

// Category codes for the name requests; the same code is given to SetSinglePair where a test
// builds a word to be filled.
constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;

// The definition files of the installation's sources.
void WriteDefinitions(CEngineInstallation& installation) {
  // An ASSERT in a helper returns from the helper alone. When a test calls this directly, a
  // failure is recorded but the test's next lines still run.
  const std::string english = DefinitionFile("english", "English");
  const std::string spanish = DefinitionFile("spanish", "Spanish");
  ASSERT_FALSE(english.empty());
  ASSERT_FALSE(spanish.empty());
  ASSERT_TRUE(installation.WriteFile("English.idf", english));
  ASSERT_TRUE(installation.WriteFile("Spanish.idf", spanish));
}

// Expected values and slot numbers are looked up by name in the rule symbol table, so the tests
// don't hard-code the numbering. Symbol gives an attribute's value, SlotOf the slot the attribute
// occupies.
CTaggedValue Symbol(const char* name) { return RuleSymbols().Lookup(name).ToTaggedValue(); }
int32_t SlotOf(const char* attribute) { return RuleSymbols().Lookup(attribute).GetInteger(); }

class LanguageDefinitionOperationsTest : public CWordOperationsFixture {
 protected:
  // The definition files are written as part of the start. After StartWithout they are absent
  // until a test writes them into the running installation.
  void StartWithDefinitions() {
    Start(SEngineInstallationOptions().Pairs({"ES"}), WriteDefinitions);
  }
  void StartWithout() { Start(SEngineInstallationOptions().Pairs({"ES"})); }

  std::string FormName(int32_t session, uint8_t category, int32_t n) {
    return Text(engine_->GetFormName(session, category, n));
  }
  std::string InflectionName(int32_t session, uint8_t category, int32_t form, int32_t n) {
    return Text(engine_->GetInflectionName(session, category, form, n));
  }
};

// Indexes count from zero and the first one past the end answers an empty text: with 4
// inflections, 3 is the last valid index and 4 gives "". An index out of range is not an error, so
// both sessions still end with status 0.
TEST_F(LanguageDefinitionOperationsTest, NamesAndCountsComeFromTheSourceLanguagesFile) {
  StartWithDefinitions();
  const int32_t english = OpenIn(kEnglish, kSpanish);
  EXPECT_EQ(engine_->GetFormCount(english, kNoun), 1);
  EXPECT_EQ(FormName(english, kNoun, 0), "Number and case");
  EXPECT_EQ(FormName(english, kNoun, 1), "");
  EXPECT_EQ(engine_->GetInflectionCount(english, kNoun, 0), 4);
  EXPECT_EQ(InflectionName(english, kNoun, 0, 1), "Plural");
  EXPECT_EQ(InflectionName(english, kNoun, 0, 4), "");
  EXPECT_EQ(engine_->GetInflectionCount(english, kNoun, 1), 0);
  EXPECT_EQ(engine_->GetFormCount(english, kVerb), 1);

  // The second session runs on the same engine with the direction reversed, so its names have to
  // come from the Spanish file while the English session stays open.
  const int32_t spanish = OpenIn(kSpanish, kEnglish);
  EXPECT_EQ(FormName(spanish, kNoun, 0), "Gender and number");
  EXPECT_EQ(engine_->GetFormCount(spanish, kVerb), 9);
  EXPECT_EQ(engine_->TakeSessionStatus(english), 0);
  EXPECT_EQ(engine_->TakeSessionStatus(spanish), 0);
}

TEST_F(LanguageDefinitionOperationsTest, NamesFollowEachSessionsUiLanguage) {
  StartWithDefinitions();
  const int32_t english = OpenIn(kEnglish, kSpanish);
  const int32_t german = OpenIn(kEnglish, kSpanish);
  const int32_t french = OpenIn(kEnglish, kSpanish);
  // 0x0407 is the Windows identifier for German (Germany): primary language 7 in the low ten bits,
  // sublanguage 1 above them. The full identifier must select the German names.
  engine_->SetSessionUiLanguage(german, 0x0407);
  engine_->SetSessionUiLanguage(french, kFrench);
  // Asked in turns: each answer is in the asking session's language.
  for (int round = 0; round < 2; ++round) {
    // The second round asks for English right after other languages were served, so names kept
    // from the last answer, whichever session asked for it, would show up here.
    EXPECT_EQ(FormName(english, kNoun, 0), "Number and case") << round;
    EXPECT_EQ(FormName(german, kNoun, 0), "Numerus und Kasus") << round;
    EXPECT_EQ(InflectionName(french, kNoun, 0, 1), "Pluriel") << round;
    EXPECT_EQ(InflectionName(english, kNoun, 0, 1), "Plural") << round;
  }
  // A session that changes its UI language follows it.
  engine_->SetSessionUiLanguage(english, kFrench);
  EXPECT_EQ(FormName(english, kNoun, 0), "Nombre et cas");
}

TEST_F(LanguageDefinitionOperationsTest, SessionsOfOneLanguageShareTheLoadedFile) {
  StartWithDefinitions();
  const int32_t first = OpenIn(kEnglish, kSpanish);
  // This request is what gets the file loaded, so it has to come before the removal; otherwise the
  // second session would have nothing to share.
  ASSERT_EQ(FormName(first, kNoun, 0), "Number and case");
  ASSERT_TRUE(installation_->RemoveFile("English.idf"));
  // Not read again: the file is gone, the names are not.
  const int32_t second = OpenIn(kEnglish, kSpanish);
  EXPECT_EQ(FormName(second, kNoun, 0), "Number and case");
  EXPECT_EQ(engine_->GetInflectionCount(second, kNoun, 0), 4);
  // A UI language the loaded file has no names for, with the file gone,
  // gets the names there are rather than none.
  engine_->SetSessionUiLanguage(second, kGerman);
  EXPECT_EQ(FormName(second, kNoun, 0), "Number and case");
}

TEST_F(LanguageDefinitionOperationsTest, MissingFileIsFoundOnceItIsThere) {
  StartWithout();
  const int32_t session = OpenIn(kEnglish, kSpanish);
  EXPECT_EQ(engine_->GetFormCount(session, kNoun), 0);
  EXPECT_EQ(FormName(session, kNoun, 0), "");
  EXPECT_EQ(engine_->GetInflectionCount(session, kNoun, 0), 0);
  EXPECT_EQ(InflectionName(session, kNoun, 0, 0), "");
  // A missing definition file counts as having no names, not as a failure, so no status is set.
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);

  WriteDefinitions(*installation_);
  // The same session asks again without being reopened, so the earlier failed attempt must not be
  // remembered as a final answer.
  EXPECT_EQ(engine_->GetFormCount(session, kNoun), 1);
  EXPECT_EQ(FormName(session, kNoun, 0), "Number and case");
}

TEST_F(LanguageDefinitionOperationsTest, MalformedFileAnswersNothingUntilRepaired) {
  StartWithout();
  // The entries before the bad line would read; the file as a whole does not.
  ASSERT_TRUE(installation_->WriteFile(
      "English.idf", "POFS Noun\r\nINFLECTION Number\r\nFORM Plural\r\nBOGUS line\r\nEND\r\n"));
  const int32_t session = OpenIn(kEnglish, kSpanish);
  // The lines before the bad one already describe one noun form, so keeping what was read up to
  // the error would give 1 here instead of 0.
  EXPECT_EQ(engine_->GetFormCount(session, kNoun), 0);
  EXPECT_EQ(FormName(session, kNoun, 0), "");
  ASSERT_TRUE(installation_->WriteFile("English.idf",
                                       "POFS Noun\r\nINFLECTION Number\r\nFORM Plural\r\nEND\r\n"));
  EXPECT_EQ(engine_->GetFormCount(session, kNoun), 1);
  // The name comes from the INFLECTION line, not from the FORM line: the file's keywords and the
  // engine's method names do not use "form" for the same thing.
  EXPECT_EQ(FormName(session, kNoun, 0), "Number");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

TEST_F(LanguageDefinitionOperationsTest, InflectionSetsItsAttributesAndClearsEveryOtherSlot) {
  StartWithDefinitions();
  const int32_t session = OpenIn(kEnglish, kSpanish);
  // Makes sure index 3 is the entry whose attributes are expected below, so a changed definition
  // file fails here and not in the slot checks.
  ASSERT_EQ(InflectionName(session, kNoun, 0, 3), "Plural possessive");
  CTransWord word;
  word.SetSinglePair("cat", kNoun, 0, "gato", 1000, 1001);
  const CObjectPath wholeWord;
  constexpr int32_t kUnlistedSlot = 5;
  // Two slots are filled beforehand: one the inflection does not mention, which must be emptied,
  // and Number, whose singular must be replaced by the plural.
  word.SetSlotValue(wholeWord, kUnlistedSlot, CTaggedValue(42));
  word.SetSlotValue(wholeWord, SlotOf("Number"), Symbol("NUM_Singular"));

  engine_->FillDefaultAttributes(session, &word, kNoun, 0, 3);
  EXPECT_TRUE(word.GetSlotValue(wholeWord, SlotOf("Number")).Equals(Symbol("NUM_Plural")));
  EXPECT_TRUE(word.GetSlotValue(wholeWord, SlotOf("IsPossessive")).Equals(Symbol("True")));
  EXPECT_EQ(word.GetSlotValue(wholeWord, kUnlistedSlot).GetType(), CTaggedValue::kTypeEmpty);

  // An inflection the file does not have leaves every slot empty.
  engine_->FillDefaultAttributes(session, &word, kNoun, 0, 9);
  EXPECT_EQ(word.GetSlotValue(wholeWord, SlotOf("Number")).GetType(), CTaggedValue::kTypeEmpty);
  // A null word is accepted: the call does nothing visible and leaves the status at 0.
  engine_->FillDefaultAttributes(session, nullptr, kNoun, 0, 1);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

TEST_F(LanguageDefinitionOperationsTest, WithoutAFileTheWordIsLeftExactlyAsItWas) {
  StartWithout();
  const int32_t session = OpenIn(kEnglish, kSpanish);
  CTransWord word;
  word.SetSinglePair("cat", kNoun, 0, "gato", 1000, 1001);
  word.SetSlotValue(CObjectPath(), 5, CTaggedValue(42));
  // The copy shares its body with the word. Comparing the two bodies afterwards therefore shows
  // more than equal slot values: the word was not even detached for writing.
  const CTransWord before = word;
  engine_->FillDefaultAttributes(session, &word, kNoun, 0, 1);
  // Still the same body: nothing was written to it.
  EXPECT_EQ(word.GetBody(), before.GetBody());
  EXPECT_EQ(word.GetSlotValue(CObjectPath(), 5).GetNumber(), 42);
}

TEST_F(LanguageDefinitionOperationsTest, SessionWithoutSourceLanguageOrBadIndexAnswersNothing) {
  StartWithDefinitions();
  // An open session with no translation direction, and so no source language whose definition file
  // could be used.
  const int32_t noPair = OpenWith(nullptr, nullptr);
  CTransWord word;
  word.SetSinglePair("cat", kNoun, 0, "gato", 1000, 1001);
  const CTransWord before = word;
  // The first is a real session without a language pair; -1 and 99 are not open sessions. All
  // three must give the same empty answers and leave the word's body alone, even though the
  // definition files are installed.
  for (const int32_t session : {noPair, -1, 99}) {
    EXPECT_EQ(engine_->GetFormCount(session, kNoun), 0) << session;
    EXPECT_EQ(FormName(session, kNoun, 0), "") << session;
    EXPECT_EQ(engine_->GetInflectionCount(session, kNoun, 0), 0) << session;
    EXPECT_EQ(InflectionName(session, kNoun, 0, 0), "") << session;
    engine_->FillDefaultAttributes(session, &word, kNoun, 0, 1);
    EXPECT_EQ(word.GetBody(), before.GetBody()) << session;
  }
  // Just the real session has a status to read, and having no source language does not set one.
  EXPECT_EQ(engine_->TakeSessionStatus(noPair), 0);
}

}  // namespace language_definition_operations_test
