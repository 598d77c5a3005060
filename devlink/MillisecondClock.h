#pragma once
// The millisecond clock that paces every exchange with the device, and the wait built on it.

#include <cstdint>

// Milliseconds of the clock in force (CurrentClock()); wraps like a 32-bit counter.
uint32_t MillisecondClock();

// Returns once MillisecondClock() has reached its value at entry plus n, never earlier.
// Sleeps in short steps instead of spinning, so a long transfer costs almost no processor time.
void DelayMs(uint32_t n);

// One short pause of a polling loop: gives the processor away for a millisecond and lets the
// front end repaint now and then.
void PollPause();
