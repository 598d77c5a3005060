#pragma once
// The simulator's end of its MIDI cable, whichever kind it is (a socket, the system's ports).

#include <cstdint>
#include <functional>
#include <span>

class ISimHostPort {
 public:
  virtual ~ISimHostPort() = default;
  // Waits up to timeoutMs for input or wakeFd becoming readable; hands every chunk of input to
  // received. Returns false when wakeFd is readable.
  virtual bool Poll(int timeoutMs, int wakeFd, const std::function<void(std::span<const std::uint8_t>)>& received) = 0;
  // MIDI OUT: the bytes the device puts on the wire, in order.
  virtual void Send(std::span<const std::uint8_t> bytes) = 0;
  virtual void Close() = 0;
};
