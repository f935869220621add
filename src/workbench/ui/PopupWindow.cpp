#include "workbench/ui/PopupWindow.h"

#include <QWidget>

#include "workbench/ui/WindowData.h"

namespace sv {

PopupWindow::PopupWindow(Window* owner) : Window(nullptr, WinBits(WB_HIDE)) {
  QWidget* widget = WidgetOf(*this);
  if (widget == nullptr) return;
  QWidget* ownerWidget = owner != nullptr ? WidgetOf(*owner) : nullptr;
  if (ownerWidget != nullptr) ownerWidget = ownerWidget->window();
  // A tool tip window of the toolkit: no frame, no task-bar entry, always
  // above its owner, and never activated by being shown.
  widget->setParent(ownerWidget, Qt::ToolTip | Qt::FramelessWindowHint |
                                     Qt::WindowDoesNotAcceptFocus);
  widget->setAttribute(Qt::WA_ShowWithoutActivating);
  widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  widget->setFocusPolicy(Qt::NoFocus);
  widget->setMouseTracking(false);
  widget->hide();
  widget->move(0, 0);
  widget->resize(0, 0);
}

PopupWindow::~PopupWindow() = default;

bool PopupWindow::IsFloating() const {
  const QWidget* widget = WidgetOf(*this);
  return widget != nullptr && widget->isWindow() &&
         (widget->windowFlags() & Qt::FramelessWindowHint) != 0 &&
         widget->testAttribute(Qt::WA_ShowWithoutActivating);
}

}  // namespace sv
