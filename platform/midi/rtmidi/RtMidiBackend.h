#pragma once
// The system's MIDI ports through RtMidi: the ALSA sequencer on Linux, CoreMIDI, WinMM.
// Where the system has no MIDI service the backend lists no ports and prints nothing.

class IMidiBackend;

IMidiBackend& RtMidiBackend();
