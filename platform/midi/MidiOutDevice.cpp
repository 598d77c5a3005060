/*
 * Sends MIDI from a queue that one thread per device empties. ShortMsg and LongMsg only append to
 * waiting_ and wake SendLoop, which takes one message at a time, sends it without holding the lock
 * and hands a long one back through the callback. mutex_ guards the queue and the flags, and
 * changed_ signals both new work and finished work. Reset cancels through SendLoop instead of
 * emptying the queue itself, so headers come back by one path.
 */
#include "MidiOutDevice.h"

#include "MidiDeviceList.h"
#include "MidiResult.h"
#include "ShortMessageLength.h"
#include "ThreadMessageQueue.h"

int32_t CMidiOutDevice::Open(uint32_t device, MidiOutCallback callback, void* context,
                             std::unique_ptr<CMidiOutDevice>& opened) {
  IMidiBackend* backend = nullptr;
  std::string name;
  if (int32_t result = ResolveMidiDevice(MidiPortKind::kOutput, device, backend, name); result != kMidiOk)
    return result;
  // The constructor is private, out of reach of std::make_unique.
  std::unique_ptr<CMidiOutDevice> port(new CMidiOutDevice(callback, context));
  if (int32_t result = backend->OpenOutput(name, port->connection_); result != kMidiOk) return result;
  // The thread starts only once the connection is open, because SendLoop uses connection_ without
  // checking it. The raw pointer stays valid because the destructor joins the thread.
  port->sender_ = std::thread([raw = port.get()] { raw->SendLoop(); });
  opened = std::move(port);
  return kMidiOk;
}

CMidiOutDevice::CMidiOutDevice(MidiOutCallback callback, void* context)
    : callback_(callback), context_(context) {}

CMidiOutDevice::~CMidiOutDevice() {
  // Reset comes first: with stopping_ alone, SendLoop would still send everything waiting before
  // it ended.
  Reset();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (sender_.joinable()) sender_.join();
}

int32_t CMidiOutDevice::ShortMsg(uint32_t packed) {
  uint8_t status = packed & 0xFF;
  if (status == 0xF0 || status == 0xF7) return kMidiInvalidParam;  // those need a long message
  Outgoing message;
  // A data byte first is running status, with two data bytes.
  message.shortLength = status < 0x80 ? 2 : ShortMessageLength(status);
  // 0x403C90 becomes 90 3C 40, all three sent; 0x05C0 becomes C0 05 00, of which two are sent.
  for (int i = 0; i < 3; ++i) message.shortBytes[i] = static_cast<uint8_t>(packed >> (8 * i));
  {
    std::lock_guard lock(mutex_);
    if (closed_) return kMidiInvalidHandle;
    if (broken_) return kMidiError;
    waiting_.push_back(message);
  }
  changed_.notify_all();
  return kMidiOk;
}

int32_t CMidiOutDevice::PrepareHeader(MidiHeader* header) {
  std::lock_guard lock(mutex_);
  return MarkHeaderPrepared(header);
}

int32_t CMidiOutDevice::UnprepareHeader(MidiHeader* header) {
  std::lock_guard lock(mutex_);
  return MarkHeaderUnprepared(header);
}

int32_t CMidiOutDevice::LongMsg(MidiHeader* header) {
  if (header == nullptr || header->data == nullptr || header->bufferLength == 0) return kMidiInvalidParam;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return kMidiInvalidHandle;
    if (!(header->flags & kMidiHeaderPrepared)) return kMidiUnprepared;
    // A header queued twice would lose its in-queue flag at the first completion while the second
    // send still needed it.
    if (header->flags & kMidiHeaderInQueue) return kMidiStillPlaying;
    if (broken_) return kMidiError;
    header->flags = (header->flags & ~uint32_t{kMidiHeaderDone}) | kMidiHeaderInQueue;
    Outgoing message;
    message.header = header;
    waiting_.push_back(message);
  }
  changed_.notify_all();
  return kMidiOk;
}

int32_t CMidiOutDevice::WaitUntilSent(uint32_t timeoutMs) {
  std::unique_lock lock(mutex_);
  // Both conditions are needed: the message being sent has already left waiting_.
  bool sent = changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [this] { return waiting_.empty() && !sending_; });
  return sent ? kMidiOk : kMidiStillPlaying;
}

int32_t CMidiOutDevice::Reset() {
  std::unique_lock lock(mutex_);
  if (waiting_.empty() && !sending_) return kMidiOk;
  // cancel_ must be set before WakeUp, since a woken Send looks at it to decide whether to give
  // up.
  cancel_ = true;
  if (connection_) connection_->WakeUp();
  changed_.notify_all();
  // SendLoop keeps taking messages but skips the sending, so each long header still gets its done
  // flag and callback.
  changed_.wait(lock, [this] { return waiting_.empty() && !sending_; });
  cancel_ = false;
  return kMidiOk;
}

int32_t CMidiOutDevice::Close() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return kMidiInvalidHandle;
    // Only long messages hold up closing. Short ones still waiting are sent before the thread
    // ends.
    for (const Outgoing& message : waiting_)
      if (message.header != nullptr) return kMidiStillPlaying;
    if (sendingLong_) return kMidiStillPlaying;
    closed_ = true;
    stopping_ = true;
  }
  changed_.notify_all();
  // Joined without the lock, which SendLoop needs to finish; the connection goes only after that.
  if (sender_.joinable()) sender_.join();
  connection_.reset();
  return kMidiOk;
}

void CMidiOutDevice::SendLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping with nothing left to send
    Outgoing message = waiting_.front();
    waiting_.pop_front();
    sending_ = true;
    sendingLong_ = message.header != nullptr;
    lock.unlock();
    int32_t result = kMidiOk;
    if (!cancel_) {
      if (message.header != nullptr)
        result = connection_->Send(message.header->data, message.header->bufferLength, cancel_);
      else
        result = connection_->Send(message.shortBytes, message.shortLength, cancel_);
    }
    lock.lock();
    // A Send that failed because of a cancel says nothing about the port, so it does not mark the
    // device broken.
    if (result != kMidiOk && !cancel_) broken_ = true;
    if (message.header != nullptr) {
      message.header->flags = (message.header->flags & ~uint32_t{kMidiHeaderInQueue}) | kMidiHeaderDone;
      // The callback must not run under our lock: it may call back into the device.
      lock.unlock();
      if (callback_ != nullptr) callback_(this, kMidiOutDoneMessage, context_, message.header);
      lock.lock();
    }
    // Cleared only after the callback, so WaitUntilSent and Reset do not report completion while
    // it is still running, and Close refuses.
    sending_ = false;
    sendingLong_ = false;
    changed_.notify_all();
  }
}
