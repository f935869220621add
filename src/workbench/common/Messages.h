// The workbench's messages to the user: every message box opens here, over
// the application window or an explicit parent, and waits until it is
// closed. ShowEngineMessage is the program-wide message hook that the
// application installs, so the engine's and the base library's messages
// end here too, said in the interface language where the string table
// knows them.
//
// Placeholders: '%' stands for the word and '#' for the dictionary name;
// ReplacePlaceholder replaces only the first occurrence of one of them,
// and callers that need both replace each with its own call.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "workbench/common/StringIds.h"
#include "workbench/ui/Graphics.h"
#include "workbench/ui/Services.h"

namespace sv {
class Window;
}

// Message-box styles: an error box with OK; questions Yes/No with Yes or
// No the default; Yes/No/Cancel with Yes the default. A question answers
// sv::RET_YES (2), sv::RET_NO (3) or sv::RET_CANCEL (0, also for a box
// closed without a button).
enum : uint32_t {
  kStyleErrorOk = sv::WB_OK | sv::WB_DEF_OK,                         // 528
  kStyleYesNoDefaultYes = sv::WB_YES_NO | sv::WB_DEF_YES,            // 4160
  kStyleYesNoDefaultNo = sv::WB_YES_NO | sv::WB_DEF_NO,              // 8256
  kStyleYesNoCancelDefaultYes = sv::WB_YES_NO_CANCEL | sv::WB_DEF_YES,  // 4224
};

// The text of a string resource (empty when the table lacks it, which the
// tests rule out for every EStringId).
CRefString GetResString(EStringId id);

void ShowErrorText(const char* text);
// A message of the engine (or of a library below it) in the interface
// language: a known one's string with its file name or word in place of
// '%'; any other text as it is.
CRefString TranslateEngineMessage(const CRefString& text);
// The message hook: the translated message in an error box.
void ShowEngineMessage(const char* text);
void ShowErrorText(const CRefString& text, sv::Window* parent = nullptr);
void ShowMessage(EStringId id, sv::Window* parent = nullptr);
// The string's first '%' replaced by the argument.
void ShowMessageWithArgument(EStringId id, const CRefString& argument, sv::Window* parent = nullptr);
// True when the answer is Yes.
[[nodiscard]] bool AskYesNo(EStringId id, bool yesIsDefault, sv::Window* parent = nullptr);
[[nodiscard]] bool AskYesNo(const CRefString& text, bool yesIsDefault, sv::Window* parent = nullptr);
// The raw answer.
[[nodiscard]] short AskYesNoCancel(EStringId id, sv::Window* parent = nullptr);

// Replaces the first occurrence of the placeholder character by the text;
// a message without one stays as it is.
void ReplacePlaceholder(CRefString& message, char placeholder, const CRefString& text);

// Texts at the window layer's boundary. The windows and the engine share
// Windows-1252, so the characters pass unchanged; the CRefString forms
// convert between the character sets given (0 DOS, 1 ANSI, 2 Macintosh)
// on the way.
CWideString StringToWide(const sv::String& text);
sv::String WideToString(const CWideString& text);
CWideString RefStringToWide(const CRefString& text, int fromSet, int toSet);
CRefString WideToRefString(const CWideString& text, int fromSet, int toSet);
