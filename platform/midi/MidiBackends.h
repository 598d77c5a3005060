#pragma once
// Every MIDI port family this build has, in the order their ports are numbered: the system's
// first, so their numbers do not move when a simulator starts or stops.

#include <vector>

class IMidiBackend;

const std::vector<IMidiBackend*>& MidiBackends();
