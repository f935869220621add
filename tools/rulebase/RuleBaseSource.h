// The readable source of a rule base (README.md beside this file: an index
// rulebase.txt and one <name>.rul per rule set, in one or more folders) and
// the build that makes a rule base of it. The rulebase tool and the fuzz
// seeds of the rule-base reader share them.
//
// BuildRuleBase reads the whole source, checks it and compiles every rule
// set with the rule compiler before anything is written; each problem
// prints on the standard output as "file:line: message". Syntax errors take
// their texts, and the rule language its names of parts of speech, from
// the text table the caller has loaded (TheTextTable). Only a clean source
// is stored, in a fresh folder beside the output whose files then replace
// the output's, so a failed build leaves the output as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/strings/RefString.h"

namespace rulebase {

inline constexpr const char* kIndexFile = "rulebase.txt";
inline constexpr const char* kRuleSetExtension = ".rul";

// Builds the rule base `output` (its path without extension) from the
// source folders, read in order: a later folder's rule set or group
// replaces an earlier one of the same name (a rule set file whose first
// line is "extend <name> after|before" adds its text behind or in front of
// the earlier rule set's instead), its keyed rules follow the earlier ones. Answers 0 done, 1 an error in the source or while storing,
// 3 a file that cannot be written.
int BuildRuleBase(const std::vector<std::filesystem::path>& sourceDirs,
                  const std::filesystem::path& output);

// The source's word for a rule kind, else its decimal number.
std::string KindWord(int32_t kind);
// A group's text on one line: backslash, line feed and carriage return
// escaped as the index writes them.
std::string EscapeLine(const std::string& text);
// A rule-set name usable as its file's name.
bool IsFileNameSafe(const std::string& name);
// A group, key or rule-set name that the index can hold as one word.
bool IsWordSafe(const std::string& name);

// Whole files, byte for byte.
bool ReadFile(const std::filesystem::path& path, std::string& bytes);
bool WriteFile(const std::filesystem::path& path, const std::string& bytes);
// Engine text and bytes, one for one.
std::string ToString(const CRefString& text);
CRefString ToRef(const std::string& text);

}  // namespace rulebase
