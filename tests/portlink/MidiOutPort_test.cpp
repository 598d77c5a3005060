/*
 * Tests the library's output port by writing messages through it and comparing the bytes that
 * reach the socket peers. Sending is asynchronous: a call returns 1 once the message is accepted,
 * and the peer is then polled for the expected number of bytes. Pausing the peer's reading fills
 * the socket and holds messages in flight, which lets the tests reach the limit of sixteen and the
 * cancelling close.
 */
#include <chrono>
#include <thread>

#include "PortLinkFixture.h"

namespace {

using MidiOutPort = PortLinkFixture;
using Bytes = std::vector<uint8_t>;

// Port kind for the com calls: 0 selects the output port.
constexpr int32_t kOutput = 0;

// Pairs the bytes handed to outWrite with the bytes the peer should see.
struct WriteCase {
  const char* what;
  Bytes message;
  Bytes onTheWire;
};

TEST_F(MidiOutPort, WritesShortMessagesByTheirStatusAndEverythingElseWhole) {
  const WriteCase cases[] = {
      {"note on", {0x90, 0x3C, 0x64}, {0x90, 0x3C, 0x64}},
      {"program change", {0xC0, 0x05}, {0xC0, 0x05}},
      {"identity request", {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}},
      {"clock alone", {0xF8}, {0xF8}},
      {"four channel bytes", {0x90, 0x3C, 0x64, 0x3E}, {0x90, 0x3C, 0x64, 0x3E}},
  };
  LoadWithPeers({"Peer"});
  Bytes expected;
  for (const WriteCase& c : cases) {
    EXPECT_EQ(library_.outWrite(c.message.data(), static_cast<int32_t>(c.message.size())), 1) << c.what;
    // The socket is a plain byte stream without message borders, so the cases are joined and
    // compared as one run.
    expected.insert(expected.end(), c.onTheWire.begin(), c.onTheWire.end());
  }
  ASSERT_TRUE(Peer(0).WaitForReceived(expected.size()));
  // The expected count has arrived by now; the pause lets surplus bytes show up before the exact
  // comparison.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Peer(0).Received(), expected);
  EXPECT_EQ(library_.outClose(), 1);
}

TEST_F(MidiOutPort, DumpOpensTheClosedPortOnItsStoredDeviceAndSendsTheBlockWhole) {
  LoadWithPeers({"A", "B"});
  // Stores device 1 without opening it. outDump then opens the port by itself, so the block must
  // reach peer B and leave A empty.
  ASSERT_EQ(library_.comSetDeviceID(kOutput, 1), 0);
  Bytes block = SysEx(158);
  EXPECT_EQ(library_.outDump(block.data(), 158), 1);
  EXPECT_EQ(library_.comGetLastResult(kOutput), 0);
  ASSERT_TRUE(Peer(1).WaitForReceived(158));
  EXPECT_EQ(Peer(1).Received(), block);
  EXPECT_TRUE(Peer(0).Received().empty());
  EXPECT_EQ(library_.outClose(), 1);
}

TEST_F(MidiOutPort, RefusesNullBytesAndEmptyMessagesWithoutAnError) {
  LoadWithPeers({"Peer"});
  uint8_t note[] = {0x90, 0x3C, 0x64};
  // Null, zero and negative lengths each return 0, but the port's last result stays 0, so a caller
  // cannot tell these refusals from it.
  EXPECT_EQ(library_.outWrite(nullptr, 3), 0);
  EXPECT_EQ(library_.outDump(note, 0), 0);
  EXPECT_EQ(library_.outWrite(note, -3), 0);
  EXPECT_EQ(library_.comGetLastResult(kOutput), 0);
  EXPECT_FALSE(Peer(0).WaitForConnections(1, 100)) << "nothing to send opens nothing";
}

TEST_F(MidiOutPort, OpenOnAnOpenPortKeepsItsDeviceAndCloseOnAClosedPortSucceeds) {
  LoadWithPeers({"A", "B"});
  EXPECT_EQ(library_.outClose(), 1);
  EXPECT_EQ(library_.outOpen(0), 1);
  // Returns 1 although the port stays on device 0, which the device number and the note arriving
  // at peer 0 both confirm.
  EXPECT_EQ(library_.outOpen(1), 1);
  EXPECT_EQ(library_.comGetDeviceID(kOutput), 0);
  uint8_t note[] = {0x90, 0x3C, 0x64};
  EXPECT_EQ(library_.outWrite(note, 3), 1);
  ASSERT_TRUE(Peer(0).WaitForReceived(3));
  EXPECT_EQ(library_.outClose(), 1);
  // Device 5 does not exist. The port was closed just before, so this open really tries it and
  // fails with code 2.
  EXPECT_EQ(library_.outOpen(5), 0);
  EXPECT_EQ(library_.comGetLastResult(kOutput), 2);
}

TEST_F(MidiOutPort, KeepsSixteenLongMessagesInFlightAndRefusesTheSeventeenthUntilOneIsSent) {
  LoadWithPeers({"Peer"});
  // The peer reads nothing, so each message waits in its slot once the socket is full.
  Peer(0).PauseReading(true);
  // Sixteen of these make 8 MiB, meant to be far more than a socket takes in while nobody reads.
  Bytes large = SysEx(512 * 1024);
  ASSERT_EQ(library_.outOpen(0), 1);
  for (int i = 0; i < 16; ++i) ASSERT_EQ(library_.outDump(large.data(), static_cast<int32_t>(large.size())), 1) << i;
  Bytes block = SysEx(158);
  EXPECT_EQ(library_.outDump(block.data(), 158), 0);
  EXPECT_EQ(library_.comGetLastResult(kOutput), 0) << "a refusal for want of a slot is no device error";

  Peer(0).PauseReading(false);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int32_t accepted = 0;
  // A slot comes free only when a message has been sent, some time after reading resumes, so the
  // test retries for up to ten seconds.
  while (!accepted && std::chrono::steady_clock::now() < deadline) {
    accepted = library_.outDump(block.data(), 158);
    if (!accepted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(accepted, 1);
  // The total is 16 * 524288 + 158 = 8388766 bytes, hence the longer timeout.
  ASSERT_TRUE(Peer(0).WaitForReceived(16 * large.size() + 158, 20000));
  Bytes received = Peer(0).Received();
  EXPECT_EQ(Bytes(received.end() - 158, received.end()), block) << "sent after all sixteen";
  EXPECT_EQ(library_.outClose(), 1);
}

TEST_F(MidiOutPort, AMessageHandedOverJustBeforeCloseStillLeaves) {
  LoadWithPeers({"Peer"});
  // As at exit: one last message, then the port closes at once.
  const Bytes last = SysEx(6);
  Bytes expected;
  for (int round = 0; round < 20; ++round) {
    // The port is closed at the start of each round, so outDump opens it again. Twenty rounds of 6
    // bytes give the race between sending and closing many chances to lose a message; 120 bytes
    // must arrive.
    ASSERT_EQ(library_.outDump(last.data(), static_cast<int32_t>(last.size())), 1);
    ASSERT_EQ(library_.outClose(), 1);
    expected.insert(expected.end(), last.begin(), last.end());
  }
  ASSERT_TRUE(Peer(0).WaitForReceived(expected.size(), 2000));
  EXPECT_EQ(Peer(0).Received(), expected);
}

TEST_F(MidiOutPort, CloseCancelsMessagesStillInFlight) {
  LoadWithPeers({"Peer"});
  Peer(0).PauseReading(true);
  Bytes large = SysEx(512 * 1024);
  for (int i = 0; i < 16; ++i) ASSERT_EQ(library_.outDump(large.data(), static_cast<int32_t>(large.size())), 1);
  // The peer still reads nothing, so this close cannot wait for the messages to leave. Dropping
  // them counts as success and leaves no error behind.
  EXPECT_EQ(library_.outClose(), 1);
  EXPECT_EQ(library_.comGetLastResult(kOutput), 0);
  // Every slot is free again after the close.
  Peer(0).PauseReading(false);
  Bytes block = SysEx(158);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(library_.outDump(block.data(), 158), 1) << i;
  EXPECT_EQ(library_.outClose(), 1);
}

}  // namespace
