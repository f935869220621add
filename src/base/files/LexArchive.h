// `.lex` archives: read-only files that hold many members one after the
// other behind a directory, so that data files can be delivered packed.
// Mounted archives make their members openable by role and name as if they
// were loose files (see OpenByRole.h).
//
// Format (little-endian, byte by byte): a 54-byte header {length byte and
// 35 bytes of text 1; length byte and 9 bytes of text 2; length byte and
// the version text "V2.01"; unsigned 16-bit entry count N}, then N entries
// of 24 bytes {length byte and 15 bytes of a bare member name, of which the
// first 12 characters count; signed 32-bit offset from the start of the
// file; 4 bytes unused}, then the member data. A member's bytes run from its
// offset to the next larger offset of any entry, or to the end of the file.
// The two header texts are stored XOR-ed with kArchiveTextScramble.
//
// A header is checked against the file before it is trusted: text lengths
// within 35 and 9, the directory inside the file, every offset between the
// end of the directory and the end of the file. A file that fails these
// checks is damaged: it is not mounted and the user is told. A file whose
// version text differs is no archive of ours: it is not mounted either
// (error 3), silently.
//
// Errors (CStreamBase codes): 3 the archive cannot be opened or read as an
// archive, 5 no memory for its directory; a member sets 1 when a read comes
// up short, starts at or past its end, or the archive fails, 2 on any write, 3 on create, 4 on a
// negative seek. Archives and members own resources: no copying. One
// thread: the archive list and the header texts are globals.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "base/files/ReadOnlyFile.h"
#include "base/files/Stream.h"

// The byte the two header texts are XOR-ed with.
constexpr uint8_t kArchiveTextScramble = 0x6B;

// Layout constants of the format.
constexpr int32_t kArchiveHeaderSize = 54;
constexpr int32_t kArchiveEntrySize = 24;
constexpr int32_t kArchiveText1Max = 35;
constexpr int32_t kArchiveText2Max = 9;
constexpr int32_t kArchiveEntryNameField = 15;  // bytes of the name field
constexpr int32_t kArchiveMemberNameMax = 12;   // characters of a member name that count

// One mounted archive: a read-only, shared file with its directory in
// memory, normalised (names upper-cased and cut to 12 characters).
class CLexArchive : public CWin32File {
 public:
  CLexArchive();
  ~CLexArchive() override;

  // Opens the named file read-only with sharing, reads and checks its
  // header and directory, and hands out the unscrambled header texts (left
  // untouched on failure). True when the archive is ready; otherwise the
  // error is set and IsDamaged says whether the file failed the checks.
  bool ReadHeader(const CRefString& name, CRefString& text1, CRefString& text2);
  bool IsDamaged() const { return damaged_; }

  uint32_t GetEntryCount() const { return entryCount_; }
  // The size the file had when its header was read.
  int32_t GetArchiveSize() const { return archiveSize_; }
  // The first entry (in directory order) whose normalised name equals the
  // given name exactly gives the member's start and length. The caller
  // passes the name upper-cased. False (start and length 0) when none does.
  bool FindMember(const CRefString& upperName, int32_t& start, int32_t& length) const;

 private:
  struct SEntry {
    uint8_t nameLength;
    char name[kArchiveMemberNameMax];
    int32_t offset;
  };

  // Reads exactly count bytes at the current position; a short read marks
  // the archive damaged.
  bool ReadExactly(uint8_t* buffer, uint32_t count);
  void MarkDamaged();
  bool CheckHeader(const uint8_t* header);
  bool ReadDirectory();
  bool NameEquals(const SEntry& entry, const CRefString& upperName) const;

  uint8_t header_[kArchiveHeaderSize] = {};
  SEntry* entries_ = nullptr;  // a block of its own, entryCount_ long
  uint32_t entryCount_ = 0;
  int32_t archiveSize_ = 0;
  bool damaged_ = false;
};

// A read-only file over one member of an archive. It reads through the
// archive and never holds a handle, so the file layer never closes it idle.
// REQUIRES: the archive outlives the member.
class CLexMember : public CReadOnlyFile {
 public:
  // Looks up the file-name part of the name, upper-cased. Found: the member
  // is open. Not found (or no archive): it stays closed with length 0.
  CLexMember(const CRefString& name, CLexArchive* archive);
  ~CLexMember() override;

  bool IsFound() const { return found_; }
  int32_t GetStart() const { return start_; }
  CLexArchive* GetArchive() const { return archive_; }

  int32_t GetSize() override { return length_; }
  // Reads up to the member's end. A read that starts at or past the end
  // reads nothing and sets error 1. An error of the archive is moved onto
  // the member.
  bool ReadSome(void* buffer, uint32_t count, uint32_t& countRead) override;

 private:
  CLexArchive* archive_;
  int32_t start_ = 0;
  int32_t length_ = 0;
  bool found_ = false;
};

// Mounting.
// Mounts the archive of that name (qualified with role 0). A name that is
// not a file on disk mounts nothing and answers true. False when the file
// cannot be read as an archive; a damaged one also sends the message
// "The archive <name> is damaged and was not mounted." to the message hook.
bool LoadLexArchive(const CRefString& name);
// Deletes every mounted archive and empties the list (the file layer calls
// it at ReleaseFileLayer). REQUIRES: no member of them is still in use.
void ReleaseArchiveList();
// True when a mounted archive holds an entry of exactly that name (as
// given, not upper-cased: member names are upper case, callers pass such).
bool ArchiveHoldsMember(const CRefString& fileName);

// The mounted archives (CLexArchive*), in mounting order.
const CStreamPtrArray& ArchiveList();

// The unscrambled texts of the last archive mounted; nothing else uses them.
struct SArchiveHeaderTexts {
  CRefString text1;
  CRefString text2;
};
const SArchiveHeaderTexts& ArchiveHeaderTexts();
