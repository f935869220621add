/*
 * Turns the texts of controls into pixel sizes. Add measures a control, widens the sizer's common
 * size to hold it and lists the control; Equalize then clamps that size and applies it to the
 * whole list, and FitFrame wraps a frame around the result. Each Add also overwrites the shared
 * text metrics, so the control measured last decides what the line-based heights use.
 */
#include "workbench/controls/RowSizer.h"

#include <algorithm>

#include "workbench/common/BaseApplication.h"
#include "workbench/ui/Services.h"

namespace {

struct SSharedTextMetrics {
  int32_t textHeight = 20;
  int32_t buttonHeight = 30;
  int32_t fieldHeight = 29;
};

SSharedTextMetrics gShared;

// Text size of the control in pixels. Lists and combo boxes are measured by
// their widest entry, other controls by their own text.
sv::Size MeasureText(const sv::Control& control) {
  // The height comes from one line of the control's font, so it does not depend on the entries; a
  // list without entries has width 0 but still a height.
  const sv::Size line = control.LogicToPixel(control.GetCtrlTextSize(CRefString()));
  int32_t width = 0;
  auto measureEntry = [&](const CRefString& entry) {
    width = std::max(width, control.LogicToPixel(control.GetCtrlTextSize(entry)).width);
  };
  if (const auto* list = dynamic_cast<const sv::ListBox*>(&control)) {
    for (uint16_t i = 0; i < list->GetEntryCount(); ++i) measureEntry(list->GetEntry(i));
  } else if (const auto* combo = dynamic_cast<const sv::ComboBox*>(&control)) {
    for (uint16_t i = 0; i < combo->GetEntryCount(); ++i) measureEntry(combo->GetEntry(i));
  } else {
    measureEntry(control.GetText());
  }
  return sv::Size(width, line.height);
}

uint16_t EntryCount(const sv::Control& control) {
  if (const auto* list = dynamic_cast<const sv::ListBox*>(&control)) return list->GetEntryCount();
  if (const auto* combo = dynamic_cast<const sv::ComboBox*>(&control)) return combo->GetEntryCount();
  return 0;
}

}  // namespace

int32_t GetSharedTextHeight() { return gShared.textHeight; }
int32_t GetSharedButtonHeight() { return gShared.buttonHeight; }
int32_t GetSharedFieldHeight() { return gShared.fieldHeight; }

void CRowSizer::Start(int widthKind, int heightKind) {
  *this = CRowSizer();
  // Set after the reset above, which would otherwise put the default kinds back to text.
  defaultWidthKind_ = widthKind;
  defaultHeightKind_ = heightKind;
}

void CRowSizer::Add(sv::Control& control, int widthKind, int heightKind) {
  const int a = widthKind != kSizeKindDefault ? widthKind : defaultWidthKind_;
  const int b = heightKind != kSizeKindDefault ? heightKind : defaultHeightKind_;
  const sv::Size text = MeasureText(control);
  const int32_t w = text.width;
  const int32_t h = text.height;
  gShared.textHeight = h;
  gShared.buttonHeight = h + 10;
  gShared.fieldHeight = h + 9;

  // Starts from the present size, so a case that sets one side leaves the other as it was.
  sv::Size resized = control.GetSizePixel();
  bool resize = false;
  int32_t width = w;
  switch (a) {
    case kSizeKindButton:
      // A text 20 wide gives 64, one 50 wide gives 82.
      width = std::max(w + 32, 64);
      break;
    case kSizeKindCheckBox:
    case kSizeKindRadioButton:
      width = w + 27;
      break;
    case kSizeKindComboBox:
    case kSizeKindListBox:
      width = w + 32;
      resized.width = width;
      resize = true;
      break;
    default:
      break;
  }
  int32_t height = h;
  switch (b) {
    case kSizeKindField:
      height = h + 9;
      break;
    case kSizeKindButton:
      height = h + 10;
      break;
    case kSizeKindComboBox:
    case kSizeKindListBox: {
      // The minimum raises the entry count first and the row limit cuts it afterwards, so the
      // limit wins. With a text height of 20, 3 entries and a limit of 5, the height is 3 x 20 +
      // 29 = 89; with 12 entries it is 5 x 20 + 29 = 129.
      int32_t entries = EntryCount(control);
      if (minimumRows_ > 0) entries = std::max<int32_t>(entries, minimumRows_);
      const int32_t shown = rows_ > 0 ? std::min<int32_t>(entries, rows_) : entries;
      height = shown * h + (h + 9);
      resized.height = height;
      resize = true;
      break;
    }
    case kSizeKindEntries:
      // Uses the set rows whatever the number of entries, and adds no border: 4 rows of 20 give
      // 80.
      height = rows_ * h;
      break;
    default:
      break;
  }
  if (resize) control.ChangeSizePixel(resized);
  IncludeSize(sv::Size(width, height));
  controls_.push_back(&control);
}

void CRowSizer::AddWindow(sv::Window& control) { controls_.push_back(&control); }

void CRowSizer::IncludeSize(const sv::Size& size) {
  size_.width = std::max(size_.width, size.width);
  size_.height = std::max(size_.height, size.height);
}

void CRowSizer::SetHeightInLines(sv::Window& control, int16_t lines) {
  const int32_t h = gShared.textHeight;
  // The division rounds down before doubling: 3 lines of 22 give 66 + 2 x 5 = 76.
  control.ChangeSizePixel(sv::Size(control.GetSizePixel().width, lines * h + 2 * (h / 4)));
}

void CRowSizer::Equalize() {
  // The maximum is applied before the minimum, so the minimum wins where they conflict. The
  // clamped size stays in size_, where FitFrame takes its width.
  if (maximumSize_.width > 0) size_.width = std::min(size_.width, maximumSize_.width);
  if (maximumSize_.height > 0) size_.height = std::min(size_.height, maximumSize_.height);
  if (minimumSize_.width > 0) size_.width = std::max(size_.width, minimumSize_.width);
  if (minimumSize_.height > 0) size_.height = std::max(size_.height, minimumSize_.height);
  for (sv::Window* control : controls_) control->ChangeSizePixel(size_);
}

void CRowSizer::FitFrame(sv::Window& frame) {
  int32_t height = 8;
  // Reads the controls' actual heights, so call it after Equalize. Two controls 30 high give 8 +
  // 34 + 34 = 76.
  for (const sv::Window* control : controls_) height += control->GetSizePixel().height + 4;
  frame.ChangeSizePixel(sv::Size(size_.width + 12, height));
}

// Unlike Start, this keeps the kinds, the rows and the limits for the next group.
void CRowSizer::Clear() {
  controls_.clear();
  size_ = sv::Size();
}

void CTextSizeMax::Add(const CRefString& text) {
  const sv::Size size = control_.LogicToPixel(control_.GetCtrlTextSize(text));
  // Width and height grow separately, so the kept size may combine two different texts.
  width_ = std::max(width_, size.width);
  height_ = std::max(height_, size.height);
}

void CTextSizeMax::ApplyTo(sv::Window* window) const {
  if (window != nullptr && width_ > 0 && height_ > 0) window->ChangeSizePixel(sv::Size(width_, height_));
}

void CentreOnScreen(sv::Window& window) { CenterWindow(window); }

void SizeButton(sv::Control& button) {
  CRowSizer sizer;
  sizer.Start(kSizeKindButton, kSizeKindButton);
  // Must follow Start, which clears the limits. A button 90 wide whose text needs 72 stays 90
  // wide; the 0 leaves the height without a minimum.
  sizer.SetMinimumSize(sv::Size(button.GetSizePixel().width, 0));
  sizer.Add(button, 0, 0);
  sizer.Equalize();
}
