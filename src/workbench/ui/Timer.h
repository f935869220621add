// Timers of the window layer and the clock they run on.
//
// A Timer is a single shot: Start runs its timeout once, after the time
// set with ChangeTimeout; Start again to repeat. Every timer runs on the
// layer's current clock. The program runs on the real clock: the
// toolkit's timers, fired from the event loop. A test installs a
// CManualClock instead, whose time moves only when the test advances it,
// so that a delay is run through exactly rather than waited for, and
// nothing depends on the machine's speed.
//
// A timer stays on the clock that was current when it was started until it
// fires or is stopped; the next Start puts it on the clock current then.
// A timer's timeout may stop, restart or delete the timer itself.
// Timers and clocks own their scheduling state: not copyable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "workbench/ui/Link.h"

class QObject;

namespace sv {

class Clock;
struct STimerData;

// A single shot: Start runs the timeout once; Start again to repeat.
class Timer {
 public:
  Timer();
  virtual ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Takes effect from the next Start.
  void ChangeTimeout(uint32_t milliseconds) { timeout_ = milliseconds; }
  uint32_t GetTimeout() const { return timeout_; }
  // Starts the timer again from now when it is running.
  void Start();
  void Stop();
  bool IsActive() const { return clock_ != nullptr; }
  // Called when the time has run out; calls the timeout Link.
  virtual void Timeout();
  void ChangeTimeoutHdl(const Link& link) { timeoutHdl_ = link; }

 private:
  friend class Clock;

  std::unique_ptr<STimerData> data_;  // what the real clock needs per timer
  Clock* clock_ = nullptr;            // the clock it is started on, while active
  uint32_t timeout_ = 0;
  Link timeoutHdl_;
};

// What a timer runs on. Only the layer's two clocks derive from it.
class Clock {
 public:
  Clock() = default;
  virtual ~Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

 protected:
  friend class Timer;

  // The timer's timeout is due its GetTimeout() from now. REQUIRES: the
  // timer is not armed on this clock.
  virtual void Arm(Timer& timer) = 0;
  // The timer's timeout is no longer due. REQUIRES: it is armed here.
  virtual void Disarm(Timer& timer) = 0;

  // Marks the timer as stopped, then runs its timeout. The timeout may
  // delete the timer: the caller touches it no more afterwards.
  static void Fire(Timer& timer);
  // Marks the timer as stopped without running its timeout.
  static void Drop(Timer& timer) { timer.clock_ = nullptr; }
  static STimerData& DataOf(Timer& timer) { return *timer.data_; }
};

// The clock that timers start on now: the manual clock installed last,
// else the real one.
Clock& GetClock();

// A clock whose time stands still until the test advances it. Making one
// installs it as the current clock; destroying it puts back the clock that
// was current before, stops the timers still armed on it and drops the
// advances still waiting for the event loop.
// REQUIRES: manual clocks are destroyed in the reverse order of making.
class CManualClock final : public Clock {
 public:
  CManualClock();
  ~CManualClock() override;

  // Milliseconds the clock has been advanced by.
  uint64_t GetNowMilliseconds() const { return now_; }
  // Moves the time on by that much, running every timeout that falls due
  // meanwhile in the order of their due times (in the order of starting
  // where they are equal), each at its own due time. A timer that a timeout
  // starts again runs again within the same advance when it falls due
  // within it.
  void Advance(uint32_t milliseconds);
  // Advances by that much once the event loop runs next, a modal dialog's
  // loop included: for a test that must act inside a loop it cannot return
  // from. Forgotten when the clock goes before the loop runs.
  void AdvanceWhenTheLoopRuns(uint32_t milliseconds);
  // The timers armed on this clock.
  size_t GetArmedCount() const { return armed_.size(); }

 protected:
  void Arm(Timer& timer) override;
  void Disarm(Timer& timer) override;

 private:
  struct SDue {
    Timer* timer;
    uint64_t due;
    uint64_t order;
  };

  Clock* previous_;
  uint64_t now_ = 0;
  uint64_t nextOrder_ = 0;
  std::vector<SDue> armed_;
  std::unique_ptr<QObject> loop_;  // owns the advances the loop is to run
};

}  // namespace sv
