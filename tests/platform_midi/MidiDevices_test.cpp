/*
 * Runs the MIDI input and output devices against a socket peer that plays the instrument. Input
 * goes from the peer through the device into caller-owned buffers, and each filled buffer or short
 * message is announced on the thread message queue. Output goes the other way, with a callback for
 * each finished long message. A buffer has to be prepared before it is queued, and it belongs to
 * the device until it is handed back; Reset forces that, and Close refuses while a buffer is still
 * out.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "MidiDeviceList.h"
#include "MidiInDevice.h"
#include "MidiOutDevice.h"
#include "MidiResult.h"
#include "SocketTestPeer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The simulator socket is the only port, so it is device number (system ports) + 0.
class MidiDevices : public ::testing::Test {
 protected:
  void SetUp() override {
    peer_ = std::make_unique<CSocketTestPeer>(folder_.SocketPath("Peer"));
    // Socket ports are listed after the system's, so the only one has the last number. The count
    // is what reads the folder, so the peer must exist before it.
    device_ = MidiInGetNumDevs() - 1;
  }

  // Takes messages off the queue until one with this id comes (or the time is up).
  std::optional<ThreadMessage> NextMessage(uint32_t id, int timeoutMs = 2000) {
    // Messages with another id are taken off and lost, so a test has to ask for messages in the
    // order they are expected to arrive.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      if (std::optional<ThreadMessage> message = queue_.Peek(); message && message->id == id) return message;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
  }

  static Bytes Recorded(const ThreadMessage& message) {
    // The message carries the address of the caller's own header, not a copy, so the buffer must
    // still exist here.
    auto* header = reinterpret_cast<MidiHeader*>(message.param1);
    EXPECT_TRUE(header->flags & kMidiHeaderDone);
    EXPECT_FALSE(header->flags & kMidiHeaderInQueue);
    return Bytes(header->data, header->data + header->bytesRecorded);
  }

  struct Buffer {
    explicit Buffer(uint32_t size) : bytes(size) {
      // The header points into the vector's storage; whatever makes the vector reallocate must set
      // the pointer again.
      header.data = bytes.data();
      header.bufferLength = size;
    }
    Bytes bytes;
    MidiHeader header;
  };

  CTempSocketFolder folder_;
  std::unique_ptr<CSocketTestPeer> peer_;
  uint32_t device_ = 0;
  CThreadMessageQueue queue_;
};

TEST_F(MidiDevices, InputFillsQueuedBuffersInOrderAndReportsShortMessagesApart) {
  std::unique_ptr<CMidiInDevice> in;
  ASSERT_EQ(CMidiInDevice::Open(device_, queue_, in), kMidiOk);
  Buffer first(8), second(8);
  ASSERT_EQ(in->PrepareHeader(&first.header), kMidiOk);
  ASSERT_EQ(in->PrepareHeader(&second.header), kMidiOk);
  ASSERT_EQ(in->AddBuffer(&first.header), kMidiOk);
  ASSERT_EQ(in->AddBuffer(&second.header), kMidiOk);
  ASSERT_TRUE(peer_->WaitForConnections(1));
  peer_->Send({0xF0, 0x01, 0xF7});  // before Start: not received
  // Without this wait the bytes could still be under way when Start is called, and would then
  // count as received.
  ASSERT_TRUE(peer_->WaitUntilTaken());
  ASSERT_EQ(in->Start(), kMidiOk);
  // The clock F8 is taken out of the message. F0 and 01 to 07 fill the first buffer's 8 bytes, 08
  // F7 go into the second, and 90 3C 40 follows as a short message.
  peer_->Send({0xF0, 0x01, 0x02, 0xF8, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xF7, 0x90, 0x3C, 0x40});

  std::optional<ThreadMessage> clock = NextMessage(kMidiInDataMessage);
  ASSERT_TRUE(clock);
  // Reported ahead of the buffer, since its byte came before the buffer was full.
  EXPECT_EQ(clock->param1, 0xF8u);
  std::optional<ThreadMessage> full = NextMessage(kMidiInLongDataMessage);
  ASSERT_TRUE(full);
  EXPECT_EQ(reinterpret_cast<MidiHeader*>(full->param1), &first.header);
  EXPECT_EQ(Recorded(*full), (Bytes{0xF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}));
  std::optional<ThreadMessage> rest = NextMessage(kMidiInLongDataMessage);
  ASSERT_TRUE(rest);
  // The closing F7 hands the buffer back with only 2 of its 8 bytes used.
  EXPECT_EQ(Recorded(*rest), (Bytes{0x08, 0xF7}));
  std::optional<ThreadMessage> note = NextMessage(kMidiInDataMessage);
  ASSERT_TRUE(note);
  // Packed with the status in the lowest byte: 90, then 3C, then 40.
  EXPECT_EQ(note->param1, 0x403C90u);
  EXPECT_EQ(in->Close(), kMidiOk);
}

TEST_F(MidiDevices, InputKeepsBytesThatArriveWithoutABufferUntilOneIsQueued) {
  std::unique_ptr<CMidiInDevice> in;
  ASSERT_EQ(CMidiInDevice::Open(device_, queue_, in), kMidiOk);
  ASSERT_EQ(in->Start(), kMidiOk);
  ASSERT_TRUE(peer_->WaitForConnections(1));
  peer_->Send({0xF0, 0x43, 0x10, 0xF7});
  // Makes sure the device has the bytes before a buffer exists, which is the case under test.
  ASSERT_TRUE(peer_->WaitUntilTaken());
  Buffer buffer(16);
  ASSERT_EQ(in->PrepareHeader(&buffer.header), kMidiOk);
  ASSERT_EQ(in->AddBuffer(&buffer.header), kMidiOk);
  std::optional<ThreadMessage> message = NextMessage(kMidiInLongDataMessage);
  ASSERT_TRUE(message);
  EXPECT_EQ(Recorded(*message), (Bytes{0xF0, 0x43, 0x10, 0xF7}));
  EXPECT_EQ(in->Close(), kMidiOk);
}

TEST_F(MidiDevices, InputHandsBackAMessageTooLongToWaitCutShortAndNeverWithAHole) {
  std::unique_ptr<CMidiInDevice> in;
  ASSERT_EQ(CMidiInDevice::Open(device_, queue_, in), kMidiOk);
  ASSERT_EQ(in->Start(), kMidiOk);
  ASSERT_TRUE(peer_->WaitForConnections(1));
  Bytes huge(CMidiInDevice::kPendingLimit + 5000, 0x55);
  huge.front() = 0xF0;
  huge.back() = 0xF7;
  peer_->Send(huge);
  ASSERT_TRUE(peer_->WaitUntilTaken());
  // What must arrive is the unbroken start of the message, one byte less than the limit; the
  // closing F7 is lost with the rest.
  const Bytes kept(huge.begin(), huge.begin() + CMidiInDevice::kPendingLimit - 1);
  Bytes delivered;
  Buffer buffer(4096);
  ASSERT_EQ(in->PrepareHeader(&buffer.header), kMidiOk);
  for (;;) {
    // One header serves every round: once handed back it is still prepared and can be queued
    // again.
    ASSERT_EQ(in->AddBuffer(&buffer.header), kMidiOk);
    // Patient for what must come, brief for the bytes that must not.
    std::optional<ThreadMessage> message =
        NextMessage(kMidiInLongDataMessage, delivered.size() < kept.size() ? 2000 : 200);
    if (!message) break;
    Bytes part = Recorded(*message);
    delivered.insert(delivered.end(), part.begin(), part.end());
  }
  EXPECT_EQ(delivered, kept);
  // The last round ended by timeout with the buffer still queued, and Close would refuse until it
  // is handed back.
  EXPECT_EQ(in->Reset(), kMidiOk);
  EXPECT_EQ(in->Close(), kMidiOk);
}

TEST_F(MidiDevices, InputResetHandsBackEveryBufferAndCloseWaitsForThat) {
  std::unique_ptr<CMidiInDevice> in;
  ASSERT_EQ(CMidiInDevice::Open(device_, queue_, in), kMidiOk);
  Buffer first(8), second(8), unprepared(8);
  // A refused buffer is not queued, so Reset below returns only the other two.
  ASSERT_EQ(in->AddBuffer(&unprepared.header), kMidiUnprepared);
  for (Buffer* buffer : {&first, &second}) {
    ASSERT_EQ(in->PrepareHeader(&buffer->header), kMidiOk);
    ASSERT_EQ(in->AddBuffer(&buffer->header), kMidiOk);
  }
  EXPECT_EQ(in->Close(), kMidiStillPlaying);
  EXPECT_EQ(in->UnprepareHeader(&first.header), kMidiStillPlaying);
  EXPECT_EQ(in->Reset(), kMidiOk);
  for (Buffer* buffer : {&first, &second}) {
    std::optional<ThreadMessage> message = NextMessage(kMidiInLongDataMessage);
    ASSERT_TRUE(message);
    EXPECT_EQ(reinterpret_cast<MidiHeader*>(message->param1), &buffer->header);
    // Handed back without data: done, but with zero bytes recorded, and in the order they were
    // queued.
    EXPECT_EQ(Recorded(*message), Bytes{});
    EXPECT_EQ(in->UnprepareHeader(&buffer->header), kMidiOk);
  }
  EXPECT_EQ(in->Close(), kMidiOk);
}

// Collects finished headers and the threads that reported them. The callback runs on the device's
// thread, hence the mutex.
struct DoneLog {
  std::mutex mutex;
  std::vector<MidiHeader*> headers;
  std::vector<std::thread::id> threads;
  static void Callback(CMidiOutDevice*, uint32_t message, void* context, MidiHeader* header) {
    auto* log = static_cast<DoneLog*>(context);
    std::lock_guard lock(log->mutex);
    if (message != kMidiOutDoneMessage) return;
    log->headers.push_back(header);
    log->threads.push_back(std::this_thread::get_id());
  }
  size_t Count() {
    std::lock_guard lock(mutex);
    return headers.size();
  }
  bool WaitFor(size_t count) {
    // Count takes the mutex itself, so it must not be held here. Gives up after 2000 waits of
    // about a millisecond.
    for (int i = 0; i < 2000 && Count() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Count() >= count;
  }
};

TEST_F(MidiDevices, OutputSendsInTheGivenOrderAndReportsEachLongMessageOnItsOwnThread) {
  DoneLog done;
  std::unique_ptr<CMidiOutDevice> out;
  ASSERT_EQ(CMidiOutDevice::Open(device_, &DoneLog::Callback, &done, out), kMidiOk);
  Buffer sysex(4);
  sysex.bytes = {0xF0, 0x43, 0x10, 0xF7};
  // Set again, because the assignment above may have given the vector other storage.
  sysex.header.data = sysex.bytes.data();
  EXPECT_EQ(out->LongMsg(&sysex.header), kMidiUnprepared);
  ASSERT_EQ(out->PrepareHeader(&sysex.header), kMidiOk);
  ASSERT_EQ(out->ShortMsg(0x403C90), kMidiOk);
  ASSERT_EQ(out->LongMsg(&sysex.header), kMidiOk);
  // Program change has a single data byte, so only C0 05 goes out.
  ASSERT_EQ(out->ShortMsg(0x05C0), kMidiOk);
  // F0 starts a long message and can't be sent as a short one.
  EXPECT_EQ(out->ShortMsg(0xF0), kMidiInvalidParam);
  ASSERT_TRUE(done.WaitFor(1));
  // Three bytes of note on, four of System Exclusive and two of program change.
  ASSERT_TRUE(peer_->WaitForReceived(9));
  // Leaves time for bytes that should not come, such as the refused F0, to show up in the
  // comparison.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(peer_->Received(), (Bytes{0x90, 0x3C, 0x40, 0xF0, 0x43, 0x10, 0xF7, 0xC0, 0x05}));
  EXPECT_EQ(done.headers, std::vector<MidiHeader*>{&sysex.header});
  EXPECT_NE(done.threads[0], std::this_thread::get_id());
  EXPECT_EQ(sysex.header.flags & (kMidiHeaderDone | kMidiHeaderInQueue), uint32_t{kMidiHeaderDone});
  EXPECT_EQ(out->UnprepareHeader(&sysex.header), kMidiOk);
  EXPECT_EQ(out->Close(), kMidiOk);
}

TEST_F(MidiDevices, OutputResetCancelsAMessageTheDeviceDoesNotTakeAndHandsItBack) {
  // With nobody reading, the socket fills up and the 4 MiB message gets stuck; the small one waits
  // behind it.
  peer_->PauseReading(true);
  DoneLog done;
  std::unique_ptr<CMidiOutDevice> out;
  ASSERT_EQ(CMidiOutDevice::Open(device_, &DoneLog::Callback, &done, out), kMidiOk);
  Buffer large(4 * 1024 * 1024), small(3);
  for (Buffer* buffer : {&large, &small}) {
    buffer->bytes.front() = 0xF0;
    buffer->bytes.back() = 0xF7;
    ASSERT_EQ(out->PrepareHeader(&buffer->header), kMidiOk);
    ASSERT_EQ(out->LongMsg(&buffer->header), kMidiOk);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(done.Count(), 0u);
  EXPECT_EQ(out->Close(), kMidiStillPlaying);
  EXPECT_EQ(out->UnprepareHeader(&large.header), kMidiStillPlaying);
  EXPECT_EQ(out->Reset(), kMidiOk);
  // No waiting in between: the callbacks must have run before Reset returns.
  EXPECT_EQ(done.headers, (std::vector<MidiHeader*>{&large.header, &small.header})) << "all back when Reset returns";
  EXPECT_EQ(out->Close(), kMidiOk);
}

TEST_F(MidiDevices, OpeningADeviceThatDoesNotExistFails) {
  std::unique_ptr<CMidiInDevice> in;
  std::unique_ptr<CMidiOutDevice> out;
  EXPECT_EQ(CMidiInDevice::Open(device_ + 1, queue_, in), kMidiBadDeviceId);
  EXPECT_EQ(CMidiOutDevice::Open(device_ + 1, nullptr, nullptr, out), kMidiBadDeviceId);
  EXPECT_EQ(in, nullptr);
  EXPECT_EQ(out, nullptr);

  // A socket left behind by a simulator that has ended is listed but refuses the connection.
  peer_.reset();
  int stale = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = folder_.SocketPath("Gone");
  // At most size - 1 bytes are copied into the zeroed address, so the path stays terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Closing a bound socket leaves its file in the folder, now with nobody listening.
  close(stale);
  // Counting again also renews the list: Gone now has the number that Peer had.
  ASSERT_EQ(MidiInGetNumDevs() - 1, device_);
  // The number is valid, so the failed connection gives kMidiError and not kMidiBadDeviceId.
  EXPECT_EQ(CMidiInDevice::Open(device_, queue_, in), kMidiError);
  EXPECT_EQ(CMidiOutDevice::Open(device_, nullptr, nullptr, out), kMidiError);
}

}  // namespace
