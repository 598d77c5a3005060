/*
 * Opens an RtMidi output port and sends messages through it, with RtMidi's errors turned into
 * result codes. On JACK a port watch is set up before the port is opened and is asked before each
 * send. Nothing here clears the latch, so an error it has caught makes every later Send fail.
 */
#include "RtMidiOutputConnection.h"

#include "../MidiResult.h"

int32_t CRtMidiOutputConnection::Open(const CSystemMidiPort& port, std::unique_ptr<IMidiOutputConnection>& opened) {
  try {
    auto output = std::make_unique<RtMidiOut>(port.api, OurMidiClientName(port.api));
    std::unique_ptr<CRtMidiOutputConnection> connection(new CRtMidiOutputConnection(std::move(output)));
    RtMidiOut& client = *connection->output_;
    connection->latch_.Watch(client);
    unsigned number = 0;
    if (!FindRtMidiPortNumber(client, port.rtmidiName, number)) return kMidiBadDeviceId;
    if (port.api == RtMidi::UNIX_JACK) {
      connection->jackWatch_ = std::make_unique<CJackPortWatch>();
      // The watch needs RtMidi's name, not the shown one: the server knows "synth:in", not
      // "synth:in (JACK)".
      if (!connection->jackWatch_->Watch(port.rtmidiName)) return kMidiError;
    }
    client.openPort(number, std::string(kOurMidiClientName) + " out");
    if (connection->latch_.Failed() || !client.isPortOpen()) return kMidiAllocated;
    opened = std::move(connection);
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
  // A cancel counts only up to this point; once sendMessage is called, the message is not taken
  // back.
  if (cancel || latch_.Failed()) return kMidiError;
  if (jackWatch_ && !jackWatch_->PortAlive()) return kMidiError;
  try {
    output_->sendMessage(reinterpret_cast<const unsigned char*>(bytes), count);
  } catch (const RtMidiError&) {
    return kMidiError;
  }
  // sendMessage returns normally even after an error, so the latch is read again to learn how this
  // message fared.
  return latch_.Failed() ? kMidiError : kMidiOk;
}
