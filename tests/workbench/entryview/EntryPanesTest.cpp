// The entry header pane and the entry body pane over a real engine: the
// parts of a compound, translations grouped by part of speech with gender
// and annotations, word combinations, selection, the marks and the
// pictures the panes draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EntryViewFixture.h"
#include "base/containers/Arrays.h"
#include "model/elements/PairRef.h"
#include "model/grammar/FeatureSpec.h"
#include "workbench/editor/NameLists.h"
#include "workbench/ui/Screenshot.h"
#include "workbench/ui/SyntheticInput.h"

namespace entry_panes_test {

using Strings = std::vector<std::string>;

// The colours inside the three mark bitmaps.
constexpr uint32_t kSquareColour = 0x1F4E9A;
constexpr uint32_t kDiamondColour = 0xB5651D;
constexpr uint32_t kCircleColour = 0x2E7D32;
constexpr uint32_t kWhite = 0xFFFFFF;

std::string U(const CRefString& text) { return ToUtf8(text); }

// Whether anything but the white background lies right of the rectangle
// on its rows.
bool InkRightOf(const CScrollControl& pane, const sv::Rectangle& rect) {
  // Item rectangles are in logical coordinates while GetPixel reads the picture, so the rectangle
  // is converted first. Its right and bottom edges belong to it: the scan starts at r.right + 1
  // and includes row r.bottom, so the highlight of a selected item does not count as ink.
  const sv::Rectangle r = pane.LogicToPixel(rect);
  const int32_t width = pane.GetPictureSizePixel().width;
  for (int32_t y = r.top; y <= r.bottom; ++y) {
    for (int32_t x = r.right + 1; x < width; ++x) {
      if (pane.GetPixel(sv::Point(x, y)) != kWhite) return true;
    }
  }
  return false;
}

// The x of the last pixel that is not background on the rows.
int32_t RightmostInk(const CScrollControl& pane, int32_t top, int32_t bottom) {
  int32_t last = -1;
  const int32_t width = pane.GetPictureSizePixel().width;
  for (int32_t y = top; y <= bottom; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (pane.GetPixel(sv::Point(x, y)) != kWhite) last = std::max(last, x);
    }
  }
  return last;
}

// The pixels that differ between two pictures of one pane, and whether all
// of them lie in the rectangles.
size_t CountChanged(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  // Only the number of differing pixels is returned. The pictures are compared index by index up
  // to the end of the shorter one, so they must be of one size for the count to be complete.
  size_t changed = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) changed += a[i] != b[i] ? 1 : 0;
  return changed;
}

size_t Area(const sv::Rectangle& r) { return size_t(r.GetWidth()) * size_t(r.GetHeight()); }

// Starts a view without the editor before each test and counts the calls of two handlers. The
// handlers are public because a test body belongs to a class derived from this one, and
// &EntryPanesTest::OnBodySelect may not name a protected member from there.
class EntryPanesTest : public CEntryViewTest {
 protected:
  // The fatal assertions in StartView only leave StartView itself. The wrapper passes such a
  // failure on, and GoogleTest then skips the test body, which would otherwise work on a view that
  // was not set up.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartView()); }

  CRefString ClassName(uint8_t code) { return session_.GetWordClassName(code); }

  int32_t BodySelects() const { return bodySelects_; }

 public:
  long OnBodySelect(CEntryView*) { return ++bodySelects_; }
  long OnDoubleClick(CEntryView*) { return ++doubleClicks_; }

  int bodySelects_ = 0;
  int doubleClicks_ = 0;
};

// ---- Header pane ----------------------------------------------------------

TEST_F(EntryPanesTest, ACompoundShowsItsPartsJoinedByHyphensOnTheSourceAndTargetLines) {
  Show("Haustür");
  ASSERT_TRUE(view_->IsHeaderShown());
  ASSERT_EQ(Header().GetItemCount(), 2);
  EXPECT_EQ(U(Header().GetRun(0).sourceText), "Haus");
  EXPECT_EQ(U(Header().GetRun(1).sourceText), "Tür");
  EXPECT_EQ(U(Header().GetRun(0).targetText), "house");
  EXPECT_EQ(U(Header().GetRun(1).targetText), "door");
  EXPECT_EQ(U(Header().GetHeadword()), "Haus");
  EXPECT_EQ(Header().GetSelectedItem(), 0);

  const int32_t hyphen = Header().MeasureText(CRefString("-"), 0, 1).width;
  const int32_t line = LineHeight(Header());
  for (const bool source : {true, false}) {
    const sv::Rectangle& first = source ? Header().GetRun(0).sourceRect : Header().GetRun(0).targetRect;
    const sv::Rectangle& second = source ? Header().GetRun(1).sourceRect : Header().GetRun(1).targetRect;
    // right is the last pixel of the first text, so the hyphen begins at right + 1 and the second
    // text starts one hyphen's width later. With right at 50 and a hyphen 6 wide, the second text
    // starts at 57.
    EXPECT_EQ(second.left, first.right + 1 + hyphen) << source;
    EXPECT_EQ(second.top, first.top) << source;
  }
  // Source parts on the first line, target parts two lines below.
  EXPECT_EQ(Header().GetRun(0).targetRect.top - Header().GetRun(0).sourceRect.top, 2 * line);
}

TEST_F(EntryPanesTest, ClickingEitherTextOfAPartSelectsItAndHighlightsBothItsTexts) {
  Show("Haustür");
  const CTextRun first = Header().GetRun(0);
  const CTextRun second = Header().GetRun(1);
  const std::vector<uint32_t> before = Header().CopyPixels();
  sv::SendClick(Header(), Inside(Header(), second.targetRect));
  EXPECT_EQ(Header().GetSelectedItem(), 1);
  // The old part's two texts lose the highlight, the new part's two gain
  // it: every pixel of those four rectangles changes, nothing else.
  const std::vector<uint32_t> after = Header().CopyPixels();
  EXPECT_EQ(CountChanged(before, after),
            Area(first.sourceRect) + Area(first.targetRect) + Area(second.sourceRect) +
                Area(second.targetRect));
  // The body below follows the part.
  EXPECT_EQ(BodyTexts(), (Strings{"Tür", "door"}));
}

struct SHeaderCase {
  const char* compound;
  uint8_t code;
  const char* suffix;  // after the class name
};

// The last part decides: Haus is neuter, yet Haustür takes Feminin from Tür. A noun keeps the two
// blanks after its class name even when no gender follows, as for the neuter Buchhaus and for
// Hausding, whose last part has no gender; hausgroß, of class 4, gets neither blanks nor gender.
TEST_F(EntryPanesTest, TheHeaderNamesTheLastPartsClassAndForNounsItsGenderButNeverNeuter) {
  const SHeaderCase cases[] = {
      {"Haustür", 1, "  Feminin"}, {"Haushund", 1, "  Maskulin"}, {"Hauskind", 1, "  M/F"},
      {"Buchhaus", 1, "  "},       {"Hausding", 1, "  "},         {"hausgroß", 4, ""},
  };
  for (const SHeaderCase& c : cases) {
    Show(c.compound);
    ASSERT_TRUE(view_->IsHeaderShown()) << c.compound;
    EXPECT_EQ(U(Header().GetPartOfSpeechText()), U(ClassName(c.code)) + c.suffix) << c.compound;
  }
  // The loop compares with names taken from the same session, so it would also pass on wrong or
  // empty names. This literal ties class 1 to a real name.
  EXPECT_EQ(U(ClassName(1)), "Noun");
}

// True means that the command was recognised, not that the selection moved: at part 0 the previous
// command and at part 1 the next command return true and leave the part as it is. A code that is
// neither of the two returns false.
TEST_F(EntryPanesTest, NextAndPreviousPartStopAtTheEndsButAreStillHandled) {
  Show("Haustür");
  EXPECT_TRUE(Header().ExecuteCommand(kCmdPreviousPart));
  EXPECT_EQ(view_->GetSelectedPart(), 0);
  EXPECT_TRUE(Header().ExecuteCommand(kCmdNextPart));
  EXPECT_EQ(view_->GetSelectedPart(), 1);
  EXPECT_EQ(Header().GetSelectedItem(), 1);
  EXPECT_TRUE(Header().ExecuteCommand(kCmdNextPart));
  EXPECT_EQ(view_->GetSelectedPart(), 1);
  EXPECT_TRUE(Header().ExecuteCommand(kCmdPreviousPart));
  EXPECT_EQ(view_->GetSelectedPart(), 0);
  EXPECT_FALSE(Header().ExecuteCommand(5015));
}

TEST_F(EntryPanesTest, APlainWordGivesNoRunsAndNoHeader) {
  Show("Haus");
  EXPECT_FALSE(view_->IsHeaderShown());
  EXPECT_EQ(Header().GetItemCount(), 0);
  EXPECT_FALSE(Header().IsVisible());
  EXPECT_FALSE(Header().ExecuteCommand(kCmdNextPart));
}

TEST_F(EntryPanesTest, ARunArrayThatCannotGrowShowsNoParts) {
  // The lookup runs before the failure is armed, so that only Build meets it. The counter goes
  // back to 0 before the checks, to keep the failure from reaching later allocations.
  entries_ = session_.LookupEntries(Wide("Haustür"));
  CAllocationFailures::Arm(kArrayBlockAllocations, 1);
  Header().Build(&entries_, CObjectPath());
  CAllocationFailures::Arm(kArrayBlockAllocations, 0);
  EXPECT_EQ(Header().GetItemCount(), 0);
  EXPECT_EQ(Header().GetRunStatus(), kStatusOutOfMemory);
}

// ---- Body pane ------------------------------------------------------------

TEST_F(EntryPanesTest, AWordWithTwoTranslationsShowsHeadingClassLineAndTwoLines) {
  Show("Bank");
  EXPECT_TRUE(view_->GetHasEntries());
  EXPECT_EQ(BodyTexts(), (Strings{"Bank", "bench", "bank"}));
  EXPECT_EQ(BodyKinds(),
            (std::vector<int32_t>{kBodyItemHeading, kBodyItemTranslation, kBodyItemTranslation}));
  EXPECT_EQ(Body().GetSelectedItem(), 1);
  const int32_t line = LineHeight(Body());
  // Heading, the class line (no item), then one line per translation.
  EXPECT_EQ(Body().GetItem(1).rect.top - Body().GetItem(0).rect.top, 2 * line);
  EXPECT_EQ(Body().GetItem(2).rect.top - Body().GetItem(1).rect.top, line);
  // Records count translations only while items count headings too, so under this one heading
  // record 0 belongs to item 1 and record 1 to item 2. Alternatives are numbered from 1, which
  // gives the second record a 2.
  EXPECT_EQ(U(Body().GetRecord(0).partOfSpeechName), "Noun");
  EXPECT_EQ(U(Body().GetRecord(0).genderText), "Feminin");
  EXPECT_EQ(Body().GetRecord(1).alternative, 2);
}

TEST_F(EntryPanesTest, TheThreeKindsOfLineAreIndentedInStepsOfTwoAscents) {
  Show("Bank");
  const int32_t ascent = Body().GetFontMetric().ascent;
  const int32_t mark = view_->GetMark(1).GetSizePixel().width;
  // An item's rectangle holds its text and begins where the mark ends. With an ascent of 10, the
  // marks of heading, class line and translation start at x 0, 20 and 40, and a translation's text
  // starts at 40 plus the mark's width.
  EXPECT_EQ(Body().GetItem(0).rect.left, mark);
  EXPECT_EQ(Body().GetItem(1).rect.left, 4 * ascent + mark);
  // Each mark's picture starts its line: square, diamond, circle.
  const int32_t headingTop = Body().GetItem(0).rect.top;
  const int32_t line = LineHeight(Body());
  EXPECT_EQ(Body().GetPixel(sv::Point(6, headingTop + 6)), kSquareColour);
  EXPECT_EQ(Body().GetPixel(sv::Point(2 * ascent + 8, headingTop + line + 8)), kDiamondColour);
  EXPECT_EQ(Body().GetPixel(sv::Point(4 * ascent + 8, headingTop + 2 * line + 8)), kCircleColour);
}

TEST_F(EntryPanesTest, WordCombinationsFollowUnderTheirHeadingOneLineEach) {
  Show("Haus");
  EXPECT_EQ(BodyTexts(), (Strings{"Haus", "house", "building", "Haus und Hof", "Haus und Hof",
                                  "house and home"}));
  // 1 is a heading and 3 a translation. The combination gives two items, its own text and its
  // translation, but a single record: the third, after house and building.
  EXPECT_EQ(BodyKinds(), (std::vector<int32_t>{1, 3, 3, 1, 3, 3}));
  EXPECT_TRUE(Body().GetRecord(2).laterReading);
  const int32_t line = LineHeight(Body());
  // The combinations' heading reads "Wortverbindungen" and cannot be
  // clicked; a class line follows it.
  EXPECT_TRUE(Body().GetItem(3).rect.IsEmpty());
  EXPECT_EQ(Body().GetItem(4).rect.top - Body().GetItem(0).rect.top, 6 * line);
  // Combination and translation share a line, each followed by the
  // annotation, with " : " between them.
  const int32_t note = Body().MeasureText(CRefString(" (idiom)"), 0, 8).width;
  const int32_t colon = Body().MeasureText(CRefString(" : "), 0, 3).width;
  EXPECT_EQ(Body().GetItem(5).rect.top, Body().GetItem(4).rect.top);
  // The annotation is drawn after the item and is not part of its rectangle, so the gap between
  // the two items is the width of the note, with its blank and parentheses, plus that of the
  // colon.
  EXPECT_EQ(Body().GetItem(5).rect.left, Body().GetItem(4).rect.right + 1 + note + colon);
  EXPECT_TRUE(InkRightOf(Body(), Body().GetItem(5).rect));
}

TEST_F(EntryPanesTest, AnAnnotationOfOneCharacterIsNotShown) {
  Show("Bank");
  // The records keep both annotations; only the drawing depends on the length. bench, which has
  // none, shows that the probe stays false on a bare line; money is drawn, and the single x is
  // not.
  EXPECT_EQ(U(Body().GetRecord(1).annotation), "money");
  EXPECT_FALSE(InkRightOf(Body(), Body().GetItem(1).rect));
  EXPECT_TRUE(InkRightOf(Body(), Body().GetItem(2).rect));
  Show("Tor");
  EXPECT_EQ(U(Body().GetRecord(0).annotation), "x");
  EXPECT_FALSE(InkRightOf(Body(), Body().GetItem(1).rect));
}

struct SGenderCase {
  const char* word;
  const char* gender;
};

// Unlike the header pane, the class line names the neuter too. Ding has no gender in its
// dictionary line and groß is no noun, so both give an empty text.
TEST_F(EntryPanesTest, NounsShowTheirGenderIncludingNeuterOnTheClassLine) {
  const SGenderCase cases[] = {{"Hund", "Maskulin"}, {"Tür", "Feminin"}, {"Tor", "Neutrum"},
                               {"Kind", "M/F"},      {"Ding", ""},        {"groß", ""}};
  for (const SGenderCase& c : cases) {
    Show(c.word);
    ASSERT_GT(Body().GetRecordCount(), 0u) << c.word;
    EXPECT_EQ(U(Body().GetRecord(0).genderText), c.gender) << c.word;
  }
  // The names are the gender list's.
  EXPECT_EQ(U(GetGenderName(kGenderNeuter)), "Neutrum");
  // The class line ends with the gender's name: its ink reaches as far as
  // the name and a blank after the class name.
  const int32_t ascent = Body().GetFontMetric().ascent;
  const int32_t mark = view_->GetMark(2).GetSizePixel().width;
  for (const char* word : {"Tor", "Ding"}) {
    Show(word);
    const CRefString expected = word == std::string("Tor") ? CRefString("Noun Neutrum") : CRefString("Noun");
    const int32_t top = Body().GetItem(0).rect.top + LineHeight(Body());
    const int32_t end = 2 * ascent + mark + Body().MeasureText(expected, 0, 0xFFFF).width;
    // A measured width can include a little space after the last letter's strokes, so the ink may
    // end slightly before it; hence the tolerance of 3 pixels. A missing or surplus gender name
    // would be off by far more.
    EXPECT_NEAR(RightmostInk(Body(), top, top + LineHeight(Body()) - 1), end, 3) << word;
  }
}

TEST_F(EntryPanesTest, TheLookedUpFormFollowsTheGenderOnTheFirstReadingOnly) {
  // Built by hand: a form that the dictionary lists under another headword.
  CTransInfoHandle source;
  // The form looked up and the headword it is listed under differ here. For a word found under its
  // own headword the gender stands alone, as in the test above.
  source.TextRef() = FromUtf8("Häuser");
  source.EntryTextRef() = FromUtf8("Haus");
  source.CategoryRef() = 1;
  source.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Neuter"));
  CTransInfoHandle target;
  target.TextRef() = CRefString("houses");
  target.EntryTextRef() = CRefString("house");
  target.CategoryRef() = 1;
  CTransWord word;
  word.AddAlternative(CPairRef(source, target));
  // The same word is added twice to give two readings, so that the second can show that the form
  // in parentheses is not repeated.
  ASSERT_TRUE(entries_.Add(word));
  ASSERT_TRUE(entries_.Add(word));
  view_->ShowEntries(&entries_, CObjectPath(), CRefString(), 0);
  ASSERT_EQ(Body().GetRecordCount(), 2u);
  EXPECT_EQ(U(Body().GetRecord(0).genderText), "Neutrum (Häuser)");
  EXPECT_EQ(U(Body().GetRecord(1).genderText), "Neutrum");
  EXPECT_EQ(U(Body().GetRecord(0).headword), "Häuser");
}

TEST_F(EntryPanesTest, PreselectingMatchesTextAndCodeElseNothingIsSelectedUntilAClick) {
  view_->SetBodySelectHdl(sv::Link::Of<&EntryPanesTest::OnBodySelect>(this));
  // Bank's items are the heading, bench and bank, so the match on bank is item 2. With the right
  // text but class 4 in place of 1 nothing is selected, and the usual choice of the first
  // translation is not made either.
  Show("Bank", "bank", 1);
  EXPECT_EQ(Body().GetSelectedItem(), 2);
  Show("Bank", "bank", 4);
  EXPECT_EQ(Body().GetSelectedItem(), kNoItem);
  CTranslationRecord record;
  int32_t kind = -1;
  view_->GetSelection(record, kind);
  EXPECT_EQ(kind, kBodyItemNone);
  EXPECT_TRUE(record.targetEntryText.IsEmpty());
  EXPECT_EQ(BodySelects(), 0);
  sv::SendClick(Body(), Inside(Body(), Body().GetItem(1).rect));
  EXPECT_EQ(Body().GetSelectedItem(), 1);
  EXPECT_EQ(BodySelects(), 1);
  view_->GetSelection(record, kind);
  EXPECT_EQ(kind, kBodyItemTranslation);
  EXPECT_EQ(U(record.targetEntryText), "bench");
  EXPECT_EQ(U(record.sourceEntryText), "Bank");
  EXPECT_EQ(record.alternative, 1);
}

TEST_F(EntryPanesTest, SelectingAHeadingGivesItsKindAndItsAlternativesRecord) {
  Show("Bank");
  // Selecting a heading still yields a record, that of the first translation under it; the kind is
  // what tells the caller that a heading was chosen.
  Body().SelectItem(0, true);
  CTranslationRecord record;
  int32_t kind = 0;
  view_->GetSelection(record, kind);
  EXPECT_EQ(kind, kBodyItemHeading);
  EXPECT_EQ(U(record.targetEntryText), "bench");
}

TEST_F(EntryPanesTest, ADoubleClickSelectsTheLineThenReachesTheView) {
  view_->SetBodySelectHdl(sv::Link::Of<&EntryPanesTest::OnBodySelect>(this));
  view_->SetDoubleClickHdl(sv::Link::Of<&EntryPanesTest::OnDoubleClick>(this));
  Show("Bank");
  sv::SendClick(Body(), Inside(Body(), Body().GetItem(2).rect), 2);
  EXPECT_EQ(Body().GetSelectedItem(), 2);
  EXPECT_EQ(bodySelects_, 1);
  EXPECT_EQ(doubleClicks_, 1);
}

TEST_F(EntryPanesTest, AnEmptyEntryArrayLeavesThePaneBlankAndTheFlagClear) {
  Show("Bank");
  ASSERT_TRUE(view_->GetHasEntries());
  const CTransWordArray none;
  view_->ShowEntries(&none, CObjectPath(), CRefString(), 0);
  LayOut();
  EXPECT_FALSE(view_->GetHasEntries());
  EXPECT_EQ(Body().GetItemCount(), 0);
  const std::vector<uint32_t> pixels = Body().CopyPixels();
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kWhite), std::ptrdiff_t(pixels.size()));
  // A null array changes nothing at all.
  Show("Bank");
  Body().Build(nullptr, CObjectPath(), CRefString(), 0);
  EXPECT_EQ(Body().GetItemCount(), 3);
}

struct SStripCase {
  const char* text;
  const char* stripped;
};

// Asterisks are removed wherever they stand, blanks only at the two ends: "a * b" keeps both its
// inner blanks, and "**" becomes empty. The function is static, so no engine is started for it.
TEST(EntryBodyPaneStripTest, TheHeadMarkerAndOuterBlanksGo) {
  const SStripCase cases[] = {{"*Haus", "Haus"}, {"  big *house ", "big house"}, {"**", ""}, {"", ""},
                              {"a * b", "a  b"}};
  for (const SStripCase& c : cases) {
    EXPECT_EQ(ToUtf8(CEntryBodyPane::StripHeadMarker(CRefString(c.text))), c.stripped) << c.text;
  }
}

// ---- Marks and pictures ---------------------------------------------------

TEST_F(EntryPanesTest, TheThreeMarksAreTheSquareDiamondAndCircleBitmaps) {
  const char* names[] = {"square.bmp", "diamond.bmp", "circle.bmp"};
  for (int m = 1; m <= 3; ++m) {
    EXPECT_FALSE(view_->GetMark(m).IsEmpty()) << m;
    EXPECT_EQ(U(view_->GetMark(m).GetFileName()), names[m - 1]);
  }
  EXPECT_TRUE(view_->GetMark(0).IsEmpty());
  EXPECT_TRUE(view_->GetMark(4).IsEmpty());
}

TEST_F(EntryPanesTest, AMarkIsDrawnAtThePenIndentedByItsNumberAndMovesThePen) {
  Show("Bank");
  // The 5 passed to DrawMark is the unit of indentation, and a mark moves in by two units for each
  // number above 1: from pen x 10, mark 1 is drawn at 10, mark 2 at 10 + 2 * 5 = 20 and mark 3 at
  // 10 + 4 * 5 = 30.
  const struct {
    int mark;
    int32_t x;
    uint32_t colour;
  } cases[] = {{1, 10, kSquareColour}, {2, 20, kDiamondColour}, {3, 30, kCircleColour}};
  const int32_t top = 200;
  for (const auto& c : cases) {
    Body().SetPen(sv::Point(10, top));
    view_->DrawMark(Body(), c.mark, 5);
    EXPECT_EQ(Body().GetPen(), sv::Point(c.x + view_->GetMark(c.mark).GetSizePixel().width, top)) << c.mark;
    EXPECT_EQ(Body().GetPixel(sv::Point(c.x + 8, top + 8)), c.colour) << c.mark;
  }
  const std::vector<uint32_t> before = Body().CopyPixels();
  // A number without a mark must leave both the pen and the picture alone, so the pen is checked
  // after each call and the pixels after both.
  for (const int other : {0, 4}) {
    Body().SetPen(sv::Point(10, top));
    view_->DrawMark(Body(), other, 5);
    EXPECT_EQ(Body().GetPen(), sv::Point(10, top));
  }
  EXPECT_EQ(Body().CopyPixels(), before);
}

TEST_F(EntryPanesTest, ScreenshotShowsTheHeaderAndBodyPanes) {
  Show("Haustür");
  sv::SScreenshot shot;
  ASSERT_TRUE(sv::TakeScreenshot(*window_, "EntryPanes.png", 5000, shot));
  // White, the text's black and the three mark colours make five, hence more than 4.
  EXPECT_GT(shot.distinctColors, 4u);
  // Both panes hold their marks and their text.
  CScrollControl* const panes[] = {&Header(), &Body()};
  for (CScrollControl* pane : panes) {
    const std::vector<uint32_t> pixels = pane->CopyPixels();
    for (const uint32_t colour : {kSquareColour, kDiamondColour, kCircleColour, 0u}) {
      EXPECT_NE(std::find(pixels.begin(), pixels.end(), colour), pixels.end()) << std::hex << colour;
    }
  }
}

}  // namespace entry_panes_test
