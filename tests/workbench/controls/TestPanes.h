// A text pane for tests: one item per line of text, laid out from scratch
// on every paint, with counters for Select and DoubleClick.
#pragma once

#include <string>
#include <vector>

#include "workbench/controls/TextPane.h"

class CLinePane : public CTextPane {
 public:
  CLinePane(sv::Window* parent, uint16_t lineCount, bool quiet = false)
      : CTextPane(parent, sv::ResId(0), 1, quiet) {
    for (uint16_t i = 0; i < lineCount; ++i) lines_.push_back(CRefString(("Zeile " + std::to_string(i)).c_str()));
    rects_.resize(lineCount);
  }

  uint16_t GetItemCount() const override { return uint16_t(lines_.size()); }
  void GetItemRect(uint16_t index, sv::Rectangle& slot) override { slot = rects_[index]; }
  void Select() override { events.push_back('S'); }
  void DoubleClick() override { events.push_back('D'); }

  void Paint(const sv::Rectangle&) override {
    CLineMetrics metrics;
    metrics.Add(GetFontMetric());
    SetExtent(sv::Size());
    SetMargin(sv::Point(2, 2));
    StartLines(0);
    for (size_t i = 0; i < lines_.size(); ++i) {
      DrawTextRect(lines_[i], rects_[i]);
      NewLine(metrics, metrics.ascent);
    }
    RefreshHighlight();
  }

  // Lays the pane out at once, as a paint would.
  void LayOut() {
    Invalidate();
    Update();
  }

  const sv::Rectangle& RectOf(size_t index) const { return rects_[index]; }

  std::string events;

 private:
  std::vector<CRefString> lines_;
  std::vector<sv::Rectangle> rects_;
};
