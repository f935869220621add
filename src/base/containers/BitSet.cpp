/*
 * Carries out the copy-on-write side of a bit set and its whole-set operations. The functions here
 * that write bits first go through MakeUnique, which gives the set bytes of its own, and give up
 * when it answers false. Operations that could bring in bits past the bit count end by masking the
 * last byte, and the byte-wise comparisons rely on that.
 */
#include "base/containers/BitSet.h"

#include <cstring>
#include <new>

#include "base/core/Status.h"

// Called with a non-null body of a large set, as ReleaseBody checks. The body is raw memory
// holding only plain data, so no destructor has to run.
void CBitSet::DropBody() {
  if (--store_.body->refCount <= 0) ::operator delete(store_.body);
  store_.body = nullptr;
}

CBitSet::SBitBody* CBitSet::AllocateBody() {
  const uint32_t byteCount = GetByteCount();
  // Header and bits share one block, so a single delete frees both.
  void* block = ShouldFailAllocation(kBitSetAllocations)
                    ? nullptr
                    : ::operator new(sizeof(SBitBody) + byteCount, std::nothrow);
  if (block == nullptr) {
    status_ = static_cast<int16_t>(kStatusOutOfMemory);
    return nullptr;
  }
  SBitBody* body = static_cast<SBitBody*>(block);
  body->refCount = 1;
  body->bitCount = bitCount_;
  body->byteCount = byteCount;
  return body;
}

bool CBitSet::MakeUnique() {
  if (IsSmall()) {
    if (!local_) MakeLocal();
    return true;
  }
  SBitBody* const old = store_.body;
  if (old != nullptr && old->refCount <= 1) return true;
  SBitBody* body = AllocateBody();
  if (body != nullptr) {
    if (old != nullptr)
      std::memcpy(body->Bytes(), old->Bytes(), body->byteCount);
    else
      std::memset(body->Bytes(), 0, body->byteCount);
  }
  // The old share is dropped only after its bytes are copied. It goes on failure too, leaving this
  // set bodiless while the other holders keep their bits.
  ReleaseBody();
  store_.body = body;
  return body != nullptr;
}

void CBitSet::MaskTail() {
  // With 300 bits there are 38 bytes and 300 & 7 is 4, so the last byte keeps only its low four
  // bits (mask 0x0F).
  if ((bitCount_ & 7) != 0) Bytes()[GetByteCount() - 1] &= TailMask();
}

bool CBitSet::IsEmpty() const {
  if (IsNull()) return true;
  const uint8_t* bytes = Bytes();
  const uint32_t byteCount = GetByteCount();
  for (uint32_t i = 0; i < byteCount; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

void CBitSet::SetBit(uint32_t bit, bool value) {
  if (bit >= bitCount_ || !MakeUnique()) return;
  const uint8_t mask = static_cast<uint8_t>(1u << (bit & 7));
  if (value)
    Bytes()[bit >> 3] |= mask;
  else
    Bytes()[bit >> 3] &= static_cast<uint8_t>(~mask);
}

void CBitSet::SetLargeByte(uint32_t index, uint8_t value) {
  if (!MakeUnique()) return;
  Bytes()[index] = value;
  if (index == GetByteCount() - 1) MaskTail();
}

void CBitSet::IntersectWith(const CBitSet& other) {
  if (other.IsNull()) {
    Clear();
    return;
  }
  if (IsNull()) return;
  // Keep the other's bytes alive and unchanged while this set is made
  // unique: both may be the same set or share one body.
  const CBitSet source(other);
  if (!MakeUnique()) return;
  const uint32_t n =
      GetByteCount() < source.GetByteCount() ? GetByteCount() : source.GetByteCount();
  // No masking is needed, since AND can only clear bits.
  for (uint32_t i = 0; i < n; ++i) Bytes()[i] &= source.Bytes()[i];
}

void CBitSet::UnionWith(const CBitSet& other) {
  if (other.IsNull()) return;
  const CBitSet source(other);
  if (!MakeUnique()) return;
  const uint32_t n =
      GetByteCount() < source.GetByteCount() ? GetByteCount() : source.GetByteCount();
  for (uint32_t i = 0; i < n; ++i) Bytes()[i] |= source.Bytes()[i];
  // A longer set may bring bits that lie past this set's bit count.
  MaskTail();
}

bool CBitSet::IsEqual(const CBitSet& other) const {
  if (bitCount_ != other.bitCount_) return false;
  // A set without bytes equals one whose bytes are all zero.
  if (IsNull() || other.IsNull()) return IsEmpty() && other.IsEmpty();
  if (!IsSmall() && store_.body == other.store_.body) return true;
  return std::memcmp(Bytes(), other.Bytes(), GetByteCount()) == 0;
}

uint32_t CBitSet::SetBytes(const uint8_t* bytes, uint32_t count) {
  if (!MakeUnique()) return 0;
  const uint32_t byteCount = GetByteCount();
  const uint32_t n = count < byteCount ? count : byteCount;
  if (n > 0) std::memcpy(Bytes(), bytes, n);
  MaskTail();
  return byteCount;
}

uint32_t CBitSet::GetBytes(uint8_t* buffer, uint32_t count) const {
  const uint32_t byteCount = GetByteCount();
  const uint32_t n = count < byteCount ? count : byteCount;
  // Returns before the copy, so a count of 0 never touches the buffer and serves to ask for the
  // size.
  if (n == 0) return IsNull() ? 0 : byteCount;
  if (IsNull()) {
    std::memset(buffer, 0, n);
    return 0;
  }
  std::memcpy(buffer, Bytes(), n);
  return byteCount;
}
