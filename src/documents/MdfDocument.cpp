#include "documents/MdfDocument.h"

#include <cstdint>
#include <new>
#include <string>

#include "documents/ConverterRun.h"
#include "documents/mdf/MdfElement.h"
#include "documents/mdf/MdfElementList.h"
#include "documents/mdf/MdfSink.h"
#include "documents/mdf/MdfStatus.h"
#include "documents/store/TempNames.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace {

// The name a document has before an import names it.
constexpr const char* kUnnamedDocument = "M2";
constexpr const char* kWorkFileName = "mdffile.$$$";
// Names tried for the file beside the target before giving up.
constexpr int kReservedNames = 100;
// How many symbolic links a target path is followed through, as the system
// itself follows at most so many.
constexpr int kMaxLinkHops = 40;
// The longest target ending the file beside it keeps: every format's
// ending is far shorter.
constexpr size_t kMaxPartEnding = 16;
// What the archive writer adds to a name for its own file beside it.
constexpr size_t kArchiveSuffix = 7;

// Follows the target's symbolic links, as a copy onto it would, to the
// file that is to be replaced (or made: a link to a file yet to be made
// stops the canonical path at the link). False for links that never end.
bool FollowLinks(const std::string& target, std::string& resolved) {
  if (!PlatformCanonicalPath(target, resolved)) resolved = target;
  std::string named;
  for (int hops = 0; hops < kMaxLinkHops && PlatformReadSymbolicLink(resolved, named); ++hops) {
    if (named.front() != '/') named = resolved.substr(0, resolved.rfind('/') + 1) + named;
    std::string next;
    if (!PlatformCanonicalPath(named, next)) break;
    resolved = next;
  }
  return !PlatformReadSymbolicLink(resolved, named);
}

// The name of the file beside a target: ".<leaf>.part<process>-<k><ending>",
// hidden, ending as the target does, which is how the converter learns the
// format to write (without it, it writes the document's own), and naming
// its process, which the record of the tie to the document's work
// directory checks (TempNames.h). Any name
// the system takes as a target gives one it takes too, with room for the
// name the archive writer gives its own file beside it ("<name>.XXXXXX"):
// a long leaf is cut (at a character's start), a long ending dropped.
void PartName(const std::string& leaf, std::string& stem, std::string& ending) {
  const size_t dot = leaf.rfind('.');
  ending = dot == std::string::npos || dot == 0 ? std::string() : leaf.substr(dot);
  if (ending.size() > kMaxPartEnding) ending.clear();
  constexpr size_t kFixed = 1 + 5 + 10 + 1 + 2 + kArchiveSuffix;  // ".", ".part", process, "-", k
  const size_t limit = PlatformMaxNameLength();
  size_t kept = leaf.size();
  if (kFixed + ending.size() + kept > limit) {
    kept = limit - kFixed - ending.size();
    while (kept > 0 && (static_cast<unsigned char>(leaf[kept]) & 0xC0) == 0x80) --kept;
  }
  stem = "." + leaf.substr(0, kept) + ".part";
}

// Text of an element made of a name and up to four values.
CRefString ElementText(const CMdfElement& element) { return element.ToText(); }

// The text without every occurrence of the mark.
std::string WithoutMark(std::string text, const std::string& mark) {
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
  return text;
}

}  // namespace

CMdfDocument::CMdfDocument() : fileName_(kUnnamedDocument) {
  directory_ = MakePrivateTempDirectory();
  if (!directory_.IsEmpty()) workFile_ = CRefString::ConcatText(directory_, kWorkFileName);
  if (!MakeDocumentFile()) {
    SetStatus(kDocumentNoFile);
    return;
  }
  if (HasFailed()) return;
  (void)file_->WriteElement(CMdfElement("db0", CMdfValueRef(kMdfSigned, 39600), CMdfValueRef(kMdfSigned, 30600)));
  (void)file_->WriteElement(CMdfElement("dc0", CMdfValueRef(kMdfLogical, 0)));
  WriteStyleTable();
}

CMdfDocument::~CMdfDocument() {
  file_.reset();
  DeleteWorkFile();
  ReleaseTarget();
  RemovePrivateTempDirectory(directory_);
}

bool CMdfDocument::MakeDocumentFile() {
  file_.reset();
  if (workFile_.IsEmpty()) return false;
  file_.reset(new (std::nothrow) CMdfDocumentFile(workFile_));
  if (file_ != nullptr && file_->GetStatus() != 0) file_.reset();
  return file_ != nullptr;
}

void CMdfDocument::DeleteWorkFile() {
  if (!workFile_.IsEmpty()) {
    (void)PlatformRemoveFile(ToNativePath(std::string(workFile_.GetText(), workFile_.GetLength())));
  }
}

bool CMdfDocument::ReserveTarget(const CRefString& targetPath) {
  ReleaseTarget();
  std::string target;
  if (!ConverterPath(targetPath, target)) {
    ConverterFailed(kConverterPathTooLong);
    return false;
  }
  const EPathKind kind = PlatformPathFacts(target).kind;
  if (kind == kPathLinkLoop) {
    ConverterFailed(kConverterTargetLoop);
    return false;
  }
  // A device or a pipe is written into once the document is complete,
  // under the name given: /dev/stdout and its kin name one of the process's
  // own descriptors, and the text of their link is no path to follow. Its
  // directory takes no file of ours.
  const bool through = kind == kPathOther;
  std::string resolved = target;
  if (!through && !FollowLinks(target, resolved)) {
    ConverterFailed(kConverterTargetLoop);
    return false;
  }
  // A file that is there is replaced only by whom it lets write it, as a
  // copy onto it would be: the rename that puts the translation in its
  // place asks the directory only.
  if (kind != kPathMissing && PlatformWriteAccess(through ? target : resolved) != kWriteAllowed) {
    ConverterFailed(kConverterTargetNotPermitted);
    return false;
  }
  const size_t slash = resolved.rfind('/');
  const std::string leaf = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
  std::string directory = slash == std::string::npos ? std::string() : resolved.substr(0, slash + 1);
  if (through) directory = ToNativePath(std::string(directory_.GetText(), directory_.GetLength()));
  std::string stem;
  std::string ending;
  PartName(leaf, stem, ending);
  stem = directory + stem;
  const std::string own = stem + std::to_string(PlatformProcessId()) + "-";
  for (int k = 0; k < kReservedNames; ++k) {
    const std::string candidate = own + std::to_string(k) + ending;
    const ECreateFileStatus made = PlatformCreateNewFile(candidate);
    if (made == kCreateFileOk) {
      reserved_ = candidate;
      reservedFor_ = through ? target : resolved;
      writeThrough_ = through;
      // The file that is replaced lends its permissions and owner from the
      // start: a private document's translation is never readable by
      // others, not even while it is written.
      if (!through) (void)PlatformKeepFileIdentity(reservedFor_, reserved_);
      // A run killed outright leaves this file where no later run of
      // another target looks: the work directory names it, and goes with
      // it when a later process clears what killed runs left.
      if (!through && candidate.front() == '/') (void)TieToPrivateTempDirectory(directory_, candidate);
      return true;
    }
    if (made != kCreateFileExists) break;
  }
  ConverterFailed(kConverterTargetUnwritable);
  return false;
}

void CMdfDocument::ReleaseTarget() {
  if (!reserved_.empty()) {
    // Untied first: a tie never names a path whose file is gone.
    UntieFromPrivateTempDirectory(directory_);
    (void)PlatformRemoveFile(reserved_);
  }
  reserved_.clear();
  reservedFor_.clear();
  writeThrough_ = false;
}

int32_t CMdfDocument::TakeConverterError() {
  const int32_t result = converterResult_;
  converterResult_ = 0;
  return result;
}

void CMdfDocument::ConverterFailed(int32_t result) {
  converterResult_ = result;
  SetStatus(kDocumentConverterFailed);
}

void CMdfDocument::WriteStyleTable() {
  if (file_ == nullptr) return;
  CMdfFontEntry arial;
  arial.name = CRefString("Arial");
  arial.number = 20;
  const uint16_t font = file_->GetFontTable().FindOrAdd(arial);
  CMdfElementList list;
  bool built = list.Append(CMdfElement("cg1", CMdfValueRef(kMdfNumber, font)));
  for (const char* name : {"ca1", "cb1", "cc1", "cd1", "cf1", "ce1"}) {
    built = built && list.Append(CMdfElement(name, CMdfValueRef(kMdfLogical, 0)));
  }
  built = built && list.Append(CMdfElement("ci1", CMdfValueRef(kMdfNumber, 0))) &&
          list.Append(CMdfElement("ck1", CMdfValueRef(kMdfNumber, 0), CMdfValueRef(kMdfNumber, 0))) &&
          list.Append(CMdfElement("pb1", CMdfValueRef(kMdfNumber, 0))) &&
          list.Append(CMdfElement("pi0", CMdfValueRef(kMdfNumber, 0))) &&
          list.Append(CMdfElement("pk1", CMdfValueRef(kMdfSigned, 0), CMdfValueRef(kMdfSigned, 0),
                                  CMdfValueRef(kMdfSigned, 0))) &&
          list.Append(CMdfElement("pl0", CMdfValueRef(kMdfNumber, 0))) &&
          list.Append(CMdfElement("pm0", CMdfValueRef(kMdfNumber, 0))) &&
          list.Append(CMdfElement("pn0", CMdfValueRef(kMdfLogical, 0))) &&
          list.Append(CMdfElement("pv0", CMdfValueRef(kMdfNumber, 1))) &&
          list.Append(CMdfElement("pH0", CMdfValueRef(kMdfNumber, 0))) &&
          list.Append(CMdfElement("pS0", CMdfValueRef(kMdfNumber, 256)));
  if (!built) {
    SetStatus(kMdfStatusOutOfRoom);
    return;
  }
  const CRefString normal("Normal");
  file_->GetStyleSheet().AddRootStyle(normal, 0, list);
  const uint16_t style = file_->GetStyleSheet().FindOrAddStyle(normal, 0, list);
  AppendText(CRefString::Concat(
      ElementText(CMdfElement("sv0", CMdfValueRef(kMdfNumber, 1))),
      ElementText(CMdfElement("si0", CMdfValueRef(kMdfSigned, 3600), CMdfValueRef(kMdfSigned, 3600),
                              CMdfValueRef(kMdfSigned, 23400), CMdfValueRef(kMdfSigned, 32400)))));
  AppendText(ElementText(CMdfElement("pa1", CMdfValueRef(kMdfNumber, style))));
}

void CMdfDocument::Import(const CRefString& sourcePath) {
  if (workFile_.IsEmpty()) {
    SetStatus(kDocumentUnreadable);
    return;
  }
  std::string native;
  if (!ConverterPath(sourcePath, native) || !ConverterPath(workFile_, native)) {
    ConverterFailed(kConverterPathTooLong);
    return;
  }
  Clear();
  if (!MakeDocumentFile()) {
    SetStatus(kDocumentUnreadable);
    return;
  }
  const int32_t result = RunMdfConverter(sourcePath, workFile_);
  if (result != 0) {
    DeleteWorkFile();
    ConverterFailed(result);
    return;
  }
  if (!file_->Open(workFile_)) {
    DeleteWorkFile();
    SetStatus(kDocumentUnreadable);
    return;
  }
  if (!file_->BeginRead() || !file_->ReadDocumentHeader()) {
    SetStatus(file_->GetStatus() != 0 ? file_->GetStatus() : kMdfStatusMalformed);
  } else {
    CRefString text;
    while (!HasFailed() && file_->ReadParagraphText(knownWords_, session_, text)) AppendText(text);
    if (file_->GetStatus() != 0) SetStatus(file_->GetStatus());
  }
  file_->Close();
  fileName_ = file_->GetDocumentName();
  DeleteWorkFile();
  (void)MoveTo(0);
}

void CMdfDocument::Export(int32_t field, const CRefString& targetPath, const CRefString& documentName) {
  if (workFile_.IsEmpty()) {
    SetStatus(kDocumentWriteFailed);
    return;
  }
  std::string target;
  std::string work;
  if (!ConverterPath(targetPath, target) || !ConverterPath(workFile_, work)) {
    ConverterFailed(kConverterPathTooLong);
    return;
  }
  if (file_ == nullptr) {
    SetStatus(kDocumentWriteFailed);
    return;
  }
  if ((reserved_.empty() || reservedFor_ != target) && !ReserveTarget(targetPath)) return;
  if (!WriteWorkFile(field, documentName)) {
    ReleaseTarget();
    SetStatus(kDocumentWriteFailed);
    return;
  }
  const int32_t result = RunMdfConverter(workFile_, CRefString(FromNativePath(reserved_).c_str()));
  DeleteWorkFile();
  if (result != 0) {
    ReleaseTarget();
    ConverterFailed(result);
    return;
  }
  if (writeThrough_) {
    const ECopyStatus copied = PlatformCopyInto(reserved_, reservedFor_);
    ReleaseTarget();
    if (copied == kCopyNoSpace) {
      ConverterFailed(kConverterDiskFull);
    } else if (copied != kCopyOk) {
      SetStatus(kDocumentWriteFailed);
    }
    return;
  }
  // Again, as the converter may have made the file anew (an archive is
  // written beside and renamed).
  (void)PlatformKeepFileIdentity(reservedFor_, reserved_);
  // Untied before the file leaves its name, so that the tie never names
  // what may later be put under that name.
  UntieFromPrivateTempDirectory(directory_);
  if (!PlatformRenameFile(reserved_, reservedFor_)) {
    ReleaseTarget();
    SetStatus(kDocumentWriteFailed);
    return;
  }
  reserved_.clear();
  reservedFor_.clear();
}

// The header, the styles and field n of every record (without the
// unfound-word marks) into a new work file; false, with the work file
// deleted, when it could not be written whole.
bool CMdfDocument::WriteWorkFile(int32_t field, const CRefString& documentName) {
  file_->SetDocumentName(documentName.IsEmpty() ? fileName_ : documentName);
  if (!targetLanguage_.IsEmpty() &&
      !file_->WriteElement(CMdfElement("dl0", CMdfValueRef(sourceLanguage_), CMdfValueRef(targetLanguage_)))) {
    return false;
  }
  std::unique_ptr<CMdfFileSink> sink(new (std::nothrow) CMdfFileSink(workFile_));
  file_->SetFileName(workFile_);
  bool written = sink != nullptr && sink->GetStatus() == 0 && file_->WriteHeader(sink.get());
  if (written) {
    (void)file_->WriteStyles(sink.get());
    for (int32_t i = 0; i < GetCount() && sink->GetStatus() == 0; ++i) {
      if (!MoveTo(i)) break;
      bool flag = false;
      const CRefString text = GetCurrent().GetField(field, flag);
      const std::string bare =
          WithoutMark(WithoutMark(std::string(text.GetText(), text.GetLength()), "<cz1l0>"), "<cz1l1>");
      if (sink->WriteBytes(bare.data(), static_cast<uint32_t>(bare.size())) != 0) break;
    }
    written = sink->GetStatus() == 0 && file_->GetStatus() == 0 && !HasFailed();
  }
  sink.reset();
  if (!written) DeleteWorkFile();
  return written;
}
