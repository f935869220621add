#include "DocumentRun.h"

#include <iostream>
#include <string>

#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "converter/DocumentEvents.h"
#include "documents/ConverterRun.h"
#include "engine/TranslationEngine.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "platform/Termination.h"
#include "platform/Text.h"

namespace {

// Documents of more sentences than this (a few pages) report their
// progress.
constexpr int32_t kProgressSentences = 100;
constexpr int32_t kProgressStart = 10;
constexpr int32_t kProgressExportPending = 90;
constexpr int32_t kProgressDone = 100;
// The session status of a run whose rules failed on some sentences.
constexpr int32_t kStatusPartly = 11;

struct SFormatName {
  const char* name;
  EDocumentFormat format;
};

constexpr SFormatName kFormatNames[] = {
    {"txt", EDocumentFormat::kText},  {"text", EDocumentFormat::kText}, {"html", EDocumentFormat::kHtml},
    {"htm", EDocumentFormat::kHtml},  {"xhtml", EDocumentFormat::kHtml}, {"rtf", EDocumentFormat::kRtf},
    {"odt", EDocumentFormat::kOdt},   {"docx", EDocumentFormat::kDocx},
};

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The directory part of a native path, "." for a bare name.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LeafOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The engine's spelling of a native path, byte by byte into its wide text.
CWideString EnginePath(const std::string& nativePath) {
  return CWideString::FromText(FromNativePath(nativePath).c_str());
}

int Refuse(int exitCode, const std::string& reason) {
  std::cerr << "translate: " << reason << "\n";
  return exitCode;
}

// What a failed import step's status says about the input.
std::string ImportFailure(int32_t status) {
  switch (status) {
    case mdfconv::kInputUnreadable:
      return "cannot be read";
    case mdfconv::kUnknownFormat:
      return "is in a format the converter does not know";
    case mdfconv::kMalformed:
      return "is damaged: it breaks the rules of its format";
    case mdfconv::kUnknownEncoding:
      return "is text in a character encoding that cannot be read (UTF-8, UTF-16 with its byte-order mark, "
             "Windows-1252 and the single-byte code pages a page declares are read)";
    case mdfconv::kPastLimit:
      return "nests deeper, or holds a number or a part larger, than the converter accepts";
    case mdfconv::kOutOfMemory:
      return "needs more memory than there is";
    case kConverterPathTooLong:
      return "has a path longer than the system takes";
    default:
      return "could not be read into the engine (status " + std::to_string(status) + ")";
  }
}

// Why a file that is there may not be replaced; null when it may.
const char* WriteRefusal(EWriteAccess access) {
  switch (access) {
    case kWriteReadOnly:
      return "is read-only: no permission to write it; it is left as it was";
    case kWriteOthersFile:
      return "is another user's file: no permission to write it; it is left as it was";
    case kWriteReadOnlyDisk:
      return "lies on a file system mounted read-only; it is left as it was";
    case kWriteAllowed:
      break;
  }
  return nullptr;
}

// The link through which the input is read when its name does not say its
// format, in a directory of the run's own; removed with the object.
class CInputLink {
 public:
  CInputLink() = default;
  ~CInputLink() {
    if (!link_.empty()) (void)PlatformRemoveFile(link_);
    if (!directory_.empty()) (void)PlatformRemoveEmptyDirectory(directory_);
  }
  CInputLink(const CInputLink&) = delete;
  CInputLink& operator=(const CInputLink&) = delete;

  // The path the engine reads: the input itself when its name says the
  // format, else the link; empty when no link could be made.
  std::string Make(const std::string& input, EDocumentFormat format) {
    if (DocumentFormatOfPath(input) == format) return input;
    std::string absolute;
    const std::string temporary = ToNativePath(PlatformTempDirectory());
    if (!PlatformCanonicalPath(input, absolute) ||
        !PlatformMakePrivateDirectory(temporary, "translate", directory_)) {
      return std::string();
    }
    const std::string link = directory_ + "document." + DocumentFormatEnding(format);
    if (!PlatformMakeSymbolicLink(absolute, link)) return std::string();
    link_ = link;
    return link_;
  }

 private:
  std::string directory_;
  std::string link_;
};

// The progress of a long document on standard error.
class CProgressLine {
 public:
  CProgressLine(const std::string& name, int32_t sentences)
      : name_(name), shown_(sentences > kProgressSentences), terminal_(PlatformStandardErrorIsTerminal()) {}

  void Show(int32_t progress) {
    if (!shown_) return;
    const int32_t percent = progress >= kProgressExportPending
                                ? 100
                                : (progress - kProgressStart) * 100 / (kProgressExportPending - kProgressStart);
    if (terminal_) {
      if (percent == last_) return;
      std::cerr << "\rtranslate: " << name_ << ": " << percent << "% translated" << std::flush;
    } else {
      if (percent / 10 == last_ / 10) return;
      std::cerr << "translate: " << name_ << ": " << percent << "% translated\n";
    }
    last_ = percent;
  }
  void End() {
    if (shown_ && terminal_ && last_ >= 0) std::cerr << "\n";
    shown_ = false;
  }

 private:
  std::string name_;
  bool shown_;
  bool terminal_;
  int32_t last_ = -1;
};

}  // namespace

EDocumentFormat DocumentFormatNamed(const std::string& name) {
  const std::string lower = Lower(name);
  for (const SFormatName& known : kFormatNames) {
    if (lower == known.name) return known.format;
  }
  return EDocumentFormat::kUnknown;
}

EDocumentFormat DocumentFormatOfPath(const std::string& path) {
  const std::string leaf = LeafOf(path);
  const size_t dot = leaf.rfind('.');
  return dot == std::string::npos || dot == 0 ? EDocumentFormat::kUnknown : DocumentFormatNamed(leaf.substr(dot + 1));
}

const char* DocumentFormatEnding(EDocumentFormat format) {
  for (const SFormatName& known : kFormatNames) {
    if (known.format == format) return known.name;
  }
  return "";
}

int CheckDocumentRequest(SDocumentRequest& request) {
  if (request.format == EDocumentFormat::kUnknown) request.format = DocumentFormatOfPath(request.input);
  if (request.format == EDocumentFormat::kUnknown) {
    return Refuse(kDocumentExitUsage, "the ending of \"" + request.input +
                                          "\" does not say its format; name it with --format (txt html rtf odt docx)");
  }
  const EDocumentFormat named = DocumentFormatOfPath(request.output);
  if (named != EDocumentFormat::kUnknown && named != request.format) {
    return Refuse(kDocumentExitUsage, "the output \"" + request.output + "\" names the format " +
                                          DocumentFormatEnding(named) + ", the input is " +
                                          DocumentFormatEnding(request.format) +
                                          ": a translation keeps its document's format");
  }
  if (PlatformPathFacts(request.input).kind != kPathFile) {
    return Refuse(kDocumentExitInputUnreadable, "\"" + request.input + "\" is not a file that can be read");
  }
  // Before anything is read: the output replaces the file it names, and
  // the input would go with it whatever name the output gives it.
  if (PlatformSameFile(request.input, request.output)) {
    return Refuse(kDocumentExitUsage, "\"" + request.input + "\" and \"" + request.output +
                                          "\" are the same file: the output would destroy the input");
  }
  // Replacing a link of a loop by a file would lose the links and write
  // the translation nowhere the user named.
  if (PlatformPathFacts(request.output).kind == kPathLinkLoop) {
    return Refuse(kDocumentExitOutputLost, "the output \"" + request.output +
                                               "\" is a loop of symbolic links: it names no file to write");
  }
  if (PlatformPathFacts(DirectoryOf(request.output)).kind != kPathDirectory) {
    return Refuse(kDocumentExitOutputLost, "the output's directory \"" + DirectoryOf(request.output) +
                                               "\" does not exist");
  }
  // A file that is there is replaced only by whom it lets write it, as a
  // redirection or a copy onto it would be.
  if (const char* reason = WriteRefusal(PlatformWriteAccess(request.output)); reason != nullptr) {
    return Refuse(kDocumentExitOutputNotPermitted, "the output \"" + request.output + "\" " + reason);
  }
  return kDocumentExitDone;
}

int TranslateDocument(CTranslationEngine& engine, int32_t session, const SDocumentRequest& request) {
  // From here on the run makes files (the link, the work files, the file
  // beside the output): a request to end is taken between steps, so that
  // the run removes them on its way out.
  (void)PlatformTerminationDescriptor();
  CInputLink link;
  const std::string input = link.Make(request.input, request.format);
  if (input.empty()) {
    return Refuse(kDocumentExitInputUnreadable,
                  "\"" + request.input + "\" could not be linked under a name that says its format");
  }
  (void)engine.OpenDocument(session, EnginePath(input), EnginePath(request.output));
  const int32_t first = engine.TranslateDocumentStep(session);
  if (first != kProgressStart) {
    const int32_t status = engine.TakeSessionStatus(session);
    if (status == kConverterNotLoaded || status == kConverterNoEntry) {
      return Refuse(kDocumentExitOutputLost, "the installation's converter library cannot be used (status " +
                                                 std::to_string(status) + ")");
    }
    if (status == kConverterTargetUnwritable) {
      return Refuse(kDocumentExitOutputLost, "no file can be written in the directory of \"" + request.output + "\"");
    }
    if (status == kConverterTargetNotPermitted) {
      const char* reason = WriteRefusal(PlatformWriteAccess(request.output));
      return Refuse(kDocumentExitOutputNotPermitted,
                    "the output \"" + request.output + "\" " +
                        (reason != nullptr ? reason : "may not be written; it is left as it was"));
    }
    if (status == kConverterTargetLoop) {
      return Refuse(kDocumentExitOutputLost, "the output \"" + request.output +
                                                 "\" is a loop of symbolic links: it names no file to write");
    }
    if (status == kConverterDiskFull) {
      // The input's conversion writes into the temporary directory only.
      return Refuse(kDocumentExitOutputLost, "\"" + request.input +
                                                 "\" could not be read into the engine: the disk of the temporary "
                                                 "directory is full");
    }
    return Refuse(kDocumentExitInputUnreadable, "\"" + request.input + "\" " + ImportFailure(status));
  }
  CProgressLine progress(LeafOf(request.input), engine.GetDocumentSentenceCount(session));
  bool partly = engine.TakeSessionStatus(session) == kStatusPartly;
  for (;;) {
    if (const int signal = PlatformTakeTerminationSignal(); signal != 0) {
      progress.End();
      std::cerr << "translate: stopped by signal " << signal << "; \"" << request.output
                << "\" was not written\n";
      return kDocumentExitStopped + signal;
    }
    const int32_t step = engine.TranslateDocumentStep(session);
    const int32_t status = engine.TakeSessionStatus(session);
    if (step == kProgressDone) {
      partly = partly || status == kStatusPartly;
      break;
    }
    if (step < kProgressStart || step > kProgressDone) {
      progress.End();
      return Refuse(kDocumentExitOutputLost, "\"" + request.output + "\" could not be written" +
                                                 (status == kConverterDiskFull
                                                      ? std::string(": the disk is full")
                                                      : " (status " + std::to_string(status) + ")"));
    }
    partly = partly || status == kStatusPartly;
    progress.Show(step);
  }
  progress.End();
  if (partly) {
    std::cerr << "translate: some sentences of \"" << request.input
              << "\" could be translated only in part; they stand in the output as they were\n";
    return kDocumentExitPartly;
  }
  return kDocumentExitDone;
}
