// The database error reporter: turns a status code of the dictionary and
// rule tables into a message box. Users read a short German explanation;
// with the developer switch the message names the code's internal name.
//
// The tables' layer reports through ReportTableError (engine/TableStatusCodes.h),
// which calls the hook the workbench installs: InstallTableErrorReporter
// puts ShowTableError there. Code 0 (success) and 34 (a release of data
// that was not locked) are never shown. Codes outside the tables get the
// "unknown error" heading followed by the code minus 100. The reporter
// keeps no state and never fails.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "engine/TableStatusCodes.h"

// File kinds: the kind text names what failed. The tables' own rule-set
// kind (kTableFileRuleSet) names a rule set too.
inline constexpr int32_t kTableKindDictionary = 0;
inline constexpr int32_t kTableKindRuleSet = 19101;

// The message for the code, without showing it; empty when the code is
// never reported. The second form asks IsDeveloperMode.
CRefString FormatTableError(int32_t fileKind, int32_t code, bool developer);
CRefString FormatTableError(int32_t fileKind, int32_t code);

// Shows the message in an error box (nothing for codes never reported).
void ShowTableError(int32_t fileKind, int32_t code);

// Makes ShowTableError the tables' report hook; answers the hook it
// replaced. Uninstall removes it again when it is still the one in place.
TableErrorReportFn InstallTableErrorReporter();
void UninstallTableErrorReporter();
