/*
 * Gives a control a canvas larger than its output area, with a text pen and up to two scroll bars.
 * Drawing text moves the pen to the right, and the line breaks record in the canvas extent how far
 * the content reaches. UpdateScrollBars turns that extent into bar ranges, so it belongs after a
 * drawing pass has measured the content. Scrolling runs from a bar's handler through ScrollTo to
 * ScrollToOffset, which changes the map origin and shifts the pixels already drawn.
 */
#include "workbench/controls/ScrollControl.h"

#include <algorithm>

#include "base/strings/CharTables.h"

void CLineMetrics::Add(const sv::FontMetric& metric) {
  ascent = std::max(ascent, metric.ascent);
  descent = std::max(descent, metric.descent);
  leading = std::max(leading, metric.leading);
  // Built from the separate maxima, so it can exceed the height of each font added: ascent,
  // descent and leading of 10, 3, 1 and 8, 5, 0 give 10 + 5 + 1 = 16.
  height = ascent + descent + leading;
}

CScrollControl::CScrollControl(sv::Window* parent, const sv::ResId& resId) : sv::Control(parent, resId) {
  ChangeBackgroundBrush(sv::Brush(sv::Color(sv::COL_WINDOW)));
  Invalidate();
}

CScrollControl::~CScrollControl() { Hide(); }

// Either bar may be null. The handler a bar had before is kept and called after this control's
// own. Connect a bar once only: a second call would save this control's handler as the previous
// one, and it would then call itself.
void CScrollControl::SetScrollBars(sv::ScrollBar* horizontal, sv::ScrollBar* vertical) {
  horizontalBar_ = horizontal;
  verticalBar_ = vertical;
  if (horizontal != nullptr) {
    savedHorizontalHdl_ = horizontal->GetScrollHdl();
    horizontal->ChangeScrollHdl(sv::Link::Of<&CScrollControl::OnHorizontalScroll>(this));
  }
  if (vertical != nullptr) {
    savedVerticalHdl_ = vertical->GetScrollHdl();
    vertical->ChangeScrollHdl(sv::Link::Of<&CScrollControl::OnVerticalScroll>(this));
  }
}

void CScrollControl::SetLineSize(int32_t horizontal, int32_t vertical) {
  if (horizontalBar_ != nullptr) horizontalBar_->ChangeLineSize(horizontal);
  if (verticalBar_ != nullptr) verticalBar_->ChangeLineSize(vertical);
}

void CScrollControl::UpdateScrollBars() {
  const sv::Size output = GetOutputSizePixel();
  if (horizontalBar_ != nullptr) {
    // Content smaller than the output needs no scrolling: the bar is disabled and that axis goes
    // back to 0, while the other keeps its offset.
    if (canvas_.extent.width < output.width) {
      horizontalBar_->Disable();
      ScrollTo(sv::Size(0, canvas_.offset.height));
    } else {
      // The range is the distance the content can travel: an extent of 500 in an output of 200
      // scrolls from 0 to 300.
      horizontalBar_->ChangeRange({0, canvas_.extent.width - output.width});
      horizontalBar_->ChangePageSize(output.width);
      horizontalBar_->Enable();
    }
  }
  if (verticalBar_ != nullptr) {
    if (canvas_.extent.height < output.height) {
      verticalBar_->Disable();
      ScrollTo(sv::Size(canvas_.offset.width, 0));
    } else {
      verticalBar_->ChangeRange({0, canvas_.extent.height - output.height});
      int32_t page = output.height;
      // A page is cut to whole lines, so paging does not split one: an output of 205 with a step
      // of 20 gives 200.
      if (canvas_.lineStep != 0) page = page / canvas_.lineStep * canvas_.lineStep;
      verticalBar_->ChangePageSize(page);
      verticalBar_->Enable();
    }
  }
}

void CScrollControl::ScrollTo(const sv::Size& offset) {
  Update();
  sv::Size target = offset;
  if (horizontalBar_ != nullptr) {
    horizontalBar_->ChangeThumbPos(offset.width);
    // The position is read back so that the canvas follows what the bar accepted and the two
    // cannot disagree.
    target.width = horizontalBar_->GetThumbPos();
  }
  if (verticalBar_ != nullptr) {
    verticalBar_->ChangeThumbPos(offset.height);
    target.height = verticalBar_->GetThumbPos();
  }
  ScrollToOffset(target);
}

// Settles the position as ScrollTo does but only changes the map origin: no pixels move, so the
// caller has to repaint.
void CScrollControl::SetScrollPos(const sv::Size& offset) {
  sv::Size target = offset;
  if (horizontalBar_ != nullptr) {
    horizontalBar_->ChangeThumbPos(offset.width);
    target.width = horizontalBar_->GetThumbPos();
  }
  if (verticalBar_ != nullptr) {
    verticalBar_->ChangeThumbPos(offset.height);
    target.height = verticalBar_->GetThumbPos();
  }
  SetOffset(target);
}

void CScrollControl::MakeVisible(const sv::Rectangle& rect, int mode) {
  if (rect.GetWidth() < 2 || rect.GetHeight() < 2) return;
  if (horizontalBar_ == nullptr && verticalBar_ == nullptr) return;
  ScrollIntoView(rect, mode);
  // Here the canvas leads and the thumbs follow, the reverse of ScrollTo.
  if (horizontalBar_ != nullptr) horizontalBar_->ChangeThumbPos(canvas_.offset.width);
  if (verticalBar_ != nullptr) verticalBar_->ChangeThumbPos(canvas_.offset.height);
}

void CScrollControl::Resize() {
  // The line breaks can only raise the extent, so it is set to zero for the next drawing to
  // measure afresh.
  canvas_.extent = sv::Size();
  Invalidate();
}

void CScrollControl::SetOffset(const sv::Size& offset) {
  canvas_.offset = offset;
  // The negative origin lets drawing code keep using canvas coordinates: at an offset of 300, the
  // canvas line y = 300 appears at the top of the output.
  ChangeMapMode(sv::MapMode(sv::Point(-offset.width, -offset.height)));
}

void CScrollControl::StartLines(int32_t dy) { canvas_.pen = sv::Point(canvas_.margin.x, canvas_.margin.y + dy); }

void CScrollControl::NewLine(const CLineMetrics& metrics, int32_t gap) {
  // The pen's x is still the right end of the finished line here, so the width must be taken
  // before the pen returns to the margin.
  canvas_.extent.width = std::max(canvas_.extent.width, canvas_.pen.x);
  // The step holds no ascent. From y = 100 with descent 4, leading 1 and gap 15, the pen goes to
  // 120 and the extent reaches at least 124.
  canvas_.pen = sv::Point(canvas_.margin.x, canvas_.pen.y + metrics.descent + metrics.leading + gap);
  canvas_.extent.height = std::max(canvas_.extent.height, canvas_.pen.y + metrics.descent);
}

void CScrollControl::NewLineBy(int32_t dy) {
  canvas_.extent.width = std::max(canvas_.extent.width, canvas_.pen.x);
  canvas_.pen = sv::Point(canvas_.margin.x, canvas_.pen.y + dy);
  // Keeps room for a further step below the new line: from y = 100 with dy = 20, the pen goes to
  // 120 and the extent to at least 160.
  canvas_.extent.height = std::max(canvas_.extent.height, canvas_.pen.y + 2 * dy);
}

void CScrollControl::ScrollToOffset(const sv::Size& offset) {
  // Pending paints are carried out under the old origin; after the change they would land in the
  // wrong place and then be shifted as well.
  Update();
  const sv::Size old = canvas_.offset;
  SetOffset(offset);
  // Going from offset 100 to 140 shifts the pixels by -40, so the content moves left, or up in the
  // case below.
  if (old.width != offset.width) Scroll(old.width - offset.width, 0);
  if (old.height != offset.height) {
    const int32_t step = canvas_.lineStep;
    if (step != 0) {
      const sv::Size output = GetOutputSizePixel();
      // Limits the shift to whole lines: a height of 205 with a step of 20 puts the lower edge at
      // 200. The area is in pixels and is converted because the map origin has already moved.
      const sv::Rectangle area(0, 0, output.width - 1, (output.height - 1) / step * step);
      Scroll(0, old.height - offset.height, PixelToLogic(area));
    } else {
      Scroll(0, old.height - offset.height);
    }
  }
}

void CScrollControl::ScrollIntoView(const sv::Rectangle& rect, int mode) {
  Update();
  const sv::Size output = GetOutputSizePixel();
  const sv::Size offset = canvas_.offset;
  const sv::Rectangle visible(offset.width, offset.height, offset.width + output.width - 1,
                              offset.height + output.height - 1);
  if (visible.IsInside(rect)) return;
  sv::Size target = offset;
  bool moved = false;
  if (rect.left < offset.width) {
    target.width = rect.left;
    moved = true;
  } else if (rect.right > offset.width + output.width) {
    target.width += rect.right - (offset.width + output.width);
  }
  if (rect.top < offset.height) {
    target.height = rect.top;
    moved = true;
  } else if (rect.bottom > offset.height + output.height) {
    // Scrolls just far enough to bring the lower edge in: at offset 100 with an output height of
    // 200, a bottom of 340 gives 140. The upper edge is tested first and wins when both stick out.
    target.height += rect.bottom - (offset.height + output.height);
    moved = true;
  }
  if (moved && mode == 1) target.width = std::max(0, rect.left - output.width);
  ScrollToOffset(target);
}

long CScrollControl::OnHorizontalScroll(sv::ScrollBar* bar) {
  // The canvas moves first, so the saved handler called next already sees the new offset; its
  // answer is returned.
  ScrollTo(sv::Size(bar->GetThumbPos(), canvas_.offset.height));
  return savedHorizontalHdl_.Call(bar);
}

long CScrollControl::OnVerticalScroll(sv::ScrollBar* bar) {
  ScrollTo(sv::Size(canvas_.offset.width, bar->GetThumbPos()));
  return savedVerticalHdl_.Call(bar);
}

// Text for a font with the PC character set is converted in a copy, and the caller's string stays
// as it is. Drawing and measuring both go through here, so widths match what is drawn.
CRefString CScrollControl::Shown(const CRefString& text) const {
  if (GetFont().GetCharSet() != sv::CHARSET_IBMPC) return text;
  CRefString dos = text;
  dos.ConvertCodePage(kCharSetAnsi, kCharSetDos);
  return dos;
}

// The pen's y means a different part of the text for each font alignment. With the pen at 100,
// ascent 12 and descent 4, the top is 88 for baseline, 84 for bottom and 100 otherwise.
int32_t CScrollControl::TextTop() const {
  const sv::FontMetric metric = GetFontMetric();
  switch (GetFont().GetAlign()) {
    case sv::ALIGN_BASELINE:
      return canvas_.pen.y - metric.ascent;
    case sv::ALIGN_BOTTOM:
      return canvas_.pen.y - (metric.ascent + metric.descent);
    default:
      return canvas_.pen.y;
  }
}

void CScrollControl::DrawText(const CRefString& text) {
  sv::Size size;
  DrawText(text, size);
}

void CScrollControl::DrawText(const CWideString& text) { DrawText(CRefString::FromWide(text)); }

void CScrollControl::DrawText(const CRefString& text, sv::Size& size) {
  const CRefString shown = Shown(text);
  sv::OutputDevice::DrawText(canvas_.pen, shown);
  size = GetTextSize(shown);
  // The pen ends behind the text, so the next call continues on the same line.
  canvas_.pen.x += size.width;
}

void CScrollControl::DrawText(const CWideString& text, sv::Size& size) { DrawText(CRefString::FromWide(text), size); }

void CScrollControl::DrawTextRect(const CRefString& text, sv::Rectangle& rect) {
  const CRefString shown = Shown(text);
  const int32_t top = TextTop();
  sv::OutputDevice::DrawText(canvas_.pen, shown);
  const sv::Size size = GetTextSize(shown);
  const int32_t left = canvas_.pen.x;
  canvas_.pen.x += size.width;
  // The edges are inclusive: 30 pixels from x = 10 span 10 to 39. A zero width or height marks
  // that side as empty instead of giving an edge before the start.
  rect = sv::Rectangle(left, top, size.width != 0 ? left + size.width - 1 : sv::kRectEmpty,
                       size.height != 0 ? top + size.height - 1 : sv::kRectEmpty);
}

void CScrollControl::DrawTextRect(const CWideString& text, sv::Rectangle& rect) {
  DrawTextRect(CRefString::FromWide(text), rect);
}

void CScrollControl::DrawTextField(const CRefString& text, int32_t fieldWidth, sv::Rectangle& rect,
                                   int alignment) {
  const CRefString shown = Shown(text);
  const sv::FontMetric metric = GetFontMetric();
  const int32_t top = TextTop();
  const int32_t bottom = top + metric.ascent + metric.descent;
  const int32_t width = GetTextSize(shown).width;
  // A text wider than its field widens the field, so the text is never cut and the pen always
  // passes it.
  const int32_t field = std::max(fieldWidth, width);
  int32_t x = canvas_.pen.x;
  if (alignment == 1) x += (field - width) / 2;
  if (alignment == 2) x += field - width;
  // Other alignment values draw nothing but still fill rect and advance the pen, which allows a
  // field to be measured only.
  if (alignment >= 0 && alignment <= 2) sv::OutputDevice::DrawText(sv::Point(x, canvas_.pen.y), shown);
  // Covers the text, not the field: at pen x = 10, a text of 30 centred in a field of 50 gives 20
  // to 50, and the pen moves on to 60.
  rect = sv::Rectangle(x, top, x + width, bottom);
  canvas_.pen.x += field;
}

void CScrollControl::DrawTextField(const CWideString& text, int32_t fieldWidth, sv::Rectangle& rect,
                                   int alignment) {
  DrawTextField(CRefString::FromWide(text), fieldWidth, rect, alignment);
}

sv::Size CScrollControl::MeasureText(const CRefString& text, uint16_t start, uint16_t length) const {
  // Start and length count in the converted text, not in the one passed in.
  return GetTextSize(Shown(text), start, length);
}

sv::Size CScrollControl::MeasureText(const CWideString& text, uint16_t start, uint16_t length) const {
  return MeasureText(CRefString::FromWide(text), start, length);
}
