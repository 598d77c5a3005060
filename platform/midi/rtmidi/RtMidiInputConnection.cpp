#include "RtMidiInputConnection.h"

#include "../MidiResult.h"
#include "RtMidiHelpers.h"

int32_t CRtMidiInputConnection::Open(unsigned port, IMidiByteSink& sink,
                                     std::unique_ptr<IMidiInputConnection>& opened) {
  try {
    auto input = std::make_unique<RtMidiIn>(RtMidiSystemApi(), "LUMO DATA DESK");
    input->setErrorCallback(IgnoreRtMidiError, nullptr);
    if (port >= input->getPortCount()) return kMidiBadDeviceId;
    std::unique_ptr<CRtMidiInputConnection> connection(new CRtMidiInputConnection(std::move(input), sink));
    // System Exclusive is what we are here for; clock and active sensing are left out.
    connection->input_->ignoreTypes(false, true, true);
    connection->input_->setCallback(&CRtMidiInputConnection::OnMessage, connection.get());
    connection->input_->openPort(port, "LUMO DATA DESK in");
    if (!connection->input_->isPortOpen()) return kMidiAllocated;
    opened = std::move(connection);
    return kMidiOk;
  } catch (const RtMidiError&) {
    return kMidiError;
  }
}

CRtMidiInputConnection::CRtMidiInputConnection(std::unique_ptr<RtMidiIn> input, IMidiByteSink& sink)
    : input_(std::move(input)), sink_(sink) {}

CRtMidiInputConnection::~CRtMidiInputConnection() {
  try {
    // Closing joins RtMidi's thread, so no message is delivered after this.
    input_->closePort();
    input_->cancelCallback();
  } catch (const RtMidiError&) {
  }
}

void CRtMidiInputConnection::OnMessage(double, std::vector<unsigned char>* message, void* user) {
  if (message == nullptr || message->empty()) return;
  static_cast<CRtMidiInputConnection*>(user)->sink_.OnMidiBytes(message->data(), message->size());
}
