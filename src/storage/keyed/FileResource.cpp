#include "storage/keyed/FileResource.h"

#include "base/strings/ByteCoding.h"
#include "base/core/NeverDestroyed.h"

namespace {

// The text whole, then its NUL. GetStoredLength counts every byte of the
// text, so a NUL inside it is written too (and ends the text on reading).
void WriteText(CByteWriter& writer, const CRefString& text) {
  writer.WriteBytes(text.GetText(), text.GetLength());
  writer.WriteByte(0);
}

// The stored form without (withValue false) or with the value; 0 when it
// does not fit.
uint32_t WriteForm(const CFileResource& resource, bool withValue, uint8_t* out,
                   uint32_t capacity) {
  const uint32_t length = withValue ? resource.GetStoredLength() : resource.GetRequestLength();
  if (out == nullptr || length > capacity || length > CFileResource::kMaxStoredLength) return 0;
  CByteWriter writer(out, length);
  writer.WriteInt32(resource.type);
  writer.WriteInt32(0);
  WriteText(writer, resource.name);
  WriteText(writer, withValue ? resource.value : CRefString());
  writer.WriteByte(0);
  return writer.IsFailed() ? 0 : length;
}

}  // namespace

uint32_t CFileResource::WriteStored(uint8_t* out, uint32_t capacity) const {
  return WriteForm(*this, true, out, capacity);
}

uint32_t CFileResource::WriteRequest(uint8_t* out, uint32_t capacity) const {
  return WriteForm(*this, false, out, capacity);
}

bool CFileResource::ReadStored(const uint8_t* record, uint32_t length) {
  if (record == nullptr) return false;
  CByteReader reader(record, length);
  int32_t storedType = 0;
  CRefString storedName;
  CRefString storedValue;
  // The resource number is always 0 and is not kept.
  if (!reader.ReadInt32(storedType) || !reader.Skip(4) ||
      !reader.ReadTerminated(storedName) || !reader.ReadTerminated(storedValue)) {
    return false;
  }
  type = storedType;
  name = storedName;
  value = storedValue;
  return true;
}

const CFileResourceList& CFileResourceList::Empty() {
  static const CNeverDestroyed<CFileResourceList> empty;
  return empty.Get();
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
