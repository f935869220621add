#include "documents/store/TempNames.h"

#include <string>

#include "base/files/FileRoles.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace {

constexpr int kCandidates = 2000;

CRefString Candidate(const CRefString& base, int k) {
  std::string name(base.GetText(), base.GetLength());
  name += std::to_string(k % 1000);
  name += k < 1000 ? ".$$$" : ".$$1";
  return CRefString(name.c_str());
}

std::string Native(const CRefString& name) {
  CRefString qualified = name;
  QualifyPath(kRoleTemporary, qualified);
  return ToNativePath(std::string(qualified.GetText(), qualified.GetLength()));
}

}  // namespace

CRefString MakeFreeTempFileName(const CRefString& base) {
  for (int k = 0; k < kCandidates; ++k) {
    CRefString name = Candidate(base, k);
    if (!FileExistsByRole(kRoleTemporary, name)) return name;
  }
  return "xxxxyyyy.zzz";
}

bool CreateFreeTempFile(const CRefString& base, CRefString& name) {
  for (int k = 0; k < kCandidates; ++k) {
    CRefString candidate = Candidate(base, k);
    switch (PlatformCreateNewFile(Native(candidate))) {
      case kCreateFileOk:
        name = candidate;
        QualifyPath(kRoleTemporary, name);
        return true;
      case kCreateFileExists:
        continue;
      case kCreateFileFailed:
        break;
    }
    break;
  }
  name = CRefString();
  return false;
}

CRefString MakePrivateTempDirectory() {
  std::string made;
  const CRefString parent = GetRoleDirectory(kRoleTemporary);
  const std::string native = ToNativePath(std::string(parent.GetText(), parent.GetLength()));
  if (!PlatformMakePrivateDirectory(native, "mdf", made)) return CRefString();
  return CRefString(FromNativePath(made).c_str());
}

void RemovePrivateTempDirectory(const CRefString& directory) {
  if (directory.IsEmpty()) return;
  (void)PlatformRemoveEmptyDirectory(ToNativePath(std::string(directory.GetText(), directory.GetLength())));
}
