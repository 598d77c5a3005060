#pragma once
// Simulator ports on Windows: every <name>.pipe in the simulator folder is one input and one
// output port named <name>, as every <name>.sock is on the other systems. The file only makes
// the simulator findable by name; the bytes go through two named pipes (SimulatorPipe.h), raw
// MIDI both ways, no framing.

#include <string>

class IMidiBackend;

// $LUMO_MIDI_SOCKET_DIR, else $XDG_RUNTIME_DIR/lumodesk-midi, else %LOCALAPPDATA%\lumodesk\midi.
std::string MidiPipeFolder();

IMidiBackend& PipeBackend();
