#pragma once
// The system's MIDI ports through RtMidi: the ALSA sequencer and, while a JACK server runs, JACK
// on Linux; CoreMIDI; WinMM. Where the system has no MIDI service the backend lists no ports and
// prints nothing.

class IMidiBackend;

IMidiBackend& RtMidiBackend();
