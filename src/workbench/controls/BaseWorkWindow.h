// The two base classes of the workbench's windows: CBaseWorkWindow, from
// which every document window derives (a top-level work window without a
// parent), and CBaseDialog, from which the modal dialogs derive.
//
// A document window closes by deleting itself (Close answers true), so it
// must be made with new; the application's event loop ends once the last
// one is gone. Making a work window recomputes the application's standard
// scroll-bar thickness from the window's default font. A dialog counts
// itself in the application's open dialogs while it exists, and ignores
// keys typed with Ctrl.
#pragma once

#include <cstdint>

#include "workbench/ui/Window.h"

// A font and five flag bytes, all zero: what a window would hand to font
// dialogs.
struct CFontHolder {
  sv::Font font;
  uint8_t flags[5] = {};
};

class CBaseWorkWindow : public sv::WorkWindow {
 public:
  // Made with new: Close deletes the window.
  explicit CBaseWorkWindow(uint16_t resourceId);

  // 0 here; the document windows answer their resource's id.
  virtual uint16_t GetResourceId() const { return 0; }
  // The smallest output size: 1 x 1 here.
  virtual sv::Size GetMinimumSize() const { return sv::Size(1, 1); }
  // True when the window carried the command out; the accelerators route
  // their keys' commands here.
  virtual bool ExecuteCommand(uint16_t commandId);
  virtual CFontHolder GetFontHolder() const { return CFontHolder(); }

  void Activate() override {}
  void Deactivate() override {}
  bool Close() override;

  // 1 when a derived window could not build its parts.
  uint16_t GetConstructionFailed() const { return constructionFailed_; }
  void SetConstructionFailed(uint16_t failed) { constructionFailed_ = failed; }

 private:
  uint16_t constructionFailed_ = 0;
};

class CBaseDialog : public sv::ModalDialog {
 public:
  CBaseDialog(sv::Window* parent, uint16_t resourceId);
  ~CBaseDialog() override;

  void KeyInput(const sv::KeyEvent& event) override;
  void Activate() override {}
};
