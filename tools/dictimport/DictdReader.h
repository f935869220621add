// CDictdReader: reads a dictd dictionary, the pair of files
// <name>.index and <name>.dict.dz that FreeDict's Debian packages install.
//
// The index holds one line per headword: the headword, a tab, the entry's
// offset, a tab and its length, both numbers in dictd's base-64 digits
// (A-Z a-z 0-9 + /, most significant first). The data file is gzip; with
// dictzip's random-access extension (an "RA" subfield in the gzip header
// listing the compressed size of every chunk of equal uncompressed length)
// each chunk inflates on its own, so an entry costs only the chunks it
// spans. A plain gzip file without the extension is inflated whole.
//
// What it promises: Open checks every index line and the gzip header
// before it answers true; entries are handed out once each, in the order
// of their offsets (the index names one entry under several headwords,
// and the importer takes the headwords from the entry's text), and every
// range is checked against the data before it is read. The database's own
// entries (headwords beginning "00database" or "00-database") are left
// out. Failures are a false answer and a message in words; nothing is
// thrown. Holds the compressed file in memory; not copyable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDictdReader {
 public:
  // One entry as the index places it.
  struct SEntry {
    uint64_t offset;
    uint64_t length;
  };

  CDictdReader() = default;
  CDictdReader(const CDictdReader&) = delete;
  CDictdReader& operator=(const CDictdReader&) = delete;

  // Reads <base>.index and <base>.dict.dz (native paths).
  [[nodiscard]] bool Open(const std::string& base);
  // The same from bytes already in memory (the test's fixtures).
  [[nodiscard]] bool OpenBytes(const std::string& index, const std::string& data);

  uint32_t GetEntryCount() const { return static_cast<uint32_t>(entries_.size()); }
  // The UTF-8 text of entry i (in offset order); false when its range lies
  // outside the data or a chunk does not inflate.
  // REQUIRES: i < GetEntryCount().
  [[nodiscard]] bool ReadEntry(uint32_t i, std::string& text);
  // Whether the data file carries the random-access extension.
  bool IsRandomAccess() const { return chunkLength_ != 0; }
  const std::string& GetMessage() const { return message_; }

  // The value of a dictd base-64 number; false for a character outside the
  // alphabet or a value past 48 bits.
  [[nodiscard]] static bool DecodeNumber(const std::string& digits, uint64_t& value);

 private:
  bool Fail(const std::string& message);
  [[nodiscard]] bool ParseIndex(const std::string& index);
  [[nodiscard]] bool ParseHeader();
  // Inflates chunk `chunk` into chunkText_ unless it is the one held.
  [[nodiscard]] bool LoadChunk(uint32_t chunk);
  // Inflates the whole stream (a file without the extension).
  [[nodiscard]] bool InflateAll();
  [[nodiscard]] bool ReadRange(uint64_t offset, uint64_t length, std::string& text);

  std::string message_;
  std::vector<SEntry> entries_;
  std::string data_;  // the compressed file
  // The extension: uncompressed chunk length, and each chunk's start and
  // size in data_.
  uint32_t chunkLength_ = 0;
  std::vector<uint64_t> chunkStarts_;
  std::vector<uint32_t> chunkSizes_;
  // The chunk inflated last, or the whole text without the extension.
  int64_t heldChunk_ = -1;
  std::string chunkText_;
  bool inflatedAll_ = false;
};
