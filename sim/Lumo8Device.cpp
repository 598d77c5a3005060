/*
 * Simulates the device as a run of timed events on a nanosecond clock that moves only when a
 * caller passes in a time. RunUntil steps from one event to the next: received bytes drain from
 * rxBuffer_ through the parser into HandleMessage, which changes memory_ and the mode and queues
 * answers and dumps in txQueue_. StartNextTxByte then puts one byte at a time on the line, and
 * finished bytes gather in delivered_ until AdvanceToUs hands them over. The faults in options_
 * act at fixed points along this path.
 */
#include "Lumo8Device.h"

#include <algorithm>
#include <utility>

namespace sim {

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::int64_t kSensingIntervalNs = 300 * kNsPerMs;
constexpr std::int64_t kChatterIntervalNs = 1000 * kNsPerMs;
constexpr std::uint8_t kActiveSensing = 0xFE;
constexpr std::uint8_t kTimingClock = 0xF8;

const std::vector<std::uint8_t> kIdentityReply = {0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x43, 0x00, 0x41,
                                                  0x02, 0x55, 0x01, 0x00, 0x00, 0x00, 0xF7};
// Universal non-commercial id: nobody's device, so no program should take it for an answer.
const std::vector<std::uint8_t> kChatterMessage = {0xF0, 0x7D, 0x01, 0x02, 0x03, 0xF7};
const std::vector<std::uint8_t> kNoiseChannelMessage = {0xB0, 0x01, 0x40};  // modulation wheel

// The F0 and F7 go unchecked because only messages the parser marked as complete SysEx get here.
// The size test must stay first, as it guards the indexing.
bool IsIdentityRequest(const std::vector<std::uint8_t>& m) {
  return m.size() == 6 && m[1] == 0x7E && (m[2] == 0x7F || m[2] == 0x00) && m[3] == 0x06 &&
         m[4] == 0x01;
}

}  // namespace

// Ten bits a byte gives 10,000,000,000 / 31250 = 320,000 ns. The lower bound of 1 keeps a baud of
// zero from dividing by zero. byteNs_ reads options_, which is declared and so initialised before
// it.
CLumo8Device::CLumo8Device(CLumo8Options options)
    : options_(std::move(options)),
      byteNs_(10'000'000'000LL / std::max(1, options_.baud)),
      nextSensingNs_(kSensingIntervalNs),
      nextChatterNs_(kChatterIntervalNs) {}

const CLumo8Stats& CLumo8Device::Stats() const {
  // These two fields are copied in only when someone asks, which is why stats_ is mutable; the
  // rest are counted as things happen.
  stats_.ignoredBytes = parser_.IgnoredBytes();
  stats_.bulkMode = bulkMode_ ? 1 : 0;
  return stats_;
}

void CLumo8Device::ReceiveAtUs(std::span<const std::uint8_t> bytes, std::int64_t nowUs) {
  // Catching up first lets older bytes drain, so the new ones meet the buffer as it stands at this
  // moment.
  RunUntil(nowUs * 1000);
  for (std::uint8_t b : bytes) {
    ++stats_.bytesIn;
    if (rxBuffer_.size() >= options_.receiveBufferBytes) {
      ++stats_.overruns;
      continue;
    }
    // Only a byte entering an empty buffer starts the timer. With bytes already waiting, the head
    // keeps its finish time and the new one queues behind it.
    if (rxBuffer_.empty()) rxHeadDoneNs_ = nowNs_ + byteNs_;
    rxBuffer_.push_back(b);
  }
}

std::vector<std::uint8_t> CLumo8Device::AdvanceToUs(std::int64_t nowUs) {
  RunUntil(nowUs * 1000);
  return std::exchange(delivered_, {});
}

std::optional<std::int64_t> CLumo8Device::NextActivityUs() const {
  const auto ns = NextEventNs();
  if (!ns) return std::nullopt;
  // Rounds up, so 320,500 ns becomes 321 us. Rounded down, a host waking at that time would find
  // the event not yet due.
  return (*ns + 999) / 1000;
}

std::optional<std::int64_t> CLumo8Device::NextEventNs() const {
  std::optional<std::int64_t> next;
  const auto consider = [&next](std::int64_t t) { next = next ? std::min(*next, t) : t; };
  if (!rxBuffer_.empty()) consider(rxHeadDoneNs_);
  if (txBusy_) consider(txByteDoneNs_);
  // RunUntil does not move these timers on while silent, so offering them here would leave a due
  // time that never passes and loop forever.
  if (!options_.faults.silent) {
    if (options_.activeSensing) consider(nextSensingNs_);
    if (options_.faults.chatter) consider(nextChatterNs_);
  }
  return next;
}

// One pass handles everything due at the event's time. The line is freed first and refilled last,
// so an answer caused by a byte received in this pass can start in the same instant.
void CLumo8Device::RunUntil(std::int64_t ns) {
  for (auto next = NextEventNs(); next && *next <= ns; next = NextEventNs()) {
    nowNs_ = std::max(nowNs_, *next);
    if (txBusy_ && txByteDoneNs_ <= nowNs_) {
      delivered_.push_back(txByte_);
      ++stats_.bytesOut;
      txBusy_ = false;
    }
    if (!rxBuffer_.empty() && rxHeadDoneNs_ <= nowNs_) {
      const std::uint8_t b = rxBuffer_.front();
      rxBuffer_.pop_front();
      // Counts from the last finish time, not from a new start, so waiting bytes drain at exactly
      // the wire rate.
      if (!rxBuffer_.empty()) rxHeadDoneNs_ += byteNs_;
      parser_.Feed(b, parsed_);
      for (const auto& message : parsed_) HandleMessage(message);
      parsed_.clear();
    }
    if (!options_.faults.silent) {
      if (options_.activeSensing && nextSensingNs_ <= nowNs_) {
        ++txPendingRealtime_;
        nextSensingNs_ += kSensingIntervalNs;
      }
      if (options_.faults.chatter && nextChatterNs_ <= nowNs_) {
        txPriority_.push_back(kChatterMessage);
        nextChatterNs_ += kChatterIntervalNs;
      }
    }
    StartNextTxByte();
  }
  nowNs_ = std::max(nowNs_, ns);
}

void CLumo8Device::StartNextTxByte() {
  if (txBusy_) return;
  // Checked before each byte, so active sensing can land in the middle of a message, as MIDI
  // allows for realtime bytes.
  if (txPendingRealtime_ > 0) {
    --txPendingRealtime_;
    txByte_ = kActiveSensing;
  } else if (txPos_ < txMessage_.size() || FetchNextTxMessage()) {
    txByte_ = txMessage_[txPos_++];
  } else {
    return;
  }
  txBusy_ = true;
  txByteDoneNs_ = nowNs_ + byteNs_;
}

// Loads txMessage_ once the previous message is out. A dump stays at the front and gives one block
// per call, so answers queued behind it wait until it ends, while txPriority_ can slip in between
// its blocks.
bool CLumo8Device::FetchNextTxMessage() {
  txPos_ = 0;
  if (!txPriority_.empty()) {
    txMessage_ = WithNoise(txPriority_.front());
    txPriority_.pop_front();
    ++stats_.messagesOut;
    return true;
  }
  while (!txQueue_.empty()) {
    CTxItem& item = txQueue_.front();
    if (!item.dump) {
      txMessage_ = WithNoise(item.message);
      txQueue_.pop_front();
      ++stats_.messagesOut;
      return true;
    }
    CDump& dump = *item.dump;
    const auto limit = options_.faults.dropAfterBlocks;
    // Only next starts over; sent goes on counting, so a drop-after limit still ends an endless
    // dump. An empty dump is removed below either way.
    if (dump.next >= dump.blocks.size() && options_.faults.endlessDump) dump.next = 0;
    if ((limit >= 0 && dump.sent >= static_cast<std::uint64_t>(limit)) || dump.next >= dump.blocks.size()) {
      txQueue_.pop_front();
      continue;
    }
    const CBlock& block = dump.blocks[dump.next++];
    ++dump.sent;
    txMessage_ = WithNoise(std::vector<std::uint8_t>(block.begin(), block.end()));
    ++stats_.messagesOut;
    ++stats_.blocksOut;
    return true;
  }
  // txPos_ is already 0, so a message left here would be sent again on the next call.
  txMessage_.clear();
  return false;
}

// A 158-byte block grows to 172: 3 bytes in front, 9 clocks (one after every 16 bytes) and 2
// active sensing bytes (after 64 and 128).
std::vector<std::uint8_t> CLumo8Device::WithNoise(const std::vector<std::uint8_t>& message) const {
  if (!options_.faults.noise) return message;
  std::vector<std::uint8_t> noisy = kNoiseChannelMessage;
  for (std::size_t i = 0; i < message.size(); ++i) {
    noisy.push_back(message[i]);
    if ((i + 1) % 16 == 0) noisy.push_back(kTimingClock);
    if ((i + 1) % 64 == 0) noisy.push_back(kActiveSensing);
  }
  return noisy;
}

void CLumo8Device::Reply(std::vector<std::uint8_t> message) {
  if (options_.faults.silent) return;
  // Right in front of every answer, where a program waiting for that answer meets it for sure.
  if (options_.faults.chatter) txQueue_.push_back({kChatterMessage, std::nullopt});
  txQueue_.push_back({std::move(message), std::nullopt});
}

void CLumo8Device::StartDump(std::vector<CBlock> blocks) {
  if (options_.faults.silent) return;
  const int lost = options_.faults.loseSent;
  // The count goes up whatever the other tests say, so only the first dump can lose a block. With
  // N = 3 the block at index 2 goes; a first dump shorter than N loses nothing.
  if (dumpsStarted_++ == 0 && lost >= 1 && static_cast<std::size_t>(lost) <= blocks.size()) {
    blocks.erase(blocks.begin() + (lost - 1));
    ++stats_.blocksLost;
  }
  txQueue_.push_back({{}, CDump{std::move(blocks)}});
}

std::vector<std::uint8_t> CLumo8Device::BulkModeMessage() const {
  return {0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(bulkMode_ ? 1 : 0), 0xF7};
}

void CLumo8Device::HandleMessage(const CReceivedMessage& message) {
  ++stats_.messagesIn;
  if (message.kind == CReceivedMessage::EKind::SysEx) {
    HandleSysEx(message.bytes);
  } else {
    Unexpected();
  }
}

void CLumo8Device::HandleSysEx(const std::vector<std::uint8_t>& m) {
  if (IsIdentityRequest(m)) {
    Reply(kIdentityReply);
    return;
  }
  // The minimum of 8 bytes makes every index up to m[7] valid below. The low half of m[2] must be
  // device number 0, the high half selects the kind of message.
  if (m.size() < 8 || m[1] != 0x43 || m[3] != 0x5F || (m[2] & 0x0F) != 0) {
    Unexpected();
    return;
  }
  const std::uint8_t kind = m[2] & 0xF0;
  const std::uint8_t high = m[4], middle = m[5], low = m[6];

  if (kind == 0x00) {
    if (IsDataBlock(m)) {
      HandleDataBlock(m);
    } else {
      Unexpected();
    }
    return;
  }
  if (kind == 0x30 && m.size() == 8 && high == 0 && middle == 0 && low == 0) {
    EndReception();
    Reply(BulkModeMessage());
    return;
  }
  if (kind == 0x10 && m.size() == 9 && high == 0 && middle == 0 && low == 0 && m[7] <= 1) {
    // Under the no-bulk-mode fault a request to switch on counts as off, so the answer reports
    // mode 0.
    const bool wanted = m[7] == 1 && !options_.faults.noBulkMode;
    if (wanted != bulkMode_) {
      EndReception();
      // Must be set before the reply is built, since BulkModeMessage reads it. The block on the
      // line survives the removal below because txMessage_ holds its own copy.
      bulkMode_ = wanted;
      // Leaving bulk mode ends any dump still going out (the message on the line completes).
      if (!bulkMode_) std::erase_if(txQueue_, [](const CTxItem& item) { return item.dump.has_value(); });
    }
    Reply(BulkModeMessage());
    return;
  }
  if (!bulkMode_) {
    Unexpected();
    return;
  }
  if (kind == 0x10 && m.size() == 9 && high == 0x08 && low == 0) {
    const std::uint8_t value = m[7];
    if (middle == 0x00 && value < CLumo8Memory::kSongs) {
      memory_.ClearItem({EItemKind::Song, value});
    } else if (middle == 0x01 && value < CLumo8Memory::kStyles) {
      memory_.ClearItem({EItemKind::Style, value});
    } else if (middle == 0x02 && value == 0) {
      memory_.Clear();  // the send-all preamble: a whole bulk file follows
    } else {
      // A clear with a number out of range returns before EndReception, so items being received go
      // on appending.
      Unexpected();
      return;
    }
    EndReception();
    return;
  }
  if (kind == 0x20 && m.size() == 8) {
    if (high == 0x05 && middle == 0x00 && low == 0x00) {
      EndReception();
      Reply(MakeBulkDump(0x05, 0x00, 0x00, memory_.SongList()));
      return;
    }
    if (high == 0x05 && middle == 0x01 && low <= 1) {
      EndReception();
      const auto list = memory_.StyleList();
      // The 1024-byte list goes out in halves: low 0 sends bytes 0-511, low 1 sends 512-1023.
      Reply(MakeBulkDump(0x05, 0x01, low, std::span(list).subspan(low * 512u, 512)));
      return;
    }
    if (high == 0x04 && middle == 0x00 && low == 0x00) {
      EndReception();
      StartDump(memory_.AllDataDump());
      return;
    }
    if (high == 0x01 && middle < CLumo8Memory::kSongs && low == 0x00) {
      EndReception();
      // StartDump takes its blocks by value, so later changes to the song do not alter a dump
      // already queued.
      StartDump(memory_.Blocks({EItemKind::Song, middle}));
      return;
    }
  }
  Unexpected();
}

void CLumo8Device::HandleDataBlock(const std::vector<std::uint8_t>& m) {
  // Counting stops once EndReception closes the first send. A lost block leaves no trace in
  // receiving_, so the item's next block is the one that clears it.
  if (!firstSendOver_ && ++blocksOfFirstSend_ == options_.faults.loseReceived) {
    ++stats_.blocksLost;  // gone on the way: the device never sees it
    return;
  }
  ++stats_.blocksIn;
  if (!bulkMode_) {
    Unexpected();
    return;
  }
  CBlock block;
  std::copy(m.begin(), m.end(), block.begin());
  if (!HasValidChecksum(block)) {
    ++stats_.checksumErrors;
    return;
  }
  const std::uint8_t high = block[6], middle = block[7];
  if (high == kAddressSystem && middle < CLumo8Memory::kSystemBlocks) {
    memory_.SetSystemBlock(middle, block);
    return;
  }
  const CItemId item{high == kAddressSong ? EItemKind::Song : EItemKind::Style, middle};
  if ((high != kAddressSong && high != kAddressStyle) || !CLumo8Memory::IsValid(item)) {
    Unexpected();
    return;
  }
  // Offsetting styles by 100 keeps the two ranges apart: song 5 is 5, style 5 is 105.
  const int key = (item.kind == EItemKind::Song ? 0 : 100) + item.index;
  // The insert succeeds only for an item's first block, which empties the old content. It comes
  // after the checks, so a refused block never wipes an item.
  if (receiving_.insert(key).second) memory_.ClearItem(item);
  if (++blocksStored_ == options_.faults.corruptBlock) {
    CBlockData data = BlockData(block);
    data[0] ^= 0x01;
    // Rebuilding the block gives it a fresh checksum, so the flipped bit shows only when the data
    // is compared.
    block = MakeBlock(block[6], block[7], block[8], data);
  }
  if (!memory_.AppendBlock(item, block)) ++stats_.memoryFullDrops;
}

}  // namespace sim
