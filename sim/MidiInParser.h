#pragma once
// The device's MIDI IN: cuts the received byte stream into messages, one byte at a time.
// Realtime bytes (F8-FF) are taken out wherever they stand; channel messages keep running status.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

struct CReceivedMessage {
  enum class EKind {
    SysEx,         // F0 ... F7, complete
    Channel,       // 80-EF with its data bytes
    SystemCommon,  // F1-F6 with its data bytes
    BrokenSysEx,   // cut off by another status byte, or longer than the device takes
  };
  EKind kind = EKind::SysEx;
  std::vector<std::uint8_t> bytes;
};

class CMidiInParser {
 public:
  // Longer SysEx messages are not kept; the longest the device understands is 158 bytes.
  static constexpr std::size_t kMaxSysExBytes = 2048;

  // Appends to completed every message this byte finishes (at most two: a SysEx broken off by
  // a status byte that is a whole message by itself).
  void Feed(std::uint8_t byte, std::vector<CReceivedMessage>& completed);
  std::uint64_t IgnoredBytes() const { return ignoredBytes_; }

 private:
  void StartStatus(std::uint8_t status, std::vector<CReceivedMessage>& completed);
  void CompleteIfWhole(std::vector<CReceivedMessage>& completed);

  std::vector<std::uint8_t> message_;
  bool inSysEx_ = false;
  bool sysExTooLong_ = false;
  std::uint8_t runningStatus_ = 0;  // 0: none
  std::size_t expectedBytes_ = 0;   // of the channel or common message being gathered
  std::uint64_t ignoredBytes_ = 0;
};

}  // namespace sim
