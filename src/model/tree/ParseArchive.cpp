/*
 * Turns elements, reading handles and their members into a flat byte stream and back, with one
 * growable buffer and one lasting status behind both directions. The primitive writes end in
 * WriteBytes and the reads pass through Take, where room and remaining bytes are checked. The
 * structure functions chain these calls with &&, so the first failure stops the rest and comes
 * back as false. The stream has no field tags, so each writer and its reader must list the same
 * members in the same order.
 */
#include "model/tree/ParseArchive.h"

#include <cstring>
#include <new>

#include "model/grammar/ByteVector.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/SlotTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/elements/Compound.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransElement.h"
#include "model/elements/TransWord.h"
#include "model/elements/TransWordArchive.h"
#include "model/reading/ReadingHandles.h"

namespace {

constinit CFailureInjector gInjector;

uint8_t* AllocateBytes(uint32_t count) {
  if (gInjector.Take()) return nullptr;
  return new (std::nothrow) uint8_t[count];
}

// Least bytes of the stored forms below, for the count checks.
constexpr uint32_t kMinStringBytes = 4;
// A type byte, a number and an empty string's length: 1 + 4 + 4 = 9 bytes. The bound must not
// exceed what WriteTaggedValue can emit, or CheckCount would refuse intact archives.
constexpr uint32_t kMinTaggedValueBytes = 1 + 4 + kMinStringBytes;
constexpr uint32_t kMinFeatureSpecBytes = kMinStringBytes + 4;
// Vectors are 16 or 25 bytes; anything much larger is a damaged size, and
// a bodiless vector of that size would allocate it on its first change.
constexpr uint32_t kMaxVectorBytes = 255;

}  // namespace

namespace archive_detail {
void InjectAllocationFailures(int count) { gInjector.Inject(count); }
}  // namespace archive_detail

// --- The byte stream ---

CParseArchive::CParseArchive(const uint8_t* bytes, uint32_t count) {
  if (count == 0) return;
  if (!Reserve(count)) return;
  std::memcpy(bytes_, bytes, count);
  size_ = count;
}

CParseArchive::~CParseArchive() { delete[] bytes_; }

// Moves the contents to a larger block. The old block is freed once the new one exists, so a
// failed allocation leaves the written bytes intact.
bool CParseArchive::Grow(uint32_t count) {
  if (status_ != 0) return false;
  // Rules out wrap-around of size_ + count, which the loop below relies on when it stops doubling.
  if (count > UINT32_MAX - size_) {
    status_ = kStatusOutOfMemory;
    return false;
  }
  // Doubling keeps a long write linear.
  uint32_t capacity = capacity_ < 64 ? 64 : capacity_;
  // With size_ 100, capacity 128 and count 200 the free room goes 28, 156, 412, so the new
  // capacity is 512. Once doubling would overflow, the exact need is taken, which ends the loop.
  while (capacity - size_ < count) {
    capacity = capacity > UINT32_MAX / 2 ? size_ + count : capacity * 2;
  }
  uint8_t* block = AllocateBytes(capacity);
  if (block == nullptr) {
    status_ = kStatusOutOfMemory;
    return false;
  }
  if (size_ != 0) std::memcpy(block, bytes_, size_);
  delete[] bytes_;
  bytes_ = block;
  capacity_ = capacity;
  return true;
}

// A check without movement: the caller advances position_ once it has used the bytes. As every
// advance follows a Take, position_ never passes size_ and GetBytesLeft cannot wrap.
bool CParseArchive::Take(uint32_t count) {
  if (status_ != 0) return false;
  if (count > GetBytesLeft()) {
    status_ = kArchiveStatusDamaged;
    return false;
  }
  return true;
}

bool CParseArchive::WriteBytes(const uint8_t* bytes, uint32_t count) {
  if (status_ != 0 || !Reserve(count)) return false;
  if (count != 0) std::memcpy(bytes_ + size_, bytes, count);
  size_ += count;
  return true;
}

bool CParseArchive::WriteByte(uint8_t value) { return WriteBytes(&value, 1); }

bool CParseArchive::WriteUInt32(uint32_t value) {
  // Shifts fix the byte order whatever the machine's own: 0x01020304 is stored as 04 03 02 01.
  const uint8_t bytes[4] = {
      static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return WriteBytes(bytes, 4);
}

bool CParseArchive::WriteInt32(int32_t value) {
  return WriteUInt32(static_cast<uint32_t>(value));
}

bool CParseArchive::WriteString(const CRefString& text) {
  const uint32_t length = text.GetLength();
  return WriteUInt32(length) &&
         WriteBytes(reinterpret_cast<const uint8_t*>(text.GetText()), length);
}

bool CParseArchive::ReadBytes(uint8_t* bytes, uint32_t count) {
  if (!Take(count)) return false;
  if (count != 0) std::memcpy(bytes, bytes_ + position_, count);
  position_ += count;
  return true;
}

bool CParseArchive::ReadByte(uint8_t& value) { return ReadBytes(&value, 1); }

bool CParseArchive::ReadUInt32(uint32_t& value) {
  uint8_t bytes[4];
  if (!ReadBytes(bytes, 4)) return false;
  // The casts come before the shifts because a byte is promoted to int, and a top byte of 128 or
  // more shifted by 24 would not fit its positive range.
  value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
          static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}

bool CParseArchive::ReadInt32(int32_t& value) {
  uint32_t raw = 0;
  if (!ReadUInt32(raw)) return false;
  value = static_cast<int32_t>(raw);
  return true;
}

bool CParseArchive::ReadString(CRefString& text) {
  uint32_t length = 0;
  // The text is built straight from the buffer, so the length is held against the bytes left
  // first: a length of 10 with 6 bytes left marks the archive damaged and leaves text unchanged.
  if (!ReadUInt32(length) || !Take(length)) return false;
  text = CRefString::FromBytes(reinterpret_cast<const char*>(bytes_ + position_), length);
  position_ += length;
  return true;
}

bool CParseArchive::CheckCount(uint32_t count, uint32_t minItemBytes) {
  if (status_ != 0) return false;
  // The product is taken in 64 bits, since a damaged count times 9 can pass 32 bits and wrap to a
  // small number. A minimum of 0 counts as 1, so that the count stays bounded by the bytes left.
  // With 20 bytes left, 3 items of 8 need 24 and are refused.
  const uint64_t needed = static_cast<uint64_t>(count) * (minItemBytes == 0 ? 1 : minItemBytes);
  if (needed > GetBytesLeft()) {
    status_ = kArchiveStatusDamaged;
    return false;
  }
  return true;
}

// --- The members of a reading ---

namespace {

// Stores number and text for every type, even a member the type does not use, so that a value
// comes back with both as they were.
bool WriteTaggedValue(CParseArchive& archive, const CTaggedValue& value) {
  return archive.WriteByte(static_cast<uint8_t>(value.GetType())) &&
         archive.WriteInt32(value.GetStoredNumber()) &&
         archive.WriteString(value.GetStoredText());
}

bool ReadTaggedValue(CParseArchive& archive, CTaggedValue& value) {
  uint8_t type = 0;
  int32_t number = 0;
  CRefString text;
  if (!archive.ReadByte(type) || !archive.ReadInt32(number) || !archive.ReadString(text)) {
    return false;
  }
  // Both members are kept whatever the type: set the other one first.
  switch (type) {
    // The setter called last decides the type, so the order differs by case; an empty value gets
    // both members first and is then marked empty.
    case CTaggedValue::kTypeEmpty:
      value.SetText(text);
      value.SetInteger(number);
      value.SetEmpty();
      return true;
    case CTaggedValue::kTypeInteger:
      value.SetText(text);
      value.SetInteger(number);
      return true;
    case CTaggedValue::kTypeText:
      value.SetInteger(number);
      value.SetText(text);
      return true;
    case CTaggedValue::kTypeFlag:
      value.SetText(text);
      value.SetFlag(number);
      return true;
    case CTaggedValue::kTypeOtherText:
      value.SetInteger(number);
      value.SetOtherText(text);
      return true;
    default:
      archive.SetFailure(kArchiveStatusDamaged);
      return false;
  }
}

bool WriteFeatureSpecs(CParseArchive& archive, const CFeatureSpecSet& specs) {
  if (!archive.WriteUInt32(specs.GetCount())) return false;
  for (uint32_t i = 0; i < specs.GetCount(); ++i) {
    const CFeatureSpec& spec = specs.GetAt(i);
    const CTaggedValueArray& values = spec.GetValues();
    if (!archive.WriteString(spec.GetName()) || !archive.WriteUInt32(values.GetCount())) {
      return false;
    }
    for (uint32_t v = 0; v < values.GetCount(); ++v) {
      if (!WriteTaggedValue(archive, values.GetAt(v))) return false;
    }
  }
  return archive.IsOk();
}

// Specs are appended to what the set already holds, so the caller passes an empty one;
// ReadInfoHandle does so through a fresh SStoredReading.
bool ReadFeatureSpecs(CParseArchive& archive, CFeatureSpecSet& specs) {
  uint32_t count = 0;
  if (!archive.ReadUInt32(count) || !archive.CheckCount(count, kMinFeatureSpecBytes)) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    CRefString name;
    uint32_t valueCount = 0;
    // The inner count gets its own check, since the outer one assumed no values at all: 2 values
    // need 18 bytes, so 17 left fail here before the loop starts.
    if (!archive.ReadString(name) || !archive.ReadUInt32(valueCount) ||
        !archive.CheckCount(valueCount, kMinTaggedValueBytes)) {
      return false;
    }
    CTaggedValueArray values;
    for (uint32_t v = 0; v < valueCount; ++v) {
      CTaggedValue value;
      if (!ReadTaggedValue(archive, value)) return false;
      values.Append(value);
    }
    // The value loop does not test Append, so the array's status is tested once here, before a
    // spec with missing values can enter the set.
    if (values.GetStatus() != 0 || !specs.Append(CFeatureSpec(name, values))) {
      archive.SetFailure(kStatusOutOfMemory);
      return false;
    }
  }
  return true;
}

// The declared size, a body byte, then the bytes of a vector with a body.
bool WriteVector(CParseArchive& archive, const CBitSet& vector) {
  const uint32_t size = vector.GetByteCount();
  if (!archive.WriteUInt32(size) || !archive.WriteByte(vector.IsNull() ? 0 : 1)) return false;
  if (vector.IsNull()) return true;
  for (uint32_t i = 0; i < size; ++i) {
    if (!archive.WriteByte(vector.GetByte(i))) return false;
  }
  return true;
}

bool ReadVector(CParseArchive& archive, CBitSet& vector) {
  uint32_t size = 0;
  uint8_t hasBody = 0;
  if (!archive.ReadUInt32(size) || !archive.ReadByte(hasBody)) return false;
  // This limit also guards the fixed buffer below: size goes up to 255, which is exactly its
  // length. It has to come before ReadBytes and the CBitSet.
  if (size > kMaxVectorBytes || hasBody > 1) {
    archive.SetFailure(kArchiveStatusDamaged);
    return false;
  }
  CBitSet bits(size * 8);
  if (hasBody != 0) {
    uint8_t buffer[kMaxVectorBytes];
    if (!archive.ReadBytes(buffer, size)) return false;
    if (size != 0 && bits.SetBytes(buffer, size) == 0) {
      archive.SetFailure(kStatusOutOfMemory);
      return false;
    }
  }
  // The target changes in this one step, so a failed read leaves vector as it was.
  vector.Assign(bits);
  return true;
}

bool WriteSlotTable(CParseArchive& archive, const CSlotTable& table) {
  if (!archive.WriteByte(table.IsNull() ? 0 : 1)) return false;
  if (table.IsNull()) return true;
  // No slot count is stored, so kSlotCount is part of the byte form: changing it misaligns
  // archives written with the old value.
  for (int32_t slot = 0; slot < CSlotTable::kSlotCount; ++slot) {
    if (!WriteTaggedValue(archive, table.GetSlot(slot))) return false;
  }
  return true;
}

bool ReadSlotTable(CParseArchive& archive, CSlotTable& table) {
  uint8_t hasBody = 0;
  if (!archive.ReadByte(hasBody)) return false;
  table.Release();
  if (hasBody == 0) return true;
  if (hasBody != 1) {
    archive.SetFailure(kArchiveStatusDamaged);
    return false;
  }
  if (!archive.CheckCount(CSlotTable::kSlotCount, kMinTaggedValueBytes)) return false;
  if (!table.MakeUnique()) {
    archive.SetFailure(kStatusOutOfMemory);
    return false;
  }
  for (int32_t slot = 0; slot < CSlotTable::kSlotCount; ++slot) {
    CTaggedValue value;
    if (!ReadTaggedValue(archive, value)) return false;
    table.SetSlot(slot, value);
  }
  return true;
}

// The members of a reading, as the handle's reads give them.
bool WriteReading(CParseArchive& archive, const CTransInfoHandle& handle) {
  // This order is the format; ReadStoredReading has to follow it member for member. The && chain
  // also fixes the evaluation order, left to right.
  return archive.WriteString(handle.GetText()) && archive.WriteString(handle.GetEntryText()) &&
         archive.WriteByte(handle.GetCategory()) && archive.WriteByte(handle.GetMark()) &&
         archive.WriteUInt32(handle.GetAttributes().GetMask()) &&
         WriteFeatureSpecs(archive, handle.GetFeatureSpecs()) &&
         WriteVector(archive, handle.GetFeatures()) &&
         archive.WriteString(handle.GetString2()) && archive.WriteInt32(handle.GetIndex()) &&
         archive.WriteInt32(handle.GetLanguage()) &&
         WriteSlotTable(archive, handle.GetSlotTable()) &&
         WriteVector(archive, handle.GetAgreementFeatures()) &&
         WriteVector(archive, handle.GetPersonFeatures());
}

// Holding place for the stored members, so that the handle gets a body only after the whole
// reading was read without damage.
struct SStoredReading {
  CRefString text;
  CRefString entryText;
  uint8_t category = 0;
  uint8_t mark = 0;
  uint32_t attributes = 0;
  CFeatureSpecSet featureSpecs;
  CFeatureVector features;
  CRefString string2;
  int32_t index = -1;
  int32_t language = 0;
  CSlotTable slots;
  CFeatureVector agreement;
  CFeatureVector person;
};

bool ReadStoredReading(CParseArchive& archive, SStoredReading& r) {
  return archive.ReadString(r.text) && archive.ReadString(r.entryText) &&
         archive.ReadByte(r.category) && archive.ReadByte(r.mark) &&
         archive.ReadUInt32(r.attributes) && ReadFeatureSpecs(archive, r.featureSpecs) &&
         ReadVector(archive, r.features) && archive.ReadString(r.string2) &&
         archive.ReadInt32(r.index) && archive.ReadInt32(r.language) &&
         ReadSlotTable(archive, r.slots) && ReadVector(archive, r.agreement) &&
         ReadVector(archive, r.person);
}

// Builds the reading through the handle interface: the whole-reading
// assignment from an entry reading is the one way in for the language and
// string 2; every member it derives is then overwritten with the stored one.
bool RestoreReading(const SStoredReading& r, CTransInfoHandle& handle) {
  // Text, category, mark, attributes and string 2 reach the handle through this entry and are not
  // set again below; the language goes in with AssignFrom.
  const CEntryInfoHandle entry =
      MakeEntryInfoHandle(r.text, r.category, r.mark, r.features, CAttributeSet(r.attributes),
                          CRefString(), r.string2, CRefString());
  if (entry.IsNull()) return false;
  handle.AssignFrom(CRefString(), entry, 1, r.language);
  if (handle.IsNull()) return false;
  // These writes must follow AssignFrom, which would otherwise replace the stored values with
  // those it derives.
  handle.EntryTextRef() = r.entryText;
  handle.FeatureSpecsRef() = r.featureSpecs;
  handle.SetIndex(r.index);
  handle.FeaturesRef() = r.features;
  handle.AgreementFeaturesRef() = r.agreement;
  handle.PersonFeaturesRef() = r.person;
  handle.SlotTableRef() = r.slots;
  return !handle.IsNull() && handle.GetFeatureSpecs().GetStatus() == 0;
}

}  // namespace

// --- The element functions ---

bool ReadTransElementBase(CParseArchive& archive, CTransElement& element) {
  int32_t status = 0;
  if (!archive.ReadInt32(status)) return false;
  element.SetStatus(status);
  // The count is set, not raised, so the element may have one holder at most when it is read.
  element.SetRefCount(1);
  return true;
}

bool WriteTransElementBase(CParseArchive& archive, const CTransElement& element) {
  return archive.WriteInt32(element.GetStatus());
}

bool ReadPairElement(CParseArchive& archive, CPair& pair) {
  return ReadTransElementBase(archive, pair) && ReadInfoHandle(archive, pair.SourceRef()) &&
         ReadInfoHandle(archive, pair.TargetRef());
}

bool WritePairElement(CParseArchive& archive, const CPair& pair) {
  return WriteTransElementBase(archive, pair) && WriteInfoHandle(archive, pair.GetSource()) &&
         WriteInfoHandle(archive, pair.GetTarget());
}

bool ReadInfoHandle(CParseArchive& archive, CTransInfoHandle& handle) {
  uint8_t hasBody = 0;
  int32_t status = 0;
  if (!archive.ReadByte(hasBody) || !archive.ReadInt32(status)) return false;
  // Tested before ReleaseBody, so a bad body byte leaves the handle's old reading in place,
  // whereas damage inside the members leaves it without a body.
  if (hasBody > 1) {
    archive.SetFailure(kArchiveStatusDamaged);
    return false;
  }
  handle.ReleaseBody();
  if (hasBody == 0) return true;
  SStoredReading stored;
  if (!ReadStoredReading(archive, stored)) return false;
  if (!RestoreReading(stored, handle)) {
    handle.ReleaseBody();
    archive.SetFailure(kStatusOutOfMemory);
    return false;
  }
  return true;
}

bool WriteInfoHandle(CParseArchive& archive, const CTransInfoHandle& handle) {
  const bool hasBody = !handle.IsNull();
  if (!archive.WriteByte(hasBody ? 1 : 0) || !archive.WriteInt32(handle.GetStatus())) {
    return false;
  }
  return !hasBody || WriteReading(archive, handle);
}

bool ReadCompoundElement(CParseArchive& archive, CCompound& compound) {
  uint8_t type = 0;
  int32_t sourceCount = 0;
  int32_t targetCount = 0;
  if (!ReadTransElementBase(archive, compound) || !archive.ReadByte(type)) return false;
  compound.SetType(type);
  if (!ReadTransWordArray(archive, compound.PositionsRef())) return false;
  if (!archive.ReadInt32(sourceCount) || !archive.ReadInt32(targetCount)) return false;
  compound.SetSourceCount(sourceCount);
  compound.SetTargetCount(targetCount);
  return true;
}

bool WriteCompoundElement(CParseArchive& archive, const CCompound& compound) {
  return WriteTransElementBase(archive, compound) &&
         archive.WriteByte(static_cast<uint8_t>(compound.GetType())) &&
         WriteTransWordArray(archive, compound.GetPositions()) &&
         archive.WriteInt32(compound.GetSourceCount()) &&
         archive.WriteInt32(compound.GetTargetCount());
}

bool ReadPairRef(CParseArchive& archive, CPairRef& ref) {
  uint8_t kind = 0;
  if (!archive.ReadByte(kind)) return false;
  // Release comes before the kind is judged, so a kind of none or an unknown one leaves no old
  // element behind.
  ref.ReleaseElement();
  CTransElement* element = nullptr;
  switch (kind) {
    case kElementKindNone:
      return true;
    case kElementKindPair:
      element = NewElement<CPair>();
      break;
    case kElementKindCompound:
      element = NewElement<CCompound>();
      break;
    default:
      archive.SetFailure(kArchiveStatusDamaged);
      return false;
  }
  if (element == nullptr) {
    ref.SetStatus(kStatusOutOfMemory);
    archive.SetFailure(kStatusOutOfMemory);
    return false;
  }
  // The reference takes over the element before its contents are read; if Read then fails, the
  // partly read element still has an owner.
  element->SetRefCount(1);
  ref.AdoptElement(element);
  return element->Read(archive);
}

bool WritePairRef(CParseArchive& archive, const CPairRef& ref) {
  const CTransElement* element = ref.GetElement();
  if (element == nullptr) return archive.WriteByte(kElementKindNone);
  return archive.WriteByte(static_cast<uint8_t>(element->GetKind())) && element->Write(archive);
}
