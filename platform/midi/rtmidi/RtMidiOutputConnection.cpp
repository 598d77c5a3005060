/*
 * Opens one system output and sends messages to it, turning RtMidi's silent failures into results.
 * Open follows the same two ways as the input: a port of its own connected by name on JACK, a
 * numbered port elsewhere. Send then checks the latch before and after each message, as RtMidi
 * returns normally even when it has reported an error.
 */
#include "RtMidiOutputConnection.h"

#include "../MidiResult.h"
#include "QuietStderr.h"
#include "RtMidiClient.h"

namespace {

// RtMidi's JACK output drops, without a word, a message that does not fit its 16384-byte ring
// with the 4 bytes of its length.
constexpr size_t kLongestJackMessage = 16384 - 1 - sizeof(int);

}  // namespace

int32_t CRtMidiOutputConnection::Open(const CSystemMidiPort& port, std::unique_ptr<IMidiOutputConnection>& opened) {
  try {
    const bool jack = port.api == RtMidi::UNIX_JACK;
    std::unique_ptr<CRtMidiOutputConnection> connection(new CRtMidiOutputConnection(jack));
    const std::string clientName = OurMidiClientName(port.api);
    const int32_t made = MakeRtMidiClient(port, clientName, connection->jackWatch_, connection->output_);
    if (made != kMidiOk) return made;
    RtMidiOut& client = *connection->output_;
    connection->latch_.Watch(client);
    const std::string portName = std::string(kOurMidiClientName) + " out";
    if (jack) {
      CQuietStderr quiet;
      client.openVirtualPort(portName);
      if (connection->latch_.Failed()) return kMidiError;
      // Ours is the source here, the reverse of the input.
      if (!connection->jackWatch_->Connect(clientName + ":" + portName, port.rtmidiName)) return kMidiError;
    } else {
      unsigned number = 0;
      if (!FindRtMidiPortNumber(client, port.rtmidiName, number)) return kMidiBadDeviceId;
      // The lookup warns about ports that went meanwhile; only what follows counts.
      connection->latch_.Clear();
      client.openPort(number, portName);
      if (connection->latch_.Failed() || !client.isPortOpen()) return kMidiAllocated;
    }
    opened = std::move(connection);
    return kMidiOk;
  } catch (const RtMidiError&) {
    return kMidiError;
  }
}

CRtMidiOutputConnection::CRtMidiOutputConnection(bool jack) : jack_(jack) {}

CRtMidiOutputConnection::~CRtMidiOutputConnection() {
  if (!output_) return;
  CQuietStderr quiet;
  try {
    output_->closePort();
  } catch (const RtMidiError&) {
  }
  // Destroyed while stderr is still quiet; the latch and the watch follow as members, after this
  // body.
  output_.reset();
}

int32_t CRtMidiOutputConnection::Send(const uint8_t* bytes, size_t count, const std::atomic<bool>& cancel) {
  // The latch is not cleared after Open, so one reported error fails all later sends.
  if (cancel || latch_.Failed()) return kMidiError;
  // With a 4-byte int the limit is 16384 - 1 - 4 = 16379 bytes: a message of 16380 fails here
  // without setting the latch, so a shorter one may still follow.
  if (jack_ && (count > kLongestJackMessage || !jackWatch_->PortAlive())) return kMidiError;
  try {
    output_->sendMessage(reinterpret_cast<const unsigned char*>(bytes), count);
  } catch (const RtMidiError&) {
    return kMidiError;
  }
  return latch_.Failed() ? kMidiError : kMidiOk;
}
