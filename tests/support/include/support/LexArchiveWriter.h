// Builds `.lex` archive files for tests: members given as (name, bytes) are
// laid out behind a directory, in the format the archive reader expects.
// Options produce the broken archives the reader must refuse: a wrong
// version text, header text lengths beyond their fields, an entry count
// whose directory does not fit the file, offsets outside the member data,
// a file cut short.
//
// A value: copies are independent builders. Nothing here touches the disk
// except WriteTo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CScratchDir;

class CLexArchiveWriter {
 public:
  // Appends a member; its data follows the data of the members before it
  // (or precedes it, see ReverseDataOrder). Answers the entry's index.
  // Names longer than the 15-byte field are cut to it.
  int AddMember(const std::string& name, const std::string& bytes);
  // Appends an entry with no data of its own that points at the data of
  // entry `index` (same offset).
  int AddSharedEntry(const std::string& name, int index);
  // Stores the member data last entry first, so that the directory is not
  // in offset order.
  void ReverseDataOrder() { reverseData_ = true; }
  // The two header texts, stored scrambled (cut to 35 and 9 bytes).
  void SetHeaderTexts(const std::string& text1, const std::string& text2);

  // Damage.
  void SetVersionText(const std::string& version) { version_ = version; }
  // The length byte written for header text 1 or 2 (0-255), whatever the
  // text holds.
  void SetText1Length(uint8_t length) { text1Length_ = length; }
  void SetText2Length(uint8_t length) { text2Length_ = length; }
  // The entry count written in the header, whatever the directory holds.
  void SetEntryCount(uint16_t count) { entryCount_ = count; }
  // The offset written for entry `index`, whatever its data position.
  void SetEntryOffset(int index, int32_t offset);
  // Keeps only the first `size` bytes of the built file.
  void CutTo(size_t size) { cutTo_ = size; }

  // The file's bytes.
  std::string Build() const;
  // The offset at which entry `index`'s data starts in the built file.
  int32_t DataOffset(int index) const;
  bool WriteTo(const CScratchDir& scratch, const std::string& relativeName) const;

 private:
  struct SEntry {
    std::string name;
    std::string bytes;
    int sharedWith;  // -1: own data
    std::optional<int32_t> offset;
  };

  int32_t DirectoryEnd() const;

  std::vector<SEntry> entries_;
  std::string text1_;
  std::string text2_;
  std::string version_ = "V2.01";
  std::optional<uint8_t> text1Length_;
  std::optional<uint8_t> text2Length_;
  std::optional<uint16_t> entryCount_;
  std::optional<size_t> cutTo_;
  bool reverseData_ = false;
};
