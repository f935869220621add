// The one coding module of every stored format: fixed-length numbers are
// little-endian, least-significant byte first, written and read byte by
// byte (never by copying a struct or a host-order word).
//
// The Put*/Get* functions are unchecked: they write or read at a pointer
// without knowing the buffer's end, and only code that has already checked
// the length may call them. CByteReader and CByteWriter know their end: a
// read or write that would pass it does nothing and answers false, and the
// reader or writer stays failed (IsFailed) so that a chain of fields can be
// checked once at the end.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "base/RefString.h"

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
inline void PutInt32Unchecked(uint8_t* out, int32_t value) {
  PutUInt32Unchecked(out, static_cast<uint32_t>(value));
}

// Unchecked decoders. REQUIRES: in holds the value's bytes.
inline uint16_t GetUInt16Unchecked(const uint8_t* in) {
  return static_cast<uint16_t>(in[0] | (in[1] << 8));
}
inline uint32_t GetUInt32Unchecked(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
         static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}
inline int32_t GetInt32Unchecked(const uint8_t* in) {
  return static_cast<int32_t>(GetUInt32Unchecked(in));
}

// A bounded reader over bytes it does not own.
class CByteReader {
 public:
  CByteReader() = default;
  CByteReader(const uint8_t* data, uint32_t length) : begin_(data), pos_(data), end_(data + length) {}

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
  // A length byte, then that many bytes of text.
  [[nodiscard]] bool ReadCounted(CRefString& text) {
    uint8_t length = 0;
    return ReadByte(length) && ReadText(length, text);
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
  CByteWriter(uint8_t* out, uint32_t capacity) : begin_(out), pos_(out), end_(out + capacity) {}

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

 private:
  bool Has(uint32_t count) {
    if (GetRemaining() >= count) return true;
    failed_ = true;
    return false;
  }

  uint8_t* begin_;
  uint8_t* pos_;
  uint8_t* end_;
  bool failed_ = false;
};
