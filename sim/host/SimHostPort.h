#pragma once
// The simulator's end of its MIDI cable, whichever kind it is (a socket, the system's ports).

#include <cstdint>
#include <functional>
#include <span>

// What wakes the port's wait when a stop is asked for: a pipe's read end, on Windows an event.
#ifdef _WIN32
using SimWakeHandle = void*;
#else
using SimWakeHandle = int;
#endif

class ISimHostPort {
 public:
  virtual ~ISimHostPort() = default;
  // Waits up to timeoutMs for input or the wake handle becoming ready; hands every chunk of input
  // to received. Returns false when the wake handle is ready.
  virtual bool Poll(int timeoutMs, SimWakeHandle wake, const std::function<void(std::span<const std::uint8_t>)>& received) = 0;
  // MIDI OUT: the bytes the device puts on the wire, in order.
  virtual void Send(std::span<const std::uint8_t> bytes) = 0;
  virtual void Close() = 0;
};
