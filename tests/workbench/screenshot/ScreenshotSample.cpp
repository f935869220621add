// A sample dictionary-like window for the screenshot test: it is shown on
// the display the program finds (Xvfb under ctest), its picture is taken
// and saved as the PNG file named on the command line, and the program
// fails when that picture is blank.
#include <cstdio>
#include <iterator>
#include <string>

#include "base/strings/RefString.h"
#include "workbench/controls/AttachLayout.h"
#include "workbench/controls/BaseWorkWindow.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/controls/TextPane.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Screenshot.h"

namespace {

// Builds a small dictionary window from a resource text, takes its picture and turns the number of
// colours in it into an exit code. The resource text gives the controls their first places, and
// the window then ties their edges together in a layout that is solved again on each resize. The
// pane inside draws a fixed table of lines and records in Paint where every line landed, which is
// what it answers when asked for an item's rectangle. main sets up toolkit, resources and
// application in this order before the window is made.
constexpr char kSampleResources[] = R"(
WorkWindow 9100 "Wörterbuch Deutsch / Englisch" {
  size 480 320
  FixedText 1 "Suchen:" {
    pos 8 8
    size 80 18
  }
  ComboBox 1 "Haus" {
    pos 8 28
    size 200 24
  }
  PushButton 1 "~Annehmen" {
    pos 220 28
    size 90 26
  }
  Control 1 {
    pos 8 60
    size 440 250
  }
  ScrollBar 1 {
    pos 450 60
    size 16 250
    style Vert
  }
}
)";

struct SLine {
  int mark;  // 1 heading, 2 word class, 3 translation
  const char* text;
};

const SLine kLines[] = {
    {1, "Haus"},           {2, "Substantiv  Neutrum"}, {3, "house"},
    {3, "home"},           {3, "building"},            {2, "Verb"},
    {3, "to house"},       {1, "Wortverbindungen"},    {3, "zu Hause : at home"},
    {3, "nach Hause : home"},
};

// The lines of an entry with their marks, each line one selectable item.
class CSamplePane : public CTextPane {
 public:
  explicit CSamplePane(sv::Window* parent) : CTextPane(parent, 1, 1, false) {
    // Bitmaps 654, 655 and 656 belong to the marks 1, 2 and 3, so a line's mark less 1 is the
    // index.
    for (int i = 0; i < 3; ++i) marks_[i] = sv::Bitmap(uint16_t(654 + i));
  }

  uint16_t GetItemCount() const override { return uint16_t(std::size(kLines)); }
  // The rectangles are filled by Paint and say nothing useful before the first painting.
  void GetItemRect(uint16_t index, sv::Rectangle& slot) override { slot = rects_[index]; }
  void Select() override {}

  void Paint(const sv::Rectangle&) override {
    CLineMetrics metrics;
    metrics.Add(GetFontMetric());
    SetExtent(sv::Size());
    SetMargin(sv::Point(4, 4));
    StartLines(metrics.ascent);
    sv::Font font = GetFont();
    // Text now stands on the pen's y, so the bitmap, which is placed by its top, is drawn one
    // ascent higher.
    font.ChangeAlign(sv::ALIGN_BASELINE);
    ChangeFont(font);
    for (size_t i = 0; i < std::size(kLines); ++i) {
      const SLine& line = kLines[i];
      sv::Point pen = GetPen();
      // Indents by the rank of the line: a heading by 0, a word class by 2 ascents and a
      // translation by 4.
      pen.x += (line.mark - 1) * 2 * metrics.ascent;
      DrawBitmap(sv::Point(pen.x, pen.y - metrics.ascent), marks_[line.mark - 1]);
      pen.x += marks_[line.mark - 1].GetSizePixel().width + 4;
      SetPen(pen);
      DrawTextRect(CRefString(line.text), rects_[i]);
      NewLine(metrics, metrics.ascent);
    }
    // Comes last because the highlight needs the rectangles the loop has just written.
    RefreshHighlight();
  }

 private:
  sv::Bitmap marks_[3];
  sv::Rectangle rects_[std::size(kLines)];
};

class CSampleWindow : public CBaseWorkWindow {
 public:
  CSampleWindow()
      : CBaseWorkWindow(9100), label_(this, 1), field_(this, 1), accept_(this, 1), pane_(this),
        bar_(this, 1), layout_(*this, 6) {
    pane_.SetScrollBars(nullptr, &bar_);
    // The edges are given in the order left, right, top, bottom. With &= each Add is still called
    // after one has failed, and the failure stays in the flag.
    bool added = layout_.Add(label_, 0, {kEdgeParent}, {kEdgeFree}, {kEdgeParent}, {kEdgeFree});
    added &= layout_.Add(field_, 0, {kEdgeAligned, &label_}, {kEdgeParentCentre}, {kEdgeBeside, &label_},
                         {kEdgeFree});
    added &= layout_.Add(accept_, 0, {kEdgeBeside, &field_}, {kEdgeFree}, {kEdgeAligned, &field_}, {kEdgeFree});
    // The pane's right edge refers to the bar, which is added only afterwards; the edges are
    // linked once all controls are in.
    added &= layout_.Add(pane_, 0, {kEdgeParent}, {kEdgeOverlap, &bar_}, {kEdgeBeside, &accept_},
                         {kEdgeParent});
    added &= layout_.Add(bar_, 0, {kEdgeFree}, {kEdgeParent}, {kEdgeAligned, &pane_}, {kEdgeAligned, &pane_});
    if (!added) SetConstructionFailed(1);
    layout_.Link();
    layout_.Solve();
    pane_.SelectItem(2, false);
  }

  void Resize() override { layout_.Solve(); }

 private:
  sv::FixedText label_;
  sv::ComboBox field_;
  sv::PushButton accept_;
  CSamplePane pane_;
  sv::ScrollBar bar_;
  // Declared last, so it is built after the controls it refers to and destroyed before them.
  CAttachLayout layout_;
};

}  // namespace

// Exits with 2 when the file name is missing, with 1 when resources, picture or colours fail, and
// with 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: workbench_screenshot <picture.png>\n");
    return 2;
  }
  const std::string picture = argv[1];
  sv::CToolkit toolkit(argc, argv);
  sv::CResourceSet& resources = sv::GetResources();
  if (!resources.LoadDirectory(WB_WORKBENCH_RESOURCES) || !resources.LoadText(kSampleResources, "sample")) {
    std::fprintf(stderr, "resources: %s\n", resources.GetError().c_str());
    return 1;
  }
  CDictionaryEditorApp application;
  application.EnableSVLook();
  auto* window = new CSampleWindow;
  sv::SScreenshot shot;
  const bool taken = sv::TakeScreenshot(*window, picture, 5000, shot);
  // Deleted whether or not the picture was taken, while the application and the toolkit still
  // exist.
  delete window;
  if (!taken) {
    std::fprintf(stderr, "no screenshot could be taken\n");
    return 1;
  }
  std::printf("screenshot %s: %d x %d pixels, %u colours\n", picture.c_str(), shot.size.width,
              shot.size.height, shot.distinctColors);
  // A blank picture has one colour; text, marks, a highlight and controls
  // give dozens.
  return shot.distinctColors >= 16 ? 0 : 1;
}
