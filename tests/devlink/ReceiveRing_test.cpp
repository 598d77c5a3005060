/*
 * Checks how incoming MIDI bytes are cut into whole messages, and how many of those can wait. Feed
 * takes the bytes in pieces of any size, an F7 that follows an F0 completes a message, and Take
 * hands out the oldest one, or 0 when nothing waits. Each ring test builds its own ring, so no
 * half-assembled message passes from one test to another. The last two tests check the removal of
 * realtime bytes in a plain buffer and the way in through the library callback.
 */
#include "ReceiveRing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "LinkTestRig.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Feeds the chunks as separate callbacks and returns every message the ring then holds.
std::vector<Bytes> Assemble(CReceiveRing& ring, const std::vector<Bytes>& chunks) {
  for (const Bytes& chunk : chunks) ring.Feed(chunk.data(), static_cast<int32_t>(chunk.size()));
  std::vector<Bytes> messages;
  uint8_t buffer[CReceiveRing::kSlotBytes];
  while (int16_t n = ring.Take(buffer, sizeof buffer)) messages.emplace_back(buffer, buffer + n);
  return messages;
}

// The length includes the F0 and F7, so Message(0x22, 5) gives F0 22 22 22 F7. It must be at least
// 2 to hold both.
Bytes Message(uint8_t tag, size_t length) {
  Bytes m(length, tag);
  m.front() = 0xF0;
  m.back() = 0xF7;
  return m;
}

struct AssemblerCase {
  // Becomes the suffix of the test name, so it may hold just letters, digits and underscores and
  // must be unique.
  const char* name;
  std::vector<Bytes> chunks;
  std::vector<Bytes> expected;
};

class AssemblerCuts : public ::testing::TestWithParam<AssemblerCase> {};

TEST_P(AssemblerCuts, TheByteStreamIntoMessages) {
  auto ring = std::make_unique<CReceiveRing>();
  EXPECT_EQ(Assemble(*ring, GetParam().chunks), GetParam().expected);
}

// Overflow is handled in two ways. After an F0, a message that outgrows its slot is lost up to its
// F7, so 2000 bytes leave nothing behind. Without an F0 the bytes are strays: an F7 among them
// closes nothing and stays in front of the next message.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssemblerCuts,
    ::testing::Values(
        AssemblerCase{"MessageSplitOverThreeCallsWithClockInside",
                      {{0xF0, 0x43}, {0x12, 0xF8, 0x34}, {0xF7}},
                      {{0xF0, 0x43, 0x12, 0x34, 0xF7}}},
        AssemblerCase{"EmptyCallbackChangesNothing", {{}}, {}},
        AssemblerCase{"ChannelBytesStayInFrontOfTheNextMessage",
                      {{0x90, 0x3C, 0x40, 0xF0, 0x01, 0xF7}},
                      {{0x90, 0x3C, 0x40, 0xF0, 0x01, 0xF7}}},
        AssemblerCase{"LoneEndByteOpensAMessage",
                      {{0xF7}, {0xF0, 0x01, 0xF7}},
                      {{0xF7, 0xF0, 0x01, 0xF7}}},
        AssemblerCase{"EndRightAfterStartCloses", {{0xF0, 0xF7}}, {{0xF0, 0xF7}}},
        AssemblerCase{"ActiveSensingAndClockDroppedEverywhere",
                      {{0xFE, 0xF0, 0xFE, 0x01, 0xF8, 0xF7, 0xF8}},
                      {{0xF0, 0x01, 0xF7}}},
        AssemblerCase{"OneCallEndsOneMessageAndStartsTheNext",
                      {{0xF0, 0x01, 0xF7, 0xF0, 0x02}, {0x03, 0xF7}},
                      {{0xF0, 0x01, 0xF7}, {0xF0, 0x02, 0x03, 0xF7}}},
        AssemblerCase{"MessageFillingASlotExactlyIsKept",
                      {Message(0x11, 600)},
                      {Message(0x11, 600)}},
        AssemblerCase{"MessageLongerThanASlotIsDroppedWhole",
                      {Message(0x11, 601), Message(0x22, 5)},
                      {Message(0x22, 5)}},
        AssemblerCase{"VeryLongMessageIsDroppedUpToItsEnd",
                      {Message(0x11, 2000), {0xF0, 0x05, 0xF7}},
                      {{0xF0, 0x05, 0xF7}}},
        // Only the latest slot's worth of stray bytes is kept in front of the message.
        AssemblerCase{"FloodOfStrayBytesStaysWithinTheBuffer",
                      {Bytes(1500, 0x40), {0xF0, 0x06, 0xF7}},
                      {[] {
                        // The strays fill the 600-byte slot twice and start over each time: 1500 -
                        // 2 * 600 = 300 are left when the F0 comes.
                        Bytes m(300, 0x40);
                        m.insert(m.end(), {0xF0, 0x06, 0xF7});
                        return m;
                      }()}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReceiveRing, TakingFromAnEmptyRingReturnsNothingAndChangesNothing) {
  auto ring = std::make_unique<CReceiveRing>();
  uint8_t buffer[16] = {};
  EXPECT_EQ(ring->Take(buffer, sizeof buffer), 0);
  EXPECT_EQ(ring->Waiting(), 0);
  const Bytes m = {0xF0, 0x01, 0xF7};
  ring->Feed(m.data(), 3);
  EXPECT_EQ(ring->Take(buffer, sizeof buffer), 3);
}

TEST(ReceiveRing, MessageLongerThanTheBufferIsCutAndConsumed) {
  auto ring = std::make_unique<CReceiveRing>();
  const Bytes list = Message(0x33, 523);
  ring->Feed(list.data(), static_cast<int32_t>(list.size()));
  uint8_t buffer[16] = {};
  // Take returns the bytes copied, not the message's length. The other 507 are given up with the
  // slot.
  EXPECT_EQ(ring->Take(buffer, sizeof buffer), 16);
  EXPECT_EQ(Bytes(buffer, buffer + 16), Bytes(list.begin(), list.begin() + 16));
  EXPECT_EQ(ring->Take(buffer, sizeof buffer), 0);
}

TEST(ReceiveRing, HoldsThirtyOneMessagesInOrderAndDropsTheNewestBeyond) {
  auto ring = std::make_unique<CReceiveRing>();
  // Messages 0 to 30 are kept; 31 and 32 find the ring full and are lost, without disturbing those
  // already waiting.
  for (uint8_t i = 0; i < 33; ++i) {
    const Bytes m = {0xF0, i, 0xF7};
    ring->Feed(m.data(), 3);
  }
  EXPECT_EQ(ring->Waiting(), 31);
  uint8_t buffer[8];
  for (uint8_t i = 0; i < 31; ++i) {
    ASSERT_EQ(ring->Take(buffer, sizeof buffer), 3);
    EXPECT_EQ(buffer[1], i);
  }
  EXPECT_EQ(ring->Take(buffer, sizeof buffer), 0);
  // Room again: the next message is filed.
  const Bytes m = {0xF0, 0x55, 0xF7};
  ring->Feed(m.data(), 3);
  ASSERT_EQ(ring->Take(buffer, sizeof buffer), 3);
  EXPECT_EQ(buffer[1], 0x55);
}

TEST(ReceiveRing, ResetForgetsWaitingAndHalfAssembledMessages) {
  auto ring = std::make_unique<CReceiveRing>();
  const Bytes whole = {0xF0, 0x01, 0xF7};
  const Bytes half = {0xF0, 0x02};
  ring->Feed(whole.data(), 3);
  ring->Feed(half.data(), 2);
  ring->Reset();
  // Had F0 02 survived the Reset, the first F7 would complete F0 02 03 F7. Forgotten, it leaves 03
  // F7 as strays in front of the next message.
  EXPECT_EQ(Assemble(*ring, {{0x03, 0xF7}, {0xF0, 0x04, 0xF7}}),
            (std::vector<Bytes>{{0x03, 0xF7, 0xF0, 0x04, 0xF7}}));
}

TEST(ReceiveRing, ConsumerOnAnotherThreadSeesEveryMessageWhole) {
  auto ring = std::make_unique<CReceiveRing>();
  constexpr int kMessages = 16000;  // numbered in two 7-bit bytes
  std::thread producer([&] {
    // A full ring drops what it is fed, so the producer waits for room. It alone adds messages, so
    // room once seen cannot vanish before its Feed.
    for (int i = 0; i < kMessages; ++i) {
      while (ring->Waiting() == CReceiveRing::kSlotCount - 1) std::this_thread::yield();
      // Message 300 carries 300 >> 7 = 2 in byte 1 and 300 & 0x7F = 44 in bytes 2 to 98. Values
      // below 0x80 cannot be mistaken for F0, F7 or a realtime byte.
      Bytes m(100, static_cast<uint8_t>(i & 0x7F));
      m.front() = 0xF0;
      m[1] = static_cast<uint8_t>((i >> 7) & 0x7F);
      m.back() = 0xF7;
      ring->Feed(m.data(), static_cast<int32_t>(m.size()));
    }
  });
  int received = 0;
  uint8_t buffer[CReceiveRing::kSlotBytes];
  while (received < kMessages) {
    const int16_t n = ring->Take(buffer, sizeof buffer);
    if (n == 0) {
      std::this_thread::yield();
      continue;
    }
    ASSERT_EQ(n, 100);
    ASSERT_EQ((buffer[1] << 7) | buffer[2], received);
    for (int k = 2; k < 99; ++k) ASSERT_EQ(buffer[k], received & 0x7F);
    ++received;
  }
  // The producer may wait for room until the loop above has drained the ring, so joining has to
  // come last.
  producer.join();
}

TEST(StripRealtimeBytes, RemovesClockAndSensingAndLeavesTheTailAsItWas) {
  uint8_t buffer[] = {0xF0, 0xF8, 0x43, 0xFE, 0x10, 0xF7, 0x99, 0xF8};
  // The first 6 bytes shrink to F0 43 10 F7. Positions 4 and 5 keep their old 10 F7, and the F8
  // beyond the length stays.
  StripRealtimeBytes(buffer, 6);
  EXPECT_EQ(Bytes(buffer, buffer + 8), (Bytes{0xF0, 0x43, 0x10, 0xF7, 0x10, 0xF7, 0x99, 0xF8}));
  uint8_t again[] = {0xF8, 0xF8, 0x01};
  EXPECT_EQ(RemoveRealtimeBytes(again, 3), 1);
  EXPECT_EQ(again[0], 0x01);
}

TEST(ReceiveMessage, TakesWhatTheLibraryCallbackFiled) {
  linktest::CLinkRig rig;
  rig.link.OpenMidiIn(0);
  ASSERT_NE(rig.ports.callback, nullptr);
  const Bytes reply = {0xF0, 0x43, 0x10, 0x5F, 0x00, 0x00, 0x00, 0x01, 0xF7};
  rig.ports.callback(reply.data(), 4);
  rig.ports.callback(reply.data() + 4, 5);
  uint8_t buffer[16] = {};
  ASSERT_EQ(rig.link.ReceiveMessage(buffer, 16), 9);
  EXPECT_EQ(Bytes(buffer, buffer + 9), reply);
  EXPECT_EQ(rig.link.ReceiveMessage(buffer, 16), 0);
}

}  // namespace
