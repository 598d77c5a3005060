/*
 * Runs the link's session commands against a scripted device on a fake clock: connecting, leaving
 * and exiting bulk mode, fetching the two lists and clearing items. What the link sends reaches
 * the scripted device, whose mode answers come from CModeDevice and whose list replies are set per
 * test. The tests then read back the bytes sent, their send times, the port states and what the
 * user was told. Times are exact milliseconds, so a changed wait in the link shifts the values
 * expected here.
 */
#include "Lumo8Link.h"

#include <gtest/gtest.h>

#include "BulkMessages.h"
#include "MessageTexts.h"
#include "LinkTestRig.h"

namespace {

using namespace linktest;

const Bytes kIdentity(kIdentityRequest.begin(), kIdentityRequest.end());
const Bytes kOn(kBulkModeOn.begin(), kBulkModeOn.end());
const Bytes kOff(kBulkModeOff.begin(), kBulkModeOff.end());
const Bytes kQuery(kBulkModeQuery.begin(), kBulkModeQuery.end());
const Bytes kIdentityReply = {0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x43, 0x00, 0x41, 0x02, 0x55, 1, 0, 0, 0, 0xF7};

// A device that keeps a bulk mode; refuseBulkMode makes it stay out of it.
struct CModeDevice {
  bool bulkMode = false;
  bool refuseBulkMode = false;
  bool answersIdentity = true;
  bool answersQuery = true;

  // An empty list means the device stays silent, so the link runs into its timeout; other
  // messages, such as list requests, get no answer here.
  std::vector<Bytes> Answer(const Bytes& m) {
    if (m == kIdentity) return answersIdentity ? std::vector<Bytes>{kIdentityReply} : std::vector<Bytes>{};
    if (m == kOn || m == kOff) {
      // The answer states the mode the device ended up in, not the one asked for: with
      // refuseBulkMode set, Bulk Mode On is answered by Off.
      bulkMode = m == kOn && !refuseBulkMode;
      return {bulkMode ? kOn : kOff};
    }
    if (m == kQuery) return answersQuery ? std::vector<Bytes>{bulkMode ? kOn : kOff} : std::vector<Bytes>{};
    return {};
  }
};

class Connection : public ::testing::Test {
 protected:
  Connection() {
    // The lambda reads mode at each message, so a test can change the flags after construction or
    // between two link calls.
    device.Respond([this](const Bytes& m) { return mode.Answer(m); });
  }
  std::vector<uint32_t> SendTimes() const {
    std::vector<uint32_t> times;
    for (const auto& s : rig.ports.sent) times.push_back(s.atMs);
    return times;
  }

  // Order matters: members are built from top to bottom, and rig takes the address of device while
  // user refers into rig.
  CModeDevice mode;
  CScriptedDevice device;
  CLinkRig rig{&device};
  CLinkFrontEnd& user = rig.frontEnd;
};

TEST_F(Connection, HandshakeSwitchesBulkModeOnAndLeavesThePortsOpen) {
  EXPECT_EQ(rig.link.ConnectDevice(), 1);
  EXPECT_TRUE(user.messages.empty());
  // Replies take 5 ms, so the identity request sent at 16 is answered at 21. The 116 ms before the
  // query count from the sending of Bulk Mode On, which gives 137.
  EXPECT_EQ(rig.SentBytes(), (std::vector<Bytes>{kIdentity, kOn, kQuery}));
  // 16 ms before the request; bulk mode on as soon as the reply is in; 100 + 16 ms before the query.
  EXPECT_EQ(SendTimes(), (std::vector<uint32_t>{16, 21, 137}));
  EXPECT_TRUE(rig.ports.inOpen && rig.ports.inStarted && rig.ports.outOpen);
  EXPECT_EQ(user.events, (std::vector<std::string>{"cursor wait", "notice 0", "notice closed", "cursor arrow"}));
}

struct ConnectFailure {
  const char* name;
  int32_t inDevice;
  int32_t outDevice;
  bool portsBusy;
  bool silent;
  bool refuseBulkMode;
  const char* message;
  // Shows how far the handshake got: 0 when a port was missing or busy, 1 after the identity
  // request alone, 3 when the query revealed the refused mode.
  size_t messagesSent;
};

class ConnectionFails : public Connection, public ::testing::WithParamInterface<ConnectFailure> {};

TEST_P(ConnectionFails, WithItsMessageAndBothPortsClosed) {
  const ConnectFailure& c = GetParam();
  rig.link.SetPorts(c.inDevice, c.outDevice);
  // Device 2 is busy both as input and as output; the case picks which side uses it. With
  // OutputPortInUse the free input port must end up closed too.
  if (c.portsBusy) rig.ports.busyDevices = {2};
  mode.answersIdentity = !c.silent;
  mode.refuseBulkMode = c.refuseBulkMode;

  EXPECT_EQ(rig.link.ConnectDevice(), 0);
  EXPECT_EQ(user.messages, std::vector<std::string>{c.message});
  EXPECT_EQ(rig.ports.sent.size(), c.messagesSent);
  EXPECT_FALSE(rig.ports.inOpen);
  EXPECT_FALSE(rig.ports.outOpen);
  EXPECT_EQ(user.events.back(), "message " + std::string(c.message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionFails,
    ::testing::Values(
        ConnectFailure{"NoInputPortChosen", -1, 0, false, false, false, kMessageNoMidiDevice, 0},
        ConnectFailure{"NoOutputPortChosen", 0, -1, false, false, false, kMessageNoMidiDevice, 0},
        ConnectFailure{"NeitherPortChosenTellsOnlyOnce", -1, -1, false, false, false, kMessageNoMidiDevice, 0},
        ConnectFailure{"InputPortInUse", 2, 0, true, false, false, kMessageMidiDeviceInUse, 0},
        ConnectFailure{"OutputPortInUse", 0, 2, true, false, false, kMessageMidiDeviceInUse, 0},
        ConnectFailure{"DeviceDoesNotAnswer", 0, 0, false, true, false, kMessageNoIdentityReply, 1},
        ConnectFailure{"DeviceStaysOutOfBulkMode", 0, 0, false, false, true, kMessageModeRefusesTransfer, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Connection, SilentDeviceIsGivenUpThreeSecondsAfterTheRequest) {
  mode.answersIdentity = false;
  rig.link.ConnectDevice();
  // The request leaves after the 16 ms wait, and the clock stops at 3017, once the 3000 ms allowed
  // for an answer have been exceeded.
  EXPECT_EQ(rig.clock.now, 16u + 3001u);
}

TEST_F(Connection, LeavingSwitchesBulkModeOffConfirmedAndClosesThePorts) {
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  rig.ports.sent.clear();
  const uint32_t start = rig.clock.now;
  EXPECT_EQ(rig.link.LeaveBulkMode(), 1);
  EXPECT_EQ(rig.SentBytes(), (std::vector<Bytes>{kOff, kQuery}));
  EXPECT_EQ(SendTimes(), (std::vector<uint32_t>{start + 16, start + 132}));
  EXPECT_FALSE(mode.bulkMode);
  EXPECT_FALSE(rig.ports.inOpen || rig.ports.outOpen);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(Connection, LeavingWithoutConfirmationTellsTheUserAndStillClosesThePorts) {
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  mode.answersQuery = false;
  mode.refuseBulkMode = true;  // its acknowledgement says Off, but nothing answers the query
  device.Respond([](const Bytes&) { return std::vector<Bytes>{}; });
  // A failed confirmation changes the result and the message, not the cleanup: the ports are
  // closed and the cursor is put back.
  EXPECT_EQ(rig.link.LeaveBulkMode(), 0);
  EXPECT_EQ(user.messages, std::vector<std::string>{kMessageBulkModeError});
  EXPECT_FALSE(rig.ports.inOpen || rig.ports.outOpen);
  EXPECT_EQ(user.events.back(), "cursor arrow");
}

TEST_F(Connection, ExitSendsBulkModeOffWithoutWaitingOnlyToAChosenPort) {
  rig.link.ExitBulkMode();
  EXPECT_EQ(rig.SentBytes(), std::vector<Bytes>{kOff});
  EXPECT_EQ(rig.clock.now, 16u);
  rig.ports.sent.clear();
  rig.link.SetPorts(-1, -1);
  rig.link.ExitBulkMode();
  EXPECT_TRUE(rig.ports.sent.empty());
}

Bytes SongListReply() {
  Bytes m(kSongListReplyHead.begin(), kSongListReplyHead.end());
  // The values stay below 0x80 as SysEx data must, and a period of 100 makes the 16-byte entries
  // differ, so a shifted copy would show.
  for (int i = 0; i < 320; ++i) m.push_back(static_cast<uint8_t>(i % 100));
  m.push_back(0x00);
  m.push_back(0xF7);
  return m;
}

Bytes PatternListReply(uint8_t half, uint8_t fill) {
  Bytes m = {0xF0, 0x43, 0x00, 0x5F, 0x04, 0x00, 0x05, 0x01, half};
  m.insert(m.end(), 512, fill);
  m.push_back(0x00);
  m.push_back(0xF7);
  return m;
}

TEST_F(Connection, SongListIsTheReplysListBytesFollowedByZeros) {
  device.On({0xF0, 0x43, 0x20, 0x5F, 0x05, 0x00, 0x00}, {SongListReply()});
  rig.OpenPorts();
  CSongListArea list;
  // The 0xAA fill exposes bytes the request leaves untouched; the area is 336 bytes, so the last
  // 16 after the 320 list bytes have to be zeroed.
  list.fill(0xAA);
  ASSERT_EQ(rig.link.RequestSongList(list), 1);
  const Bytes reply = SongListReply();
  Bytes expected(reply.begin() + 9, reply.begin() + 329);
  expected.resize(336, 0x00);
  EXPECT_EQ(Bytes(list.begin(), list.end()), expected);
  EXPECT_EQ(rig.ports.sent.front().atMs, 16u);
}

TEST_F(Connection, MissingSongListIsToldAndLeavesZeros) {
  rig.OpenPorts();
  CSongListArea list;
  list.fill(0xAA);
  EXPECT_EQ(rig.link.RequestSongList(list), 0);
  EXPECT_EQ(user.messages, std::vector<std::string>{kMessageListNotReceived});
  EXPECT_EQ(list, CSongListArea{});
  EXPECT_TRUE(rig.ports.inOpen);  // the ports stay as they were
}

// Another program's message just before the device's answer to Bulk Mode On: were it taken as
// that answer, the device's own would be left for the query, and the query's for the list.
TEST_F(Connection, AnotherProgramsMessageAtTheModeSwitchLeavesNoAnswerForALaterWait) {
  device.On({0xF0, 0x43, 0x20, 0x5F, 0x05, 0x00, 0x00}, {SongListReply()});
  device.At(23, {0xF0, 0x7D, 0x01, 0x02, 0x03, 0xF7});  // Bulk Mode On goes out at 21, its answer at 26
  ASSERT_EQ(rig.link.ConnectDevice(), 1);
  CSongListArea list;
  EXPECT_EQ(rig.link.RequestSongList(list), 1);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(Connection, PatternListHalvesGoWhereTheyWereAskedFor) {
  // The second reply names half 0, yet it answers the request for half 1.
  device.On({0xF0, 0x43, 0x20, 0x5F, 0x05, 0x01, 0x00}, {PatternListReply(0, 0x11)});
  // Both replies claim half 0, so placing data by the reply's own byte would write the second one
  // over the first.
  device.On({0xF0, 0x43, 0x20, 0x5F, 0x05, 0x01, 0x01}, {PatternListReply(0, 0x22)});
  rig.OpenPorts();
  CPatternListArea list;
  list.fill(0xAA);
  ASSERT_EQ(rig.link.RequestPatternList(list), 1);
  Bytes expected(512, 0x11);
  expected.insert(expected.end(), 512, 0x22);
  expected.resize(1040, 0x00);
  EXPECT_EQ(Bytes(list.begin(), list.end()), expected);
  // 100 ms before the first request, 200 ms after the first reply before the second.
  ASSERT_EQ(rig.ports.sent.size(), 2u);
  EXPECT_EQ(rig.ports.sent[0].atMs, 100u);
  EXPECT_EQ(rig.ports.sent[1].atMs, 105u + 200u);
}

TEST_F(Connection, PatternListWithoutItsSecondHalfIsToldAndKeepsTheFirst) {
  device.On({0xF0, 0x43, 0x20, 0x5F, 0x05, 0x01, 0x00}, {PatternListReply(0, 0x11)});
  rig.OpenPorts();
  CPatternListArea list;
  list.fill(0xAA);
  EXPECT_EQ(rig.link.RequestPatternList(list), 0);
  EXPECT_EQ(user.messages, std::vector<std::string>{kMessageListNotReceived});
  // Bytes 0 to 511 hold the half that came and the rest is zero, so a result of 0 doesn't mean an
  // empty area.
  Bytes expected(512, 0x11);
  expected.resize(1040, 0x00);
  EXPECT_EQ(Bytes(list.begin(), list.end()), expected);
}

TEST_F(Connection, ClearsGoOutWithTheirWaitsAndNoAnswerAwaited) {
  rig.OpenPorts();
  rig.link.ClearSong(19);
  // A clear waits 16 ms before and 16 ms after sending: 0 + 16 + 16 = 32, so the second one goes
  // out at 48.
  EXPECT_EQ(rig.clock.now, 32u);
  rig.link.ClearUserStyle(63);
  EXPECT_EQ(rig.SentBytes(), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x5F, 0x08, 0x00, 0x00, 0x13, 0xF7},
                                                 {0xF0, 0x43, 0x10, 0x5F, 0x08, 0x01, 0x00, 0x3F, 0xF7}}));
  EXPECT_EQ(SendTimes(), (std::vector<uint32_t>{16, 48}));
}

}  // namespace
