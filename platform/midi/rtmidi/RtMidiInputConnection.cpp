/*
 * Opens an RtMidi input port and forwards its messages to a byte sink. Open sets up the latch and
 * the message callback before it opens the port, and gives the connection to the caller only when
 * everything has worked. RtMidi then calls OnMessage with the connection as user pointer until the
 * destructor closes the port.
 */
#include "RtMidiInputConnection.h"

#include "../MidiResult.h"

int32_t CRtMidiInputConnection::Open(const CSystemMidiPort& port, IMidiByteSink& sink,
                                     std::unique_ptr<IMidiInputConnection>& opened) {
  try {
    auto input = std::make_unique<RtMidiIn>(port.api, OurMidiClientName(port.api));
    std::unique_ptr<CRtMidiInputConnection> connection(new CRtMidiInputConnection(std::move(input), sink));
    RtMidiIn& client = *connection->input_;
    connection->latch_.Watch(client);
    unsigned number = 0;
    if (!FindRtMidiPortNumber(client, port.rtmidiName, number)) return kMidiBadDeviceId;
    // System Exclusive is what we are here for; clock and active sensing are left out.
    client.ignoreTypes(false, true, true);
    // Set before openPort, so the first message already finds its receiver. The raw pointer stays
    // good after the move into opened, because moving a unique_ptr leaves the object where it is.
    client.setCallback(&CRtMidiInputConnection::OnMessage, connection.get());
    client.openPort(number, std::string(kOurMidiClientName) + " in");
    // A refused open does not throw once the latch is installed, so it has to be asked for here.
    // Returning early destroys the connection and leaves opened untouched.
    if (connection->latch_.Failed() || !client.isPortOpen()) return kMidiAllocated;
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
    // Closing joins RtMidi's thread (or leaves JACK's process callback), so no message is
    // delivered after this.
    input_->closePort();
    input_->cancelCallback();
  } catch (const RtMidiError&) {
  }
}

void CRtMidiInputConnection::OnMessage(double, std::vector<unsigned char>* message, void* user) {
  if (message == nullptr || message->empty()) return;
  static_cast<CRtMidiInputConnection*>(user)->sink_.OnMidiBytes(message->data(), message->size());
}
