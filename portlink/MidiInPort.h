#pragma once
// The library's input port. Sixteen 1024-byte buffers stay queued with the device while the port
// is open; the input thread, which lives as long as the library, takes every buffer the device
// hands back, passes its bytes to the program's callback and queues it again.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "MidiHeader.h"
#include "MidiInDevice.h"
#include "MidiPort.h"
#include "PortLinkExports.h"
#include "ThreadMessageQueue.h"

class CMidiInPort : public CMidiPort {
 public:
  static constexpr int kBufferCount = 16;
  static constexpr uint32_t kBufferSize = 1024;
  static constexpr int kPollIntervalMs = 50;

  CMidiInPort();  // takes the default device and starts the input thread
  ~CMidiInPort() override;

  // Stops the input thread, then closes the port.
  void Destroy() override;

  int32_t Open(PortLinkReceiveCallback callback, int32_t device);
  int32_t Close();
  int32_t Start();
  int32_t Stop();

  // Input thread: one buffer the device handed back.
  void HandleInputBuffer(MidiHeader* header);

 private:
  friend void InputThreadMain(CMidiInPort* port);

  int QueueBuffers();
  void WaitUntilEveryBufferIsBack();
  void ReleaseBuffers();
  void StopInputThread();

  std::unique_ptr<CMidiInDevice> device_;
  std::atomic<PortLinkReceiveCallback> callback_{nullptr};
  std::array<MidiHeader, kBufferCount> headers_{};
  // Buffers queued with the device or handed back and not yet handled by the input thread.
  std::atomic<int> buffersAway_{0};
  // Guards the decision to queue a buffer again against the port starting to close.
  std::mutex closingMutex_;
  bool closing_ = false;

  CThreadMessageQueue queue_;  // the input thread's own
  std::thread inputThread_;
  std::atomic<bool> inputThreadRunning_{false};
  std::array<uint8_t, kBufferSize> received_{};  // input thread only
};

// The input thread: takes the messages of its queue, sleeping when there are none.
void InputThreadMain(CMidiInPort* port);
