#pragma once
// Drives the device model the way the program does, on a fake millisecond clock, and cuts what
// comes back into messages.

#include <cstdint>
#include <string>
#include <vector>

#include "Lumo8Device.h"
#include "PlatformFile.h"

using Bytes = std::vector<std::uint8_t>;

class CDeviceCable {
 public:
  explicit CDeviceCable(sim::CLumo8Options options = {}) : device(options) {}

  // Writes at the current time, like one SendSysEx.
  void Send(const Bytes& bytes) { device.Receive(bytes, nowMs); }
  // Lets ms pass; returns the raw bytes that came out meanwhile.
  Bytes Wait(std::int64_t ms) {
    nowMs += ms;
    Bytes out = device.AdvanceTo(nowMs);
    raw.insert(raw.end(), out.begin(), out.end());
    return out;
  }
  // Sends, waits until the device has taken everything in and been quiet for a while, and
  // returns the SysEx messages that came meanwhile.
  std::vector<Bytes> Exchange(const Bytes& request, std::int64_t quietMs = 200) {
    const std::size_t from = raw.size();
    Send(request);
    std::int64_t quiet = 0;
    while (quiet < quietMs || device.ReceiveBufferFill() > 0) {
      quiet = Wait(10).empty() ? quiet + 10 : 0;
    }
    return SysExMessages(Bytes(raw.begin() + static_cast<std::ptrdiff_t>(from), raw.end()));
  }
  void EnterBulkMode() {
    Exchange({0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7});
  }

  // The complete F0..F7 messages in bytes, realtime bytes taken out; anything else is skipped.
  static std::vector<Bytes> SysExMessages(const Bytes& bytes) {
    std::vector<Bytes> messages;
    Bytes current;
    bool open = false;
    for (std::uint8_t b : bytes) {
      if (b >= 0xF8) continue;
      if (b == 0xF0) {
        open = true;
        current = {b};
      } else if (open && b == 0xF7) {
        current.push_back(b);
        messages.push_back(current);
        open = false;
      } else if (open && b < 0x80) {
        current.push_back(b);
      } else {
        open = false;
      }
    }
    return messages;
  }

  sim::CLumo8Device device;
  std::int64_t nowMs = 0;
  Bytes raw;  // everything the device sent so far
};

inline Bytes Msg(std::initializer_list<int> values) {
  Bytes bytes;
  for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

inline Bytes ReadFixture(const std::string& name) {
  Bytes bytes;
  ReadWholeFile(std::string(LUMO_FIXTURES_DIR) + "/sim/" + name, bytes);
  return bytes;
}

// A song data block as the program builds one: data padded to 128, packed, checksummed.
inline Bytes SongBlock(int song, int track, std::uint8_t fill) {
  sim::CBlockData data{};
  data.fill(fill);
  const sim::CBlock block = sim::MakeBlock(sim::kAddressSong, static_cast<std::uint8_t>(song),
                                           static_cast<std::uint8_t>(track), data);
  return Bytes(block.begin(), block.end());
}
