#pragma once
// The millisecond clock every wait reads. Tests hand a fake that advances on Sleep to what waits.

#include <cstdint>

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds since an arbitrary start; wraps like a 32-bit counter.
  virtual uint32_t NowMs() = 0;
  // Gives the processor away for about this long (never much longer).
  virtual void SleepMs(uint32_t ms) = 0;
};

// The steady clock of the machine.
IClock& SystemClock();
