#pragma once
// Cuts the device's MIDI OUT byte stream into whole messages, for a MIDI service that carries
// messages rather than bytes. A system real-time byte is a message of its own even inside a
// SysEx (as on the wire); a SysEx is one message from F0 to F7, however long; a status byte
// that breaks into a SysEx ends it there, as it was.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class CMidiMessageSplitter {
 public:
  using Emit = std::function<void(std::span<const std::uint8_t>)>;
  void Feed(std::span<const std::uint8_t> bytes, const Emit& emit);

 private:
  void Flush(const Emit& emit);
  std::vector<std::uint8_t> message_;
  std::uint8_t runningStatus_ = 0;
  std::size_t expected_ = 0;  // length of the channel or common message being gathered
  bool inSysEx_ = false;
};
