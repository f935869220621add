/*
 * Assembles an archive in memory for tests: a header with two scrambled texts, a version and an
 * entry count, then the directory, then the bytes of the members. Several entries can point at the
 * data of one member. Offsets, text lengths and the entry count are computed unless a value was
 * set in their place, which lets a test write an archive that contradicts itself. Build makes the
 * bytes and WriteTo stores them.
 */
#include "support/LexArchiveWriter.h"

#include "base/strings/ByteCoding.h"
#include "base/files/LexArchive.h"
#include "support/ScratchDir.h"

namespace {

// A length byte and a field of `width` bytes, the text (cut to the field)
// XOR-ed with `scramble`, the rest zero.
void PutField(std::string& out, const std::string& text, size_t width, uint8_t length,
              uint8_t scramble) {
  out.push_back(static_cast<char>(length));
  for (size_t i = 0; i < width; ++i) {
    const uint8_t byte = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    out.push_back(static_cast<char>(i < text.size() ? byte ^ scramble : 0));
  }
}

}  // namespace

int CLexArchiveWriter::AddMember(const std::string& name, const std::string& bytes) {
  // The -1 marks an entry with data of its own. The returned index is what AddSharedEntry and
  // SetEntryOffset expect.
  entries_.push_back({name, bytes, -1, std::nullopt});
  return static_cast<int>(entries_.size()) - 1;
}

int CLexArchiveWriter::AddSharedEntry(const std::string& name, int index) {
  entries_.push_back({name, std::string(), index, std::nullopt});
  return static_cast<int>(entries_.size()) - 1;
}

void CLexArchiveWriter::SetHeaderTexts(const std::string& text1, const std::string& text2) {
  text1_ = text1.substr(0, kArchiveText1Max);
  text2_ = text2.substr(0, kArchiveText2Max);
}

void CLexArchiveWriter::SetEntryOffset(int index, int32_t offset) {
  entries_.at(static_cast<size_t>(index)).offset = offset;
}

int32_t CLexArchiveWriter::DirectoryEnd() const {
  return kArchiveHeaderSize + kArchiveEntrySize * static_cast<int32_t>(entries_.size());
}

int32_t CLexArchiveWriter::DataOffset(int index) const {
  const SEntry& wanted = entries_.at(static_cast<size_t>(index));
  // Follows shared entries until it reaches one with its own data, so the chain has to end in such
  // a member.
  if (wanted.sharedWith >= 0) return DataOffset(wanted.sharedWith);
  int32_t offset = DirectoryEnd();
  const int count = static_cast<int>(entries_.size());
  for (int step = 0; step < count; ++step) {
    // Walks in the order in which Build appends the data, and the two must stay alike. With
    // members of 10, 20 and 5 bytes in reverse order, index 0 starts 5 + 20 = 25 bytes after the
    // directory.
    const int i = reverseData_ ? count - 1 - step : step;
    if (i == index) return offset;
    if (entries_[static_cast<size_t>(i)].sharedWith < 0) {
      offset += static_cast<int32_t>(entries_[static_cast<size_t>(i)].bytes.size());
    }
  }
  return offset;
}

std::string CLexArchiveWriter::Build() const {
  std::string out;
  PutField(out, text1_, kArchiveText1Max,
           text1Length_.value_or(static_cast<uint8_t>(text1_.size())), kArchiveTextScramble);
  PutField(out, text2_, kArchiveText2Max,
           text2Length_.value_or(static_cast<uint8_t>(text2_.size())), kArchiveTextScramble);
  out.push_back(static_cast<char>(version_.size()));
  for (size_t i = 0; i < 5; ++i) out.push_back(i < version_.size() ? version_[i] : '\0');
  AppendUInt16(out, entryCount_.value_or(static_cast<uint16_t>(entries_.size())));
  for (size_t i = 0; i < entries_.size(); ++i) {
    const SEntry& entry = entries_[i];
    const std::string name = entry.name.substr(0, kArchiveEntryNameField);
    PutField(out, name, kArchiveEntryNameField, static_cast<uint8_t>(name.size()), 0);
    // An offset that was set replaces only the number in the directory; the member's bytes stay
    // where they are.
    AppendInt32(out, entry.offset.value_or(DataOffset(static_cast<int>(i))));
    AppendInt32(out, 0);
  }
  const int count = static_cast<int>(entries_.size());
  for (int step = 0; step < count; ++step) {
    const int i = reverseData_ ? count - 1 - step : step;
    // Shared entries hold an empty string, so they add nothing here.
    out += entries_[static_cast<size_t>(i)].bytes;
  }
  // Only shortens: a limit beyond the end leaves the archive whole.
  if (cutTo_ && *cutTo_ < out.size()) out.resize(*cutTo_);
  return out;
}

bool CLexArchiveWriter::WriteTo(const CScratchDir& scratch, const std::string& relativeName) const {
  return scratch.WriteFile(relativeName, Build());
}
