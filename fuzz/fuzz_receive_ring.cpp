// Whatever the cable carries, cut at any point the input thread's reads may cut it: the
// assembler must stay inside its buffers, and how the bytes were cut must not change which
// messages come out while the ring is drained in time.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "ReceiveRing.h"

namespace {

using Message = std::vector<uint8_t>;

// Takes one message into a buffer of exactly maxLength bytes, so a write past it is caught.
bool TakeOne(CReceiveRing& ring, int32_t maxLength, Message& out) {
  const int waiting = ring.Waiting();
  std::vector<uint8_t> buffer(static_cast<size_t>(std::max(maxLength, 0)));
  const int16_t n = ring.Take(buffer.empty() ? nullptr : buffer.data(), maxLength);
  if (n < 0 || n > std::max(maxLength, 0) || n > CReceiveRing::kSlotBytes) std::abort();
  if (waiting == 0) {
    if (n != 0) std::abort();
    return false;
  }
  if (ring.Waiting() != waiting - 1) std::abort();
  out.assign(buffer.begin(), buffer.begin() + n);
  const int32_t kept = RemoveRealtimeBytes(out.data(), static_cast<int32_t>(out.size()));
  if (kept < 0 || kept > n) std::abort();
  return true;
}

std::vector<Message> DrainAll(CReceiveRing& ring) {
  std::vector<Message> messages;
  Message message;
  while (TakeOne(ring, CReceiveRing::kSlotBytes, message)) messages.push_back(message);
  return messages;
}

void Append(std::vector<Message>& to, std::vector<Message> more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CSplitter splitter(fuzz::TakeSeed(data, size));
  auto ring = std::make_unique<CReceiveRing>();

  if (splitter.Next() & 1) {
    // Drained after every byte: the ring never fills.
    std::vector<Message> oneByOne;
    for (size_t i = 0; i < size; ++i) {
      ring->Feed(data + i, 1);
      Append(oneByOne, DrainAll(*ring));
    }
    // Cut into pieces too short to fill the ring between two drains.
    ring->Reset();
    std::vector<Message> cut;
    for (size_t at = 0; at < size;) {
      const size_t n = splitter.Length(std::min<size_t>(31, size - at));
      ring->Feed(data + at, static_cast<int32_t>(n));
      at += n;
      Append(cut, DrainAll(*ring));
    }
    if (cut != oneByOne) std::abort();
    return 0;
  }

  // Pieces as long as the port library hands over, read at random times with any buffer size.
  Message message;
  for (size_t at = 0; at < size;) {
    const size_t n = splitter.Length(std::min<size_t>(1024, size - at));
    ring->Feed(data + at, static_cast<int32_t>(n));
    at += n;
    for (uint32_t takes = splitter.Next() % 4; takes > 0; --takes) {
      const int32_t maxLength = static_cast<int32_t>(splitter.Next() % 700) - 8;
      TakeOne(*ring, maxLength, message);
    }
  }
  if (ring->Waiting() >= CReceiveRing::kSlotCount) std::abort();
  DrainAll(*ring);
  return 0;
}
