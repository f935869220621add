// The layer's timers on the manual clock that tests run them on, and the
// real clock coming back when the manual one goes.
#include "workbench/ui/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/WorkbenchTestSupport.h"
#include "workbench/ui/Application.h"

namespace timer_test {

// Notes each timeout with the clock's time, and can restart or delete its
// timer from the timeout as a handler may.
struct STimeoutLog {
  struct SEntry {
    int tag;
    uint64_t at;
  };
  const sv::CManualClock* clock = nullptr;
  std::vector<SEntry> entries;
  void Note(int tag) { entries.push_back({tag, clock->GetNowMilliseconds()}); }
};

class CLoggedTimer : public sv::Timer {
 public:
  CLoggedTimer(STimeoutLog& log, int tag, uint32_t milliseconds) : log_(log), tag_(tag) {
    ChangeTimeout(milliseconds);
  }
  void Timeout() override {
    log_.Note(tag_);
    if (restarts_ > 0) {
      --restarts_;
      Start();
    }
  }
  int restarts_ = 0;

 private:
  STimeoutLog& log_;
  int tag_;
};

TEST(ManualClockTest, ATimerRunsItsTimeoutOnceWhenItFallsDueAndNotAfterAStop) {
  TestApp();
  sv::CManualClock clock;
  struct SCount {
    int timeouts = 0;
    void OnTimeout(sv::Timer*) { ++timeouts; }
  } count;
  sv::Timer timer;
  timer.ChangeTimeout(1);
  timer.ChangeTimeoutHdl(sv::Link::Of<&SCount::OnTimeout>(&count));
  timer.Start();
  EXPECT_TRUE(timer.IsActive());
  clock.Advance(0);
  EXPECT_EQ(count.timeouts, 0);
  clock.Advance(1);
  EXPECT_EQ(count.timeouts, 1);
  EXPECT_FALSE(timer.IsActive());
  clock.Advance(100);
  EXPECT_EQ(count.timeouts, 1);
  timer.Start();
  timer.Stop();
  clock.Advance(100);
  EXPECT_EQ(count.timeouts, 1);
}

TEST(ManualClockTest, TimeoutsRunInTheOrderTheyFallDueEachAtItsOwnTime) {
  TestApp();
  sv::CManualClock clock;
  STimeoutLog log{&clock, {}};
  CLoggedTimer late(log, 1, 300);
  CLoggedTimer early(log, 2, 100);
  CLoggedTimer tie(log, 3, 100);  // falls due with the early one, started after it
  CLoggedTimer beyond(log, 4, 1000);
  late.Start();
  early.Start();
  tie.Start();
  beyond.Start();
  clock.Advance(99);
  EXPECT_TRUE(log.entries.empty());
  clock.Advance(401);
  ASSERT_EQ(log.entries.size(), 3u);
  const int tags[] = {2, 3, 1};
  const uint64_t times[] = {100, 100, 300};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(log.entries[i].tag, tags[i]) << i;
    EXPECT_EQ(log.entries[i].at, times[i]) << i;
  }
  EXPECT_EQ(clock.GetNowMilliseconds(), 500u);
  EXPECT_FALSE(early.IsActive());
  EXPECT_TRUE(beyond.IsActive());
  EXPECT_EQ(clock.GetArmedCount(), 1u);
}

TEST(ManualClockTest, ATimerRestartedByItsTimeoutRunsAgainWithinTheSameAdvance) {
  TestApp();
  sv::CManualClock clock;
  STimeoutLog log{&clock, {}};
  CLoggedTimer timer(log, 1, 200);
  timer.restarts_ = 5;
  timer.Start();
  clock.Advance(650);
  ASSERT_EQ(log.entries.size(), 3u);
  EXPECT_EQ(log.entries[2].at, 600u);
  EXPECT_TRUE(timer.IsActive());
  // Starting again counts from now; stopping keeps it from running at all.
  clock.Advance(100);
  timer.Start();
  clock.Advance(199);
  EXPECT_EQ(log.entries.size(), 3u);
  timer.Stop();
  clock.Advance(1000);
  EXPECT_EQ(log.entries.size(), 3u);
  EXPECT_EQ(clock.GetArmedCount(), 0u);
}

TEST(ManualClockTest, ATimeoutMayDeleteItsOwnTimerAndOthers) {
  TestApp();
  sv::CManualClock clock;
  struct SOwner {
    std::unique_ptr<sv::Timer> first = std::make_unique<sv::Timer>();
    std::unique_ptr<sv::Timer> second = std::make_unique<sv::Timer>();
    int timeouts = 0;
    void OnTimeout(sv::Timer*) {
      ++timeouts;
      first.reset();
      second.reset();
    }
  } owner;
  for (sv::Timer* timer : {owner.first.get(), owner.second.get()}) {
    timer->ChangeTimeout(50);
    timer->ChangeTimeoutHdl(sv::Link::Of<&SOwner::OnTimeout>(&owner));
    timer->Start();
  }
  clock.Advance(100);
  EXPECT_EQ(owner.timeouts, 1);
  EXPECT_EQ(clock.GetArmedCount(), 0u);
}

TEST(ManualClockTest, AnAdvanceForTheLoopRunsWhenTheLoopRunsAndGoesWithTheClock) {
  TestApp();
  struct SCount {
    int timeouts = 0;
    void OnTimeout(sv::Timer*) { ++timeouts; }
  } count;
  sv::Timer timer;
  timer.ChangeTimeoutHdl(sv::Link::Of<&SCount::OnTimeout>(&count));
  timer.ChangeTimeout(20);
  {
    sv::CManualClock clock;
    timer.Start();
    clock.AdvanceWhenTheLoopRuns(20);
    EXPECT_EQ(clock.GetNowMilliseconds(), 0u);
    sv::GetpApp()->Reschedule();
    EXPECT_EQ(clock.GetNowMilliseconds(), 20u);
    EXPECT_EQ(count.timeouts, 1);
  }
  {
    // The clock goes before the loop runs: the advance is forgotten and
    // the timer it would have run stays untouched.
    sv::CManualClock clock;
    timer.Start();
    clock.AdvanceWhenTheLoopRuns(20);
  }
  EXPECT_FALSE(timer.IsActive());
  sv::GetpApp()->Reschedule();
  EXPECT_EQ(count.timeouts, 1);
}

TEST(ManualClockTest, TheRealClockComesBackWhenTheManualOneGoes) {
  TestApp();
  int timeouts = 0;
  struct SCount {
    int* timeouts;
    void OnTimeout(sv::Timer*) { ++*timeouts; }
  } count{&timeouts};
  sv::Timer timer;
  timer.ChangeTimeout(1);
  timer.ChangeTimeoutHdl(sv::Link::Of<&SCount::OnTimeout>(&count));
  {
    sv::CManualClock clock;
    EXPECT_EQ(&sv::GetClock(), &clock);
    timer.Start();
  }
  // The manual clock stopped the timer it held when it went.
  EXPECT_FALSE(timer.IsActive());
  timer.Start();
  EXPECT_TRUE(sv::GetpApp()->RunEventsUntil([&] { return timeouts == 1; }, 10000));
  EXPECT_FALSE(timer.IsActive());
}

}  // namespace timer_test
