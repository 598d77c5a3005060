#pragma once
// The RtMidi client of one input or output connection, made safely on JACK.

#include <RtMidi.h>

#include <cstdint>
#include <memory>
#include <string>

#include "../MidiResult.h"
#include "JackPortWatch.h"
#include "QuietStderr.h"
#include "SystemMidiPorts.h"

// Makes `client` (RtMidiIn or RtMidiOut) for `port`: kMidiOk, or why not. On JACK every RtMidi
// call follows a client of ours that answered (`watch`, kept for the connection's life): should
// the server go between the probe and here, RtMidi's client is null and its calls on it misbehave.
template <class Client>
int32_t MakeRtMidiClient(const CSystemMidiPort& port, const std::string& clientName,
                         std::unique_ptr<CJackPortWatch>& watch, std::unique_ptr<Client>& client) {
  const bool jack = port.api == RtMidi::UNIX_JACK;
  if (jack) {
    watch = std::make_unique<CJackPortWatch>();
    if (!watch->Watch(port.rtmidiName)) return kMidiError;
    if (!watch->PortAlive()) return kMidiBadDeviceId;
  }
  CQuietStderr quiet;
  // A null JACK client would be opened again by RtMidi's next call, and libjack frees the
  // process's other clients (the watch's) when a client opens after its server went.
  if (jack && watch->ServerGone()) return kMidiError;
  client = std::make_unique<Client>(port.api, clientName);
  // Its constructor's only report, on JACK: the server did not answer.
  if (jack && !quiet.CerrText().empty()) return kMidiError;
  return kMidiOk;
}
