#include "base/files/OpenByRole.h"

#include <new>

#include "base/files/FileRoles.h"
#include "base/files/LexArchive.h"

namespace {

// The directory part upper-cased, with '/' spelled '\', so that both
// spellings of one directory compare equal.
CRefString DirectoryKey(const CRefString& path) {
  CRefString key = path.GetDirectory().GetUpper();
  for (uint32_t i = 0; i < key.GetLength(); ++i) {
    if (key.GetAt(i) == '/') key.SetAt(i, '\\');
  }
  return key;
}

// The member of the first suitable archive that holds the name, registered;
// null when none does. Without a directory key every archive is suitable.
CFileBase* OpenArchiveMember(const CRefString& path, const CRefString* directoryKey) {
  const CStreamPtrArray& archives = ArchiveList();
  for (uint32_t i = 0; i < archives.GetCount(); ++i) {
    CLexArchive* archive = static_cast<CLexArchive*>(archives.GetAt(i));
    if (archive->HasError()) continue;
    if (directoryKey != nullptr && DirectoryKey(archive->GetName()) != *directoryKey) continue;
    CLexMember* member = new (std::nothrow) CLexMember(path, archive);
    if (member == nullptr) return nullptr;
    if (member->IsFound()) {
      RegisterOpenStream(member);
      return member;
    }
    delete member;
  }
  return nullptr;
}

// Opens (or creates) the loose file; registered, or null on failure.
CWin32File* OpenLooseFile(const CRefString& path, bool write, bool share, bool create) {
  CWin32File* file = new (std::nothrow) CWin32File(path, write, share, true);
  if (file == nullptr) return nullptr;
  const bool opened = create ? file->Create() : file->Open();
  if (!opened) {
    delete file;
    return nullptr;
  }
  RegisterOpenStream(file);
  return file;
}

CRefString Qualified(int role, const CRefString& name) {
  CRefString path = name;
  QualifyPath(role, path);
  return path;
}

}  // namespace

CFileBase* OpenFileByRole(int role, const CRefString& name) {
  if (name.IsEmpty()) return nullptr;
  const CRefString path = Qualified(role, name);
  if (!FileExistsByRole(kRoleAsGiven, path)) {
    const CRefString directoryKey = DirectoryKey(path);
    if (CFileBase* member = OpenArchiveMember(path, &directoryKey)) return member;
  }
  return OpenLooseFile(path, false, true, false);
}

CFileBase* OpenFileInAnyArchive(int role, const CRefString& name) {
  if (name.IsEmpty()) return nullptr;
  const CRefString path = Qualified(role, name);
  if (!FileExistsByRole(kRoleAsGiven, path)) {
    if (CFileBase* member = OpenArchiveMember(path, nullptr)) return member;
  }
  return OpenLooseFile(path, true, role != kRoleProgram, false);
}

CWin32File* OpenFileForUpdateByRole(int role, const CRefString& name) {
  if (name.IsEmpty()) return nullptr;
  return OpenLooseFile(Qualified(role, name), true, true, false);
}

CWin32File* CreateFileByRole(int role, const CRefString& name, int createMode) {
  (void)createMode;  // every create truncates; the mode never changed that
  if (name.IsEmpty()) return nullptr;
  return OpenLooseFile(Qualified(role, name), true, true, true);
}

bool ReadWholeFileByRole(int role, const CRefString& name, std::string& bytes) {
  bytes.clear();
  CFileBase* file = OpenFileByRole(role, name);
  if (file == nullptr) return false;
  bool ok = false;
  const int32_t size = file->GetSize();
  if (size >= 0 && !file->HasError()) {
    bytes.assign(static_cast<size_t>(size), '\0');
    uint32_t countRead = 0;
    // An empty file is read by not reading: a read at the end is an error
    // for an archive member.
    ok = size == 0 || (file->ReadSome(bytes.data(), static_cast<uint32_t>(size), countRead) &&
                       countRead == static_cast<uint32_t>(size));
  }
  delete file;
  if (!ok) bytes.clear();
  return ok;
}
