/*
 * Chooses the device number for either kind of port and turns the last result into text. kind_
 * decides whether the input or the output device list is asked.
 */
#include "MidiPort.h"

#include <string>

#include "MapperInstrument.h"
#include "MidiDeviceList.h"
#include "MidiResult.h"

CMidiPort::CMidiPort(int32_t kind) : kind_(kind) {}

uint32_t CMidiPort::DeviceCount() const {
  return kind_ == kInputKind ? MidiInGetNumDevs() : MidiOutGetNumDevs();
}

int32_t CMidiPort::SetDeviceID(int32_t device) {
  int32_t previous = deviceId_;
  // Compared as unsigned, so every negative number is refused along with the missing devices.
  if (static_cast<uint32_t>(device) < DeviceCount()) deviceId_ = device;
  return previous;
}

int32_t CMidiPort::GetErrorText(char* text, int32_t textSize) const {
  // Checked before the cast, which would turn a negative size into a huge unsigned one.
  if (textSize <= 0) return kMidiInvalidParam;
  return MidiErrorText(lastResult_, text, static_cast<uint32_t>(textSize));
}

void CMidiPort::TakeDefaultDevice() {
  std::string instrument;
  if (!GetMapperInstrument(instrument)) return;
  uint32_t count = DeviceCount();
  for (uint32_t device = 0; device < count; ++device) {
    MidiDeviceCaps caps;
    int32_t result = kind_ == kInputKind ? MidiInGetDevCaps(device, caps) : MidiOutGetDevCaps(device, caps);
    // The first device with exactly this name wins; without a match deviceId_ keeps its value.
    if (result == kMidiOk && caps.productName == instrument) {
      deviceId_ = static_cast<int32_t>(device);
      return;
    }
  }
}
