// Windows of the layer: Window (a self-drawn area), Control, and the
// top-level windows WorkWindow and ModalDialog.
//
// A window is made from its parent's resource by (type, id), or from a
// top-level resource when it has no parent; a missing resource leaves a
// window of size 0 x 0 (HasResource tells). The toolkit's events reach the
// virtual operations (Paint, Resize, KeyInput, the mouse, focus and
// activation); a derived class that overrides one and wants the standard
// behaviour too calls the base operation. A key that a window does not
// take goes on to its parent.
//
// Painting: a window draws into a picture of its own (OutputDevice).
// Invalidate marks areas to repaint; Update (or the toolkit, when it next
// shows the window) runs Paint for them at once, clipped to them, after
// erasing them with the background brush. The toolkit's own repaints only
// show the picture, so drawing done outside Paint stays until something is
// invalidated over it. Scroll moves the picture's pixels and marks what
// it uncovers.
//
// Lifetime: a window owns its toolkit peer. Child windows are members of
// their owner (destroyed first); a window may delete itself from inside its
// own event handler (Close does), the peer then goes once the event is
// done. Not copyable.
#pragma once

#include <cstdint>
#include <memory>

#include "workbench/ui/Bitmap.h"
#include "workbench/ui/Geometry.h"
#include "workbench/ui/Graphics.h"
#include "workbench/ui/KeyCodes.h"
#include "workbench/ui/OutputDevice.h"
#include "workbench/ui/Resources.h"

namespace sv {

struct SWindowData;

// The toolkit widget behind a window.
enum class EPeerKind : uint8_t {
  kPlain,
  kWorkWindow,
  kDialog,
  kPushButton,
  kRadioButton,
  kCheckBox,
  kFixedText,
  kFixedBitmap,
  kGroupBox,
  kEdit,
  kMultiLineEdit,
  kListBox,
  kComboBox,
  kScrollBar,
  kSpinButton,
};

class Window : public OutputDevice {
 public:
  // A self-drawn child from the parent's Window resource of that id.
  Window(Window* parent, const ResId& resId);
  explicit Window(Window* parent, WinBits style = WinBits());
  ~Window() override;

  Window* GetParent() const;
  const SResource* GetResource() const;
  bool HasResource() const { return GetResource() != nullptr; }
  uint32_t GetStyle() const;

  // Events.
  virtual void Paint(const Rectangle& rect);
  virtual void Resize();
  virtual void Move();
  virtual void KeyInput(const KeyEvent& event);
  virtual void MouseButtonDown(const MouseEvent& event);
  virtual void MouseMove(const MouseEvent& event);
  virtual void MouseButtonUp(const MouseEvent& event);
  virtual void GetFocus();
  virtual void LoseFocus();
  virtual void Activate();
  virtual void Deactivate();

  // State. IsVisible is the window's own flag: a shown child of a hidden
  // window counts as visible.
  void Show();
  void Hide();
  void Show(bool show) { show ? Show() : Hide(); }
  bool IsVisible() const;
  void Enable(bool enable = true);
  void Disable() { Enable(false); }
  bool IsEnabled() const;
  // Focus inside the window's top-level window, also while that one is not
  // the active one.
  void GrabFocus();
  bool HasFocus() const;
  void CaptureMouse();
  void ReleaseMouse();
  bool IsMouseCaptured() const;
  void SetText(const String& text);
  virtual String GetText() const;

  // Painting.
  void Invalidate();
  void Invalidate(const Rectangle& rect);  // logic coordinates
  void Update();
  bool HasPendingPaint() const;
  void Scroll(int32_t dx, int32_t dy);
  void Scroll(int32_t dx, int32_t dy, const Rectangle& rect);  // logic coordinates

  // Geometry, in pixels of the parent's output area (top-level windows: of
  // the screen). The output size is the area inside any frame.
  Size GetOutputSizePixel() const;
  void ChangeOutputSizePixel(const Size& size);
  void SetOutputSizePixel(const Size& size) { ChangeOutputSizePixel(size); }
  Point GetPosPixel() const;
  void ChangePosPixel(const Point& pos);
  Size GetSizePixel() const;
  void ChangeSizePixel(const Size& size);
  void SetPosSizePixel(const Point& pos, const Size& size);
  void ToTop();
  Point ScreenToOutputPixel(const Point& point) const;
  Point OutputToScreenPixel(const Point& point) const;

  // The toolkit's side, for the layer's own code.
  SWindowData& GetWindowData() { return *data_; }
  const SWindowData& GetWindowData() const { return *data_; }

 protected:
  // For the layer's own classes: a window of that kind of peer, from the
  // resource of that type, or with that style when there is no resource.
  Window(Window* parent, ERscType type, const ResId& resId, EPeerKind peer);
  Window(Window* parent, WinBits style, EPeerKind peer);

  void PixelsChanged(const Rectangle& pixelRect) override;

 private:
  void Construct(Window* parent, const SResource* resource, uint32_t style, EPeerKind peer);

  std::unique_ptr<SWindowData> data_;
};

// A self-drawn window that takes part in the dialog's focus handling.
class Control : public Window {
 public:
  Control(Window* parent, const ResId& resId);
  explicit Control(Window* parent, WinBits style = WinBits());

  // The size of a text in this control's font, without its mnemonic mark;
  // in an open list box the width also holds the frame and the line's
  // margins, so that a list sized to it shows the text whole.
  Size GetCtrlTextSize(const String& text) const;

 protected:
  Control(Window* parent, ERscType type, const ResId& resId, EPeerKind peer)
      : Window(parent, type, resId, peer) {}
  Control(Window* parent, WinBits style, EPeerKind peer) : Window(parent, style, peer) {}
};

// What top-level windows share: closing, minimum size, state.
class SystemWindow : public Window {
 public:
  // Asked before the window closes: true lets it close (it is then hidden;
  // a window may also delete itself here).
  virtual bool Close();
  void ChangeMinOutputSizePixel(const Size& size);
  Size GetMinOutputSizePixel() const;
  bool IsMinimized() const;
  bool IsMaximized() const;

 protected:
  SystemWindow(Window* parent, ERscType type, const ResId& resId, EPeerKind peer)
      : Window(parent, type, resId, peer) {}
  SystemWindow(Window* parent, WinBits style, EPeerKind peer) : Window(parent, style, peer) {}
};

// A document window of the desktop. The application's event loop ends when
// the last work window has been closed or deleted.
class WorkWindow : public SystemWindow {
 public:
  WorkWindow(Window* parent, const ResId& resId);
  explicit WorkWindow(Window* parent, WinBits style = WinBits());
  ~WorkWindow() override;

  void ChangeIcon(const Icon& icon);
  const Icon& GetIcon() const;
};

// A dialog run in a loop of its own: Execute returns the value passed to
// EndDialog (0 when the user closes it otherwise).
class ModalDialog : public SystemWindow {
 public:
  ModalDialog(Window* parent, const ResId& resId);
  explicit ModalDialog(Window* parent, WinBits style = WinBits());

  short Execute();
  void EndDialog(short result = 0);
  bool IsInExecute() const;
};

}  // namespace sv
