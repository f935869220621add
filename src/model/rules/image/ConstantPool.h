// CConstantPool: the constants of one compiled procedure, the object paths
// and the tagged values its instructions name by 1-based 16-bit index (0
// means "no constant"). Equal constants are stored once: adding a constant
// answers the index of the first equal one already held.
//
// The pool image (Serialize/Deserialize) is part of the compiled procedure
// image, little-endian throughout:
//   O (16 bits), then O times: item length (16 bits), object-path item;
//   V (16 bits), then V times: item length (16 bits), tagged-value item.
// Object-path item: 0x10; per tree-path step 0x80 kind node-kind child;
// then, each only when not 0 and in this order, 0x81 part (1 byte), 0x83
// CPair index (4), 0x84 Trans index (4), 0x85 part of speech (1), 0x82
// side (1); then 0x86. Tagged-value item: the type byte, then the number
// (types 1 and 3, 4 bytes) or the text and a zero byte (types 2 and 4).
// Types 3 and 4 read back as 1 and 2.
//
// Owns its arrays; copying is explicit (Assign). Statuses, sticky until
// Clear: 3000 out of memory (that array emptied), 3001 a malformed
// object-path item, 1 a malformed pool image (the pool is then empty),
// 3002 a lookup beyond the entries, 3050 a 65,536th constant of one kind or
// a pool image past 65,535 bytes, neither of which 16-bit indexes and
// lengths could represent. Once the status is set, additions answer 0 and
// Serialize answers nothing.
#pragma once

#include <cstdint>

#include "base/strings/BlockDyn.h"
#include "base/strings/ByteCoding.h"
#include "model/rules/image/PoolEntries.h"
#include "model/grammar/TaggedValue.h"
#include "model/rules/ObjectPath.h"

namespace constant_pool_detail {
struct SObjectPathTraits {
  static uint32_t Hash(const CObjectPath& path);
  static bool Equals(const CObjectPath& a, const CObjectPath& b) { return a.Equals(b); }
};
struct SValueTraits {
  static uint32_t Hash(const CTaggedValue& value);
  static bool Equals(const CTaggedValue& a, const CTaggedValue& b) { return a.Equals(b); }
};
}  // namespace constant_pool_detail

class CConstantPool {
 public:
  // The largest pool image and item length that 16 bits can state.
  static constexpr uint32_t kMaxImageLength = 65535;

  CConstantPool() = default;
  CConstantPool(const CConstantPool&) = delete;
  CConstantPool& operator=(const CConstantPool&) = delete;

  int32_t GetStatus() const { return status_; }

  // Adding: the index of the first equal entry, or of a new one. 0 for an
  // empty path or a value of type 0, when the status is set, and when the
  // constant cannot be stored (3000, or 3050 past 65,535 entries).
  uint16_t AddObjectPath(const CObjectPath& path);
  uint16_t AddValue(const CTaggedValue& value);

  // Reading: index 0 gives the empty constant; an index beyond the entries
  // gives it too and sets status 3002. A reference stays valid until the
  // next addition.
  CTaggedValue GetValue(uint16_t index);
  const CObjectPath& GetObjectPath(uint16_t index);
  // The same without touching the status: null for 0 or an index beyond.
  const CTaggedValue* FindValue(uint16_t index) const;
  const CObjectPath* FindObjectPath(uint16_t index) const;

  // The number of constants of each kind (the array counts less one).
  uint32_t GetObjectPathCount() const { return paths_.Size(); }
  uint32_t GetValueCount() const { return values_.Size(); }

  // Takes over the other pool's entries and status (a failure to copy sets
  // 3000).
  void Assign(const CConstantPool& other);
  // Empties both arrays and clears the status.
  void Clear();

  // The pool image; the empty block when the status is set or the image
  // would pass 65,535 bytes (status 3050).
  CBlockDyn Serialize();
  // The length of the pool image (65,536 for any length past 65,535).
  uint32_t GetImageLength() const;
  // Writes the pool image; false, writing nothing, as Serialize refuses.
  [[nodiscard]] bool WriteImage(CByteWriter& out);
  // Replaces the entries by those of a pool image of exactly `length`
  // bytes. A truncated or inconsistent image, or one with bytes left over,
  // leaves the pool empty with status 1 (3001 for a malformed object-path
  // item). Nothing is read outside the given bytes. Nothing happens when
  // the status is already set; an empty image gives an empty pool.
  // REQUIRES: data holds length bytes (it may be null only for 0).
  [[nodiscard]] bool Deserialize(const uint8_t* data, uint32_t length);
  [[nodiscard]] bool Deserialize(const CBlockDyn& image) {
    return Deserialize(image.GetData(), image.GetLength());
  }

 private:
  void Fail(int32_t status);

  int32_t status_ = 0;
  CPoolEntries<CObjectPath, constant_pool_detail::SObjectPathTraits> paths_;
  CPoolEntries<CTaggedValue, constant_pool_detail::SValueTraits> values_;
};

// The object-path item of a path (0x10 ... 0x86) and the tagged-value item
// of a value: their lengths, and writing them.
uint32_t ObjectPathItemLength(const CObjectPath& path);
void WriteObjectPathItem(const CObjectPath& path, CByteWriter& out);
uint32_t TaggedValueItemLength(const CTaggedValue& value);
void WriteTaggedValueItem(const CTaggedValue& value, CByteWriter& out);
