// CFlatKeyFilter: a view of a flat dictionary file's key filter, a Bloom
// filter over the hashes (FlatKeyHash.h) of every key the file holds. The
// file makes the filter and owns its bits; the view reads them, so a
// dictionary chain can ask the filters of all its members about a key
// without asking the members. A view lives no longer than its file.
#pragma once

#include <cstdint>

class CFlatKeyFilter {
 public:
  // Positions a key sets: about 1 absent key in 400 passes at 16 bits a key.
  static constexpr uint32_t kProbes = 4;

  CFlatKeyFilter() = default;
  CFlatKeyFilter(const uint64_t* bits, uint64_t bitCount) : bits_(bits), bitCount_(bitCount) {}

  // The filter's bits of a key: kProbes positions from two halves of its
  // hash (double hashing), each scaled into the bit count. The visit
  // answers whether the next position is wanted.
  template <typename Visit>
  static void ForEachBitOfHash(uint64_t hash, uint64_t bitCount, Visit visit) {
    const auto first = static_cast<uint32_t>(hash);
    const auto step = static_cast<uint32_t>(hash >> 32) | 1u;
    for (uint32_t i = 0; i < kProbes; ++i) {
      const uint32_t mixed = first + i * step;
      if (!visit((static_cast<uint64_t>(mixed) * bitCount) >> 32)) return;
    }
  }

  // False only for a key of that hash the file does not hold. One clear
  // bit is enough: most keys asked about are absent.
  bool MayHold(uint64_t hash) const {
    bool held = true;
    ForEachBitOfHash(hash, bitCount_, [&](uint64_t bit) {
      held = (bits_[bit / 64] & (uint64_t{1} << (bit % 64))) != 0;
      return held;
    });
    return held;
  }

 private:
  const uint64_t* bits_ = nullptr;
  uint64_t bitCount_ = 0;
};
