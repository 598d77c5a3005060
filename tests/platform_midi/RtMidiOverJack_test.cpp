// The RtMidi backend on a live JACK server: a private jackd with the dummy driver and, in this
// process, a peer with two virtual ports standing for a MIDI interface.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <RtMidi.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "JackServer.h"
#include "MidiBackend.h"
#include "MidiDeviceList.h"
#include "MidiHeader.h"
#include "MidiOutDevice.h"
#include "MidiResult.h"
#include "SocketTestPeer.h"
#include "rtmidi/RtMidiBackend.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes SysEx(size_t length, uint8_t fill) {
  Bytes message(length, fill);
  message.front() = 0xF0;
  message.back() = 0xF7;
  return message;
}

class CCollectingSink : public IMidiByteSink {
 public:
  void OnMidiBytes(const uint8_t* bytes, size_t count) override {
    std::lock_guard lock(mutex_);
    bytes_.insert(bytes_.end(), bytes, bytes + count);
    changed_.notify_all();
  }
  Bytes WaitFor(size_t count, int timeoutMs = 3000) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return bytes_.size() >= count; });
    return bytes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  Bytes bytes_;
};

// A MIDI interface on the server: what it receives is collected, what it sends reaches our IN.
class CJackPeer {
 public:
  explicit CJackPeer(const std::string& name) : out(RtMidi::UNIX_JACK, name), in(RtMidi::UNIX_JACK, name + " in") {
    out.openVirtualPort("out");
    in.ignoreTypes(false, false, false);
    in.setCallback(&CJackPeer::OnMessage, this);
    in.openVirtualPort("in");
  }
  static void OnMessage(double, std::vector<unsigned char>* message, void* user) {
    static_cast<CJackPeer*>(user)->received.OnMidiBytes(message->data(), message->size());
  }
  CCollectingSink received;  // first: it outlives the port whose callback fills it
  RtMidiOut out;
  RtMidiIn in;
};

class RtMidiOverJack : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start()) << "jackd (Debian jackd2) did not start";
    setenv("JACK_DEFAULT_SERVER", server_.Name().c_str(), 1);
    peer_ = std::make_unique<CJackPeer>(peerName_);
  }
  void TearDown() override {
    peer_.reset();
    server_.Stop();
    setenv("JACK_DEFAULT_SERVER", "lumo-tests-no-server", 1);
  }

  // The pid keeps the peer's client names apart from those of tests on other servers.
  const std::string peerName_ = "Interface " + std::to_string(getpid());
  CJackServer server_;
  CTempSocketFolder sockets_;  // no simulator sockets in the lists
  std::unique_ptr<CJackPeer> peer_;
};

TEST(RtMidiWithoutJack, NoServerMeansNoPortsAndNothingPrinted) {
  setenv("JACK_DEFAULT_SERVER", "lumo-tests-no-server", 1);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  IMidiBackend& backend = RtMidiBackend();
  if (access("/dev/snd/seq", F_OK) != 0) {
    EXPECT_TRUE(backend.InputPortNames().empty());
    EXPECT_TRUE(backend.OutputPortNames().empty());
  }
  CCollectingSink sink;
  std::unique_ptr<IMidiInputConnection> in;
  EXPECT_EQ(backend.OpenInput("Interface:out", sink, in), kMidiBadDeviceId);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(RtMidiOverJack, ListsTheServersPortsByTheirJackNamesAndNoneOfOurOwn) {
  testing::internal::CaptureStderr();
  IMidiBackend& backend = RtMidiBackend();
  ASSERT_EQ(backend.InputPortNames(), std::vector<std::string>{peerName_ + ":out"});
  ASSERT_EQ(backend.OutputPortNames(), std::vector<std::string>{peerName_ + " in:in"});

  // Our own open ports would move the others' numbers; they are not listed.
  CCollectingSink sink;
  std::unique_ptr<IMidiInputConnection> in;
  std::unique_ptr<IMidiOutputConnection> out;
  ASSERT_EQ(backend.OpenInput(peerName_ + ":out", sink, in), kMidiOk);
  ASSERT_EQ(backend.OpenOutput(peerName_ + " in:in", out), kMidiOk);
  EXPECT_EQ(backend.InputPortNames(), std::vector<std::string>{peerName_ + ":out"});
  EXPECT_EQ(backend.OutputPortNames(), std::vector<std::string>{peerName_ + " in:in"});
  EXPECT_EQ(backend.OpenInput("Elsewhere:out", sink, in), kMidiBadDeviceId);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(RtMidiOverJack, SysExOfAnyLengthCrossesWholeBothWays) {
  IMidiBackend& backend = RtMidiBackend();
  CCollectingSink sink;
  std::unique_ptr<IMidiInputConnection> in;
  std::unique_ptr<IMidiOutputConnection> out;
  ASSERT_EQ(backend.OpenInput(peerName_ + ":out", sink, in), kMidiOk);
  ASSERT_EQ(backend.OpenOutput(peerName_ + " in:in", out), kMidiOk);

  // In: a block, a long message, and one that a sender split into three events.
  const Bytes block = SysEx(158, 0x11);
  const Bytes longOne = SysEx(2500, 0x22);
  const Bytes split = SysEx(300, 0x33);
  peer_->out.sendMessage(&block);
  peer_->out.sendMessage(&longOne);
  peer_->out.sendMessage(split.data(), 100);
  peer_->out.sendMessage(split.data() + 100, 100);
  peer_->out.sendMessage(split.data() + 200, 100);
  Bytes expected = block;
  expected.insert(expected.end(), longOne.begin(), longOne.end());
  expected.insert(expected.end(), split.begin(), split.end());
  EXPECT_EQ(sink.WaitFor(expected.size()), expected);

  // Out: each message whole, in order.
  const std::atomic<bool> cancel{false};
  ASSERT_EQ(out->Send(block.data(), block.size(), cancel), kMidiOk);
  ASSERT_EQ(out->Send(longOne.data(), longOne.size(), cancel), kMidiOk);
  Bytes sent = block;
  sent.insert(sent.end(), longOne.begin(), longOne.end());
  EXPECT_EQ(peer_->received.WaitFor(sent.size()), sent);
}

TEST_F(RtMidiOverJack, ASendFailsOnceTheFarPortIsGone) {
  IMidiBackend& backend = RtMidiBackend();
  std::unique_ptr<IMidiOutputConnection> out;
  ASSERT_EQ(backend.OpenOutput(peerName_ + " in:in", out), kMidiOk);
  const Bytes block = SysEx(158, 0x44);
  const std::atomic<bool> cancel{false};
  ASSERT_EQ(out->Send(block.data(), block.size(), cancel), kMidiOk);
  peer_.reset();  // the interface is unplugged
  EXPECT_EQ(out->Send(block.data(), block.size(), cancel), kMidiError);
}

TEST_F(RtMidiOverJack, TheOutputDeviceRefusesEveryMessageOnceTheServerStopped) {
  ASSERT_EQ(MidiOutGetNumDevs(), 1u);
  std::unique_ptr<CMidiOutDevice> out;
  ASSERT_EQ(CMidiOutDevice::Open(0, nullptr, nullptr, out), kMidiOk);
  Bytes block = SysEx(158, 0x55);
  MidiHeader header{};
  header.data = block.data();
  header.bufferLength = static_cast<uint32_t>(block.size());
  ASSERT_EQ(out->PrepareHeader(&header), kMidiOk);
  ASSERT_EQ(out->LongMsg(&header), kMidiOk);
  ASSERT_EQ(out->WaitUntilSent(1000), kMidiOk);

  peer_.reset();
  server_.Stop();
  // The first message after it finds the port gone, without waiting for a server that is not there.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(out->LongMsg(&header), kMidiOk);
  ASSERT_EQ(out->WaitUntilSent(1000), kMidiOk);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  EXPECT_EQ(out->LongMsg(&header), kMidiError);
  EXPECT_EQ(out->ShortMsg(0x643C90), kMidiError);
  EXPECT_EQ(out->UnprepareHeader(&header), kMidiOk);
  EXPECT_EQ(out->Close(), kMidiOk);
}

}  // namespace
