#include "RtMidiOutputConnection.h"

#include "../MidiResult.h"
#include "RtMidiHelpers.h"

int32_t CRtMidiOutputConnection::Open(unsigned port, std::unique_ptr<IMidiOutputConnection>& opened) {
  try {
    auto output = std::make_unique<RtMidiOut>(RtMidiSystemApi(), "LUMO DATA DESK");
    output->setErrorCallback(IgnoreRtMidiError, nullptr);
    if (port >= output->getPortCount()) return kMidiBadDeviceId;
    output->openPort(port, "LUMO DATA DESK out");
    if (!output->isPortOpen()) return kMidiAllocated;
    opened.reset(new CRtMidiOutputConnection(std::move(output)));
    return kMidiOk;
  } catch (const RtMidiError&) {
    return kMidiError;
  }
}

CRtMidiOutputConnection::CRtMidiOutputConnection(std::unique_ptr<RtMidiOut> output)
    : output_(std::move(output)) {}

CRtMidiOutputConnection::~CRtMidiOutputConnection() {
  try {
    output_->closePort();
  } catch (const RtMidiError&) {
  }
}

int32_t CRtMidiOutputConnection::Send(const uint8_t* bytes, size_t count, const std::atomic<bool>& cancel) {
  if (cancel) return kMidiError;
  try {
    output_->sendMessage(reinterpret_cast<const unsigned char*>(bytes), count);
    return kMidiOk;
  } catch (const RtMidiError&) {
    return kMidiError;
  }
}
