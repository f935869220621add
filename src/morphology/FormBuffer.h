// CFormBuffer: a form being built, held on the stack. Generation changes a
// word a few letters at a time (an ending replaced, "ge" put in front, an
// umlaut set), and each change made as a new string would cost an
// allocation; the buffer makes one string at the end. Words are short: a
// change that would pass the room fails (false, the buffer unchanged), and
// the caller builds that form with strings instead. Nothing is thrown.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/strings/RefString.h"

class CFormBuffer {
 public:
  static constexpr uint32_t kRoom = 256;

  CFormBuffer() = default;
  CFormBuffer(const CFormBuffer&) = delete;
  CFormBuffer& operator=(const CFormBuffer&) = delete;

  [[nodiscard]] bool Assign(const char* text, uint32_t length) {
    if (length > kRoom) return false;
    if (length != 0) std::memcpy(text_, text, length);
    length_ = length;
    return true;
  }
  [[nodiscard]] bool Assign(const CRefString& text) {
    return Assign(text.GetText(), text.GetLength());
  }

  uint32_t Length() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }
  const char* Text() const { return text_; }
  // 0 when the position is not below the length, as CRefString::GetAt.
  char At(uint32_t position) const { return position < length_ ? text_[position] : '\0'; }
  void SetAt(uint32_t position, char character) {
    if (position < length_) text_[position] = character;
  }

  // `removed` characters at `place` replaced by `inserted`, as SplicedText
  // does it: a place past the end appends, and the count is cut to what
  // lies behind the place.
  [[nodiscard]] bool Splice(uint32_t place, uint32_t removed, const char* inserted,
                            uint32_t insertedLength) {
    if (place > length_) place = length_;
    if (removed > length_ - place) removed = length_ - place;
    const uint32_t total = length_ - removed + insertedLength;
    if (total > kRoom) return false;
    const uint32_t tail = length_ - place - removed;
    if (tail != 0 && insertedLength != removed) {
      std::memmove(text_ + place + insertedLength, text_ + place + removed, tail);
    }
    if (insertedLength != 0) std::memcpy(text_ + place, inserted, insertedLength);
    length_ = total;
    return true;
  }
  [[nodiscard]] bool Append(char character) { return Splice(length_, 0, &character, 1); }

  // Whether the form ends with these bytes.
  bool EndsWith(const char* text, uint32_t length) const {
    return length <= length_ && std::memcmp(text_ + (length_ - length), text, length) == 0;
  }
  CRefString ToString() const { return CRefString::FromBytes(text_, length_); }

 private:
  char text_[kRoom];
  uint32_t length_ = 0;
};
