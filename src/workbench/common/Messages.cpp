#include "workbench/common/Messages.h"

#include "workbench/ui/Application.h"
#include "workbench/ui/Resources.h"
#include "workbench/ui/Window.h"

namespace {

sv::Window* BoxParent(sv::Window* parent) {
  if (parent != nullptr) return parent;
  const sv::Application* application = sv::GetpApp();
  return application != nullptr ? application->GetAppWindow() : nullptr;
}

}  // namespace

CRefString GetResString(EStringId id) {
  CRefString text;
  (void)sv::GetResources().GetString(id, text);
  return text;
}

void ShowErrorText(const char* text) { ShowErrorText(CRefString(text), nullptr); }

void ShowErrorText(const CRefString& text, sv::Window* parent) {
  sv::ErrorBox box(BoxParent(parent), kStyleErrorOk, text);
  (void)box.Execute();
}

void ShowMessage(EStringId id, sv::Window* parent) { ShowErrorText(GetResString(id), parent); }

void ShowMessageWithArgument(EStringId id, const CRefString& argument, sv::Window* parent) {
  CRefString message = GetResString(id);
  ReplacePlaceholder(message, '%', argument);
  ShowErrorText(message, parent);
}

bool AskYesNo(EStringId id, bool yesIsDefault, sv::Window* parent) {
  return AskYesNo(GetResString(id), yesIsDefault, parent);
}

bool AskYesNo(const CRefString& text, bool yesIsDefault, sv::Window* parent) {
  sv::QueryBox box(BoxParent(parent), yesIsDefault ? kStyleYesNoDefaultYes : kStyleYesNoDefaultNo, text);
  return box.Execute() == sv::RET_YES;
}

short AskYesNoCancel(EStringId id, sv::Window* parent) {
  sv::QueryBox box(BoxParent(parent), kStyleYesNoCancelDefaultYes, GetResString(id));
  return box.Execute();
}

void ReplacePlaceholder(CRefString& message, char placeholder, const CRefString& text) {
  uint16_t position = 0;
  if (!message.FindChar(placeholder, position, 0, 0)) return;
  message.Delete(position, 1);
  message.Insert(position, text);
}

CWideString StringToWide(const sv::String& text) { return RefStringToWide(text, 1, 1); }

sv::String WideToString(const CWideString& text) { return WideToRefString(text, 1, 1); }

CWideString RefStringToWide(const CRefString& text, int fromSet, int toSet) {
  CRefString converted = text;
  converted.ConvertCodePage(fromSet, toSet);
  return converted.ToWide();
}

CRefString WideToRefString(const CWideString& text, int fromSet, int toSet) {
  CRefString converted = CRefString::FromWide(text);
  converted.ConvertCodePage(fromSet, toSet);
  return converted;
}
