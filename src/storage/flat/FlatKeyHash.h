// The hash a flat dictionary file takes of a key, for its key filter and
// its memo of answers. It is FNV-1a over the key's bytes, then mixed: the
// state after a key's first bytes depends on those bytes only, so keys
// that share a beginning share that part of the work (the filter is made
// from front-coded keys), and a caller that reads a key byte by byte for
// another reason can hash it on the way. The hash of a key is the same in
// every file.
#pragma once

#include <cstdint>

namespace flat_key_hash {

constexpr uint64_t kStart = 14695981039346656037ull;

inline uint64_t Step(uint64_t state, uint8_t byte) { return (state ^ byte) * 1099511628211ull; }

inline uint64_t Finish(uint64_t state) {
  // FNV leaves the high bits weak; the filter takes its bits from both halves.
  state ^= state >> 33;
  state *= 0xFF51AFD7ED558CCDull;
  state ^= state >> 33;
  return state;
}

// The state after every byte of a key, read once: `kept` tells whether
// each byte is one that stands for itself in stored keys (keptInKeys[byte]),
// so that the state is that of the stored key only then.
inline uint64_t StepKey(const uint8_t* data, uint32_t length, const bool* keptInKeys, bool& kept) {
  uint64_t state = kStart;
  bool own = true;
  for (uint32_t i = 0; i < length; ++i) {
    own &= keptInKeys[data[i]];
    state = Step(state, data[i]);
  }
  kept = own;
  return state;
}

inline uint64_t Of(const uint8_t* data, uint32_t length) {
  uint64_t state = kStart;
  for (uint32_t i = 0; i < length; ++i) state = Step(state, data[i]);
  return Finish(state);
}

}  // namespace flat_key_hash
