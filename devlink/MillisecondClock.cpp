#include "Lumo8Link.h"

namespace {

// Longest single sleep inside a wait: short enough to repaint notices and to keep the deadline.
constexpr uint32_t kLongestStepMs = 5;
constexpr uint32_t kKeepAliveEveryMs = 50;

}  // namespace

void CLumo8Link::KeepFrontEndAlive(uint32_t now) {
  if (now - lastKeepAlive_ >= kKeepAliveEveryMs) {
    lastKeepAlive_ = now;
    frontEnd_->KeepAlive();
  }
}

void CLumo8Link::DelayMs(uint32_t n) {
  IClock& clock = *clock_;
  const uint32_t start = clock.NowMs();
  for (;;) {
    const uint32_t now = clock.NowMs();
    const uint32_t elapsed = now - start;
    if (elapsed >= n) return;
    KeepFrontEndAlive(now);
    // Sleep short of the deadline, then in single milliseconds, so we never wake up early
    // and rarely late.
    const uint32_t remaining = n - elapsed;
    uint32_t step = remaining > 1 ? remaining - 1 : 1;
    if (step > kLongestStepMs) step = kLongestStepMs;
    clock.SleepMs(step);
  }
}

void CLumo8Link::PollPause() {
  IClock& clock = *clock_;
  KeepFrontEndAlive(clock.NowMs());
  clock.SleepMs(1);
}
