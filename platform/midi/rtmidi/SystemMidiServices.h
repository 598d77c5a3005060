#pragma once
// Which MIDI services of the system can be used right now, found without side effects: no
// message on stderr, no server started. RtMidi must only be pointed at a service found here:
// without an ALSA sequencer its constructor prints and throws, and without a JACK server its
// JACK port calls crash.

#include <RtMidi.h>

#include <string>
#include <vector>

bool AlsaSequencerAvailable();
// Probed afresh on every call: a JACK server (PipeWire's too) comes and goes while we run.
bool JackServerRunning();
// The services usable now, in the order their ports are listed.
std::vector<RtMidi::Api> AvailableMidiApis();
// Sets libjack's error and info output to nothing; safe to call more than once.
void SilenceJack();
// A name for a helper client of ours that no other process uses: libjack keeps per-name state
// outside the server, so equal names of processes on different servers can meet.
std::string JackHelperClientName(const char* role);
