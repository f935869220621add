// The entry editor's rows over a real engine: loading sections into the
// controls and storing them back (with the changed flag and the time
// stamp), the class and gender lists' resets, the row commands, the layout,
// the painted lines (also the developer's extra fields) and a grab of the
// painted pane.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/common/CommandLine.h"
#include "workbench/common/Messages.h"
#include "workbench/controls/BitmapButton.h"
#include "workbench/editor/EditorRows.h"
#include "workbench/editor/EntrySections.h"
#include "workbench/editor/NameLists.h"
#include "workbench/ui/Screenshot.h"
#include "workbench/ui/SyntheticInput.h"

namespace editor_rows_test {

// Checks the entry editor's headword, word-class and translation rows against a real engine
// session, from the section through the controls and back. A test builds a section on the current
// session, calls Load, places the row with ShowAt where visibility or focus matters, works the
// controls, and then checks both Store's answer and the section. The three rows share the
// fixture's pane, fonts and session, and UsePair changes the session under them. The painted lines
// need no Load: their pieces are made straight from a section, and the last test draws them on the
// pane and counts pixels.
constexpr uint16_t kDictionaryWindow = 1293;
constexpr uint16_t kEditorPane = 201;

// Noon UTC of a day, so the local date is that day in every time zone
// within eleven hours of UTC.
constexpr int32_t kNoon2026March5 = 1772712000;
// This value and the next are 86400 seconds apart, one day across the turn of the century, where a
// year counted from 1900 or cut to two digits would show.
constexpr int32_t kNoon1999December31 = 946641600;
constexpr int32_t kNoon2000January1 = 946728000;
// Month and day both have two digits here, against one digit each on March 5, so the date test
// covers fields with and without padding.
constexpr int32_t kNoon2026November23 = 1795435200;

// The editor pane stand-in: the rows' controls are its resource children,
// and its Paint runs whatever line painter the test gives it.
class CRowHostPane : public sv::Control {
 public:
  explicit CRowHostPane(sv::Window* parent) : sv::Control(parent, kEditorPane) {}
  void Paint(const sv::Rectangle&) override {
    // The pane is shown in SetUp before a test can set a painter, and calling an empty
    // std::function throws, so a paint without one draws nothing.
    if (painter) painter(*this);
  }
  std::function<void(sv::OutputDevice&)> painter;
};

std::string Text(const SRowLinePiece& piece) { return ToUtf8(piece.text); }

// Puts the piece texts together in their order and drops fonts and columns, so a check on the
// result covers the wording of a line but not its placing.
std::string Joined(const CRowLinePieces& pieces) {
  std::string line;
  for (const SRowLinePiece& piece : pieces) line += Text(piece);
  return line;
}

// Owns a window with the pane inside it, the three rows built on that pane, and the session they
// all work with. Every test starts on the pair "EG"; those that need nouns with gender switch with
// UsePair.
class EditorRowsTest : public CWorkbenchEngineTest {
 protected:
  // The order counts: the engine is started before a pair is opened, the pane exists before the
  // rows that are built on it, and the rows exist before UsePair gives them their session.
  void SetUp() override {
    TestApp();
    Start();
    window_ = std::make_unique<sv::WorkWindow>(nullptr, kDictionaryWindow);
    pane_ = std::make_unique<CRowHostPane>(window_.get());
    pane_->Show();
    window_->Show();
    // Even indexes become black and odd ones red, so texts in neighbouring fonts of the array
    // differ in colour.
    for (size_t i = 0; i < fonts_.size(); ++i) {
      // Colours apart, so a grab shows which texts were drawn.
      fonts_[i].ChangeColor(i % 2 == 0 ? sv::Color(sv::COL_BLACK) : sv::Color(sv::COL_RED));
    }
    // The rows get a plain pointer to the first font, so the array has to stay in place for as
    // long as they live; all three read the same fonts.
    headwordRow_ = std::make_unique<CHeadwordRow>(*pane_, fonts_.data());
    wordClassRow_ = std::make_unique<CWordClassRow>(*pane_, fonts_.data());
    translationRow_ = std::make_unique<CTranslationRow>(*pane_, fonts_.data());
    UsePair("EG");
  }

  // Takes things down against the order of their making. The rows go first because they were built
  // on the pane and hold a pointer to the session; the session goes before the base class ends its
  // part of the engine set-up.
  void TearDown() override {
    headwordRow_.reset();
    wordClassRow_.reset();
    translationRow_.reset();
    pane_.reset();
    window_.reset();
    session_.reset();
    CWorkbenchEngineTest::TearDown();
  }

  // Opens another pair and hands it to all three rows. The new session is built in the storage of
  // the old one, so pointers taken with &*session_ keep their address but mean the new pair from
  // here on.
  void UsePair(const std::string& letters) {
    session_.emplace(OpenPair(letters));
    ASSERT_FALSE(session_->IsEmpty());
    headwordRow_->SetSession(&*session_);
    wordClassRow_->SetSession(&*session_);
    translationRow_->SetSession(&*session_);
  }

  // A headword section of the user dictionary with the entry status.
  std::unique_ptr<CHeadwordSection> Headword(const char* text, int32_t status, bool addMode) {
    auto section = std::make_unique<CHeadwordSection>(&*session_);
    section->SetText(FromUtf8(text));
    section->SetAddMode(addMode);
    // The section points at a writable dictionary whatever its status, even for an original entry;
    // the painted-line test builds on that.
    section->SetDictionaryIndex(UserItem());
    CDictionaryEntry entry;
    // Only the status of this entry is filled in; the text and the dictionary index are set on the
    // section itself.
    entry.SetEntryStatus(status);
    section->SetEntry(entry);
    return section;
  }

  // Sets the values on the section directly and not through the row, so none of the row's resets
  // run and a noun can start out with a gender and a pattern together.
  std::unique_ptr<CWordClassSection> WordClass(uint8_t wordClass, int32_t gender, uint8_t pattern) {
    auto section = std::make_unique<CWordClassSection>(&*session_);
    section->SetWordClass(wordClass);
    section->SetGender(gender);
    section->SetPattern(pattern);
    return section;
  }

  // The arguments are not in the order of the displayed line: translation "go home", comment "Weg"
  // and source "ins Haus* gehen" are shown as "ins Haus* gehen : go home (Weg)". The flag is '*'
  // for every line made here.
  std::unique_ptr<CTranslationSection> Line(const char* translation, const char* comment,
                                            const char* source, int32_t stamp) {
    auto section = std::make_unique<CTranslationSection>(&*session_);
    section->SetTranslation(FromUtf8(translation));
    section->SetComment(FromUtf8(comment));
    section->SetSourcePhrase(FromUtf8(source));
    section->SetFlag('*');
    section->SetTimeStamp(stamp);
    return section;
  }

  // The first dictionary item that takes stores.
  int32_t UserItem() const {
    for (int32_t item = 0; item < session_->GetDictionaryCount(); ++item) {
      if (session_->IsDictionaryWritable(item)) return item;
    }
    // With no writable dictionary the answer is also 0, so a test that needs a real user
    // dictionary has to check for a value above 0 first.
    return 0;
  }

  // Selects an entry of a list as the user would (the select handler runs).
  static void UserSelects(sv::ListBox& list, uint16_t position) {
    list.SelectEntryPos(position);
    list.Select();
  }

  // Turns a code into its place in a list: with codes 1, 2, 5 the code 5 gives 2. An absent code
  // gives LISTBOX_ENTRY_NOTFOUND, which must not be passed on as a position.
  static uint16_t PositionOf(const std::vector<uint8_t>& codes, uint8_t code) {
    for (size_t i = 0; i < codes.size(); ++i) {
      if (codes[i] == code) return uint16_t(i);
    }
    return sv::LISTBOX_ENTRY_NOTFOUND;
  }

  std::unique_ptr<sv::WorkWindow> window_;
  std::unique_ptr<CRowHostPane> pane_;
  std::array<sv::Font, kRowFontCount> fonts_;
  std::unique_ptr<CHeadwordRow> headwordRow_;
  std::unique_ptr<CWordClassRow> wordClassRow_;
  std::unique_ptr<CTranslationRow> translationRow_;
  // Optional, so that UsePair can replace the session in the middle of a test and TearDown can end
  // it at a chosen moment.
  std::optional<CPairSession> session_;
};

// ---- headword row ------------------------------------------------------------

TEST_F(EditorRowsTest, HeadwordStoredUnchangedAnswersFalseAndLeavesTheSection) {
  auto section = Headword("house", kEntryStatusChanged, false);
  headwordRow_->Load(*section);
  EXPECT_EQ(section->GetEntryStatus(), kEntryStatusChanged);
  // The row works on a copy of the section, and the entry's status has to come along with it.
  EXPECT_EQ(headwordRow_->GetCopy().GetEntryStatus(), kEntryStatusChanged);
  EXPECT_EQ(ToUtf8(headwordRow_->GetEdit().GetText()), "house");
  EXPECT_EQ(ToUtf8(headwordRow_->GetStatusText().GetText()), "Geändert");

  // False means that the controls still say what the section says, so the section must come out as
  // it went in.
  EXPECT_FALSE(headwordRow_->Store(*section));
  EXPECT_EQ(ToUtf8(section->GetText()), "house");
  EXPECT_EQ(section->GetDictionaryIndex(), UserItem());
}

// Starts from an empty new word, so the typed text is the only difference and Store has to move it
// into the section without leaving add mode.
TEST_F(EditorRowsTest, HeadwordTypedInAddModeIsStoredAsAChange) {
  auto section = Headword("", kEntryStatusAdded, true);
  headwordRow_->Load(*section);
  // The dictionary index can only be stored correctly if the list offers something to select.
  ASSERT_GT(headwordRow_->GetDictionaryList().GetEntryCount(), 0);
  headwordRow_->GetEdit().SetText("lodge");

  EXPECT_TRUE(headwordRow_->Store(*section));
  EXPECT_EQ(ToUtf8(section->GetText()), "lodge");
  EXPECT_EQ(section->GetDictionaryIndex(), UserItem());
  EXPECT_TRUE(section->IsAddMode());
  // Storing the same again is no change.
  EXPECT_FALSE(headwordRow_->Store(*section));
}

TEST_F(EditorRowsTest, ChangingOnlyTheDictionaryInAddModeIsAChange) {
  // A second user dictionary is needed, as with one alone there would be nothing to change to. It
  // is made before Load, which fills the list.
  ASSERT_EQ(session_->CreateUserDictionary(CWideString::FromText("Extra"), false,
                                           CWideString::FromText("Extra")),
            0);
  auto section = Headword("lodge", kEntryStatusAdded, true);
  headwordRow_->Load(*section);
  CNameListBox& list = headwordRow_->GetDictionaryList();
  ASSERT_GE(list.GetEntryCount(), 2);
  // Picks an entry that is not the section's present dictionary: position 1 if the list starts
  // with that one, otherwise position 0.
  const uint16_t other = list.GetListedItems()[0] == UserItem() ? 1 : 0;
  UserSelects(list, other);

  EXPECT_TRUE(headwordRow_->Store(*section));
  // List positions are not dictionary indexes; GetListedItems translates the one into the other,
  // and the index is what the section must receive.
  EXPECT_EQ(section->GetDictionaryIndex(), list.GetListedItems()[other]);
  EXPECT_NE(section->GetDictionaryIndex(), UserItem());
  EXPECT_EQ(ToUtf8(section->GetText()), "lodge");
}

// Runs one row through four combinations of status and add mode. As the row is reused, each pass
// also shows that nothing of the previous state stays behind, neither visible controls nor a
// reason in the tooltip.
TEST_F(EditorRowsTest, HeadwordEditAndListShowOnlyInAddModeAndDeleteFollowsTheStatus) {
  struct SCase {
    int32_t status;
    bool addMode;
    int deleteState;
    int reason;  // the string its tooltip adds, 0 for none
  };
  // Add mode outweighs the status: an added entry can be deleted, but the same status on a word
  // still being entered leaves the button disabled.
  const SCase cases[] = {
      {kEntryStatusAdded, false, kBitmapButtonNormal, 0},
      {kEntryStatusChanged, false, kBitmapButtonNormal, 0},
      {kEntryStatusOriginal, false, kBitmapButtonDisabled, kStrInstalledEntryKept},
      {kEntryStatusAdded, true, kBitmapButtonDisabled, kStrNewWordNothingToDelete},
  };
  // Read once, before any section is loaded, as the plain text from which each expected tooltip is
  // put together.
  const std::string tooltip = ToUtf8(headwordRow_->GetDeleteEntryButton().GetTooltipText());
  ASSERT_FALSE(tooltip.empty());
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << " add " << c.addMode);
    auto section = Headword("house", c.status, c.addMode);
    headwordRow_->Load(*section);
    // Placed after Load, because which controls may appear depends on the add mode of the loaded
    // section.
    headwordRow_->ShowAt(30);
    EXPECT_TRUE(headwordRow_->IsPlaced());
    EXPECT_EQ(headwordRow_->GetEdit().IsVisible(), c.addMode);
    EXPECT_EQ(headwordRow_->GetDictionaryList().IsVisible(), c.addMode);
    EXPECT_TRUE(headwordRow_->GetStatusText().IsVisible());
    EXPECT_EQ(headwordRow_->GetDeleteEntryButton().GetState(), c.deleteState);
    // A grey button says why in its tooltip; a usable one only what it does.
    const std::string expected =
        c.reason == 0 ? tooltip : tooltip + " (" + ToUtf8(GetResString(EStringId(c.reason))) + ")";
    EXPECT_EQ(ToUtf8(headwordRow_->GetDeleteEntryButton().GetShownTooltipText()), expected);
  }
  // The last case was in add mode with its controls showing, so there is something for Unplace to
  // hide.
  headwordRow_->Unplace();
  EXPECT_FALSE(headwordRow_->IsPlaced());
  EXPECT_FALSE(headwordRow_->GetDeleteEntryButton().IsVisible());
  EXPECT_FALSE(headwordRow_->GetMark().IsVisible());
}

// HandleCommand answers true when the row moved the focus itself and false when it has no further
// control in that direction. From the edit, backwards is refused and forwards reaches the list;
// from the list it is the other way round.
TEST_F(EditorRowsTest, TabMovesBetweenHeadwordAndDictionaryOnlyInAddMode) {
  auto section = Headword("", kEntryStatusAdded, true);
  headwordRow_->Load(*section);
  headwordRow_->ShowAt(0);
  headwordRow_->Focus();
  ASSERT_TRUE(headwordRow_->GetEdit().HasFocus());
  EXPECT_FALSE(headwordRow_->HandleCommand(CEditorRow::kCommandPreviousControl));
  EXPECT_TRUE(headwordRow_->HandleCommand(CEditorRow::kCommandNextControl));
  EXPECT_TRUE(headwordRow_->GetDictionaryList().HasFocus());
  EXPECT_FALSE(headwordRow_->HandleCommand(CEditorRow::kCommandNextControl));
  EXPECT_TRUE(headwordRow_->HandleCommand(CEditorRow::kCommandPreviousControl));
  EXPECT_TRUE(headwordRow_->GetEdit().HasFocus());

  auto existing = Headword("house", kEntryStatusChanged, false);
  headwordRow_->Load(*existing);
  headwordRow_->ShowAt(0);
  // Outside add mode the edit and the list are hidden, so the row has no place to tab to and no
  // edit to paste into.
  EXPECT_FALSE(headwordRow_->HandleCommand(CEditorRow::kCommandNextControl));
  EXPECT_FALSE(headwordRow_->HandleCommand(CEditorRow::kCommandPaste));
}

// ---- word-class row ----------------------------------------------------------

TEST_F(EditorRowsTest, GenderListShowsOnlyForNounsOfALanguageThatMarksGender) {
  // With "EG" the source language marks no gender, so the feminine stored in the noun below must
  // not bring up the list.
  EXPECT_FALSE(SourceMarksGender(&*session_));
  auto noun = WordClass(kWordClassNoun, kGenderFeminine, 7);
  wordClassRow_->Load(*noun);
  wordClassRow_->ShowAt(0);
  EXPECT_FALSE(wordClassRow_->IsGenderShown());
  EXPECT_FALSE(wordClassRow_->GetGenderList().IsVisible());

  // The noun made under the first pair is used again: its session pointer still holds the right
  // address, where the new pair now lives.
  UsePair("GE");
  ASSERT_TRUE(SourceMarksGender(&*session_));
  wordClassRow_->Load(*noun);
  wordClassRow_->ShowAt(0);
  EXPECT_TRUE(wordClassRow_->IsGenderShown());
  EXPECT_TRUE(wordClassRow_->GetGenderList().IsVisible());
  EXPECT_EQ(wordClassRow_->GetGenderList().GetSelectedGender(), kGenderFeminine);
  EXPECT_EQ(wordClassRow_->GetClassList().GetSelectedClass(), kWordClassNoun);
  // Showing the gender list is not a choice by the user. If it counted as one, pattern 7 would be
  // reset here.
  EXPECT_FALSE(wordClassRow_->Store(*noun));
  EXPECT_EQ(noun->GetPattern(), 7);
}

// A gender and a pattern only mean something for the class they were chosen for, so a new class
// must clear both: noun, feminine, 7 becomes verb, no gender, pattern not chosen.
TEST_F(EditorRowsTest, ChangingANounToAnotherClassHidesGenderAndResetsGenderAndPattern) {
  UsePair("GE");
  auto noun = WordClass(kWordClassNoun, kGenderFeminine, 7);
  wordClassRow_->Load(*noun);
  wordClassRow_->ShowAt(0);
  CWordClassListBox& classes = wordClassRow_->GetClassList();
  // The position is looked up by class code, so the test does not depend on the order in which the
  // list shows the classes.
  const uint16_t verb = PositionOf(classes.GetListedClasses(), kWordClassVerb);
  ASSERT_NE(verb, sv::LISTBOX_ENTRY_NOTFOUND);
  // The gender list disappears in the select handler, at once and without waiting for Store.
  UserSelects(classes, verb);
  EXPECT_FALSE(wordClassRow_->IsGenderShown());
  EXPECT_FALSE(wordClassRow_->GetGenderList().IsVisible());

  EXPECT_TRUE(wordClassRow_->Store(*noun));
  EXPECT_EQ(noun->GetWordClass(), kWordClassVerb);
  EXPECT_EQ(noun->GetGender(), kGenderNone);
  EXPECT_EQ(noun->GetPattern(), kPatternNotChosen);

  // And back to a noun: the gender list comes back with none chosen, and
  // none is stored until the user chooses one.
  const uint16_t nounPosition = PositionOf(classes.GetListedClasses(), kWordClassNoun);
  UserSelects(classes, nounPosition);
  EXPECT_TRUE(wordClassRow_->GetGenderList().IsVisible());
  EXPECT_EQ(wordClassRow_->GetGenderList().GetSelectEntryPos(), sv::LISTBOX_ENTRY_NOTFOUND);
  EXPECT_EQ(wordClassRow_->GetGenderList().GetSelectedGender(), kGenderNone);
  // The section has been a verb since the Store above, so going back to a noun is a change
  // although the gender stays none.
  EXPECT_TRUE(wordClassRow_->Store(*noun));
  EXPECT_EQ(noun->GetWordClass(), kWordClassNoun);
  EXPECT_EQ(noun->GetGender(), kGenderNone);
}

// The old feminine, or the first gender in the list, must never slip in for a noun that has none.
// The loop follows such a noun through loading, tabbing, storing and painting.
TEST_F(EditorRowsTest, ANounWithoutAGenderKeepsNoneThroughTheRowAndItsBoxIsLabelled) {
  // A language with two genders and one with three.
  for (const char* pair : {"SE", "GE"}) {
    SCOPED_TRACE(pair);
    UsePair(pair);
    ASSERT_TRUE(SourceMarksGender(&*session_));
    auto noun = WordClass(kWordClassNoun, kGenderNone, 0);
    wordClassRow_->Load(*noun);
    wordClassRow_->ShowAt(0);
    // The box begins 5 pixels after the label ends: a label at x 100 that is 40 wide puts it at
    // 145.
    const sv::FixedText& label = wordClassRow_->GetGenderLabel();
    const CGenderListBox& genders = wordClassRow_->GetGenderList();
    EXPECT_TRUE(label.IsVisible());
    EXPECT_FALSE(ToUtf8(label.GetText()).empty());
    // The label stands right before the box it names, its text wholly shown.
    EXPECT_EQ(label.GetPosPixel().x + label.GetSizePixel().width + 5, genders.GetPosPixel().x);
    // A label narrower than its measured text would be cut off.
    EXPECT_GE(label.GetSizePixel().width, label.GetTextSize(label.GetText()).width);
    // Tabbed through, the box with nothing chosen gives no gender.
    wordClassRow_->Focus();
    // Getting the focus must not select an entry, or merely tabbing through the row would change
    // the noun.
    EXPECT_TRUE(wordClassRow_->HandleCommand(CEditorRow::kCommandNextControl));
    EXPECT_TRUE(genders.HasFocus());
    EXPECT_FALSE(wordClassRow_->Store(*noun));
    EXPECT_EQ(noun->GetGender(), kGenderNone);
    // Its line names no gender it does not have.
    EXPECT_EQ(Joined(wordClassRow_->GetLinePieces(*noun)), ToUtf8(session_->GetWordClassName(kWordClassNoun)));
  }
  // Where nouns have no gender, neither box nor label shows.
  UsePair("EG");
  auto noun = WordClass(kWordClassNoun, kGenderNone, 0);
  wordClassRow_->Load(*noun);
  wordClassRow_->ShowAt(0);
  EXPECT_FALSE(wordClassRow_->GetGenderLabel().IsVisible());
  EXPECT_FALSE(wordClassRow_->GetGenderList().IsVisible());
}

// Even with the class unchanged, another gender makes the chosen pattern void: feminine with 7
// becomes neuter with no pattern chosen.
TEST_F(EditorRowsTest, ChangingTheGenderOfANounResetsItsPattern) {
  UsePair("GE");
  auto noun = WordClass(kWordClassNoun, kGenderFeminine, 7);
  wordClassRow_->Load(*noun);
  wordClassRow_->ShowAt(0);
  CGenderListBox& genders = wordClassRow_->GetGenderList();
  uint16_t neuter = sv::LISTBOX_ENTRY_NOTFOUND;
  for (size_t i = 0; i < genders.GetListedGenders().size(); ++i) {
    if (genders.GetListedGenders()[i] == kGenderNeuter) neuter = uint16_t(i);
  }
  // Without this stop a missing neuter would send the not-found value to the list as a position.
  ASSERT_NE(neuter, sv::LISTBOX_ENTRY_NOTFOUND);
  UserSelects(genders, neuter);

  EXPECT_TRUE(wordClassRow_->Store(*noun));
  EXPECT_EQ(noun->GetWordClass(), kWordClassNoun);
  EXPECT_EQ(noun->GetGender(), kGenderNeuter);
  EXPECT_EQ(noun->GetPattern(), kPatternNotChosen);
}

// Loads and stores an adjective with three different pattern bytes, touching no control in
// between, so any change to the byte would be the row's own doing.
TEST_F(EditorRowsTest, StoredPatternByteSurvivesTheRowUnchanged) {
  // 255 is "the record had none", 2 a real class byte: neither may turn
  // into a yes or no on the way through the row.
  for (const uint8_t pattern : {uint8_t(kPatternNone), uint8_t(2), uint8_t(kPatternNotChosen)}) {
    SCOPED_TRACE(int(pattern));
    auto adjective = WordClass(2, kGenderNone, pattern);
    wordClassRow_->Load(*adjective);
    EXPECT_FALSE(wordClassRow_->Store(*adjective));
    EXPECT_EQ(adjective->GetPattern(), pattern);
    EXPECT_EQ(adjective->GetWordClass(), 2);
  }
}

// The way between the two lists exists only while the second one is there; without a gender list
// the class list is the row's only stop and Tab is handed back.
TEST_F(EditorRowsTest, TabMovesBetweenClassAndGenderOnlyWhileGenderIsShown) {
  UsePair("GE");
  auto noun = WordClass(kWordClassNoun, kGenderMasculine, 0);
  wordClassRow_->Load(*noun);
  wordClassRow_->ShowAt(0);
  wordClassRow_->Focus();
  ASSERT_TRUE(wordClassRow_->GetClassList().HasFocus());
  EXPECT_TRUE(wordClassRow_->HandleCommand(CEditorRow::kCommandNextControl));
  EXPECT_TRUE(wordClassRow_->GetGenderList().HasFocus());
  EXPECT_TRUE(wordClassRow_->HandleCommand(CEditorRow::kCommandPreviousControl));
  EXPECT_TRUE(wordClassRow_->GetClassList().HasFocus());
  // The row has lists but no text edit, so there is nothing to cut from and the command is not
  // taken.
  EXPECT_FALSE(wordClassRow_->HandleCommand(CEditorRow::kCommandCut));

  auto verb = WordClass(kWordClassVerb, kGenderNone, 0);
  wordClassRow_->Load(*verb);
  // There is no second ShowAt here: loading the verb alone has to take the gender list out of the
  // tab order.
  wordClassRow_->Focus();
  EXPECT_FALSE(wordClassRow_->HandleCommand(CEditorRow::kCommandNextControl));
}

// ---- translation row ---------------------------------------------------------

TEST_F(EditorRowsTest, TranslationStoredUnchangedKeepsItsTimeStamp) {
  // Each entry gives translation, comment and source phrase. The mixes go from a translation alone
  // to all three parts, with '*' in either phrase, because the single text in the edit has to
  // stand for every mix without looking changed.
  const char* lines[][3] = {
      {"Haus", "", ""},
      {"Haus", "Gebäude", ""},
      {"nach *Hause", "", "home"},
      {"gehen", "a b", "go* home"},
  };
  for (const auto& parts : lines) {
    SCOPED_TRACE(parts[0]);
    // A stamp from the year 2000 cannot be mistaken for the present time, so a renewed one would
    // be noticed.
    auto line = Line(parts[0], parts[1], parts[2], kNoon2000January1);
    translationRow_->Load(*line);
    EXPECT_FALSE(translationRow_->Store(*line));
    EXPECT_EQ(line->GetTimeStamp(), kNoon2000January1);
    EXPECT_EQ(ToUtf8(line->GetTranslation()), parts[0]);
  }
}

// Store takes the typed line apart: what stands before " : " is the source phrase, the parentheses
// at the end hold the comment, and the rest is the translation.
TEST_F(EditorRowsTest, ChangedTranslationIsParsedAndGetsANewTimeStamp) {
  auto line = Line("Haus", "", "", kNoon2000January1);
  translationRow_->Load(*line);
  EXPECT_EQ(ToUtf8(translationRow_->GetEdit().GetText()), "Haus");
  translationRow_->GetEdit().SetText("ins Haus* gehen : go home (Weg)");

  // The clock is read on both sides of Store, since its exact second cannot be known; the new
  // stamp must lie between the two, ends included.
  const int64_t before = CurrentTimeStamp();
  EXPECT_TRUE(translationRow_->Store(*line));
  const int64_t after = CurrentTimeStamp();
  EXPECT_GE(line->GetTimeStamp(), before);
  EXPECT_LE(line->GetTimeStamp(), after);
  EXPECT_EQ(ToUtf8(line->GetSourcePhrase()), "ins Haus* gehen");
  EXPECT_EQ(ToUtf8(line->GetTranslation()), "go home");
  EXPECT_EQ(ToUtf8(line->GetComment()), "Weg");
  // The section's own line text has two blanks before the parenthesis, though only one was typed;
  // the painted line has one.
  EXPECT_EQ(ToUtf8(line->GetLineText()), "ins Haus* gehen : go home  (Weg)");

  // Stored once, the same text is no change and keeps the new stamp.
  const int32_t stamp = line->GetTimeStamp();
  // Loaded again so that the comparison starts from the parsed parts and not from the text as it
  // was typed.
  translationRow_->Load(*line);
  EXPECT_FALSE(translationRow_->Store(*line));
  EXPECT_EQ(line->GetTimeStamp(), stamp);
}

// The command goes to the edit only while that has the focus, so the row is placed and focused
// before the three cases: cursor at the end, cursor inside the word, and a selection.
TEST_F(EditorRowsTest, DeleteRemovesTheCharacterRightOfTheCursorAndNothingAtTheEnd) {
  auto line = Line("Haus", "", "", 0);
  translationRow_->Load(*line);
  translationRow_->ShowAt(0);
  translationRow_->Focus();
  CRowEdit& edit = translationRow_->GetEdit();
  ASSERT_TRUE(edit.HasFocus());

  // Position 4 is behind the last letter of "Haus". The command still counts as handled, though
  // nothing is removed.
  edit.SetSelection(sv::Selection{4, 4});
  EXPECT_TRUE(translationRow_->HandleCommand(CEditorRow::kCommandDelete));
  EXPECT_EQ(ToUtf8(edit.GetText()), "Haus");

  // The cursor stands between "H" and "a", so the "a" goes and "Hus" is left.
  edit.SetSelection(sv::Selection{1, 1});
  EXPECT_TRUE(translationRow_->HandleCommand(CEditorRow::kCommandDelete));
  EXPECT_EQ(ToUtf8(edit.GetText()), "Hus");

  // With a selection the marked text goes and not the next letter: 0 to 2 covers "Hu" and leaves
  // "s".
  edit.SetSelection(sv::Selection{0, 2});
  EXPECT_TRUE(translationRow_->HandleCommand(CEditorRow::kCommandDelete));
  EXPECT_EQ(ToUtf8(edit.GetText()), "s");

  // Tab belongs to the editor here.
  EXPECT_FALSE(translationRow_->HandleCommand(CEditorRow::kCommandNextControl));
}

TEST_F(EditorRowsTest, EditCommandsNeedTheEditToHaveTheFocus) {
  auto line = Line("Haus", "", "", 0);
  translationRow_->Load(*line);
  translationRow_->ShowAt(0);
  // Moves the focus to the pane, away from the row, so the command finds the edit visible but not
  // active.
  pane_->GrabFocus();
  ASSERT_FALSE(translationRow_->GetEdit().HasFocus());
  EXPECT_FALSE(translationRow_->HandleCommand(CEditorRow::kCommandDelete));
  EXPECT_EQ(ToUtf8(translationRow_->GetEdit().GetText()), "Haus");
}

// ---- the row edit ------------------------------------------------------------

TEST_F(EditorRowsTest, RowsTakeTheAccentClassesOfTheirLanguage) {
  CRefString source;
  CRefString target;
  // The headword is written in the source language and the translation in the target language, so
  // each edit must get its own half of the answer.
  session_->GetAccentClasses(source, target);
  EXPECT_EQ(ToUtf8(headwordRow_->GetEdit().GetAccentClasses()), ToUtf8(source));
  EXPECT_EQ(ToUtf8(translationRow_->GetEdit().GetAccentClasses()), ToUtf8(target));
}

// Each key press replaces the letter before the cursor with its successor in the accent class and
// keeps the cursor where it was, so repeated presses walk through all the variants and come back
// to the plain letter.
TEST_F(EditorRowsTest, ShiftCtrlACyclesTheLetterBeforeTheCursorThroughItsAccents) {
  auto line = Line("cafe", "", "", 0);
  translationRow_->Load(*line);
  translationRow_->ShowAt(0);
  CRowEdit& edit = translationRow_->GetEdit();
  // Fixed classes take the place of the language's own, so the expected order is known here. A
  // class ends with the letter it began with, which closes the circle: e, é, è, ê and then e
  // again.
  edit.SetAccentClasses(FromUtf8("aàâa eéèêe"));
  edit.GrabFocus();
  const sv::KeyCode accentKey(sv::KEY_A, sv::KEY_SHIFT | sv::KEY_MOD1);

  edit.SetSelection(sv::Selection{4, 4});
  const char* expected[] = {"café", "cafè", "cafê", "cafe"};
  for (const char* text : expected) {
    // The key goes to the window and reaches the edit through the focus, so the shortcut itself is
    // tested and not just CycleAccent.
    sv::SendKey(*window_, accentKey);
    EXPECT_EQ(ToUtf8(edit.GetText()), text);
    EXPECT_EQ(edit.GetSelection(), (sv::Selection{4, 4}));
  }
  // A letter without variants, a selection and the start change nothing.
  edit.SetSelection(sv::Selection{3, 3});
  // Before position 3 stands the "f" of "cafe", which belongs to neither class.
  EXPECT_FALSE(edit.CycleAccent());
  edit.SetSelection(sv::Selection{2, 4});
  EXPECT_FALSE(edit.CycleAccent());
  edit.SetSelection(sv::Selection{0, 0});
  EXPECT_FALSE(edit.CycleAccent());
  EXPECT_EQ(ToUtf8(edit.GetText()), "cafe");
}

// ---- layout ------------------------------------------------------------------

TEST_F(EditorRowsTest, ControlsFollowTheMarkInTableOrderWithTheirGaps) {
  auto line = Line("Haus", "", "", 0);
  translationRow_->Load(*line);
  translationRow_->ShowAt(40);
  const CTranslationRow& row = *translationRow_;
  // The height of the row is that of its edit field, and the vertical offsets below are measured
  // from it.
  const int32_t height = row.GetRowHeight();
  ASSERT_GT(height, 0);
  EXPECT_EQ(height, row.GetEdit().GetSizePixel().height);
  EXPECT_EQ(row.GetY(), 40);

  const sv::Window* order[] = {&row.GetMark(), &row.GetEdit(), &row.GetAttributesButton(),
                               &row.GetDeleteButton(), &row.GetNewSectionButton(),
                               &row.GetNewLineButton()};
  for (size_t i = 1; i < std::size(order); ++i) {
    // Only the first control after the mark has the wider gap. A mark ending at x 46 puts the edit
    // at 56, and an edit ending at 256 puts the next button at 261.
    const int32_t gap = i == 1 ? 10 : 5;
    const int32_t previousRight = order[i - 1]->GetPosPixel().x + order[i - 1]->GetSizePixel().width;
    EXPECT_EQ(order[i]->GetPosPixel().x, previousRight + gap) << i;
    EXPECT_EQ(order[i]->GetPosPixel().y, 40) << i;
    EXPECT_TRUE(order[i]->IsVisible()) << i;
  }
  // The mark stands a quarter of the field height down; the spin button
  // left of it.
  EXPECT_EQ(row.GetMark().GetPosPixel().y, 40 + height / 4);
  EXPECT_LT(row.GetSpinButton().GetPosPixel().x + row.GetSpinButton().GetSizePixel().width,
            row.GetMark().GetPosPixel().x);
  EXPECT_EQ(row.GetSpinButton().GetPosPixel().y, 40);

  // Filled lists grow to several lines; the rows keep the field height.
  auto noun = WordClass(kWordClassNoun, kGenderNone, 0);
  wordClassRow_->Load(*noun);
  wordClassRow_->ShowAt(40);
  // Checked after Load, when the class list has been filled; taking the height from the list
  // itself would make this row taller than the others.
  EXPECT_EQ(wordClassRow_->GetRowHeight(), height);
  EXPECT_EQ(headwordRow_->GetRowHeight(), height);
  // The division drops the remainder: with a field height of 22 the mark stands at 40 + 5 = 45.
  EXPECT_EQ(wordClassRow_->GetMark().GetPosPixel().y, 40 + height / 4);

  // Every row's mark stands in the same column, so the painted lines align.
  EXPECT_EQ(headwordRow_->GetControlX(headwordRow_->GetMark()), row.GetControlX(row.GetMark()));
  EXPECT_EQ(wordClassRow_->GetControlX(wordClassRow_->GetMark()), row.GetControlX(row.GetMark()));
}

// ---- painted lines -----------------------------------------------------------

TEST_F(EditorRowsTest, LinesShowTheirTextsAtTheirControlsColumns) {
  auto headword = Headword("house", kEntryStatusOriginal, false);
  // The pieces come from the section alone, so the row is neither loaded nor placed here.
  const CRowLinePieces head = headwordRow_->GetLinePieces(*headword);
  ASSERT_EQ(head.size(), 3u);
  EXPECT_EQ(Text(head[0]), "house");
  EXPECT_EQ(head[0].font, kRowFontHeadword);
  // A painted text starts at the column of the control that would edit it, so it stays in place
  // when the line becomes the active row.
  EXPECT_EQ(head[0].x, headwordRow_->GetControlX(headwordRow_->GetEdit()));
  EXPECT_EQ(Text(head[1]), "Original");
  EXPECT_EQ(head[1].font, kRowFontEntryStatus);
  EXPECT_EQ(head[1].x, headwordRow_->GetControlX(headwordRow_->GetStatusText()));
  EXPECT_EQ(head[2].font, kRowFontDictionary);
  // An entry the user never touched is the installation's, and the header
  // says so; one the user added or changed is in the user's dictionary.
  ASSERT_GT(UserItem(), 0);
  // Headword() gives each section this same index. Being above 0 it differs from the first
  // dictionary, and so the names expected below must follow the entry's status and not the index.
  const struct {
    int32_t status;
    std::string dictionary;
  } kDictionaries[] = {
      {kEntryStatusOriginal, ToUtf8(GetResString(kStrMainDictionary))},
      {kEntryStatusChanged, ToUtf8(GetResString(kStrUserDictionary))},
      {kEntryStatusAdded, ToUtf8(GetResString(kStrUserDictionary))},
  };
  for (const auto& c : kDictionaries) {
    // The section is a temporary that lives to the end of the statement, long enough for the third
    // piece to be turned into a string.
    EXPECT_EQ(Text(headwordRow_->GetLinePieces(*Headword("house", c.status, false))[2]), c.dictionary)
        << c.status;
  }

  auto line = Line("go home", "Weg", "ins Haus* gehen", kNoon2026March5);
  // The blanks, the colon and the parentheses are part of the piece texts, so joining the three
  // pieces gives the whole line with nothing added.
  const CRowLinePieces pieces = translationRow_->GetLinePieces(*line);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].font, kRowFontSourcePhrase);
  EXPECT_EQ(pieces[1].font, kRowFontTranslation);
  EXPECT_EQ(pieces[2].font, kRowFontComment);
  // One blank before the comment's parenthesis when painted.
  EXPECT_EQ(Joined(pieces), "ins Haus* gehen : go home (Weg)");
}

// The same two sections are painted with the developer mode off and then on. Everything the second
// view adds has been set beforehand, so the short lines of the first view show that it is held
// back and not absent.
TEST_F(EditorRowsTest, DeveloperViewAddsFlagCodeDateAttributesAndPattern) {
  auto line = Line("Haus", "", "", kNoon2026March5);
  line->SetCodeString("GNK");
  line->SetAttributes(CFeatureSpecSet(CRefString("+Human")));
  auto noun = WordClass(kWordClassNoun, kGenderNeuter, kPatternNone);
  noun->SetMorphology(CFeatureSpecSet(CRefString("+GerNounPl=2")));
  {
    // Sets the mode for this block expressly, so the result does not depend on the mode in force
    // when the test begins.
    CDeveloperModeScope developer(false);
    EXPECT_EQ(Joined(translationRow_->GetLinePieces(*line)), "Haus");
    EXPECT_EQ(Joined(wordClassRow_->GetLinePieces(*noun)), ToUtf8(session_->GetWordClassName(1)));
  }
  CDeveloperModeScope developer(true);
  const CRowLinePieces pieces = translationRow_->GetLinePieces(*line);
  // Translation, record data and attributes: the empty comment and source phrase give no pieces of
  // their own.
  ASSERT_EQ(pieces.size(), 3u);
  // The full year: a count of years since 1900 would read 126.
  EXPECT_EQ(Text(pieces[1]), " {* GNK  3/ 5/2026}");
  EXPECT_EQ(pieces[1].font, kRowFontRecordInfo);
  EXPECT_EQ(Text(pieces[2]), " [+Human]");
  EXPECT_EQ(pieces[2].font, kRowFontAttributes);

  // A bracket as the flag would break the braces: it becomes '~' in the
  // section too.
  line->SetFlag('(');
  EXPECT_EQ(Text(translationRow_->GetLinePieces(*line)[1]), " {~ GNK  3/ 5/2026}");
  // The flag is changed by the GetLinePieces call above, so painting a line can alter its section,
  // and this check holds only after that call.
  EXPECT_EQ(line->GetFlag(), '~');
  // No code string, or no flag: no braces.
  line->SetCodeString("");
  // The flag, code and date stand or fall together, while the attributes have their own brackets
  // and stay.
  EXPECT_EQ(Joined(translationRow_->GetLinePieces(*line)), "Haus [+Human]");

  const CRowLinePieces classPieces = wordClassRow_->GetLinePieces(*noun);
  ASSERT_EQ(classPieces.size(), 3u);  // English marks no gender
  // The pattern byte is written as two hexadecimal digits, so kPatternNone, 255, reads FF.
  EXPECT_EQ(Text(classPieces[1]), " [FF]");
  EXPECT_EQ(classPieces[1].font, kRowFontPattern);
  EXPECT_EQ(Text(classPieces[2]), " [+GerNounPl=2]");
  // 11 is a single hexadecimal digit and has to be padded to "0B".
  noun->SetPattern(0x0B);
  noun->SetMorphology(CFeatureSpecSet());
  // An empty morphology adds no piece, which makes the pattern the last one.
  EXPECT_EQ(Text(wordClassRow_->GetLinePieces(*noun).back()), " [0B]");
}

TEST_F(EditorRowsTest, NounLineNamesItsGenderWhereTheLanguageMarksIt) {
  UsePair("GE");
  auto noun = WordClass(kWordClassNoun, kGenderFeminine, 3);
  const CRowLinePieces pieces = wordClassRow_->GetLinePieces(*noun);
  // Class name and gender only: pattern 3 is set but belongs to the developer view.
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(Text(pieces[1]), " (Feminin)");
  EXPECT_EQ(pieces[1].font, kRowFontGender);
  EXPECT_EQ(pieces[0].x, wordClassRow_->GetControlX(wordClassRow_->GetClassList()));
}

// Needs neither window nor engine, as the text is made from the seconds alone, and so it stands
// outside the fixture.
TEST(EditorRowDateTest, DatesReadMonthDayAndTheFullYear) {
  struct SCase {
    int32_t seconds;
    const char* text;
  };
  // Month and day are filled up with a blank and not with a zero, so each date is ten characters
  // long and the dates line up in a column.
  const SCase cases[] = {
      {kNoon2026March5, " 3/ 5/2026"},
      {kNoon2026November23, "11/23/2026"},
      {kNoon1999December31, "12/31/1999"},
      {kNoon2000January1, " 1/ 1/2000"},
  };
  for (const SCase& c : cases) EXPECT_EQ(ToUtf8(FormatRecordDate(c.seconds)), c.text) << c.seconds;
}

// ---- painting ----------------------------------------------------------------

TEST_F(EditorRowsTest, PaintedLinesReachThePaneAndAGrabIsNotBlank) {
  // Draws one line of each row type under the others and then looks at real pixels, which catches
  // lines whose pieces are right but never reach the screen.
  auto headword = Headword("house", kEntryStatusChanged, false);
  auto noun = WordClass(kWordClassNoun, kGenderNone, 4);
  auto line = Line("Haus", "Gebäude", "", kNoon2026March5);
  const int32_t height = headwordRow_->GetRowHeight();
  // The three lines are stacked without a gap at 0, one height and two heights, and the pixel
  // counts below rely on these positions.
  pane_->painter = [&](sv::OutputDevice& device) {
    headwordRow_->PaintLine(*headword, device, 0);
    wordClassRow_->PaintLine(*noun, device, height);
    translationRow_->PaintLine(*line, device, 2 * height);
  };
  // Invalidate only marks the pane for painting; Update carries it out at once, so the pixels can
  // be read in the next statements.
  pane_->Invalidate();
  pane_->Update();

  // The reference colour is taken two pixels in from the lower right corner, far from the three
  // lines at the top left.
  const uint32_t background = pane_->GetPixel(sv::Point(pane_->GetOutputSizePixel().width - 2,
                                                        pane_->GetOutputSizePixel().height - 2));
  // Counts the pixels in a band one row high that differ from the background. The left edge is
  // included and the right one is not, and each comparison adds 0 or 1.
  auto inked = [&](int32_t top, int32_t left, int32_t right) {
    int32_t count = 0;
    for (int32_t y = top; y < top + height; ++y) {
      for (int32_t x = left; x < right; ++x) count += pane_->GetPixel(sv::Point(x, y)) != background;
    }
    return count;
  };
  // The headword row's columns serve for all three lines, because the marks of all rows share one
  // column.
  const int32_t markX = headwordRow_->GetControlX(headwordRow_->GetMark());
  const int32_t textX = headwordRow_->GetControlX(headwordRow_->GetEdit());
  for (int32_t row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    // More than ten pixels are asked for, so that a stray dot does not pass for a mark or a text.
    EXPECT_GT(inked(row * height, markX, markX + 16), 10);       // the mark
    EXPECT_GT(inked(row * height, textX, textX + 120), 10);      // the text
  }
  // Below the three lines nothing was drawn.
  EXPECT_EQ(inked(3 * height, 0, 300), 0);

  // The picture is written to the working directory and is not removed by the test.
  const std::string picture = (std::filesystem::current_path() / "EditorRows.png").string();
  sv::SScreenshot shot;
  ASSERT_TRUE(sv::TakeScreenshot(*window_, picture, 5000, shot));
  // An empty grab would have a single colour; more than eight show that the drawn lines and
  // controls are in the picture.
  EXPECT_GT(shot.distinctColors, 8u);
  EXPECT_TRUE(std::filesystem::exists(picture));
}

}  // namespace editor_rows_test
