#pragma once
// The library's output port. Short messages go to the device in one call; long messages are
// copied into one of sixteen slots, each held by the device until it reports the message sent.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "MidiHeader.h"
#include "MidiOutDevice.h"
#include "MidiPort.h"

class CMidiOutPort : public CMidiPort {
 public:
  static constexpr int kSlotCount = 16;
  // How long a close waits for messages already handed over before it cancels them.
  static constexpr uint32_t kCloseGraceMs = 200;

  CMidiOutPort();  // takes the default device
  ~CMidiOutPort() override;

  void Destroy() override;  // closes the port

  int32_t Open(int32_t device);
  int32_t Close();
  int32_t Write(const uint8_t* bytes, int32_t count);  // short or long by size and first byte
  int32_t Dump(const uint8_t* bytes, int32_t count);   // always long

  // The device's completion notice, on its sending thread: the slot of that header is free.
  static void OutputDone(CMidiOutDevice* device, uint32_t message, void* context, MidiHeader* header);

 private:
  struct Slot {
    MidiHeader header;
    // Set here before the device gets the header, cleared on the device's thread when it is done.
    std::atomic<bool> inUse{false};
  };

  int OpenForSending(const uint8_t* bytes, int32_t count);
  int32_t SendLong(const uint8_t* bytes, int32_t count);
  void ReleaseSlot(Slot& slot);

  std::unique_ptr<CMidiOutDevice> device_;
  std::array<Slot, kSlotCount> slots_;
};
