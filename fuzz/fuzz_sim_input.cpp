// Bytes a host may write to the simulated device, in any pieces at any times: the MIDI IN
// parser alone, then the whole device with the faults and buffer sizes tests give it.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Lumo8Device.h"
#include "MidiInParser.h"
#include "ShortMessageLength.h"

namespace {

using sim::CReceivedMessage;

// The loop covers only the bytes between the first and the last, which must all be data bytes
// below 0x80. What the two ends may be depends on the kind, so each case checks them itself.
void CheckShape(const CReceivedMessage& m) {
  const std::vector<uint8_t>& b = m.bytes;
  if (b.empty()) std::abort();
  for (size_t i = 1; i + 1 < b.size(); ++i) {
    if (b[i] >= 0x80) std::abort();
  }
  switch (m.kind) {
    case CReceivedMessage::EKind::SysEx:
      // The size counts the closing F7, so at most kMaxSysExBytes bytes stand before it. A broken
      // SysEx has no F7 and gets no such extra byte.
      if (b.front() != 0xF0 || b.back() != 0xF7 || b.size() < 2 ||
          b.size() > sim::CMidiInParser::kMaxSysExBytes + 1) {
        std::abort();
      }
      break;
    case CReceivedMessage::EKind::BrokenSysEx:
      // A lone F0 passes. In anything longer the last byte must be data too, which the loop above
      // did not look at.
      if (b.front() != 0xF0 || (b.size() > 1 && b.back() >= 0x80)) std::abort();
      if (b.size() > sim::CMidiInParser::kMaxSysExBytes) std::abort();
      break;
    case CReceivedMessage::EKind::Channel:
    case CReceivedMessage::EKind::SystemCommon: {
      const bool channel = m.kind == CReceivedMessage::EKind::Channel;
      if (channel != (b.front() >= 0x80 && b.front() < 0xF0)) std::abort();
      if (!channel && (b.front() < 0xF1 || b.front() > 0xF6)) std::abort();
      // In a one-byte message the last byte is the status byte itself, hence the size test before
      // it.
      if (b.size() != ShortMessageLength(b.front()) || (b.size() > 1 && b.back() >= 0x80)) std::abort();
      break;
    }
  }
}

std::vector<CReceivedMessage> Parse(std::span<const uint8_t> bytes) {
  sim::CMidiInParser parser;
  std::vector<CReceivedMessage> messages;
  for (uint8_t byte : bytes) {
    const size_t before = messages.size();
    parser.Feed(byte, messages);
    // Two leaves room for a byte that cuts off a SysEx and is a whole message by itself, as F6
    // would be in F0 01 F6.
    if (messages.size() - before > 2) std::abort();
  }
  for (const CReceivedMessage& m : messages) CheckShape(m);
  return messages;
}

bool SameMessages(const std::vector<CReceivedMessage>& a, const std::vector<CReceivedMessage>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].bytes != b[i].bytes) return false;
  }
  return true;
}

void RunDevice(fuzz::CSplitter& splitter, std::span<const uint8_t> bytes) {
  // One draw sets all options from separate bits, so they combine freely. Silent and noBulkMode
  // need two bits each and come up in about one run of four, since they would keep much else from
  // running.
  const uint32_t choice = splitter.Next();
  sim::CLumo8Options options;
  options.activeSensing = choice & 1;
  options.faults.noise = choice & 2;
  options.faults.chatter = choice & 4;
  options.faults.endlessDump = choice & 8;
  options.faults.silent = (choice & 0x30) == 0x30;
  options.faults.noBulkMode = (choice & 0xC0) == 0xC0;
  if (choice & 0x100) options.faults.dropAfterBlocks = static_cast<int>(choice >> 9 & 7);
  // The added 1 keeps the buffer from being empty: sizes run from 1 to 1024.
  if (choice & 0x1000) options.receiveBufferBytes = 1 + (choice >> 13 & 0x3FF);
  if (choice & 0x800000) options.baud = 31250 * (1 + static_cast<int>(choice >> 24 & 7));
  sim::CLumo8Device device(options);

  int64_t nowUs = 0;
  uint64_t fed = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = splitter.Length(std::min<size_t>(1024, bytes.size() - at));
    device.ReceiveAtUs(bytes.subspan(at, n), nowUs);
    at += n;
    fed += n;
    // The step is 0 to 79,999 µs, so pieces may also arrive at the same moment.
    nowUs += splitter.Next() % 80000;
    device.AdvanceToUs(nowUs);
    if (device.ReceiveBufferFill() > options.receiveBufferBytes) std::abort();
  }
  // Three more simulated seconds let work still pending go on before the counters are read.
  device.AdvanceToUs(nowUs + 3'000'000);

  const sim::CLumo8Stats& stats = device.Stats();
  if (stats.bytesIn != fed || stats.overruns > stats.bytesIn) std::abort();
  // A block may count as a checksum error or as a memory-full drop, not as both.
  if (stats.checksumErrors + stats.memoryFullDrops > stats.blocksIn) std::abort();
  if (device.Memory().UsedBlocks() > 1000) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // TakeSeed moves data and size past the seed, so it must run before the span is made from them.
  fuzz::CSplitter splitter(fuzz::TakeSeed(data, size));
  const std::span<const uint8_t> bytes(data, size);

  // Realtime bytes stand outside every message: without them the same messages come out.
  std::vector<uint8_t> withoutRealtime;
  std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(withoutRealtime), [](uint8_t b) { return b < 0xF8; });
  if (!SameMessages(Parse(bytes), Parse(withoutRealtime))) std::abort();

  RunDevice(splitter, bytes);
  return 0;
}
