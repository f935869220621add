// The look-up generation: a number that moves whenever something changes
// that can change which tables a look-up has to ask: a table's or a file's
// status, a keyed file opening or closing, a flat file's key filter being
// made, a table switched on or off. A dictionary chain keeps the key
// filters of its members together and answers most missed look-ups from
// them alone; it takes them afresh when the number has moved since.
//
// Moving it is rare (a failure, an open, a filter made once per file);
// reading it is one load. One number serves the whole process: a change in
// one dictionary only makes the others take their filters again.
#pragma once

#include <atomic>
#include <cstdint>

namespace lookup_generation {

inline std::atomic<uint64_t> current{1};

inline uint64_t Current() { return current.load(std::memory_order_acquire); }

inline void Advance() { current.fetch_add(1, std::memory_order_acq_rel); }

}  // namespace lookup_generation
