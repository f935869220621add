// Sizing controls from their texts: the row sizer gives a group of
// controls one common size measured from their texts; CTextSizeMax keeps
// the largest size of several texts; SizeButton measures one button;
// CentreOnScreen places a window.
//
// Measuring a control also sets the text height that the whole workbench
// shares (20 until the first measure): attachment margins and line-based
// heights derive from it, with the button height (text height + 10) and the
// field height (text height + 9).
//
// The sizer lists the controls it measured; Equalize gives each the common
// size, clamped to the maximum and minimum set (0: no limit). It holds
// pointers to the controls, which must outlive its use; it owns nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "workbench/ui/Controls.h"
#include "workbench/ui/Geometry.h"

// Width and height kinds of CRowSizer::Add; 0 takes the sizer's default.
enum : int {
  kSizeKindDefault = 0,
  kSizeKindText = 1,         // width: text width; height: text height
  kSizeKindField = 2,        // width: text width; height: field height
  kSizeKindButton = 3,       // width: text + 32, at least 64; height: button height
  kSizeKindCheckBox = 4,     // width: text + 27 (the box beside it)
  kSizeKindRadioButton = 5,  // width: text + 27
  kSizeKindComboBox = 6,     // resizes: widest entry + 32; drop-down of the rows
  kSizeKindListBox = 7,      // resizes: widest entry + 32; the rows
  kSizeKindEntries = 8,      // width: widest entry; height: rows x text height
};

int32_t GetSharedTextHeight();
int32_t GetSharedButtonHeight();
int32_t GetSharedFieldHeight();

class CRowSizer {
 public:
  CRowSizer() = default;
  CRowSizer(const CRowSizer&) = delete;
  CRowSizer& operator=(const CRowSizer&) = delete;
  CRowSizer& operator=(CRowSizer&&) = default;

  // Starts a group: the kinds used for 0; the list, the size, the rows
  // and the limits start empty.
  void Start(int widthKind, int heightKind);
  void SetRows(int16_t rows) { rows_ = rows; }
  void SetMinimumRows(int16_t rows) { minimumRows_ = rows; }
  void SetMaximumSize(const sv::Size& size) { maximumSize_ = size; }
  void SetMinimumSize(const sv::Size& size) { minimumSize_ = size; }

  // Measures the control by the kinds and lists it; combo and list boxes
  // (kinds 6 and 7) are resized here, the others by Equalize.
  void Add(sv::Control& control, int widthKind, int heightKind);
  // Lists the control without measuring it.
  void AddWindow(sv::Window& control);
  // Raises the common size to at least this one.
  void IncludeSize(const sv::Size& size);
  // Height := lines x text height + 2 x (text height / 4); width kept.
  void SetHeightInLines(sv::Window& control, int16_t lines);
  void Equalize();
  // Frame size := (common width + 12, the listed controls' heights + 4 per
  // control + 8).
  void FitFrame(sv::Window& frame);
  void Clear();

  const sv::Size& GetSize() const { return size_; }

 private:
  int16_t rows_ = 0;
  int16_t minimumRows_ = 0;
  sv::Size maximumSize_;
  sv::Size minimumSize_;
  std::vector<sv::Window*> controls_;
  sv::Size size_;
  int defaultWidthKind_ = kSizeKindText;
  int defaultHeightKind_ = kSizeKindText;
};

class CTextSizeMax {
 public:
  explicit CTextSizeMax(sv::Control& control) : control_(control) {}

  void Add(const CRefString& text);
  // Sizes the window to the kept size when both sides are positive.
  void ApplyTo(sv::Window* window) const;
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }

 private:
  sv::Control& control_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// Position := ((screen - window) / 2) in each axis, at least 0: the
// application's CenterWindow.
void CentreOnScreen(sv::Window& window);
// Re-measures one push button with the row sizer, its current width the
// minimum.
void SizeButton(sv::Control& button);
