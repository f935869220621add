// The engine object: sessions, names, directions and options against a
// small installation started in the test, the answers to bad session
// indexes, the engine without a loaded pair, and the families whose
// subsystems are reached through the direction's driver (rule base, debug
// runs, session input) with a fake driver.
#include "engine/TranslationEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/FileRoles.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/sessions/SentenceWordLink.h"
#include "engine/TranslationEngine/EngineInternals.h"
#include "storage/rules/CtreeRuleBase.h"
#include "storage/rules/RuleBaseChain.h"
#include "support/InstalledEngineTest.h"
#include "support/OptionFileText.h"
#include "support/RecordingMessageHook.h"
#include "support/RefStringText.h"

namespace translation_engine_test {

// Turns a wide answer of the engine into a narrow string, going through CRefString, so that a test
// can compare it with a plain literal and gtest can print it when they differ.
std::string W(const CWideString& text) { return Text(CRefString::FromWide(text)); }
// The way in, as W is the way out: tests write their arguments as narrow literals and the engine
// takes CWideString.
CWideString Wide(const char* text) { return CWideString::FromText(text); }

// An option file whose names are given in English and German.
std::string BilingualOptionFile() {
  using option_text::Option;
  // The last argument of each option starts with the index of the default value: "0" makes General
  // the default and "1,0" makes Informal (Du) the default. The second number is the option's flag
  // byte. Address gives 0 and answers flag 0, while Audience gives none and answers flag 1. The
  // tests below rely on these defaults and flags, so a change here shifts their expected values.
  return option_text::File(
      Option({{"Audience", 1000}, {"Publikum", 1002}},
             {{{"General", 1000}, {"Allgemein", 1002}}, {{"Expert", 1000}, {"Fachmann", 1002}}},
             "0") +
      Option({{"Address", 1000}, {"Anrede", 1002}},
             {{{"Formal", 1000}, {"Sie", 1002}}, {{"Informal", 1000}, {"Du", 1002}}}, "1,0"));
}

// Common ground of the engine tests. A test that needs an installation calls Start and then works
// on engine_. A test about an engine that never started builds its own CTranslationEngine and
// leaves Start out.
class TranslationEngineTest : public CInstalledEngineTest {
 protected:
  // Runs after a test that stopped at a failed ASSERT as well, which is why the disarming is done
  // here and not left to the test that armed the failure.
  void TearDown() override {
    // A count of 0 disarms the failure. The setting is static, so one left armed would hit the
    // table growth of a later test in the same process. It is cleared before the base class takes
    // its own things down.
    CAllocationFailures::Arm(kSessionTableGrowth, 0);
    CInstalledEngineTest::TearDown();
  }

  // Builds the installation (English-German and English-Spanish unless
  // told otherwise), lets the test change it, and starts an engine on it.
  // Nothing here inflects a word: the tiny morphology tables do.
  void Start(SEngineInstallationOptions options = {}, const Change& change = nullptr) {
    // Set after the caller's options have come in, so a test cannot switch the tiny tables off.
    // The options are taken by value, and the caller's own copy stays unchanged.
    options.tinyMorphology = true;
    CInstalledEngineTest::Start(options, change);
  }

  // Uses EXPECT because gtest's ASSERT macros work only in functions returning void. After a
  // failure the test therefore goes on with the negative index, which is why tests that depend on
  // the exact index assert it themselves.
  int32_t Open() {
    const int32_t session = engine_->OpenSession();
    EXPECT_GE(session, 0);
    return session;
  }

  // Finds the direction by its two language ids, so that a test does not depend on the order in
  // which the engine lists the directions. The ids used here are 7 for German, 9 for English and
  // 10 for Spanish.
  int32_t Direction(int32_t source, int32_t target) {
    const int32_t direction = engine_->FindDirection(source, target);
    EXPECT_GE(direction, 0) << source << "->" << target;
    return direction;
  }

  CRecordingMessageHook messages_;
};

// ---- Sessions ------------------------------------------------------------------

TEST_F(TranslationEngineTest, ClosedSessionIsReusedAsAFreshRecord) {
  // The record is first filled with values that differ from a fresh one (language, pending status,
  // option, markers), then closed and opened again. A field that the reopening forgot to reset
  // would show its old value below.
  Start();
  const int32_t first = Open();
  const int32_t second = Open();
  ASSERT_EQ(first, 0);
  ASSERT_EQ(second, 1);
  engine_->SetSessionUiLanguage(first, 7);
  // The direction count is one past the last valid index, so the call is refused. The status is
  // deliberately not taken here: the reopened session must not inherit it.
  engine_->SetSessionDirection(first, engine_->GetDirectionCount());  // status 12
  engine_->SelectOptionValue(first, 0, 1);
  ASSERT_TRUE(engine_->SetProtectedTextMarkers(first, Wide("<"), Wide(">")));

  engine_->CloseSession(first);
  // A closed record is taken before the table grows, so the answer is 0 again and not 2.
  ASSERT_EQ(engine_->OpenSession(), 0);
  EXPECT_EQ(engine_->TakeSessionStatus(0), 0);
  // 9, English, is the UI language a session has before anyone sets one.
  EXPECT_EQ(engine_->GetSessionUiLanguage(0), 9);
  EXPECT_EQ(engine_->GetSelectedOptionValue(0, 0), 0);
  EXPECT_EQ(engine_->GetSessionOutput(0).GetCount(), 0u);
  EXPECT_EQ(engine_->GetDictionaryOrder(0).GetCount(), 0u);
  // The markers have no getter in the public interface, so the record itself is read through
  // CEngineInternals.
  EXPECT_EQ(Text(CEngineInternals::GetSession(*engine_, 0)->beginMarker), "");
  // A fresh session translates in the first direction again.
  EXPECT_EQ(engine_->GetSessionSourceLanguage(0), engine_->GetDirectionSource(0));
  // Two sessions were opened at once at most, and the reopening added no record. The count is the
  // number of records in the table, closed ones included.
  EXPECT_EQ(engine_->GetSessionCount(), 2);
}

// Closing only frees the record for reuse. Its contents stay readable until OpenSession or
// DuplicateSession takes it, which is when the old values are replaced.
TEST_F(TranslationEngineTest, ClosedSessionsStillAnswerUntilReused) {
  Start();
  const int32_t session = Open();
  engine_->SetSessionUiLanguage(session, 7);
  engine_->CloseSession(session);
  EXPECT_EQ(engine_->GetSessionUiLanguage(session), 7);
  engine_->CloseSession(5);  // a bad index is ignored
  // Still 1 although the only session is closed: the count does not go down on closing.
  EXPECT_EQ(engine_->GetSessionCount(), 1);
}

// The order of the setup matters. A change to a valid direction puts the options back to their
// defaults, so the option is selected after it. The refused direction at the end changes neither
// direction nor options and only leaves status 12 to be copied.
TEST_F(TranslationEngineTest, DuplicateCopiesDirectionOptionsLanguageAndStatus) {
  Start();
  const int32_t original = Open();
  engine_->SetSessionDirection(original, Direction(10, 9));
  engine_->SetSessionUiLanguage(original, 7);
  engine_->SelectOptionValue(original, 0, 1);
  engine_->SetSessionDirection(original, -1);  // status 12

  const int32_t copy = engine_->DuplicateSession(original);
  ASSERT_EQ(copy, 1);
  EXPECT_EQ(engine_->GetSessionSourceLanguage(copy), 10);
  EXPECT_EQ(engine_->GetSessionTargetLanguage(copy), 9);
  EXPECT_EQ(engine_->GetSessionUiLanguage(copy), 7);
  EXPECT_EQ(engine_->GetSelectedOptionValue(copy, 0), 1);
  // Taking the status clears it in the copy alone. The original still answers 12 at the end of the
  // test, so the two records do not share the pending status.
  EXPECT_EQ(engine_->TakeSessionStatus(copy), 12);
  // The two change independently afterwards.
  engine_->SelectOptionValue(copy, 0, 0);
  EXPECT_EQ(engine_->GetSelectedOptionValue(original, 0), 1);
  EXPECT_EQ(engine_->TakeSessionStatus(original), 12);
}

TEST_F(TranslationEngineTest, DuplicateOfABadIndexAnswersMinusOne) {
  Start();
  // No session is open yet, so even index 0 is a bad one.
  EXPECT_EQ(engine_->DuplicateSession(0), -1);
  Open();
  EXPECT_EQ(engine_->DuplicateSession(-1), -1);
  // With one session the valid indexes end at 0, and 1 is the first index past the end.
  EXPECT_EQ(engine_->DuplicateSession(1), -1);
  // A refused duplicate must not leave an empty record behind.
  EXPECT_EQ(engine_->GetSessionCount(), 1);
}

// A document run belongs to one session. The copy must start without one in both ways a record can
// be obtained: by growing the table, and by reusing a closed record that still carries an old run.
TEST_F(TranslationEngineTest, DuplicateNeverInheritsADocumentRun) {
  Start();
  const int32_t original = Open();
  // Opening succeeds with names of documents the test never creates, because the import happens
  // only in the first TranslateDocumentStep.
  ASSERT_EQ(engine_->OpenDocument(original, Wide("a.doc"), Wide("b.doc")), 0);
  // Into a new record.
  const int32_t grown = engine_->DuplicateSession(original);
  // 7501 is the answer of a session with no open document, so the copy has no run that could be
  // closed.
  EXPECT_EQ(engine_->CloseDocument(grown), 7501);
  EXPECT_EQ(engine_->GetDocumentSentenceCount(grown), -1);
  // Into a closed record that had a run of its own.
  const int32_t other = Open();
  ASSERT_EQ(engine_->OpenDocument(other, Wide("c.doc"), Wide("d.doc")), 0);
  // The session is closed while its document is still open. The record therefore goes into the
  // reuse with a run of its own, which must be dropped as well and not just left uncopied.
  engine_->CloseSession(other);
  const int32_t reused = engine_->DuplicateSession(original);
  // Makes sure the closed record really was reused. With a new record the check below would only
  // repeat the first case.
  ASSERT_EQ(reused, other);
  EXPECT_EQ(engine_->CloseDocument(reused), 7501);
  // The original keeps its run.
  EXPECT_EQ(Text(CEngineInternals::GetSession(*engine_, original)->document.sourcePath), "a.doc");
  // Answer 0 shows that the run was still open here: neither of the two copies closed it or took
  // it over.
  EXPECT_EQ(engine_->CloseDocument(original), 0);
}

// The first block holds six records, so 26 sessions force the table to grow. Whatever growing does
// with the existing records, the first one must come out with its settings and its open document.
TEST_F(TranslationEngineTest, GrowingTheTableKeepsEverySessionsDocumentRun) {
  Start();
  const int32_t first = Open();
  ASSERT_EQ(engine_->OpenDocument(first, Wide("a.doc"), Wide("b.doc")), 0);
  engine_->SetSessionUiLanguage(first, 12);
  // Well past the first block of records.
  for (int i = 0; i < 20; ++i) Open();
  // Duplicates go through the growing table too, and copying the session with the open document
  // must not disturb that document.
  for (int i = 0; i < 5; ++i) ASSERT_GE(engine_->DuplicateSession(first), 0);
  // 1 first session, 20 opened and 5 duplicated make 26.
  ASSERT_EQ(engine_->GetSessionCount(), 26);
  EXPECT_EQ(engine_->GetSessionUiLanguage(first), 12);
  EXPECT_EQ(Text(CEngineInternals::GetSession(*engine_, first)->document.targetPath), "b.doc");
  EXPECT_EQ(engine_->CloseDocument(first), 0);
}

TEST_F(TranslationEngineTest, TableThatCannotGrowAnswersMinusOneAndStaysAsItWas) {
  Start();
  // The first block holds six records.
  for (int i = 0; i < 6; ++i) ASSERT_EQ(Open(), i);
  // A count of 1 makes the next growth of the session table fail. It is armed anew before each
  // attempt, so that every call below meets a failure of its own.
  CAllocationFailures::Arm(kSessionTableGrowth, 1);
  EXPECT_EQ(engine_->OpenSession(), -1);
  CAllocationFailures::Arm(kSessionTableGrowth, 1);
  EXPECT_EQ(engine_->DuplicateSession(0), -1);
  // Neither failed call may have changed the count, or later code would index a record that does
  // not exist.
  EXPECT_EQ(engine_->GetSessionCount(), 6);
  // A closed record needs no growth.
  engine_->CloseSession(3);
  CAllocationFailures::Arm(kSessionTableGrowth, 1);
  // The failure is still armed, so this succeeds only if the closed record is looked for before
  // any attempt to grow.
  EXPECT_EQ(engine_->OpenSession(), 3);
  // The reuse above did not consume the armed failure. Without disarming it, the next call, which
  // does have to grow the table, would fail.
  CAllocationFailures::Arm(kSessionTableGrowth, 0);
  // The new session gets index 6, directly after the six old ones: the failed attempts left no
  // gap.
  EXPECT_EQ(engine_->OpenSession(), 6);
}

// ---- Names ---------------------------------------------------------------------------

TEST_F(TranslationEngineTest, LanguageNamesFollowTheUiLanguage) {
  // The engine is never started: language names need no installation and no session.
  CTranslationEngine engine;
  // The first argument is the language to be named and the second the language of the answer.
  // German (7) is "German" in English (9), and English is "Englisch" in German.
  EXPECT_EQ(W(engine.GetLanguageName(7, 9)), "German");
  EXPECT_EQ(W(engine.GetLanguageName(9, 7)), "Englisch");
  // A language the engine has no name for gives an empty string, not an error.
  EXPECT_EQ(W(engine.GetLanguageName(19, 9)), "");
}

TEST_F(TranslationEngineTest, TheProcessHasOneEngine) {
  CTranslationEngine* const engine = CTranslationEngine::GetSingleInstance();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(CTranslationEngine::GetSingleInstance(), engine);
  // Callers may treat the shared engine like an object they have to give back. The call must leave
  // the instance in place, as the next line checks.
  engine->Release();  // does nothing
  EXPECT_EQ(CTranslationEngine::GetSingleInstance(), engine);
}

// ---- Directions --------------------------------------------------------------------

TEST_F(TranslationEngineTest, DirectionsAreListedAndFoundAsGiven) {
  Start();
  // Two language pairs, each usable both ways, give four directions.
  ASSERT_EQ(engine_->GetDirectionCount(), 4);
  std::vector<std::pair<int32_t, int32_t>> listed;
  for (int32_t d = 0; d < 4; ++d) {
    listed.emplace_back(engine_->GetDirectionSource(d), engine_->GetDirectionTarget(d));
    // Index to languages and back must return the same index. This also shows that no pair of
    // languages is listed twice, since the search could answer only one of the two indexes.
    EXPECT_EQ(engine_->FindDirection(listed.back().first, listed.back().second), d);
  }
  EXPECT_NE(std::find(listed.begin(), listed.end(), std::make_pair(9, 7)), listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), std::make_pair(10, 9)), listed.end());
  // One below the range, the first index past it, and one far outside.
  for (int32_t bad : {-1, 4, 100}) {
    EXPECT_EQ(engine_->GetDirectionSource(bad), -1) << bad;
    EXPECT_EQ(engine_->GetDirectionTarget(bad), -1) << bad;
  }
  // LANGIDs are compared as given, not reduced to the primary language.
  EXPECT_EQ(engine_->FindDirection(1033, 7), -1);
  // Both languages are known, but German and Spanish are joined by no installed pair.
  EXPECT_EQ(engine_->FindDirection(7, 10), -1);
}

// Goes through every direction with the same session, so languages or options left over from the
// previous direction would show in the next round.
TEST_F(TranslationEngineTest, SessionFollowsItsDirection) {
  Start();
  const int32_t session = Open();
  for (int32_t d = 0; d < engine_->GetDirectionCount(); ++d) {
    engine_->SetSessionDirection(session, d);
    // A valid change leaves status 0. Reading it here also keeps a status of one round out of the
    // next.
    EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
    EXPECT_EQ(engine_->GetSessionSourceLanguage(session), engine_->GetDirectionSource(d));
    EXPECT_EQ(engine_->GetSessionTargetLanguage(session), engine_->GetDirectionTarget(d));
    // The option files the installation brings along have three options. BilingualOptionFile,
    // which other tests put in place of one of them, has two.
    EXPECT_EQ(engine_->GetOptionCount(session), 3);
  }
}

// A refused direction must be refused completely. The session keeps translating in its old
// direction, with the options and the dictionary order chosen for it.
TEST_F(TranslationEngineTest, BadDirectionSetsStatus12AndKeepsOptionsAndOrder) {
  SEngineInstallationOptions options;
  options.dictionaryOrder = "ESGEN";
  Start(options);
  const int32_t session = Open();
  engine_->SetSessionDirection(session, Direction(9, 10));
  engine_->SelectOptionValue(session, 0, 1);
  // Taken as an object of its own before the refused calls, to have something to compare the later
  // order with.
  const CDictionaryOrder order = engine_->GetDictionaryOrder(session);
  const int32_t source = engine_->GetSessionSourceLanguage(session);
  // The two edges of the valid range: the first index past the end and the one below 0.
  for (int32_t bad : {engine_->GetDirectionCount(), -1}) {
    engine_->SetSessionDirection(session, bad);
    EXPECT_EQ(engine_->TakeSessionStatus(session), 12) << bad;
    // The first call both returned the status and cleared it, so a second one finds 0.
    EXPECT_EQ(engine_->TakeSessionStatus(session), 0) << bad;
    EXPECT_EQ(engine_->GetSelectedOptionValue(session, 0), 1);
    EXPECT_EQ(engine_->GetSessionSourceLanguage(session), source);
    const CDictionaryOrder now = engine_->GetDictionaryOrder(session);
    // An ASSERT, because the loop below reads both orders up to the old count and must not run
    // past a shorter one.
    ASSERT_EQ(now.GetCount(), order.GetCount());
    for (uint32_t i = 0; i < order.GetCount(); ++i) EXPECT_EQ(now.GetAt(i), order.GetAt(i));
  }
}

TEST_F(TranslationEngineTest, NewDirectionStartsFromTheDefaultsInTheUiLanguage) {
  // The change runs on the installation before the engine starts on it, so the engine loads this
  // option file in place of the usual one.
  Start({}, [](CEngineInstallation& installation) {
    ASSERT_TRUE(installation.WriteFile("EG.bop", BilingualOptionFile()));
  });
  const int32_t session = Open();
  engine_->SetSessionUiLanguage(session, 7);
  // Selects a value that is not the default before the change of direction. If the change kept
  // selections by index, option 0 would still answer 1 below.
  engine_->SelectOptionValue(session, 0, 1);
  engine_->SetSessionDirection(session, Direction(9, 7));
  EXPECT_EQ(engine_->GetOptionCount(session), 2);
  EXPECT_EQ(engine_->GetSelectedOptionValue(session, 0), 0);
  // Option 1 has its second value as default, so this expects "Du": the default of the option
  // file, not simply value 0, and named in the language set before the change.
  EXPECT_EQ(W(engine_->GetSelectedOptionValueName(session, 1)), "Du");
}

// ---- UI language and options ---------------------------------------------------

TEST_F(TranslationEngineTest, UiLanguageKeepsTheLangIdAsGivenAndRefusesUnknownOnes) {
  Start();
  const int32_t session = Open();
  // 1033 is accepted because its primary language is English. The session keeps the full number
  // and does not reduce it to 9, so the caller reads back what it set.
  engine_->SetSessionUiLanguage(session, 1033);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
  EXPECT_EQ(engine_->GetSessionUiLanguage(session), 1033);
  // 19 is refused with status 10, and the language set before stays in force.
  engine_->SetSessionUiLanguage(session, 19);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 10);
  EXPECT_EQ(engine_->GetSessionUiLanguage(session), 1033);
}

TEST_F(TranslationEngineTest, OptionsAreNamedInTheSessionsUiLanguage) {
  Start({}, [](CEngineInstallation& installation) {
    ASSERT_TRUE(installation.WriteFile("EG.bop", BilingualOptionFile()));
  });
  const int32_t session = Open();
  engine_->SetSessionDirection(session, Direction(9, 7));
  ASSERT_EQ(engine_->GetOptionCount(session), 2);
  // No UI language has been set yet, so the names come in English.
  EXPECT_EQ(W(engine_->GetOptionName(session, 0)), "Audience");
  EXPECT_EQ(W(engine_->GetOptionValueName(session, 0, 1)), "Expert");
  EXPECT_EQ(W(engine_->GetSelectedOptionValueName(session, 1)), "Informal");
  // The names follow the new language at once. The selection is not touched: the value that was
  // "Informal" is now answered as "Du".
  engine_->SetSessionUiLanguage(session, 7);
  EXPECT_EQ(W(engine_->GetOptionName(session, 0)), "Publikum");
  EXPECT_EQ(W(engine_->GetOptionValueName(session, 0, 1)), "Fachmann");
  EXPECT_EQ(W(engine_->GetSelectedOptionValueName(session, 1)), "Du");
  EXPECT_EQ(engine_->GetOptionValueCount(session, 1), 2);
  // Unknown options and values answer empty names and no values.
  EXPECT_EQ(W(engine_->GetOptionName(session, 2)), "");
  EXPECT_EQ(W(engine_->GetOptionValueName(session, 0, 2)), "");
  // An unknown option of a valid session has 0 values. For a bad session index the same call
  // answers -1, so the two cases can be told apart.
  EXPECT_EQ(engine_->GetOptionValueCount(session, 5), 0);
  EXPECT_EQ(engine_->GetSelectedOptionValue(session, 5), -1);
}

TEST_F(TranslationEngineTest, OptionsAreSelectedByIndexAndByNameInTheUiLanguage) {
  Start({}, [](CEngineInstallation& installation) {
    ASSERT_TRUE(installation.WriteFile("EG.bop", BilingualOptionFile()));
  });
  const int32_t session = Open();
  engine_->SetSessionDirection(session, Direction(9, 7));
  // Names are compared in the session's UI language. This must be set before the table runs,
  // because the row with "Expert" counts on German being in force.
  engine_->SetSessionUiLanguage(session, 7);
  // The rows build on each other: each expected value is what all rows up to that one have left.
  // Option 0 starts at 0 and option 1 at its default 1, so "Sie" really moves option 1 to 0, and
  // "Nobody" must then leave it there.
  const struct {
    int32_t option;
    const char* value;
    int32_t selected;
  } byName[] = {
      {0, "Fachmann", 1},
      {0, "Expert", 1},     // an English name is no German one: unchanged
      {0, "Allgemein", 0},
      {1, "Sie", 0},
      {1, "Nobody", 0},     // a value the option does not have: unchanged
      {2, "Sie", 0},        // no option 2: nothing happens
  };
  for (const auto& c : byName) {
    engine_->SelectOptionValueByName(session, c.option, Wide(c.value));
    // There is no option 2 to read back, so its row looks at option 1 instead, to see that the
    // call did not land on a neighbour.
    EXPECT_EQ(engine_->GetSelectedOptionValue(session, c.option < 2 ? c.option : 1), c.selected)
        << c.option << " " << c.value;
  }
  // Unlike an unknown direction or language, an unknown option or value name is passed over
  // silently, with no status.
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
  // Continues from what the names left, with both options at 0. Row 1 sets option 0 to 1. Values 2
  // and -1 are out of range and leave it so. Row 4 sets option 1 to 1, and option -1 must not
  // change that.
  const struct {
    int32_t option;
    int32_t value;
    int32_t selected;
  } byIndex[] = {{0, 1, 1}, {0, 2, 1}, {0, -1, 1}, {1, 1, 1}, {-1, 0, 1}};
  for (const auto& c : byIndex) {
    engine_->SelectOptionValue(session, c.option, c.value);
    EXPECT_EQ(engine_->GetSelectedOptionValue(session, c.option < 0 ? 1 : c.option), c.selected)
        << c.option << " " << c.value;
  }
}

TEST_F(TranslationEngineTest, OptionFlagIsTheOptionFilesFlagByte) {
  Start({}, [](CEngineInstallation& installation) {
    ASSERT_TRUE(installation.WriteFile("EG.bop", BilingualOptionFile()));
  });
  const int32_t session = Open();
  engine_->SetSessionDirection(session, Direction(9, 7));
  // Audience has no second number in the file and answers 1; Address has a 0 there and answers 0.
  EXPECT_EQ(engine_->GetOptionFlag(session, 0), 1u);
  EXPECT_EQ(engine_->GetOptionFlag(session, 1), 0u);
  // Through the base class's slot as callers reach it.
  CExtendedEngineInterface& interface = *engine_;
  EXPECT_EQ(interface.GetOptionFlag(session, 0), 1u);
}

// ---- Bad session indexes -------------------------------------------------------

struct SBadSessionCase {
  // Printed with a failure, because the comparison itself shows only two short strings and not
  // which operation gave them.
  const char* name;
  // Takes engine and index as arguments, so the same table can run against a started engine with
  // several bad indexes and against an engine without any session. The answer is turned into text,
  // which lets numbers, names and truth values share one table.
  std::function<std::string(CTranslationEngine&, int32_t)> call;
  // For truth values the text is "1" or "0".
  std::string expected;
};

// Takes 64 bits so that signed answers, unsigned counts and bools all fit without changing their
// value.
std::string N(int64_t value) { return std::to_string(value); }

// One operation or more of each family, with its answer to a bad index.
std::vector<SBadSessionCase> BadSessionCases() {
  using E = CTranslationEngine;
  // The neutral answer differs from one operation to the next and callers depend on it:
  // GetOptionCount gives 0 but GetOptionValueCount -1, AddRuleSetToKey gives 65535, and DebugStep
  // gives 1, as it does for a run that has ended. The row for GetDebugInput asks whether the input
  // is empty, so its "1" means that nothing came back. A new operation that takes a session index
  // should get a row here.
  return {
      {"DuplicateSession", [](E& e, int32_t s) { return N(e.DuplicateSession(s)); }, "-1"},
      {"GetSessionUiLanguage", [](E& e, int32_t s) { return N(e.GetSessionUiLanguage(s)); }, "-1"},
      {"GetSessionSourceLanguage",
       [](E& e, int32_t s) { return N(e.GetSessionSourceLanguage(s)); }, "-1"},
      {"GetSessionTargetLanguage",
       [](E& e, int32_t s) { return N(e.GetSessionTargetLanguage(s)); }, "-1"},
      {"GetOptionCount", [](E& e, int32_t s) { return N(e.GetOptionCount(s)); }, "0"},
      {"GetOptionName", [](E& e, int32_t s) { return W(e.GetOptionName(s, 0)); }, ""},
      {"GetOptionValueCount", [](E& e, int32_t s) { return N(e.GetOptionValueCount(s, 0)); },
       "-1"},
      {"GetOptionValueName", [](E& e, int32_t s) { return W(e.GetOptionValueName(s, 0, 0)); },
       ""},
      {"GetSelectedOptionValueName",
       [](E& e, int32_t s) { return W(e.GetSelectedOptionValueName(s, 0)); }, ""},
      {"GetSelectedOptionValue",
       [](E& e, int32_t s) { return N(e.GetSelectedOptionValue(s, 0)); }, "-1"},
      {"GetOptionFlag", [](E& e, int32_t s) { return N(e.GetOptionFlag(s, 0)); }, "0"},
      {"TakeSessionStatus", [](E& e, int32_t s) { return N(e.TakeSessionStatus(s)); }, "-1"},
      {"TranslateText", [](E& e, int32_t s) { return W(e.TranslateText(s, Wide("a"))); }, ""},
      {"IsKnownWord", [](E& e, int32_t s) { return N(e.IsKnownWord(s, Wide("etc."))); }, "0"},
      {"GuessSessionLanguage",
       [](E& e, int32_t s) { return N(e.GuessSessionLanguage(s, Wide("the house"))); }, "0"},
      {"TranslateSessionInput", [](E& e, int32_t s) { return N(e.TranslateSessionInput(s)); },
       "0"},
      {"GetSessionOutput", [](E& e, int32_t s) { return N(e.GetSessionOutput(s).GetCount()); },
       "0"},
      {"GetSessionWordMap",
       [](E& e, int32_t s) { return N(e.GetSessionWordMap(s).GetWordLinkCount()); }, "0"},
      {"SetProtectedTextMarkers",
       [](E& e, int32_t s) { return N(e.SetProtectedTextMarkers(s, Wide("<"), Wide(">"))); },
       "0"},
      {"OpenDocument", [](E& e, int32_t s) { return N(e.OpenDocument(s, Wide("a"), Wide("b"))); },
       "-1"},
      {"TranslateDocumentStep", [](E& e, int32_t s) { return N(e.TranslateDocumentStep(s)); },
       "-1"},
      {"CloseDocument", [](E& e, int32_t s) { return N(e.CloseDocument(s)); }, "-1"},
      {"GetDocumentSentenceCount",
       [](E& e, int32_t s) { return N(e.GetDocumentSentenceCount(s)); }, "-1"},
      {"GetDocumentWordCount", [](E& e, int32_t s) { return N(e.GetDocumentWordCount(s)); },
       "-1"},
      {"CreateRuleBase", [](E& e, int32_t s) { return N(e.CreateRuleBase(s, Wide("r"))); }, "-1"},
      {"GetFirstRuleGroup", [](E& e, int32_t s) { return W(e.GetFirstRuleGroup(s)); }, ""},
      {"HasRuleSet", [](E& e, int32_t s) { return N(e.HasRuleSet(s, Wide("r"))); }, "0"},
      {"AddRuleSetToKey",
       [](E& e, int32_t s) { return N(e.AddRuleSetToKey(s, Wide("r"), Wide("k"))); }, "65535"},
      {"BeginDebugTranslation", [](E& e, int32_t s) { return N(e.BeginDebugTranslation(s)); },
       "0"},
      {"DebugStep", [](E& e, int32_t s) { return N(e.DebugStep(s, '2')); }, "1"},
      {"GetDebugStatusText", [](E& e, int32_t s) { return W(e.GetDebugStatusText(s)); }, ""},
      {"GetDebugBreakRuleset", [](E& e, int32_t s) { return W(e.GetDebugBreakRuleset(s)); }, ""},
      {"GetDebugInput", [](E& e, int32_t s) { return N(e.GetDebugInput(s).IsEmpty()); }, "1"},
      {"AnalyseToken", [](E& e, int32_t s) { return N(e.AnalyseToken(s, Wide("a")).GetCount()); },
       "0"},
      {"GetDictionaryCount", [](E& e, int32_t s) { return N(e.GetDictionaryCount(s)); }, "0"},
      {"GetDictionaryOrder",
       [](E& e, int32_t s) { return N(e.GetDictionaryOrder(s).GetCount()); }, "0"},
      {"StoreEntry",
       [](E& e, int32_t s) { return N(e.StoreEntry(s, 0, Wide("a"), CDictionaryEntry())); },
       "-1"},
      {"DeleteHeadword", [](E& e, int32_t s) { return N(e.DeleteHeadword(s, 0, Wide("a"))); },
       "-1"},
      {"GetNextHeadword", [](E& e, int32_t s) { return W(e.GetNextHeadword(s, Wide("a"))); }, ""},
      {"MatchesEndingRule",
       [](E& e, int32_t s) { return N(e.MatchesEndingRule(s, Wide("a"), 1, 0)); }, "0"},
      {"FindRoot", [](E& e, int32_t s) { return W(e.FindRoot(s, Wide("a"))); }, ""},
      {"GetFormCount", [](E& e, int32_t s) { return N(e.GetFormCount(s, 1)); }, "0"},
  };
}

TEST_F(TranslationEngineTest, BadSessionIndexesAnswerNeutralValuesAndTouchNoStatus) {
  Start();
  const int32_t session = Open();
  // Left pending on the one valid session. A call with a bad index that wrote to this session, or
  // took its status, would be noticed at the end of the test.
  engine_->SetSessionDirection(session, -1);  // status 12, to see it kept
  for (const SBadSessionCase& c : BadSessionCases()) {
    // With one open session, 1 is the first index past the end, where a wrong comparison with the
    // count would show.
    for (int32_t bad : {-1, 1, 1000}) {
      EXPECT_EQ(c.call(*engine_, bad), c.expected) << c.name << " " << bad;
    }
  }
  // DuplicateSession is among the cases, and a bad index must not have made it add a record.
  EXPECT_EQ(engine_->GetSessionCount(), 1);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 12);
}

TEST_F(TranslationEngineTest, EngineWithoutSessionTableAnswersNeutralValues) {
  // Neither started nor given a session, so even index 0 is a bad one. The cases run here with an
  // empty table, not with an index outside a filled one.
  CTranslationEngine engine;
  for (const SBadSessionCase& c : BadSessionCases()) {
    EXPECT_EQ(c.call(engine, 0), c.expected) << c.name;
  }
  // The setters do nothing.
  engine.CloseSession(0);
  // These calls return nothing that could be compared. The test is that they come back at all and,
  // as the last line checks, create no session.
  engine.SetSessionUiLanguage(0, 7);
  engine.SetSessionDirection(0, 0);
  engine.SelectOptionValue(0, 0, 0);
  engine.SelectOptionValueByName(0, 0, Wide("x"));
  engine.SetSessionInput(0, CSharedWordList(), CSentenceContextRef(), CObjectRef());
  engine.EndDebugTranslation(0);
  EXPECT_EQ(engine.GetSessionCount(), 0);
}

// ---- The engine without a loaded pair -----------------------------------------

// Every operation below would reach the direction's chain or analyser.
TEST_F(TranslationEngineTest, WithoutALoadedPairChainRequestsAnswerAsForABadDirection) {
  SEngineInstallationOptions options;
  options.pairs = {"EG"};
  // Leaves out a file the only pair needs. The pair is not loaded, but the engine still starts,
  // with no direction at all.
  options.omit = {"German.MOD"};
  Start(options);
  ASSERT_EQ(engine_->GetDirectionCount(), 0);
  const int32_t session = Open();
  // 0, not the -1 of a bad session index: the session exists, it just has no direction to take a
  // language from.
  EXPECT_EQ(engine_->GetSessionSourceLanguage(session), 0);
  EXPECT_EQ(engine_->GetSessionTargetLanguage(session), 0);
  EXPECT_EQ(engine_->GetOptionCount(session), 0);
  // With no directions even index 0 is out of range. The status is taken on the next line, so each
  // 12 seen in the loop below comes from the request just made.
  engine_->SetSessionDirection(session, 0);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 12);

  // Reuses the case type of the bad indexes, but here the session is valid. What is missing is the
  // direction behind it, so the neutral answer is joined by a status.
  const std::vector<SBadSessionCase> chainRequests = {
      {"AnalyseToken", [](CTranslationEngine& e, int32_t s) {
         return N(e.AnalyseToken(s, Wide("a")).GetCount());
       }, "0"},
      {"GetDictionaryCount",
       [](CTranslationEngine& e, int32_t s) { return N(e.GetDictionaryCount(s)); }, "0"},
      {"HasHeadword",
       [](CTranslationEngine& e, int32_t s) { return N(e.HasHeadword(s, 0, Wide("a"))); }, "0"},
      {"StoreEntry", [](CTranslationEngine& e, int32_t s) {
         return N(e.StoreEntry(s, 0, Wide("a"), CDictionaryEntry()));
       }, "-1"},
      {"GetNextHeadword",
       [](CTranslationEngine& e, int32_t s) { return W(e.GetNextHeadword(s, Wide("a"))); }, ""},
      {"GetAbbreviations",
       [](CTranslationEngine& e, int32_t s) { return N(e.GetAbbreviations(s).GetCount()); }, "0"},
      {"FindRoot", [](CTranslationEngine& e, int32_t s) { return W(e.FindRoot(s, Wide("a"))); },
       ""},
      {"GetInflectionPatternCount", [](CTranslationEngine& e, int32_t s) {
         return N(e.GetInflectionPatternCount(s, Wide("a"), 1, 0));
       }, "0"},
  };
  for (const SBadSessionCase& c : chainRequests) {
    EXPECT_EQ(c.call(*engine_, session), c.expected) << c.name;
    // Checked after every request. Taking the status clears it, so each request must have set 12
    // by itself.
    EXPECT_EQ(engine_->TakeSessionStatus(session), 12) << c.name;
  }
  // The text and word operations report the missing analyser as theirs.
  EXPECT_FALSE(engine_->IsKnownWord(session, Wide("etc.")));
  EXPECT_EQ(engine_->TakeSessionStatus(session), 11);
  EXPECT_FALSE(engine_->TranslateSessionInput(session));
  EXPECT_EQ(engine_->TakeSessionStatus(session), 11);
  // 5 is the answer of a debug run that could not be started. A bad session index gives 0 here, so
  // a 0 alone does not prove that a run exists.
  EXPECT_EQ(engine_->BeginDebugTranslation(session), 5);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 11);
}

TEST_F(TranslationEngineTest, EngineNeverStartedStillOpensSessions) {
  CTranslationEngine engine;
  const int32_t session = engine.OpenSession();
  // Sessions live in the engine's own table and need no installation.
  ASSERT_EQ(session, 0);
  EXPECT_EQ(engine.GetDirectionCount(), 0);
  // No configuration: a direction change does nothing at all.
  engine.SetSessionDirection(session, 0);
  // Differs from an engine that was started without a loaded pair, where the same call leaves
  // status 12.
  EXPECT_EQ(engine.TakeSessionStatus(session), 0);
  EXPECT_EQ(engine.GetDictionaryCount(session), 0);
  // Requests to the dictionary chain do set a status even here, although the change of direction
  // before them did not.
  EXPECT_EQ(engine.TakeSessionStatus(session), 12);
}

// ---- Text input, documents ----------------------------------------------------

TEST_F(TranslationEngineTest, SessionInputAndWordMapComeBackShared) {
  CTranslationEngine engine;
  const int32_t session = engine.OpenSession();
  CSharedWordList input;
  // AppendPair stores a text and the information that belongs to it. GetText reads the first and
  // GetInfo the second.
  ASSERT_TRUE(input.AppendPair("house", " "));
  CSentenceContextRef wordMap;
  CWordLinkRef link;
  // A position other than 0, so that the link read back at the end can be told from an empty one.
  link.SetTargetPosition(3);
  wordMap.SetWordLink(0, link);
  engine.SetSessionInput(session, input, wordMap, CObjectRef());
  EXPECT_EQ(Text(CEngineInternals::GetSession(engine, session)->input.GetText(0)), "house");
  // Setting the input translates nothing; that is left to TranslateSessionInput.
  EXPECT_EQ(engine.GetSessionOutput(session).GetCount(), 0u);
  const CSentenceContextRef back = engine.GetSessionWordMap(session);
  // Compares the objects behind the two references and not their contents: the session hands back
  // the very word map it was given, not a copy.
  EXPECT_EQ(back.Get(), wordMap.Get());
  EXPECT_EQ(GetSentenceWordLink(back, 0).GetTargetPosition(), 3);
}

// Without a translation pass the words come back as they were typed.
TEST_F(TranslationEngineTest, TextTranslationWithoutATranslationPassSetsStatus11) {
  Start();
  const int32_t session = Open();
  // The input has two spaces between the words and the answer one: the text was taken apart into
  // words and put together again, even though nothing was translated. Callers therefore get a
  // usable text together with the status.
  EXPECT_EQ(W(engine_->TranslateText(session, Wide("the  house."))), "the house.");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 11);
}

TEST_F(TranslationEngineTest, ProtectedMarkersAreSetInPairsOrCleared) {
  CTranslationEngine engine;
  const int32_t session = engine.OpenSession();
  ASSERT_TRUE(engine.SetProtectedTextMarkers(session, Wide("<<"), Wide(">>")));
  EXPECT_EQ(Text(CEngineInternals::GetSession(engine, session)->beginMarker), "<<");
  EXPECT_EQ(Text(CEngineInternals::GetSession(engine, session)->endMarker), ">>");
  // One empty marker clears both. A begin marker without its end would leave open where protected
  // text stops, so the session never holds half a pair. The call still answers true.
  ASSERT_TRUE(engine.SetProtectedTextMarkers(session, Wide("<<"), Wide("")));
  EXPECT_EQ(Text(CEngineInternals::GetSession(engine, session)->beginMarker), "");
  EXPECT_EQ(Text(CEngineInternals::GetSession(engine, session)->endMarker), "");
}

TEST_F(TranslationEngineTest, DocumentStepsFollowTheirStates) {
  CTranslationEngine engine;
  const int32_t session = engine.OpenSession();
  // A step without an open document gives 7501 both as its answer and as the session's status.
  EXPECT_EQ(engine.TranslateDocumentStep(session), 7501);
  EXPECT_EQ(engine.TakeSessionStatus(session), 7501);
  EXPECT_EQ(engine.CloseDocument(session), 7501);
  // CloseDocument reports the same case in its answer alone. The status was taken just before and
  // stays 0.
  EXPECT_EQ(engine.TakeSessionStatus(session), 0);
  ASSERT_EQ(engine.OpenDocument(session, Wide("in.doc"), Wide("out.doc")), 0);
  // An engine that never started has no temporary directory for the
  // document's record buffers: the import fails and closes the document.
  EXPECT_EQ(engine.TranslateDocumentStep(session), -1);
  EXPECT_EQ(engine.TakeSessionStatus(session), 3003);
  // The failed import has already closed the document, so the caller has nothing left to close and
  // a second attempt must begin with OpenDocument.
  EXPECT_EQ(engine.CloseDocument(session), 7501);
  EXPECT_EQ(engine.GetDocumentSentenceCount(session), -1);
  EXPECT_EQ(engine.GetDocumentWordCount(session), -1);
  // A state no step can have reached is a bad one.
  CEngineInternals::GetSession(engine, session)->document.state = 9;
  EXPECT_EQ(engine.TranslateDocumentStep(session), -1);
  EXPECT_EQ(engine.TakeSessionStatus(session), 7500);
}

// ---- Through the direction's driver -----------------------------------------------

// A rule base that writes every call into a log and answers fixed values,
// leaving `nextStatus` as its status after each call.
class CLoggingRuleBase : public CRuleBase {
 public:
  // The log belongs to the caller and must live as long as the rule base. The test reads it
  // directly, with no need to reach into the object.
  explicit CLoggingRuleBase(std::string* log) : log_(log) {}

  // Public so that a test can change it between calls. It is applied in Log and stays in force
  // until it is changed again.
  int32_t nextStatus = 0;

  // Not logged, like IsComplete and IsModifiable below. The log holds a single call, and a query
  // made on the side would overwrite the one the test looks for.
  int32_t GetChangeCount() const override { return 0; }
  int32_t AddRuleGroup(const CRefString& g, const CRefString& t) override {
    // The arguments are logged in the order of the parameters, so a caller that swaps two of them
    // is found out by the text of the log.
    return Number("AddRuleGroup", {g, t});
  }
  int32_t DeleteRuleGroup(const CRefString& g) override { return Number("DeleteRuleGroup", {g}); }
  CRefString GetFirstRuleGroup() override { return Name("GetFirstRuleGroup", {}); }
  CRefString GetNextRuleGroup(const CRefString& a) override {
    return Name("GetNextRuleGroup", {a});
  }
  CRefString GetRuleGroupText(const CRefString& g) override {
    return Name("GetRuleGroupText", {g});
  }
  int32_t HasRuleGroup(const CRefString& g) override { return Number("HasRuleGroup", {g}); }
  int32_t HasRuleSet(const CRefString& n) override { return Number("HasRuleSet", {n}); }
  CRefString GetRuleSetText(const CRefString& n) override { return Name("GetRuleSetText", {n}); }
  int32_t SetRuleSetText(const CRefString& n, const CRefString& t) override {
    return Number("SetRuleSetText", {n, t});
  }
  CRefString GetRuleSetGroup(const CRefString& n) override {
    return Name("GetRuleSetGroup", {n});
  }
  int32_t UnlockRuleSet(const CRefString& n) override { return Number("UnlockRuleSet", {n}); }
  int32_t LockRuleSet(const CRefString& n) override { return Number("LockRuleSet", {n}); }
  CRefString GetFirstRuleSetOfGroup(const CRefString& g) override {
    return Name("GetFirstRuleSetOfGroup", {g});
  }
  CRefString GetNextRuleSetOfGroup(const CRefString& g, const CRefString& a) override {
    return Name("GetNextRuleSetOfGroup", {g, a});
  }
  int32_t WriteRuleSet(const CRefString& g, const CRefString& n, const CRefString& t,
                       int32_t k) override {
    return Number("WriteRuleSet", {g, n, t}, k);
  }
  int32_t WriteRuleSetAndLock(const CRefString& g, const CRefString& n, const CRefString& t,
                              int32_t k) override {
    return Number("WriteRuleSetAndLock", {g, n, t}, k);
  }
  int32_t DeleteRuleSet(const CRefString& n) override { return Number("DeleteRuleSet", {n}); }
  int32_t CompileRuleSet(const CRefString& n, bool l) override {
    // The bool turns into a number in the log: true is written as 1 and false as 0.
    return Number("CompileRuleSet", {n}, l);
  }
  int32_t CompileRuleSetText(const CRefString& n, const CRefString& t, bool l) override {
    return Number("CompileRuleSetText", {n, t}, l);
  }
  CRefString GetCompileErrorText() override { return Name("GetCompileErrorText", {}); }
  int32_t GetCompileErrorLine() override { return Number("GetCompileErrorLine", {}); }
  int32_t GetCompileState(const CRefString& n) override { return Number("GetCompileState", {n}); }
  int32_t DeleteCompiledBody(const CRefString& n) override {
    return Number("DeleteCompiledBody", {n});
  }
  // Number answers 7, so this is always true. The call is made for its entry in the log.
  bool IsCompiled() override { return Number("IsCompiled", {}) != 0; }
  CBlockDyn GetCompiledBody(const CRefString& n) override {
    // Only the entry in the log counts; the number is dropped and an empty block goes back.
    Number("GetCompiledBody", {n});
    return CBlockDyn();
  }
  int32_t GetRuleSetKind(const CRefString& n) override { return Number("GetRuleSetKind", {n}); }
  int32_t SetRuleSetKind(const CRefString& n, int32_t k) override {
    return Number("SetRuleSetKind", {n}, k);
  }
  int32_t UpdateRuleSet(const CRefString& g, const CRefString& n, const CRefString& t,
                        int32_t k) override {
    return Number("UpdateRuleSet", {g, n, t}, k);
  }
  CRefString GetFirstRuleKey() override { return Name("GetFirstRuleKey", {}); }
  CRefString GetNextRuleKey(const CRefString& a) override { return Name("GetNextRuleKey", {a}); }
  CRefString GetFirstKeyOfGroup(const CRefString& g) override {
    return Name("GetFirstKeyOfGroup", {g});
  }
  CRefString GetNextKeyOfGroup(const CRefString& g, const CRefString& a) override {
    return Name("GetNextKeyOfGroup", {g, a});
  }
  CRefString GetFirstKeyOfRuleSet(const CRefString& n) override {
    return Name("GetFirstKeyOfRuleSet", {n});
  }
  CRefString GetNextKeyOfRuleSet(const CRefString& n, const CRefString& a) override {
    return Name("GetNextKeyOfRuleSet", {n, a});
  }
  CRefString GetFirstRuleSetOfKey(const CRefString& k) override {
    return Name("GetFirstRuleSetOfKey", {k});
  }
  CRefString GetNextRuleSetOfKey(const CRefString& k, const CRefString& a) override {
    return Name("GetNextRuleSetOfKey", {k, a});
  }
  CNumberedNameList GetKeyedRules(const CRefString& k) override {
    Number("GetKeyedRules", {k});
    return CNumberedNameList();
  }
  int32_t GetRuleSetNumberInKey(const CRefString& n, const CRefString& k) override {
    return Number("GetRuleSetNumberInKey", {n, k});
  }
  int32_t AddRuleSetToKey(const CRefString& n, const CRefString& k, int32_t number) override {
    return Number("AddRuleSetToKey", {n, k}, number);
  }
  int32_t RemoveRuleSetFromKey(const CRefString& n, const CRefString& k) override {
    return Number("RemoveRuleSetFromKey", {n, k});
  }
  int32_t RemoveRuleSetFromKeys(const CRefString& n) override {
    return Number("RemoveRuleSetFromKeys", {n});
  }
  CRefString CreateUniqueKey() override { return Name("CreateUniqueKey", {}); }
  bool IsComplete() override { return true; }
  bool IsModifiable() override { return true; }

 private:
  // Logs "Op(a,b,n)" and answers 7 with the status left as asked.
  int32_t Number(const char* op, std::initializer_list<CRefString> texts, int32_t number = -100) {
    // The default -100 stands for a request without a numeric argument. It must stay a value that
    // no test passes, because Log leaves it out.
    Log(op, texts, number);
    // The same number for every request: a test that gets 7 knows that the rule base's answer came
    // through unchanged, and one that gets 1 knows that it was turned into a truth value.
    return 7;
  }
  CRefString Name(const char* op, std::initializer_list<CRefString> texts) {
    Log(op, texts, -100);
    // Answers the name of the operation, so the result shows which method was reached even without
    // the log.
    return CRefString(op);
  }
  // Builds one line per call: the operation SetRuleSetKind with the text a and the number 5
  // becomes "SetRuleSetKind(a,5)". The line replaces the previous one, so the log shows the last
  // call only.
  void Log(const char* op, std::initializer_list<CRefString> texts, int32_t number) {
    std::string line = std::string(op) + "(";
    bool first = true;
    for (const CRefString& text : texts) {
      // The comma depends on the position and not on the text, so an empty argument stays visible:
      // a group added with an empty text is logged as "AddRuleGroup(a,)".
      line += (first ? "" : ",") + Text(text);
      first = false;
    }
    if (number != -100) line += (first ? "" : ",") + std::to_string(number);
    *log_ = line + ")";
    // Set on every logged call, so a status of 0 in nextStatus also wipes out what an earlier call
    // left.
    SetStatus(nextStatus);
  }

  std::string* log_;
};

class CFakeInterpreter : public CRuleInterpreter {
 public:
  // Records how it was asked to go on and runs nothing. The test reads the modes to see how
  // DebugStep translated its code.
  int32_t Continue(int32_t mode) override {
    modes.push_back(mode);
    return answer;
  }
  CRefString GetStatusText() const override { return "running"; }
  CRefString GetCurrentRulesetName() const override { return "main"; }
  CTreePath GetCurrentNodePath() const override { return CTreePath(); }
  CTreePath GetTestedNodePath() const override { return CTreePath(); }
  CObjectRef GetRootNode() const override { return CObjectRef(); }
  // Differs from the break rule set the test gives the session, so that it is clear which of the
  // two the engine answers during a run.
  CRefString GetSessionText() const override { return "own break"; }

  std::vector<int32_t> modes;
  // What Continue returns. With 0 DebugStep answers 0, and with another value such as 2 it answers
  // 1, the end of the run.
  int32_t answer = 0;
};

// A driver that appends "done" to the output, calls the progress callback
// and fails when told to; its stepwise entry hands out a fake interpreter.
class CFakeDriver : public CRuleRunDriver {
 public:
  // The rule base passes into the driver's ownership, while the caches come in by reference. The
  // fixture that creates the driver keeps them as members of its own.
  CFakeDriver(CCompiledProcedureCache& compiled, CSecondProcedureCache& second,
              std::unique_ptr<CRuleBase> ruleBase)
      : CRuleRunDriver("fake.VPR", 1000, 1002, compiled, second, std::move(ruleBase)) {}

  void RunSentence(CEngineSession* session, CSharedWordList& input, CSharedWordList& output,
                   CSentenceContextRef&, const CObjectRef&, const COptionValueSource&,
                   ProgressCallback callback, void* argument) override {
    // Kept so that a test can check that the engine passes on its own record and not a copy of it.
    sessionSeen = session;
    (void)output.AppendPair(input.GetText(0), "done");
    // A session may run without a progress callback, so a null one is skipped.
    if (callback != nullptr) callback(argument);
    // The output has already been appended and the callback called when the failure is reported.
    // The engine has to go by the status and not by whether there is output.
    if (fail) SetStatus(4);
  }
  void RunSentenceStepwise(CEngineSession*, CSharedWordList&, CSharedWordList&,
                           CSentenceContextRef&, const CObjectRef&,
                           CRuleInterpreterHandle& interpreter, const COptionValueSource&) override {
    // A new interpreter for each run, handed over to the handle. The test gets at it again through
    // the session's debugRun.
    interpreter = CRuleInterpreterHandle(new CFakeInterpreter());
    // The failure is left on the handle and not on the driver, although an interpreter is there.
    // The engine has to look at the handle's status before it accepts the run.
    if (fail) interpreter.SetStatus(9);
  }

  CEngineSession* sessionSeen = nullptr;
  bool fail = false;
};

class EngineDriverTest : public TranslationEngineTest {
 protected:
  // Starts the engine and gives session 0 its first direction's analysers
  // with the fake driver over a logging rule base.
  void SetUpDriver() {
    // The engine and the session come first, because the session's record supplies the analysers
    // and the option set that are kept below.
    Start();
    session_ = Open();
    auto ruleBase = std::make_unique<CLoggingRuleBase>(&log_);
    // The plain pointer is taken before the rule base is moved into the driver. It stays valid as
    // long as driver_ lives and lets tests set nextStatus.
    ruleBase_ = ruleBase.get();
    driver_ = std::make_unique<CFakeDriver>(compiled_, second_, std::move(ruleBase));
    CEngineSession& record = *CEngineInternals::GetSession(*engine_, session_);
    // Puts the settings together again with the same analysers and options and exchanges the
    // driver. The settings take a plain pointer, so driver_ has to stay alive while the session is
    // used.
    record.direction = CDirectionSettings(
        record.direction.GetSourceAnalyser(), record.direction.GetTargetAnalyser(), nullptr,
        nullptr, driver_.get(), record.direction.GetOptionSet());
  }

  std::string log_;
  CLoggingRuleBase* ruleBase_ = nullptr;
  // The two caches are declared before driver_ and so are destroyed after it, which the references
  // held by the driver require.
  CCompiledProcedureCache compiled_;
  CSecondProcedureCache second_;
  std::unique_ptr<CFakeDriver> driver_;
  int32_t session_ = -1;
};

TEST_F(EngineDriverTest, RuleRequestsForwardTheirArgumentsInCallOrder) {
  SetUpDriver();
  CTranslationEngine& e = *engine_;
  const int32_t s = session_;
  const CWideString a = Wide("a");
  const CWideString b = Wide("b");
  const CWideString c = Wide("c");
  // Each row gives a request, its answer and the rule base call expected behind it. The names do
  // not always match: AddRuleSet and ReplaceRuleSet both end in WriteRuleSet, RenameRuleSet in
  // UpdateRuleSet, and GetFirstRuleSetOfKey in GetFirstKeyOfGroup. AddRuleSetToKey only asks for
  // the number in the key. HasRuleGroup, HasRuleSet and IsRuleBaseCompiled turn the 7 into 1,
  // while HasCompiledRuleSet passes it on.
  const struct {
    std::function<std::string()> call;
    const char* answer;
    const char* logged;
  } cases[] = {
      {[&] { return N(e.CreateRuleBase(s, a)); }, "7", "AddRuleGroup(a,)"},
      {[&] { return N(e.DeleteRuleGroup(s, a)); }, "7", "DeleteRuleGroup(a)"},
      {[&] { return W(e.GetFirstRuleGroup(s)); }, "GetFirstRuleGroup", "GetFirstRuleGroup()"},
      {[&] { return W(e.GetNextRuleGroup(s, a)); }, "GetNextRuleGroup", "GetNextRuleGroup(a)"},
      {[&] { return N(e.HasRuleGroup(s, a)); }, "1", "HasRuleGroup(a)"},
      {[&] { return N(e.HasRuleSet(s, a)); }, "1", "HasRuleSet(a)"},
      {[&] { return W(e.GetRuleSetText(s, a)); }, "GetRuleSetText", "GetRuleSetText(a)"},
      {[&] { return N(e.SetRuleSetText(s, a, b)); }, "7", "SetRuleSetText(a,b)"},
      {[&] { return W(e.GetRuleSetGroup(s, a)); }, "GetRuleSetGroup", "GetRuleSetGroup(a)"},
      {[&] { return N(e.LockRuleSet(s, a)); }, "7", "LockRuleSet(a)"},
      {[&] { return N(e.UnlockRuleSet(s, a)); }, "7", "UnlockRuleSet(a)"},
      {[&] { return N(e.RenameRuleSet(s, a, b, c, 4)); }, "7", "UpdateRuleSet(a,b,c,4)"},
      {[&] { return W(e.GetFirstRuleSetOfGroup(s, a)); }, "GetFirstRuleSetOfGroup",
       "GetFirstRuleSetOfGroup(a)"},
      {[&] { return W(e.GetNextRuleSetOfGroup(s, a, b)); }, "GetNextRuleSetOfGroup",
       "GetNextRuleSetOfGroup(a,b)"},
      {[&] { return N(e.AddRuleSet(s, a, b, c, 2)); }, "7", "WriteRuleSet(a,b,c,2)"},
      {[&] { return N(e.DeleteRuleSet(s, a)); }, "7", "DeleteRuleSet(a)"},
      {[&] { return N(e.ReplaceRuleSet(s, a, b, c, 3)); }, "7", "WriteRuleSet(a,b,c,3)"},
      {[&] { return N(e.CompileRuleSet(s, a, 1)); }, "7", "CompileRuleSet(a,1)"},
      {[&] { return N(e.CheckRuleText(s, a, b, 0)); }, "7", "CompileRuleSetText(a,b,0)"},
      {[&] { return W(e.GetCompileErrorText(s)); }, "GetCompileErrorText",
       "GetCompileErrorText()"},
      {[&] { return N(e.GetCompileErrorLine(s)); }, "7", "GetCompileErrorLine()"},
      {[&] { return N(e.HasCompiledRuleSet(s, a)); }, "7", "GetCompileState(a)"},
      {[&] { return N(e.IsRuleBaseCompiled(s)); }, "1", "IsCompiled()"},
      {[&] { return N(e.GetRuleSetNumber(s, a)); }, "7", "GetRuleSetKind(a)"},
      {[&] { return N(e.SetRuleSetNumber(s, a, 5)); }, "7", "SetRuleSetKind(a,5)"},
      {[&] { return W(e.GetFirstRuleKey(s)); }, "GetFirstRuleKey", "GetFirstRuleKey()"},
      {[&] { return W(e.GetNextRuleKey(s, a)); }, "GetNextRuleKey", "GetNextRuleKey(a)"},
      {[&] { return W(e.GetFirstRuleSetOfKey(s, a)); }, "GetFirstKeyOfGroup",
       "GetFirstKeyOfGroup(a)"},
      {[&] { return W(e.GetNextRuleSetOfKey(s, a, b)); }, "GetNextKeyOfGroup",
       "GetNextKeyOfGroup(a,b)"},
      {[&] { return W(e.FindRuleKey(s, a)); }, "GetFirstKeyOfRuleSet", "GetFirstKeyOfRuleSet(a)"},
      {[&] { return W(e.FindNextRuleKey(s, a, b)); }, "GetNextKeyOfRuleSet",
       "GetNextKeyOfRuleSet(a,b)"},
      {[&] { return W(e.GetRuleKeyEntry(s, a)); }, "GetFirstRuleSetOfKey",
       "GetFirstRuleSetOfKey(a)"},
      {[&] { return W(e.GetRuleKeyEntryAt(s, a, b)); }, "GetNextRuleSetOfKey",
       "GetNextRuleSetOfKey(a,b)"},
      {[&] { return N(e.AddRuleSetToKey(s, a, b)); }, "7", "GetRuleSetNumberInKey(a,b)"},
      {[&] { return N(e.InsertRuleSetIntoKey(s, a, b, 6)); }, "7", "AddRuleSetToKey(a,b,6)"},
      {[&] { return N(e.RemoveRuleSetFromKey(s, a, b)); }, "7", "RemoveRuleSetFromKey(a,b)"},
      {[&] { return N(e.RemoveRuleSetFromKeys(s, a)); }, "7", "RemoveRuleSetFromKeys(a)"},
      {[&] { return W(e.CreateUniqueRuleKey(s)); }, "CreateUniqueKey", "CreateUniqueKey()"},
  };
  for (const auto& c : cases) {
    // Without this, a request that never reached the rule base could be matched by the line of the
    // row before.
    log_.clear();
    // Any value other than 0 would do; it only has to be recognisable when it comes out at the
    // session.
    ruleBase_->nextStatus = 35;
    EXPECT_EQ(c.call(), c.answer) << c.logged;
    EXPECT_EQ(log_, c.logged);
    // The rule base's status becomes the session's, and is taken from it.
    EXPECT_EQ(ruleBase_->GetStatus(), 0) << c.logged;
    // Read after the rule base's own status was found to be 0: the status has moved and not been
    // copied, so it cannot be reported a second time by a later request.
    EXPECT_EQ(e.TakeSessionStatus(s), 35) << c.logged;
  }
}

// A compiler that fails on "oops" and otherwise spells its input.
class CEchoCompiler : public CRuleTextCompiler {
 public:
  CBlockDyn Compile(const CRefString& text, int32_t, bool, CRefString& errorText,
                    int32_t& errorLine) override {
    // Reset on both paths, so a caller never sees the line of an earlier compilation.
    errorLine = 0;
    if (Text(text).find("oops") != std::string::npos) {
      errorText = "unknown word";
      return CBlockDyn();
    }
    // The error text belongs to the caller and may still hold an earlier message, which a success
    // has to remove.
    errorText.SetNull();
    // The compiled body is simply the bytes of the text. That is enough for a rule set to count as
    // compiled without a real compiler.
    return CBlockDyn::FromBytes(text.GetText(), text.GetLength());
  }
};

// The rule requests on the direction's real rule base: a protected general
// rule base with the user's rule base chained over it.
TEST_F(EngineDriverTest, RuleRequestsWorkOnTheDirectionsChainedRuleBase) {
  // Does the steps of SetUpDriver by hand, since the driver here gets a rule base opened from
  // files and not the logging one.
  Start();
  session_ = Open();
  ASSERT_FALSE(GetProgramDirectory().IsEmpty());
  CEchoCompiler compiler;
  {
    // Lives in a block of its own, so that this rule base is closed before OpenRuleBase opens the
    // chain.
    CCtreeRuleBase general("ESGEN", 1000, 1001, &compiler);
    ASSERT_EQ(general.AddRuleGroup("phrases", ""), 0);
    ASSERT_EQ(general.WriteRuleSet("phrases", "main", "Walk();", 10), 0);
    ASSERT_EQ(general.CompileRuleSet("main", false), 0);
    // Comes last: the group, the rule set and its compiled body have to be written while the rule
    // base still accepts changes.
    ASSERT_EQ(general.SetModifiable(false), 0);
  }
  std::unique_ptr<CRuleBase> ruleBase(OpenRuleBase("", 1000, 1001, &compiler));
  // Without this check a single, writable rule base would pass many of the lines below and the
  // test would say nothing about the chain.
  ASSERT_NE(dynamic_cast<CRuleBaseChain*>(ruleBase.get()), nullptr);
  driver_ = std::make_unique<CFakeDriver>(compiled_, second_, std::move(ruleBase));
  CEngineSession& record = *CEngineInternals::GetSession(*engine_, session_);
  record.direction = CDirectionSettings(record.direction.GetSourceAnalyser(),
                                        record.direction.GetTargetAnalyser(), nullptr, nullptr,
                                        driver_.get(), record.direction.GetOptionSet());
  CTranslationEngine& e = *engine_;
  const int32_t s = session_;

  // The group "phrases" belongs to the protected rule base. The write is refused and not diverted
  // into the user's rule base.
  EXPECT_EQ(e.AddRuleSet(s, Wide("phrases"), Wide("extra"), Wide("t"), 10),
            CRuleBaseChain::kRefusedWrite);
  // A new group goes into the user's rule base, and the writes into "mine" that follow are
  // accepted.
  EXPECT_EQ(e.CreateRuleBase(s, Wide("mine")), 0);
  EXPECT_EQ(e.AddRuleSet(s, Wide("mine"), Wide("walk"), Wide("Walk();"), 12), 0);
  EXPECT_EQ(e.CompileRuleSet(s, Wide("walk"), 0), 0);
  EXPECT_EQ(e.HasCompiledRuleSet(s, Wide("walk")), 101);
  EXPECT_TRUE(e.IsRuleBaseCompiled(s));
  // The walk over the groups crosses from one rule base to the other: "mine" is the user's and
  // "phrases" the general one's. The caller sees a single list.
  EXPECT_EQ(W(e.GetFirstRuleGroup(s)), "mine");
  EXPECT_EQ(W(e.GetNextRuleGroup(s, Wide("mine"))), "phrases");

  // The rule-set name comes first, the key second.
  EXPECT_EQ(e.InsertRuleSetIntoKey(s, Wide("walk"), Wide("house"), 3), 0);
  // The rule set is in the key already, under the number 3 given above. The request answers this
  // number and adds nothing.
  EXPECT_EQ(e.AddRuleSetToKey(s, Wide("walk"), Wide("house")), 3);
  EXPECT_EQ(W(e.GetRuleKeyEntry(s, Wide("house"))), "walk");
  EXPECT_EQ(e.RemoveRuleSetFromKey(s, Wide("walk"), Wide("house")), 0);
  // "walk" was the only rule set in the key "house". With its last entry gone the key is no longer
  // listed either.
  EXPECT_EQ(W(e.GetFirstRuleKey(s)), "");

  EXPECT_EQ(e.CheckRuleText(s, Wide("draft"), Wide("oops"), 0), CRuleBase::kNotDone);
  // The message comes from the compiler and is fetched in a request of its own, so it has to
  // survive the failed check until it is asked for.
  EXPECT_EQ(W(e.GetCompileErrorText(s)), "unknown word");
  EXPECT_EQ(e.CheckRuleText(s, Wide("draft"), Wide("fine"), 0), 0);
  EXPECT_EQ(e.HasRuleSet(s, Wide("draft")), false) << "a checked text stores nothing";
  // The refused write and the failed check further up left nothing here, because every rule
  // request replaces the status by its own. A caller has to take the status right after the
  // request it is interested in.
  EXPECT_EQ(e.TakeSessionStatus(s), 0);
}

TEST_F(EngineDriverTest, EveryRuleRequestOverwritesTheSessionStatus) {
  SetUpDriver();
  // Leaves status 12 pending, which the successful rule request must replace by its own 0. The
  // earlier refusal is lost if nobody takes it first.
  engine_->SetSessionDirection(session_, -1);
  ruleBase_->nextStatus = 0;
  EXPECT_TRUE(engine_->HasRuleSet(session_, Wide("x")));
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
}

TEST_F(TranslationEngineTest, WithoutARuleBaseRuleRequestsFailWithStatus1) {
  // The directions of the plain installation come without a rule base, so no fake is needed. The
  // answers match those for a bad session index, and status 1 is what tells the two cases apart.
  Start();
  const int32_t session = Open();
  EXPECT_EQ(engine_->CreateRuleBase(session, Wide("r")), -1);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 1);
  EXPECT_EQ(W(engine_->GetFirstRuleKey(session)), "");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 1);
  EXPECT_EQ(engine_->AddRuleSetToKey(session, Wide("k"), Wide("r")), 65535);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 1);
  EXPECT_FALSE(engine_->IsRuleBaseCompiled(session));
  EXPECT_EQ(engine_->TakeSessionStatus(session), 1);
}

TEST_F(EngineDriverTest, SessionInputRunsThroughTheDriverWithTheProgressCallback) {
  SetUpDriver();
  int calls = 0;
  // The lambda captures nothing, so it converts to the plain function pointer the engine takes.
  // The counter travels in the argument that the engine passes back with each call.
  engine_->SetProgressCallback([](void* argument) { ++*static_cast<int*>(argument); }, &calls);
  CSharedWordList input;
  ASSERT_TRUE(input.AppendPair("Haus", " "));
  engine_->SetSessionInput(session_, input, CSentenceContextRef(), CObjectRef());
  EXPECT_TRUE(engine_->TranslateSessionInput(session_));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(driver_->sessionSeen, CEngineInternals::GetSession(*engine_, session_));
  // The fake driver appended the input text together with "done" as its information, so the result
  // is read with GetInfo and not with GetText.
  EXPECT_EQ(Text(engine_->GetSessionOutput(session_).GetInfo(0)), "done");

  driver_->fail = true;
  EXPECT_FALSE(engine_->TranslateSessionInput(session_));
  // The driver's own status was 4. The session reports 11, the same status for any failed run, and
  // the next check shows that the driver's status was cleared, so it cannot spoil the next run.
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 11);
  EXPECT_EQ(driver_->GetStatus(), 0);
  // A status left unread also answers false.
  driver_->fail = false;
  // The driver would succeed this time. The answer is false because status 12 from the refused
  // direction is still pending, so callers should take the status before they translate.
  engine_->SetSessionDirection(session_, -1);
  EXPECT_FALSE(engine_->TranslateSessionInput(session_));
}

TEST_F(EngineDriverTest, DebugRunStepsUntilTheInterpreterEnds) {
  SetUpDriver();
  // Without a run the answer is the same 1 as at the end of a run, and no status is set. A loop
  // that steps until it gets 1 therefore also ends when the run was never started.
  EXPECT_EQ(engine_->DebugStep(session_, '2'), 1);  // no run yet
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
  // Kept by the session itself, so it can be set before any run exists.
  engine_->SetDebugBreakRuleset(session_, Wide("shared"));
  EXPECT_EQ(W(engine_->GetDebugBreakRuleset(session_)), "shared");

  ASSERT_EQ(engine_->BeginDebugTranslation(session_), 0);
  // The cast is right because the fake driver put a CFakeInterpreter into the handle. The pointer
  // is borrowed from the session and good only until the debug run ends.
  auto* interpreter =
      static_cast<CFakeInterpreter*>(CEngineInternals::GetSession(*engine_, session_)->debugRun.Get());
  ASSERT_NE(interpreter, nullptr);
  EXPECT_EQ(W(engine_->GetDebugStatusText(session_)), "running");
  EXPECT_EQ(W(engine_->GetDebugRulesetName(session_)), "main");
  // During a run the interpreter's text is answered in place of the session's own "shared", which
  // comes back after the run.
  EXPECT_EQ(W(engine_->GetDebugBreakRuleset(session_)), "own break");
  // The codes are characters: '2', '3' and '5' select modes 1, 2 and 3. '4' gives mode 0, and so
  // does a code the engine does not know, such as 'x', so an unknown code is no error.
  const struct {
    int32_t code;
    int32_t mode;
  } codes[] = {{'2', 1}, {'3', 2}, {'5', 3}, {'4', 0}, {'x', 0}};
  for (const auto& c : codes) {
    // Emptied each time, so that a size of 1 proves one Continue call for one step.
    interpreter->modes.clear();
    EXPECT_EQ(engine_->DebugStep(session_, c.code), 0);
    ASSERT_EQ(interpreter->modes.size(), 1u);
    EXPECT_EQ(interpreter->modes[0], c.mode) << c.code;
  }
  // Anything but 0 from the interpreter should end the stepping. The 2 also shows that DebugStep
  // answers 1 and does not pass the interpreter's number on.
  interpreter->answer = 2;
  EXPECT_EQ(engine_->DebugStep(session_, '2'), 1);
  // A failure of the interpreter is cleared and becomes status 11.
  interpreter->SetStatus(6);
  EXPECT_EQ(engine_->DebugStep(session_, '2'), 1);
  EXPECT_EQ(interpreter->GetStatus(), 0);
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 11);

  // The session lets go of the run here, so the interpreter pointer is not used after this line.
  engine_->EndDebugTranslation(session_);
  EXPECT_EQ(W(engine_->GetDebugStatusText(session_)), "");
  // With no interpreter left to ask, the session's own break rule set is answered again, unchanged
  // by the run.
  EXPECT_EQ(W(engine_->GetDebugBreakRuleset(session_)), "shared");
}

TEST_F(EngineDriverTest, DebugStartThatFailsAnswers5WithStatus11) {
  SetUpDriver();
  // The fake still hands out an interpreter but marks its handle as failed. The start must go by
  // that status, and the number 9 behind it is replaced by 11 for the session.
  driver_->fail = true;
  EXPECT_EQ(engine_->BeginDebugTranslation(session_), 5);
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 11);
}

// ---- The word map's links ------------------------------------------------------

TEST(SentenceWordLinkTest, AnswersTheContextsLinkOrAnEmptyOne) {
  CSentenceContextRef wordMap;
  CWordLinkRef link;
  link.SetWord("house");
  // Setting position 1 alone leaves position 0 as a gap inside the context, a different case from
  // position 2 past its end.
  wordMap.SetWordLink(1, link);
  EXPECT_EQ(Text(GetSentenceWordLink(wordMap, 1).GetWord()), "house");
  EXPECT_FALSE(GetSentenceWordLink(wordMap, 0).HasLink());
  EXPECT_FALSE(GetSentenceWordLink(wordMap, 2).HasLink());
  EXPECT_FALSE(GetSentenceWordLink(wordMap, -1).HasLink());
  // A null context is treated like one without links, so callers can ask for a link before any
  // word map has been set.
  EXPECT_FALSE(GetSentenceWordLink(CSentenceContextRef(), 0).HasLink());
}

// The German source chain lists "z.B." and "usw." as abbreviations; only
// "usw." is also a headword, so only it has readings.
TEST_F(TranslationEngineTest, KnownWordsAreTheAnalysableAbbreviationsOfTheSourceChain) {
  SEngineInstallationOptions options;
  options.entries["GE"] = {"usw.\tNoun\tetc.\t"};
  Start(options);
  const int32_t session = Open();
  // From German, so that the abbreviations of the German chain are the ones asked. "etc." is no
  // abbreviation there and is answered false.
  engine_->SetSessionDirection(session, Direction(7, 9));
  // "USW." shows that case is ignored. "z.B." is listed but has no reading, and "Haus." is not
  // listed at all, so each of the two conditions fails once by itself.
  const struct {
    const char* word;
    bool known;
  } cases[] = {
      {"usw.", true}, {"USW.", true}, {"z.B.", false}, {"Haus.", false}, {"etc.", false},
  };
  // The document reader asks through its own interface and gets the same answers.
  IMdfKnownWords& documentReaderView = *engine_;
  for (const auto& c : cases) {
    EXPECT_EQ(engine_->IsKnownWord(session, Wide(c.word)), c.known) << c.word;
    // A word that is not known is an ordinary answer and sets no status. Status 11 is kept for the
    // case in which no analyser could be asked.
    EXPECT_EQ(engine_->TakeSessionStatus(session), 0) << c.word;
    EXPECT_EQ(documentReaderView.IsKnownWord(session, Wide(c.word)), c.known) << c.word;
  }
}

}  // namespace translation_engine_test
