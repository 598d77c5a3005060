/*
 * Opens one system input and passes its bytes to a sink. Open builds the connection step by step
 * and hands it out only when all has worked; an earlier return destroys it, and the destructor
 * undoes what was done. On JACK it makes a port of its own and has the watch connect it by name,
 * elsewhere it opens the port by number.
 */
#include "RtMidiInputConnection.h"

#include "../MidiResult.h"
#include "QuietStderr.h"
#include "RtMidiClient.h"

int32_t CRtMidiInputConnection::Open(const CSystemMidiPort& port, IMidiByteSink& sink,
                                     std::unique_ptr<IMidiInputConnection>& opened) {
  try {
    std::unique_ptr<CRtMidiInputConnection> connection(new CRtMidiInputConnection(sink));
    const bool jack = port.api == RtMidi::UNIX_JACK;
    const std::string clientName = OurMidiClientName(port.api);
    const int32_t made = MakeRtMidiClient(port, clientName, connection->jackWatch_, connection->input_);
    if (made != kMidiOk) return made;
    RtMidiIn& client = *connection->input_;
    connection->latch_.Watch(client);
    // System Exclusive is what we are here for; clock and active sensing are left out.
    client.ignoreTypes(false, true, true);
    // RtMidi keeps this raw pointer; moving the unique_ptr into opened later leaves the object
    // where it is.
    client.setCallback(&CRtMidiInputConnection::OnMessage, connection.get());
    const std::string portName = std::string(kOurMidiClientName) + " in";
    if (jack) {
      CQuietStderr quiet;
      client.openVirtualPort(portName);
      if (connection->latch_.Failed()) return kMidiError;
      // The far port is the source here. Ours is named client:port, for example "LUMO DATA DESK
      // 812 3:LUMO DATA DESK in" for process 812 and count 3.
      if (!connection->jackWatch_->Connect(port.rtmidiName, clientName + ":" + portName)) return kMidiError;
    } else {
      unsigned number = 0;
      if (!FindRtMidiPortNumber(client, port.rtmidiName, number)) return kMidiBadDeviceId;
      if (port.api == RtMidi::LINUX_ALSA) {
        IMidiByteSink& lossSink = connection->sink_;
        // Listening starts before the port opens, so an early overrun is heard too.
        connection->lossWatch_ = std::make_unique<CRtMidiInputLossWatch>([&lossSink] { lossSink.OnMidiInputLost(); });
      }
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
  // Released after the client, so losses can be reported until it is gone; member order alone
  // would do the reverse.
  lossWatch_.reset();
}

void CRtMidiInputConnection::OnMessage(double, std::vector<unsigned char>* message, void* user) {
  if (message == nullptr || message->empty()) return;
  static_cast<CRtMidiInputConnection*>(user)->sink_.OnMidiBytes(message->data(), message->size());
}
