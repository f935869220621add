#include "workbench/ui/Timer.h"

#include <algorithm>

#include <QTimer>

#include "base/core/NeverDestroyed.h"

namespace sv {

// Each timer keeps its own toolkit timer for the real clock, so that arming
// it there allocates nothing and a timer deleted by its own timeout takes
// its toolkit timer with it.
struct STimerData {
  QTimer timer;
};

namespace {

class CRealClock final : public Clock {
 protected:
  void Arm(Timer& timer) override {
    QTimer& qtimer = DataOf(timer).timer;
    qtimer.start(static_cast<int>(std::min<uint32_t>(timer.GetTimeout(), INT32_MAX)));
  }
  void Disarm(Timer& timer) override { DataOf(timer).timer.stop(); }
};

CNeverDestroyed<CRealClock> gRealClock;
Clock* gCurrentClock = &gRealClock.Get();

}  // namespace

// ---- Timer -----------------------------------------------------------------

Timer::Timer() : data_(std::make_unique<STimerData>()) {
  data_->timer.setSingleShot(true);
  QObject::connect(&data_->timer, &QTimer::timeout, [this] { Clock::Fire(*this); });
}

Timer::~Timer() { Stop(); }

void Timer::Start() {
  Stop();
  clock_ = &GetClock();
  clock_->Arm(*this);
}

void Timer::Stop() {
  Clock* clock = clock_;
  if (clock == nullptr) return;
  clock_ = nullptr;
  clock->Disarm(*this);
}

void Timer::Timeout() { timeoutHdl_.Call(static_cast<Timer*>(this)); }

// ---- Clock -----------------------------------------------------------------

void Clock::Fire(Timer& timer) {
  timer.clock_ = nullptr;
  timer.Timeout();
}

Clock& GetClock() { return *gCurrentClock; }

// ---- CManualClock ----------------------------------------------------------

CManualClock::CManualClock() : previous_(gCurrentClock), loop_(std::make_unique<QObject>()) {
  gCurrentClock = this;
}

CManualClock::~CManualClock() {
  loop_.reset();
  for (const SDue& due : armed_) Drop(*due.timer);
  armed_.clear();
  gCurrentClock = previous_;
}

void CManualClock::Arm(Timer& timer) {
  armed_.push_back(SDue{&timer, now_ + timer.GetTimeout(), nextOrder_++});
}

void CManualClock::Disarm(Timer& timer) {
  std::erase_if(armed_, [&timer](const SDue& due) { return due.timer == &timer; });
}

void CManualClock::Advance(uint32_t milliseconds) {
  const uint64_t end = now_ + milliseconds;
  for (;;) {
    // The earliest due timer, looked for again after every timeout, which
    // may have started, stopped or deleted any timer.
    auto next = std::min_element(armed_.begin(), armed_.end(), [](const SDue& a, const SDue& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next == armed_.end() || next->due > end) break;
    Timer& timer = *next->timer;
    now_ = next->due;
    armed_.erase(next);
    Fire(timer);
  }
  now_ = end;
}

void CManualClock::AdvanceWhenTheLoopRuns(uint32_t milliseconds) {
  // Queued with the loop object as context, so the toolkit drops the call
  // when the clock goes first.
  QTimer::singleShot(0, loop_.get(), [this, milliseconds] { Advance(milliseconds); });
}

}  // namespace sv
