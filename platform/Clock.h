#pragma once
// The millisecond clock every wait reads. Tests replace it with a fake that advances on Sleep.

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

// The clock in force for the device link's waits; the system clock unless a test installed one.
IClock& CurrentClock();
void SetCurrentClock(IClock* clock);  // nullptr restores the system clock
