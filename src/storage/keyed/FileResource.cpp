#include "storage/keyed/FileResource.h"

#include <cstring>

namespace {

constexpr uint32_t kNameOffset = 8;

void PutInt32(uint8_t* out, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  out[0] = static_cast<uint8_t>(bits);
  out[1] = static_cast<uint8_t>(bits >> 8);
  out[2] = static_cast<uint8_t>(bits >> 16);
  out[3] = static_cast<uint8_t>(bits >> 24);
}

// REQUIRES: four readable bytes at in.
int32_t GetInt32Unchecked(const uint8_t* in) {
  const uint32_t bits = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
                        static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
  return static_cast<int32_t>(bits);
}

// Copies the text and its NUL to out; answers the position behind the NUL.
uint32_t PutText(uint8_t* out, uint32_t at, const CRefString& text) {
  const uint32_t length = text.GetLength();
  if (length != 0) std::memcpy(out + at, text.GetText(), length);
  out[at + length] = 0;
  return at + length + 1;
}

// The text from `at` up to its NUL, which must lie before `end`; `at`
// moves behind the NUL. False when there is no NUL before the end.
bool TakeText(const uint8_t* record, uint32_t end, uint32_t& at, CRefString& text) {
  if (at >= end) return false;
  const void* nul = std::memchr(record + at, 0, end - at);
  if (nul == nullptr) return false;
  const uint32_t length = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - (record + at));
  text = CRefString::FromBytes(reinterpret_cast<const char*>(record + at), length);
  at += length + 1;
  return true;
}

// The stored form without (withValue false) or with the value; 0 when it
// does not fit.
uint32_t WriteForm(const CFileResource& resource, bool withValue, uint8_t* out,
                   uint32_t capacity) {
  const uint32_t length = withValue ? resource.GetStoredLength() : resource.GetRequestLength();
  if (out == nullptr || length > capacity || length > CFileResource::kMaxStoredLength) return 0;
  PutInt32(out, resource.type);
  PutInt32(out + 4, 0);
  uint32_t at = PutText(out, kNameOffset, resource.name);
  at = PutText(out, at, withValue ? resource.value : CRefString());
  out[at] = 0;
  return length;
}

}  // namespace

uint32_t CFileResource::WriteStored(uint8_t* out, uint32_t capacity) const {
  return WriteForm(*this, true, out, capacity);
}

uint32_t CFileResource::WriteRequest(uint8_t* out, uint32_t capacity) const {
  return WriteForm(*this, false, out, capacity);
}

bool CFileResource::ReadStored(const uint8_t* record, uint32_t length) {
  if (record == nullptr || length < kNameOffset) return false;
  uint32_t at = kNameOffset;
  CRefString storedName;
  CRefString storedValue;
  if (!TakeText(record, length, at, storedName)) return false;
  if (!TakeText(record, length, at, storedValue)) return false;
  type = GetInt32Unchecked(record);
  name = storedName;
  value = storedValue;
  return true;
}

const CFileResourceList& CFileResourceList::Empty() {
  static const CFileResourceList empty;
  return empty;
}

bool CFileResourceList::FindType(int32_t type, uint32_t& index) const {
  for (uint32_t i = 0; i < GetCount(); ++i) {
    if (GetAt(i).type == type) {
      index = i;
      return true;
    }
  }
  return false;
}
