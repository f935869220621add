// translate: translates text from standard input to standard output
// through the engine of an installation.
//
//   translate --from <code> --to <code> [--installation <dir>]
//   translate --help
//
// Codes are ISO 639-3: eng deu fra ita por spa. The installation defaults
// to the directory the program lies in. Input is UTF-8; each input line
// becomes one output line, translated on its own (the engine cuts it into
// sentences). Text crosses into the engine as Windows-1252 and comes back
// as UTF-8.
//
// Nothing fails silently: a direction the installation does not have, an
// input line that is not UTF-8 or holds a character Windows-1252 lacks, is
// reported on standard error and the program stops with a non-zero exit,
// after the lines before it were written. A line the engine could translate
// only in part (a sentence whose rules failed comes out as its source
// words) is written and counted, and the count is reported at the end.
//
// Exit codes: 0 done; 1 an input line that cannot be converted; 2 usage;
// 3 the direction is not installed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "base/MessageHook.h"
#include "base/RefString.h"
#include "base/WideString.h"
#include "engine/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "platform/Path.h"
#include "platform/Text.h"

namespace {

constexpr const char* kUsage =
    "usage: translate --from <code> --to <code> [--installation <dir>]\n"
    "       translate --help\n";

constexpr const char* kHelp =
    "Translates UTF-8 text from standard input to standard output, one output\n"
    "line per input line.\n"
    "\n"
    "  --from <code>          the language of the input\n"
    "  --to <code>            the language of the output\n"
    "  --installation <dir>   the installation whose engine translates (default:\n"
    "                         the directory this program lies in)\n"
    "  --help                 this text\n"
    "\n"
    "Language codes (ISO 639-3): eng English, deu German, fra French, ita Italian,\n"
    "por Portuguese, spa Spanish.\n"
    "\n"
    "Exit codes: 0 done; 1 an input line that is not UTF-8 or holds a character\n"
    "Windows-1252 lacks; 2 usage; 3 the direction is not installed.\n";

enum : int {
  kExitDone = 0,
  kExitBadInput = 1,
  kExitUsage = 2,
  kExitNoDirection = 3,
};

struct SLanguage {
  const char* code;
  int32_t langId;
  const char* name;
};

constexpr SLanguage kLanguages[] = {
    {"eng", 9, "English"},  {"deu", 7, "German"},      {"fra", 12, "French"},
    {"ita", 16, "Italian"}, {"por", 22, "Portuguese"}, {"spa", 10, "Spanish"},
};

const SLanguage* FindLanguage(const std::string& code) {
  for (const SLanguage& language : kLanguages) {
    if (code == language.code) return &language;
  }
  return nullptr;
}

struct SArguments {
  const SLanguage* from = nullptr;
  const SLanguage* to = nullptr;
  std::string installation;
  bool help = false;
};

// False (with the reason on standard error) for arguments that do not
// make a request.
bool ParseArguments(int argc, char** argv, SArguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      arguments.help = true;
      return true;
    }
    if (i + 1 >= argc ||
        (argument != "--from" && argument != "--to" && argument != "--installation")) {
      std::cerr << "translate: unexpected argument \"" << argument << "\"\n";
      return false;
    }
    const std::string value = argv[++i];
    if (argument == "--installation") {
      arguments.installation = value;
      continue;
    }
    const SLanguage* const language = FindLanguage(value);
    if (language == nullptr) {
      std::cerr << "translate: unknown language code \"" << value
                << "\" (eng deu fra ita por spa)\n";
      return false;
    }
    (argument == "--from" ? arguments.from : arguments.to) = language;
  }
  if (arguments.from == nullptr || arguments.to == nullptr) {
    std::cerr << "translate: both --from and --to are needed\n";
    return false;
  }
  return true;
}

// The length of the UTF-8 sequence at `at` and its code point; 0 when the
// bytes there are no well-formed UTF-8 (a stray continuation byte, a cut
// sequence, an overlong form, a surrogate, a value past U+10FFFF).
size_t DecodeUtf8(const std::string& text, size_t at, uint32_t& codePoint) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  size_t length = 0;
  uint32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1F;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0F;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07;
    smallest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
  }
  if (codePoint < smallest || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return 0;
  }
  return length;
}

std::string CodePointName(uint32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

// The line in Windows-1252; false, with the reason in `problem`, when it is
// no UTF-8 or holds a character that Windows-1252 lacks (or a zero, which
// would end the engine's text).
bool ToWin1252(const std::string& line, std::string& converted, std::string& problem) {
  for (size_t at = 0; at < line.size();) {
    uint32_t codePoint = 0;
    const size_t length = DecodeUtf8(line, at, codePoint);
    if (length == 0) {
      problem = "not valid UTF-8 at byte " + std::to_string(at + 1);
      return false;
    }
    if (codePoint == 0 || (codePoint >= 0x80 && !IsWin1252Representable(line.substr(at, length)))) {
      problem = "character " + CodePointName(codePoint) + " has no Windows-1252 form";
      return false;
    }
    at += length;
  }
  converted = Utf8ToWin1252(line);
  return true;
}

// Starts the engine on the installation; an empty directory means the
// program's own.
std::unique_ptr<CTranslationEngine> StartEngine(const std::string& installation) {
  if (!installation.empty()) {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::absolute(installation, error);
    const std::string program = (directory / "translate").string();
    SetEngineProgramPath(CRefString(FromNativePath(program).c_str()));
  }
  auto engine = std::make_unique<CTranslationEngine>();
  engine->Initialize(CWideString());
  return engine;
}

std::string Translate(CTranslationEngine& engine, int32_t session, const std::string& text) {
  const CWideString translated = engine.TranslateText(session, CWideString::FromText(text.c_str()));
  const CRefString narrow = CRefString::FromWide(translated);
  return Win1252ToUtf8(std::string(narrow.GetText(), narrow.GetLength()));
}

int TranslateLines(CTranslationEngine& engine, int32_t session) {
  std::string line;
  uint64_t number = 0;
  uint64_t partial = 0;
  while (std::getline(std::cin, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string text;
    std::string problem;
    if (!ToWin1252(line, text, problem)) {
      std::cout.flush();
      std::cerr << "translate: line " << number << ": " << problem << "\n";
      return kExitBadInput;
    }
    std::cout << Translate(engine, session, text) << '\n';
    if (engine.TakeSessionStatus(session) != 0) ++partial;
  }
  std::cout.flush();
  if (partial != 0) {
    std::cerr << "translate: " << partial << " of " << number
              << " lines could be translated only in part\n";
  }
  return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
  SArguments arguments;
  if (!ParseArguments(argc, argv, arguments)) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  if (arguments.help) {
    std::cout << kUsage << "\n" << kHelp;
    return kExitDone;
  }
  (void)SetMessageHook(&WriteMessageToStandardError);
  std::unique_ptr<CTranslationEngine> engine = StartEngine(arguments.installation);
  const int32_t direction =
      engine->FindDirection(arguments.from->langId, arguments.to->langId);
  const int32_t session = direction >= 0 ? engine->OpenSession() : -1;
  if (session >= 0) engine->SetSessionDirection(session, direction);
  // A listed direction whose pair did not load has no analysers: it
  // cannot translate either.
  if (session < 0 || engine->TakeSessionStatus(session) != 0 ||
      engine->GetSessionSourceLanguage(session) != arguments.from->langId) {
    std::cerr << "translate: the direction " << arguments.from->name << " to "
              << arguments.to->name << " is not installed"
              << (arguments.installation.empty() ? std::string()
                                                 : " in " + arguments.installation)
              << "\n";
    return kExitNoDirection;
  }
  const int exitCode = TranslateLines(*engine, session);
  engine->CloseSession(session);
  return exitCode;
}
