/*
 * Turns the bytes of an input port into posted notifications: a short message travels packed
 * inside its notification, while SysEx bytes pass through pending_ into the buffers the caller
 * queued. The connection's thread feeds the parser, which reports back to this object, and mutex_
 * guards the state shared with the caller's threads. A buffer must be prepared before it is added,
 * and bytes arriving while the device is not started are dropped. Close refuses while buffers are
 * queued, so Reset comes before it.
 */
#include "MidiInDevice.h"

#include "MidiDeviceList.h"
#include "MidiResult.h"

int32_t CMidiInDevice::Open(uint32_t device, CThreadMessageQueue& notify,
                            std::unique_ptr<CMidiInDevice>& opened) {
  IMidiBackend* backend = nullptr;
  std::string name;
  if (int32_t result = ResolveMidiDevice(MidiPortKind::kInput, device, backend, name); result != kMidiOk)
    return result;
  std::unique_ptr<CMidiInDevice> port(new CMidiInDevice(notify));
  std::unique_ptr<IMidiInputConnection> connection;
  if (int32_t result = backend->OpenInput(name, *port, connection); result != kMidiOk) return result;
  port->connection_ = std::move(connection);
  // Posted only once the connection is open: a failed Open posts nothing and leaves opened as it
  // was.
  notify.Post({kMidiInOpenMessage, 0, 0});
  opened = std::move(port);
  return kMidiOk;
}

CMidiInDevice::CMidiInDevice(CThreadMessageQueue& notify) : notify_(notify) {}

CMidiInDevice::~CMidiInDevice() {
  // The connection's thread may be inside OnMidiBytes; ending it first keeps it off our members.
  connection_.reset();
}

int32_t CMidiInDevice::PrepareHeader(MidiHeader* header) {
  std::lock_guard lock(mutex_);
  return MarkHeaderPrepared(header);
}

int32_t CMidiInDevice::UnprepareHeader(MidiHeader* header) {
  std::lock_guard lock(mutex_);
  return MarkHeaderUnprepared(header);
}

int32_t CMidiInDevice::AddBuffer(MidiHeader* header) {
  if (header == nullptr || header->data == nullptr || header->bufferLength == 0) return kMidiInvalidParam;
  std::lock_guard lock(mutex_);
  if (closed_) return kMidiInvalidHandle;
  if (!(header->flags & kMidiHeaderPrepared)) return kMidiUnprepared;
  if (header->flags & kMidiHeaderInQueue) return kMidiStillPlaying;
  header->flags = (header->flags & ~uint32_t{kMidiHeaderDone}) | kMidiHeaderInQueue;
  header->bytesRecorded = 0;
  queued_.push_back(header);
  // Bytes that arrived while no buffer was queued wait in pending_ and move into this one at once.
  FillBuffers();
  return kMidiOk;
}

int32_t CMidiInDevice::Start() {
  std::lock_guard lock(mutex_);
  if (closed_) return kMidiInvalidHandle;
  started_ = true;
  return kMidiOk;
}

int32_t CMidiInDevice::Stop() {
  std::lock_guard lock(mutex_);
  if (closed_) return kMidiInvalidHandle;
  StopLocked();
  return kMidiOk;
}

int32_t CMidiInDevice::Reset() {
  std::lock_guard lock(mutex_);
  if (closed_) return kMidiInvalidHandle;
  StopLocked();
  while (!queued_.empty()) HandBack(queued_.front());
  return kMidiOk;
}

int32_t CMidiInDevice::Close() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return kMidiInvalidHandle;
    if (!queued_.empty()) return kMidiStillPlaying;
    closed_ = true;
    started_ = false;
  }
  // Done without the lock: the connection's destructor waits for a running OnMidiBytes, which
  // itself needs mutex_, so holding it here could deadlock.
  connection_.reset();
  notify_.Post({kMidiInCloseMessage, 0, 0});
  return kMidiOk;
}

// Call with mutex_ held. Bytes not yet in a buffer are discarded; a partly filled front buffer is
// handed back, while empty ones stay queued.
void CMidiInDevice::StopLocked() {
  started_ = false;
  parser_.Reset();
  pending_.clear();
  overflowing_ = false;
  if (!queued_.empty() && queued_.front()->bytesRecorded > 0) HandBack(queued_.front());
}

void CMidiInDevice::OnMidiBytes(const uint8_t* bytes, size_t count) {
  std::lock_guard lock(mutex_);
  if (!started_) return;
  for (size_t i = 0; i < count; ++i) parser_.Feed(bytes[i], *this);
  FillBuffers();
}

void CMidiInDevice::OnMidiInputLost() {
  std::lock_guard lock(mutex_);
  if (!started_) return;
  // After what arrived before the loss, so the port's owner can tell which data it touched.
  FillBuffers();
  notify_.Post({kMidiInLostDataMessage, 0, 0});
}

void CMidiInDevice::OnShortMessage(uint32_t packed) {
  FillBuffers();  // what came before it is reported before it
  notify_.Post({kMidiInDataMessage, packed, 0});
}

void CMidiInDevice::OnSysExByte(uint8_t byte) {
  if (byte == 0xF0) {
    overflowing_ = false;
    messagePending_ = false;
  }
  if (overflowing_) return;
  if (pending_.size() < kPendingLimit) {
    pending_.push_back(byte);
    messagePending_ = true;
    return;
  }
  // Out of room: the rest of this message is lost, so what waits of it ends there.
  overflowing_ = true;
  // The last stored byte gives way to the mark. When nothing of this message was stored, the last
  // item belongs to an earlier message and must stay.
  if (messagePending_) pending_.back() = kCutShort;
}

void CMidiInDevice::OnSysExCutShort() {
  if (!overflowing_ && pending_.size() < kPendingLimit) pending_.push_back(kCutShort);
  overflowing_ = false;
}

// Call with mutex_ held. A message longer than a buffer continues in the next: with bufferLength
// 4, F0 01 02 03 04 F7 comes back as one buffer of 4 bytes and one of 2.
void CMidiInDevice::FillBuffers() {
  while (!pending_.empty() && !queued_.empty()) {
    MidiHeader* header = queued_.front();
    uint16_t item = pending_.front();
    pending_.pop_front();
    if (item == kCutShort) {
      // A buffer that got nothing of the cut message stays in front for the next one.
      if (header->bytesRecorded > 0) HandBack(header);
      continue;
    }
    header->data[header->bytesRecorded++] = static_cast<uint8_t>(item);
    if (item == 0xF7 || header->bytesRecorded == header->bufferLength) HandBack(header);
  }
}

// The header must be the front of queued_, since that is the entry removed. Its flags change
// before the post, so the receiver finds it done.
void CMidiInDevice::HandBack(MidiHeader* header) {
  queued_.pop_front();
  header->flags = (header->flags & ~uint32_t{kMidiHeaderInQueue}) | kMidiHeaderDone;
  notify_.Post({kMidiInLongDataMessage, reinterpret_cast<uintptr_t>(header), 0});
}
