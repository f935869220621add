/*
 * Turns word alternatives (pairs and compounds with their readings) into a flat byte stream and
 * builds them again from one. Each Write function has a Read function that takes the same members
 * in the same order, so the two must change together. CParseArchive holds the bytes and one
 * status; after a failure its reads and writes refuse, and callers pass the false answer up.
 * Readers check a count against the bytes left and claim the memory the result will cost before
 * they allocate it. CArchiveItems keeps back the bytes that announced items still need, and
 * CArchiveNesting limits how deep references inside compounds may go.
 */
#include "model/elements/ParseArchive.h"

#include <cassert>
#include <cstring>
#include <new>

#include "base/containers/BitSet.h"
#include "base/strings/ByteCoding.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/SlotTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/elements/Compound.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransElement.h"
#include "model/elements/TransWord.h"
#include "model/elements/TransWordArchive.h"
#include "model/reading/ReadingBodies.h"
#include "model/reading/ReadingHandles.h"

namespace {

// Uses the nothrow form, so exhausted memory comes back as null, which Grow turns into a status
// instead of an exception.
uint8_t* AllocateBytes(uint32_t count) {
  if (ShouldFailAllocation(kArchiveBufferAllocations)) return nullptr;
  return new (std::nothrow) uint8_t[count];
}

// What a heap block costs beyond its content (counts, lengths, the
// allocator's own word), for the claims.
constexpr uint64_t kBlockOverhead = 16;

// Marks the archive damaged; answers false, for the readers' early returns.
bool Damaged(CParseArchive& archive) {
  // A broken stream and exhausted memory get different statuses, so a caller can tell bad data
  // from a failure that has nothing to do with the bytes.
  archive.SetFailure(kArchiveStatusDamaged);
  return false;
}

// True for the stored form of the all-zero tagged value (type empty, status
// 0, no text, number 0); false for null.
bool IsZeroTaggedValue(const uint8_t* stored) {
  static constexpr uint8_t kZero[kArchiveMinTaggedValueBytes] = {};
  // The zero bytes include the text length, so no text follows them and the compared bytes are the
  // entire value.
  return stored != nullptr && std::memcmp(stored, kZero, sizeof kZero) == 0;
}

bool OutOfMemory(CParseArchive& archive) {
  archive.SetFailure(kStatusOutOfMemory);
  return false;
}

}  // namespace

// --- The byte stream ---

CParseArchive::CParseArchive(const uint8_t* bytes, uint32_t count) {
  // With no bytes the buffer stays null, a state TakeBytes has to handle. Otherwise the archive
  // works on its own copy, and the caller's buffer is not needed after the constructor.
  if (count == 0) return;
  if (!Reserve(count)) return;
  std::memcpy(bytes_, bytes, count);
  size_ = count;
}

CParseArchive::~CParseArchive() { delete[] bytes_; }

// Makes room for count bytes beyond size_. The old block is freed only after its content is in the
// new one, so a failed allocation leaves what was written so far intact.
bool CParseArchive::Grow(uint32_t count) {
  if (status_ != 0) return false;
  // Tested as a subtraction because size_ + count could wrap; past this point that sum fits in 32
  // bits, which the loop below relies on.
  if (count > UINT32_MAX - size_) {
    status_ = kStatusOutOfMemory;
    return false;
  }
  // Doubling keeps a long write linear.
  uint32_t capacity = capacity_ < 64 ? 64 : capacity_;
  // With size 60, capacity 64 and count 100, the capacity goes 64, 128, 256 and stops, since 256 -
  // 60 covers 100. When doubling would overflow, the exact size needed is taken instead, which
  // ends the loop at once.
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

// Only checks that count bytes are there; the position does not move. ReadString uses this to test
// a length before it claims memory for the text.
bool CParseArchive::Take(uint32_t count) {
  if (status_ != 0) return false;
  if (count > GetFreeBytes()) {
    status_ = kArchiveStatusDamaged;
    return false;
  }
  return true;
}

bool CParseArchive::WriteBytes(const uint8_t* bytes, uint32_t count) {
  if (status_ != 0 || !Reserve(count)) return false;
  // A zero count may come with a null pointer or a null buffer, which memcpy must not be given
  // even for no bytes.
  if (count != 0) std::memcpy(bytes_ + size_, bytes, count);
  size_ += count;
  return true;
}

bool CParseArchive::WriteByte(uint8_t value) { return WriteBytes(&value, 1); }

bool CParseArchive::WriteUInt32(uint32_t value) {
  if (status_ != 0 || !Reserve(4)) return false;
  PutUInt32Unchecked(bytes_ + size_, value);
  size_ += 4;
  return true;
}

bool CParseArchive::WriteInt32(int32_t value) {
  return WriteUInt32(static_cast<uint32_t>(value));
}

// The length goes first and no terminator is written, so a text may contain zero bytes. An empty
// text takes just the 4 bytes of its length.
bool CParseArchive::WriteString(const CRefString& text) {
  const uint32_t length = text.GetLength();
  return WriteUInt32(length) &&
         WriteBytes(reinterpret_cast<const uint8_t*>(text.GetText()), length);
}

// Answers a pointer into the archive's own buffer and moves past the bytes. The pointer holds only
// until the buffer is replaced by Grow or deleted with the archive, so callers use or copy the
// bytes at once. Null means failure and nothing else.
const uint8_t* CParseArchive::TakeBytes(uint32_t count) {
  if (!Take(count)) return nullptr;
  // An archive without bytes still answers zero bytes with a place.
  static constexpr uint8_t kNoBytes[1] = {};
  if (bytes_ == nullptr) return kNoBytes;
  const uint8_t* at = bytes_ + position_;
  position_ += count;
  return at;
}

bool CParseArchive::ReadBytes(uint8_t* bytes, uint32_t count) {
  const uint8_t* at = TakeBytes(count);
  if (at == nullptr) return false;
  if (count != 0) std::memcpy(bytes, at, count);
  return true;
}

bool CParseArchive::ReadString(CRefString& text) {
  uint32_t length = 0;
  // The length is checked against the bytes left before anything is claimed, so a wrong length
  // ends here as damage. This also means the TakeBytes below cannot fail for lack of bytes.
  if (!ReadUInt32(length) || !Take(length)) return false;
  if (length != 0 && !Claim(length + kBlockOverhead)) return false;
  const uint8_t* at = TakeBytes(length);
  text = CRefString::FromBytes(reinterpret_cast<const char*>(at), length);
  return true;
}

// Rejects a count whose items could not fit in the bytes left even at their smallest size. The
// product is formed in 64 bits: 400,000,000 items of 13 bytes make 5,200,000,000, more than 32
// bits hold. A minimum of 0 counts as 1, so the free bytes bound every count.
bool CParseArchive::CheckCount(uint32_t count, uint32_t minItemBytes) {
  if (status_ != 0) return false;
  const uint64_t needed = static_cast<uint64_t>(count) * (minItemBytes == 0 ? 1 : minItemBytes);
  if (needed > GetFreeBytes()) {
    status_ = kArchiveStatusDamaged;
    return false;
  }
  return true;
}

// Keeps a running total of the memory that reading will use and refuses once it would pass an
// allowance that grows with the archive's size. This covers what CheckCount cannot: items that are
// small in the stream but large in memory.
bool CParseArchive::Claim(uint64_t bytes) {
  if (status_ != 0) return false;
  const uint64_t allowance = kArchiveAllowanceBase + kArchiveAllowancePerByte * size_;
  // The total is compared by subtraction so that a large request cannot wrap the sum; a refused
  // claim is not added, which keeps claimed_ within the allowance.
  if (bytes > allowance - claimed_) {
    status_ = kArchiveStatusDamaged;
    return false;
  }
  claimed_ += bytes;
  return true;
}

// --- Announced items and nesting ---

CArchiveItems::~CArchiveItems() {
  // Gives back what is still held for items that were never begun, so a reader may return early
  // from the middle of its loop. After a complete loop pending_ is 0 and nothing changes.
  archive_.held_ -= pending_ * minItemBytes_;
}

// Holds the smallest size of each announced item, so that held_ states what is still owed to them.
// For 3 items of 13 bytes it rises by 39; the first BeginItem lowers that to 26, and leaving then
// lets the destructor return the 26. One object serves one list at a time.
bool CArchiveItems::Announce(uint32_t count) {
  assert(pending_ == 0);
  if (!archive_.CheckCount(count, minItemBytes_)) return false;
  // CheckCount has shown that count * minItemBytes_ fits in the free bytes.
  archive_.held_ += count * minItemBytes_;
  pending_ = count;
  return true;
}

// Must come just before the item is read: the item's own share is released for it, while the share
// of the items after it stays held.
void CArchiveItems::BeginItem() {
  assert(pending_ > 0);
  --pending_;
  archive_.held_ -= minItemBytes_;
}

// The level is counted before the test, and going too deep marks the whole archive damaged.
// Callers must still ask IsAccepted and return, because a constructor cannot stop them.
CArchiveNesting::CArchiveNesting(CParseArchive& archive) : archive_(archive) {
  ++archive_.nesting_;
  if (!IsAccepted()) archive_.SetFailure(kArchiveStatusDamaged);
}

// --- Values ---

bool WriteBitSet(CParseArchive& archive, const CBitSet& bits) {
  // Stores the status, the bit count and a presence byte; only a set with storage adds its byte
  // count, the bit count again and the bytes. The repeated count lets ReadBitSet check the two
  // parts against each other.
  const uint32_t byteCount = bits.GetByteCount();
  if (!archive.WriteInt32(bits.GetStatus()) || !archive.WriteUInt32(bits.GetBitCount()) ||
      !archive.WriteByte(bits.IsNull() ? 0 : 1)) {
    return false;
  }
  if (bits.IsNull()) return true;
  // The storage is always exactly as large as the bit count needs.
  if (!archive.WriteUInt32(byteCount) || !archive.WriteUInt32(bits.GetBitCount())) return false;
  for (uint32_t i = 0; i < byteCount; ++i) {
    if (!archive.WriteByte(bits.GetByte(i))) return false;
  }
  return archive.IsOk();
}

bool ReadBitSet(CParseArchive& archive, CBitSet& bits) {
  bits.Clear();
  int32_t status = 0;
  uint32_t bitCount = 0;
  uint8_t present = 0;
  if (!archive.ReadInt32(status) || !archive.ReadUInt32(bitCount) || !archive.ReadByte(present)) {
    return false;
  }
  // A bodiless set sizes nothing now, but its first change would.
  if (bitCount > kArchiveMaxBitSetBits || present > 1) return Damaged(archive);
  // Filled as a local value and assigned at the end, so a failure on the way leaves the caller's
  // set cleared, not half read.
  CBitSet read(bitCount);
  if (present == 1) {
    uint32_t byteCount = 0;
    uint32_t storageBits = 0;
    if (!archive.ReadUInt32(byteCount) || !archive.ReadUInt32(storageBits)) return false;
    // SetBytes below gets as many bytes as the stream names, so that number must be exactly what
    // the bit count calls for, neither fewer nor more.
    if (byteCount != CBitSet::ByteCountFor(bitCount) || storageBits != bitCount) {
      return Damaged(archive);
    }
    const uint8_t* stored = archive.TakeBytes(byteCount);
    if (stored == nullptr || !archive.Claim(byteCount + kBlockOverhead)) return false;
    if (!read.MakeUnique()) return OutOfMemory(archive);
    read.SetBytes(stored, byteCount);
  }
  bits.Assign(read);
  return true;
}

// Type 1 byte, status 4, text length 4 plus the text, number 4: a value without text takes 1 + 4 +
// 4 + 4 = 13 bytes. ReadSlotTable recognises empty slots by this layout, so a change here affects
// it too.
bool WriteTaggedValue(CParseArchive& archive, const CTaggedValue& value) {
  return archive.WriteByte(static_cast<uint8_t>(value.GetType())) &&
         archive.WriteInt32(value.GetStatus()) && archive.WriteString(value.GetStoredText()) &&
         archive.WriteInt32(value.GetStoredNumber());
}

bool ReadTaggedValue(CParseArchive& archive, CTaggedValue& value) {
  value = CTaggedValue();
  uint8_t type = 0;
  int32_t status = 0;
  CRefString text;
  int32_t number = 0;
  if (!archive.ReadByte(type) || !archive.ReadInt32(status) || !archive.ReadString(text) ||
      !archive.ReadInt32(number)) {
    return false;
  }
  // Both members are kept whatever the type; the last setter fixes it.
  value.SetText(text);
  value.SetInteger(number);
  switch (type) {
    case CTaggedValue::kTypeEmpty:
      value.SetEmpty();
      break;
    // SetInteger was the last setter called above, so the type is already right.
    case CTaggedValue::kTypeInteger:
      break;
    case CTaggedValue::kTypeText:
      value.SetText(text);
      break;
    case CTaggedValue::kTypeFlag:
      value.SetFlag(number);
      break;
    case CTaggedValue::kTypeOtherText:
      value.SetOtherText(text);
      break;
    default:
      // The setters above have already filled the value, so it is emptied again before an unknown
      // type is reported.
      value = CTaggedValue();
      return Damaged(archive);
  }
  value.SetStatus(status);
  return true;
}

bool WriteTaggedValueArray(CParseArchive& archive, const CTaggedValueArray& values) {
  if (!archive.WriteUInt32(values.GetCount()) || !archive.WriteInt32(values.GetStatus())) {
    return false;
  }
  for (uint32_t i = 0; i < values.GetCount(); ++i) {
    if (!WriteTaggedValue(archive, values.GetAt(i))) return false;
  }
  return archive.IsOk();
}

bool ReadTaggedValueArray(CParseArchive& archive, CTaggedValueArray& values) {
  values.Clear();
  uint32_t count = 0;
  int32_t status = 0;
  CArchiveItems items(archive, kArchiveMinTaggedValueBytes);
  if (!archive.ReadUInt32(count) || !archive.ReadInt32(status) || !items.Announce(count)) {
    return false;
  }
  // An empty array allocates nothing and so claims nothing. With 3 values the claim below is for 3
  // + 5 = 8.
  if (count == 0) return true;
  // Reserve makes room for the index asked for and five more.
  if (!archive.Claim((static_cast<uint64_t>(count) + 5) * sizeof(CTaggedValue))) return false;
  if (!values.Reserve(count)) return OutOfMemory(archive);
  for (uint32_t i = 0; i < count; ++i) {
    items.BeginItem();
    CTaggedValue value;
    if (!ReadTaggedValue(archive, value)) return false;
    if (!values.Append(value)) return OutOfMemory(archive);
  }
  return true;
}

bool WriteSlotTable(CParseArchive& archive, const CSlotTable& table) {
  if (!archive.WriteByte(table.IsNull() ? 0 : 1) || !archive.WriteInt32(table.GetStatus())) {
    return false;
  }
  if (table.IsNull()) return true;
  // The body's own status only ever copies that of the body it was cloned
  // from, which starts at 0: no table can report another.
  if (!archive.WriteInt32(0)) return false;
  // The number of slots is not stored, so changing kSlotCount changes the format, and archives
  // written before would no longer line up.
  for (int32_t slot = 0; slot < CSlotTable::kSlotCount; ++slot) {
    if (!WriteTaggedValue(archive, table.GetSlot(slot))) return false;
  }
  return archive.IsOk();
}

bool ReadSlotTable(CParseArchive& archive, CSlotTable& table) {
  table.Release();
  uint8_t present = 0;
  int32_t status = 0;
  if (!archive.ReadByte(present) || !archive.ReadInt32(status)) return false;
  if (present == 0) return true;
  if (present != 1) return Damaged(archive);
  int32_t bodyStatus = 0;
  CArchiveItems items(archive, kArchiveMinTaggedValueBytes);
  if (!archive.ReadInt32(bodyStatus) || !items.Announce(CSlotTable::kSlotCount) ||
      !archive.Claim(CSlotTable::kSlotCount * sizeof(CTaggedValue) + kBlockOverhead)) {
    return false;
  }
  // Done before the loop so that a table stored as present has a body even when every slot in it
  // is passed over.
  if (!table.MakeUnique()) return OutOfMemory(archive);
  for (int32_t slot = 0; slot < CSlotTable::kSlotCount; ++slot) {
    items.BeginItem();
    // Most slots of a reading hold the empty value with every member 0,
    // which a slot never written answers as well: those are passed over
    // rather than stored, so the table's body holds only the real values.
    if (IsZeroTaggedValue(archive.PeekBytes(kArchiveMinTaggedValueBytes))) {
      // The bytes were only looked at so far; they must still be taken, or the next slot would
      // read them again.
      static_cast<void>(archive.TakeBytes(kArchiveMinTaggedValueBytes));
      continue;
    }
    CTaggedValue value;
    if (!ReadTaggedValue(archive, value)) return false;
    table.SetSlot(slot, value);
  }
  return true;
}

bool WriteFeatureSpec(CParseArchive& archive, const CFeatureSpec& spec) {
  return archive.WriteString(spec.GetName()) && WriteTaggedValueArray(archive, spec.GetValues());
}

bool ReadFeatureSpec(CParseArchive& archive, CFeatureSpec& spec) {
  spec = CFeatureSpec();
  CRefString name;
  if (!archive.ReadString(name)) return false;
  spec.SetName(name);
  return ReadTaggedValueArray(archive, spec.GetValues());
}

bool WriteFeatureSpecSet(CParseArchive& archive, const CFeatureSpecSet& specs) {
  if (!archive.WriteUInt32(specs.GetCount()) || !archive.WriteInt32(specs.GetStatus())) {
    return false;
  }
  for (uint32_t i = 0; i < specs.GetCount(); ++i) {
    if (!WriteFeatureSpec(archive, specs.GetAt(i))) return false;
  }
  return archive.IsOk();
}

// Memory is claimed in three steps: the array of specs, the values inside ReadFeatureSpec, and the
// copy that Append makes. A spec with 3 values claims 8 for reading them and 8 more for the copy.
bool ReadFeatureSpecSet(CParseArchive& archive, CFeatureSpecSet& specs) {
  specs.Clear();
  uint32_t count = 0;
  int32_t status = 0;
  CArchiveItems items(archive, kArchiveMinFeatureSpecBytes);
  if (!archive.ReadUInt32(count) || !archive.ReadInt32(status) || !items.Announce(count)) {
    return false;
  }
  if (count == 0) return true;
  if (!archive.Claim((static_cast<uint64_t>(count) + 5) * sizeof(CFeatureSpec))) return false;
  if (!specs.Reserve(count)) return OutOfMemory(archive);
  for (uint32_t i = 0; i < count; ++i) {
    items.BeginItem();
    CFeatureSpec spec;
    if (!ReadFeatureSpec(archive, spec)) return false;
    // The set stores a copy of the values.
    const uint64_t copied = spec.GetValues().GetCount() + 5;
    if (!archive.Claim(copied * sizeof(CTaggedValue))) return false;
    if (!specs.Append(spec)) return OutOfMemory(archive);
  }
  return true;
}

// --- Readings ---

namespace {

// The members of a reading as they are stored, before a body gets them.
struct SStoredReading {
  int32_t status = 0;
  CRefString text;
  CRefString entryText;
  uint8_t category = 0;
  uint8_t mark = 0;
  CAttributeSet attributes;
  CFeatureSpecSet featureSpecs;
  CFeatureVector features;
  CRefString string2;
  int32_t index = -1;
  int32_t language = 0;
  CSlotTable slots;
  CFeatureVector agreement;
  CFeatureVector person;
};

// Needs a handle with a body, since the body's status is read without a test; WriteInfoHandle
// makes sure of that. The order of the calls is the stored order and must match ReadStoredReading.
bool WriteReading(CParseArchive& archive, const CTransInfoHandle& handle) {
  return archive.WriteInt32(handle.GetBody()->GetStatus()) &&
         archive.WriteString(handle.GetText()) && archive.WriteString(handle.GetEntryText()) &&
         archive.WriteByte(handle.GetCategory()) && archive.WriteByte(handle.GetMark()) &&
         WriteBitSet(archive, handle.GetAttributes()) &&
         WriteFeatureSpecSet(archive, handle.GetFeatureSpecs()) &&
         WriteBitSet(archive, handle.GetFeatures()) &&
         archive.WriteString(handle.GetString2()) && archive.WriteInt32(handle.GetIndex()) &&
         archive.WriteInt32(handle.GetLanguage()) &&
         WriteSlotTable(archive, handle.GetSlotTable()) &&
         WriteBitSet(archive, handle.GetAgreementFeatures()) &&
         WriteBitSet(archive, handle.GetPersonFeatures());
}

// The && chain runs from left to right and stops at the first failure, so its order is the
// stream's order. Whatever was read before a failure stays in r, which the caller then discards.
bool ReadStoredReading(CParseArchive& archive, SStoredReading& r) {
  return archive.ReadInt32(r.status) && archive.ReadString(r.text) &&
         archive.ReadString(r.entryText) && archive.ReadByte(r.category) &&
         archive.ReadByte(r.mark) && ReadBitSet(archive, r.attributes) &&
         ReadFeatureSpecSet(archive, r.featureSpecs) && ReadBitSet(archive, r.features) &&
         archive.ReadString(r.string2) && archive.ReadInt32(r.index) &&
         archive.ReadInt32(r.language) && ReadSlotTable(archive, r.slots) &&
         ReadBitSet(archive, r.agreement) && ReadBitSet(archive, r.person);
}

// Builds the reading through the handle interface: the whole-reading
// assignment from an entry reading is the one way in for the language and
// string 2 (it also makes the handle's own body); every member it derives
// is then overwritten with the stored one.
bool RestoreReading(const SStoredReading& r, CTransInfoHandle& handle) {
  const CEntryInfoHandle entry =
      MakeEntryInfoHandle(r.text, r.category, r.mark, CFeatureVector(), CAttributeSet(),
                          CRefString(), r.string2, CRefString());
  if (entry.IsNull()) return false;
  handle.AssignFrom(CRefString(), entry, 1, r.language);
  if (handle.IsNull()) return false;
  handle.EntryTextRef() = r.entryText;
  handle.AttributesRef() = r.attributes;
  handle.FeatureSpecsRef() = r.featureSpecs;
  handle.SetIndex(r.index);
  handle.FeaturesRef() = r.features;
  handle.AgreementFeaturesRef() = r.agreement;
  handle.PersonFeaturesRef() = r.person;
  handle.SlotTableRef() = r.slots;
  CInfoBody* body = handle.MakeUnique();
  // Assigning the feature specs gives no answer of its own, so a copy that failed shows only in
  // their status. ReadInfoHandle reports a false answer from here as out of memory.
  if (body == nullptr || handle.GetFeatureSpecs().GetStatus() != 0) return false;
  // Set on the body that MakeUnique has just answered, so the stored status cannot reach a body
  // shared with another handle.
  body->SetStatus(r.status);
  return true;
}

}  // namespace

// --- The element functions ---

bool ReadTransElementBase(CParseArchive& archive, CTransElement& element) {
  int32_t status = 0;
  if (!archive.ReadInt32(status)) return false;
  element.SetStatus(status);
  // The reference count is not in the stream: it describes sharing in memory, and an element just
  // read has one owner.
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
  handle.ReleaseBody();
  uint8_t present = 0;
  int32_t status = 0;
  if (!archive.ReadByte(present) || !archive.ReadInt32(status)) return false;
  if (present == 0) return true;
  if (present != 1) return Damaged(archive);
  // The reading is collected here first and the handle is built only once every member has been
  // read, so damaged data leaves the handle without a body.
  SStoredReading stored;
  if (!ReadStoredReading(archive, stored)) return false;
  // The entry reading the restore goes through, and the handle's body.
  if (!archive.Claim(2 * sizeof(CTransInfoBody))) return false;
  if (!RestoreReading(stored, handle)) {
    handle.ReleaseBody();
    return OutOfMemory(archive);
  }
  return true;
}

bool WriteInfoHandle(CParseArchive& archive, const CTransInfoHandle& handle) {
  const bool present = !handle.IsNull();
  if (!archive.WriteByte(present ? 1 : 0) || !archive.WriteInt32(handle.GetStatus())) {
    return false;
  }
  return !present || WriteReading(archive, handle);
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

// The type is stored in one byte, which is enough for the defined types 0 to 4. The positions
// stand between the type and the two counts, and ReadCompoundElement expects them there.
bool WriteCompoundElement(CParseArchive& archive, const CCompound& compound) {
  return WriteTransElementBase(archive, compound) &&
         archive.WriteByte(static_cast<uint8_t>(compound.GetType())) &&
         WriteTransWordArray(archive, compound.GetPositions()) &&
         archive.WriteInt32(compound.GetSourceCount()) &&
         archive.WriteInt32(compound.GetTargetCount());
}

// The kind byte decides which element is made, and the element then reads its own content. A
// compound's positions hold alternatives that are references too, so this can be entered again
// before it returns; the nesting object counts those levels.
bool ReadPairRef(CParseArchive& archive, CPairRef& ref) {
  ref.ReleaseElement();
  const CArchiveNesting nesting(archive);
  uint8_t kind = 0;
  if (!nesting.IsAccepted() || !archive.ReadByte(kind)) return false;
  CTransElement* element = nullptr;
  switch (kind) {
    case kElementKindNone:
      return true;
    case kElementKindPair:
      if (!archive.Claim(sizeof(CPair))) return false;
      element = NewElement<CPair>();
      break;
    case kElementKindCompound:
      if (!archive.Claim(sizeof(CCompound))) return false;
      element = NewElement<CCompound>();
      break;
    default:
      return Damaged(archive);
  }
  if (element == nullptr) {
    ref.SetStatus(kStatusOutOfMemory);
    return OutOfMemory(archive);
  }
  // AdoptElement expects the count to be set already. Adopting before Read gives the element an
  // owner at once, so if Read fails, the partly read element is released along with the reference
  // and does not leak.
  element->SetRefCount(1);
  ref.AdoptElement(element);
  return element->Read(archive);
}

// Writes the element's content for each reference, without noting that it may be shared. Two
// references to one element therefore read back as two separate elements with equal content. The
// nesting limit applies here as well, so a structure too deep to be read is refused when it is
// written.
bool WritePairRef(CParseArchive& archive, const CPairRef& ref) {
  const CArchiveNesting nesting(archive);
  if (!nesting.IsAccepted()) return false;
  const CTransElement* element = ref.GetElement();
  if (element == nullptr) return archive.WriteByte(kElementKindNone);
  return archive.WriteByte(static_cast<uint8_t>(element->GetKind())) && element->Write(archive);
}
