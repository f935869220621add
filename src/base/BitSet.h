// CBitSet: a set of bits of a size fixed at construction, copied on write.
//
// A value: copies share one reference-counted body and every change first
// makes the body unshared, so the other holders keep their bits. A set with
// no body reads as all zeros, so empty sets cost nothing. Bit n lives in byte
// n / 8 at the value 1 << (n % 8). Bits past the bit count are always zero,
// whatever was written into the last byte, so that the byte tests agree with
// the bits. When a body cannot be allocated the status becomes 3000, the set
// reads as all zeros and the write is ignored; the status stays set.
#pragma once

#include <cstdint>

#include "base/AllocationFailure.h"

// Where bit-set bodies are allocated, for the allocation seam.
inline constexpr CAllocationSite kBitSetAllocations{"bit-set bodies"};

class CBitSet {
 public:
  // Creating, copying and dropping a set are inline: readings hold several
  // sets each and make, copy and drop them by the thousand.
  explicit CBitSet(uint32_t bitCount) : status_(0), bitCount_(bitCount), body_(nullptr) {}
  // Share: same bits, same body.
  CBitSet(const CBitSet& other) : status_(0), bitCount_(other.bitCount_), body_(other.body_) {
    if (body_ != nullptr) ++body_->refCount;
  }
  CBitSet& operator=(const CBitSet& other) {
    Assign(other);
    return *this;
  }
  virtual ~CBitSet() { ReleaseBody(); }

  // Releases this set's body and takes the other's bit count and body.
  void Assign(const CBitSet& other) {
    if (this == &other) return;
    // Counted up before the release, so sets sharing one body stay sound.
    if (other.body_ != nullptr) ++other.body_->refCount;
    ReleaseBody();
    bitCount_ = other.bitCount_;
    body_ = other.body_;
  }

  int32_t GetStatus() const { return status_; }
  uint32_t GetBitCount() const { return bitCount_; }
  uint32_t GetByteCount() const { return ByteCountFor(bitCount_); }

  // No body at all (a bodiless set is empty; an empty set may have a body).
  bool IsNull() const { return body_ == nullptr; }
  // Releases the body: every bit reads zero.
  void Clear() { ReleaseBody(); }
  bool IsEmpty() const;

  // A bit at or beyond the bit count is never changed and reads 0.
  void SetBit(uint32_t bit, bool value);
  bool TestBit(uint32_t bit) const {
    return body_ != nullptr && bit < bitCount_ &&
           (Bytes()[bit >> 3] & (1u << (bit & 7))) != 0;
  }

  // Byte `index` of the set (bits 8 * index to 8 * index + 7); 0 without a
  // body or at or past the byte count.
  uint8_t GetByte(uint32_t index) const {
    return (body_ != nullptr && index < GetByteCount()) ? Bytes()[index] : 0;
  }
  // `MakeUnique`, then byte `index` becomes `value` (bits past the bit count
  // stay zero). An index at or past the byte count changes nothing and makes
  // no body.
  void SetByte(uint32_t index, uint8_t value);

  // AND / OR byte by byte over the shorter of the two byte counts; bytes
  // beyond keep their value. Intersecting with a bodiless set clears this
  // one; uniting with one changes nothing.
  void IntersectWith(const CBitSet& other);
  void UnionWith(const CBitSet& other);
  // Different bit counts are never equal; otherwise the bits are compared.
  bool IsEqual(const CBitSet& other) const;

  // Copies min(byte count, count) raw bytes in; answers the byte count, or 0
  // when no body could be made.
  uint32_t SetBytes(const uint8_t* bytes, uint32_t count);
  // Copies min(byte count, count) bytes out and answers the byte count;
  // without a body that many zero bytes are written and the answer is 0.
  uint32_t GetBytes(uint8_t* buffer, uint32_t count) const;

  // Gives this set a body of its own (a zeroed one when it had none).
  // Answers false, with status 3000 and no body, when allocation failed.
  bool MakeUnique();
  // Drops this set's reference to its body; the pointer becomes null.
  void ReleaseBody() {
    if (body_ != nullptr) DropBody();
  }

  static uint32_t ByteCountFor(uint32_t bitCount) {
    return static_cast<uint32_t>((static_cast<uint64_t>(bitCount) + 7) / 8);
  }

 protected:
  // For kinds of set whose copies carry the status along.
  void CopyStatusFrom(const CBitSet& other) { status_ = other.status_; }

 private:
  struct SBitBody {
    int32_t refCount;
    uint32_t bitCount;
    uint32_t byteCount;
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this + 1); }
  };

  const uint8_t* Bytes() const { return body_->Bytes(); }
  uint8_t* Bytes() { return body_->Bytes(); }
  // A body for this set's bit count, reference count 1, bytes unset; null
  // (and status 3000) on failure.
  SBitBody* AllocateBody();
  // Clears the bits of the last byte that lie past the bit count.
  void MaskTail();
  // ReleaseBody with a body: kept out of line, where the last share
  // deletes it.
  void DropBody();

  int32_t status_;
  uint32_t bitCount_;
  SBitBody* body_;
};
