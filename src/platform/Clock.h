// The wall clock as the engine's journals stamp it: the local time (the
// time zone's offset and daylight saving applied) counted in 100-ns ticks
// since 1 January 1601, the count Windows keeps in a FILETIME. The count
// advances in whole milliseconds (steps of 10,000 ticks), never finer, so two
// readings within one millisecond are equal. Sets no status and cannot fail:
// a clock that cannot be read answers 0.
#pragma once

#include <cstdint>

// 100-ns ticks in one millisecond.
inline constexpr uint64_t kFileTimeTicksPerMillisecond = 10000;

// The local time now, in 100-ns ticks since 1601, a multiple of
// kFileTimeTicksPerMillisecond.
uint64_t GetLocalFileTime();

// The local time of a moment given in UTC seconds and milliseconds since
// 1970 (the system's epoch), in the same count. Answers 0 before 1601.
uint64_t LocalFileTimeOf(int64_t unixSeconds, uint32_t milliseconds);
