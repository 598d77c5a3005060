#include "MillisecondClock.h"

#include "Clock.h"
#include "FrontEnd.h"

namespace {

// Longest single sleep inside a wait: short enough to repaint notices and to keep the deadline.
constexpr uint32_t kLongestStepMs = 5;
constexpr uint32_t kKeepAliveEveryMs = 50;

uint32_t g_lastKeepAlive = 0;

void KeepFrontEndAlive(uint32_t now) {
  if (now - g_lastKeepAlive >= kKeepAliveEveryMs) {
    g_lastKeepAlive = now;
    CurrentFrontEnd().KeepAlive();
  }
}

}  // namespace

uint32_t MillisecondClock() { return CurrentClock().NowMs(); }

void DelayMs(uint32_t n) {
  IClock& clock = CurrentClock();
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

void PollPause() {
  IClock& clock = CurrentClock();
  KeepFrontEndAlive(clock.NowMs());
  clock.SleepMs(1);
}
