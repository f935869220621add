// CBitSet: a set of bits of a size fixed at construction, a value.
//
// A set of up to kInlineBytes bytes keeps its bytes in the set itself:
// copies copy them, and making, changing and dropping such a set never
// allocates and never fails. A larger set keeps them in a reference-counted
// body that copies share, and every change first makes the body unshared, so
// the other holders keep their bits. Either way a set "without a body" (a
// fresh or cleared one) reads as all zeros, so empty sets cost nothing. Bit
// n lives in byte n / 8 at the value 1 << (n % 8). Bits past the bit count
// are always zero, whatever was written into the last byte, so that the byte
// tests agree with the bits. When a large set's body cannot be allocated
// the status becomes 3000, the set reads as all zeros and the write is
// ignored; the status stays set.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/core/AllocationFailure.h"

// Where bit-set bodies are allocated, for the allocation seam.
inline constexpr CAllocationSite kBitSetAllocations{"bit-set bodies"};

class CBitSet {
 public:
  // The largest set, in bytes, that holds its bytes itself: room for the
  // 25 form bytes of a reading, so readings and their copies allocate
  // nothing for their attribute, form, agreement and person sets.
  static constexpr uint32_t kInlineBytes = 32;

  // Creating, copying and dropping a set are inline: readings hold several
  // sets each and make, copy and drop them by the thousand.
  explicit CBitSet(uint32_t bitCount) : bitCount_(bitCount), status_(0), store_{} {}
  // Same bits: a small set copies them, a large one shares the body.
  CBitSet(const CBitSet& other) : bitCount_(other.bitCount_), status_(0), local_(other.local_) {
    CopyStoreOf(other);
  }
  CBitSet& operator=(const CBitSet& other) {
    Assign(other);
    return *this;
  }
  virtual ~CBitSet() { ReleaseBody(); }

  // Releases this set's bytes and takes the other's bit count and bytes.
  void Assign(const CBitSet& other) {
    if (this == &other) return;
    // Counted up before the release, so sets sharing one body stay sound.
    if (!other.IsSmall() && other.store_.body != nullptr) ++other.store_.body->refCount;
    ReleaseBody();
    bitCount_ = other.bitCount_;
    local_ = other.local_;
    std::memcpy(&store_, &other.store_, sizeof store_);
  }

  int32_t GetStatus() const { return status_; }
  uint32_t GetBitCount() const { return bitCount_; }
  uint32_t GetByteCount() const { return ByteCountFor(bitCount_); }

  // No bytes at all (a bodiless set is empty; an empty set may have a body).
  bool IsNull() const { return IsSmall() ? !local_ : store_.body == nullptr; }
  // Releases the body: every bit reads zero.
  void Clear() { ReleaseBody(); }
  bool IsEmpty() const;

  // A bit at or beyond the bit count is never changed and reads 0.
  void SetBit(uint32_t bit, bool value);
  bool TestBit(uint32_t bit) const {
    return !IsNull() && bit < bitCount_ && (Bytes()[bit >> 3] & (1u << (bit & 7))) != 0;
  }

  // Byte `index` of the set (bits 8 * index to 8 * index + 7); 0 without a
  // body or at or past the byte count.
  uint8_t GetByte(uint32_t index) const {
    return (!IsNull() && index < GetByteCount()) ? Bytes()[index] : 0;
  }
  // `MakeUnique`, then byte `index` becomes `value` (bits past the bit count
  // stay zero). An index at or past the byte count changes nothing and makes
  // no body.
  void SetByte(uint32_t index, uint8_t value) {
    const uint32_t byteCount = GetByteCount();
    if (index >= byteCount) return;
    if (!IsSmall()) {
      SetLargeByte(index, value);
      return;
    }
    if (!local_) MakeLocal();
    store_.bytes[index] = index + 1 == byteCount ? static_cast<uint8_t>(value & TailMask()) : value;
  }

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

  // Gives this set bytes of its own (zeroed ones when it had none).
  // Answers false, with status 3000 and no body, when a large set's body
  // could not be allocated; a small set always succeeds.
  bool MakeUnique();
  // Drops this set's bytes (a large set's reference to its body).
  void ReleaseBody() {
    if (IsSmall()) {
      local_ = false;
    } else if (store_.body != nullptr) {
      DropBody();
    }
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

  bool IsSmall() const { return bitCount_ <= kInlineBytes * 8u; }
  // The value of the last byte's bits that lie within the bit count.
  uint8_t TailMask() const {
    const uint32_t usedBits = bitCount_ & 7;
    return usedBits == 0 ? uint8_t{0xFF} : static_cast<uint8_t>((1u << usedBits) - 1);
  }
  // REQUIRES: !IsNull().
  const uint8_t* Bytes() const { return IsSmall() ? store_.bytes : store_.body->Bytes(); }
  uint8_t* Bytes() { return IsSmall() ? store_.bytes : store_.body->Bytes(); }
  // REQUIRES: the store is this set's own (after construction or release).
  void CopyStoreOf(const CBitSet& other) {
    std::memcpy(&store_, &other.store_, sizeof store_);
    if (!IsSmall() && store_.body != nullptr) ++store_.body->refCount;
  }
  // A small set without bytes gets zeroed ones.
  void MakeLocal() {
    std::memset(store_.bytes, 0, sizeof store_.bytes);
    local_ = true;
  }
  // SetByte of a large set, out of line.
  void SetLargeByte(uint32_t index, uint8_t value);
  // A body for this set's bit count, reference count 1, bytes unset; null
  // (and status 3000) on failure.
  SBitBody* AllocateBody();
  // Clears the bits of the last byte that lie past the bit count.
  // REQUIRES: !IsNull().
  void MaskTail();
  // ReleaseBody of a large set with a body: kept out of line, where the
  // last share deletes it.
  void DropBody();

  // The members are ordered so that a set of reading size takes 48 bytes:
  // the only status a set takes is 3000, which 16 bits hold.
  uint32_t bitCount_;
  int16_t status_;
  // A small set: whether it has bytes (store_.bytes); unused for a large one.
  bool local_ = false;
  // Which member counts follows from the bit count: the bytes of a small
  // set, the (possibly null) body of a large one.
  union {
    SBitBody* body;
    uint8_t bytes[kInlineBytes];
  } store_;
};
