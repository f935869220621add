// rulebase: builds a rule base from its readable source, writes a rule base
// back to source, and shows one rule set.
//
//   rulebase build [--texts <VXWIN.MNU>] <source dir>... <rule base>
//   rulebase dump <rule base> <dir>
//   rulebase show <rule base> <rule set> [--listing|--disassemble] [--texts <VXWIN.MNU>]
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
// --listing the compiler's listing of its text, compiled as build compiles
// it: with the text table given with --texts, else with the VXWIN.MNU
// beside the rule base (the installation's, which its build was given).
//
// Exit codes: 0 done; 1 an error in the source or the rule base; 2 usage;
// 3 a file cannot be read or written.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "RuleBaseSource.h"
#include "base/files/FileRoles.h"
#include "base/files/TextStream.h"
#include "base/files/TextTableFile.h"
#include "compiler/driver/RuleCompiler.h"
#include "compiler/image/Disassembler.h"
#include "model/rules/image/ObjectCode.h"
#include "storage/rules/CtreeRuleBase.h"

namespace {

namespace fs = std::filesystem;
using rulebase::EscapeLine;
using rulebase::IsFileNameSafe;
using rulebase::IsWordSafe;
using rulebase::KindWord;
using rulebase::kIndexFile;
using rulebase::kRuleSetExtension;
using rulebase::ReadFile;
using rulebase::ToRef;
using rulebase::ToString;
using rulebase::WriteFile;

constexpr const char* kUsage =
    "usage: rulebase build [--texts <VXWIN.MNU>] <source dir>... <rule base>\n"
    "       rulebase dump <rule base> <dir>\n"
    "       rulebase show <rule base> <rule set> [--listing|--disassemble] [--texts <VXWIN.MNU>]\n";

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

// The text table a listing compiles with: the one named, else the
// installation's beside the rule base when there is one. False when a
// table named cannot be read.
bool LoadListingTexts(const std::string& path, const std::string& texts) {
  if (!texts.empty()) {
    if (TheTextTable().Load(ToRef(texts))) return true;
    std::cerr << texts << ": cannot be read\n";
    return false;
  }
  const fs::path beside = fs::path(path).parent_path() / "VXWIN.MNU";
  std::error_code error;
  if (fs::exists(beside, error)) TheTextTable().Load(ToRef(beside.string()));
  return true;
}

// show <rule base> <rule set> [--listing|--disassemble] [--texts <VXWIN.MNU>]
int ShowCommand(int argc, char** argv) {
  std::string mode;
  std::string texts;
  for (int i = 4; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--texts" && i + 1 < argc && texts.empty()) {
      texts = argv[++i];
    } else if ((word == "--listing" || word == "--disassemble") && mode.empty()) {
      mode = word;
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (!texts.empty() && mode != "--listing") {
    std::cerr << kUsage;
    return 2;
  }
  if (mode == "--listing" && !LoadListingTexts(argv[2], texts)) return 3;
  const int result = Show(argv[2], argv[3], mode);
  TheTextTable().Close();
  return result;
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
    const int result = rulebase::BuildRuleBase(sources, argv[argc - 1]);
    if (withTexts) TheTextTable().Close();
    return result;
  }
  if (argc == 4 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2], argv[3]);
  if (argc >= 4 && std::strcmp(argv[1], "show") == 0) return ShowCommand(argc, argv);
  std::cerr << kUsage;
  return 2;
}
