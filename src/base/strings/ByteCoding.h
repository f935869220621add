// The one coding module of every stored format: fixed-length numbers are
// little-endian, least-significant byte first, written and read byte by
// byte (never by copying a struct or a host-order word).
//
// The Put*/Get* functions are unchecked: they write or read at a pointer
// without knowing the buffer's end, and only code that has already checked
// the length may call them. CByteReader and CByteWriter know their end: a
// read or write that would pass it does nothing and answers false, and the
// reader or writer stays failed (IsFailed) so that a chain of fields can be
// checked once at the end. Texts are stored counted (a length byte, then the
// bytes) or terminated (the bytes up to the first NUL, then one NUL); a
// refused text leaves nothing half-written.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/strings/RefString.h"

// Unchecked encoders. REQUIRES: out has room for the value's bytes.
inline void PutUInt16Unchecked(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
}
inline void PutUInt32Unchecked(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
  out[2] = static_cast<uint8_t>(value >> 16);
  out[3] = static_cast<uint8_t>(value >> 24);
}
// REQUIRES: value fits 24 bits.
inline void PutUInt24Unchecked(uint8_t* out, uint32_t value) {
  assert(value <= 0xFFFFFF);
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
  out[2] = static_cast<uint8_t>(value >> 16);
}
inline void PutInt32Unchecked(uint8_t* out, int32_t value) {
  PutUInt32Unchecked(out, static_cast<uint32_t>(value));
}

// Appenders to a growing byte string, for writers that do not know their
// length in advance.
inline void AppendUInt16(std::string& bytes, uint16_t value) {
  uint8_t coded[2];
  PutUInt16Unchecked(coded, value);
  bytes.append(reinterpret_cast<const char*>(coded), sizeof coded);
}
inline void AppendUInt32(std::string& bytes, uint32_t value) {
  uint8_t coded[4];
  PutUInt32Unchecked(coded, value);
  bytes.append(reinterpret_cast<const char*>(coded), sizeof coded);
}
inline void AppendInt32(std::string& bytes, int32_t value) {
  AppendUInt32(bytes, static_cast<uint32_t>(value));
}

// Unchecked decoders. REQUIRES: in holds the value's bytes.
inline uint16_t GetUInt16Unchecked(const uint8_t* in) {
  return static_cast<uint16_t>(in[0] | (in[1] << 8));
}
inline uint32_t GetUInt24Unchecked(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
         static_cast<uint32_t>(in[2]) << 16;
}
inline uint32_t GetUInt32Unchecked(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
         static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}
inline int32_t GetInt32Unchecked(const uint8_t* in) {
  return static_cast<int32_t>(GetUInt32Unchecked(in));
}

// The bytes a text takes as a terminated field, its NUL included. A text
// holding a NUL byte is stored up to that byte, since a reader stops there.
inline uint32_t TerminatedTextLength(const CRefString& text) {
  const void* nul = std::memchr(text.GetText(), 0, text.GetLength());
  const uint32_t length =
      nul == nullptr ? text.GetLength()
                     : static_cast<uint32_t>(static_cast<const char*>(nul) - text.GetText());
  return length + 1;
}

// A bounded reader over bytes it does not own.
class CByteReader {
 public:
  CByteReader() = default;
  // REQUIRES: data holds length bytes (it may be null only for 0).
  CByteReader(const uint8_t* data, uint32_t length)
      : begin_(data), pos_(data), end_(data + length) {
    assert(data != nullptr || length == 0);
  }

  uint32_t GetRemaining() const { return static_cast<uint32_t>(end_ - pos_); }
  uint32_t GetPosition() const { return static_cast<uint32_t>(pos_ - begin_); }
  bool IsAtEnd() const { return pos_ == end_; }
  // True once any read has been refused.
  bool IsFailed() const { return failed_; }

  [[nodiscard]] bool ReadByte(uint8_t& value) {
    if (!Has(1)) return false;
    value = *pos_++;
    return true;
  }
  [[nodiscard]] bool ReadUInt16(uint16_t& value) {
    if (!Has(2)) return false;
    value = GetUInt16Unchecked(pos_);
    pos_ += 2;
    return true;
  }
  [[nodiscard]] bool ReadUInt32(uint32_t& value) {
    if (!Has(4)) return false;
    value = GetUInt32Unchecked(pos_);
    pos_ += 4;
    return true;
  }
  [[nodiscard]] bool ReadInt32(int32_t& value) {
    if (!Has(4)) return false;
    value = GetInt32Unchecked(pos_);
    pos_ += 4;
    return true;
  }
  [[nodiscard]] bool ReadBytes(void* out, uint32_t count) {
    if (!Has(count)) return false;
    if (count != 0) std::memcpy(out, pos_, count);
    pos_ += count;
    return true;
  }
  // `count` bytes as a text (the null string for 0).
  [[nodiscard]] bool ReadText(uint32_t count, CRefString& text) {
    if (!Has(count)) return false;
    text = CRefString::FromBytes(reinterpret_cast<const char*>(pos_), count);
    pos_ += count;
    return true;
  }
  // A length byte, then that many bytes of text. The length byte is taken
  // only with its text, so a refused read leaves the position as it was.
  [[nodiscard]] bool ReadCounted(CRefString& text) {
    if (!Has(1) || !Has(1 + static_cast<uint32_t>(*pos_))) return false;
    const uint8_t length = *pos_++;
    return ReadText(length, text);
  }
  // A text up to its NUL, which must lie before the end; the next field
  // begins behind the NUL. An empty text reads as the null string.
  [[nodiscard]] bool ReadTerminated(CRefString& text) {
    const void* nul = GetRemaining() == 0 ? nullptr : std::memchr(pos_, 0, GetRemaining());
    if (nul == nullptr) {
      failed_ = true;
      return false;
    }
    const auto length = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - pos_);
    return ReadText(length, text) && Skip(1);
  }
  [[nodiscard]] bool Skip(uint32_t count) {
    if (!Has(count)) return false;
    pos_ += count;
    return true;
  }
  // The next `count` bytes in place, or null (and failed) when they are not there.
  const uint8_t* Take(uint32_t count) {
    if (!Has(count)) return nullptr;
    const uint8_t* at = pos_;
    pos_ += count;
    return at;
  }

 private:
  bool Has(uint32_t count) {
    if (GetRemaining() >= count) return true;
    failed_ = true;
    return false;
  }

  const uint8_t* begin_ = nullptr;
  const uint8_t* pos_ = nullptr;
  const uint8_t* end_ = nullptr;
  bool failed_ = false;
};

// A bounded writer into a buffer it does not own.
class CByteWriter {
 public:
  // A writer with no room: every write is refused.
  CByteWriter() = default;
  // REQUIRES: out has room for capacity bytes (it may be null only for 0).
  CByteWriter(uint8_t* out, uint32_t capacity) : begin_(out), pos_(out), end_(out + capacity) {
    assert(out != nullptr || capacity == 0);
  }

  uint32_t GetPosition() const { return static_cast<uint32_t>(pos_ - begin_); }
  uint32_t GetRemaining() const { return static_cast<uint32_t>(end_ - pos_); }
  // True once any write has been refused.
  bool IsFailed() const { return failed_; }

  bool WriteByte(uint8_t value) {
    if (!Has(1)) return false;
    *pos_++ = value;
    return true;
  }
  bool WriteUInt16(uint16_t value) {
    if (!Has(2)) return false;
    PutUInt16Unchecked(pos_, value);
    pos_ += 2;
    return true;
  }
  bool WriteUInt32(uint32_t value) {
    if (!Has(4)) return false;
    PutUInt32Unchecked(pos_, value);
    pos_ += 4;
    return true;
  }
  bool WriteInt32(int32_t value) { return WriteUInt32(static_cast<uint32_t>(value)); }
  bool WriteBytes(const void* bytes, uint32_t count) {
    if (!Has(count)) return false;
    if (count != 0) std::memcpy(pos_, bytes, count);
    pos_ += count;
    return true;
  }
  bool WriteZeros(uint32_t count) {
    if (!Has(count)) return false;
    if (count != 0) std::memset(pos_, 0, count);
    pos_ += count;
    return true;
  }
  // A length byte, then the text; a text longer than 255 bytes is refused.
  bool WriteCounted(const CRefString& text) {
    const uint32_t length = text.GetLength();
    if (length > 255 || !Has(1 + length)) {
      failed_ = true;
      return false;
    }
    *pos_++ = static_cast<uint8_t>(length);
    return WriteBytes(text.GetText(), length);
  }
  // The text up to its first NUL, then a NUL (TerminatedTextLength bytes).
  bool WriteTerminated(const CRefString& text) {
    const uint32_t length = TerminatedTextLength(text);
    if (!Has(length)) return false;
    return WriteBytes(text.GetText(), length - 1) && WriteByte(0);
  }

 private:
  bool Has(uint32_t count) {
    if (GetRemaining() >= count) return true;
    failed_ = true;
    return false;
  }

  uint8_t* begin_ = nullptr;
  uint8_t* pos_ = nullptr;
  uint8_t* end_ = nullptr;
  bool failed_ = false;
};
