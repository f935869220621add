#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/Environment.h"

namespace {

// Sets TZ for one test and puts the old value back afterwards.
class CTimeZone {
 public:
  explicit CTimeZone(const char* zone) {
    wasSet_ = PlatformGetEnv("TZ", old_);
    PlatformSetEnv("TZ", zone);
  }
  ~CTimeZone() { PlatformSetEnv("TZ", wasSet_ ? old_.c_str() : nullptr); }
  CTimeZone(const CTimeZone&) = delete;
  CTimeZone& operator=(const CTimeZone&) = delete;

 private:
  std::string old_;
  bool wasSet_ = false;
};

struct SClockCase {
  const char* zone;
  int64_t unixSeconds;
  uint32_t milliseconds;
  uint64_t ticks;
};

TEST(ClockTest, LocalTimeCountsTicksSince1601WithTheZonesOffset) {
  const SClockCase cases[] = {
      // The system's epoch is 11,644,473,600 seconds after 1601.
      {"UTC0", 0, 0, 116444736000000000ULL},
      {"UTC0", 1704067200, 0, 133485408000000000ULL},
      // Milliseconds count in steps of 10,000 ticks.
      {"UTC0", 1704067200, 1, 133485408000010000ULL},
      {"UTC0", 1704067200, 999, 133485408009990000ULL},
      // One hour east of UTC is one hour later in local time, west earlier.
      {"CET-1", 1704067200, 0, 133485408000000000ULL + 36000000000ULL},
      {"EST5", 1704067200, 250, 133485408000000000ULL - 5 * 36000000000ULL + 2500000ULL},
      // Summer time in a zone with daylight saving: two hours east in July.
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1719792000, 0, 133642656000000000ULL + 72000000000ULL},
  };
  for (const SClockCase& c : cases) {
    CTimeZone zone(c.zone);
    EXPECT_EQ(LocalFileTimeOf(c.unixSeconds, c.milliseconds), c.ticks)
        << c.zone << " at " << c.unixSeconds;
  }
}

TEST(ClockTest, MomentsBefore1601AnswerZero) {
  CTimeZone zone("UTC0");
  EXPECT_EQ(LocalFileTimeOf(-11644473601LL, 0), 0u);
  EXPECT_EQ(LocalFileTimeOf(-11644473600LL, 5), 50000u);
}

TEST(ClockTest, NowIsWholeMillisecondsOfTheSystemClock) {
  CTimeZone zone("UTC0");
  const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  const uint64_t now = GetLocalFileTime();
  const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  EXPECT_EQ(now % kFileTimeTicksPerMillisecond, 0u);
  const auto ticksOf = [](std::chrono::milliseconds ms) {
    return (static_cast<uint64_t>(ms.count()) + 11644473600000ULL) * kFileTimeTicksPerMillisecond;
  };
  EXPECT_GE(now, ticksOf(before));
  EXPECT_LE(now, ticksOf(after));
}

}  // namespace
