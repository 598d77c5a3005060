#include "RtMidiInputConnection.h"

#include "../MidiResult.h"
#include "QuietStderr.h"

int32_t CRtMidiInputConnection::Open(const CSystemMidiPort& port, IMidiByteSink& sink,
                                     std::unique_ptr<IMidiInputConnection>& opened) {
  try {
    std::unique_ptr<CRtMidiInputConnection> connection(new CRtMidiInputConnection(sink));
    const bool jack = port.api == RtMidi::UNIX_JACK;
    if (jack) {
      // Every RtMidi call on JACK follows a client of ours that answered: should the server go
      // between the probe and here, RtMidi's client is null and its calls on it misbehave.
      connection->jackWatch_ = std::make_unique<CJackPortWatch>();
      if (!connection->jackWatch_->Watch(port.rtmidiName)) return kMidiError;
      if (!connection->jackWatch_->PortAlive()) return kMidiBadDeviceId;
    }
    const std::string clientName = OurMidiClientName(port.api);
    {
      CQuietStderr quiet;
      // A null JACK client would be opened again by RtMidi's next call, and libjack frees the
      // process's other clients (the watch's) when a client opens after its server went.
      if (jack && connection->jackWatch_->ServerGone()) return kMidiError;
      connection->input_ = std::make_unique<RtMidiIn>(port.api, clientName);
      // Its constructor's only report, on JACK: the server did not answer.
      if (jack && !quiet.CerrText().empty()) return kMidiError;
    }
    RtMidiIn& client = *connection->input_;
    connection->latch_.Watch(client);
    // System Exclusive is what we are here for; clock and active sensing are left out.
    client.ignoreTypes(false, true, true);
    client.setCallback(&CRtMidiInputConnection::OnMessage, connection.get());
    const std::string portName = std::string(kOurMidiClientName) + " in";
    if (jack) {
      CQuietStderr quiet;
      client.openVirtualPort(portName);
      if (connection->latch_.Failed()) return kMidiError;
      if (!connection->jackWatch_->Connect(port.rtmidiName, clientName + ":" + portName)) return kMidiError;
    } else {
      unsigned number = 0;
      if (!FindRtMidiPortNumber(client, port.rtmidiName, number)) return kMidiBadDeviceId;
      client.openPort(number, portName);
      if (connection->latch_.Failed() || !client.isPortOpen()) return kMidiAllocated;
    }
    opened = std::move(connection);
    return kMidiOk;
  } catch (const RtMidiError&) {
    return kMidiError;
  }
}

CRtMidiInputConnection::CRtMidiInputConnection(IMidiByteSink& sink) : sink_(sink) {}

CRtMidiInputConnection::~CRtMidiInputConnection() {
  if (!input_) return;
  CQuietStderr quiet;
  try {
    // Closing joins RtMidi's thread (or leaves JACK's process callback), so no message is
    // delivered after this.
    input_->closePort();
    input_->cancelCallback();
  } catch (const RtMidiError&) {
  }
  input_.reset();
}

void CRtMidiInputConnection::OnMessage(double, std::vector<unsigned char>* message, void* user) {
  if (message == nullptr || message->empty()) return;
  static_cast<CRtMidiInputConnection*>(user)->sink_.OnMidiBytes(message->data(), message->size());
}
