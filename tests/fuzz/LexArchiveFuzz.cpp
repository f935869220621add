// A `.lex` archive, mounted as the program mounts its data archives; then
// every member it lists is opened by name and read whole, and read again
// from the middle, as the readers of the files packed in it do.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <memory>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/files/LexArchive.h"
#include "base/files/OpenByRole.h"

namespace lex_archive_fuzz {

namespace {

constexpr const char* kFileName = "FUZZ.LEX";

uint32_t ReadMember(CFileBase& member) {
  uint32_t sum = 0;
  const int32_t size = member.GetSize();
  if (size < 0 || size > (1 << 20)) return 0;
  std::vector<uint8_t> bytes(static_cast<size_t>(size) + 1);
  uint32_t countRead = 0;
  if (member.Seek(0) && member.ReadSome(bytes.data(), static_cast<uint32_t>(bytes.size()), countRead)) {
    for (uint32_t i = 0; i < countRead; ++i) sum += bytes[i];
  }
  if (member.Seek(size / 2) && member.Read(bytes.data(), static_cast<uint32_t>(size - size / 2))) {
    sum += bytes[0];
  }
  return sum + static_cast<uint32_t>(member.Tell());
}

}  // namespace

WB_FUZZ_TARGET(LexArchive) {
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!environment.WriteFile(kFileName, data, size)) return 0;
  uint32_t sum = static_cast<uint32_t>(LoadLexArchive(kFileName));
  const CStreamPtrArray& archives = ArchiveList();
  for (uint32_t a = 0; a < archives.GetCount(); ++a) {
    CLexArchive* archive = static_cast<CLexArchive*>(archives.GetAt(a));
    sum += archive->GetEntryCount() + static_cast<uint32_t>(archive->GetArchiveSize());
  }
  sum += TouchText(ArchiveHeaderTexts().text1) + TouchText(ArchiveHeaderTexts().text2);
  // The member names are not known from outside: try the names a data
  // archive holds, and names made of the input's own bytes.
  std::vector<std::string> names = {"VXWIN.MNU", "ENGLISH.VER", "A", ""};
  for (size_t offset = 56; offset + 13 <= size && names.size() < 24; offset += 24) {
    const size_t length = data[offset - 2] < 13 ? data[offset - 2] : 12;
    names.emplace_back(reinterpret_cast<const char*>(data + offset - 1), length);
  }
  for (const std::string& name : names) {
    sum += static_cast<uint32_t>(ArchiveHoldsMember(CRefString(name.c_str())));
    std::unique_ptr<CFileBase> file(OpenFileByRole(kRoleProgram, CRefString(name.c_str())));
    if (file != nullptr) sum += ReadMember(*file);
  }
  ReleaseArchiveList();
  environment.RemoveFile(kFileName);
  KeepResult(sum);
  return 0;
}

}  // namespace lex_archive_fuzz
