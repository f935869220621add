/*
 * Mounts archives and serves their members as read-only files. LoadLexArchive lets ReadHeader
 * check the file and build the directory in memory, then adds the archive to g_archives and sets
 * the two hooks of the file layer. A CLexMember looks its name up once with FindMember and from
 * then on turns its own positions into archive positions. All members of an archive share its one
 * file position and error state, so each read seeks first and takes over the error afterwards.
 * Members keep a plain pointer to their archive and must be deleted before ReleaseArchiveList
 * runs.
 */
#include "base/files/LexArchive.h"

#include <cstring>
#include <new>

#include "base/strings/ByteCoding.h"
#include "base/strings/CharTables.h"
#include "base/files/FileRoles.h"
#include "base/core/MessageHook.h"

namespace {

// Field offsets of the header.
enum : int32_t {
  kText1LengthAt = 0,
  kText2LengthAt = 36,
  kVersionLengthAt = 46,
  kEntryCountAt = 52,
  kEntryOffsetAt = 16,  // inside an entry
};

constexpr char kArchiveVersion[] = "V2.01";
constexpr uint32_t kArchiveVersionLength = 5;

CStreamPtrArray g_archives;
SArchiveHeaderTexts g_headerTexts;

CRefString Unscramble(const uint8_t* lengthAndText) {
  // Sized for the longer of the two texts. The length byte is not checked here: ReadHeader calls
  // this only after CheckHeader has limited it.
  char text[kArchiveText1Max];
  const uint8_t length = lengthAndText[0];
  for (uint8_t i = 0; i < length; ++i) {
    // XOR with the same byte undoes itself: a stored 0x2A gives 0x41, 'A'.
    text[i] = static_cast<char>(lengthAndText[1 + i] ^ kArchiveTextScramble);
  }
  return CRefString::FromBytes(text, length);
}

void ReportDamagedArchive(const CRefString& name) {
  CRefString message("The archive % is damaged and was not mounted.");
  message.ReplaceAll({CRefString("%"), name, 0, 0});
  CallMessageHook(message.GetText());
}

CLexArchive* ArchiveAt(uint32_t index) {
  return static_cast<CLexArchive*>(g_archives.GetAt(index));
}

}  // namespace

// CLexArchive

CLexArchive::CLexArchive() = default;

CLexArchive::~CLexArchive() { delete[] entries_; }

// The flag is kept apart from the error because SetError keeps an earlier code, and because
// LoadLexArchive reports only damaged files to the user.
void CLexArchive::MarkDamaged() {
  damaged_ = true;
  SetError(kStreamOpenFailed);
}

bool CLexArchive::ReadExactly(uint8_t* buffer, uint32_t count) {
  uint32_t countRead = 0;
  // A read that fails outright leaves damaged_ alone; only a file that delivers too few bytes
  // counts as damaged.
  if (!ReadSome(buffer, count, countRead)) return false;
  if (countRead != count) MarkDamaged();
  return !HasError();
}

bool CLexArchive::ReadHeader(const CRefString& name, CRefString& text1, CRefString& text2) {
  // Drops the directory of an earlier call. With the count at 0, FindMember does not touch the
  // null entries_ if a step below fails.
  delete[] entries_;
  entries_ = nullptr;
  entryCount_ = 0;
  SetAccess(false, true, true);
  SetName(name, true);
  if (!Open()) return false;
  archiveSize_ = GetSize();
  if (HasError()) return false;
  if (archiveSize_ < kArchiveHeaderSize) {
    MarkDamaged();
    return false;
  }
  if (!Seek(0) || !ReadExactly(header_, kArchiveHeaderSize)) return false;
  if (!CheckHeader(header_) || !ReadDirectory()) return false;
  text1 = Unscramble(header_ + kText1LengthAt);
  text2 = Unscramble(header_ + kText2LengthAt);
  return true;
}

bool CLexArchive::CheckHeader(const uint8_t* header) {
  const bool versionMatches =
      header[kVersionLengthAt] == kArchiveVersionLength &&
      std::memcmp(header + kVersionLengthAt + 1, kArchiveVersion, kArchiveVersionLength) == 0;
  if (!versionMatches) {
    // Sets the error without damaged_, which is what keeps LoadLexArchive silent about files of
    // another kind.
    SetError(kStreamOpenFailed);
    return false;
  }
  if (header[kText1LengthAt] > kArchiveText1Max || header[kText2LengthAt] > kArchiveText2Max) {
    MarkDamaged();
    return false;
  }
  // Three entries, for example, put the end of the directory at 54 + 3 * 24 = 126: a file of 126
  // bytes passes, one of 125 is damaged.
  entryCount_ = GetUInt16Unchecked(header + kEntryCountAt);
  // At most 54 + 24 * 65535 bytes: no overflow in 32 bits.
  const int32_t directoryEnd =
      kArchiveHeaderSize + kArchiveEntrySize * static_cast<int32_t>(entryCount_);
  if (directoryEnd > archiveSize_) {
    MarkDamaged();
    return false;
  }
  return true;
}

bool CLexArchive::ReadDirectory() {
  if (entryCount_ == 0) return true;
  const uint32_t byteCount = entryCount_ * kArchiveEntrySize;
  uint8_t* raw = new (std::nothrow) uint8_t[byteCount];
  entries_ = new (std::nothrow) SEntry[entryCount_];
  if (raw == nullptr || entries_ == nullptr) {
    // Only raw is freed here; entries_ is a member and is left to the destructor or the next
    // ReadHeader.
    delete[] raw;
    SetError(kStreamDirectoryMemory);
    return false;
  }
  const bool read = ReadExactly(raw, byteCount);
  const int32_t directoryEnd = kArchiveHeaderSize + static_cast<int32_t>(byteCount);
  for (uint32_t i = 0; read && i < entryCount_; ++i) {
    const uint8_t* field = raw + i * kArchiveEntrySize;
    SEntry& entry = entries_[i];
    // A length byte of 15 is cut to 12, which also keeps the copy below inside entry.name.
    entry.nameLength =
        static_cast<uint8_t>(field[0] < kArchiveMemberNameMax ? field[0] : kArchiveMemberNameMax);
    for (uint8_t c = 0; c < entry.nameLength; ++c) {
      entry.name[c] = static_cast<char>(ToUpperChar(field[1 + c]));
    }
    entry.offset = GetInt32Unchecked(field + kEntryOffsetAt);
    // An offset equal to the file size is allowed and gives a member of length 0. The loop goes on
    // after a bad offset; the error makes the result false.
    if (entry.offset < directoryEnd || entry.offset > archiveSize_) MarkDamaged();
  }
  delete[] raw;
  return !HasError();
}

bool CLexArchive::NameEquals(const SEntry& entry, const CRefString& upperName) const {
  return upperName.GetLength() == entry.nameLength &&
         std::memcmp(upperName.GetText(), entry.name, entry.nameLength) == 0;
}

bool CLexArchive::FindMember(const CRefString& upperName, int32_t& start, int32_t& length) const {
  start = length = 0;
  for (uint32_t i = 0; i < entryCount_; ++i) {
    if (!NameEquals(entries_[i], upperName)) continue;
    start = entries_[i].offset;
    // Entries need not be in offset order: the member ends at the nearest
    // larger offset of any entry, else at the end of the file.
    int32_t end = archiveSize_;
    // With offsets 200, 100 and 150 in a file of 300 bytes, the member at 100 ends at 150 and the
    // one at 200 ends at 300. Entries with equal offsets do not cut each other short, since only
    // larger ones count.
    for (uint32_t j = 0; j < entryCount_; ++j) {
      if (entries_[j].offset > start && entries_[j].offset < end) end = entries_[j].offset;
    }
    length = end - start;
    return true;
  }
  return false;
}

// CLexMember

CLexMember::CLexMember(const CRefString& name, CLexArchive* archive)
    : CReadOnlyFile(name), archive_(archive) {
  if (archive_ == nullptr) return;
  // When nothing is found, FindMember leaves start_ and length_ at 0, so the member is closed and
  // empty.
  found_ = archive_->FindMember(name.GetFileName().GetUpper(), start_, length_);
  open_ = found_;
}

CLexMember::~CLexMember() = default;

bool CLexMember::ReadSome(void* buffer, uint32_t count, uint32_t& countRead) {
  countRead = 0;
  if (HasError()) return false;
  if (archive_ == nullptr) {
    SetError(kStreamReadFailed);
    return false;
  }
  // Nothing is left to read: the caller has run off the member.
  if (position_ >= length_) {
    SetError(kStreamReadFailed);
    return false;
  }
  if (count == 0) return true;
  const uint32_t left = static_cast<uint32_t>(length_ - position_);
  // With length 50 and position 40, a request for 20 bytes is cut to 10 and still succeeds; Read
  // is what turns the short count into an error.
  const uint32_t wanted = count < left ? count : left;
  // start + position stays below start + length, which the archive checked
  // to lie inside the file.
  if (archive_->Seek(start_ + position_)) archive_->ReadSome(buffer, wanted, countRead);
  position_ += static_cast<int32_t>(countRead);
  // Taking the error clears it on the archive, so one failed read does not block its other members
  // or make OpenArchiveMember pass over it.
  if (archive_->HasError()) SetError(archive_->TakeError());
  return !HasError();
}

// Mounting

bool ArchiveHoldsMember(const CRefString& fileName) {
  int32_t start = 0;
  int32_t length = 0;
  for (uint32_t i = 0; i < g_archives.GetCount(); ++i) {
    if (ArchiveAt(i)->FindMember(fileName, start, length)) return true;
  }
  return false;
}

void ReleaseArchiveList() {
  for (uint32_t i = 0; i < g_archives.GetCount(); ++i) delete ArchiveAt(i);
  g_archives.RemoveAll();
}

bool LoadLexArchive(const CRefString& name) {
  CRefString path = name;
  QualifyPath(kRoleProgram, path);
  // The path is already qualified. Asking with role 0 would also accept a member of a mounted
  // archive, which is not a file on disk.
  if (!FileExistsByRole(kRoleAsGiven, path)) return true;
  CLexArchive* archive = new (std::nothrow) CLexArchive();
  if (archive == nullptr) return false;
  // Add comes last, so an archive that fails an earlier step never enters the list and can be
  // deleted below.
  if (!archive->ReadHeader(path, g_headerTexts.text1, g_headerTexts.text2) || !archive->Open() ||
      !g_archives.Add(archive)) {
    if (archive->IsDamaged()) ReportDamagedArchive(path);
    delete archive;
    return false;
  }
  // The file layer asks about members and releases the list through these.
  SetArchiveMemberTest(&ArchiveHoldsMember);
  SetArchiveListRelease(&ReleaseArchiveList);
  return true;
}

const CStreamPtrArray& ArchiveList() { return g_archives; }

const SArchiveHeaderTexts& ArchiveHeaderTexts() { return g_headerTexts; }
