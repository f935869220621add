// The inflection-pattern dialog over a real engine with the installation's
// German morphology: the pattern list and its order, the preview, the
// split-point controls that set GerNounPl and Separable, the participle
// choice, and the operations that move the four pattern attributes; and
// the split-point control on its own.
#include "workbench/dialogs/InflectionPatternDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/common/CommandLine.h"
#include "model/rules/ObjectPath.h"
#include "workbench/common/Messages.h"
#include "workbench/inflection/InflectionWindow.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Screenshot.h"
#include "workbench/ui/Services.h"
#include "workbench/ui/SyntheticInput.h"

namespace inflection_pattern_dialog_test {

// These go to the engine and the dialog as plain numbers. The gender is the one asked for, not
// looked up from the word: tests that leave it at kMasculine ask for "Haus" as a masculine noun,
// so its preview names "Masculine plural" and no "Neuter plural".
constexpr uint8_t kNoun = 1;
constexpr uint8_t kAdjective = 2;
constexpr uint8_t kVerb = 3;
constexpr int32_t kMasculine = 1;
// The installation's German noun pattern "Haus, Häuser".
constexpr uint8_t kHausPattern = 42;

// The tests compare sets and control texts as UTF-8 strings. Because Text() writes a whole set out
// in its order, each comparison of attributes also checks the order of the entries and that
// unrelated ones survived.
std::string U(const CRefString& text) { return ToUtf8(text); }
CFeatureSpecSet Set(const char* text) { return CFeatureSpecSet(FromUtf8(text)); }
std::string Text(const CFeatureSpecSet& set) { return U(set.Format()); }

// --- The pattern attributes -------------------------------------------------------------------

TEST(PatternAttributesTest, RemovingANameTakesEveryOneOfItAndKeepsTheOrder) {
  // A stands in the set twice, once bare and once with a value. Removal goes by name alone, so
  // both go, and B and C keep their places.
  CFeatureSpecSet set = Set("+A+B=1+A=2+C");
  RemoveFeatureSpecs(set, CRefString("A"));
  EXPECT_EQ(Text(set), "+B=1+C");
  RemoveFeatureSpecs(set, CRefString("b"));  // names compare exactly
  EXPECT_EQ(Text(set), "+B=1+C");
}

TEST(PatternAttributesTest, CopyingReplacesTheTargetsOnesWithTheSourcesFirst) {
  struct SCase {
    const char* target;
    const char* source;
    const char* expected;
  };
  // The target first loses each entry of the name, then the source's first one is added at the
  // end. In the first row +GerNounPl=5 goes, leaving +X, and 2 is appended while 7 is ignored. In
  // the second the source has none, so 5 and 6 go and nothing replaces them. The third shows that
  // an entry without a value is copied as it is.
  const SCase cases[] = {
      {"+GerNounPl=5+X", "+GerNounPl=2+GerNounPl=7", "+X+GerNounPl=2"},
      {"+GerNounPl=5+X+GerNounPl=6", "+Y", "+X"},
      {"", "+GerNounPl", "+GerNounPl"},
  };
  for (const SCase& c : cases) {
    CFeatureSpecSet target = Set(c.target);
    CopyFeatureSpec(target, Set(c.source), CRefString("GerNounPl"));
    EXPECT_EQ(Text(target), c.expected) << c.target << " <- " << c.source;
  }
}

// The target's own pattern attributes are dropped even where the source has no counterpart:
// +SupressGE disappears although the source never names it. The moved ones are appended as
// GerNounPl, ForceGE, Separable, which is not the order they have in the source. Animate and Human
// are none of the four and stay in their own sets.
TEST(PatternAttributesTest, MovingTakesTheFourNamesOutOfTheSourceAndCopyingKeepsThem) {
  const char* source = "+Animate+ForceGE+Separable=ab+GerNounPl=3";
  const char* target = "+SupressGE+Human";
  CFeatureSpecSet from = Set(source);
  CFeatureSpecSet to = Set(target);
  MovePatternAttributes(from, to);
  EXPECT_EQ(Text(from), "+Animate");
  EXPECT_EQ(Text(to), "+Human+GerNounPl=3+ForceGE+Separable=ab");

  // Both sets are rebuilt because the move has changed them. Mind the arguments:
  // MovePatternAttributes takes the source first, CopyPatternAttributes the target first, and both
  // parameters are feature sets, so swapped arguments would still compile.
  from = Set(source);
  to = Set(target);
  CopyPatternAttributes(to, from);
  EXPECT_EQ(Text(from), source);
  EXPECT_EQ(Text(to), "+Human+GerNounPl=3+ForceGE+Separable=ab");
  EXPECT_STREQ(GetPatternAttributeName(2), "SupressGE");
  // The four names have the indexes 0 to 3. An index just past them answers an empty string, not
  // null, which gives a loop over the names its end.
  EXPECT_STREQ(GetPatternAttributeName(4), "");
}

// --- The split-point control ------------------------------------------------------------------

class SplitPointControlTest : public ::testing::Test {
 protected:
  // The control is built on the dialog and reports to the fixture through OnChange, so changes_
  // tells which operations notify the owner and which are silent.
  void SetUp() override {
    TestApp();
    dialog_ = std::make_unique<sv::ModalDialog>(nullptr, kInflectionPatternDialogResource);
    control_ = std::make_unique<CSplitPointControl>(dialog_.get(), 6);
    control_->ChangeChangeHdl(sv::Link::Of<&SplitPointControlTest::OnChange>(this));
  }
  void TearDown() override {
    // The control goes before the dialog it was built on. The members are declared in the matching
    // order, so their implicit destruction would run the same way round.
    control_.reset();
    dialog_.reset();
  }

  long OnChange(CSplitPointControl*) {
    ++changes_;
    return 0;
  }
  // The middle of the picture's row through the text, at the x offset of a
  // boundary.
  sv::Point AtBoundary(uint32_t k, int32_t dx = 0) const {
    // The text starts one unit in from the left edge, hence the unit added to the character
    // position. The control is six units high, so three units down is its middle. dx shifts the
    // point off the boundary, for points inside a letter or beyond the text.
    return sv::Point(control_->GetUnit() + control_->GetCharPos(k) + dx, 3 * control_->GetUnit());
  }
  std::vector<uint32_t> Painted() {
    // Invalidate and Update force a complete repaint before the pixels are read. CopyPixels alone
    // returns what is on the control already, including what a move has drawn; the strip test
    // depends on that difference.
    control_->Invalidate();
    control_->Update();
    return control_->CopyPixels();
  }

  std::unique_ptr<sv::ModalDialog> dialog_;
  std::unique_ptr<CSplitPointControl> control_;
  int changes_ = 0;
};

TEST_F(SplitPointControlTest, TheSplitCountsFromTheEndOrTheStart) {
  // In ending mode the number passed in counts letters from the end, while GetSplit counts from
  // the start. Here the two agree by coincidence, since 4 - 2 = 2; "Hausboot" with 7 from the end
  // would give 1.
  control_->SetText(CRefString("Haus"), 2, false);
  EXPECT_EQ(control_->GetSplit(), 2);
  EXPECT_FALSE(control_->IsPrefixMode());
  const int16_t u = control_->GetUnit();
  EXPECT_GT(u, 0);
  EXPECT_EQ(control_->GetOutputSizePixel().height, 6 * u);
  EXPECT_EQ(control_->GetCharPos(0), 0);
  for (uint32_t k = 0; k < 4; ++k) EXPECT_LT(control_->GetCharPos(k), control_->GetCharPos(k + 1));
  // The part behind the split is highlighted, here "us", from boundary 2 to boundary 4, each
  // shifted by the unit that the text is set in.
  EXPECT_EQ(control_->GetHighlightRect(),
            sv::Rectangle(control_->GetCharPos(2) + u, u, control_->GetCharPos(4) + u - 1, 5 * u));

  // In prefix mode the number counts from the start and the highlight covers the part before the
  // split, "ab". Its rectangle sits one pixel further right than in ending mode: the left edge is
  // u + 1, and the right edge lacks the - 1.
  control_->SetText(CRefString("abfahren"), 2, true);
  EXPECT_EQ(control_->GetSplit(), 2);
  EXPECT_TRUE(control_->IsPrefixMode());
  EXPECT_EQ(control_->GetHighlightRect(),
            sv::Rectangle(u + 1, u, control_->GetCharPos(2) + u, 5 * u));
  // Setting a text is not a change by the user, so the handler has not been called by either
  // SetText. An owner can fill the control without being told to store the split again.
  EXPECT_EQ(changes_, 0);
}

TEST_F(SplitPointControlTest, ArrowMovesStopAtTheEndsOfTheWord) {
  // Nothing counted from the end puts the split behind the last letter, at 2. A step right has
  // nowhere to go; three steps left run 2, 1, 0 and then stay at 0.
  control_->SetText(CRefString("ab"), 0, false);
  EXPECT_EQ(control_->GetSplit(), 2);
  control_->MoveRight();
  EXPECT_EQ(control_->GetSplit(), 2);
  control_->MoveLeft();
  control_->MoveLeft();
  control_->MoveLeft();
  EXPECT_EQ(control_->GetSplit(), 0);
  // An empty word counted from the end starts below 0 and comes back to 0.
  control_->SetText(CRefString(), 3, false);
  // SetText does not limit the split: length 0 minus 3 gives -3. One step right then lands on 0,
  // the only boundary an empty word has, rather than on -2.
  EXPECT_EQ(control_->GetSplit(), -3);
  control_->MoveRight();
  EXPECT_EQ(control_->GetSplit(), 0);
}

TEST_F(SplitPointControlTest, APointSplitsAtTheNearerBoundaryAndTheMiddleGoesLeft) {
  control_->SetText(CRefString("Wagen"), 0, true);
  // These are the two edges of the "a" in "Wagen", and middle is the distance from its left edge
  // to its centre, rounded down. If the letter ran from 10 to 17, the centre would be 27 / 2 = 13
  // and middle 3: an offset of 3 still splits before the letter, an offset of 4 behind it.
  const int32_t left1 = control_->GetCharPos(1);
  const int32_t right1 = control_->GetCharPos(2);
  const int32_t middle = (left1 + right1) / 2 - left1;
  struct SCase {
    sv::Point point;
    int32_t expected;
  };
  const SCase cases[] = {
      {sv::Point(0, 0), 0},                            // left of the text
      {AtBoundary(5, 40), 5},                          // beyond its end
      {AtBoundary(5), 5},                              // on the last boundary
      {AtBoundary(1), 1},                              // on a boundary
      {AtBoundary(1, middle), 1},                      // on a character's middle
      {AtBoundary(1, middle + 1), 2},                  // right of the middle
      {AtBoundary(1, std::max(0, middle - 1)), 1},     // left of the middle
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(control_->SplitAtPoint(c.point), c.expected) << c.point.x;
  }
}

TEST_F(SplitPointControlTest, MovingTheSplitTogglesOnlyTheStripBetweenTheBoundaries) {
  dialog_->Show();
  for (bool prefix : {false, true}) {
    // Both modes have to begin at split 1 of the eight letters: 7 from the end gives 8 - 7 = 1,
    // and 1 from the start is 1 already. In the same way 3 from the end and 5 from the start both
    // mean split 5 further down.
    control_->SetText(CRefString("Hausboot"), prefix ? 1 : 7, prefix);
    const std::vector<uint32_t> atOne = Painted();
    control_->MoveSplit(5);
    // Read without a repaint, so that the pixels are those MoveSplit drew itself. Calling
    // Painted() here would hide an error in the strip it toggles.
    const std::vector<uint32_t> moved = control_->CopyPixels();
    EXPECT_NE(moved, atOne);
    // What the moves drew is what a fresh paint of the new split draws.
    control_->SetText(CRefString("Hausboot"), prefix ? 5 : 3, prefix);
    EXPECT_EQ(Painted(), moved) << (prefix ? "prefix" : "ending");
    // Toggling the same strip a second time has to restore the first picture exactly. A strip one
    // pixel too wide or too narrow in one direction would leave a trace here.
    control_->MoveSplit(1);
    EXPECT_EQ(control_->CopyPixels(), atOne) << (prefix ? "prefix" : "ending");
  }
  dialog_->Hide();
}

TEST_F(SplitPointControlTest, DraggingReportsEveryMoveAndTheReleaseButNotThePress) {
  dialog_->Show();
  control_->SetText(CRefString("Wagen"), 0, false);
  // The press moves the split to 4 at once but does not notify, so an owner that refreshes on the
  // change handler does nothing until the mouse moves or is released.
  sv::SendMouseButtonDown(*control_, AtBoundary(4));
  EXPECT_EQ(control_->GetSplit(), 4);
  EXPECT_EQ(changes_, 0);
  sv::SendMouseMove(*control_, AtBoundary(2), sv::MOUSE_LEFT);
  EXPECT_EQ(control_->GetSplit(), 2);
  EXPECT_EQ(changes_, 1);
  // The release is a position of its own: it takes the split from 2 to 3 and reports it, although
  // no move to 3 came before.
  sv::SendMouseButtonUp(*control_, AtBoundary(3));
  EXPECT_EQ(control_->GetSplit(), 3);
  EXPECT_EQ(changes_, 2);
  // Without a button held the mouse no longer drags, so neither the split nor the count changes
  // after the release.
  sv::SendMouseMove(*control_, AtBoundary(1));
  EXPECT_EQ(control_->GetSplit(), 3);
  EXPECT_EQ(changes_, 2);
  dialog_->Hide();
}

// --- The dialog -------------------------------------------------------------------------------

class InflectionPatternDialogTest : public CWorkbenchEngineTest {
 protected:
  // The definition files are written after Start() and before the first OpenPair(), so that they
  // are in place when a session opens. A failed ASSERT in here keeps GoogleTest from running the
  // body of the test.
  void SetUp() override {
    TestApp();
    Start(Options());
    // The names of the forms, which the preview puts before them.
    const struct {
      const char* folder;
      const char* name;
    } kDefinitions[] = {{"english", "English"}, {"german", "German"},     {"spanish", "Spanish"},
                        {"french", "French"},   {"italian", "Italian"},   {"portuguese", "Portug"}};
    for (const auto& definition : kDefinitions) {
      const std::string text = ShippedLanguageDefinition(definition.folder, definition.name);
      ASSERT_FALSE(text.empty()) << definition.name;
      ASSERT_TRUE(Installation().WriteFile(std::string(definition.name) + ".idf", text));
    }
    german_ = OpenPair("GE");
    ASSERT_FALSE(german_.IsEmpty());
  }
  // SetUp() calls this, not a constructor, so the override of a derived fixture takes effect. Here
  // the default installation is enough, as the tests on this fixture need no further dictionary
  // entries.
  virtual SEngineInstallationOptions Options() const { return SEngineInstallationOptions(); }
  void TearDown() override {
    // The session is let go before the base class tears down what it was opened on. Assigning an
    // empty session does that now; the member's own destructor would run only after TearDown().
    german_ = CPairSession();
    CWorkbenchEngineTest::TearDown();
  }

  // Builds a dialog without showing it, so a test can call its handlers directly. With no session
  // given it works on german_, with no code the word comes without a pattern of its own, and
  // attributes is the written form of a feature set, such as "+Animate+GerNounPl=2".
  std::unique_ptr<CInflectionPatternDialog> Make(const char* word, uint8_t partOfSpeech,
                                                 uint8_t code = kNoPatternCode,
                                                 const char* attributes = "",
                                                 const CPairSession* session = nullptr,
                                                 int32_t gender = kMasculine) {
    return std::make_unique<CInflectionPatternDialog>(
        nullptr, kInflectionPatternDialogResource, session ? *session : german_,
        FromUtf8(word), partOfSpeech, gender, code, Set(attributes));
  }
  // The forms the engine gives for the dialog's current pattern and set,
  // under their names as the preview shows them.
  std::string EngineForms(CInflectionPatternDialog& dialog, const char* word,
                          uint8_t partOfSpeech) {
    // The engine is asked again with the dialog's present pattern and attributes, so a preview
    // that was not refreshed after a change differs from this text. It asks german_, so it fits
    // only dialogs made on that session.
    const CWideString wide = FromUtf8(word).ToWide();
    const uint8_t code = dialog.GetCurrentPattern().code;
    const int32_t count =
        german_.GetInflectedFormCount(wide, partOfSpeech, code, &dialog.GetAttributes());
    CRefStringArray forms;
    for (int32_t i = 0; i < count; ++i) {
      EXPECT_TRUE(forms.Add(CRefString::FromWide(
          german_.GetInflectedForm(wide, partOfSpeech, code, &dialog.GetAttributes(), i))));
    }
    // Naming and formatting go through the dialog's own NameForms and the shared FormatPreview. A
    // comparison with this text therefore checks the forms, not their names; the preview tests
    // spell the names out.
    const CInflectionPreviewRowArray rows = dialog.NameForms(forms);
    // Without this an empty preview would equal an empty expectation and the comparison would pass
    // without showing anything.
    EXPECT_GT(rows.GetCount(), 0u) << word;
    return U(FormatPreview(rows));
  }
  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  // Runs the dialog; the action runs once its loop runs.
  using Action = void (*)(CInflectionPatternDialog&);
  // Action is a plain function pointer, so the lambdas passed in cannot capture; they reach
  // everything through the dialog they are given. The value returned is the dialog's result, 1 for
  // OK and 0 for Cancel.
  static short ExecuteWith(CInflectionPatternDialog& dialog, Action action) {
    return ExecuteAndAct(dialog, [&] { action(dialog); });
  }

  CPairSession german_;
};

TEST_F(InflectionPatternDialogTest, PatternsTheEndingRuleProposesComeFirst) {
  const CWideString word = CRefString("Haus").ToWide();
  // The rule's proposal decides the expected order, so it is asked of the engine and not written
  // down. The two assertions below keep the test meaningful: without a proposal, or with a single
  // pattern, there would be no order to check.
  const uint8_t proposed = german_.MatchesEndingRule(word, kNoun, kMasculine);
  const int32_t count = german_.GetInflectionPatternCount(word, kNoun, kMasculine);
  ASSERT_GT(count, 1);
  ASSERT_NE(proposed, kNoPatternCode);
  std::vector<uint8_t> expected;
  size_t front = 0;
  // Entries with the proposed code go to the front and the others keep the engine's order. If the
  // engine listed 5, 42, 7 and proposed 42, the result would be 42, 5, 7. Inserting at the front
  // reverses several proposed entries, which does not matter here because only their equal codes
  // are compared.
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t code = german_.GetInflectionPattern(kNoun, word, kMasculine, i).code;
    if (code == proposed) {
      expected.insert(expected.begin(), code);
      ++front;
    } else {
      expected.push_back(code);
    }
  }
  ASSERT_GE(front, 1u);

  auto dialog = Make("Haus", kNoun, kHausPattern);
  ASSERT_EQ(dialog->GetPatternCount(), count);
  std::vector<uint8_t> listed;
  // List entry i has to belong to pattern i, since the selected position is used as an index into
  // the patterns. Sorting one without the other would make OK answer the wrong code.
  for (uint32_t i = 0; i < dialog->GetPatterns().GetCount(); ++i) {
    listed.push_back(dialog->GetPatterns().GetAt(i).code);
    EXPECT_EQ(U(dialog->GetPatternList().GetEntry(static_cast<uint16_t>(i))),
              U(dialog->GetPatterns().GetAt(i).text));
  }
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(dialog->GetPatternList().GetEntryCount(), count);  // the measuring entry is gone
  // The reading's pattern is selected and previewed.
  const uint16_t selected = dialog->GetSelectedIndex();
  EXPECT_EQ(dialog->GetPatterns().GetAt(selected).code, kHausPattern);
  EXPECT_EQ(dialog->GetPatternList().GetSelectEntryPos(), selected);
  EXPECT_EQ(U(dialog->GetPatternList().GetEntry(selected)), "Haus, Häuser");
  const std::string preview = U(dialog->GetPreview().GetText());
  EXPECT_EQ(preview, EngineForms(*dialog, "Haus", kNoun));
  EXPECT_TRUE(Contains(preview, "Häusern")) << preview;
  EXPECT_EQ(U(dialog->GetHeadwordLabel().GetText()), "Ursprungswort:  Haus");

  // Choosing another pattern previews its forms; OK answers its code.
  const uint16_t other = selected == 0 ? 1 : 0;
  // The test selects the entry and then calls the handler itself; the handler takes over the new
  // selection and refreshes the preview.
  dialog->GetPatternList().SelectEntryPos(other);
  dialog->OnPatternSelect(&dialog->GetPatternList());
  EXPECT_EQ(dialog->GetSelectedIndex(), other);
  EXPECT_EQ(U(dialog->GetPreview().GetText()), EngineForms(*dialog, "Haus", kNoun));
  EXPECT_NE(U(dialog->GetPreview().GetText()), preview);
  dialog->OnOK(nullptr);
  EXPECT_EQ(dialog->GetPatternCode(), dialog->GetPatterns().GetAt(other).code);
}

// The preview's line of one form name ("Neuter plural: ...").
std::string PreviewLine(const std::string& preview, const std::string& formName) {
  // Looks at one line at a time. A line matches only if it begins with the name and ": ", so
  // "Present" does not find a longer name that starts with the same word. The last line needs no
  // line break: its end is the text's size, and the next start, one past that, ends the loop.
  size_t start = 0;
  while (start <= preview.size()) {
    size_t end = preview.find('\n', start);
    if (end == std::string::npos) end = preview.size();
    const std::string line = preview.substr(start, end - start);
    if (line.rfind(formName + ": ", 0) == 0) return line;
    start = end + 1;
  }
  // The marker serves two purposes: it appears in the failure message of a form name that should
  // be there, and the check for an absent name compares with it.
  return "(no line of " + formName + ")";
}

// Cuts "a; b" at "; " into "a" and "b". What follows the last separator is added after the loop,
// so the result has at least one part, an empty one for an empty text. The separator must not be
// empty, or the search would never advance.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size()) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Words of four source languages.
class InflectionPatternPreviewTest : public InflectionPatternDialogTest {
 protected:
  // The pattern is the seventh field, so the tabs of empty attributes, comment and phrase have to
  // stay. The further pairs open the other source languages, and +Feminine agrees with the gender
  // 2 that the tests ask for with "casa" and "maison".
  SEngineInstallationOptions Options() const override {
    // Headword, class, translation, attributes, comment, phrase, pattern.
    return SEngineInstallationOptions()
        .Pairs({"EG", "ES", "SP", "EF"})
        .Entries("GE", {"machen\tVerb\tmake\t\t\t\t1"})
        .Entries("SP", {"hablar\tVerb\tfalar\t\t\t\t1", "casa\tNoun\tcasa\t+Feminine\t\t\t1"})
        .Entries("FE", {"maison\tNoun\thouse\t+Feminine\t\t\t1"});
  }
};

TEST_F(InflectionPatternPreviewTest, EachPreviewFormStandsUnderItsNamesInTheInterfaceLanguage) {
  // The same word and pattern appear with different interface languages, so only the names may
  // differ between such rows, not the forms: "Haus" gives "Dat Häusern" under "Masculine plural"
  // for 9 and under "Maskulinum Plural" for 7.
  const struct {
    const char* pair;
    const char* word;
    uint8_t partOfSpeech;
    uint8_t code;  // the dictionary's pattern of the word
    int32_t gender;  // the gender asked for: 1 masculine, 2 feminine, 3 neuter, 4 both
    int32_t uiLanguage;
    const char* formName;
    const char* named;  // one inflection's name and form on that line
    const char* absent;  // a form name of another gender, not shown ("" none)
  } kCases[] = {
      {"GE", "Haus", kNoun, kHausPattern, 1, 9, "Masculine plural", "Dat Häusern", "Neuter plural"},
      {"GE", "Haus", kNoun, kHausPattern, 1, 9, "Masculine singular", "Gen Hauses", "Feminine singular"},
      {"GE", "Haus", kNoun, kHausPattern, 1, 7, "Maskulinum Plural", "Dat Häusern", "Neutrum Plural"},
      {"GE", "machen", kVerb, 1, 1, 7, "Präsens", "er, sie, es macht", ""},
      {"GE", "machen", kVerb, 1, 1, 9, "Present", "wir machen", ""},
      {"SP", "hablar", kVerb, 1, 1, 10, "Presente", "él, ella, usted habla", ""},
      {"SP", "hablar", kVerb, 1, 1, 9, "Present", "nosotros hablamos", ""},
      {"SP", "casa", kNoun, 1, 2, 10, "Género y número", "Femenino plural casas", ""},
      {"FE", "maison", kNoun, 1, 2, 12, "Genre et nombre", "Féminin pluriel maisons", ""},
      {"EG", "house", kNoun, 1, 1, 9, "Number and case", "Plural houses", ""},
  };
  for (const auto& c : kCases) {
    const std::string name = std::string(c.pair) + " " + c.word + " " + std::to_string(c.uiLanguage);
    CPairSession session = OpenPair(c.pair);
    ASSERT_FALSE(session.IsEmpty()) << name;
    // The language has to be set before the dialog is made, because the dialog fills its preview
    // while it is being built and the test reads it right afterwards.
    session.SetUiLanguage(c.uiLanguage);
    auto dialog = Make(c.word, c.partOfSpeech, c.code, "", &session, c.gender);
    // Stops the case if the dialog opened on another pattern; the forms compared below would then
    // belong to the wrong one.
    ASSERT_EQ(dialog->GetCurrentPattern().code, c.code) << name;
    const std::string preview = U(dialog->GetPreview().GetText());
    const std::string line = PreviewLine(preview, c.formName);
    // Takes what follows "name: " and cuts it into entries. If the line was not found, the marker
    // contains no ": "; npos + 2 then wraps round to 1, which is a valid start, so the check below
    // fails with its message and substr does not throw.
    const std::vector<std::string> named = Split(line.substr(line.find(": ") + 2), "; ");
    // One whole entry has to be equal, not merely contained, so a form with the wrong inflection
    // name or with extra letters does not pass.
    EXPECT_NE(std::find(named.begin(), named.end(), c.named), named.end())
        << name << ": " << preview;
    if (*c.absent != '\0') {
      EXPECT_EQ(PreviewLine(preview, c.absent), "(no line of " + std::string(c.absent) + ")")
          << name << ": " << preview;
    }
    // Within a language's names: Spanish "Femenino plural casas" on
    // the line of "Género y número" shows the feminine forms of a
    // feminine noun only.
    if (std::string(c.word) == "casa") {
      EXPECT_EQ(line.find("Masculino"), std::string::npos) << line;
    }

    // Every form the engine lists for the pattern is named, and in its
    // order, unless the language definition gives its cell no name.
    const CWideString wide = FromUtf8(c.word).ToWide();
    const int32_t count =
        session.GetInflectedFormCount(wide, c.partOfSpeech, c.code, &dialog->GetAttributes());
    CRefStringArray forms;
    for (int32_t i = 0; i < count; ++i) {
      ASSERT_TRUE(forms.Add(CRefString::FromWide(
          session.GetInflectedForm(wide, c.partOfSpeech, c.code, &dialog->GetAttributes(), i))));
    }
    const CInflectionPreviewRowArray rows = dialog->NameForms(forms);
    ASSERT_GT(rows.GetCount(), 0u) << name;
    EXPECT_EQ(U(dialog->GetPreview().GetText()), U(FormatPreview(rows))) << name;
    // Checks that the rows are a subsequence of the engine's forms. For forms a, b, c, d and rows
    // a, c, next goes to 1 after a, skips the unnamed b, finds c at 2 and goes to 3. A row out of
    // order runs next to the end, and from then on the later rows fail as well.
    uint32_t next = 0;
    for (uint32_t r = 0; r < rows.GetCount(); ++r) {
      while (next < forms.GetCount() && !(forms.GetAt(next) == rows.GetAt(r).form)) ++next;
      EXPECT_LT(next, forms.GetCount()) << name << ": " << U(rows.GetAt(r).form) << " out of order";
      ++next;
    }
  }
}

// The inflection window shows a dictionary word's forms by the language
// definition's rows; the preview of the word's own pattern puts each form
// under the same names as that window.
TEST_F(InflectionPatternPreviewTest, ThePreviewNamesAFormAsTheInflectionWindowDoes) {
  // "Haus" is asked for here with gender 3, its entry's own, and not with the masculine of the
  // other tests. The window shows the entry's gender, so any other would name rows that the window
  // does not have.
  const struct {
    const char* pair;
    const char* word;
    uint8_t partOfSpeech;
    int32_t gender;  // the entry's, as the editor asks for it
  } kCases[] = {
      {"GE", "Haus", kNoun, 3}, {"GE", "machen", kVerb, 1}, {"SP", "hablar", kVerb, 1},
      {"SP", "casa", kNoun, 2}, {"FE", "maison", kNoun, 2},
  };
  for (const auto& c : kCases) {
    const std::string name = std::string(c.pair) + " " + c.word;
    CPairSession session = OpenPair(c.pair);
    ASSERT_FALSE(session.IsEmpty()) << name;
    const CTransWordArray readings = session.FindEntries(FromUtf8(c.word).ToWide());
    ASSERT_GT(readings.GetCount(), 0u) << name;
    // The first reading with a pattern, which the window inflects by.
    CObjectPath path;
    path.transIndex = 1;
    path.side = kPathSideSource;
    uint32_t index = 0;
    // Skips readings that carry no pattern code. The loop stops at the last reading even if that
    // has none either, so index stays valid; the assertion above rules out an empty result.
    while (index + 1 < readings.GetCount() &&
           readings.GetAt(index).GetInfoHandle(path).GetMark() == kNoPatternCode) {
      ++index;
    }
    const CTransWord& reading = readings.GetAt(index);
    const uint8_t code = reading.GetInfoHandle(path).GetMark();
    auto dialog = Make(c.word, c.partOfSpeech, code, "", &session, c.gender);
    ASSERT_EQ(dialog->GetCurrentPattern().code, code) << name;
    const CWideString wide = FromUtf8(c.word).ToWide();
    const int32_t count = session.GetInflectedFormCount(wide, c.partOfSpeech, code, &dialog->GetAttributes());
    CRefStringArray forms;
    for (int32_t i = 0; i < count; ++i) {
      ASSERT_TRUE(forms.Add(CRefString::FromWide(
          session.GetInflectedForm(wide, c.partOfSpeech, code, &dialog->GetAttributes(), i))));
    }
    const CInflectionPreviewRowArray rows = dialog->NameForms(forms);
    ASSERT_GT(rows.GetCount(), 0u) << name;
    // The window of the word's reading: a row it shows has the form the
    // preview puts under that row's names.
    CInflectionWindow* window = OpenInflectionWindow(session, reading, 1);
    ASSERT_NE(window, nullptr) << name;
    uint32_t compared = 0;
    for (uint32_t r = 0; r < rows.GetCount(); ++r) {
      const SInflectionPreviewRow& row = rows.GetAt(r);
      // The names are checked against two sources, the form name against the session and the
      // inflection name against the window, for the same pair of indexes. Those indexes tie a
      // preview row to its cell in the window.
      EXPECT_EQ(U(row.formName), U(session.GetFormName(c.partOfSpeech, row.formIndex))) << name;
      EXPECT_EQ(U(row.inflectionName), U(window->GetInflectionName(row.formIndex, row.inflectionIndex)))
          << name;
      // The window shows every row the preview names: of the entry's gender.
      const CRefString shown =
          CRefString::FromWide(window->GetInflectedForm(row.formIndex, row.inflectionIndex));
      EXPECT_FALSE(shown.IsEmpty()) << name << ": " << U(row.formName) << " / "
                                    << U(row.inflectionName) << " is no row of the window";
      ++compared;
      // The window writes a negative imperative with its negation ("no
      // hables"), the pattern's list the verb's form alone.
      const std::string form = U(row.form);
      // From here to the end of the loop body this string hides the window pointer of the same
      // name. Calls through the pointer have to stand above it.
      const std::string window = U(shown);
      // The space before the form makes the match end on a whole word: "no hables" passes for
      // "hables", while a longer word that merely ends in the same letters does not.
      EXPECT_TRUE(window == form || window.ends_with(" " + form))
          << name << ": " << U(row.formName) << " / " << U(row.inflectionName) << ": " << form
          << " in the preview, " << window << " in the window";
    }
    EXPECT_GT(compared, 0u) << name;
    // The test owns the window and deletes it while the session it was opened on is still in
    // scope.
    delete window;
  }
}

TEST_F(InflectionPatternDialogTest, OnlyGermanNounsAndVerbsShowTheirGroups) {
  // One English session serves both English cases. They use the same parts of speech as the German
  // ones, so the table separates the two conditions: a noun or verb shows its group only if the
  // source language is German as well.
  CPairSession english = OpenPair("EG");
  struct SCase {
    const char* word;
    uint8_t partOfSpeech;
    bool english;
    bool noun;
    bool verb;
  };
  const SCase cases[] = {
      {"Haus", kNoun, false, true, false},
      {"kaufen", kVerb, false, false, true},
      {"gut", kAdjective, false, false, false},
      {"house", kNoun, true, false, false},
      {"buy", kVerb, true, false, false},
  };
  for (const SCase& c : cases) {
    auto dialog = Make(c.word, c.partOfSpeech, kNoPatternCode, "", c.english ? &english : nullptr);
    EXPECT_EQ(dialog->IsGermanNoun(), c.noun) << c.word;
    EXPECT_EQ(dialog->IsGermanVerb(), c.verb) << c.word;
    EXPECT_EQ(dialog->GetNounGroup().IsVisible(), c.noun) << c.word;
    EXPECT_EQ(dialog->GetNounSplit().IsVisible(), c.noun) << c.word;
    EXPECT_EQ(dialog->GetNounLeft().IsVisible(), c.noun) << c.word;
    EXPECT_EQ(dialog->GetPrefixGroup().IsVisible(), c.verb) << c.word;
    EXPECT_EQ(dialog->GetPrefixRight().IsVisible(), c.verb) << c.word;
    EXPECT_EQ(dialog->GetParticipleGroup().IsVisible(), c.verb) << c.word;
    EXPECT_EQ(dialog->GetAddGeRadio().IsVisible(), c.verb) << c.word;
    // The list and the OK button do not depend on the word; they are visible even for "gut", for
    // which there are no patterns.
    EXPECT_TRUE(dialog->GetPatternList().IsVisible());
    EXPECT_TRUE(dialog->GetOkButton().IsVisible());
    // The groups lie below the list, the buttons beside the preview.
    const sv::Point list = dialog->GetPatternList().GetPosPixel();
    // Positions are compared with each other and not with fixed pixels, so the check survives a
    // change of the layout's sizes as long as the arrangement stays.
    EXPECT_GT(dialog->GetOkButton().GetPosPixel().x, dialog->GetPreview().GetPosPixel().x);
    if (c.noun) {
      EXPECT_GT(dialog->GetNounGroup().GetPosPixel().y, list.y);
    }
    if (c.verb) {
      EXPECT_GT(dialog->GetParticipleGroup().GetPosPixel().y,
                dialog->GetPrefixGroup().GetPosPixel().y);
    }
  }
}

TEST_F(InflectionPatternDialogTest, ANounWithTwoChangingLettersMovesToThreeWithTheLeftArrow) {
  // GerNounPl holds the number of letters behind the split, the word's length minus the split. For
  // "Haus" a value of 2 opens at 4 - 2 = 2; one step left gives split 1 and so 4 - 1 = 3.
  auto dialog = Make("Haus", kNoun, kHausPattern, "+Animate+GerNounPl=2");
  CSplitPointControl& split = dialog->GetNounSplit();
  EXPECT_FALSE(split.IsPrefixMode());
  EXPECT_EQ(U(split.GetWord()), "Haus");
  EXPECT_EQ(split.GetSplit(), 2);  // "us" highlighted
  dialog->OnArrow(&dialog->GetNounLeft());
  EXPECT_EQ(split.GetSplit(), 1);
  EXPECT_EQ(Text(dialog->GetAttributes()), "+Animate+GerNounPl=3");
  EXPECT_EQ(U(dialog->GetPreview().GetText()), EngineForms(*dialog, "Haus", kNoun));
  // Two steps right go from split 1 to 3, and 4 - 3 = 1 is stored. OnArrow tells the direction
  // from the button it is given.
  dialog->OnArrow(&dialog->GetNounRight());
  dialog->OnArrow(&dialog->GetNounRight());
  EXPECT_EQ(Text(dialog->GetAttributes()), "+Animate+GerNounPl=1");
  // After the last letter, and before the first, nothing is stored.
  dialog->OnArrow(&dialog->GetNounRight());
  EXPECT_EQ(Text(dialog->GetAttributes()), "+Animate");
  // Four steps lead from split 4 back to 0. There the value would be 4, the whole word, and the
  // attribute is left out, just as at the other end where it would be 0. Only 1 to 3 are stored
  // for this word.
  for (int i = 0; i < 4; ++i) dialog->OnArrow(&dialog->GetNounLeft());
  EXPECT_EQ(split.GetSplit(), 0);
  EXPECT_EQ(Text(dialog->GetAttributes()), "+Animate");
  // Follows the way of a drag instead of an arrow: the control moves first, then the handler reads
  // the split and stores 4 - 1 = 3. OK has to leave that value as it is.
  split.MoveSplit(1);
  dialog->OnSplitChanged(&split);
  dialog->OnOK(nullptr);
  EXPECT_EQ(dialog->GetPatternCode(), kHausPattern);
  EXPECT_EQ(Text(dialog->GetAttributes()), "+Animate+GerNounPl=3");
}

TEST_F(InflectionPatternDialogTest, TheChangingPartReachesThePreview) {
  // An umlaut pattern puts the umlaut into the changing part only: into
  // "gang" of "Ausgang", and nowhere when only "ng" changes.
  const CWideString word = CRefString("Ausgang").ToWide();
  uint8_t umlaut = kNoPatternCode;
  // The pattern is found by its text, since its code depends on the morphology data. The assertion
  // below stops the test if the engine no longer offers it for this word.
  for (int32_t i = 0; i < german_.GetInflectionPatternCount(word, kNoun, kMasculine); ++i) {
    const CStringBytePair pattern = german_.GetInflectionPattern(kNoun, word, kMasculine, i);
    if (U(pattern.text) == "Gast, Gäste") umlaut = pattern.code;
  }
  ASSERT_NE(umlaut, kNoPatternCode);
  auto dialog = Make("Ausgang", kNoun, umlaut, "+GerNounPl=4");
  // "Ausgang" has seven letters, so four changing ones put the split at 3, before "gang". Two
  // steps right move it to 5, before "ng", which leaves 7 - 5 = 2 and no "a" for the umlaut to
  // fall on.
  EXPECT_EQ(dialog->GetNounSplit().GetSplit(), 3);
  EXPECT_TRUE(Contains(U(dialog->GetPreview().GetText()), "Ausgänge"));
  dialog->OnArrow(&dialog->GetNounRight());
  dialog->OnArrow(&dialog->GetNounRight());
  EXPECT_EQ(Text(dialog->GetAttributes()), "+GerNounPl=2");
  const std::string two = U(dialog->GetPreview().GetText());
  EXPECT_TRUE(Contains(two, "Ausgange")) << two;
  EXPECT_FALSE(Contains(two, "Ausgänge")) << two;
  EXPECT_EQ(two, EngineForms(*dialog, "Ausgang", kNoun));
}

TEST_F(InflectionPatternDialogTest, ASeparablePrefixOpensWhereTheSetPutsIt) {
  // The expected split of 3 for a bare +Separable rests on the engine listing "ein" for this verb,
  // so that is asserted first.
  const std::string listed = U(german_.IsSeparablePrefix(CRefString("einkaufen")));
  ASSERT_EQ(listed, "ein");
  struct SCase {
    const char* attributes;
    int16_t split;
  };
  // Without a value the listed prefix counts, with one the length of the written prefix: "eink"
  // opens at 4. If the set has no Separable the split is 0, even though the engine does list a
  // prefix for the word.
  const SCase cases[] = {{"+Separable", 3}, {"+Separable=eink", 4}, {"", 0}, {"+ForceGE", 0}};
  for (const SCase& c : cases) {
    auto dialog = Make("einkaufen", kVerb, 1, c.attributes);
    EXPECT_TRUE(dialog->GetPrefixSplit().IsPrefixMode());
    EXPECT_EQ(dialog->GetPrefixSplit().GetSplit(), c.split) << c.attributes;
  }
}

TEST_F(InflectionPatternDialogTest, MovingThePrefixSplitSpellsOutAnyPrefixButTheListedOne) {
  auto dialog = Make("einkaufen", kVerb, 1, "+Separable+Reflexive");
  EXPECT_TRUE(Contains(U(dialog->GetPreview().GetText()), "eingekauft"));
  // The split goes from 3 to 4, 3, 2 and then in two steps to 0. At 3 the part before it is the
  // listed "ein", so the bare attribute is enough; at 4 and 2 the prefix is written out, and at 0
  // the attribute is removed. A rewritten attribute goes to the end, which is why +Reflexive comes
  // first from here on.
  dialog->OnArrow(&dialog->GetPrefixRight());
  EXPECT_EQ(Text(dialog->GetAttributes()), "+Reflexive+Separable=eink");
  dialog->OnArrow(&dialog->GetPrefixLeft());
  EXPECT_EQ(Text(dialog->GetAttributes()), "+Reflexive+Separable");
  dialog->OnArrow(&dialog->GetPrefixLeft());
  EXPECT_EQ(Text(dialog->GetAttributes()), "+Reflexive+Separable=ei");
  dialog->OnArrow(&dialog->GetPrefixLeft());
  dialog->OnArrow(&dialog->GetPrefixLeft());
  EXPECT_EQ(Text(dialog->GetAttributes()), "+Reflexive");
  const std::string withoutPrefix = U(dialog->GetPreview().GetText());
  EXPECT_FALSE(Contains(withoutPrefix, "eingekauft")) << withoutPrefix;
  EXPECT_EQ(withoutPrefix, EngineForms(*dialog, "einkaufen", kVerb));
}

TEST_F(InflectionPatternDialogTest, TheParticipleChoiceKeepsOneOfForceAndSupress) {
  struct SCase {
    const char* attributes;
    int checked;  // 0 standard, 1 without "ge", 2 with "ge"
  };
  // If a set holds both attributes, ForceGE wins whichever comes first, as the first and last rows
  // show.
  const SCase cases[] = {
      {"+ForceGE+SupressGE", 2}, {"+SupressGE", 1}, {"", 0}, {"+SupressGE+ForceGE", 2}};
  for (const SCase& c : cases) {
    auto dialog = Make("kaufen", kVerb, 1, c.attributes);
    EXPECT_EQ(dialog->GetStandardRadio().IsChecked(), c.checked == 0) << c.attributes;
    EXPECT_EQ(dialog->GetOmitGeRadio().IsChecked(), c.checked == 1) << c.attributes;
    EXPECT_EQ(dialog->GetAddGeRadio().IsChecked(), c.checked == 2) << c.attributes;
  }
  auto dialog = Make("kaufen", kVerb, 1, "+ForceGE+SupressGE");
  EXPECT_TRUE(Contains(U(dialog->GetPreview().GetText()), "gekauft"));
  // After OK the set agrees with the button shown: of the two conflicting attributes only the one
  // that won is left.
  dialog->OnOK(nullptr);
  EXPECT_EQ(Text(dialog->GetAttributes()), "+ForceGE");

  dialog = Make("kaufen", kVerb, 1, "+ForceGE");
  // The button is checked before the handler runs, the state in which a click would leave it. The
  // handler replaces one attribute with the other, so the two never stand together, and standard
  // removes both.
  dialog->GetOmitGeRadio().Check(true);
  dialog->OnParticiple(&dialog->GetOmitGeRadio());
  EXPECT_EQ(Text(dialog->GetAttributes()), "+SupressGE");
  EXPECT_FALSE(Contains(U(dialog->GetPreview().GetText()), "gekauft"));
  dialog->GetStandardRadio().Check(true);
  dialog->OnParticiple(&dialog->GetStandardRadio());
  EXPECT_EQ(Text(dialog->GetAttributes()), "");
  EXPECT_TRUE(Contains(U(dialog->GetPreview().GetText()), "gekauft"));

  // A forced "ge" where the word alone takes none.
  dialog = Make("einkaufen", kVerb, 1, "");
  EXPECT_FALSE(Contains(U(dialog->GetPreview().GetText()), "geeinkauft"));
  dialog->GetAddGeRadio().Check(true);
  dialog->OnParticiple(&dialog->GetAddGeRadio());
  EXPECT_EQ(Text(dialog->GetAttributes()), "+ForceGE");
  EXPECT_TRUE(Contains(U(dialog->GetPreview().GetText()), "geeinkauft"));
}

TEST_F(InflectionPatternDialogTest, AWordWithoutPatternsSaysSoAndAnswersNoPattern) {
  auto dialog = Make("gut", kAdjective, 7);
  EXPECT_EQ(dialog->GetPatternCount(), 0);
  EXPECT_EQ(dialog->GetPatternList().GetEntryCount(), 0);
  EXPECT_EQ(dialog->GetPatternList().GetSelectEntryPos(), sv::LISTBOX_ENTRY_NOTFOUND);
  EXPECT_EQ(U(dialog->GetPreview().GetText()), "Keine Beugungen für dieses Wort gefunden.");
  // Until OK the dialog still answers the code it was given, although no pattern matches it. OK
  // then takes over the selection, and with nothing selected that means no pattern.
  EXPECT_EQ(dialog->GetPatternCode(), 7);
  dialog->OnOK(nullptr);
  EXPECT_EQ(dialog->GetPatternCode(), kNoPatternCode);
}

TEST_F(InflectionPatternDialogTest, DeveloperModeShowsEachCodeInHexBeforeItsPattern) {
  {
    // The dialog is built inside the scope so that its list is filled while the mode is on. The
    // inner block ends this scope before the next one switches the mode off.
    CDeveloperModeScope developer(true);
    auto dialog = Make("Haus", kNoun, kHausPattern);
    ASSERT_GT(dialog->GetPatternCount(), 0);
    for (uint32_t i = 0; i < dialog->GetPatterns().GetCount(); ++i) {
      const CStringBytePair& pattern = dialog->GetPatterns().GetAt(i);
      // A code is one byte and prints as two hex digits, so "[2A] " with its terminator takes six
      // of the eight characters.
      char code[8];
      std::snprintf(code, sizeof code, "[%02X] ", pattern.code);
      EXPECT_EQ(U(dialog->GetPatternList().GetEntry(static_cast<uint16_t>(i))),
                code + U(pattern.text));
    }
    // kHausPattern is 42, which is 2A in hex: 2 * 16 + 10.
    EXPECT_EQ(U(dialog->GetPatternList().GetEntry(dialog->GetSelectedIndex())),
              "[2A] Haus, Häuser");
  }
  CDeveloperModeScope plain(false);
  auto dialog = Make("Haus", kNoun, kHausPattern);
  EXPECT_EQ(U(dialog->GetPatternList().GetEntry(dialog->GetSelectedIndex())), "Haus, Häuser");
}

TEST_F(InflectionPatternDialogTest, ADoubleClickChoosesThePatternAndClosesAsOk) {
  auto dialog = Make("Haus", kNoun, kHausPattern, "+GerNounPl=2");
  // The first entry is selected and the double click handler called while the dialog runs. It must
  // both take over the code of entry 0 and end the loop with OK's result, leaving the attributes
  // as they were.
  const short result = ExecuteWith(*dialog, [](CInflectionPatternDialog& d) {
    d.GetPatternList().SelectEntryPos(0);
    d.OnPatternDoubleClick(&d.GetPatternList());
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dialog->GetPatternCode(), dialog->GetPatterns().GetAt(0).code);
  EXPECT_EQ(Text(dialog->GetAttributes()), "+GerNounPl=2");
}

TEST_F(InflectionPatternDialogTest, CancelEndsWithZeroAndHelpAsksForItsPage) {
  auto dialog = Make("kaufen", kVerb, 1, "");
  // A participle choice is made before cancelling, so the dialog does have a change to discard.
  // Callers tell the two outcomes apart by the result, 0 here against 1 for OK.
  const short result = ExecuteWith(*dialog, [](CInflectionPatternDialog& d) {
    d.GetOmitGeRadio().Check(true);
    d.OnParticiple(&d.GetOmitGeRadio());
    d.GetCancelButton().Click();
  });
  EXPECT_EQ(result, 0);
  // Nothing is taken from a cancelled dialog; the pattern code stays.
  EXPECT_EQ(dialog->GetPatternCode(), 1);

  sv::Help& help = TestApp().GetHelp();
  // Cleared first so that the single request counted below can only come from this click. The Help
  // button works here although the dialog's loop has already ended.
  help.ClearRequests();
  dialog->GetHelpButton().Click();
  ASSERT_EQ(help.GetRequests().size(), 1u);
  EXPECT_EQ(help.GetRequests()[0].id, 9u);
}

TEST_F(InflectionPatternDialogTest, TheDialogReachesTheScreen) {
  // The two words cover both layouts, the noun's group with its split and the verb's prefix and
  // participle groups. The attributes give each control something to show: a split inside the
  // word, and a radio button other than the standard one.
  for (const char* word : {"Haus", "einkaufen"}) {
    const bool noun = std::string(word) == "Haus";
    auto dialog = Make(word, noun ? kNoun : kVerb, noun ? kHausPattern : 1,
                       noun ? "+GerNounPl=3" : "+Separable+SupressGE");
    const std::string picture = std::string("InflectionPatternDialog-") + word + ".png";
    sv::SScreenshot shot;
    ASSERT_TRUE(sv::TakeScreenshot(*dialog, picture, 5000, shot)) << picture;
    // A picture that stayed blank or nearly so has too few colours to pass. The check says nothing
    // about the layout, for which the saved picture has to be looked at.
    EXPECT_GT(shot.distinctColors, 8u) << picture;
    dialog->Hide();
  }
}

}  // namespace inflection_pattern_dialog_test
