/*
 * Draws a table of inflected forms under a two-line header and records one entry per drawn row, so
 * that rows can be addressed by index. A paint runs Layout, which asks the source for its data,
 * draws while it moves the pen, and refills rows_ and tableArea_ on the way. SyncScrollBar
 * follows, because the extent is known only after drawing, and it may call for a second Layout.
 * The remaining methods work on what the last Layout left, so after a change of form the rows are
 * current only once the pane has been painted again.
 */
#include "workbench/inflection/InflectionPane.h"

#include <algorithm>

#include "workbench/ui/Application.h"

namespace {

// The inflection names and the header's labels are set smaller.
sv::Size ThreeQuarters(const sv::Size& size) { return sv::Size(size.width * 3 / 4, size.height * 3 / 4); }

// Baseline alignment lets texts of different sizes share one line at the same pen height.
sv::Font MakeFont(const sv::Size& size, const sv::Color& fill) {
  sv::Font font(sv::FAMILY_SYSTEM, size);
  font.ChangeAlign(sv::ALIGN_BASELINE);
  font.ChangeTransparent(true);
  font.ChangeFillColor(fill);
  return font;
}

}  // namespace

// Only stores the reference and calls nothing on source, so an owner can pass itself while it is
// still being built. The source must outlive the pane.
CInflectionPane::CInflectionPane(sv::Window* parent, const sv::ResId& resId, CInflectionSource& source)
    : CTextPane(parent, resId, 1, false), source_(source) {
  MakeFonts();
}

void CInflectionPane::MakeFonts() {
  const sv::Application* app = sv::GetpApp();
  const sv::Size full = app != nullptr ? app->GetAppFont().GetSize() : sv::Size();
  const sv::Size small = ThreeQuarters(full);
  CInflectionFontSet& f = fonts_;
  f.fill = sv::Color(sv::COL_WINDOW);
  f.bar = sv::Color(sv::COL_RED);

  f.headword = MakeFont(full, f.fill);
  f.headword.ChangeWeight(sv::WEIGHT_BOLD);
  f.label = MakeFont(small, f.fill);
  f.label.ChangeColor(sv::Color(sv::COL_BLUE));
  f.form = MakeFont(full, f.fill);
  f.form.ChangeColor(sv::Color(sv::COL_BLACK));
  f.match = MakeFont(full, f.fill);
  f.match.ChangeColor(sv::Color(sv::COL_BLACK));
  f.match.ChangeWeight(sv::WEIGHT_BOLD);
  f.name = MakeFont(small, f.fill);
  f.name.ChangeColor(sv::Color(sv::COL_BLUE));

  // Measuring needs the font set on the pane, so the pane's font is changed as a side effect;
  // Layout sets its own font before it measures or draws.
  const auto metricOf = [this](const sv::Font& font) {
    ChangeFont(font);
    return GetFontMetric();
  };
  f.header = CLineMetrics();
  f.header.Add(metricOf(f.headword));
  f.header.Add(metricOf(f.form));
  f.header.Add(metricOf(f.match));
  f.labelLine = CLineMetrics();
  f.labelLine.Add(metricOf(f.label));
  f.table = CLineMetrics();
  f.table.Add(metricOf(f.name));
  f.table.Add(metricOf(f.match));
  f.table.Add(metricOf(f.form));
}

void CInflectionPane::ResetView() { SetScrollPos(sv::Size()); }

void CInflectionPane::SetForm(int32_t form) {
  form_ = form;
  // A scrolled view goes back to the top, where the header shows again:
  // then the whole pane is drawn anew, else the table below the header.
  const bool scrolled = GetCanvas().offset.height != 0;
  // Sets the offset to zero, which is why scrolled is read before it.
  ResetView();
  if (scrolled || tableArea_.IsEmpty()) {
    Invalidate();
  } else {
    Invalidate(tableArea_);
  }
  Update();
}

CWideString CInflectionPane::GetSelectedText() const {
  const uint16_t selected = GetSelectedItem();
  return selected < rows_.GetCount() ? rows_.GetAt(selected).text : CWideString();
}

uint16_t CInflectionPane::GetItemCount() const {
  // The cap keeps the cast from wrapping and keeps kNoItem from ever being a valid row index.
  return static_cast<uint16_t>(std::min<uint32_t>(rows_.GetCount(), kNoItem - 1));
}

void CInflectionPane::GetItemRect(uint16_t index, sv::Rectangle& slot) {
  // An index past the last row leaves slot as the caller set it.
  if (index < rows_.GetCount()) slot = rows_.GetAt(index).rect;
}

void CInflectionPane::Select() { source_.OnInflectionSelected(); }

void CInflectionPane::Paint(const sv::Rectangle&) {
  Layout();
  if (!SyncScrollBar()) {
    // The content got shorter than the view's position: draw it again
    // from the clamped position.
    Erase();
    Layout();
  }
}

void CInflectionPane::Layout() {
  CInflectionFontSet& f = fonts_;
  rows_.RemoveAll();
  const sv::Size output = GetOutputSizePixel();
  const CWideString headword = source_.GetHeadword();
  const CWideString translation = source_.GetTranslation();
  const CWideString searched = source_.GetSearchedWord();
  const int32_t count = source_.GetInflectionCount(form_);

  // The name column: as wide as the longest name of the form, shown or not.
  ChangeFont(f.name);
  f.nameWidth = 0;
  for (int32_t i = 0; i < count; ++i) {
    const CRefString name = source_.GetInflectionName(form_, i);
    f.nameWidth = std::max(f.nameWidth, MeasureText(name, 0, 0xFFFF).width);
  }

  const int32_t d = f.header.descent;
  SetMargin(sv::Point(d, d));
  SetExtent(sv::Size());
  StartLines(f.header.ascent);

  // Header: the headword, then "(part of speech)  translation".
  ChangeFont(f.headword);
  DrawText(headword);
  NewLine(f.header, f.labelLine.ascent);
  ChangeFont(f.label);
  const sv::Point labelPen = GetPen();
  DrawText(CRefString("(") + source_.GetPartOfSpeechLabel() + CRefString(")  "));
  DrawText(translation);
  translation_ = translation;
  NewLine(f.labelLine, f.table.ascent);

  // The bar under the header.
  const int32_t e = f.labelLine.descent;
  // The pen's y is the baseline. With labelPen.y 40, descent 4 and leading 1, barY is 45 and the
  // bar covers y 41 to 45, as thick as the descent.
  const int32_t barY = labelPen.y + f.labelLine.descent + f.labelLine.leading;
  Push();
  ChangePen(sv::Pen(sv::PEN_NULL));
  ChangeFillInBrush(sv::Brush(f.bar, sv::BRUSH_SOLID));
  DrawRect(sv::Rectangle(e, barY - e, output.width - 1 - e, barY));
  Pop();
  // Reaches down to the bottom of the visible part, in scrolled coordinates: offset 100 and output
  // height 300 end it at 400. SetForm repaints just this area.
  tableArea_ = sv::Rectangle(0, barY, output.width, std::max(barY, GetCanvas().offset.height + output.height));

  SetPen(sv::Point(labelPen.x, labelPen.y + f.labelLine.descent));
  NewLine(f.labelLine, f.table.ascent);

  for (int32_t i = 0; i < count; ++i) {
    const CRefString name = source_.GetInflectionName(form_, i);
    if (name.IsEmpty()) continue;
    const CWideString text = source_.GetInflectedForm(form_, i);
    if (text.GetLength() == 0) continue;
    sv::Rectangle rect;
    ChangeFont(f.name);
    DrawTextField(name, f.nameWidth, rect, 0);
    SetPen(sv::Point(GetPen().x + f.table.height, GetPen().y));
    ChangeFont(text.IsEqual(searched) ? f.match : f.form);
    DrawTextRect(text, rect);
    NewLine(f.table, f.table.ascent);
    // A failed Add has emptied the array, so going on would number the later rows from 0 again.
    if (!rows_.Add(CInflectionRow{rect, text})) break;
  }
  RefreshHighlight();
}

bool CInflectionPane::SyncScrollBar() {
  sv::ScrollBar* bar = GetVerticalBar();
  if (bar == nullptr) return true;
  const int32_t outputHeight = GetOutputSizePixel().height;
  const int32_t extent = GetExtent().height;
  // The furthest useful offset: an extent of 500 in a height of 300 gives 200, and an offset of
  // 250 is then moved back to 200. Content that fits gives 0.
  const int32_t range = std::max(0, extent - outputHeight);
  if (extent <= outputHeight) {
    bar->Disable();
  } else {
    bar->ChangeRange({0, range});
    bar->ChangePageSize(outputHeight);
    bar->Enable();
  }
  const int32_t offset = GetCanvas().offset.height;
  if (offset <= range) return true;
  bar->ChangeThumbPos(range);
  SetOffset(sv::Size(GetCanvas().offset.width, range));
  return false;
}
