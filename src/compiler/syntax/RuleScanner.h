// The rule language's scanner: turns the wrapped rule text that the feed
// (RuleText.h) hands out into token classes (TokenClasses.h) for the
// parser, leaving the value of numbers, strings and names in
// RuleTokenValue and counting lines in RuleScannerLine.
//
// The longest text some rule matches makes the token; of two rules that
// match the same text the one listed first wins. Blanks, tabs, carriage
// returns, line breaks, "//" comments up to their line break and "/* */"
// comments are skipped; a line break adds 1 to the line counter wherever it
// stands. Every other byte that begins no token is one "Error in lex"
// message (through the message hook) and is skipped, so any byte, of code
// 0 or 128 to 255 included, is either part of a token or one message.
//
// Failures end in TokScanError, with RuleCompileErrorText set unless it
// already holds the compile's first message:
// - a token (name, number or string) of 128 or more characters, a letter
//   of code 128 or more that the feed hands out escaped counting as one:
//   "pclex input buffer overflowed: more than 127 characters in one
//   string, name or number: " and its first 128 characters, unescaped;
//   comments and white space of any length are skipped;
// - a number above 2147483647: "number too large: " and its digits.
// After the end of input, or after a token that ended the input through an
// overflow, every call answers 0. The buffers are fixed; no input can push
// past them.
//
// One scanner for the process; one thread.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "compiler/context/ParseValue.h"

// Longest token text the scanner takes.
constexpr uint32_t kMaxRuleTokenLength = 127;

// Line counter: line breaks passed since the reset.
int32_t& RuleScannerLine();
// The value of the last number, string or name scanned; other tokens leave
// it as it is.
compiler::CParseValue& RuleTokenValue();
// The compile's error text: the first message of a compile is kept.
CRefString& RuleCompileErrorText();

// Starts afresh: line 0, empty buffer, ordinary condition, input not ended.
void ResetRuleScanner();
// The next token class, 0 at (and after) the end of input.
int32_t ScanRuleToken();
// The name action on the token just scanned: its value from the symbol
// table into RuleTokenValue, and its class as the answer. Names the table
// does not hold are entered for the current compile only (see
// CRuleSymbolScope).
int32_t LookupIdentifierToken();
