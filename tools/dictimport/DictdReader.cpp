/*
 * Reads a dictd dictionary: a text index of offsets and lengths, and a gzip data file that may
 * carry dictzip's table of separately inflatable chunks. Opening parses the index into sorted
 * ranges, then the gzip header into chunk positions, and inflates nothing yet. ReadEntry later
 * turns a range into text, inflating just the chunks it touches, or the whole file once when there
 * is no table. Both ways keep their output in chunkText_, and chunkLength_ being zero tells them
 * apart.
 */
#include "DictdReader.h"

#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <fstream>
#include <limits>

#include "base/strings/ByteCoding.h"

namespace {

// The gzip header's flag bits.
constexpr uint8_t kFlagHeaderCrc = 0x02;
constexpr uint8_t kFlagExtra = 0x04;
constexpr uint8_t kFlagName = 0x08;
constexpr uint8_t kFlagComment = 0x10;
constexpr uint32_t kFixedHeaderSize = 10;

// Opening at the end makes tellg give the file's size, so the buffer is sized once before the read
// from the start.
bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(bytes.data(), size));
}

// dictd keeps facts about the database itself under these headwords; ParseIndex leaves them out of
// the entries.
bool IsDatabaseHeadword(const std::string& headword) {
  return headword.compare(0, 10, "00database") == 0 || headword.compare(0, 11, "00-database") == 0;
}

// Skips a zero-terminated field of the header.
bool SkipTerminated(CByteReader& reader) {
  uint8_t byte = 1;
  while (byte != 0) {
    if (!reader.ReadByte(byte)) return false;
  }
  return true;
}

// Inflates `size` raw-deflate bytes at `in` into `out`, which receives at
// most `limit` bytes. A chunk of dictzip ends in a full flush rather than
// a final block, so running out of input is the normal end.
bool InflateRaw(const uint8_t* in, uint32_t size, uint32_t limit, std::string& out) {
  z_stream stream{};
  // Negative window bits tell zlib to expect bare deflate data, since a chunk has no gzip or zlib
  // header of its own.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  out.resize(limit);
  stream.next_in = const_cast<Bytef*>(in);
  stream.avail_in = size;
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = limit;
  const int result = inflate(&stream, Z_SYNC_FLUSH);
  out.resize(limit - stream.avail_out);
  inflateEnd(&stream);
  // Z_BUF_ERROR means that zlib could make no more progress, which is no failure for a chunk
  // without a final block. A chunk may therefore come out shorter than `limit`; ReadRange checks
  // against the real size.
  return result == Z_OK || result == Z_STREAM_END || result == Z_BUF_ERROR;
}

}  // namespace

// Keeps the first message, the one nearest the cause, and returns false so that callers can fail
// in one statement.
bool CDictdReader::Fail(const std::string& message) {
  if (message_.empty()) message_ = message;
  return false;
}

// Base-64 digits, the most significant first, without padding: "Bk" is 1 * 64 + 36 = 100. Eight
// digits make at most 48 bits, so the value cannot overflow.
bool CDictdReader::DecodeNumber(const std::string& digits, uint64_t& value) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (digits.empty() || digits.size() > 8) return false;
  value = 0;
  for (const char c : digits) {
    // The search stops at 64, before the literal's terminating zero, so a zero byte is refused
    // like any other stray character.
    const char* at = std::find(kAlphabet, kAlphabet + 64, c);
    if (at == kAlphabet + 64) return false;
    value = value * 64 + static_cast<uint64_t>(at - kAlphabet);
  }
  return true;
}

bool CDictdReader::Open(const std::string& base) {
  std::string index;
  if (!ReadFile(base + ".index", index)) return Fail("cannot read " + base + ".index");
  std::string data;
  if (!ReadFile(base + ".dict.dz", data)) return Fail("cannot read " + base + ".dict.dz");
  return OpenBytes(index, data);
}

bool CDictdReader::OpenBytes(const std::string& index, const std::string& data) {
  // Everything from an earlier database goes first; a held chunk number or the inflatedAll_ flag
  // left standing would pass old text off as the new file's.
  message_.clear();
  entries_.clear();
  chunkStarts_.clear();
  chunkSizes_.clear();
  chunkLength_ = 0;
  heldChunk_ = -1;
  inflatedAll_ = false;
  chunkText_.clear();
  data_ = data;
  return ParseIndex(index) && ParseHeader();
}

bool CDictdReader::ParseIndex(const std::string& index) {
  size_t start = 0;
  uint32_t line = 0;
  while (start < index.size()) {
    size_t end = index.find('\n', start);
    if (end == std::string::npos) end = index.size();
    const std::string text = index.substr(start, end - start);
    start = end + 1;
    ++line;
    // Blank lines are passed over but still counted, so the number in an error message matches the
    // file.
    if (text.empty()) continue;
    const size_t firstTab = text.find('\t');
    const size_t secondTab =
        firstTab == std::string::npos ? firstTab : text.find('\t', firstTab + 1);
    SEntry entry{};
    // Whatever follows the second tab must be digits to the end of the line, so a carriage return
    // or a fourth column fails the whole index.
    if (secondTab == std::string::npos ||
        !DecodeNumber(text.substr(firstTab + 1, secondTab - firstTab - 1), entry.offset) ||
        !DecodeNumber(text.substr(secondTab + 1), entry.length)) {
      return Fail("index line " + std::to_string(line) + " is not headword, offset, length");
    }
    if (!IsDatabaseHeadword(text.substr(0, firstTab))) entries_.push_back(entry);
  }
  // One entry per range, in the order of the data.
  std::sort(entries_.begin(), entries_.end(), [](const SEntry& a, const SEntry& b) {
    return a.offset != b.offset ? a.offset < b.offset : a.length < b.length;
  });
  // Several headwords may point at one article, and unique drops equal neighbours only, hence the
  // sort before it. The order also lets entries read in turn share the chunk that LoadChunk holds.
  entries_.erase(std::unique(entries_.begin(), entries_.end(),
                             [](const SEntry& a, const SEntry& b) {
                               return a.offset == b.offset && a.length == b.length;
                             }),
                 entries_.end());
  return true;
}

bool CDictdReader::ParseHeader() {
  // The byte reader and zlib's avail_in take 32-bit sizes; this check is what makes the narrowing
  // casts here and in InflateAll lossless.
  if (data_.size() > std::numeric_limits<uint32_t>::max())
    return Fail("the data file is too large");
  CByteReader reader(reinterpret_cast<const uint8_t*>(data_.data()),
                     static_cast<uint32_t>(data_.size()));
  uint8_t id1 = 0, id2 = 0, method = 0, flags = 0;
  if (!reader.ReadByte(id1) || !reader.ReadByte(id2) || !reader.ReadByte(method) ||
      !reader.ReadByte(flags) || id1 != 0x1F || id2 != 0x8B || method != Z_DEFLATED) {
    return Fail("the data file is not gzip");
  }
  // Four of the ten fixed bytes are read; the other six (time, extra flags, system) are not
  // needed.
  if (!reader.Skip(kFixedHeaderSize - 4)) return Fail("the gzip header is cut short");
  // The optional fields are taken in the order gzip lays them out: extra, name, comment, header
  // checksum. Each one present must be passed exactly, because the position after the last is
  // where the deflate data starts.
  if ((flags & kFlagExtra) != 0) {
    uint16_t extraLength = 0;
    if (!reader.ReadUInt16(extraLength)) return Fail("the gzip header is cut short");
    const uint8_t* extra = reader.Take(extraLength);
    if (extra == nullptr) return Fail("the gzip header is cut short");
    CByteReader fields(extra, extraLength);
    while (!fields.IsAtEnd()) {
      uint8_t si1 = 0, si2 = 0;
      uint16_t length = 0;
      if (!fields.ReadByte(si1) || !fields.ReadByte(si2) || !fields.ReadUInt16(length)) {
        return Fail("a gzip extra field is cut short");
      }
      const uint8_t* field = fields.Take(length);
      if (field == nullptr) return Fail("a gzip extra field is cut short");
      // Take has already moved past the field's bytes, so other subfields are skipped simply by
      // going on.
      if (si1 != 'R' || si2 != 'A') continue;
      CByteReader ra(field, length);
      uint16_t version = 0, chunkLength = 0, chunkCount = 0;
      // A chunk length of zero is refused because ReadRange divides by it and takes zero to mean
      // that there is no chunk table.
      if (!ra.ReadUInt16(version) || !ra.ReadUInt16(chunkLength) || !ra.ReadUInt16(chunkCount) ||
          version != 1 || chunkLength == 0) {
        return Fail("the dictzip field is not version 1");
      }
      chunkLength_ = chunkLength;
      chunkSizes_.resize(chunkCount);
      for (uint32_t& size : chunkSizes_) {
        uint16_t value = 0;
        if (!ra.ReadUInt16(value)) return Fail("the dictzip chunk list is cut short");
        size = value;
      }
    }
  }
  if ((flags & kFlagName) != 0 && !SkipTerminated(reader))
    return Fail("the gzip name is cut short");
  if ((flags & kFlagComment) != 0 && !SkipTerminated(reader)) {
    return Fail("the gzip comment is cut short");
  }
  if ((flags & kFlagHeaderCrc) != 0 && !reader.Skip(2)) return Fail("the gzip header is cut short");
  uint64_t start = reader.GetPosition();
  chunkStarts_.reserve(chunkSizes_.size());
  // The table gives compressed sizes, so a running sum places the chunks: data at 50 with sizes
  // 100 and 80 gives starts 50 and 150 and an end of 230. Checking that end against the file
  // covers every chunk, and LoadChunk relies on it.
  for (const uint32_t size : chunkSizes_) {
    chunkStarts_.push_back(start);
    start += size;
  }
  if (start > data_.size()) return Fail("the dictzip chunks run past the end of the file");
  return true;
}

bool CDictdReader::LoadChunk(uint32_t chunk) {
  if (heldChunk_ == chunk) return true;
  // Inflating overwrites chunkText_, so the old chunk is given up first; after a failure no chunk
  // counts as held.
  heldChunk_ = -1;
  if (!InflateRaw(reinterpret_cast<const uint8_t*>(data_.data()) + chunkStarts_[chunk],
                  chunkSizes_[chunk], chunkLength_, chunkText_)) {
    return Fail("chunk " + std::to_string(chunk) + " does not inflate");
  }
  heldChunk_ = chunk;
  return true;
}

bool CDictdReader::InflateAll() {
  if (inflatedAll_) return true;
  z_stream stream{};
  // 16 + MAX_WBITS: a gzip wrapper around the deflate data.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return Fail("zlib cannot start");
  stream.next_in = reinterpret_cast<Bytef*>(data_.data());
  stream.avail_in = static_cast<uInt>(data_.size());
  std::string out;
  int result = Z_OK;
  char buffer[1 << 16];
  // Goes on while zlib reports Z_OK. A file cut short ends the loop with another code than
  // Z_STREAM_END and is refused, and chunkText_ is set only after success.
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END) return Fail("the data file does not inflate");
  chunkText_ = std::move(out);
  inflatedAll_ = true;
  return true;
}

bool CDictdReader::ReadRange(uint64_t offset, uint64_t length, std::string& text) {
  text.clear();
  if (chunkLength_ == 0) {
    if (!InflateAll()) return false;
    // Comparing the length with what is left after `offset` avoids a sum that could wrap; the
    // first test keeps the subtraction from going below zero.
    if (offset > chunkText_.size() || length > chunkText_.size() - offset) {
      return Fail("an entry lies past the end of the data");
    }
    text.assign(chunkText_, offset, length);
    return true;
  }
  // An upper bound, since it counts the last chunk as full; the test inside the loop catches a
  // range that runs past a shorter one.
  const uint64_t total = static_cast<uint64_t>(chunkLength_) * chunkSizes_.size();
  if (offset > total || length > total - offset)
    return Fail("an entry lies past the end of the data");
  // Each turn copies what one chunk holds of the range. With chunks of 1000, offset 2900 and
  // length 300 take 100 bytes from chunk 2 at 900, then 200 from chunk 3 at 0.
  while (length > 0) {
    const auto chunk = static_cast<uint32_t>(offset / chunkLength_);
    if (!LoadChunk(chunk)) return false;
    const uint64_t within = offset % chunkLength_;
    // Also guarantees that `take` is at least 1, so the loop moves forward on each turn.
    if (within >= chunkText_.size()) return Fail("an entry lies past the end of its chunk");
    const uint64_t take = std::min<uint64_t>(length, chunkText_.size() - within);
    text.append(chunkText_, within, take);
    offset += take;
    length -= take;
  }
  return true;
}

// `i` counts the sorted, distinct ranges, not the index's lines, and must be below their number.
bool CDictdReader::ReadEntry(uint32_t i, std::string& text) {
  assert(i < entries_.size());
  return ReadRange(entries_[i].offset, entries_[i].length, text);
}
