/*
 * Fetches texts from the string table, fills in their placeholders and shows them in modal boxes.
 * An engine message is first compared with a table of known English patterns; on a match its
 * variable part is cut out and put into the interface-language string, otherwise the text passes
 * through unchanged. Error texts all end in one ShowErrorText overload, and the boxes get their
 * parent from BoxParent. The functions at the end convert between narrow and wide texts.
 */
#include "workbench/common/Messages.h"

#include <string_view>

#include "workbench/ui/Application.h"
#include "workbench/ui/Resources.h"
#include "workbench/ui/Window.h"

namespace {

sv::Window* BoxParent(sv::Window* parent) {
  // An explicit parent wins; otherwise the application window is used. The result is null when
  // there is no application yet, or when it has no window.
  if (parent != nullptr) return parent;
  const sv::Application* application = sv::GetpApp();
  return application != nullptr ? application->GetAppWindow() : nullptr;
}

// The messages the engine and the libraries below it write (in English),
// each by its fixed text around the file name or word ('%'), with the
// string that says the same in the interface language. A longer pattern
// stands before a shorter one that it begins with.
struct SEngineMessage {
  const char* pattern;
  EStringId id;
};
constexpr SEngineMessage kEngineMessages[] = {
    {"Couldn't open %", kStrEngineCannotOpen},
    {"Couldn't read %", kStrEngineCannotRead},
    {"File I/O error: %", kStrEngineFileErrorIn},
    {"File I/O error", kStrEngineFileError},
    {"Table Version mismatch!", kStrEngineTableVersion},
    {"Dictionary part skipped, it does not open: %", kStrEnginePartSkipped},
    {"Dictionary skipped, not a regular file: %", kStrEngineNotAFile},
    {"Dictionary skipped, it does not open: %", kStrEngineDictionarySkipped},
    {"Damaged morphology tables: %", kStrEngineDamagedTables},
    {"Engine initialization failed", kStrEngineStartFailed},
    {"Error reading %", kStrEngineErrorReading},
    {"% is wrong version", kStrEngineWrongVersion},
    {"% is damaged", kStrEngineDamaged},
    {"Ruleset not found: %", kStrEngineRulesetMissing},
    {"Ruleset could not be read: %", kStrEngineRulesetUnreadable},
    {"Memory is dangerously low.  Save all work and close some windows", kStrEngineMemoryLow},
};

// The argument of the message when it has the pattern's shape.
bool MatchesPattern(std::string_view message, std::string_view pattern, std::string_view& argument) {
  const size_t mark = pattern.find('%');
  // A pattern without '%' has to equal the whole message, so "File I/O error" does not catch a
  // message that goes on with a file name.
  if (mark == std::string_view::npos) {
    argument = std::string_view();
    return message == pattern;
  }
  const std::string_view before = pattern.substr(0, mark);
  const std::string_view after = pattern.substr(mark + 1);
  // Demands at least one character for the argument and keeps the two fixed parts from overlapping
  // in a short message. For "Couldn't open a.dic" the fixed parts take 14 and 0 of the 19
  // characters, which leaves the five of "a.dic".
  if (message.size() <= before.size() + after.size()) return false;
  if (!message.starts_with(before) || !message.ends_with(after)) return false;
  argument = message.substr(before.size(), message.size() - before.size() - after.size());
  return true;
}

}  // namespace

CRefString TranslateEngineMessage(const CRefString& text) {
  const std::string_view message(text.GetText(), text.GetLength());
  for (const SEngineMessage& known : kEngineMessages) {
    std::string_view argument;
    if (!MatchesPattern(message, known.pattern, argument)) continue;
    CRefString translated = GetResString(known.id);
    // With no string in the table, the English original is shown instead of an empty box.
    if (translated.IsEmpty()) return text;
    ReplacePlaceholder(translated, '%',
                       CRefString::FromBytes(argument.data(), static_cast<uint32_t>(argument.size())));
    return translated;
  }
  return text;
}

// Passes no parent, as the hook receives only a text; the box then opens over the application
// window if there is one.
void ShowEngineMessage(const char* text) { ShowErrorText(TranslateEngineMessage(CRefString(text)), nullptr); }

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
  // Any answer other than Yes counts as No, including a box closed without a button. Callers that
  // must tell No from Cancel need AskYesNoCancel.
  return box.Execute() == sv::RET_YES;
}

short AskYesNoCancel(EStringId id, sv::Window* parent) {
  sv::QueryBox box(BoxParent(parent), kStyleYesNoCancelDefaultYes, GetResString(id));
  return box.Execute();
}

void ReplacePlaceholder(CRefString& message, char placeholder, const CRefString& text) {
  uint16_t position = 0;
  // The search runs once and before the insertion, so a '%' inside the inserted text stays as it
  // is. A later call for another placeholder does search the inserted text too, so the order of
  // such calls can matter.
  if (!message.FindChar(placeholder, position, 0, 0)) return;
  message.Delete(position, 1);
  message.Insert(position, text);
}

CWideString StringToWide(const sv::String& text) { return RefStringToWide(text, 1, 1); }

sv::String WideToString(const CWideString& text) { return WideToRefString(text, 1, 1); }

CWideString RefStringToWide(const CRefString& text, int fromSet, int toSet) {
  CRefString converted = text;
  // The conversion works on the narrow characters, so here it comes before widening, and in
  // WideToRefString after narrowing. Swapping the two sets turns one direction into the other.
  converted.ConvertCodePage(fromSet, toSet);
  return converted.ToWide();
}

CRefString WideToRefString(const CWideString& text, int fromSet, int toSet) {
  CRefString converted = CRefString::FromWide(text);
  converted.ConvertCodePage(fromSet, toSet);
  return converted;
}
