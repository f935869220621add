#include "workbench/controls/BaseWorkWindow.h"

#include "workbench/common/BaseApplication.h"

CBaseWorkWindow::CBaseWorkWindow(uint16_t resourceId) : sv::WorkWindow(nullptr, resourceId) {
  if (CBaseApplication* application = GetBaseApp()) {
    application->SetScrollBarThickness(ComputeScrollBarThickness(*this));
  }
  // This class's own minimum, not a derived window's: those are not built
  // yet.
  ChangeMinOutputSizePixel(CBaseWorkWindow::GetMinimumSize());
}

bool CBaseWorkWindow::ExecuteCommand(uint16_t) { return false; }

bool CBaseWorkWindow::Close() {
  delete this;
  return true;
}

CBaseDialog::CBaseDialog(sv::Window* parent, uint16_t resourceId) : sv::ModalDialog(parent, resourceId) {
  if (CBaseApplication* application = GetBaseApp()) application->NoteDialogMade();
}

CBaseDialog::~CBaseDialog() {
  if (CBaseApplication* application = GetBaseApp()) application->NoteDialogGone();
}

void CBaseDialog::KeyInput(const sv::KeyEvent& event) {
  // Ctrl keys belong to the document windows' accelerators, not to dialogs.
  if (event.GetKeyCode().IsMod1()) return;
  sv::ModalDialog::KeyInput(event);
}
