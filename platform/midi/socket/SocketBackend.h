#pragma once
// Simulator ports: every <name>.sock in the socket folder is one input and one output port
// named <name>. A socket is a MIDI cable: raw bytes both ways, no framing.

#include <string>

class IMidiBackend;

// $LUMO_MIDI_SOCKET_DIR, else $XDG_RUNTIME_DIR/lumodesk-midi, else /tmp/lumodesk-midi-<uid>.
std::string MidiSocketFolder();

IMidiBackend& SocketBackend();
