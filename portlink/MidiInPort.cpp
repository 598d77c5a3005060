/*
 * Runs the input port: a thread polls a message queue that the device fills and hands received
 * bytes to the program's callback. Open gives the device its buffers; each one travels from the
 * device through the queue to HandleInputBuffer and back to the device. Closing breaks this cycle
 * and frees the buffers only once none is away or nothing more can arrive. The count of buffers
 * away, the closing flag and the last result are shared between the caller's thread and the input
 * thread.
 */
#include "MidiInPort.h"

#include <chrono>
#include <cstring>
#include <new>

#include "MidiResult.h"
#include "SystemServices.h"

namespace {

// Received data waits in buffers while the thread sleeps, so it asks for the highest priority;
// without the right to it the thread keeps the normal one.
void RaisePriority(std::thread& thread) { RaiseThreadPriority(thread); }

}  // namespace

void InputThreadMain(CMidiInPort* port) {
  for (;;) {
    std::optional<ThreadMessage> message = port->queue_.Peek();
    if (!message) {
      std::this_thread::sleep_for(std::chrono::milliseconds(CMidiInPort::kPollIntervalMs));
      continue;
    }
    if (message->id == kMidiInLongDataMessage) {
      port->HandleInputBuffer(reinterpret_cast<MidiHeader*>(message->param1));
    } else if (message->id == kMidiInLostDataMessage) {
      // The program learns of it through the port's last result.
      port->lastResult_ = kMidiInputLost;
    } else if (message->id == kThreadCloseMessage) {
      return;
    }
    // Short messages and open/close notices are not for the program.
  }
}

CMidiInPort::CMidiInPort() : CMidiPort(kInputKind) {
  TakeDefaultDevice();
  inputThreadRunning_ = true;
  inputThread_ = std::thread(InputThreadMain, this);
  RaisePriority(inputThread_);
}

CMidiInPort::~CMidiInPort() { Destroy(); }

// The thread goes first, so Close finds inputThreadRunning_ false and handles leftover messages
// itself. A second call finds neither a joinable thread nor a device.
void CMidiInPort::Destroy() {
  StopInputThread();
  Close();
}

void CMidiInPort::StopInputThread() {
  if (!inputThread_.joinable()) return;
  queue_.Post({kThreadCloseMessage, 0, 0});
  inputThread_.join();
  inputThreadRunning_ = false;
}

int32_t CMidiInPort::Open(PortLinkReceiveCallback callback, int32_t device) {
  lastResult_ = 0;
  if (device_) return 1;
  if (device != -1) deviceId_ = device;
  callback_ = callback;
  if (Record(CMidiInDevice::Open(static_cast<uint32_t>(deviceId_), queue_, device_)) != kMidiOk) return 0;
  if (!QueueBuffers()) {
    // Closing rather than keeping a device without buffers lets the next open try again.
    int32_t failure = lastResult_ != kMidiOk ? lastResult_.load() : kMidiNoMemory;
    Close();
    // Close has overwritten lastResult_, so the reason saved before it is put back. A failed
    // allocation leaves no service error and is reported as kMidiNoMemory.
    lastResult_ = failure;
    return 0;
  }
  return 1;
}

int CMidiInPort::QueueBuffers() {
  for (MidiHeader& header : headers_) {
    header.data = new (std::nothrow) uint8_t[kBufferSize]();
    if (header.data == nullptr) return 0;
    header.bufferLength = kBufferSize;
    if (Record(device_->PrepareHeader(&header)) != kMidiOk) return 0;
    // Counted before the call, so a buffer the device already holds is never missing from the
    // count that Close waits on.
    ++buffersAway_;
    if (Record(device_->AddBuffer(&header)) != kMidiOk) {
      --buffersAway_;
      return 0;
    }
  }
  return 1;
}

int32_t CMidiInPort::Start() {
  lastResult_ = 0;
  if (device_) Record(device_->Start());
  return Succeeded();
}

int32_t CMidiInPort::Stop() {
  lastResult_ = 0;
  // Reset hands back the queued buffers; as closing_ is false, the input thread queues them again
  // for the next Start.
  if (device_ && Record(device_->Stop()) == kMidiOk) Record(device_->Reset());
  return Succeeded();
}

int32_t CMidiInPort::Close() {
  lastResult_ = 0;
  if (!device_) return 1;
  {
    std::lock_guard lock(closingMutex_);
    // From here on the input thread queues nothing more: a buffer queued just before is fetched
    // back by Reset below, a later one is only counted out.
    closing_ = true;
  }
  Record(device_->Stop());
  Record(device_->Reset());
  WaitUntilEveryBufferIsBack();
  ReleaseBuffers();
  if (Record(device_->Close()) != kMidiOk) {
    device_->Reset();
    Record(device_->Close());
  }
  device_.reset();
  {
    std::lock_guard lock(closingMutex_);
    closing_ = false;
  }
  return Succeeded();
}

void CMidiInPort::WaitUntilEveryBufferIsBack() {
  while (buffersAway_ > 0) {
    if (inputThreadRunning_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    // At unload the thread has ended; what it would still have delivered is handled here.
    std::optional<ThreadMessage> message = queue_.Peek();
    // With no thread and an empty queue nothing can lower the count any more, so waiting on would
    // never end.
    if (!message) break;
    if (message->id == kMidiInLongDataMessage) HandleInputBuffer(reinterpret_cast<MidiHeader*>(message->param1));
  }
}

void CMidiInPort::ReleaseBuffers() {
  for (MidiHeader& header : headers_) {
    // A QueueBuffers that failed partway leaves the later headers without data.
    if (header.data == nullptr) continue;
    Record(device_->UnprepareHeader(&header));
    delete[] header.data;
    header = MidiHeader{};
  }
}

void CMidiInPort::HandleInputBuffer(MidiHeader* header) {
  if (header == nullptr || !(header->flags & kMidiHeaderDone)) return;
  uint32_t count = header->bytesRecorded;
  if (count > kBufferSize) count = kBufferSize;
  if (count > 0 && header->data != nullptr) {
    std::memcpy(received_.data(), header->data, count);
    if (PortLinkReceiveCallback callback = callback_.load(); callback != nullptr)
      callback(received_.data(), static_cast<int32_t>(count));
  }
  header->bytesRecorded = 0;
  header->flags = 0;
  std::lock_guard lock(closingMutex_);
  if (closing_ || !device_) {
    --buffersAway_;
    return;
  }
  device_->PrepareHeader(header);
  if (device_->AddBuffer(header) != kMidiOk) --buffersAway_;
}
