// rulebase: builds a rule base from its readable source, writes a rule base
// back to source, and shows one rule set.
//
//   rulebase build [--texts <VXWIN.MNU>] <source dir>... <rule base>
//   rulebase dump <rule base> <dir>
//   rulebase show <rule base> <rule set> [--listing|--disassemble]
//
// The source format is described in README.md beside this file. <rule base>
// is the rule base's path without extension (for example demo/ESGEN).
//
// build reads the whole source, checks it and compiles every rule set
// (several source folders are read in order and make one source: a later
// folder's rule set or group replaces an earlier one of the same name, and
// its keyed rules follow the earlier ones)
// before anything is written; each problem prints as "file:line: message"
// with the line of the source file (the syntax-error texts come from the
// text table given with --texts; without one they read "***"). Only a
// clean source is stored: the
// rule base is made in a fresh folder beside the output and its files are
// moved into place at the end, so a failed build leaves the output as it
// was. dump writes the source back in the form build reads (a rule base
// built from a dump dumps to the same files). show prints a rule set's
// group, kind and text; with --disassemble its stored compiled body, with
// --listing the compiler's listing of its text.
//
// Exit codes: 0 done; 1 an error in the source or the rule base; 2 usage;
// 3 a file cannot be read or written.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "base/FileRoles.h"
#include "base/TextStream.h"
#include "base/TextTableFile.h"
#include "compiler/driver/RuleCompiler.h"
#include "compiler/driver/RuleTextCompilerService.h"
#include "compiler/image/Disassembler.h"
#include "model/rules/image/ObjectCode.h"
#include "compiler/syntax/RuleScanner.h"
#include "compiler/syntax/ScannerMessages.h"
#include "compiler/syntax/RuleText.h"
#include "storage/rules/CtreeRuleBase.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: rulebase build [--texts <VXWIN.MNU>] <source dir>... <rule base>\n"
    "       rulebase dump <rule base> <dir>\n"
    "       rulebase show <rule base> <rule set> [--listing|--disassemble]\n";

constexpr const char* kIndexFile = "rulebase.txt";
constexpr const char* kRuleSetExtension = ".rul";

// The kind words of the source; any other kind is written as its number.
struct SKindWord {
  const char* word;
  int32_t kind;
};
constexpr SKindWord kKindWords[] = {
    {"procedure", kRuleKindProcedure},     {"depth-traverse", kRuleKindDepthTraverse},
    {"right-reduce", kRuleKindRightReduce}, {"top-traverse", kRuleKindTopTraverse},
    {"verb-frame", kRuleKindVerbFrame},     {"reduce-set", kRuleKindReduceSet},
    {"keyed-rule", kRuleKindKeyedRule},
};

std::string KindWord(int32_t kind) {
  for (const SKindWord& entry : kKindWords) {
    if (entry.kind == kind) return entry.word;
  }
  return std::to_string(kind);
}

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

// Splits off the first blank-separated word; the rest loses its leading
// blanks.
std::string TakeWord(std::string& line) {
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) {
    line.clear();
    return std::string();
  }
  const size_t end = line.find(' ', start);
  std::string word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const size_t rest = end == std::string::npos ? std::string::npos : line.find_first_not_of(' ', end);
  line = rest == std::string::npos ? std::string() : line.substr(rest);
  return word;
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

// ---- The source ------------------------------------------------------------

struct SGroup {
  std::string name;
  std::string text;
};
struct SRuleSet {
  std::string file;
  std::string group;
  std::string name;
  int32_t kind = 0;
  std::string text;
  CBlockDyn image;
};
struct SKeyedRule {
  std::string file;
  std::string key;
  std::string ruleSet;
  int32_t stage = 0;
  int line = 0;
};
struct SSource {
  bool modifiable = true;
  bool modifiableGiven = false;
  std::vector<SGroup> groups;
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


void ReadIndex(const fs::path& dir, SSource& source, SErrors& errors) {
  const std::string file = (dir / kIndexFile).string();
  std::string bytes;
  if (!ReadFile(dir / kIndexFile, bytes)) {
    errors.Report(file, 1, "cannot be read");
    return;
  }
  std::set<std::string> groups;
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
    if (line.empty() || line[0] == '#') continue;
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
    const std::string word = TakeWord(header);
    ruleSet.group = TakeWord(header);
    ruleSet.name = TakeWord(header);
    const std::string kind = TakeWord(header);
    if (word != "ruleset" || ruleSet.name.empty() || !header.empty()) {
      errors.Report(file, 1, "the first line reads: ruleset <group> <name> <kind>");
    } else if (!ParseKind(kind, ruleSet.kind)) {
      errors.Report(file, 1, "unknown kind \"" + kind + "\"");
    } else if (groups.count(ruleSet.group) == 0) {
      errors.Report(file, 1, "group \"" + ruleSet.group + "\" is not in " + kIndexFile);
    } else if (ruleSet.name + kRuleSetExtension != path.filename().string()) {
      errors.Report(file, 1, "rule set \"" + ruleSet.name + "\" belongs in " + ruleSet.name +
                                 kRuleSetExtension);
    } else {
      source.ruleSets.push_back(std::move(ruleSet));
    }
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
      errors.Report(ruleSet.file, message.line + 2, message.text);
    }
    if (ruleSet.image.GetLength() == 0) {
      std::string message = ToString(error);
      message = message.substr(0, message.find('\n'));
      errors.Report(ruleSet.file, line + 2, message.empty() ? "Compile failed!" : message);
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

// Adds one folder's source over what the folders before it gave: a group or
// rule set of the same name is replaced in place, keyed rules are appended.
void MergeSource(SSource& into, SSource&& part) {
  if (part.modifiableGiven) {
    into.modifiable = part.modifiable;
    into.modifiableGiven = true;
  }
  for (SGroup& group : part.groups) ReplaceOrAppend(into.groups, std::move(group));
  for (SRuleSet& ruleSet : part.ruleSets) ReplaceOrAppend(into.ruleSets, std::move(ruleSet));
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
    MergeSource(source, std::move(part));
  }
}

int Build(const std::vector<fs::path>& sourceDirs, const fs::path& output) {
  SSource source;
  SErrors errors;
  ReadSources(sourceDirs, source, errors);
  CheckKeyedRules(source, errors);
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

// ---- Dump and show ---------------------------------------------------------

bool OpenExisting(CCtreeRuleBase& base, const std::string& path) {
  if (base.HasFailed() || !base.IsComplete()) {
    std::cerr << path << ": not a rule base (status " << base.GetStatus() << ")\n";
    return false;
  }
  return true;
}

int Dump(const std::string& path, const fs::path& dir) {
  CCtreeRuleBase base(ToRef(path), 0, 0);
  if (!OpenExisting(base, path)) return 1;
  std::error_code error;
  fs::create_directories(dir, error);
  std::string index = "modifiable ";
  index += base.IsModifiable() ? "yes\n" : "no\n";
  std::map<std::string, std::string> files;
  for (CRefString group = base.GetFirstRuleGroup(); !group.IsEmpty();
       group = base.GetNextRuleGroup(group)) {
    if (!IsWordSafe(ToString(group))) {
      std::cerr << path << ": group \"" << ToString(group) << "\" cannot be written as one word\n";
      return 1;
    }
    const std::string text = EscapeLine(ToString(base.GetRuleGroupText(group)));
    index += "group " + ToString(group) + (text.empty() ? "" : " " + text) + "\n";
    for (CRefString name = base.GetFirstRuleSetOfGroup(group); !name.IsEmpty();
         name = base.GetNextRuleSetOfGroup(group, name)) {
      const std::string bare = ToString(name);
      if (!IsFileNameSafe(bare)) {
        std::cerr << path << ": rule set \"" << bare << "\" has no usable file name\n";
        return 1;
      }
      files[bare + kRuleSetExtension] = "ruleset " + ToString(group) + " " + bare + " " +
                                        KindWord(base.GetRuleSetKind(name)) + "\n" +
                                        ToString(base.GetRuleSetText(name));
    }
  }
  for (CRefString key = base.GetFirstRuleKey(); !key.IsEmpty(); key = base.GetNextRuleKey(key)) {
    if (!IsWordSafe(ToString(key))) {
      std::cerr << path << ": key \"" << ToString(key) << "\" cannot be written as one word\n";
      return 1;
    }
    const CNumberedNameList list = base.GetKeyedRules(key);
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
      index += "key " + ToString(key) + " " + ToString(list[i].name) + " " +
               std::to_string(list[i].number) + "\n";
    }
  }
  if (base.GetStatus() != 0) {
    std::cerr << path << ": cannot be read (status " << base.GetStatus() << ")\n";
    return 1;
  }
  files[kIndexFile] = index;
  for (const auto& [name, bytes] : files) {
    if (!WriteFile(dir / name, bytes)) {
      std::cerr << (dir / name).string() << ": cannot be written\n";
      return 3;
    }
  }
  return 0;
}

int Show(const std::string& path, const std::string& name, const std::string& mode) {
  CCtreeRuleBase base(ToRef(path), 0, 0);
  if (!OpenExisting(base, path)) return 1;
  if (base.HasRuleSet(ToRef(name)) == 0) {
    std::cerr << path << ": no rule set \"" << name << "\"\n";
    return 1;
  }
  const int32_t kind = base.GetRuleSetKind(ToRef(name));
  const std::string text = ToString(base.GetRuleSetText(ToRef(name)));
  if (mode.empty()) {
    std::cout << "ruleset " << ToString(base.GetRuleSetGroup(ToRef(name))) << " " << name << " "
              << KindWord(kind) << "\n"
              << text;
    return 0;
  }
  if (mode == "--disassemble") {
    const CBlockDyn image = base.GetCompiledBody(ToRef(name));
    CObjectCode code;
    if (image.GetLength() == 0 || !code.ReadImage(image)) {
      std::cerr << path << ": rule set \"" << name << "\" has no readable compiled body\n";
      return 1;
    }
    const SDisassembly disassembly = Disassemble(code);
    std::cout.write(disassembly.text.GetText(), disassembly.text.GetLength());
    return disassembly.complete ? 0 : 1;
  }
  // The listing generator writes to a stream; a scratch file carries it to
  // the standard output.
  const fs::path scratch = path + ".listing";
  CTextStream* listing = CreateTextStreamByRole(kRoleAsGiven, ToRef(scratch.string()), 't', 0);
  if (listing == nullptr) {
    std::cerr << scratch.string() << ": cannot be written\n";
    return 3;
  }
  CRefString error;
  int32_t line = 0;
  const CBlockDyn image = CompileRuleText(ToRef(text), kind, 1, error, line, listing);
  delete listing;
  std::string bytes;
  const bool read = ReadFile(scratch, bytes);
  std::error_code ignored;
  fs::remove(scratch, ignored);
  if (image.GetLength() == 0) {
    std::cout << name << kRuleSetExtension << ":" << line + 2 << ": " << ToString(error) << "\n";
    return 1;
  }
  if (!read) return 3;
  std::cout << bytes;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!InitDirectories(".")) return 3;
  if (argc >= 4 && std::strcmp(argv[1], "build") == 0) {
    const bool withTexts = std::strcmp(argv[2], "--texts") == 0;
    const int first = withTexts ? 4 : 2;
    if (argc - first < 2) {
      std::cerr << kUsage;
      return 2;
    }
    if (withTexts && !TheTextTable().Load(argv[3])) {
      std::cerr << argv[3] << ": cannot be read\n";
      return 3;
    }
    const std::vector<fs::path> sources(argv + first, argv + argc - 1);
    const int result = Build(sources, argv[argc - 1]);
    if (withTexts) TheTextTable().Close();
    return result;
  }
  if (argc == 4 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2], argv[3]);
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "show") == 0) {
    const std::string mode = argc == 5 ? argv[4] : "";
    if (mode.empty() || mode == "--listing" || mode == "--disassemble") {
      return Show(argv[2], argv[3], mode);
    }
  }
  std::cerr << kUsage;
  return 2;
}
