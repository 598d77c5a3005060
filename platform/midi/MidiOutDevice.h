#pragma once
// An open MIDI output device. Short messages and long messages go out in the order they were
// given, from a sending thread of the device's own; when a long message has left, its header gets
// the done flag and the completion callback runs on that thread with kMidiOutDoneMessage. The
// callback is the last thing the device does with the header.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "MidiBackend.h"
#include "MidiHeader.h"

class CMidiOutDevice;
using MidiOutCallback = void (*)(CMidiOutDevice* device, uint32_t message, void* context,
                                 MidiHeader* header);

class CMidiOutDevice {
 public:
  static int32_t Open(uint32_t device, MidiOutCallback callback, void* context,
                      std::unique_ptr<CMidiOutDevice>& opened);
  ~CMidiOutDevice();
  CMidiOutDevice(const CMidiOutDevice&) = delete;
  CMidiOutDevice& operator=(const CMidiOutDevice&) = delete;

  // Status in bits 0-7, data bytes in bits 8-15 and 16-23; the status says how many are sent.
  int32_t ShortMsg(uint32_t packed);
  int32_t PrepareHeader(MidiHeader* header);
  int32_t UnprepareHeader(MidiHeader* header);  // kMidiStillPlaying until the message has left
  int32_t LongMsg(MidiHeader* header);
  // Waits until everything given has been sent, at most timeoutMs; kMidiStillPlaying after that.
  int32_t WaitUntilSent(uint32_t timeoutMs);
  // Cancels every message not yet sent; returns once each long one has been handed back.
  int32_t Reset();
  int32_t Close();  // kMidiStillPlaying while long messages are waiting (the device stays open)

 private:
  struct Outgoing {
    MidiHeader* header = nullptr;  // null for a short message
    uint8_t shortBytes[3] = {0, 0, 0};
    uint8_t shortLength = 0;
  };

  CMidiOutDevice(MidiOutCallback callback, void* context);
  void SendLoop();

  MidiOutCallback callback_;
  void* context_;
  std::unique_ptr<IMidiOutputConnection> connection_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Outgoing> waiting_;
  bool sending_ = false;
  bool sendingLong_ = false;
  bool stopping_ = false;
  bool closed_ = false;
  // The connection refused a message (the port is gone): every later one fails at once, so the
  // sender learns of it instead of the messages vanishing.
  bool broken_ = false;
  std::atomic<bool> cancel_{false};
  std::thread sender_;
};
