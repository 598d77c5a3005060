/*
 * Sends MIDI messages, packing short ones into one integer and copying long ones into slots. The
 * caller's thread fills a slot and marks it in use; the device's thread clears that mark through
 * OutputDone, and the memory is freed only later by the caller's thread, when the slot is reused
 * or the port closes. Sending opens a closed port by itself.
 */
#include "MidiOutPort.h"

#include <cstring>
#include <new>

#include "MidiResult.h"
#include "ThreadMessageQueue.h"

CMidiOutPort::CMidiOutPort() : CMidiPort(kOutputKind) { TakeDefaultDevice(); }

CMidiOutPort::~CMidiOutPort() { Destroy(); }

void CMidiOutPort::Destroy() { Close(); }

int32_t CMidiOutPort::Open(int32_t device) {
  lastResult_ = 0;
  if (device_) return 1;
  if (device != -1) deviceId_ = device;
  Record(CMidiOutDevice::Open(static_cast<uint32_t>(deviceId_), &CMidiOutPort::OutputDone, this, device_));
  return Succeeded();
}

int32_t CMidiOutPort::Close() {
  lastResult_ = 0;
  if (!device_) return 1;
  // What was handed over just before (a last Bulk Mode Off at exit) may still leave; a device
  // that takes nothing does not hold the close up for long.
  device_->WaitUntilSent(kCloseGraceMs);
  // Cancelling makes the device hand every slot back, so no block is freed while it reads.
  Record(device_->Reset());
  for (Slot& slot : slots_) {
    ReleaseSlot(slot);
    slot.inUse = false;
  }
  Record(device_->Close());
  device_.reset();
  return Succeeded();
}

int CMidiOutPort::OpenForSending(const uint8_t* bytes, int32_t count) {
  lastResult_ = 0;
  if (bytes == nullptr || count <= 0) return 0;
  if (!device_ && !Open(-1)) return 0;
  return 1;
}

int32_t CMidiOutPort::Write(const uint8_t* bytes, int32_t count) {
  if (!OpenForSending(bytes, count)) return 0;
  if (count > 3 || bytes[0] >= 0xF0) return SendLong(bytes, count);
  uint32_t packed = 0;
  // The first byte goes lowest: 90 3C 40 becomes 0x00403C90.
  for (int32_t i = 0; i < count; ++i) packed |= uint32_t{bytes[i]} << (8 * i);
  Record(device_->ShortMsg(packed));
  return Succeeded();
}

int32_t CMidiOutPort::Dump(const uint8_t* bytes, int32_t count) {
  if (!OpenForSending(bytes, count)) return 0;
  return SendLong(bytes, count);
}

int32_t CMidiOutPort::SendLong(const uint8_t* bytes, int32_t count) {
  Slot* free = nullptr;
  for (Slot& slot : slots_) {
    if (!slot.inUse.load(std::memory_order_acquire)) {
      free = &slot;
      break;
    }
  }
  if (free == nullptr) return 0;  // sixteen messages are still on their way
  // The slot may still hold the copy of an earlier, finished message, which is freed here.
  ReleaseSlot(*free);
  uint8_t* copy = new (std::nothrow) uint8_t[static_cast<size_t>(count)]();
  if (copy == nullptr) return 0;
  std::memcpy(copy, bytes, static_cast<size_t>(count));
  free->header.data = copy;
  free->header.bufferLength = static_cast<uint32_t>(count);
  // Marked before LongMsg, because the completion notice can arrive before that call returns.
  free->inUse.store(true, std::memory_order_release);
  if (Record(device_->PrepareHeader(&free->header)) == kMidiOk) Record(device_->LongMsg(&free->header));
  // A refused message leaves its slot free at once; the copy stays until the slot is reused or the
  // port closes.
  if (lastResult_ != kMidiOk) free->inUse.store(false, std::memory_order_release);
  return Succeeded();
}

void CMidiOutPort::ReleaseSlot(Slot& slot) {
  if (slot.header.data != nullptr) {
    // The device must let go of the header before its bytes are deleted.
    if (device_) device_->UnprepareHeader(&slot.header);
    delete[] slot.header.data;
  }
  slot.header = MidiHeader{};
}

void CMidiOutPort::OutputDone(CMidiOutDevice*, uint32_t message, void* context, MidiHeader* header) {
  if (message != kMidiOutDoneMessage || context == nullptr) return;
  auto* port = static_cast<CMidiOutPort*>(context);
  for (Slot& slot : port->slots_) {
    if (&slot.header == header) {
      // This release pairs with the acquire in SendLong, so a slot seen there as free is one the
      // device has finished with.
      slot.inUse.store(false, std::memory_order_release);
      return;
    }
  }
}
