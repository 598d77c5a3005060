#pragma once
// A simulated LUMO8 as seen from the far end of its MIDI cable: the protocol, the memory, the
// wire in both directions and a finite receive buffer. It knows no sockets and reads no clock:
// whoever drives it says what time it is, so tests run it on a fake millisecond clock and the
// lumo8-sim host runs it on the real one.
//
// Driving it in process (times are milliseconds or microseconds since the device was made, and
// never go backwards; earlier times are taken as "now"):
//
//   sim::CLumo8Device device;                        // or CLumo8Device(options)
//   device.Memory().LoadBulkFile(bytes, report);     // optional: start with a bulk file
//   device.Receive(identityRequest, clock.NowMs());  // what the host wrote into the cable
//   std::vector<uint8_t> out = device.AdvanceTo(clock.NowMs());
//
// AdvanceTo runs the device up to the given time and hands back every byte that has completely
// left its MIDI OUT by then and was not handed back before, in wire order. Received bytes reach
// the device one every 320 us (at 31250 baud), so a reply starts only once the request's last
// byte is through, and leaves at the same rate: the Identity Reply to a request written at t
// is complete at t + 6 x 0.32 + 15 x 0.32 = t + 6.72 ms. Call AdvanceTo as often as you like;
// between calls the device does nothing the caller could see.
//
// What it does with each message (all device number 0):
// - Identity Request F0 7E 7F 06 01 F7 (also with 00 in byte 2): Identity Reply
//   F0 7E 7F 06 02 43 00 41 02 55 01 00 00 00 F7, in any mode.
// - Bulk Mode On / Off (F0 43 10 5F 00 00 00 01|00 F7): switches bulk mode and acknowledges with
//   the same parameter change carrying the mode it is now in. The query F0 43 30 5F 00 00 00 F7
//   is answered the same way.
// - Only in bulk mode (otherwise ignored and counted as unexpected): list requests, song dump,
//   all-data dump, clears, the send-all preamble (F0 43 10 5F 08 02 00 00 F7: empties memory) and
//   received data blocks. Dumps go out back to back at the wire rate, with no end marker.
// - A data block is stored when its checksum is right (else counted in checksum_errors) and it
//   fits the 1000 blocks (else memory_full_drops). The first block a song or style receives since
//   the last other command the device acted on (a request, a clear, the preamble, the bulk mode
//   query or a change of bulk mode) replaces what the item held; later ones append. So a send of
//   one song, or a whole bulk file whose songs are interleaved, arrives as it was sent.
//   Blocks with address high byte 03 (0-2 in the middle byte) replace the system blocks.
// - Everything else (channel messages, other makers' SysEx, malformed or truncated messages) is
//   counted in unexpected_messages and otherwise ignored.
//
// The receive buffer holds kDefaultReceiveBufferBytes (32 KiB): what the host writes lands in it
// at once and drains at the wire rate; what does not fit is lost and counted in overruns. 158-byte
// blocks 60 ms apart never fill it (each drains in 50.6 ms), and the program's 208-byte bulk-file
// records 60 ms apart (66.6 ms each) back up by 20.5 bytes a record, so even a full memory of
// 1003 records (about 20.6 KB) fits. Blocks written back to back overrun it after 207.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "Lumo8Faults.h"
#include "Lumo8Memory.h"
#include "Lumo8Stats.h"
#include "MidiInParser.h"

namespace sim {

struct CLumo8Options {
  static constexpr std::size_t kDefaultReceiveBufferBytes = 32 * 1024;
  int baud = 31250;  // 10 bits a byte: 320 us at 31250
  std::size_t receiveBufferBytes = kDefaultReceiveBufferBytes;
  bool activeSensing = false;  // FE every 300 ms
  CLumo8Faults faults;
};

class CLumo8Device {
 public:
  explicit CLumo8Device(CLumo8Options options = {});

  void Receive(std::span<const std::uint8_t> bytes, std::int64_t nowMs) { ReceiveAtUs(bytes, nowMs * 1000); }
  std::vector<std::uint8_t> AdvanceTo(std::int64_t nowMs) { return AdvanceToUs(nowMs * 1000); }
  void ReceiveAtUs(std::span<const std::uint8_t> bytes, std::int64_t nowUs);
  std::vector<std::uint8_t> AdvanceToUs(std::int64_t nowUs);

  // When the device next does something by itself (a byte in or out, a timer), in microseconds;
  // nullopt when it waits for the host. The host sleeps until then.
  std::optional<std::int64_t> NextActivityUs() const;

  CLumo8Memory& Memory() { return memory_; }
  const CLumo8Memory& Memory() const { return memory_; }
  const CLumo8Stats& Stats() const;
  bool InBulkMode() const { return bulkMode_; }
  std::size_t ReceiveBufferFill() const { return rxBuffer_.size(); }
  // Nanoseconds one byte takes on the wire.
  std::int64_t ByteTimeNs() const { return byteNs_; }

 private:
  struct CDump {
    std::vector<CBlock> blocks;
    std::size_t next = 0;
    std::uint64_t sent = 0;
  };
  struct CTxItem {
    std::vector<std::uint8_t> message;  // empty for a dump
    std::optional<CDump> dump;
  };

  void RunUntil(std::int64_t ns);
  std::optional<std::int64_t> NextEventNs() const;
  void StartNextTxByte();
  bool FetchNextTxMessage();
  void HandleMessage(const CReceivedMessage& message);
  void HandleSysEx(const std::vector<std::uint8_t>& m);
  void HandleDataBlock(const std::vector<std::uint8_t>& m);
  void EndReception() {
    receiving_.clear();
    if (blocksOfFirstSend_ > 0) firstSendOver_ = true;
  }
  void Reply(std::vector<std::uint8_t> message);
  void StartDump(std::vector<CBlock> blocks);
  std::vector<std::uint8_t> BulkModeMessage() const;
  std::vector<std::uint8_t> WithNoise(const std::vector<std::uint8_t>& message) const;
  void Unexpected() { ++stats_.unexpectedMessages; }

  CLumo8Options options_;
  std::int64_t byteNs_;
  std::int64_t nowNs_ = 0;

  CLumo8Memory memory_;
  bool bulkMode_ = false;
  int blocksStored_ = 0;  // for the corrupt-block fault
  int dumpsStarted_ = 0;  // for the lose-sent fault
  int blocksOfFirstSend_ = 0;  // for the lose-received fault
  bool firstSendOver_ = false;
  std::unordered_set<int> receiving_;  // songs (0-19) and styles (100+) taking blocks right now

  // Receive side: the buffer drains one byte every byteNs_ into the parser.
  std::deque<std::uint8_t> rxBuffer_;
  std::int64_t rxHeadDoneNs_ = 0;
  CMidiInParser parser_;
  std::vector<CReceivedMessage> parsed_;

  // Transmit side: one byte on the line at a time; realtime bytes go ahead of the rest.
  std::deque<CTxItem> txQueue_;
  std::deque<std::vector<std::uint8_t>> txPriority_;  // chatter: between messages, first
  std::vector<std::uint8_t> txMessage_;
  std::size_t txPos_ = 0;
  int txPendingRealtime_ = 0;  // active sensing bytes due
  bool txBusy_ = false;
  std::uint8_t txByte_ = 0;
  std::int64_t txByteDoneNs_ = 0;
  std::vector<std::uint8_t> delivered_;

  std::int64_t nextSensingNs_;
  std::int64_t nextChatterNs_;
  mutable CLumo8Stats stats_;
};

}  // namespace sim
