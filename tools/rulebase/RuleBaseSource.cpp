#include "RuleBaseSource.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include "compiler/driver/RuleCompiler.h"
#include "compiler/driver/RuleTextCompilerService.h"
#include "compiler/syntax/RuleText.h"
#include "compiler/syntax/ScannerMessages.h"
#include "platform/Text.h"
#include "storage/rules/CtreeRuleBase.h"

namespace rulebase {

namespace fs = std::filesystem;

namespace {

// The kind words of the source; any other kind is written as its number.
struct SKindWord {
  const char* word;
  int32_t kind;
};
constexpr SKindWord kKindWords[] = {
    {"procedure", kProcedurePlain},          {"depth-traverse", kProcedureDepthTraverse},
    {"right-reduce", kProcedureRightReduce}, {"top-traverse", kProcedureTopTraverse},
    {"verb-frame", kProcedureVerbFrame},     {"reduce-set", kProcedureReduceSet},
    {"keyed-rule", kProcedureKeyedRule},
};

bool ParseNumber(const std::string& text, int32_t& value) {
  if (text.empty() || text.size() > 9) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  value = std::atoi(text.c_str());
  return true;
}

bool ParseKind(const std::string& word, int32_t& kind) {
  for (const SKindWord& entry : kKindWords) {
    if (word == entry.word) {
      kind = entry.kind;
      return true;
    }
  }
  return ParseNumber(word, kind);
}

bool UnescapeLine(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    if (text[i] == '\\') {
      out += '\\';
    } else if (text[i] == 'n') {
      out += '\n';
    } else if (text[i] == 'r') {
      out += '\r';
    } else {
      return false;
    }
  }
  return true;
}

// Splits off the first word, up to a blank or a tab (a tab between the
// words of a list is no letter of a word); the rest loses its leading
// blanks and tabs.
std::string TakeWord(std::string& line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) {
    line.clear();
    return std::string();
  }
  const size_t end = line.find_first_of(" \t", start);
  std::string word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const size_t rest = end == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", end);
  line = rest == std::string::npos ? std::string() : line.substr(rest);
  return word;
}

// The length of the UTF-8 sequence of a character above 127 that starts at
// `i`, or 0. In Windows-1252 text such a pair or triple of bytes would be
// letters no word holds ("ö", "é").
size_t Utf8SequenceAt(const std::string& text, size_t i) {
  const auto byte = [&](size_t at) { return at < text.size() ? static_cast<uint8_t>(text[at]) : 0; };
  const auto follows = [&](size_t at) { return byte(at) >= 0x80 && byte(at) <= 0xBF; };
  const uint8_t lead = byte(i);
  if (lead >= 0xC2 && lead <= 0xDF && follows(i + 1)) return 2;
  if (lead >= 0xE0 && lead <= 0xEF && follows(i + 1) && follows(i + 2)) return 3;
  if (lead >= 0xF0 && lead <= 0xF4 && follows(i + 1) && follows(i + 2) && follows(i + 3)) return 4;
  return 0;
}

// A rule base stores a rule set's text and a group's text up to a zero
// byte: what follows one would be lost.
constexpr const char* kZeroByteMessage = "a zero byte, after which a rule base would keep nothing of the text";

size_t FirstUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (Utf8SequenceAt(text, i) != 0) return i;
  }
  return std::string::npos;
}

// The message for a character written in UTF-8, which the engine's
// Windows-1252 text would take as two to four letters: the source's words,
// values and rules would never match or say what was written.
std::string Utf8Message(const std::string& sequence) {
  return "\"" + Utf8ToWin1252(sequence) + "\" is written in UTF-8 (" + std::to_string(sequence.size()) +
         " bytes); rule sources are Windows-1252, one byte a letter";
}

// ---- The source ------------------------------------------------------------

struct SGroup {
  std::string name;
  std::string text;
};
// Where a rule set's text came from: its lines from `firstLine` (counted
// from 0 in the composed text) are the file's, from the file's line 2 on.
struct SSegment {
  std::string file;
  int firstLine = 0;
};
// How a rule set file joins the earlier folders' rule set of its name.
enum class EJoin { kReplace, kAppend, kPrepend };
struct SRuleSet {
  std::string file;
  std::string group;
  std::string name;
  int32_t kind = 0;
  std::string text;
  EJoin join = EJoin::kReplace;
  std::vector<SSegment> segments;
  // The word lists each line tests (by line of the text, from 0), as a
  // note for the compiler's messages: "@<name> (<n> words)", ...
  std::map<int, std::string> listsAt;
  CBlockDyn image;
};
struct SKeyedRule {
  std::string file;
  std::string key;
  std::string ruleSet;
  int32_t stage = 0;
  int line = 0;
};
// A named list of words that rule texts write as "@<name>".
struct SWordList {
  std::string name;
  std::vector<std::string> words;
};
// A named text that rule texts write as "$<name>": a target part gives
// each direction composed with it its own.
struct SValue {
  std::string name;
  std::string text;
};
struct SSource {
  bool modifiable = true;
  bool modifiableGiven = false;
  std::vector<SGroup> groups;
  std::vector<SWordList> wordLists;
  std::vector<SValue> values;
  std::vector<SRuleSet> ruleSets;
  std::vector<SKeyedRule> keyed;
};

struct SErrors {
  int count = 0;
  void Report(const std::string& file, int line, const std::string& message) {
    std::cout << file << ":" << line << ": " << message << "\n";
    ++count;
  }
};


bool IsListNameByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsListName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), IsListNameByte);
}

// A word of a list stands in a rule text between double quotes.
bool IsListWords(const std::vector<std::string>& words) {
  return std::none_of(words.begin(), words.end(), [](const std::string& word) {
    return word.find_first_of("\"\\") != std::string::npos;
  });
}

void ReadIndex(const fs::path& dir, SSource& source, SErrors& errors) {
  const std::string file = (dir / kIndexFile).string();
  std::string bytes;
  if (!ReadFile(dir / kIndexFile, bytes)) {
    errors.Report(file, 1, "cannot be read");
    return;
  }
  std::set<std::string> groups;
  std::set<std::string> listNames;
  std::set<std::string> valueNames;
  bool sawModifiable = false;
  int lineNumber = 0;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('\0') != std::string::npos) {
      errors.Report(file, lineNumber, kZeroByteMessage);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (const size_t at = FirstUtf8(line); at != std::string::npos) {
      errors.Report(file, lineNumber, Utf8Message(line.substr(at, Utf8SequenceAt(line, at))));
      continue;
    }
    const std::string word = TakeWord(line);
    if (word == "modifiable") {
      const std::string value = TakeWord(line);
      if (sawModifiable) {
        errors.Report(file, lineNumber, "\"modifiable\" given twice");
      } else if ((value != "yes" && value != "no") || !line.empty()) {
        errors.Report(file, lineNumber, "\"modifiable\" takes yes or no");
      }
      sawModifiable = true;
      source.modifiableGiven = true;
      source.modifiable = value != "no";
    } else if (word == "group") {
      SGroup group;
      group.name = TakeWord(line);
      if (group.name.empty()) {
        errors.Report(file, lineNumber, "a group needs a name");
      } else if (!UnescapeLine(line, group.text)) {
        errors.Report(file, lineNumber, "a bad escape in the group's text");
      } else if (!groups.insert(group.name).second) {
        errors.Report(file, lineNumber, "group \"" + group.name + "\" given twice");
      } else {
        source.groups.push_back(group);
      }
    } else if (word == "words") {
      SWordList list;
      list.name = TakeWord(line);
      for (std::string item = TakeWord(line); !item.empty(); item = TakeWord(line)) {
        list.words.push_back(item);
      }
      const bool named = IsListName(list.name);
      if (!named || list.words.empty() || !IsListWords(list.words)) {
        errors.Report(file, lineNumber,
                      "a word list reads: words <name of letters, digits, _> <word> ...");
      } else if (!listNames.insert(list.name).second) {
        errors.Report(file, lineNumber, "word list \"" + list.name + "\" given twice");
      } else {
        source.wordLists.push_back(std::move(list));
      }
    } else if (word == "value") {
      SValue value;
      value.name = TakeWord(line);
      value.text = line;
      if (!IsListName(value.name) || value.text.empty() ||
          value.text.find_first_of("\"\\$") != std::string::npos) {
        errors.Report(file, lineNumber,
                      "a value reads: value <name of letters, digits, _> <text without \", \\ or $>");
      } else if (!valueNames.insert(value.name).second) {
        errors.Report(file, lineNumber, "value \"" + value.name + "\" given twice");
      } else {
        source.values.push_back(std::move(value));
      }
    } else if (word == "key") {
      SKeyedRule keyed;
      keyed.key = TakeWord(line);
      keyed.ruleSet = TakeWord(line);
      const std::string stage = TakeWord(line);
      keyed.file = file;
      keyed.line = lineNumber;
      if (keyed.key.empty() || keyed.ruleSet.empty() || !line.empty() ||
          !ParseNumber(stage, keyed.stage) || keyed.stage >= 0xFFFF) {
        errors.Report(file, lineNumber, "a keyed rule reads: key <key> <rule set> <stage 0..65534>");
      } else {
        source.keyed.push_back(keyed);
      }
    } else {
      errors.Report(file, lineNumber, "unknown line \"" + word + "\"");
    }
  }
}

// The first line of a rule set file: "ruleset <group> <name> <kind>", or
// "extend <name> after|before" for rules added to the earlier folders'
// rule set of that name (its group and kind are that rule set's).
bool ReadHeader(std::string header, const fs::path& path, const std::set<std::string>& groups,
                SRuleSet& ruleSet, SErrors& errors) {
  const std::string& file = ruleSet.file;
  const std::string word = TakeWord(header);
  if (word == "extend") {
    ruleSet.name = TakeWord(header);
    const std::string place = TakeWord(header);
    ruleSet.join = place == "after" ? EJoin::kAppend : EJoin::kPrepend;
    if (ruleSet.name.empty() || (place != "after" && place != "before") || !header.empty()) {
      errors.Report(file, 1, "the first line reads: extend <name> after|before");
      return false;
    }
  } else {
    ruleSet.group = TakeWord(header);
    ruleSet.name = TakeWord(header);
    const std::string kind = TakeWord(header);
    if (word != "ruleset" || ruleSet.name.empty() || !header.empty()) {
      errors.Report(file, 1, "the first line reads: ruleset <group> <name> <kind>");
      return false;
    }
    if (!ParseKind(kind, ruleSet.kind)) {
      errors.Report(file, 1, "unknown kind \"" + kind + "\"");
      return false;
    }
    if (groups.count(ruleSet.group) == 0) {
      errors.Report(file, 1, "group \"" + ruleSet.group + "\" is not in " + kIndexFile);
      return false;
    }
  }
  if (ruleSet.name + kRuleSetExtension != path.filename().string()) {
    errors.Report(file, 1, "rule set \"" + ruleSet.name + "\" belongs in " + ruleSet.name +
                               kRuleSetExtension);
    return false;
  }
  return true;
}

// Whether the backslash at `i` of a string takes the character after it
// into the string, as the rule scanner reads a string: a quote or a
// backslash ("\"" is a string holding a quote).
bool IsStringEscape(const std::string& text, size_t i) {
  return text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\');
}

// Where the rule compiler's scanner stands in a rule set's text: in code,
// in a string (ended by its closing quote or its line's end), in a "//"
// comment (ended by its line's end) or in a "/*" comment (ended by "*/").
// Step reads one unit (a character, or a string's escape, "/*" or "*/"
// whole), moves past it and says its length.
struct SRuleTextScan {
  enum EPart { kCode, kString, kLineComment, kBlockComment };

  EPart part = kCode;
  int line = 0;

  bool InComment() const { return part == kLineComment || part == kBlockComment; }
  size_t Step(const std::string& text, size_t i);
};

size_t SRuleTextScan::Step(const std::string& text, size_t i) {
  const char c = text[i];
  const char next = i + 1 < text.size() ? text[i + 1] : '\0';
  if (c == '\n') {
    ++line;
    if (part != kBlockComment) part = kCode;
    return 1;
  }
  switch (part) {
    case kLineComment:
      return 1;
    case kBlockComment:
      if (c != '*' || next != '/') return 1;
      part = kCode;
      return 2;
    case kString:
      if (IsStringEscape(text, i)) return 2;
      if (c == '"') part = kCode;
      return 1;
    case kCode:
      break;
  }
  if (c == '"') {
    part = kString;
  } else if (c == '/' && next == '/') {
    part = kLineComment;
    return 2;
  } else if (c == '/' && next == '*') {
    part = kBlockComment;
    return 2;
  }
  return 1;
}

// Reports the first character of a rule set file's text written in UTF-8
// outside a comment (the rule compiler skips comments), and a zero byte
// anywhere, at its line of the file (the text starts on the file's line 2).
void CheckRuleText(const std::string& file, const std::string& text, SErrors& errors) {
  if (const size_t zero = text.find('\0'); zero != std::string::npos) {
    errors.Report(file, 2 + static_cast<int>(std::count(text.begin(), text.begin() + zero, '\n')),
                  kZeroByteMessage);
  }
  SRuleTextScan scan;
  scan.line = 2;
  for (size_t i = 0; i < text.size();) {
    if (!scan.InComment()) {
      if (const size_t length = Utf8SequenceAt(text, i); length != 0) {
        errors.Report(file, scan.line, Utf8Message(text.substr(i, length)));
        return;
      }
    }
    i += scan.Step(text, i);
  }
}

// Reads the rule sets of one folder; their groups must be among `groups`
// (the groups of this folder and of the folders read before it).
void ReadRuleSets(const fs::path& dir, const std::set<std::string>& groups, SSource& source,
                  SErrors& errors) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == kRuleSetExtension) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    const std::string file = path.string();
    std::string bytes;
    if (!ReadFile(path, bytes)) {
      errors.Report(file, 1, "cannot be read");
      continue;
    }
    const size_t end = bytes.find('\n');
    std::string header = bytes.substr(0, end);
    if (!header.empty() && header.back() == '\r') header.pop_back();
    SRuleSet ruleSet;
    ruleSet.file = file;
    ruleSet.text = end == std::string::npos ? std::string() : bytes.substr(end + 1);
    ruleSet.segments.push_back({file, 0});
    CheckRuleText(file, ruleSet.text, errors);
    if (ReadHeader(header, path, groups, ruleSet, errors)) source.ruleSets.push_back(std::move(ruleSet));
  }
  if (error) errors.Report(dir.string(), 1, "cannot be listed");
}

void CheckKeyedRules(const SSource& source, SErrors& errors) {
  std::set<std::string> names;
  for (const SRuleSet& ruleSet : source.ruleSets) names.insert(ruleSet.name);
  for (const SKeyedRule& keyed : source.keyed) {
    if (names.count(keyed.ruleSet) == 0) {
      errors.Report(keyed.file, keyed.line,
                    "rule set \"" + keyed.ruleSet + "\" is not in the source");
    }
  }
}

// Reports a problem at a line of a rule set's text (counted from 0), in the
// file that line came from.
void ReportAtLine(const SRuleSet& ruleSet, int line, const std::string& message, SErrors& errors) {
  const SSegment* at = &ruleSet.segments.front();
  for (const SSegment& segment : ruleSet.segments) {
    if (segment.firstLine <= line) at = &segment;
  }
  errors.Report(at->file, line - at->firstLine + 2, message);
}

// The rule text a word list stands for: the pattern, each '%' of it the
// word, for each word of the list, any of them holding ("Word == \"%\""
// where the rule gives no pattern of its own).
std::string WordTest(const SWordList& list, const std::string& pattern) {
  std::string test = "(";
  for (size_t i = 0; i < list.words.size(); ++i) {
    if (i > 0) test += " || ";
    for (const char c : pattern) {
      if (c == '%') {
        test += list.words[i];
      } else {
        test += c;
      }
    }
  }
  return test + ")";
}

// The end of the pattern in brackets that starts at `open` (after its
// closing bracket; brackets inside strings do not count); npos when it is
// not closed on its line.
size_t PatternEnd(const std::string& text, size_t open) {
  int depth = 0;
  bool inString = false;
  for (size_t i = open; i < text.size() && text[i] != '\n'; ++i) {
    const char c = text[i];
    if (inString && IsStringEscape(text, i)) {
      ++i;
      continue;
    }
    if (c == '"') inString = !inString;
    if (inString) continue;
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) return i + 1;
  }
  return std::string::npos;
}

// The end of the name after the "$" or "@" at `i`.
size_t ListNameEnd(const std::string& text, size_t i) {
  size_t end = i + 1;
  while (end < text.size() && IsListNameByte(text[end])) ++end;
  return end;
}

// Writes the value the "$<name>" at `i` of the rule set's text names;
// returns the end of the name.
size_t ExpandValue(const SSource& source, SRuleSet& ruleSet, size_t i, int line, std::string& out,
                   SErrors& errors) {
  const std::string& text = ruleSet.text;
  const size_t end = ListNameEnd(text, i);
  const std::string name = text.substr(i + 1, end - i - 1);
  const auto value = std::find_if(source.values.begin(), source.values.end(),
                                  [&](const SValue& item) { return item.name == name; });
  if (value == source.values.end()) {
    ReportAtLine(ruleSet, line, "no value \"" + name + "\"", errors);
  } else {
    out += value->text;
  }
  return end;
}

// Writes the test of the word list the "@<name>" or "@<name>(<pattern>)"
// at `i` of the rule set's text names, and notes the list at its line;
// returns the end of the name or the pattern.
size_t ExpandList(const SSource& source, SRuleSet& ruleSet, size_t i, int line, std::string& out,
                  SErrors& errors) {
  const std::string& text = ruleSet.text;
  size_t end = ListNameEnd(text, i);
  const std::string name = text.substr(i + 1, end - i - 1);
  std::string pattern = "Word == \"%\"";
  if (end < text.size() && text[end] == '(') {
    const size_t close = PatternEnd(text, end);
    if (close == std::string::npos) {
      ReportAtLine(ruleSet, line, "the pattern of word list \"" + name + "\" is not closed", errors);
    } else {
      pattern = text.substr(end + 1, close - end - 2);
      end = close;
    }
  }
  const auto list = std::find_if(source.wordLists.begin(), source.wordLists.end(),
                                 [&](const SWordList& item) { return item.name == name; });
  if (list == source.wordLists.end()) {
    ReportAtLine(ruleSet, line, "no word list \"" + name + "\"", errors);
  } else {
    out += WordTest(*list, pattern);
    std::string& note = ruleSet.listsAt[line];
    note += (note.empty() ? "@" : ", @") + name + " (" + std::to_string(list->words.size()) +
            (list->words.size() == 1 ? " word)" : " words)");
  }
  return end;
}

// Writes out every "@<name>" of the rule texts (outside strings and
// comments), or "@<name>(<pattern>)", as the test of its word list, so
// that a list the rules of several directions share is written once, and
// every "$<name>" (in a string too, not in a comment) as its value, so
// that a rule whose words differ by target is written once and each target
// part gives its words; the lines stay where they were. Strings and
// comments are told as the rule scanner tells them: a string ends at its
// closing quote (a quote or a backslash after a backslash is part of it)
// or at its line's end, a "//" comment at its line's end and a "/*"
// comment at "*/". An unknown name is reported at its line.
void ExpandListsAndValues(SSource& source, SErrors& errors) {
  for (SRuleSet& ruleSet : source.ruleSets) {
    const std::string& text = ruleSet.text;
    if (text.find_first_of("@$") == std::string::npos) continue;
    std::string out;
    out.reserve(text.size());
    SRuleTextScan scan;
    for (size_t i = 0; i < text.size();) {
      if (!scan.InComment() && text[i] == '$') {
        i = ExpandValue(source, ruleSet, i, scan.line, out, errors);
      } else if (scan.part == SRuleTextScan::kCode && text[i] == '@') {
        i = ExpandList(source, ruleSet, i, scan.line, out, errors);
      } else {
        const size_t length = scan.Step(text, i);
        out.append(text, i, length);
        i += length;
      }
    }
    ruleSet.text = std::move(out);
  }
}

// Compiles every rule set with the real compiler; each error at its line
// in the rule set's file (the text starts on the file's second line).
void CompileAll(SSource& source, SErrors& errors) {
  for (SRuleSet& ruleSet : source.ruleSets) {
    CRefString error;
    int32_t line = 0;
    std::vector<SScannerMessage> scanned;
    {
      const CScannerMessages messages;
      ruleSet.image = CompileRuleText(ToRef(ruleSet.text), ruleSet.kind, 0, error, line);
      scanned = messages.Get();
    }
    for (const SScannerMessage& message : scanned) {
      ReportAtLine(ruleSet, message.line, message.text, errors);
    }
    if (ruleSet.image.GetLength() == 0) {
      std::string message = ToString(error);
      message = message.substr(0, message.find('\n'));
      if (message.empty()) message = "Compile failed!";
      // The compiler saw the lists written out: name those of the line.
      if (const auto lists = ruleSet.listsAt.find(line); lists != ruleSet.listsAt.end()) {
        message += " [word lists of the line: " + lists->second + "]";
      }
      ReportAtLine(ruleSet, line, message, errors);
    }
  }
}

// Writes the checked source into a new rule base at `path` (which names no
// existing rule base). Answers false after reporting.
bool Store(const SSource& source, const fs::path& path, CRuleTextCompiler& compiler) {
  CCtreeRuleBase base(ToRef(path.string()), 0, 0, &compiler);
  auto fail = [&](const std::string& what, int32_t status) {
    std::cerr << path.string() << ": " << what << " (status " << status << ")\n";
    return false;
  };
  if (base.HasFailed()) return fail("cannot be opened", base.GetStatus());
  for (const SGroup& group : source.groups) {
    const int32_t status = base.AddRuleGroup(ToRef(group.name), ToRef(group.text));
    if (status != 0) return fail("group \"" + group.name + "\" not stored", status);
  }
  for (const SRuleSet& ruleSet : source.ruleSets) {
    int32_t status = base.WriteRuleSet(ToRef(ruleSet.group), ToRef(ruleSet.name),
                                       ToRef(ruleSet.text), ruleSet.kind);
    if (status != 0) return fail("rule set \"" + ruleSet.name + "\" not stored", status);
    status = base.CompileRuleSet(ToRef(ruleSet.name), false);
    if (status != 0) return fail("rule set \"" + ruleSet.name + "\" not compiled", status);
  }
  for (const SKeyedRule& keyed : source.keyed) {
    const int32_t status = base.AddRuleSetToKey(ToRef(keyed.ruleSet), ToRef(keyed.key), keyed.stage);
    if (status != 0) return fail("key \"" + keyed.key + "\" not stored", status);
  }
  if (!source.modifiable) {
    const int32_t status = base.SetModifiable(false);
    if (status != 0) return fail("the \"modifiable\" mark not stored", status);
  }
  return true;
}

// Replaces the item of the same name in place, or appends it.
template <typename Item>
void ReplaceOrAppend(std::vector<Item>& items, Item&& item) {
  auto same = std::find_if(items.begin(), items.end(),
                           [&](const Item& other) { return other.name == item.name; });
  if (same != items.end()) {
    *same = std::move(item);
  } else {
    items.push_back(std::move(item));
  }
}

int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Puts an extension's rules after or before those of the rule set it
// extends; a line break keeps the two texts apart.
void Join(SRuleSet& base, SRuleSet&& extension) {
  const bool append = extension.join == EJoin::kAppend;
  SRuleSet& first = append ? base : extension;
  SRuleSet& second = append ? extension : base;
  std::string text = first.text;
  if (!text.empty() && text.back() != '\n') text += '\n';
  const int shift = CountLines(text);
  std::vector<SSegment> segments = first.segments;
  for (SSegment segment : second.segments) {
    segment.firstLine += shift;
    segments.push_back(std::move(segment));
  }
  base.text = text + second.text;
  base.segments = std::move(segments);
}

// Adds one folder's source over what the folders before it gave: a group or
// rule set of the same name is replaced in place, an extension joins the
// rule set it extends, keyed rules are appended.
void MergeSource(SSource& into, SSource&& part, SErrors& errors) {
  if (part.modifiableGiven) {
    into.modifiable = part.modifiable;
    into.modifiableGiven = true;
  }
  for (SGroup& group : part.groups) ReplaceOrAppend(into.groups, std::move(group));
  for (SWordList& list : part.wordLists) ReplaceOrAppend(into.wordLists, std::move(list));
  for (SValue& value : part.values) ReplaceOrAppend(into.values, std::move(value));
  for (SRuleSet& ruleSet : part.ruleSets) {
    if (ruleSet.join == EJoin::kReplace) {
      ReplaceOrAppend(into.ruleSets, std::move(ruleSet));
      continue;
    }
    auto base = std::find_if(into.ruleSets.begin(), into.ruleSets.end(),
                             [&](const SRuleSet& other) { return other.name == ruleSet.name; });
    if (base == into.ruleSets.end()) {
      errors.Report(ruleSet.file, 1,
                    "rule set \"" + ruleSet.name + "\" extends no rule set of an earlier folder");
    } else {
      Join(*base, std::move(ruleSet));
    }
  }
  for (SKeyedRule& keyed : part.keyed) into.keyed.push_back(std::move(keyed));
}

// Reads the source folders in order into one source.
void ReadSources(const std::vector<fs::path>& sourceDirs, SSource& source, SErrors& errors) {
  std::set<std::string> groups;
  for (const fs::path& dir : sourceDirs) {
    SSource part;
    ReadIndex(dir, part, errors);
    for (const SGroup& group : part.groups) groups.insert(group.name);
    ReadRuleSets(dir, groups, part, errors);
    MergeSource(source, std::move(part), errors);
  }
}

}  // namespace

std::string KindWord(int32_t kind) {
  for (const SKindWord& entry : kKindWords) {
    if (entry.kind == kind) return entry.word;
  }
  return std::to_string(kind);
}

// A group's text sits on one line: backslash and line breaks are escaped.
std::string EscapeLine(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

// A rule-set file name: the name itself, which must be a usable file name.
bool IsFileNameSafe(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || c == ' ' || static_cast<unsigned char>(c) < 32;
  });
}

// A group, key or rule-set name as one word of the index.
bool IsWordSafe(const std::string& name) {
  return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
    return c == ' ' || static_cast<unsigned char>(c) < 32;
  });
}

bool ReadFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string ToString(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }
CRefString ToRef(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

int BuildRuleBase(const std::vector<fs::path>& sourceDirs, const fs::path& output) {
  SSource source;
  SErrors errors;
  ReadSources(sourceDirs, source, errors);
  CheckKeyedRules(source, errors);
  ExpandListsAndValues(source, errors);
  if (errors.count == 0) CompileAll(source, errors);
  if (errors.count != 0) return 1;

  // The rule base is made in a fresh folder beside the output, then its
  // files replace the output's.
  const fs::path outputDir = output.has_parent_path() ? output.parent_path() : fs::path(".");
  const fs::path staging = outputDir / (output.filename().string() + ".building");
  std::error_code error;
  fs::remove_all(staging, error);
  if (!fs::create_directories(staging, error)) {
    std::cerr << staging.string() << ": cannot be made\n";
    return 3;
  }
  CRuleTextCompilerService compiler;
  const bool stored = Store(source, staging / output.filename(), compiler);
  std::vector<fs::path> made;
  for (fs::directory_iterator it(staging, error), end; !error && it != end; it.increment(error)) {
    made.push_back(it->path());
  }
  bool moved = stored && !error;
  for (const fs::path& file : made) {
    if (!moved) break;
    fs::rename(file, outputDir / file.filename(), error);
    if (error) {
      std::cerr << (outputDir / file.filename()).string() << ": cannot be written\n";
      moved = false;
    }
  }
  fs::remove_all(staging, error);
  if (!stored) return 1;
  return moved ? 0 : 3;
}

}  // namespace rulebase
