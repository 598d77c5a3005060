#pragma once
// Which MIDI services of the system can be used right now, found without side effects: no
// message on stderr, no server started, no file made. RtMidi must only be pointed at a service
// found here: without an ALSA sequencer its constructor prints and throws, and without a JACK
// server its JACK client is null and its calls on it fail or print.

#include <RtMidi.h>

#include <string>
#include <vector>

struct _jack_client;

bool AlsaSequencerAvailable();
// Probed afresh on every call: a JACK server (PipeWire's too) comes and goes while we run. Opens
// and closes a client of ours when a server seems there.
bool JackServerRunning();
// Whether a client may be opened now: a server seems to listen and no client of ours belongs to
// a server that went away. Opens nothing, so it leaves no files behind either.
bool JackServerMayAnswer();
// A client of ours on the server JACK_DEFAULT_SERVER names, opened without starting a server and
// with nothing printed; nullptr when none answers. Closed with CloseJackClient.
_jack_client* OpenJackClient(const char* role);
void CloseJackClient(_jack_client* client);
// The services usable now, in the order their ports are listed (JACK where a server seems there).
std::vector<RtMidi::Api> AvailableMidiApis();
// Sets libjack's error and info output to nothing; safe to call more than once.
void SilenceJack();
// A name for a helper client of ours that no other process uses: libjack keeps per-name state
// outside the server, so equal names of processes on different servers can meet.
std::string JackHelperClientName(const char* role);
