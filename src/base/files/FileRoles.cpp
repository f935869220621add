/*
 * Turns a role and a bare name into a path and runs the platform's file calls on it. g_roles holds
 * the directories; InitDirectories and the setters fill it, and QualifyPath puts the role's entry
 * in front of a name that carries no directory. The exists, delete and size functions do this on a
 * copy, so the caller's name stays as it was. InitDirectories overwrites roles 1 and 2, so
 * directories A and D have to be set after it to stay in those roles. Two hooks let the archive
 * code answer for members and release its list without being called by name here.
 */
#include "base/files/FileRoles.h"

#include <cstdlib>
#include <string>

#include "base/core/MessageHook.h"
#include "base/strings/StdString.h"
#include "base/files/Stream.h"
#include "platform/DirectorySearch.h"
#include "platform/Environment.h"
#include "platform/File.h"

namespace {

CRefString g_roles[kRoleCount];
CDirectorySearch g_search;
ArchiveMemberTest g_archiveMemberTest = nullptr;
ArchiveListRelease g_archiveListRelease = nullptr;

CRefString FromStdString(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Adds the separator the directory already uses ('\' when it uses none),
// unless the directory is empty or ends in one.
CRefString WithSeparator(const CRefString& directory) {
  const uint32_t length = directory.GetLength();
  if (length == 0 || IsSeparator(directory.GetAt(length - 1))) return directory;
  const char* text = directory.GetText();
  char separator = '\\';
  for (uint32_t i = 0; i < length; ++i) {
    // The loop runs on to the end, so the last separator decides: "C:/a\b" gets '\'.
    if (IsSeparator(text[i])) separator = text[i];
  }
  return directory + separator;
}

bool HoldsDirectory(const CRefString& name) {
  const char* text = name.GetText();
  for (uint32_t i = 0; i < name.GetLength(); ++i) {
    if (IsSeparator(text[i]) || text[i] == ':') return true;
  }
  return false;
}

CRefString FileNamePart(const CRefString& name) {
  const char* text = name.GetText();
  uint32_t start = 0;
  for (uint32_t i = 0; i < name.GetLength(); ++i) {
    if (IsSeparator(text[i]) || text[i] == ':') start = i + 1;
  }
  // start lies just behind the last separator or colon: for "C:\D\A.LEX" it is 5, and Mid(5, 5)
  // gives "A.LEX". A name that ends in a separator gives an empty part.
  return name.Mid(start, name.GetLength() - start);
}

// Guards the index into g_roles, so callers may pass a role outside the range.
bool HasDirectory(int role) {
  return role >= 0 && role < kRoleCount && role != kRoleAsGiven;
}

}  // namespace

bool InitDirectories(const CRefString& programDirectory) {
  // Has to come before role 1 is overwritten below, or role 4 would merely repeat the program
  // directory.
  g_roles[kRoleInitialData] = g_roles[kRoleData];
  g_roles[kRoleTemporary] = FromStdString(PlatformTempDirectory());
  g_roles[kRoleProgram] = WithSeparator(programDirectory);
  g_roles[kRoleData] = g_roles[kRoleProgram];
  g_roles[kRoleSecondData].Empty();
  if (!MakeOpenStreamAnchor()) {
    CallMessageHook("Out of memory!!!");
    std::exit(1);
  }
  return true;
}

void SetDirectoryA(const CRefString& directory) { g_roles[kRoleData] = WithSeparator(directory); }

void SetDirectoryD(const CRefString& directory) {
  g_roles[kRoleSecondData] = WithSeparator(directory);
}

void SetDirectoryQ(const CRefString& directory) {
  g_roles[kRoleDictionary] = WithSeparator(directory).GetUpper();
}

void SetSharedDirectory(const CRefString& directory) {
  g_roles[kRoleShared] = WithSeparator(directory).GetUpper();
}

CRefString GetProgramDirectory() { return g_roles[kRoleProgram]; }
CRefString GetDirectoryQ() { return g_roles[kRoleDictionary]; }
CRefString GetSharedDirectory() { return g_roles[kRoleShared]; }

CRefString GetRoleDirectory(int role) {
  return HasDirectory(role) ? g_roles[role] : CRefString();
}

void QualifyPath(int role, CRefString& name) {
  if (!HasDirectory(role) || HoldsDirectory(name)) return;
  name = g_roles[role] + name;
}

bool FileExistsByRole(int role, const CRefString& name) {
  if (name.IsEmpty()) return false;
  CRefString path = name;
  QualifyPath(role, path);
  if (PlatformFileExists(ToStdString(path))) return true;
  // Only the file-name part is passed on, so a member counts whatever directory the name carried.
  // The null check covers the time before an archive is mounted.
  return role == kRoleProgram && g_archiveMemberTest != nullptr &&
         g_archiveMemberTest(FileNamePart(path));
}

bool DeleteFileByRole(int role, const CRefString& name) {
  if (name.IsEmpty()) return false;
  CRefString path = name;
  QualifyPath(role, path);
  return PlatformDeleteFile(ToStdString(path));
}

int32_t GetFileSizeByRole(int role, const CRefString& name, int flag) {
  (void)flag;  // a permission for creating; a read-only open has no use for it
  if (name.IsEmpty()) return -1;
  CRefString path = name;
  QualifyPath(role, path);
  const std::string native = ToStdString(path);
  int32_t handle = PlatformOpenFile(native, kFileRead | kFileShare);
  // When handles have run out, one idle stream is closed and the open is tried once more. Other
  // failures, such as a missing file, are not retried.
  if (handle < 0 && PlatformLastFileStatus() == kFileNoHandle && CloseIdleStream()) {
    handle = PlatformOpenFile(native, kFileRead | kFileShare);
  }
  if (handle < 0) return -1;
  const int32_t size = PlatformFileSize(handle);
  PlatformCloseFile(handle);
  return size;
}

bool FindFirstFileName(const CRefString& pattern, int unused, CRefString& name) {
  (void)unused;
  std::string found;
  const bool matched = g_search.Start(ToStdString(pattern), found);
  name = FromStdString(found);
  return matched;
}

bool FindNextFileName(CRefString& name) {
  std::string found;
  const bool matched = g_search.Next(found);
  name = FromStdString(found);
  return matched;
}

void EndFindFile() { g_search.End(); }

void ReleaseFileLayer() {
  // The archives go first, through the hook; the hook itself stays set, and a second call finds an
  // empty list.
  if (g_archiveListRelease != nullptr) g_archiveListRelease();
  EndFindFile();
  for (CRefString& directory : g_roles) directory.Empty();
}

void SetArchiveMemberTest(ArchiveMemberTest test) { g_archiveMemberTest = test; }

void SetArchiveListRelease(ArchiveListRelease release) { g_archiveListRelease = release; }
