#pragma once
// Counters of everything that crossed the simulated cable, written out as JSON at the end.

#include <cstdint>
#include <string>

namespace sim {

struct CLumo8Stats {
  std::uint64_t bytesIn = 0;            // every byte the host wrote, also those lost to overruns
  std::uint64_t bytesOut = 0;           // every byte that left the device's MIDI OUT
  std::uint64_t overruns = 0;           // bytes dropped because the receive buffer was full
  std::uint64_t messagesIn = 0;         // complete messages received (SysEx, channel, common)
  std::uint64_t messagesOut = 0;        // complete messages sent (realtime bytes not counted)
  std::uint64_t blocksIn = 0;           // data blocks received whole, also those refused
  std::uint64_t blocksOut = 0;          // data blocks sent in dumps
  std::uint64_t checksumErrors = 0;     // data blocks refused for their checksum
  std::uint64_t memoryFullDrops = 0;    // data blocks that did not fit the 1000
  std::uint64_t unexpectedMessages = 0; // anything the device did not expect in its state
  std::uint64_t ignoredBytes = 0;       // data bytes outside any message, stray F7
  std::uint64_t blocksLost = 0;         // blocks the lose-sent and lose-received faults lost
  std::uint64_t bulkMode = 0;           // 1 while the device is in bulk mode (at the end: left in it)

  // One JSON object with snake_case keys (messages_in, blocks_in, ...).
  std::string ToJson() const;
};

}  // namespace sim
