#include "platform/Clock.h"

#include <time.h>

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
constexpr uint64_t kTicksPerSecond = 10000000;

// The local time zone's offset from UTC at that moment, in seconds (0 when
// the time cannot be broken down).
int64_t LocalOffsetSeconds(time_t moment) {
  // localtime_r need not look at TZ again; tzset makes a changed zone count.
  tzset();
  struct tm local;
  if (localtime_r(&moment, &local) == nullptr) return 0;
  return static_cast<int64_t>(local.tm_gmtoff);
}

}  // namespace

uint64_t LocalFileTimeOf(int64_t unixSeconds, uint32_t milliseconds) {
  const int64_t localSeconds =
      unixSeconds + LocalOffsetSeconds(static_cast<time_t>(unixSeconds)) + kSecondsFrom1601To1970;
  if (localSeconds < 0) return 0;
  // Integer arithmetic throughout: a double holds only 53 bits, too few for
  // today's tick counts (about 2^57), and would blur the low digits.
  return static_cast<uint64_t>(localSeconds) * kTicksPerSecond +
         static_cast<uint64_t>(milliseconds % 1000) * kFileTimeTicksPerMillisecond;
}

uint64_t GetLocalFileTime() {
  struct timespec now;
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
  return LocalFileTimeOf(static_cast<int64_t>(now.tv_sec),
                         static_cast<uint32_t>(now.tv_nsec / 1000000));
}
