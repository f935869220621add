// CScrollControl: a self-drawn control whose contents form a document
// larger than the window. It draws in document coordinates through a
// canvas (a pen, the offset of the document point shown at the top left,
// the extent the last layout drew, the margin where lines start) and
// couples itself to up to two scroll bars of its parent.
//
// Document coordinates are 32-bit, so long documents do not wrap. The
// control's map-mode origin is always the negated offset. Texts are
// Windows-1252 (wide texts are narrowed, characters above 255 becoming
// '.'); with a font of the DOS character set they are converted to code
// page 437 before they are drawn or measured. Nothing here fails.
//
// The scroll bars belong to the parent: the control saves each bar's
// scroll handler when it takes the bar over and calls it after its own
// scrolling. The bars must not outlive the control while the user can
// still scroll them (the parent destroys both). Not copyable.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "workbench/ui/Controls.h"

// The metrics of one kind of line: the largest ascent, descent and leading
// of the fonts added, and height = ascent + descent + leading.
struct CLineMetrics {
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t leading = 0;
  int32_t height = 0;

  void Add(const sv::FontMetric& metric);
};

struct CTextCanvas {
  sv::Point pen;
  sv::Size offset;
  sv::Size extent;
  sv::Point margin;
  // When not 0, vertical page sizes and scrolled areas are whole multiples.
  int32_t lineStep = 0;
};

class CScrollControl : public sv::Control {
 public:
  CScrollControl(sv::Window* parent, const sv::ResId& resId);
  ~CScrollControl() override;

  // Either may be null.
  void SetScrollBars(sv::ScrollBar* horizontal, sv::ScrollBar* vertical);
  sv::ScrollBar* GetHorizontalBar() const { return horizontalBar_; }
  sv::ScrollBar* GetVerticalBar() const { return verticalBar_; }
  void SetLineSize(int32_t horizontal, int32_t vertical);
  // Ranges and pages from the extent; a bar whose content fits is disabled
  // and the view returns to 0 on that axis.
  void UpdateScrollBars();
  // Scrolls to the offset, clamped by the bars that exist.
  void ScrollTo(const sv::Size& offset);
  // The same clamping, without scrolling or painting (before a new layout).
  void SetScrollPos(const sv::Size& offset);
  // Brings a document rectangle into view (mode 1 also moves x to its
  // left part) and puts the bars' thumbs there; a rectangle narrower or
  // lower than 2 units never scrolls.
  void MakeVisible(const sv::Rectangle& rect, int mode);
  // Drops the extent and repaints all: the next paint lays out again.
  void Resize() override;

  // The canvas.
  const CTextCanvas& GetCanvas() const { return canvas_; }
  const sv::Point& GetPen() const { return canvas_.pen; }
  void SetPen(const sv::Point& pen) { canvas_.pen = pen; }
  const sv::Size& GetOffset() const { return canvas_.offset; }
  // Also moves the map-mode origin to the negated offset.
  void SetOffset(const sv::Size& offset);
  const sv::Size& GetExtent() const { return canvas_.extent; }
  void SetExtent(const sv::Size& extent) { canvas_.extent = extent; }
  void SetMargin(const sv::Point& margin) { canvas_.margin = margin; }
  void SetLineStep(int32_t step) { canvas_.lineStep = step; }
  // pen := (margin.x, margin.y + dy).
  void StartLines(int32_t dy);
  // Ends a line: the extent grows to the pen; pen := next line start, gap
  // below this line's descent and leading (layouts pass the ascent of the
  // next line).
  void NewLine(const CLineMetrics& metrics, int32_t gap);
  void NewLineBy(int32_t dy);
  void ScrollToOffset(const sv::Size& offset);
  void ScrollIntoView(const sv::Rectangle& rect, int mode);

  // Drawing at the pen, which moves right by the text's width.
  using sv::OutputDevice::DrawText;
  void DrawText(const CRefString& text);
  void DrawText(const CWideString& text);
  void DrawText(const CRefString& text, sv::Size& size);
  void DrawText(const CWideString& text, sv::Size& size);
  // Reports the covered rectangle; its top follows the font's alignment.
  void DrawTextRect(const CRefString& text, sv::Rectangle& rect);
  void DrawTextRect(const CWideString& text, sv::Rectangle& rect);
  // Draws in a field at least fieldWidth wide, aligned 0 left, 1 centred,
  // 2 right (other values draw nothing); the pen moves past the field.
  void DrawTextField(const CRefString& text, int32_t fieldWidth, sv::Rectangle& rect, int alignment);
  void DrawTextField(const CWideString& text, int32_t fieldWidth, sv::Rectangle& rect, int alignment);
  sv::Size MeasureText(const CRefString& text, uint16_t start, uint16_t length) const;
  sv::Size MeasureText(const CWideString& text, uint16_t start, uint16_t length) const;

 private:
  long OnHorizontalScroll(sv::ScrollBar* bar);
  long OnVerticalScroll(sv::ScrollBar* bar);
  // The text as the device's font shows it.
  CRefString Shown(const CRefString& text) const;
  // The top of a text drawn at the pen.
  int32_t TextTop() const;

  CTextCanvas canvas_;
  sv::ScrollBar* horizontalBar_ = nullptr;
  sv::ScrollBar* verticalBar_ = nullptr;
  sv::Link savedHorizontalHdl_;
  sv::Link savedVerticalHdl_;
};
