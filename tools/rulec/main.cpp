// rulec: the rule compiler's command-line tool.
//
//   rulec --disassemble <image file>
//   rulec --check [--kind <n>] [--texts <VXWIN.MNU>] <rule-text file>
//   rulec compile <rule-text file> [--kind <n>] [--texts <VXWIN.MNU>] [--listing <file>]
//                 [--image <file>]
//
// The disassembly mode shows what a compiled procedure image holds: name,
// kind, entry offset, both constant pools and one line per instruction
// (offset, bytes, text). Exit codes: 0 done; 1 the image is malformed, or
// its code does not walk to exactly its end (the listing says where the
// walk stopped).
//
// The check mode reads a rule text as the rule bases hand it to the
// compiler, wraps it as a procedure of the kind (12, a depth traversal,
// unless --kind says otherwise), scans and parses it, and prints each
// error as "file:line: message". The compiler counts the text's lines
// from 0; the tool prints them from 1, as editors number them. The syntax-error texts come from the text table file given with
// --texts (without one they read "***"). Exit codes: 0 no error; 1 an
// error.
//
// The compile command compiles the text as a procedure of the kind (12
// unless --kind says otherwise) and prints each error as "file:line:
// message", the line counted from 1; the three failures that have no line
// ("Out of Memory", "Compile failed!", "Error generating object code")
// print as "file: message". An if-else form, which builds nothing, is
// warned about at its line. On success the image goes to the --image file
// and its disassembly to the standard output; --listing names the file the
// listing generator writes. Rule texts name parts of speech as the text
// table does, so a text that tests them compiles only with the table given
// with --texts (the installation's, as the rule bases are built). Exit
// codes: 0 compiled; 1 an error.
//
// All modes: 2 usage; 3 a file cannot be read or written.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "compiler/driver/RuleCompiler.h"
#include "compiler/image/Disassembler.h"
#include "model/rules/image/ObjectCode.h"
#include "compiler/syntax/RuleCheck.h"
#include "compiler/syntax/RuleScanner.h"
#include "compiler/syntax/ScannerMessages.h"
#include "compiler/syntax/RuleText.h"
#include "model/rules/RuleSymbolTable.h"
#include "model/rules/TokenClasses.h"

namespace {

bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

constexpr const char* kUsage =
    "usage: rulec --disassemble <image file>\n"
    "       rulec --check [--kind <n>] [--texts <VXWIN.MNU>] <rule-text file>\n"
    "       rulec compile <rule-text file> [--kind <n>] [--texts <VXWIN.MNU>] [--listing <file>]\n"
    "                     [--image <file>]\n";


// The text table the compiler takes syntax-error texts and the names of
// parts of speech from, when one is named; false (reported) when it cannot
// be read.
bool LoadTexts(const char* texts) {
  if (texts == nullptr) return true;
  if (InitDirectories(".") && TheTextTable().Load(texts)) return true;
  std::cerr << texts << ": cannot be read\n";
  return false;
}

int Check(int argc, char** argv) {
  int32_t kind = kProcedureDepthTraverse;
  const char* texts = nullptr;
  int i = 2;
  for (; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--kind") == 0) {
      kind = std::atoi(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--texts") == 0) {
      texts = argv[i + 1];
    } else {
      break;
    }
  }
  if (i + 1 != argc) {
    std::cerr << kUsage;
    return 2;
  }
  const char* path = argv[i];
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes)) {
    std::cerr << path << ": cannot be read\n";
    return 3;
  }
  if (!LoadTexts(texts)) return 3;
  CScannerMessages messages;
  const SRuleCheck check = CheckRuleText(
      kind, CRefString::FromBytes(reinterpret_cast<const char*>(bytes.data()),
                                  static_cast<uint32_t>(bytes.size())));
  messages.Silence();
  for (const SScannerMessage& message : messages.Get()) {
    std::cout << path << ":" << message.line + 1 << ": " << message.text << "\n";
  }
  if (check.failed) {
    std::string text(check.message.GetText(), check.message.GetLength());
    // A message of several lines (the overflow text) shows its first.
    text = text.substr(0, text.find('\n'));
    std::cout << path << ":" << check.line + 1 << ": " << text << "\n";
  }
  TheTextTable().Close();
  return check.failed || !messages.Get().empty() ? 1 : 0;
}

// The lines (from 0) of the text's if-else forms, found by the scanner.
std::vector<int32_t> FindIfElseLines(const CRefString& text) {
  std::vector<int32_t> lines;
  CRuleSymbolTable::RegisterKeywords();
  const CRuleSymbolScope scope;
  SetRuleSourceText(EscapeRuleText(text));
  ResetRuleScanner();
  const CRefString kept = RuleCompileErrorText();
  for (int32_t token = ScanRuleToken(); token > 0; token = ScanRuleToken()) {
    if (token == kTokIf) lines.push_back(RuleScannerLine());
  }
  RuleCompileErrorText() = kept;
  SetRuleSourceText(CRefString());
  return lines;
}

bool WriteFile(const char* path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

int Compile(int argc, char** argv) {
  int32_t kind = kProcedureDepthTraverse;
  const char* path = nullptr;
  const char* listingPath = nullptr;
  const char* imagePath = nullptr;
  const char* texts = nullptr;
  for (int i = 2; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--kind") == 0 && hasValue) {
      kind = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--listing") == 0 && hasValue) {
      listingPath = argv[++i];
    } else if (std::strcmp(argv[i], "--image") == 0 && hasValue) {
      imagePath = argv[++i];
    } else if (std::strcmp(argv[i], "--texts") == 0 && hasValue) {
      texts = argv[++i];
    } else if (argv[i][0] != '-' && path == nullptr) {
      path = argv[i];
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (path == nullptr) {
    std::cerr << kUsage;
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes)) {
    std::cerr << path << ": cannot be read\n";
    return 3;
  }
  const CRefString text =
      CRefString::FromBytes(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
  if (!LoadTexts(texts)) return 3;
  CTextStream* listing = nullptr;
  if (listingPath != nullptr) {
    // A name with a directory part is taken as it stands.
    std::string name = listingPath;
    if (name.find('/') == std::string::npos) name = "./" + name;
    listing = CreateTextStreamByRole(1, CRefString(name.c_str()), 't', 0);
    if (listing == nullptr) {
      TheTextTable().Close();
      std::cerr << listingPath << ": cannot be written\n";
      return 3;
    }
  }
  CScannerMessages messages;
  CRefString error;
  int32_t line = 0;
  const CBlockDyn image = CompileRuleText(text, kind, listing != nullptr ? 1 : 0, error, line, listing);
  TheTextTable().Close();
  messages.Silence();
  for (const int32_t ifLine : FindIfElseLines(text)) {
    std::cout << path << ":" << ifLine + 1 << ": warning: an if-else form builds nothing\n";
  }
  delete listing;
  for (const SScannerMessage& message : messages.Get()) {
    std::cout << path << ":" << message.line + 1 << ": " << message.text << "\n";
  }
  if (image.GetLength() == 0) {
    std::string message(error.GetText(), error.GetLength());
    message = message.substr(0, message.find('\n'));
    const bool hasLine = message != "Out of Memory" && message != "Compile failed!" &&
                         message != "Error generating object code";
    if (hasLine) {
      std::cout << path << ":" << line + 1 << ": " << message << "\n";
    } else {
      std::cout << path << ": " << message << "\n";
    }
    return 1;
  }
  if (imagePath != nullptr && !WriteFile(imagePath, image.GetData(), image.GetLength())) {
    std::cerr << imagePath << ": cannot be written\n";
    return 3;
  }
  CObjectCode code;
  if (!code.ReadImage(image)) {
    std::cerr << path << ": the compiled image does not read back (status " << code.GetStatus() << ")\n";
    return 1;
  }
  const SDisassembly disassembly = Disassemble(code);
  std::cout.write(disassembly.text.GetText(), disassembly.text.GetLength());
  return disassembly.complete ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--check") == 0) return Check(argc, argv);
  if (argc >= 3 && std::strcmp(argv[1], "compile") == 0) return Compile(argc, argv);
  if (argc != 3 || std::strcmp(argv[1], "--disassemble") != 0) {
    std::cerr << kUsage;
    return 2;
  }
  std::vector<uint8_t> image;
  if (!ReadFile(argv[2], image)) {
    std::cerr << argv[2] << ": cannot be read\n";
    return 3;
  }
  if (image.size() > CObjectCode::kMaxImageLength) {
    std::cerr << argv[2] << ": not a compiled procedure image (" << image.size() << " bytes)\n";
    return 1;
  }
  CObjectCode code;
  if (!code.ReadImage(image.data(), static_cast<uint32_t>(image.size()))) {
    std::cerr << argv[2] << ": malformed compiled procedure image (status " << code.GetStatus() << ")\n";
    return 1;
  }
  const SDisassembly listing = Disassemble(code);
  std::cout.write(listing.text.GetText(), listing.text.GetLength());
  return listing.complete ? 0 : 1;
}
