// The texts of the rule compiler's syntax errors, chosen by the parser
// state in which the error was found.
//
// The states 1 to 351 map to the rows 390 to 470 of column 9 of the text
// table (several states share a row); states 0, 348, 349, 350 and every
// state above 351 (or below 0) have the empty text. A row the text table
// lacks reads "***" (GetTableText).
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"

// The text-table column and the rows of the messages.
constexpr int32_t kCompilerMessageColumn = 9;
constexpr int32_t kFirstCompilerMessageRow = 390;
constexpr int32_t kLastCompilerMessageRow = 470;

// The row of the state's message; 0 for a state without one.
int32_t GetCompilerMessageRow(int32_t state);
CRefString GetCompilerMessageText(int32_t state);
