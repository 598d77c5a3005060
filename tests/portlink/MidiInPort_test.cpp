/*
 * Tests the library's input port against a socket peer: the peer sends raw MIDI bytes, the library
 * calls the recording callback, and the tests compare the recorded calls. Most of them follow one
 * path, from loading with peers through open, start and the peer's connection to sending and
 * waiting for a byte total. Where something must not arrive, a fixed pause follows the wait so a
 * stray call has time to show up.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "PortLinkFixture.h"
#include "ReceivedCalls.h"

namespace {

using MidiInPort = PortLinkFixture;
using Bytes = std::vector<uint8_t>;

// Port kind for the com calls: 1 selects the input port.
constexpr int32_t kInput = 1;

// Opens and starts input on device 0 with the recording callback, and waits until the peer has
// the connection, so that nothing it sends is sent before the port listens.
void OpenAndStart(CPortLinkLibrary& library, CSocketTestPeer& peer) {
  // A failed ASSERT returns from this helper alone; the calling test records the failure but
  // carries on.
  ASSERT_EQ(library.inOpen(&CReceivedCalls::Callback, 0), 1);
  ASSERT_EQ(library.inStart(), 1);
  ASSERT_TRUE(peer.WaitForConnections(1));
}

TEST_F(MidiInPort, DeliversEachSysExWholeWhenItFitsOneBufferAndInBufferSizedPiecesWhenNot) {
  LoadWithPeers({"Peer"});
  OpenAndStart(library_, Peer(0));
  Bytes block = SysEx(158);
  Bytes dump = SysEx(2500);
  Peer(0).Send(block);
  Peer(0).Send(dump);
  // Each call is at most one 1024-byte buffer. The 158-byte block fits in one call, and 2500 bytes
  // become 1024 + 1024 + 452, which makes four calls in all.
  ASSERT_TRUE(CReceivedCalls::Instance().WaitForBytes(158 + 2500));

  std::vector<Bytes> calls = CReceivedCalls::Instance().Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], block);
  EXPECT_EQ(calls[1], Bytes(dump.begin(), dump.begin() + 1024));
  EXPECT_EQ(calls[2], Bytes(dump.begin() + 1024, dump.begin() + 2048));
  EXPECT_EQ(calls[3], Bytes(dump.begin() + 2048, dump.end()));
  EXPECT_EQ(calls[3].size(), 452u);
  EXPECT_EQ(library_.inStop(), 1);
  EXPECT_EQ(library_.inClose(), 1);
  EXPECT_EQ(library_.comGetLastResult(kInput), 0);
}

TEST_F(MidiInPort, PassesOnlySystemExclusiveDataAndKeepsRealTimeBytesOutOfIt) {
  LoadWithPeers({"Peer"});
  OpenAndStart(library_, Peer(0));
  // Channel messages and clock around and inside a message reach the program as nothing.
  Peer(0).Send({0x90, 0x3C, 0x40, 0xF8, 0xF0, 0x43, 0xF8, 0x10, 0xFE, 0x7F, 0xF7, 0x80, 0x3C, 0x00});
  Peer(0).Send({0xF0, 0x01, 0xF7});
  // Of the first send, F0 43 10 7F F7 remains: F8 and FE drop out of the middle, and the note
  // messages on both sides vanish. That gives 5 bytes, plus 3 from the second send.
  ASSERT_TRUE(CReceivedCalls::Instance().WaitForBytes(5 + 3));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(CReceivedCalls::Instance().Calls(), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x7F, 0xF7}, {0xF0, 0x01, 0xF7}}));
}

TEST_F(MidiInPort, OpenOnAnOpenPortSucceedsAndKeepsTheFirstCallback) {
  LoadWithPeers({"Peer"});
  OpenAndStart(library_, Peer(0));
  // The second open reports success, yet the ten bytes below must still reach the first callback.
  EXPECT_EQ(library_.inOpen(&CReceivedCalls::OtherCallback, 0), 1);
  Peer(0).Send(SysEx(10));
  ASSERT_TRUE(CReceivedCalls::Instance().WaitForBytes(10));
  EXPECT_EQ(CReceivedCalls::Instance().OtherCalls(), 0u);
  EXPECT_TRUE(Peer(0).WaitForConnections(1));
}

TEST_F(MidiInPort, ReceivesAgainAfterStopAndStartWithoutReopening) {
  LoadWithPeers({"Peer"});
  OpenAndStart(library_, Peer(0));
  Peer(0).Send(SysEx(20));
  ASSERT_TRUE(CReceivedCalls::Instance().WaitForBytes(20));

  ASSERT_EQ(library_.inStop(), 1);
  Peer(0).Send(SysEx(30));  // arrives while stopped: not for the program
  // Without this wait the 30 bytes could still sit in the socket when input starts again, and
  // would then be delivered as if sent afterwards.
  ASSERT_TRUE(Peer(0).WaitUntilTaken());
  ASSERT_EQ(library_.inStart(), 1);
  Peer(0).Send(SysEx(40));
  ASSERT_TRUE(CReceivedCalls::Instance().WaitForBytes(20 + 40));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(CReceivedCalls::Instance().Calls(), (std::vector<Bytes>{SysEx(20), SysEx(40)}));
}

TEST_F(MidiInPort, ClosesWhileInputIsArrivingAndDeliversNothingAfterwards) {
  LoadWithPeers({"Peer"});
  OpenAndStart(library_, Peer(0));
  // Atomic because the test thread clears it while the sender thread reads it.
  std::atomic<bool> sending{true};
  // Far faster than a MIDI cable, yet slow enough for sixteen buffers emptied every 50 ms.
  std::thread sender([&] {
    while (sending) {
      Peer(0).Send(SysEx(300));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  // 16384 bytes are about 55 messages of 300, so the stop and close below land in the middle of a
  // running stream.
  ASSERT_TRUE(CReceivedCalls::Instance().WaitForBytes(16 * 1024));
  EXPECT_EQ(library_.inStop(), 1);
  EXPECT_EQ(library_.inClose(), 1);
  EXPECT_EQ(library_.comGetLastResult(kInput), 0);
  std::vector<Bytes> atClose = CReceivedCalls::Instance().Calls();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(CReceivedCalls::Instance().Calls().size(), atClose.size());
  // Whole messages, but for the one the close cut short.
  Bytes message = SysEx(300);
  // Writing the bound as i + 1 keeps an empty list from wrapping around, and leaves the last call
  // to the prefix check below.
  for (size_t i = 0; i + 1 < atClose.size(); ++i) EXPECT_EQ(atClose[i], message) << i;
  ASSERT_FALSE(atClose.empty());
  // The close may cut the last message at any point, so it is compared only as a beginning of the
  // full one.
  EXPECT_TRUE(std::equal(atClose.back().begin(), atClose.back().end(), message.begin()));
  size_t deliveredAtClose = atClose.size();

  // The port opens again on the same device and receives.
  ASSERT_EQ(library_.inOpen(&CReceivedCalls::Callback, -1), 1);
  ASSERT_EQ(library_.inStart(), 1);
  // The recorder still holds the calls from before the close, at most 300 bytes each, so this
  // total needs at least three messages' worth of new input.
  ASSERT_TRUE(CReceivedCalls::Instance().WaitForBytes((deliveredAtClose + 3) * 300));
  sending = false;
  sender.join();
  EXPECT_EQ(library_.inClose(), 1);
}

TEST_F(MidiInPort, UnloadsWhileTheInputPortIsOpenAndReceiving) {
  LoadWithPeers({"Peer"});
  OpenAndStart(library_, Peer(0));
  Peer(0).Send(SysEx(5000));
  // Waits for just the first buffer's worth, so the unload may begin while the rest of the 5000
  // bytes is still on its way.
  ASSERT_TRUE(CReceivedCalls::Instance().WaitForBytes(1024));
  library_.Unload();
  EXPECT_EQ(CReceivedCalls::Instance().TotalBytes(), 5000u) << "everything that came back is delivered at unload";
}

TEST_F(MidiInPort, StartStopAndCloseOnAClosedPortDoNothingAndSucceed) {
  LoadWithPeers({"Peer"});
  EXPECT_EQ(library_.inStart(), 1);
  EXPECT_EQ(library_.inStop(), 1);
  EXPECT_EQ(library_.inClose(), 1);
  EXPECT_EQ(library_.comGetLastResult(kInput), 0);
  // The wait is expected to fail and so lasts its full time, hence 100 ms instead of the default
  // 5000.
  EXPECT_FALSE(Peer(0).WaitForConnections(1, 100));
}

TEST_F(MidiInPort, OpenOnAMissingDeviceFailsWithTheServicesCodeAndKeepsTheNumber) {
  LoadWithPeers({"Peer"});
  EXPECT_EQ(library_.inOpen(&CReceivedCalls::Callback, 7), 0);
  // The failed open leaves code 2 as the port's result and 7 as its device number, whereas
  // comSetDeviceID refuses a missing device and keeps the old number.
  EXPECT_EQ(library_.comGetLastResult(kInput), 2);
  EXPECT_EQ(library_.comGetDeviceID(kInput), 7);
  char text[256] = "";
  EXPECT_EQ(library_.comGetErrorText(kInput, text, sizeof text), 0);
  EXPECT_STREQ(text, "There is no MIDI device with this number.");
  EXPECT_EQ(library_.comGetLastResult(kInput), 2) << "reading the text leaves the result";
  // The port is still closed: the next open on a real device works.
  EXPECT_EQ(library_.inOpen(&CReceivedCalls::Callback, 0), 1);
  // A successful open replaces the earlier failure code with 0.
  EXPECT_EQ(library_.comGetLastResult(kInput), 0);
}

}  // namespace
