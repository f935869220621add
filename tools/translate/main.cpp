// translate: translates text from standard input to standard output, or
// a document from one file into another, through the engine of an
// installation.
//
//   translate --from <code> --to <code> [--installation <dir>] [--trace <rule set>]
//   translate --from <code> --to <code> [--installation <dir>] [--format <f>] <input> <output>
//   translate --help
//
// The file mode is DocumentRun.h's; what follows is the text mode.
//
// Codes are ISO 639-3: eng deu fra ita por spa. The installation defaults
// to the directory the program lies in. Input is UTF-8, with or without a
// byte-order mark, or UTF-16 behind its mark; the output is in the input's
// encoding, with its mark. Each input line becomes exactly one output line,
// translated on its own (the engine cuts it into sentences), and every
// output line ends with a line end (CR LF where the input line had one),
// the last one too. The layout stays: blanks at a line's start and end,
// tabs, the wide gap between two sentences and the blanks around an
// ellipsis cut the line into pieces translated one by one; a dash or a
// bracket between blanks keeps its blanks inside the sentence it stands in. Text crosses
// into the engine as Windows-1252 and comes back as UTF-8.
//
// No line is lost. A character Windows-1252 lacks is carried through the
// engine unchanged (EngineLine.h): a letter as part of a word the engine
// does not know, anything else as a protected stretch, so that the words
// around it are translated. Bytes that are not UTF-8 become U+FFFD, are
// carried the same way, and are reported on standard error with the line's
// number. A line the engine could translate only in part (a sentence whose
// rules failed comes out as its source words) is written, reported with
// its number, and counted; the counts are reported at the end.
//
// With --trace, the rule trace of every sentence (RuleTraceRun.h) goes to
// standard error; the translation on standard output stays as it is.
//
// Exit codes: 0 every line was translated fully; 1 every line was written,
// but some were translated only in part or held bytes that are not UTF-8;
// 2 usage; 3 the direction is not installed; 4 the output could not be
// written; 5 (file mode) the input could not be read as a document. Code 1
// is given only once the whole input has been written.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "DocumentRun.h"
#include "EngineLine.h"
#include "RuleTraceRun.h"
#include "Utf16Text.h"

#include "base/core/MessageHook.h"
#include "base/core/NeverDestroyed.h"
#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "platform/Path.h"
#include "platform/Termination.h"
#include "platform/Text.h"

namespace {

constexpr const char* kUsage =
    "usage: translate --from <code> --to <code> [--installation <dir>] [--trace <rule set>]\n"
    "       translate --from <code> --to <code> [--installation <dir>] [--format <format>] <input> <output>\n"
    "       translate --help\n";

constexpr const char* kHelp =
    "Translates UTF-8 text from standard input to standard output, one output\n"
    "line per input line; or, given an input and an output file, a document into\n"
    "a document of the same format: plain text (.txt), HTML (.html, .htm), RTF\n"
    "(.rtf), OpenDocument text (.odt) or Word (.docx).\n"
    "\n"
    "  --from <code>          the language of the input\n"
    "  --to <code>            the language of the output\n"
    "  --installation <dir>   the installation whose engine translates (default:\n"
    "                         the directory this program lies in)\n"
    "  --format <format>      txt, html, rtf, odt or docx: the document's format,\n"
    "                         where the input's name does not end in it\n"
    "  --trace <rule set>     writes to standard error, for every call of the rule\n"
    "                         set in every sentence (main: of every rule set main\n"
    "                         calls), the sentence's nodes before and after the\n"
    "                         call; text mode only\n"
    "  --help                 this text\n"
    "\n"
    "Language codes (ISO 639-3): eng English, deu German, fra French, ita Italian,\n"
    "por Portuguese, spa Spanish.\n"
    "\n"
    "Every input line gives one output line, with its line end, its tabs and the\n"
    "blanks at its start and end. UTF-8 (with or without a byte-order mark) and\n"
    "UTF-16 with its mark are read; the output is in the input's encoding.\n"
    "Characters the engine's character set lacks are carried through unchanged;\n"
    "bytes that are not UTF-8 are written as U+FFFD and reported with their line\n"
    "number.\n"
    "\n"
    "A rule trace shows each node on a line of its own, indented below its group:\n"
    "a word as its source word, its target text after =>, its readings as the\n"
    "rules test them (part of speech, headword, :forms, +attributes,\n"
    "+\"specifications\", > target headword; * marks the one chosen), and the\n"
    "values set on it (Target.Tense=TNS_Preterite; #n names the node registered\n"
    "under number n, as VerbSubject and AgreeWith do). Before the call, the nodes\n"
    "it deletes are marked -; after it, new nodes +, changed ones ~.\n"
    "\n"
    "A document keeps its markup, its formatting and everything the converter does\n"
    "not translate (images, links' targets, fields, styles); its text is translated\n"
    "sentence by sentence. The output is written beside its final name and renamed\n"
    "when it is complete: a failed run, or one ended by Ctrl-C or a signal, leaves\n"
    "no half document and never touches a file that was there; a file it replaces\n"
    "keeps its permissions and owner. An output that is the input's own file under\n"
    "any name is refused, and so is a loop of links; a link is written through, a\n"
    "device or a pipe (/dev/stdout) written into. A file you may not write\n"
    "(read-only, or another user's) is not replaced.\n"
    "Documents of more than a few pages report their progress on standard error.\n"
    "\n"
    "Exit codes:\n"
    "  0  every line was translated fully\n"
    "  1  every line was written, but some were translated only in part or held\n"
    "     bytes that are not UTF-8 (counts on standard error)\n"
    "  2  usage\n"
    "  3  the direction is not installed\n"
    "  4  the output could not be written\n"
    "  5  the input could not be read as a document of its format\n"
    "  6  the output is a file you may not write (it is left as it was)\n";

enum : int {
  kExitDone = 0,
  kExitPartly = 1,
  kExitUsage = 2,
  kExitNoDirection = 3,
  kExitOutputLost = 4,
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct SLanguage {
  const char* code;
  int32_t langId;
  const char* name;
  // The letter that stands for the language in the installation's file
  // names (a direction's rule base is <source><target>GEN.RUL).
  char letter;
};

constexpr SLanguage kLanguages[] = {
    {"eng", 9, "English", 'E'},  {"deu", 7, "German", 'G'},      {"fra", 12, "French", 'F'},
    {"ita", 16, "Italian", 'I'}, {"por", 22, "Portuguese", 'P'}, {"spa", 10, "Spanish", 'S'},
};

// Byte by byte: the engine's wide text holds Windows-1252 bytes.
CWideString Wide(std::string_view text) { return CWideString::FromText(std::string(text).c_str()); }

std::string_view AsView(const CRefString& text) { return {text.GetText(), text.GetLength()}; }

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
  // The file mode's input and output, both or neither.
  std::vector<std::string> files;
  std::string format;
  // The rule set to trace; empty for none.
  std::string trace;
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
    if (!argument.starts_with("-") && arguments.files.size() < 2) {
      arguments.files.push_back(argument);
      continue;
    }
    if (argument != "--from" && argument != "--to" && argument != "--installation" &&
        argument != "--format" && argument != "--trace") {
      std::cerr << "translate: unexpected argument \"" << argument << "\"\n";
      return false;
    }
    if (i + 1 >= argc) {
      std::cerr << "translate: " << argument << " needs a value\n";
      return false;
    }
    const std::string value = argv[++i];
    if (argument == "--installation") {
      arguments.installation = value;
      continue;
    }
    if (argument == "--trace") {
      arguments.trace = value;
      continue;
    }
    if (argument == "--format") {
      if (DocumentFormatNamed(value) == EDocumentFormat::kUnknown) {
        std::cerr << "translate: unknown format \"" << value << "\" (txt html rtf odt docx)\n";
        return false;
      }
      arguments.format = value;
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
  if (arguments.files.size() == 1 || (arguments.files.empty() && !arguments.format.empty())) {
    std::cerr << "translate: a document needs both an input and an output file\n";
    return false;
  }
  if (!arguments.files.empty() && !arguments.trace.empty()) {
    std::cerr << "translate: --trace traces the text mode only\n";
    return false;
  }
  return true;
}

// Starts the engine on the installation (an empty directory means the
// program's own) and opens a session that translates the direction; -1,
// with the reason on standard error, when the installation cannot.
int32_t StartSession(const SArguments& arguments, std::unique_ptr<CTranslationEngine>& engine) {
  if (!arguments.installation.empty()) {
    std::error_code error;
    const std::filesystem::path directory =
        std::filesystem::absolute(arguments.installation, error);
    const std::string program = (directory / "translate").string();
    SetEngineProgramPath(CRefString(FromNativePath(program).c_str()));
  }
  engine = std::make_unique<CTranslationEngine>();
  // One direction is translated: the other pairs are never opened.
  engine->LimitToDirection(arguments.from->langId, arguments.to->langId);
  engine->Initialize(CWideString());
  const int32_t direction = engine->FindDirection(arguments.from->langId, arguments.to->langId);
  const int32_t session = direction >= 0 ? engine->OpenSession() : -1;
  if (session >= 0) engine->SetSessionDirection(session, direction);
  // A listed direction whose pair did not load has no analysers: it
  // cannot translate either.
  if (session < 0 || engine->TakeSessionStatus(session) != 0 ||
      engine->GetSessionSourceLanguage(session) != arguments.from->langId) {
    // What is wrong and where: the engine knows which directory or file
    // it missed.
    const CRefString reason =
        engine->DescribeMissingDirection(arguments.from->langId, arguments.to->langId);
    std::cerr << "translate: the direction " << arguments.from->name << " to "
              << arguments.to->name << " is not installed"
              << (reason.IsEmpty() ? std::string()
                                   : ": " + NativeSpelling(std::string(reason.GetText(), reason.GetLength())))
              << "\n";
    return -1;
  }
  (void)engine->SetProtectedTextMarkers(session, Wide(kProtectBegin), Wide(kProtectEnd));
  // Without its rule base a direction still starts, and every sentence
  // comes out as its source words: the user learns which file is missing
  // once, not sentence by sentence.
  if (!engine->HasRuleSet(session, Wide("main"))) {
    const CRefString directory = GetEngineProgramDirectory(GetEngineProgramPath());
    std::cerr << "translate: the rules of the direction " << arguments.from->name << " to "
              << arguments.to->name << " cannot be read: "
              << NativeSpelling(std::string(directory.GetText(), directory.GetLength())) << arguments.from->letter
              << arguments.to->letter << "GEN.RUL is missing or damaged; the text comes out untranslated\n";
  }
  return session;
}

// The engine's messages while it starts, held until the start's outcome
// is known: when the direction cannot translate, the reason printed names
// what is missing, and the messages of the files the start looked for
// before it would only stand in front of it.
CNeverDestroyed<std::vector<std::string>> gStartMessages;

void HoldStartMessage(const char* text) { gStartMessages->push_back(text); }

struct SCounts {
  uint64_t lines = 0;
  uint64_t partly = 0;
  uint64_t badBytes = 0;
};

// The line translated, in UTF-8. A line whose held-back characters did not
// all come back is written untranslated rather than without them.
std::string TranslateLine(CTranslationEngine& engine, int32_t session, const SEngineLine& line,
                          SCounts& counts) {
  const CWideString translated = engine.TranslateText(session, Wide(line.text));
  const CRefString narrow = CRefString::FromWide(translated);
  bool partly = engine.TakeSessionStatus(session) != 0;
  std::string out;
  if (!FromEngineLine(AsView(narrow), line, out)) {
    out = line.utf8;
    std::cerr << "translate: line " << counts.lines
              << ": characters the engine cannot read did not come through its translation;"
                 " the line is written untranslated\n";
    partly = true;
  } else if (partly) {
    std::cerr << "translate: line " << counts.lines << ": translated only in part\n";
  }
  if (partly) ++counts.partly;
  return out;
}

// Whether the text ends a sentence: a mark that ends one, perhaps inside
// closing quotes or brackets.
bool EndsSentence(std::string_view text) {
  while (!text.empty() && (text.back() == '"' || text.back() == '\'' || text.back() == ')' || text.back() == ']')) {
    text.remove_suffix(1);
  }
  if (text.ends_with("\xE2\x80\xA6") || text.ends_with("\xC2\xBB") || text.ends_with("\xE2\x80\x9D")) return true;
  return !text.empty() && (text.back() == '.' || text.back() == '!' || text.back() == '?' || text.back() == ':' ||
                           text.back() == ';');
}

// The blanks that lay a line out: a run at its start or its end, one that
// holds a tab (columns), and more than one blank after the end of a
// sentence (the wide gap some writers leave between sentences), and an
// ellipsis between blanks. The text between them is translated piece by
// piece and they stay as they are; blanks inside a sentence follow the
// target language, but for those around a mark the engine keeps as the
// text had them (a dash, a bracket, a quotation mark).
struct SLinePiece {
  std::string_view gap;
  std::string_view text;
};

// The ellipsis, in UTF-8.
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool IsBlankByte(char byte) { return byte == ' ' || byte == '\t'; }

std::vector<SLinePiece> LayoutPieces(std::string_view line) {
  std::vector<SLinePiece> pieces;
  size_t at = 0;
  size_t textStart = std::string_view::npos;
  std::string_view gap;
  while (at < line.size()) {
    const size_t blanks = line.find_first_not_of(" \t", at);
    size_t end = blanks == std::string_view::npos ? line.size() : blanks;
    // An ellipsis between blanks may end a sentence, and stays with its
    // blanks. A dash stands inside its sentence, which keeps its blanks.
    bool spacedMark = false;
    if (end > at && line.substr(end).starts_with(kEllipsis) && end + kEllipsis.size() < line.size() &&
        IsBlankByte(line[end + kEllipsis.size()])) {
      const size_t after = line.find_first_not_of(" \t", end + kEllipsis.size());
      end = after == std::string_view::npos ? line.size() : after;
      spacedMark = true;
    }
    const std::string_view run = line.substr(at, end - at);
    const bool layout = !run.empty() && (spacedMark || textStart == std::string_view::npos || end == line.size() ||
                                         run.find('\t') != std::string_view::npos ||
                                         (run.size() > 1 && EndsSentence(line.substr(0, at))));
    if (layout) {
      if (textStart != std::string_view::npos) {
        pieces.push_back({gap, line.substr(textStart, at - textStart)});
        textStart = std::string_view::npos;
      }
      gap = run;
      textStart = end < line.size() ? end : std::string_view::npos;
    } else if (textStart == std::string_view::npos && end < line.size()) {
      textStart = end;
    }
    if (end == line.size()) break;
    const size_t next = line.find_first_of(" \t", end);
    at = next == std::string_view::npos ? line.size() : next;
  }
  if (textStart != std::string_view::npos) {
    pieces.push_back({gap, line.substr(textStart)});
    gap = std::string_view();
  }
  // What follows the last text (blanks at the end) as a piece without text.
  if (!gap.empty()) pieces.push_back({gap, std::string_view()});
  return pieces;
}

// Null `trace`: no trace.
int TranslateLines(CTranslationEngine& engine, int32_t session, CRuleTraceRun* trace) {
  SCounts counts;
  // UTF-16 behind its mark is read whole and turned into UTF-8; the output
  // is UTF-16 in the same byte order, behind the same mark.
  EUtf16Order order = EUtf16Order::kNone;
  std::istringstream decoded;
  std::istream* input = &std::cin;
  if (const int first = std::cin.peek(); first == 0xFF || first == 0xFE) {
    const std::string all{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    order = Utf16OrderOfMark(all);
    decoded.str(order == EUtf16Order::kNone ? all : Utf16ToUtf8(std::string_view(all).substr(2), order));
    input = &decoded;
    if (order != EUtf16Order::kNone) std::cout << all.substr(0, 2);
  }
  std::string line;
  while (std::getline(*input, line)) {
    ++counts.lines;
    std::string_view text = line;
    const bool marked = counts.lines == 1 && text.starts_with(kByteOrderMark);
    if (marked) {
      // The output is in the input's encoding, mark and all.
      text.remove_prefix(kByteOrderMark.size());
      std::cout << kByteOrderMark;
    }
    const bool crlf = !text.empty() && text.back() == '\r';
    if (crlf) text.remove_suffix(1);
    const SEngineLine whole = ToEngineLine(text);
    if (whole.firstBadByte != 0) {
      const size_t byte = whole.firstBadByte + (marked ? kByteOrderMark.size() : 0);
      std::cerr << "translate: line " << counts.lines << ": not valid UTF-8 at byte " << byte
                << ", written as U+FFFD\n";
      ++counts.badBytes;
    }
    std::string out;
    std::vector<std::string> traced;
    const uint64_t partlyBefore = counts.partly;
    for (const SLinePiece& piece : LayoutPieces(text)) {
      out += piece.gap;
      if (piece.text.empty()) continue;
      const SEngineLine converted = ToEngineLine(piece.text);
      out += TranslateLine(engine, session, converted, counts);
      if (trace != nullptr) traced.push_back(converted.text);
    }
    // A line counts once, however many of its pieces were partly done.
    if (counts.partly > partlyBefore + 1) counts.partly = partlyBefore + 1;
    out += crlf ? "\r\n" : "\n";
    std::cout << (order == EUtf16Order::kNone ? out : Utf8ToUtf16(out, order));
    if (trace != nullptr) {
      // After the line, so that the trace follows the translation it explains.
      std::cout.flush();
      for (const std::string& piece : traced) trace->TraceLine(piece, counts.lines, std::cerr);
    }
  }
  std::cout.flush();
  // A full disk or a closed pipe loses what was written: never a success.
  if (!std::cout) {
    std::cerr << "translate: the output could not be written\n";
    return kExitOutputLost;
  }
  if (counts.partly != 0) {
    std::cerr << "translate: " << counts.partly << " of " << counts.lines
              << " lines could be translated only in part\n";
  }
  if (counts.badBytes != 0) {
    std::cerr << "translate: " << counts.badBytes << " of " << counts.lines
              << " lines held bytes that are not UTF-8\n";
  }
  return counts.partly != 0 || counts.badBytes != 0 ? kExitPartly : kExitDone;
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
  SDocumentRequest document;
  if (!arguments.files.empty()) {
    document.input = arguments.files[0];
    document.output = arguments.files[1];
    document.format = DocumentFormatNamed(arguments.format);
    if (const int refused = CheckDocumentRequest(document); refused != kDocumentExitDone) return refused;
  }
  (void)SetMessageHook(&HoldStartMessage);
  std::unique_ptr<CTranslationEngine> engine;
  const int32_t session = StartSession(arguments, engine);
  (void)SetMessageHook(&WriteMessageToStandardError);
  if (session < 0) return kExitNoDirection;
  for (const std::string& message : gStartMessages.Get()) WriteMessageToStandardError(message.c_str());
  gStartMessages->clear();
  std::unique_ptr<CRuleTraceRun> trace;
  if (!arguments.trace.empty()) {
    trace = std::make_unique<CRuleTraceRun>(*engine, session, arguments.trace);
  }
  const int exitCode = arguments.files.empty() ? TranslateLines(*engine, session, trace.get())
                                               : TranslateDocument(*engine, session, document);
  engine->CloseSession(session);
  if (exitCode > kDocumentExitStopped) {
    // The document's files go with the engine; then the run ends as the
    // signal would have ended it.
    trace.reset();
    engine.reset();
    PlatformEndBySignal(exitCode - kDocumentExitStopped);
  }
  return exitCode;
}
