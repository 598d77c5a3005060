// The RtMidi backend on a live JACK server: a private jackd with the dummy driver and, in this
// process, a peer with two virtual ports standing for a MIDI interface.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <RtMidi.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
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
#include "rtmidi/RtMidiErrorLatch.h"
#include "rtmidi/RtMidiInputConnection.h"
#include "rtmidi/RtMidiOutputConnection.h"
#include "rtmidi/SystemMidiServices.h"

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
  void OnMidiInputLost() override { ++losses; }
  std::atomic<int> losses{0};  // JACK's input reports none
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
    out.setErrorCallback(&CJackPeer::OnError, this);
    in.setErrorCallback(&CJackPeer::OnError, this);
    out.openVirtualPort("out");
    in.ignoreTypes(false, false, false);
    in.setCallback(&CJackPeer::OnMessage, this);
    in.openVirtualPort("in");
  }
  static void OnMessage(double, std::vector<unsigned char>* message, void* user) {
    static_cast<CJackPeer*>(user)->received.OnMidiBytes(message->data(), message->size());
  }
  static void OnError(RtMidiError::Type type, const std::string& text, void* user) {
    if (type != RtMidiError::DEBUG_WARNING) static_cast<CJackPeer*>(user)->error = text;
  }
  CCollectingSink received;  // first: it outlives the port whose callback fills it
  std::string error;
  RtMidiOut out;
  RtMidiIn in;
};

CSystemMidiPort JackPort(const std::string& name) { return {RtMidi::UNIX_JACK, name, name}; }

class RtMidiOverJack : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start()) << server_.Failure();
    setenv("JACK_DEFAULT_SERVER", server_.Name().c_str(), 1);
    peer_ = std::make_unique<CJackPeer>(peerName_);
    ASSERT_EQ(peer_->error, "") << "the interface's ports did not open on " << server_.Name();
  }
  void TearDown() override {
    peer_.reset();
    server_.Stop();
    setenv("JACK_DEFAULT_SERVER", "lumo-tests-no-server", 1);
    EXPECT_EQ(SharedMemoryFiles(server_.Name()), std::vector<std::string>{});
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

// libjack makes its metadata database (/dev/shm/jack_db-UID) as soon as a client starts to open,
// server or not. The listing runs in a child under a user id of its own where it can (as root),
// so that other programs' JACK files on the machine cannot hide or fake what it made.
TEST(RtMidiWithoutJack, ListingWithNoServerMakesNothingInSharedMemory) {
  const uid_t uid = geteuid() == 0 ? 61234 : geteuid();
  const std::vector<std::string> before = SharedMemoryFiles("jack_db-" + std::to_string(uid));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (uid != geteuid() && (setgid(uid) != 0 || setuid(uid) != 0)) _exit(2);
    setenv("JACK_DEFAULT_SERVER", "lumo-tests-no-server", 1);
    const bool none = RtMidiBackend().InputPortNames().empty() && RtMidiBackend().OutputPortNames().empty();
    _exit(none || access("/dev/snd/seq", F_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string uidText = std::to_string(uid);
  std::vector<std::string> made;
  for (const std::string& name : SharedMemoryFiles("jack"))
    if (name.find("-" + uidText) != std::string::npos || name.find("_" + uidText + "_") != std::string::npos)
      made.push_back(name);
  for (const std::string& name : before) std::erase(made, name);
  EXPECT_EQ(made, std::vector<std::string>{});
  if (uid != geteuid())
    for (const std::string& name : made) std::filesystem::remove_all("/dev/shm/" + name);
}

// The server may go between the probe and the open: RtMidi's JACK client is null then.
TEST(RtMidiWithoutJack, OpeningAJackPortWithNoServerFailsQuietly) {
  setenv("JACK_DEFAULT_SERVER", "lumo-tests-no-server", 1);
  testing::internal::CaptureStderr();
  CCollectingSink sink;
  std::unique_ptr<IMidiInputConnection> in;
  std::unique_ptr<IMidiOutputConnection> out;
  EXPECT_EQ(CRtMidiInputConnection::Open(JackPort("Interface:out"), sink, in), kMidiError);
  EXPECT_EQ(CRtMidiOutputConnection::Open(JackPort("Interface in:in"), out), kMidiError);
  EXPECT_EQ(in, nullptr);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A server that was killed leaves its socket file; nobody listens on it.
TEST(RtMidiWithoutJack, AServersLeftOverSocketIsNoServer) {
  const std::string name = "lumo-tests-killed-" + std::to_string(getpid());
  const std::string path = "/dev/shm/jack_" + name + "_" + std::to_string(geteuid()) + "_0";
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  close(fd);  // bound, never listening: what a killed jackd leaves
  setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
  EXPECT_FALSE(JackServerMayAnswer());
  EXPECT_FALSE(JackServerRunning());
  unlink(path.c_str());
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

// RtMidi only warns, and goes on, when the ALSA sequencer refuses an output event; no sequencer
// here, so a warning of RtMidi's JACK side stands in for it.
TEST_F(RtMidiOverJack, AWarningIsAFailureForAnOutputsLatchAlone) {
  // RtMidiIn's lookup of a number past the list is safe (RtMidiOut's reads past its end).
  RtMidiIn forOutput(RtMidi::UNIX_JACK, "Latch " + std::to_string(getpid()));
  RtMidiIn forInput(RtMidi::UNIX_JACK, "Latch " + std::to_string(getpid()) + " in");
  CRtMidiErrorLatch outputLatch(true);
  CRtMidiErrorLatch inputLatch;
  outputLatch.Watch(forOutput);
  inputLatch.Watch(forInput);
  EXPECT_EQ(forOutput.getPortName(999), "");  // "the 'portNumber' argument (999) is invalid": a warning
  EXPECT_EQ(forInput.getPortName(999), "");
  EXPECT_TRUE(outputLatch.Failed());
  EXPECT_FALSE(inputLatch.Failed());
}

TEST_F(RtMidiOverJack, OpeningAfterTheServerWentFailsQuietly) {
  IMidiBackend& backend = RtMidiBackend();
  ASSERT_EQ(backend.InputPortNames(), std::vector<std::string>{peerName_ + ":out"});
  peer_.reset();
  server_.Stop();
  testing::internal::CaptureStderr();
  CCollectingSink sink;
  std::unique_ptr<IMidiInputConnection> in;
  std::unique_ptr<IMidiOutputConnection> out;
  EXPECT_EQ(CRtMidiInputConnection::Open(JackPort(peerName_ + ":out"), sink, in), kMidiError);
  EXPECT_EQ(CRtMidiOutputConnection::Open(JackPort(peerName_ + " in:in"), out), kMidiError);
  EXPECT_TRUE(backend.InputPortNames().empty());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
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
