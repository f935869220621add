// rulec: the rule compiler's command-line tool.
//
//   rulec --disassemble <image file>
//   rulec --check [--kind <n>] [--texts <VXWIN.MNU>] <rule-text file>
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
// Both modes: 2 usage; 3 a file cannot be read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/FileRoles.h"
#include "base/MessageHook.h"
#include "base/TextTableFile.h"
#include "compiler/image/Disassembler.h"
#include "compiler/image/ObjectCode.h"
#include "compiler/syntax/RuleCheck.h"
#include "compiler/syntax/RuleScanner.h"
#include "compiler/syntax/RuleText.h"

namespace {

bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

constexpr const char* kUsage =
    "usage: rulec --disassemble <image file>\n"
    "       rulec --check [--kind <n>] [--texts <VXWIN.MNU>] <rule-text file>\n";

// The messages the scanner passes while a check runs, each with its line
// in the user's text.
struct SLexMessage {
  int32_t line;
  std::string text;
};
std::vector<SLexMessage> gLexMessages;

void CollectMessage(const char* text) {
  std::string message(text);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  const int32_t line = RuleScannerLine() - kRuleWrapperLines;
  gLexMessages.push_back(SLexMessage{line < 0 ? 0 : line, message});
}

int Check(int argc, char** argv) {
  int32_t kind = kRuleKindDepthTraverse;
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
  if (texts != nullptr) {
    if (!InitDirectories(".") || !TheTextTable().Load(texts)) {
      std::cerr << texts << ": cannot be read\n";
      return 3;
    }
  }
  const MessageHookFn previous = SetMessageHook(CollectMessage);
  const SRuleCheck check = CheckRuleText(
      kind, CRefString::FromBytes(reinterpret_cast<const char*>(bytes.data()),
                                  static_cast<uint32_t>(bytes.size())));
  SetMessageHook(previous);
  for (const SLexMessage& message : gLexMessages) {
    std::cout << path << ":" << message.line + 1 << ": " << message.text << "\n";
  }
  if (check.failed) {
    std::string text(check.message.GetText(), check.message.GetLength());
    // A message of several lines (the overflow text) shows its first.
    text = text.substr(0, text.find('\n'));
    std::cout << path << ":" << check.line + 1 << ": " << text << "\n";
  }
  TheTextTable().Close();
  return check.failed || !gLexMessages.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--check") == 0) return Check(argc, argv);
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
