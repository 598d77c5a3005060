#pragma once
// What the RtMidi connections share.

#include <RtMidi.h>

#include <string>

RtMidi::Api RtMidiSystemApi();
// RtMidi prints its errors unless a callback takes them; results come back as return values.
void IgnoreRtMidiError(RtMidiError::Type type, const std::string& text, void* user);
